// The file layer and the executable's path: everything of the platform that
// needs a file system, kept apart so that a build without one leaves it out.
#include "maze/errors.h"
#include "maze/platform.h"
#include "maze/platform_seams.h"

#include <utility>

#ifdef _WIN32
#include <vector>
#else
#include <fcntl.h>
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

OutputFile::OutputFile(const std::string& name, Replace replace)
    // Share mode 0: no other program opens the file while it is written. An
    // existing file is opened rather than replaced, so that what stands at
    // the name can be checked before anything of it changes, and a reparse
    // point (a link) is opened itself, not followed.
    : name_(name),
      handle_(CreateFileW(SystemName(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                          replace == Replace::Yes ? OPEN_ALWAYS : CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)) {
    if (handle_ == INVALID_HANDLE_VALUE) throw EFCreateError(name, CreateReason(GetLastError()));
    const auto refuse = [this, &name](const std::string& reason) {
        CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        throw EFCreateError(name, reason);
    };
    BY_HANDLE_FILE_INFORMATION information{};
    const bool regular = GetFileType(handle_) == FILE_TYPE_DISK &&
                         GetFileInformationByHandle(handle_, &information) &&
                         (information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0;
    if (!regular) refuse(NotARegularFile);
    if (information.nNumberOfLinks > 1) refuse(HasOtherLinks);
    volume_ = information.dwVolumeSerialNumber;
    indexHigh_ = information.nFileIndexHigh;
    indexLow_ = information.nFileIndexLow;
    // Only now is an earlier file of that name emptied.
    if (!SetEndOfFile(handle_)) refuse(SystemReason(GetLastError()));
}

OutputFile::~OutputFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

void OutputFile::Write(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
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

void OutputFile::Close() {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    // The system's cache would report a delayed write error (a full network
    // share, a removed stick) to nobody: flushing makes it seen here.
    if (!seams::FlushFileBuffersCall(handle)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        throw EWriteError(name_, SystemReason(error));
    }
    if (!seams::CloseHandleCall(handle)) throw EWriteError(name_, SystemReason(GetLastError()));
    // No access rights and full sharing: the name can be looked at while a
    // kept lock still holds the file with share mode 0.
    HANDLE found = CreateFileW(SystemName(name_).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (found == INVALID_HANDLE_VALUE) throw EWriteError(name_, SystemReason(GetLastError()));
    BY_HANDLE_FILE_INFORMATION information{};
    const bool same = GetFileInformationByHandle(found, &information) &&
                      information.dwVolumeSerialNumber == volume_ && information.nFileIndexHigh == indexHigh_ &&
                      information.nFileIndexLow == indexLow_;
    CloseHandle(found);
    if (!same) throw EWriteError(name_, NoLongerAtItsName);
}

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
    const std::size_t length = cut == std::wstring::npos ? wide.size() : wide.size() - cut - 1;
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
    if (length > longest || system.size() >= LongestPath)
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

OutputFile::OutputFile(const std::string& name, Replace replace)
    // Not truncated on opening: the file is emptied only once it is known to
    // be a regular file that no other run holds. O_EXCL refuses any name
    // already taken; O_NOFOLLOW refuses a link at the name; O_NONBLOCK keeps
    // a pipe there from blocking the open, and O_NOCTTY a terminal from
    // becoming the process's own.
    : name_(name),
      fd_(open(name.c_str(),
               O_RDWR | O_CREAT | (replace == Replace::No ? O_EXCL : 0) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY |
                   O_CLOEXEC,
               0666)) {
    if (fd_ < 0) throw EFCreateError(name, errno == EEXIST ? AlreadyExists : SystemReason(errno));
    const auto refuse = [this, &name](const std::string& reason) {
        close(fd_);
        fd_ = -1;
        throw EFCreateError(name, reason);
    };
    struct stat status {};
    if (fstat(fd_, &status) != 0) refuse(SystemReason(errno));
    if (!S_ISREG(status.st_mode)) refuse(NotARegularFile);
    if (status.st_nlink > 1) refuse(HasOtherLinks);
    device_ = status.st_dev;
    inode_ = status.st_ino;
    // Every run takes this lock before it changes a byte, so two runs never
    // write one file at once; the one that comes second fails at once.
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) refuse(errno == EWOULDBLOCK ? InUse : SystemReason(errno));
    if (ftruncate(fd_, 0) != 0) refuse(SystemReason(errno));
    const int flags = fcntl(fd_, F_GETFL);
    if (flags < 0 || fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) refuse(SystemReason(errno));
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) close(fd_);
}

void OutputFile::Write(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = seams::WriteCall(fd_, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        // A short count is not the end: the rest goes in the next call,
        // which reports the error if there is one (a full disk, EFBIG).
        if (written < 0) throw EWriteError(name_, SystemReason(errno));
        if (written == 0) throw EWriteError(name_, NothingWritten);
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void OutputFile::Close() {
    const int fd = fd_;
    fd_ = -1;
    // Some file systems (network shares, quotas) report a delayed write
    // error only here.
    if (seams::CloseCall(fd) != 0) throw EWriteError(name_, SystemReason(errno));
    // The file may have been unlinked, or its folder removed, while it was
    // written: then what was written is nowhere to be found.
    struct stat status {};
    if (lstat(name_.c_str(), &status) != 0) throw EWriteError(name_, SystemReason(errno));
    if (status.st_dev != device_ || status.st_ino != inode_) throw EWriteError(name_, NoLongerAtItsName);
}

void CheckNameFree(const std::string& name) {
    struct stat status {};
    if (lstat(name.c_str(), &status) == 0) throw EFCreateError(name, AlreadyExists);
}

void CheckNameFits(const std::string& name) {
    const std::size_t cut = name.find_last_of('/');
    const std::string folder = cut == std::string::npos ? "." : name.substr(0, cut + 1);
    const std::size_t length = cut == std::string::npos ? name.size() : name.size() - cut - 1;
    // No limit, or a folder that is not there: its create error tells.
    const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    if ((longest > 0 && length > static_cast<unsigned long>(longest)) || name.size() >= PATH_MAX)
        throw EFCreateError(name, SystemReason(ENAMETOOLONG));
}

FileLock OutputFile::KeepLock() {
    // The lock belongs to the open file, which the copy shares: it stands
    // until the copy too is closed.
    const int copy = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) throw EWriteError(name_, SystemReason(errno));
    return FileLock(copy);
}

#endif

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
