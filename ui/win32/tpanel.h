// The colour swatch: a child window of its own class "TPanel" that draws a
// raised bevel one pixel wide in the system's 3-D colours and fills the rest
// with its colour. A press and release of the primary button over it tells
// the parent with WM_COMMAND (STN_CLICKED); it never takes the focus.
#pragma once

#include <cstdint>

#include "tcontrol.h"

class TPanel : public TControl {
public:
    static constexpr const wchar_t* ClassName = L"TPanel";

    void Create(HWND parent, int id, const form::Rect& rect);

    // 0x00BBGGRR.
    std::uint32_t Color() const { return color_; }
    void SetColor(std::uint32_t color);

    // Draws the swatch into dc as it shows on screen.
    void Paint(HDC dc) const;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnPaint(HWND window);
    BOOL OnEraseBkgnd(HWND window, HDC dc);
    void OnLButtonDown(HWND window, BOOL doubleClick, int x, int y, UINT keys);
    void OnLButtonUp(HWND window, int x, int y, UINT keys);
    void OnCancelMode(HWND window);

    std::uint32_t color_ = 0;
    bool pressed_ = false;
};
