#include "tupdown.h"

#include <algorithm>
#include <string>

#include "wintext.h"

void TUpDown::Create(HWND parent, int id, const form::Rect& rect) {
    // No UDS_SETBUDDYINT: the control neither parses nor writes the field.
    CreateHandle(UPDOWN_CLASSW, L"", UDS_WRAP | UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_NOTHOUSANDS, 0, parent, rect, id);
    // Held buttons repeat single steps, without acceleration.
    UDACCEL single{0, 1};
    SendMessageW(Handle(), UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&single));
}

void TUpDown::SetAssociate(TLabeledEdit* edit) {
    associate_ = edit;
    const form::Rect field = edit->BoundsRect();
    const form::Rect own = BoundsRect();
    // The control narrows its buddy to make room for itself: keep the field
    // as laid out, with the spinner against its right edge.
    SendMessageW(Handle(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit->Handle()), 0);
    edit->SetBounds(field);
    SetBounds({field.left + field.width, field.top, own.width, field.height});
    WriteAssociate();
}

void TUpDown::SetRange(const SpinnerRange& range) {
    range_ = range;
    SendMessageW(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(range.min), range.max);
    SetPosition(std::clamp(position_, range_.min, range_.max));
}

std::int16_t TUpDown::Position() {
    if (associate_) {
        position_ = ReadPosition(Utf16View(associate_->Text()), position_, range_);
        SendMessageW(Handle(), UDM_SETPOS32, 0, position_);
    }
    return position_;
}

void TUpDown::SetPosition(std::int16_t position) {
    position_ = std::clamp(position, range_.min, range_.max);
    SendMessageW(Handle(), UDM_SETPOS32, 0, position_);
    WriteAssociate();
}

void TUpDown::Step(int direction) { SetPosition(StepPosition(Position(), direction, range_)); }

LRESULT TUpDown::OnDeltaPos(const NMUPDOWN& change) {
    if (change.iDelta != 0) Step(change.iDelta);
    return TRUE;
}

void TUpDown::WriteAssociate() {
    if (associate_) associate_->SetText(std::to_wstring(position_));
}
