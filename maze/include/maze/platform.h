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
// too long ("File name too long"), when the name, with room for its
// temporary name's six characters more (TemporaryName), is longer than its
// folder takes (pathconf's _PC_NAME_MAX; on Windows the volume's longest name) or
// the whole path longer than the system takes; so that a run refuses such a
// name before it makes its first file, not when it reaches it.
void CheckNameFits(const std::string& name);

// Keeps every other run from taking a file after its OutputFile is put in
// place: the file's lock on POSIX, its share mode on Windows, held by a
// handle of its own until this object is destroyed. Empty when default-made or moved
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

// The hidden name a file is written under until it is whole: in the same
// folder, "." before its name and ".part" after it. A name must leave room
// for these six characters within the folder's limit.
std::string TemporaryName(const std::string& name);

// Makes the files put in place in the folder of the name stay there through
// a crash of the system: on POSIX the folder's fsync, once for all the files
// of a run. Throws EWriteError naming the name when the system fails.
void SyncFolderOf(const std::string& name);

// A file written under its temporary name and put in place under its own
// only once it is whole and on the disk, so that the name holds either what
// it held before or the whole new file, whenever the run ends. On POSIX the
// temporary is renamed over the name after fsync; on Windows it is moved
// with MoveFileExW. With Replace::Yes a file of the same name is replaced,
// with Replace::No it is refused ("already exists"). Only a regular file of
// one name is replaced: a link, a pipe, a device or a file with other hard
// links at the name is refused and left as it is, when the file is opened
// and again when it is put in place.
//
// Runs hold their files from one another: the temporary, while it is
// written, under an exclusive lock that every run takes (its share mode on
// Windows), and the file in place while its lock is kept. A temporary left
// by a run that was killed is taken over by the next run of that name.
class OutputFile {
public:
    // Throws EFCreateError naming the file, with the system's reason, when it
    // is refused, cannot be created or another run holds it.
    explicit OutputFile(const std::string& name, Replace replace = Replace::Yes);
    // A file not put in place is removed with its temporary name, without
    // reporting; the name keeps what it had.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Writes all the bytes or throws EWriteError; throws ERunStopped (stop.h)
    // once a stop is requested.
    void Write(const void* data, std::size_t size);
    // Flushes the file to the disk: it is whole under its temporary name.
    // Throws EWriteError when the system reports a failure.
    void Finish();
    // Puts the file, finished first if it is not, in place under its name at
    // once, then checks that the name leads to it. Throws EFCreateError when
    // what now stands at the name is refused, EWriteError when the system
    // fails, the temporary is gone or the name leads elsewhere. The move
    // itself lasts through a crash of the system once its folder is synced
    // (SyncFolderOf).
    void PutInPlace();
    // Finish, PutInPlace and SyncFolderOf the name.
    void Close();
    // A lock that keeps the file from every other run, also once it is in
    // place, until it is destroyed. Only before the file is put in place;
    // throws EWriteError when the system cannot give one.
    FileLock KeepLock();

private:
    void RemoveTemporary() noexcept;

    std::string name_;
    std::string temporary_;
    Replace replace_;
    bool finished_ = false;
#ifdef _WIN32
    void* handle_;
    // The file's identity, to find it again at its name after the move.
    unsigned long volume_ = 0;
    unsigned long indexHigh_ = 0;
    unsigned long indexLow_ = 0;
#else
    int fd_ = -1;
    // The earlier file at the name, held open until this one is destroyed.
    int earlier_ = -1;
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
#endif
};

}  // namespace maze
