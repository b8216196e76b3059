// While an object of this class lives, the system cannot say where the
// running executable is, as on a system without /proc.
#pragma once

#include <cerrno>
#include <cstddef>

#include "maze/platform_seams.h"

namespace test {

namespace detail {
#ifdef _WIN32
inline DWORD WINAPI NoModulePath(HMODULE, LPWSTR, DWORD) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
}
#else
inline ssize_t NoProcFileSystem(const char*, char*, std::size_t) {
    errno = ENOENT;
    return -1;
}
#endif
}  // namespace detail

class UnknownExecutable {
#ifdef _WIN32
    maze::seams::Replaced<decltype(maze::seams::GetModuleFileNameCall)> unknown_{maze::seams::GetModuleFileNameCall,
                                                                               &detail::NoModulePath};
#else
    maze::seams::Replaced<decltype(maze::seams::ReadLinkCall)> unknown_{maze::seams::ReadLinkCall,
                                                                      &detail::NoProcFileSystem};
#endif
};

}  // namespace test
