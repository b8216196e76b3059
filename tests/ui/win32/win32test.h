// Support for the Win32 window's tests: the application object, keyboard
// input through the system's input queue, a message pump that is the real
// loop's, and seams standing in for the modal boxes.
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "messagebox.h"
#include "tapplication.h"

namespace wintest {

// Handles the waiting messages as the application's loop does until
// condition holds or the time is up; whether it held.
inline bool PumpUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        Application->ProcessMessages();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Handles messages until no keyboard or mouse input waits and a few rounds
// more, so that everything an input sets off, such as the characters that
// translating a key posts, has run.
inline void Settle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
        Application->ProcessMessages();
    } while (GetInputState() && std::chrono::steady_clock::now() < deadline);
    for (int round = 0; round < 3; ++round) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        Application->ProcessMessages();
    }
}

inline void SendKey(WORD key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
}

// Presses and releases key with the modifiers held, then lets it take effect.
inline void Press(WORD key, std::initializer_list<WORD> modifiers = {}) {
    for (const WORD modifier : modifiers) SendKey(modifier, true);
    SendKey(key, true);
    SendKey(key, false);
    for (const WORD modifier : modifiers) SendKey(modifier, false);
    Settle();
}

// Types the characters as keyboard input.
inline void Type(std::wstring_view text) {
    for (const wchar_t c : text) {
        INPUT input[2]{};
        for (INPUT& i : input) {
            i.type = INPUT_KEYBOARD;
            i.ki.wScan = c;
            i.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof input[0]);
    }
    Settle();
}

// A press and release of the primary mouse button at x, y of the window's
// client area.
inline void Click(HWND window, int x, int y) {
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    Settle();
}

// A message box as the window asked for it.
struct ShownBox {
    HWND owner;
    std::wstring text;
    std::wstring caption;
    UINT style;
};

// Stands in for the system's message box while it lives: records every box
// and answers it with OK.
class MessageBoxRecorder {
public:
    MessageBoxRecorder()
        : previous_(ReplaceMessageBox([this](HWND owner, const std::wstring& text, const std::wstring& caption,
                                             UINT style) {
              boxes_.push_back({owner, text, caption, style});
              return IDOK;
          })) {}
    ~MessageBoxRecorder() { ReplaceMessageBox(std::move(previous_)); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<ShownBox>& Boxes() const { return boxes_; }
    void Clear() { boxes_.clear(); }

private:
    MessageBoxFunction previous_;
    std::vector<ShownBox> boxes_;
};

}  // namespace wintest
