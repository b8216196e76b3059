// The part every control wrapper shares: the handle of the child window it
// wraps. The parent window owns and destroys its children, so a wrapper does
// not destroy its window.
#pragma once

#include <windows.h>

#include <string>

#include "formlayout.h"

class TControl {
public:
    HWND Handle() const { return handle_; }
    int Id() const { return GetDlgCtrlID(handle_); }

    // The place and size within the parent's client area.
    form::Rect BoundsRect() const;
    void SetBounds(const form::Rect& rect);

    std::wstring Text() const;
    void SetText(const std::wstring& text);

protected:
    // Creates the child window at rect in the parent's font.
    void CreateHandle(const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle, HWND parent,
                      const form::Rect& rect, int id);

private:
    HWND handle_ = nullptr;
};

// The static label "STATIC", sized by its place in the layout.
class TLabel : public TControl {
public:
    void Create(HWND parent, const form::Rect& rect, const std::wstring& text);
};

// The push button "BUTTON", a tab stop and not a default button.
class TButton : public TControl {
public:
    void Create(HWND parent, int id, const form::Rect& rect, const std::wstring& text);
};
