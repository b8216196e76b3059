// Running code where files can grow only to a given size, so that a write
// goes through in part and the next one fails, as on a full disk; and, on
// POSIX, running code in a child process.
#pragma once

#include <cerrno>
#include <cstddef>
#include <exception>
#include <functional>
#include <string>

#include "maze/platform_seams.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace test {

// Runs body and returns its result, or "threw: <what()>" for an exception
// it lets out.
inline std::string Describe(const std::function<std::string()>& body) {
    try {
        return body();
    } catch (const std::exception& error) {
        return std::string("threw: ") + error.what();
    }
}

#ifndef _WIN32

// Runs body in a forked child and returns what body returned there, or a
// description of how the child ended otherwise. A child that runs longer
// than the time limit is killed: a hang is a failure, not a stalled suite.
inline std::string RunInChild(const std::function<std::string()>& body, unsigned seconds = 60) {
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(channel[0]);
        alarm(seconds);
        const std::string report = Describe(body);
        for (std::size_t done = 0; done < report.size();) {
            const ssize_t n = write(channel[1], report.data() + done, report.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(channel[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return "child killed by signal " + std::to_string(WTERMSIG(status));
    return report;
}

// The limit is the system's file-size limit (RLIMIT_FSIZE, with SIGXFSZ
// ignored so that the write fails with EFBIG), set in a child process so
// that it does not reach the test itself.
inline std::string WithFileSizeLimit(std::size_t bytes, const std::function<std::string()>& body) {
    return RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no file-size limit");
        return body();
    });
}

namespace detail {
inline std::size_t fullDiskLimit = 0;

// write() as on a disk that fills up when a file reaches the limit: what
// fits is written, and a write that starts at the limit fails with ENOSPC.
inline ssize_t FullDiskWrite(int fd, const void* data, std::size_t size) {
    const off_t at = lseek(fd, 0, SEEK_CUR);
    if (at < 0) return write(fd, data, size);
    const auto position = static_cast<std::size_t>(at);
    if (position >= fullDiskLimit) {
        errno = ENOSPC;
        return -1;
    }
    const std::size_t room = fullDiskLimit - position;
    return write(fd, data, room < size ? room : size);
}
}  // namespace detail

// A disk that is full once a file reaches the limit, put into the file
// layer's write() while body runs.
inline std::string WithFullDisk(std::size_t bytes, const std::function<std::string()>& body) {
    detail::fullDiskLimit = bytes;
    maze::seams::Replaced write(maze::seams::WriteCall, &detail::FullDiskWrite);
    return Describe(body);
}

#else

namespace detail {
inline std::size_t fileSizeLimit = 0;

// WriteFile as under a file-size limit: what fits below the limit is
// written, and a write that starts at the limit fails.
inline BOOL WINAPI LimitedWriteFile(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
    LARGE_INTEGER zero{}, at{};
    if (!SetFilePointerEx(file, zero, &at, FILE_CURRENT)) return FALSE;
    const auto position = static_cast<std::size_t>(at.QuadPart);
    if (position >= fileSizeLimit) {
        *written = 0;
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    const std::size_t room = fileSizeLimit - position;
    return WriteFile(file, data, room < size ? static_cast<DWORD>(room) : size, written, overlapped);
}
}  // namespace detail

// The limit is put into the file layer's WriteFile while body runs.
inline std::string WithFileSizeLimit(std::size_t bytes, const std::function<std::string()>& body) {
    detail::fileSizeLimit = bytes;
    maze::seams::Replaced write(maze::seams::WriteFileCall, &detail::LimitedWriteFile);
    return Describe(body);
}

// The same: a write that starts at the limit fails as on a full disk.
inline std::string WithFullDisk(std::size_t bytes, const std::function<std::string()>& body) {
    return WithFileSizeLimit(bytes, body);
}

#endif

}  // namespace test
