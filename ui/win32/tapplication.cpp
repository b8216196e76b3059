#include "tapplication.h"

#include <windowsx.h>

#include <commctrl.h>

#include "maze/platform.h"
#include "messagebox.h"
#include "windowrules.h"
#include "wintext.h"

TApplication* Application = nullptr;

namespace {

void InitCommonControlsOnce() {
    static const bool done = [] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
        return InitCommonControlsEx(&controls) != FALSE;
    }();
    (void)done;
}

}  // namespace

TApplication::TApplication()
    : title_(Widen(ApplicationTitle())),
      icon_(LoadIconW(GetModuleHandleW(nullptr), L"MAINICON")) {
    InitCommonControlsOnce();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), ClassName, &windowClass)) {
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = icon_;
        windowClass.lpszClassName = ClassName;
        RegisterClassExW(&windowClass);
    }
    // Visible but of no size: on screen only as the taskbar button, which
    // the main window, being owned by it, does not have.
    handle_.reset(CreateWindowExW(0, ClassName, title_.c_str(),
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE,
                                  GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    SetWindowLongPtrW(handle_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    Application = this;
}

TApplication::~TApplication() {
    SetWindowLongPtrW(handle_.get(), GWLP_USERDATA, 0);
    Application = nullptr;
}

int TApplication::Run(int showCommand) {
    const bool minimized = showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINIMIZED ||
                           showCommand == SW_SHOWMINNOACTIVE || showCommand == SW_FORCEMINIMIZE;
    ShowWindow(mainForm_, minimized ? SW_SHOWNORMAL : showCommand);
    UpdateWindow(mainForm_);
    if (minimized) Minimize();
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
    return static_cast<int>(message.wParam);
}

void TApplication::ProcessMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        Dispatch(message);
    }
}

void TApplication::Dispatch(MSG& message) {
    // Tab, Shift+Tab, Enter and Esc in the main window as in a dialog.
    if (mainForm_ && IsWindow(mainForm_) && IsDialogMessageW(mainForm_, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void TApplication::Minimize() { ShowWindow(handle_.get(), SW_MINIMIZE); }

void TApplication::ShowMessage(const std::wstring& text) const {
    ShowMessageBox(mainForm_, text, title_, MB_OK);
}

void TApplication::HandleException(std::exception_ptr error) {
    const std::wstring text = Widen(ErrorBoxText(std::move(error)));
    if (Application)
        ShowMessageBox(Application->mainForm_, text, Application->title_, MB_OK | MB_ICONSTOP);
    else
        ShowMessageBox(nullptr, text, L"", MB_OK | MB_ICONSTOP);
}

LRESULT CALLBACK TApplication::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TApplication*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
        switch (message) {
            HANDLE_MSG(window, WM_ACTIVATE, self->OnActivate);
            HANDLE_MSG(window, WM_CLOSE, self->OnClose);
            HANDLE_MSG(window, WM_SIZE, self->OnSize);
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void TApplication::OnActivate(HWND /*window*/, UINT state, HWND /*other*/, BOOL minimized) {
    // Activated from its taskbar button: the main window takes over.
    if (state != WA_INACTIVE && !minimized && mainForm_ && IsWindowVisible(mainForm_) && IsWindowEnabled(mainForm_))
        SetActiveWindow(mainForm_);
}

void TApplication::OnSize(HWND /*window*/, UINT state, int /*width*/, int /*height*/) {
    // The main window is no popup, so the system leaves it on screen when its
    // owner goes down: it goes and comes back with the application.
    if (!mainForm_) return;
    if (state == SIZE_MINIMIZED && IsWindowVisible(mainForm_)) {
        ShowWindow(mainForm_, SW_HIDE);
        mainFormHidden_ = true;
    } else if (state == SIZE_RESTORED && mainFormHidden_) {
        mainFormHidden_ = false;
        ShowWindow(mainForm_, SW_SHOW);
        SetActiveWindow(mainForm_);
    }
}

void TApplication::OnClose(HWND /*window*/) {
    // Closing the taskbar button closes the main window.
    if (mainForm_) PostMessageW(mainForm_, WM_CLOSE, 0, 0);
}
