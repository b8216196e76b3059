/*
 * Wraps a child window's handle with access to its place and text, and creates labels and buttons
 * through the shared CreateHandle. Create has to run before the other methods, since handle_ is
 * null until then.
 */
#include "tcontrol.h"

#include "wintext.h"

form::Rect TControl::BoundsRect() const {
    RECT r{};
    GetWindowRect(handle_, &r);
    // Turns both corners from screen to parent client coordinates. With the client area at (200,
    // 150), corners (272, 166) and (313, 187) become (72, 16) and (113, 37), so the result is 72,
    // 16, 41, 21.
    MapWindowPoints(HWND_DESKTOP, GetParent(handle_), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void TControl::SetBounds(const form::Rect& rect) {
    MoveWindow(handle_, rect.left, rect.top, rect.width, rect.height, TRUE);
}

std::wstring TControl::Text() const { return WindowText(handle_); }

void TControl::SetText(const std::wstring& text) { SetWindowTextW(handle_, text.c_str()); }

// For a child window the menu argument carries the control's id. The parent must already answer
// WM_GETFONT, as its font is asked for here.
void TControl::CreateHandle(const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle,
                            HWND parent, const form::Rect& rect, int id) {
    handle_ = CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                              rect.width, rect.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr);
    // Every control takes the font of its window.
    SendMessageW(handle_, WM_SETFONT, static_cast<WPARAM>(SendMessageW(parent, WM_GETFONT, 0, 0)), FALSE);
}

// SS_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
void TLabel::Create(HWND parent, const form::Rect& rect, const std::wstring& text) {
    CreateHandle(L"STATIC", text, SS_LEFT | SS_NOPREFIX, 0, parent, rect, -1);
}

void TButton::Create(HWND parent, int id, const form::Rect& rect, const std::wstring& text) {
    CreateHandle(L"BUTTON", text, WS_TABSTOP | BS_PUSHBUTTON, 0, parent, rect, id);
}
