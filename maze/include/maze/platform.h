// The few operating-system calls of the core: clocks, the executable's path
// and file creation, and the path helpers that go with them. Everything else
// is portable standard C++. The file part (OutputFile and the executable's
// path) is compiled apart, so a build without files can leave it out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "maze/moment.h"
#include "maze/replace.h"

namespace maze {

// Local date and time from one reading of the clock.
Moment CurrentLocalMoment();

// The time of day in UTC in milliseconds since midnight, 0 to 86,399,999.
std::uint32_t UtcMillisecondsOfDay();

// Full path of the running executable (UTF-8), whatever the current
// directory, with symbolic links resolved as the system reports them;
// nothing when the system cannot say (no /proc, say).
std::optional<std::string> FindExecutablePath();

// The same, or EExecutableFolderUnknown when the system cannot say.
std::string ExecutablePath();

// The folder that holds the running executable, ending with its separator:
// where the window writes its mazes. Throws EExecutableFolderUnknown when
// the system cannot say where the executable is.
std::string ExecutableFolder();

#ifdef _WIN32
// The core's UTF-8 as the UTF-16 of the system's wide calls, and back.
std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);
#endif

// The separator that ends a folder name on this system.
inline constexpr char PathSeparator =
#ifdef _WIN32
    '\\';
#else
    '/';
#endif

// The folder of a path: everything up to and including its last separator
// (or a drive colon on Windows); empty when it has none.
std::string FolderOf(const std::string& path);

// A folder's name as a run's output folder: with a separator added unless it
// ends with one. On Windows a bare drive ("C:") stays as it is, meaning the
// current folder of that drive, not its root.
std::string AsOutputFolder(const std::string& folder);

// Throws EFCreateError naming the file, with the reason "already exists",
// when anything stands at the name: a file, a folder, a link (even one that
// leads nowhere).
void CheckNameFree(const std::string& name);

// Throws EFCreateError naming the file, with the system's reason for a name
// too long ("File name too long"), when the name is longer than its folder
// takes (pathconf's _PC_NAME_MAX; on Windows the volume's longest name) or
// the whole path longer than the system takes; so that a run refuses such a
// name before it makes its first file, not when it reaches it.
void CheckNameFits(const std::string& name);

// Keeps every other run from taking a file after its OutputFile is closed:
// the file's lock on POSIX, its share mode on Windows, held by a handle of
// its own until this object is destroyed. Empty when default-made or moved
// from.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const noexcept;

private:
    friend class OutputFile;
#ifdef _WIN32
    explicit FileLock(void* handle) noexcept : handle_(handle) {}
    void* handle_ = nullptr;
#else
    explicit FileLock(int fd) noexcept : fd_(fd) {}
    int fd_ = -1;
#endif
};

// A file created afresh for reading and writing, and shared with no other
// program while it is open: on Windows by its share mode, elsewhere by an
// exclusive lock that every run takes. With Replace::Yes a file of the same
// name is replaced, with Replace::No it is refused ("already exists"). Only
// a regular file of one name is written: a link, a pipe, a device or a file
// with other hard links at the name is refused and left as it is.
class OutputFile {
public:
    // Throws EFCreateError naming the file, with the system's reason, when it
    // cannot be created or another program holds it.
    explicit OutputFile(const std::string& name, Replace replace = Replace::Yes);
    // Closes a file left open by an error, without reporting.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Writes all the bytes or throws EWriteError, leaving what got through.
    void Write(const void* data, std::size_t size);
    // Closes the file, then checks that its name still leads to the file
    // written (not removed, not replaced, its folder not gone). Throws
    // EWriteError when the system reports a failure on closing or the name
    // no longer leads to the file.
    void Close();
    // A lock that keeps the file from every other run after Close, until it
    // is destroyed. Only while the file is open; throws EWriteError when the
    // system cannot give one.
    FileLock KeepLock();

private:
    std::string name_;
#ifdef _WIN32
    void* handle_;
    // The file's identity, to find it again at its name after closing.
    unsigned long volume_ = 0;
    unsigned long indexHigh_ = 0;
    unsigned long indexLow_ = 0;
#else
    int fd_;
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
#endif
};

}  // namespace maze
