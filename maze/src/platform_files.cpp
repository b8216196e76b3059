// The file layer and the executable's path: everything of the platform that
// needs a file system, kept apart so that a build without one leaves it out.
#include "maze/errors.h"
#include "maze/platform.h"
#include "maze/platform_seams.h"

#ifdef _WIN32
#include <vector>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>
#endif

namespace maze {

// A file that is not a regular one (a link, a pipe, a device) is never
// written through, whatever it leads to.
constexpr const char* NotARegularFile = "not a regular file";

#ifdef _WIN32

namespace seams {
BOOL(WINAPI* WriteFileCall)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) = ::WriteFile;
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

OutputFile::OutputFile(const std::string& name)
    // Share mode 0: no other program opens the file while it is written. An
    // existing file is opened rather than replaced, so that what stands at
    // the name can be checked before anything of it changes, and a reparse
    // point (a link) is opened itself, not followed.
    : handle_(CreateFileW(Widen(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)) {
    if (handle_ == INVALID_HANDLE_VALUE) throw EFCreateError(name, SystemReason(GetLastError()));
    BY_HANDLE_FILE_INFORMATION information{};
    const bool regular = GetFileType(handle_) == FILE_TYPE_DISK &&
                         GetFileInformationByHandle(handle_, &information) &&
                         (information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0;
    if (!regular) {
        CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        throw EFCreateError(name, NotARegularFile);
    }
    // Only now is an earlier file of that name emptied.
    if (!SetEndOfFile(handle_)) {
        const DWORD error = GetLastError();
        CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        throw EFCreateError(name, SystemReason(error));
    }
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
        if (!seams::WriteFileCall(handle_, bytes, chunk, &written, nullptr) || written == 0) throw EWriteError();
        bytes += written;
        size -= written;
    }
}

void OutputFile::Close() {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    // Some file systems report a delayed write error only here.
    if (!seams::CloseHandleCall(handle)) throw EWriteError();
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

OutputFile::OutputFile(const std::string& name)
    // Not truncated on opening: the file is emptied only once it is known to
    // be a regular file that no other run holds. O_NOFOLLOW refuses a link
    // at the name; O_NONBLOCK keeps a pipe there from blocking the open, and
    // O_NOCTTY a terminal from becoming the process's own.
    : fd_(open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666)) {
    if (fd_ < 0) throw EFCreateError(name, SystemReason(errno));
    const auto refuse = [this, &name](const std::string& reason) {
        close(fd_);
        fd_ = -1;
        throw EFCreateError(name, reason);
    };
    struct stat status {};
    if (fstat(fd_, &status) != 0) refuse(SystemReason(errno));
    if (!S_ISREG(status.st_mode)) refuse(NotARegularFile);
    // Every run takes this lock before it changes a byte, so two runs never
    // write one file at once; the one that comes second fails at once.
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) refuse(errno == EWOULDBLOCK ? "in use by another program" : SystemReason(errno));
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
        if (written <= 0) throw EWriteError();
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void OutputFile::Close() {
    const int fd = fd_;
    fd_ = -1;
    // Some file systems (network shares, quotas) report a delayed write
    // error only here.
    if (seams::CloseCall(fd) != 0) throw EWriteError();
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
