// The file layer and the executable's path: everything of the platform that
// needs a file system, kept apart so that a build without one leaves it out.
#include "maze/errors.h"
#include "maze/platform.h"
#include "maze/platform_seams.h"
#include "maze/stop.h"

#include <string_view>
#include <utility>

#ifdef _WIN32
#include <vector>
#else
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <system_error>
#include <vector>
#endif

namespace maze {

// A file that is not a regular one (a link, a pipe, a device) is never
// written through, whatever it leads to.
constexpr const char* NotARegularFile = "not a regular file";
// A file with other hard links is refused as a link is: writing it would
// change what its other names show.
constexpr const char* HasOtherLinks = "has other hard links";
// Reasons the file layer gives in its own words.
constexpr const char* AlreadyExists = "already exists";
constexpr const char* InUse = "in use by another program";
constexpr const char* NothingWritten = "nothing written";
// The name leads to another file than the one written (replaced meanwhile).
constexpr const char* NoLongerAtItsName = "no longer at its name";
// What a temporary name has before and after the name it stands for.
constexpr std::string_view TemporaryStart = ".";
constexpr std::string_view TemporaryEnd = ".part";
constexpr std::size_t TemporaryLonger = TemporaryStart.size() + TemporaryEnd.size();

#ifdef _WIN32

namespace seams {
BOOL(WINAPI* WriteFileCall)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) = ::WriteFile;
BOOL(WINAPI* FlushFileBuffersCall)(HANDLE) = ::FlushFileBuffers;
BOOL(WINAPI* CloseHandleCall)(HANDLE) = ::CloseHandle;
DWORD(WINAPI* GetModuleFileNameCall)(HMODULE, LPWSTR, DWORD) = ::GetModuleFileNameW;
}  // namespace seams

namespace {

// The system's description of an error, without its closing full stop.
std::string SystemReason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = length == 0 ? "error " + std::to_string(error) : Narrow({text, length});
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ' ||
                               reason.back() == '.'))
        reason.pop_back();
    return reason;
}

}  // namespace

std::optional<std::string> FindExecutablePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = seams::GetModuleFileNameCall(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::nullopt;
        if (length < buffer.size()) return Narrow({buffer.data(), length});
        buffer.resize(buffer.size() * 2);
    }
}

namespace {

// The name as the system's wide calls take it. A full path of MAX_PATH
// characters or more goes in the \\?\ form, which the calls take up to
// 32,767 characters long whether or not the system has long paths enabled;
// that form is taken as it stands, so the path is made full and its
// separators the system's own first.
std::wstring SystemName(const std::string& name) {
    std::wstring wide = Widen(name);
    if (wide.starts_with(L"\\\\?\\")) return wide;
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return wide;  // the call that uses it reports the error
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return wide;
    full.resize(length);
    // Shorter names, devices ("\\.\NUL") among them, go as they were given.
    if (full.size() < MAX_PATH || full.starts_with(L"\\\\.\\")) return wide;
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share\...
    return L"\\\\?\\" + full;
}

// The reason of a failed create, in the words the file layer uses for the
// cases a run meets: a name taken, a file another program holds.
std::string CreateReason(DWORD error) {
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return AlreadyExists;
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return InUse;
    return SystemReason(error);
}

}  // namespace

FileLock::~FileLock() {
    if (handle_ != nullptr) CloseHandle(handle_);
}

