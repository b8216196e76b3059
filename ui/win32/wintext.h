// Text at the edge of the window layer: UTF-16 inside it, UTF-8 in the core
// and the shared rules.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "maze/platform.h"

// The conversions are the core's, one for every program.
using maze::Narrow;
using maze::Widen;

// The UTF-16 code units of a wide string, without a copy (wchar_t is 16 bits
// wide on Windows).
inline std::u16string_view Utf16View(std::wstring_view text) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

// A window's text.
std::wstring WindowText(HWND window);
