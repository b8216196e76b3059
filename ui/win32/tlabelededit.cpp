#include "tlabelededit.h"

#include <imm.h>

void TLabeledEdit::Create(HWND parent, int id, const form::Rect& rect, const std::wstring& label, int maxLength) {
    label_.Create(parent, form::PlaceLeftLabel(rect, form::LabelWidth, form::LabelHeight), label);
    CreateHandle(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, parent, rect, id);
    // 0 lifts the limit to the most the control holds.
    SendMessageW(Handle(), EM_SETLIMITTEXT, static_cast<WPARAM>(maxLength), 0);
    // No input method: only direct keyboard input reaches the field.
    ImmAssociateContext(Handle(), nullptr);
}
