#include "tform1.h"

#include <windowsx.h>

#include <string>
#include <utility>

#include "formlayout.h"
#include "formrun.h"
#include "tapplication.h"
#include "windowrules.h"
#include "wintext.h"

namespace {

void RegisterFormClass(WNDPROC procedure, HICON icon) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), TForm1::ClassName, &windowClass)) return;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = TForm1::ClassName;
    RegisterClassExW(&windowClass);
}

// The screen as the metafile's reference device.
maze::ReferenceDevice ReadScreenDevice() {
    const WindowDc screen(nullptr);
    return MakeReferenceDevice(GetDeviceCaps(screen.Get(), HORZSIZE), GetDeviceCaps(screen.Get(), VERTSIZE),
                               GetDeviceCaps(screen.Get(), HORZRES), GetDeviceCaps(screen.Get(), VERTRES));
}

}  // namespace

TForm1::TForm1(HWND owner)
    : font_(CreateFontW(form::FontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                        Widen(form::FontFace).c_str())) {
    RegisterFormClass(WindowProc, Application ? Application->Icon() : nullptr);
    CreateWindowExW(0, ClassName, Widen(form::Caption).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, form::Left,
                    form::Top, form::OuterWidth, form::OuterHeight, owner, nullptr, GetModuleHandleW(nullptr), this);
}

TForm1::~TForm1() = default;

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->handle_.reset(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    // No error crosses the system's code: what escapes a handler is shown in
    // the error box, and the window goes on.
    try {
        return self->HandleMessage(window, message, wParam, lParam);
    } catch (...) {
        TApplication::HandleException(std::current_exception());
        return 0;
    }
}

LRESULT TForm1::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        HANDLE_MSG(window, WM_CREATE, OnCreate);
        HANDLE_MSG(window, WM_DESTROY, OnDestroy);
        HANDLE_MSG(window, WM_COMMAND, OnCommand);
        HANDLE_MSG(window, WM_NOTIFY, OnNotify);
        HANDLE_MSG(window, WM_ACTIVATE, OnActivate);
        HANDLE_MSG(window, WM_GETMINMAXINFO, OnGetMinMaxInfo);
        HANDLE_MSG(window, WM_WINDOWPOSCHANGING, OnWindowPosChanging);
        HANDLE_MSG(window, WM_SYSCOMMAND, OnSysCommand);
        HANDLE_MSG(window, WM_GETFONT, OnGetFont);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

BOOL TForm1::OnCreate(HWND window, LPCREATESTRUCTW /*create*/) {
    // Creation order is the tab order; only the button and the fields are
    // tab stops.
    Button1.Create(window, Button1Id, form::Button1, Widen(form::Button1Text));
    LabeledEdit1.Create(window, LabeledEdit1Id, form::Width.field, Widen(form::Width.label), form::Width.maxLength);
    LabeledEdit2.Create(window, LabeledEdit2Id, form::Height.field, Widen(form::Height.label),
                        form::Height.maxLength);
    UpDown1.Create(window, UpDown1Id, form::Width.spinner);
    UpDown2.Create(window, UpDown2Id, form::Height.spinner);
    LabeledEdit3.Create(window, LabeledEdit3Id, form::Count.field, Widen(form::Count.label), form::Count.maxLength);
    UpDown3.Create(window, UpDown3Id, form::Count.spinner);
    Label1.Create(window, form::Label1, Widen(form::Label1Text));
    Panel1.Create(window, Panel1Id, form::Panel1);
    Panel1.SetColor(form::Panel1Color);

    // Once all controls exist, each spinner is bound to its field and writes
    // its position into it.
    const std::pair<TUpDown*, const form::SpinField*> spinners[] = {
        {&UpDown1, &form::Width}, {&UpDown2, &form::Height}, {&UpDown3, &form::Count}};
    TLabeledEdit* fields[] = {&LabeledEdit1, &LabeledEdit2, &LabeledEdit3};
    for (int i = 0; i < 3; ++i) {
        TUpDown& spinner = *spinners[i].first;
        spinner.SetRange(spinners[i].second->range);
        spinner.SetPosition(spinners[i].second->position);
        spinner.SetAssociate(fields[i]);
    }
    return TRUE;
}

void TForm1::OnDestroy(HWND window) {
    // The system destroys the window; nothing is left to destroy.
    (void)handle_.release();
    // The main window gone, the message loop ends with exit status 0.
    if (Application && Application->MainForm() == window) {
        Application->SetMainForm(nullptr);
        PostQuitMessage(0);
    }
}

