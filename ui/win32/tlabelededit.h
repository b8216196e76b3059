// A one-line edit control "EDIT" with its attached label, which stands left
// of it (3 pixels apart, centred on its height).
#pragma once

#include "tcontrol.h"

class TLabeledEdit : public TControl {
public:
    // A tab stop taking at most maxLength characters (0: no limit), with the
    // input method switched off.
    void Create(HWND parent, int id, const form::Rect& rect, const std::wstring& label, int maxLength);

    TLabel& EditLabel() { return label_; }

    // The window that took the keyboard focus when the field last lost it
    // (nullptr when none of this thread did).
    HWND FocusTakenBy() const { return focusTakenBy_; }

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR self);

    TLabel label_;
    HWND focusTakenBy_ = nullptr;
};
