// The system's modal message box, replaceable so that tests can read a box's
// text, caption and style and answer it without a person.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

using MessageBoxFunction =
    std::function<int(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style)>;

// Shows the box (MessageBoxW unless replaced) and returns the button pressed.
int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style);

// Puts function in place of the system's box, or the system's back for an
// empty one; returns the one it replaces.
MessageBoxFunction ReplaceMessageBox(MessageBoxFunction function);