FileLock::FileLock(FileLock&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (handle_ != nullptr) CloseHandle(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

bool FileLock::Held() const noexcept { return handle_ != nullptr; }

namespace {

bool Missing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// What stands at the name, when anything does, as the file layer may replace
// it: throws EFCreateError naming the file when it is refused. Nothing is
// opened for reading or writing, so a device at the name is only looked at.
void CheckTarget(const std::string& name, Replace replace) {
    const HANDLE found = CreateFileW(SystemName(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                     nullptr);
    if (found == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Nothing there, or a name the move will say why it cannot take.
        if (Missing(error) || replace == Replace::Yes) return;
        throw EFCreateError(name, CreateReason(error));
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(found, &information);
    const bool regular = GetFileType(found) == FILE_TYPE_DISK && known &&
                         (information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0;
    CloseHandle(found);
    if (replace == Replace::No) throw EFCreateError(name, AlreadyExists);
    if (!regular) throw EFCreateError(name, NotARegularFile);
    if (information.nNumberOfLinks > 1) throw EFCreateError(name, HasOtherLinks);
}

// Throws EFCreateError when another program holds the file at the name: a
// run keeps its first file, once in place, open without sharing reading.
void CheckNotHeld(const std::string& name) {
    const HANDLE found = CreateFileW(SystemName(name).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (found != INVALID_HANDLE_VALUE) {
        CloseHandle(found);
        return;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) throw EFCreateError(name, InUse);
}

// Removes the open file's name; the file goes once the handle is closed.
bool DeleteOpenFile(HANDLE handle) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
}

bool SetAttributes(HANDLE handle, DWORD attributes) {
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) return false;
    basic.FileAttributes = attributes;
    return SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic);
}

// Creates the temporary, hidden, or takes over one left by a run that ended
// before it could remove it. Share mode FILE_SHARE_DELETE alone: no other
// program reads or writes it while it is open, and the move may rename it.
// Throws EFCreateError naming the file itself.
HANDLE TakeTemporary(const std::string& name, const std::string& temporary) {
    const std::wstring wide = SystemName(temporary);
    for (int round = 0; round < 4; ++round) {
        const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                                          nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT,
                                          nullptr);
        if (handle == INVALID_HANDLE_VALUE) throw EFCreateError(name, CreateReason(GetLastError()));
        const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
        BY_HANDLE_FILE_INFORMATION information{};
        const bool regular = GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &information) &&
                             (information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0;
        if (!regular || information.nNumberOfLinks > 1) {
            // No run's: the hidden name goes, what it leads to stays.
            const bool deleted = DeleteOpenFile(handle);
            const DWORD error = GetLastError();
            CloseHandle(handle);
            if (!deleted) throw EFCreateError(name, SystemReason(error));
            continue;
        }
        if (existed && (!SetEndOfFile(handle) || !SetAttributes(handle, FILE_ATTRIBUTE_HIDDEN))) {
            const DWORD error = GetLastError();
            CloseHandle(handle);
            throw EFCreateError(name, SystemReason(error));
        }
        return handle;
    }
    throw EFCreateError(name, InUse);
}

}  // namespace



OutputFile::OutputFile(const std::string& name, Replace replace)
    : name_(name), temporary_(TemporaryName(name)), replace_(replace), handle_(INVALID_HANDLE_VALUE) {
    // What stands at the name is refused before anything is created.
    CheckTarget(name, replace);
    handle_ = TakeTemporary(name, temporary_);
    try {
        // Only once the temporary is held: a run that moves its file in place
        // has held the temporary until then, so it is seen here either way.
        CheckNotHeld(name);
        BY_HANDLE_FILE_INFORMATION information{};
        if (!GetFileInformationByHandle(handle_, &information)) throw EFCreateError(name, SystemReason(GetLastError()));
        volume_ = information.dwVolumeSerialNumber;
        indexHigh_ = information.nFileIndexHigh;
        indexLow_ = information.nFileIndexLow;
    } catch (...) {
        RemoveTemporary();
        throw;
    }
}

OutputFile::~OutputFile() { RemoveTemporary(); }

void OutputFile::RemoveTemporary() noexcept {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    DeleteOpenFile(handle_);
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

void OutputFile::Write(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    StopIfRequested();
    while (size > 0) {
        const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD written = 0;
        // A short count is not the end: the rest goes in the next call,
        // which reports the error if there is one.
        if (!seams::WriteFileCall(handle_, bytes, chunk, &written, nullptr))
            throw EWriteError(name_, SystemReason(GetLastError()));
        if (written == 0) throw EWriteError(name_, NothingWritten);
        bytes += written;
        size -= written;
    }
}

void OutputFile::Finish() {
    if (finished_) return;
    // The system's cache would report a delayed write error (a full network
    // share, a removed stick) to nobody: flushing makes it seen here, and
    // puts the file on the disk before its name leads to it.
    if (!seams::FlushFileBuffersCall(handle_)) throw EWriteError(name_, SystemReason(GetLastError()));
    finished_ = true;
}

void OutputFile::PutInPlace() {
    Finish();
    // What stands at the name now, as it may have changed since the file was
    // opened.
    CheckTarget(name_, replace_);
    // The file in place is an ordinary one, not hidden as its temporary.
    if (!SetAttributes(handle_, FILE_ATTRIBUTE_NORMAL)) throw EWriteError(name_, SystemReason(GetLastError()));
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace_ == Replace::Yes ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!MoveFileExW(SystemName(temporary_).c_str(), SystemName(name_).c_str(), flags)) {
        const DWORD error = GetLastError();
        SetAttributes(handle_, FILE_ATTRIBUTE_HIDDEN);
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) throw EFCreateError(name_, AlreadyExists);
        throw EWriteError(name_, CreateReason(error));
    }
    // From here the file is the name's: nothing removes it.
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    // No access rights and full sharing: the name can be looked at while the
    // file is held.
    HANDLE found = CreateFileW(SystemName(name_).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    const DWORD error = GetLastError();
    BY_HANDLE_FILE_INFORMATION information{};
    const bool same = found != INVALID_HANDLE_VALUE && GetFileInformationByHandle(found, &information) &&
                      information.dwVolumeSerialNumber == volume_ && information.nFileIndexHigh == indexHigh_ &&
                      information.nFileIndexLow == indexLow_;
    if (found != INVALID_HANDLE_VALUE) CloseHandle(found);
    if (!same) {
        CloseHandle(handle);
        throw EWriteError(name_, found == INVALID_HANDLE_VALUE ? SystemReason(error) : NoLongerAtItsName);
    }
    if (!seams::CloseHandleCall(handle)) throw EWriteError(name_, SystemReason(GetLastError()));
}

void OutputFile::Close() { PutInPlace(); }

// MOVEFILE_WRITE_THROUGH has made each move last already.
void SyncFolderOf(const std::string&) {}

void CheckNameFree(const std::string& name) {
    // The attributes of what stands at the name, a link's own included.
    if (GetFileAttributesW(SystemName(name).c_str()) != INVALID_FILE_ATTRIBUTES) throw EFCreateError(name, AlreadyExists);
}

void CheckNameFits(const std::string& name) {
    // Full paths of MAX_PATH characters or more go in the \\?\ form
    // (SystemName), which takes 32,767 whether or not the system has long
    // paths enabled; what stays is the longest name within a path, which
    // the folder's volume sets (255 on NTFS, exFAT and FAT's long names).
    const std::wstring system = SystemName(name);
    const std::wstring wide = Widen(name);
    const std::size_t cut = wide.find_last_of(L"\\/:");
    // The file is written under its temporary name first, which is longer.
    const std::size_t length = (cut == std::wstring::npos ? wide.size() : wide.size() - cut - 1) + TemporaryLonger;
    DWORD longest = 255;
    std::wstring full(system.size() + 1, L'\0');
    std::wstring root(system.size() + 1, L'\0');
    const DWORD fullLength = GetFullPathNameW(system.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (fullLength > 0 && fullLength < full.size() &&
        GetVolumePathNameW(full.c_str(), root.data(), static_cast<DWORD>(root.size()))) {
        DWORD component = 0;
        if (GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, &component, nullptr, nullptr, 0) && component > 0)
            longest = component;
    }
    constexpr std::size_t LongestPath = 32767;
    if (length > longest || system.size() + TemporaryLonger >= LongestPath)
        throw EFCreateError(name, SystemReason(ERROR_FILENAME_EXCED_RANGE));
}

FileLock OutputFile::KeepLock() {
    HANDLE copy = nullptr;
    // The copy refers to the same open file, so the share mode it was opened
    // with stands until the copy too is closed.
    if (!DuplicateHandle(GetCurrentProcess(), handle_, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        throw EWriteError(name_, SystemReason(GetLastError()));
    return FileLock(copy);
}

#else

namespace seams {
ssize_t (*WriteCall)(int, const void*, std::size_t) = ::write;
int (*CloseCall)(int) = ::close;
int (*FsyncCall)(int) = ::fsync;
ssize_t (*ReadLinkCall)(const char*, char*, std::size_t) = ::readlink;
}  // namespace seams

namespace {

std::string SystemReason(int error) { return std::generic_category().message(error); }

}  // namespace

std::optional<std::string> FindExecutablePath() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = seams::ReadLinkCall("/proc/self/exe", buffer.data(), buffer.size());
        if (length <= 0) return std::nullopt;
        if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) close(fd_);
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool FileLock::Held() const noexcept { return fd_ >= 0; }

namespace {

// What stands at the name, when anything does, as the file layer may replace
// it: throws EFCreateError naming the file when it is refused. Returns the
// earlier file's mode bits, or -1 when nothing stands there (or the name
// cannot be looked at: creating the temporary then says why).
int CheckTarget(const std::string& name, Replace replace) {
    struct stat status {};
    if (lstat(name.c_str(), &status) != 0) return -1;
    if (replace == Replace::No) throw EFCreateError(name, AlreadyExists);
    if (S_ISLNK(status.st_mode)) throw EFCreateError(name, SystemReason(ELOOP));
    if (S_ISDIR(status.st_mode)) throw EFCreateError(name, SystemReason(EISDIR));
    if (!S_ISREG(status.st_mode)) throw EFCreateError(name, NotARegularFile);
    if (status.st_nlink > 1) throw EFCreateError(name, HasOtherLinks);
    return static_cast<int>(status.st_mode & 07777);
}

// Throws EFCreateError when another run holds the file at the name: a run
// keeps the lock of its first file, once in place, until it ends. Returns
// the earlier file open for reading, or -1 when there is none: kept open
// until the file and its partners are in place, it is freed only then, not
// while its name is taken over, so that one rename follows the other at once.
int CheckNotHeld(const std::string& name, bool regular) {
    const int fd = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;  // nothing there, or nothing a run holds
    // A regular file was there a moment ago (CheckTarget), or else what
    // came since is looked at.
    struct stat status {};
    if (!regular && (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        close(fd);
        return -1;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        close(fd);
        throw EFCreateError(name, InUse);
    }
    return fd;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Creates the temporary, or takes over one left by a run that ended before
// it could remove it, under the lock every run takes: an open file
// descriptor, emptied, whose name still leads to it, and what fstat says of
// it. Throws EFCreateError naming the file itself.
int TakeTemporary(const std::string& name, const std::string& temporary, struct stat& held) {
    // A few rounds: what stands at the temporary's name may change between
    // the calls, as another run takes it or lets it go.
    for (int round = 0; round < 8; ++round) {
        int fd = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        const bool created = fd >= 0;
        if (!created) {
            if (errno != EEXIST) throw EFCreateError(name, SystemReason(errno));
            struct stat found {};
            if (lstat(temporary.c_str(), &found) != 0) continue;
            // Anything but a regular file at the hidden name is no run's:
            // the name goes, what it leads to stays.
            if (!S_ISREG(found.st_mode) && !S_ISDIR(found.st_mode)) {
                if (unlink(temporary.c_str()) != 0 && errno != ENOENT) throw EFCreateError(name, SystemReason(errno));
                continue;
            }
            fd = open(temporary.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd < 0 && (errno == ENOENT || errno == ELOOP)) continue;
            if (fd < 0) throw EFCreateError(name, SystemReason(errno));
        }
        // Every run takes this lock before it changes a byte, so two runs
        // never write one file at once; the one that comes second fails.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            close(fd);
            throw EFCreateError(name, error == EWOULDBLOCK ? InUse : SystemReason(error));
        }
        // The run that held it may have removed it meanwhile, or put it in
        // place (one made afresh too, taken by another run before this one
        // had locked it), leaving the lock on a file that is no longer the
        // temporary.
        struct stat named {};
        if (fstat(fd, &held) != 0 || lstat(temporary.c_str(), &named) != 0 || !SameFile(held, named)) {
            close(fd);
            continue;
        }
        if (!S_ISREG(held.st_mode) || held.st_nlink > 1) {
            // Written through, it would change what its other names show.
            unlink(temporary.c_str());
            close(fd);
            continue;
        }
        // One taken over was opened without waiting, and may hold bytes.
        if (!created) {
            const int flags = fcntl(fd, F_GETFL);
            if (ftruncate(fd, 0) != 0 || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
                const int error = errno;
                close(fd);
                throw EFCreateError(name, SystemReason(error));
            }
        }
        return fd;
    }
    throw EFCreateError(name, InUse);
}

// The temporary renamed to the name, replacing what stands there or, with
// Replace::No, refused when anything does (as the name may have been taken
// since the file was opened). Returns 0 or the error.
int Rename(const std::string& temporary, const std::string& name, Replace replace) {
    if (replace == Replace::Yes) return rename(temporary.c_str(), name.c_str()) == 0 ? 0 : errno;
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a second link, which a taken name
    // refuses, then the temporary's name removed.
    if (link(temporary.c_str(), name.c_str()) == 0) return unlink(temporary.c_str()), 0;
    if (errno != EPERM && errno != ENOTSUP) return errno;
    // Nor links: the name was found free just before.
    return rename(temporary.c_str(), name.c_str()) == 0 ? 0 : errno;
}

}  // namespace



OutputFile::OutputFile(const std::string& name, Replace replace)
    : name_(name), temporary_(TemporaryName(name)), replace_(replace) {
    // What stands at the name is refused before anything is created.
    const int mode = CheckTarget(name, replace);
    struct stat status {};
    fd_ = TakeTemporary(name, temporary_, status);
    device_ = status.st_dev;
    inode_ = status.st_ino;
    try {
        // Only once the temporary is held: a run that puts its file in place
        // has held the temporary until then, so it is seen here either way.
        earlier_ = CheckNotHeld(name, mode >= 0);
        // The new file keeps the permissions of the one it replaces.
        if (mode >= 0 && mode != static_cast<int>(status.st_mode & 07777) && fchmod(fd_, static_cast<mode_t>(mode)) != 0)
            throw EFCreateError(name, SystemReason(errno));
    } catch (...) {
        RemoveTemporary();
        throw;
    }
}

OutputFile::~OutputFile() {
    RemoveTemporary();
    if (earlier_ >= 0) close(earlier_);
}

void OutputFile::RemoveTemporary() noexcept {
    if (fd_ < 0) return;
    // Only while it is still this file's: the lock, still held, keeps every
    // other run from taking it meanwhile.
    struct stat named {};
    if (lstat(temporary_.c_str(), &named) == 0 && named.st_dev == device_ && named.st_ino == inode_)
        unlink(temporary_.c_str());
    close(fd_);
    fd_ = -1;
}

void OutputFile::Write(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    StopIfRequested();
    while (size > 0) {
        const ssize_t written = seams::WriteCall(fd_, bytes, size);
        if (written < 0 && errno == EINTR) {
            // A signal that asks the run to stop ends the write at once.
            StopIfRequested();
            continue;
        }
        // A short count is not the end: the rest goes in the next call,
        // which reports the error if there is one (a full disk, EFBIG).
        if (written < 0) throw EWriteError(name_, SystemReason(errno));
        if (written == 0) throw EWriteError(name_, NothingWritten);
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void OutputFile::Finish() {
    if (finished_) return;
    // Some file systems (network shares, quotas) report a delayed write
    // error only here; and the file must be on the disk before its name
    // leads to it, or a crash of the system could leave the name empty.
    if (seams::FsyncCall(fd_) != 0) throw EWriteError(name_, SystemReason(errno));
    finished_ = true;
}

void OutputFile::PutInPlace() {
    Finish();
    // The temporary may have been removed, or its folder, while it was
    // written: then what was written is nowhere to be found.
    struct stat named {};
    if (lstat(temporary_.c_str(), &named) != 0) throw EWriteError(name_, SystemReason(errno));
    if (named.st_dev != device_ || named.st_ino != inode_) throw EWriteError(name_, NoLongerAtItsName);
    // What stands at the name now, as it may have changed since the file was
    // opened.
    CheckTarget(name_, replace_);
    if (const int error = Rename(temporary_, name_, replace_)) {
        if (error == EEXIST) throw EFCreateError(name_, AlreadyExists);
        throw EWriteError(name_, SystemReason(error));
    }
    // From here the file is the name's: nothing removes it.
    const int fd = fd_;
    fd_ = -1;
    const auto fail = [fd, this](const std::string& reason) {
        close(fd);
        throw EWriteError(name_, reason);
    };
    if (lstat(name_.c_str(), &named) != 0) fail(SystemReason(errno));
    if (named.st_dev != device_ || named.st_ino != inode_) fail(NoLongerAtItsName);
    if (seams::CloseCall(fd) != 0) throw EWriteError(name_, SystemReason(errno));
}

void OutputFile::Close() {
    PutInPlace();
    SyncFolderOf(name_);
}

void SyncFolderOf(const std::string& name) {
    const std::string folder = FolderOf(name);
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Some file systems cannot sync a folder; the files themselves are on
    // the disk.
    const bool synced = seams::FsyncCall(fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP;
    const int error = errno;
    close(fd);
    if (!synced) throw EWriteError(name, SystemReason(error));
}

void CheckNameFree(const std::string& name) {
    struct stat status {};
    if (lstat(name.c_str(), &status) == 0) throw EFCreateError(name, AlreadyExists);
}

void CheckNameFits(const std::string& name) {
    const std::size_t cut = name.find_last_of('/');
    const std::string folder = cut == std::string::npos ? "." : name.substr(0, cut + 1);
    // The file is written under its temporary name first, which is longer.
    const std::size_t length = (cut == std::string::npos ? name.size() : name.size() - cut - 1) + TemporaryLonger;
    // No limit, or a folder that is not there: its create error tells.
    const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    if ((longest > 0 && length > static_cast<unsigned long>(longest)) || name.size() + TemporaryLonger >= PATH_MAX)
        throw EFCreateError(name, SystemReason(ENAMETOOLONG));
}

FileLock OutputFile::KeepLock() {
    // The lock belongs to the open file, which the copy shares: it stands
    // until the copy too is closed, under the file's temporary name and
    // then under its own.
    const int copy = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) throw EWriteError(name_, SystemReason(errno));
    return FileLock(copy);
}

#endif

std::string TemporaryName(const std::string& name) {
    const std::string folder = FolderOf(name);
    return folder + "." + name.substr(folder.size()) + ".part";
}

std::string ExecutablePath() {
    std::optional<std::string> path = FindExecutablePath();
    if (!path) throw EExecutableFolderUnknown();
    return *std::move(path);
}

std::string ExecutableFolder() {
    const std::string folder = FolderOf(ExecutablePath());
    if (folder.empty()) throw EExecutableFolderUnknown();
    return folder;
}

}  // namespace maze
