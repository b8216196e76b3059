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

// A file created afresh for reading and writing, replacing one of the same
// name, and shared with no other program while it is open: on Windows by its
// share mode, elsewhere by an exclusive lock that every run takes. Only a
// regular file is written: a link, a pipe or a device at the name is refused
// and left as it is.
class OutputFile {
public:
    // Throws EFCreateError naming the file, with the system's reason, when it
    // cannot be created or another program holds it.
    explicit OutputFile(const std::string& name);
    // Closes a file left open by an error, without reporting.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Writes all the bytes or throws EWriteError, leaving what got through.
    void Write(const void* data, std::size_t size);
    // Throws EWriteError when the system reports a failure on closing.
    void Close();

private:
#ifdef _WIN32
    void* handle_;
#else
    int fd_;
#endif
};

}  // namespace maze
