/*
 * Converts text between UTF-8 and UTF-16 on Windows, reads the clock, and handles folder strings.
 * The clock functions have a body for each platform with the same result; the folder functions
 * share one, with extra cases for Windows drives. Nothing here keeps state or opens a file.
 */
#include "maze/platform.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/time.h>

#include <ctime>
#endif

namespace maze {

#ifdef _WIN32

std::wstring Widen(std::string_view text) {
    // The conversion call fails on a length of 0, so empty text never reaches it.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // The first call only measures. With an explicit length no terminating null is counted, so the
    // string gets exactly the converted characters.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string Narrow(std::wstring_view text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

Moment CurrentLocalMoment() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

std::uint32_t UtcMillisecondsOfDay() {
    SYSTEMTIME t;
    GetSystemTime(&t);
    // 01:02:03.004 gives ((1 * 60 + 2) * 60 + 3) * 1000 + 4 = 3723004.
    return ((t.wHour * 60u + t.wMinute) * 60u + t.wSecond) * 1000u + t.wMilliseconds;
}

#else

Moment CurrentLocalMoment() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

std::uint32_t UtcMillisecondsOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Milliseconds since 1970 overflow 32 bits, so the sum is 64-bit until the remainder by one
    // day's 86400000 is taken.
    const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms % 86400000u);
}

#endif

// The separator stays on the result, so folder plus file name rebuilds the path; TemporaryName
// cuts the name by the folder's length.
std::string FolderOf(const std::string& path) {
#ifdef _WIN32
    const auto cut = path.find_last_of("\\/:");
#else
    const auto cut = path.find_last_of('/');
#endif
    // UTF-8 continuation bytes never equal an ASCII separator, so a byte
    // search is safe for any name.
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string AsOutputFolder(const std::string& folder) {
    // An empty folder stays empty: a separator added to it would name the root.
    if (folder.empty() || folder.back() == PathSeparator || folder.back() == '/') return folder;
#ifdef _WIN32
    // "D:" is the current folder of that drive, whereas "D:\" would be its root.
    if (folder.size() == 2 && folder[1] == ':') return folder;
#endif
    return folder + PathSeparator;
}

}  // namespace maze
