// The main window: three numeric fields with spinners, the wall colour swatch
// and the create button. It holds the settings of a run in its controls and
// turns a press of the button into one creation run of the core.
#pragma once

#include <windows.h>

#include "handles.h"
#include "tcolordialog.h"
#include "tcontrol.h"
#include "tlabelededit.h"
#include "tpanel.h"
#include "tupdown.h"

class TForm1 {
public:
    static constexpr const wchar_t* ClassName = L"TForm1";
    // Control identifiers, clear of IDOK and IDCANCEL, which the dialog
    // keyboard rules send for Enter and Esc.
    enum ControlId { Button1Id = 100, LabeledEdit1Id, LabeledEdit2Id, UpDown1Id, UpDown2Id, LabeledEdit3Id,
                     UpDown3Id, Panel1Id };

    // Creates the window, hidden, owned by the application's window.
    explicit TForm1(HWND owner);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND Handle() const { return handle_.get(); }

    TButton Button1;
    TLabeledEdit LabeledEdit1;
    TLabeledEdit LabeledEdit2;
    TUpDown UpDown1;
    TUpDown UpDown2;
    TLabeledEdit LabeledEdit3;
    TUpDown UpDown3;
    TLabel Label1;
    TColorDialog ColorDialog1;
    TPanel Panel1;

    void Button1Click(TControl* Sender);
    void LabeledEdit1Exit(TControl* Sender);
    void LabeledEdit2Exit(TControl* Sender);
    void LabeledEdit3Exit(TControl* Sender);
    void Panel1Click(TControl* Sender);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnCreate(HWND window, LPCREATESTRUCTW create);
    void OnDestroy(HWND window);
    void OnCommand(HWND window, int id, HWND control, UINT code);
    LRESULT OnNotify(HWND window, int id, NMHDR* header);
    void OnActivate(HWND window, UINT state, HWND other, BOOL minimized);
    void OnGetMinMaxInfo(HWND window, MINMAXINFO* info);
    BOOL OnWindowPosChanging(HWND window, WINDOWPOS* position);
    void OnSysCommand(HWND window, UINT command, int x, int y);
    HFONT OnGetFont(HWND window);

    TUpDown* SpinnerOf(HWND control);

    FontHandle font_;
    WindowHandle handle_;
    // The control that had the focus when the window was last deactivated.
    HWND focus_ = nullptr;
};
