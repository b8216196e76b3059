// The application object: initialises the common controls, derives the
// title from the executable's name, loads MAINICON, owns the application's
// window that carries the taskbar button (titled with the title), runs the
// message loop with the dialog keyboard rules for the main window, and shows
// the completion and error boxes.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

#include "handles.h"

class TApplication {
public:
    static constexpr const wchar_t* ClassName = L"TApplication";

    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    const std::wstring& Title() const { return title_; }
    HICON Icon() const { return icon_; }
    // The application's window: the owner of the main window.
    HWND Handle() const { return handle_.get(); }

    HWND MainForm() const { return mainForm_; }
    void SetMainForm(HWND form) { mainForm_ = form; }

    // Shows the main window in the state the process was started with and
    // handles messages until the main window is gone; the exit status.
    int Run(int showCommand);
    // Handles the messages waiting now, as the loop does.
    void ProcessMessages();
    // Minimises the application: its window and with it the main window.
    void Minimize();

    // The completion box: the text, the title as caption, no icon, one OK.
    void ShowMessage(const std::wstring& text) const;
    // The error box for an error that escaped a handler: its text, "."
    // appended where due, the title as caption, the stop icon, one OK.
    static void HandleException(std::exception_ptr error);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnActivate(HWND window, UINT state, HWND other, BOOL minimized);
    void OnClose(HWND window);
    void OnSize(HWND window, UINT state, int width, int height);
    void Dispatch(MSG& message);

    std::wstring title_;
    HICON icon_ = nullptr;
    WindowHandle handle_;
    HWND mainForm_ = nullptr;
    // The main window was hidden because the application was minimised.
    bool mainFormHidden_ = false;
};

// The one application object, while it exists.
extern TApplication* Application;
