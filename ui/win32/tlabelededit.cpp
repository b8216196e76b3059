#include "tlabelededit.h"

#include <commctrl.h>
#include <imm.h>

void TLabeledEdit::Create(HWND parent, int id, const form::Rect& rect, const std::wstring& label, int maxLength) {
    label_.Create(parent, form::PlaceLeftLabel(rect, form::LabelWidth, form::LabelHeight), label);
    CreateHandle(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, parent, rect, id);
    // 0 lifts the limit to the most the control holds.
    SendMessageW(Handle(), EM_SETLIMITTEXT, static_cast<WPARAM>(maxLength), 0);
    // No input method: only direct keyboard input reaches the field.
    ImmAssociateContext(Handle(), nullptr);
    // The edit tells its parent that it lost the focus, not to whom.
    SetWindowSubclass(Handle(), SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK TLabeledEdit::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                                            DWORD_PTR self) {
    if (message == WM_KILLFOCUS) reinterpret_cast<TLabeledEdit*>(self)->focusTakenBy_ = reinterpret_cast<HWND>(wParam);
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, SubclassProc, 0);
    return DefSubclassProc(window, message, wParam, lParam);
}
