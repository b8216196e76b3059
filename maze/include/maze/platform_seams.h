// The system calls of the file layer and of the executable's path, called
// through these pointers so that tests can put in one that fails. Nothing
// but tests changes them.
#pragma once

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/types.h>
#endif

#include <cstddef>

namespace maze::seams {

#ifdef _WIN32
extern BOOL(WINAPI* WriteFileCall)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
extern BOOL(WINAPI* FlushFileBuffersCall)(HANDLE);
extern BOOL(WINAPI* CloseHandleCall)(HANDLE);
extern DWORD(WINAPI* GetModuleFileNameCall)(HMODULE, LPWSTR, DWORD);
#else
extern ssize_t (*WriteCall)(int, const void*, std::size_t);
extern int (*CloseCall)(int);
extern int (*FsyncCall)(int);
extern ssize_t (*ReadLinkCall)(const char*, char*, std::size_t);
#endif

// Puts a replacement in place for the lifetime of the object.
template <class Call>
class Replaced {
public:
    Replaced(Call& call, Call replacement) : call_(call), saved_(call) { call_ = replacement; }
    ~Replaced() { call_ = saved_; }
    Replaced(const Replaced&) = delete;
    Replaced& operator=(const Replaced&) = delete;

private:
    Call& call_;
    Call saved_;
};

}  // namespace maze::seams