void TForm1::OnCommand(HWND window, int id, HWND /*control*/, UINT code) {
    switch (id) {
        case Button1Id:
            if (code == BN_CLICKED) Button1Click(&Button1);
            return;
        case Panel1Id:
            if (code == STN_CLICKED) Panel1Click(&Panel1);
            return;
        case IDOK:
            // Enter: the button clicks while it has the focus, and nothing
            // else happens, since the window has no default button.
            if (GetFocus() == Button1.Handle()) SendMessageW(Button1.Handle(), BM_CLICK, 0, 0);
            return;
        case IDCANCEL:
            return;  // Esc does nothing
    }
    // A field is left when the focus moves to another control of this window,
    // not when another window becomes active.
    if (code == EN_KILLFOCUS) {
        const std::pair<TLabeledEdit*, void (TForm1::*)(TControl*)> exits[] = {
            {&LabeledEdit1, &TForm1::LabeledEdit1Exit},
            {&LabeledEdit2, &TForm1::LabeledEdit2Exit},
            {&LabeledEdit3, &TForm1::LabeledEdit3Exit}};
        for (const auto& [field, exit] : exits) {
            const HWND to = field->FocusTakenBy();
            if (field->Id() == id && to && IsChild(window, to)) (this->*exit)(field);
        }
    }
}

TUpDown* TForm1::SpinnerOf(HWND control) {
    for (TUpDown* spinner : {&UpDown1, &UpDown2, &UpDown3})
        if (spinner->Handle() == control) return spinner;
    return nullptr;
}

LRESULT TForm1::OnNotify(HWND window, int /*id*/, NMHDR* header) {
    if (header->code == UDN_DELTAPOS) {
        if (TUpDown* spinner = SpinnerOf(header->hwndFrom))
            return spinner->OnDeltaPos(*reinterpret_cast<NMUPDOWN*>(header));
    }
    return DefWindowProcW(window, WM_NOTIFY, static_cast<WPARAM>(header->idFrom), reinterpret_cast<LPARAM>(header));
}

void TForm1::OnActivate(HWND /*window*/, UINT state, HWND /*other*/, BOOL minimized) {
    if (state == WA_INACTIVE) {
        focus_ = GetFocus();
        return;
    }
    if (minimized) return;
    // Back to the control that had the focus, the first tab stop at first.
    SetFocus(focus_ && IsChild(Handle(), focus_) ? focus_ : Button1.Handle());
}

void TForm1::OnGetMinMaxInfo(HWND /*window*/, MINMAXINFO* info) {
    const POINT size{form::OuterWidth, form::OuterHeight};
    info->ptMinTrackSize = size;
    info->ptMaxTrackSize = size;
    info->ptMaxSize = size;
}

BOOL TForm1::OnWindowPosChanging(HWND window, WINDOWPOS* position) {
    // Every change of size ends at the designed size, whoever asks for it.
    if (!(position->flags & SWP_NOSIZE) && !IsIconic(window)) {
        position->cx = form::OuterWidth;
        position->cy = form::OuterHeight;
    }
    return FALSE;
}

void TForm1::OnSysCommand(HWND window, UINT command, int x, int y) {
    // The main window goes down with the application's window, which holds
    // the taskbar button.
    if ((command & 0xFFF0) == SC_MINIMIZE && Application && Application->MainForm() == window) {
        Application->Minimize();
        return;
    }
    FORWARD_WM_SYSCOMMAND(window, command, x, y, DefWindowProcW);
}

HFONT TForm1::OnGetFont(HWND /*window*/) { return font_.get(); }

void TForm1::Button1Click(TControl* /*Sender*/) {
    maze::RunEnvironment environment;
    environment.finished = [](const maze::RunReport&) {
        if (Application) Application->ShowMessage(Widen(CompletionText));
    };
    environment.referenceDevice = ReadScreenDevice;
    RunFromForm(
        [this] {
            FormSettings settings;
            settings.count = UpDown3.Position();
            settings.width = UpDown1.Position();
            settings.height = UpDown2.Position();
            settings.wallColour = Panel1.Color();
            return settings;
        },
        environment);
}

void TForm1::LabeledEdit1Exit(TControl* Sender) { Sender->SetText(std::to_wstring(UpDown1.Position())); }

void TForm1::LabeledEdit2Exit(TControl* Sender) { Sender->SetText(std::to_wstring(UpDown2.Position())); }

void TForm1::LabeledEdit3Exit(TControl* Sender) { Sender->SetText(std::to_wstring(UpDown3.Position())); }

void TForm1::Panel1Click(TControl* /*Sender*/) {
    ColorDialog1.SetColor(Panel1.Color());
    if (ColorDialog1.Execute(Handle())) Panel1.SetColor(ColorDialog1.Color());
}
