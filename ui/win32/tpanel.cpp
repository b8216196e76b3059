/*
 * Registers, paints and tracks clicks on a small coloured child window. Create stores the object's
 * pointer in the window, and WindowProc fetches it to pass painting and mouse messages to the
 * members. A press sets pressed_ and captures the mouse; a release or a cancelled mode ends both,
 * and only a release can report a click. The object must keep its address while its window
 * receives messages.
 */
#include "tpanel.h"

#include <windowsx.h>

#include "handles.h"

namespace {

void RegisterPanelClass(WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // A class is registered once per module, so later panels find it and return here.
    if (GetClassInfoExW(GetModuleHandleW(nullptr), TPanel::ClassName, &windowClass)) return;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = TPanel::ClassName;
    RegisterClassExW(&windowClass);
}

void FillWith(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
}

}  // namespace

void TPanel::Create(HWND parent, int id, const form::Rect& rect) {
    RegisterPanelClass(WindowProc);
    CreateHandle(ClassName, L"", 0, 0, parent, rect, id);
    // Messages sent during creation arrive before this pointer is stored and get the default
    // handling.
    SetWindowLongPtrW(Handle(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void TPanel::SetColor(std::uint32_t color) {
    // GDI reads a non-zero top byte as a palette form, so 0x020000FF is kept as 0x000000FF.
    color_ = color & 0x00FFFFFFu;
    InvalidateRect(Handle(), nullptr, FALSE);
}

LRESULT CALLBACK TPanel::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TPanel*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
        switch (message) {
            HANDLE_MSG(window, WM_PAINT, self->OnPaint);
            HANDLE_MSG(window, WM_ERASEBKGND, self->OnEraseBkgnd);
            HANDLE_MSG(window, WM_LBUTTONDOWN, self->OnLButtonDown);
            HANDLE_MSG(window, WM_LBUTTONDBLCLK, self->OnLButtonDown);
            HANDLE_MSG(window, WM_LBUTTONUP, self->OnLButtonUp);
            HANDLE_MSG(window, WM_CANCELMODE, self->OnCancelMode);
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void TPanel::OnPaint(HWND window) {
    const PaintDc dc(window);
    Paint(dc.Get());
}

void TPanel::Paint(HDC dc) const {
    RECT client{};
    GetClientRect(Handle(), &client);
    const int right = client.right;
    const int bottom = client.bottom;
    // The raised bevel: highlight along the top and left, shadow along the
    // bottom and right, then the colour inside.
    FillWith(dc, 0, 0, right - 1, 1, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    // FillRect leaves out the right and bottom edges: in a 20 by 10 client area this strip covers
    // y 1 to 8, and the shadow takes the top-right and bottom-left corners.
    FillWith(dc, 0, 1, 1, bottom - 1, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    FillWith(dc, right - 1, 0, right, bottom, GetSysColorBrush(COLOR_BTNSHADOW));
    FillWith(dc, 0, bottom - 1, right - 1, bottom, GetSysColorBrush(COLOR_BTNSHADOW));
    const BrushHandle fill(CreateSolidBrush(color_));
    FillWith(dc, 1, 1, right - 1, bottom - 1, fill.get());
}

BOOL TPanel::OnEraseBkgnd(HWND /*window*/, HDC /*dc*/) {
    return TRUE;  // WM_PAINT covers every pixel
}

void TPanel::OnLButtonDown(HWND window, BOOL /*doubleClick*/, int /*x*/, int /*y*/, UINT /*keys*/) {
    pressed_ = true;
    SetCapture(window);
}

void TPanel::OnLButtonUp(HWND window, int x, int y, UINT /*keys*/) {
    if (!pressed_) return;
    pressed_ = false;
    ReleaseCapture();
    RECT client{};
    GetClientRect(window, &client);
    const POINT at{x, y};
    // Capture also delivers releases from outside the window, where coordinates can be negative;
    // those end the press without a click.
    if (PtInRect(&client, at))
        SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), STN_CLICKED),
                     reinterpret_cast<LPARAM>(window));
}

void TPanel::OnCancelMode(HWND /*window*/) {
    if (pressed_) ReleaseCapture();
    pressed_ = false;
}
