// The common up-down control "msctls_updown32" bound to its edit field. Our
// code holds the position: it reads the field by the shared reading rule,
// steps by the shared stepping rule in place of the control's own, and writes
// the position into the field in plain decimal.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>

#include "tcontrol.h"
#include "tlabelededit.h"
#include "windowrules.h"

class TUpDown : public TControl {
public:
    void Create(HWND parent, int id, const form::Rect& rect);

    // Binds the field, stands against its right edge and writes the position
    // into it.
    void SetAssociate(TLabeledEdit* edit);
    void SetRange(const SpinnerRange& range);
    const SpinnerRange& Range() const { return range_; }

    // The position after reading the field; the field's text stays as it is.
    std::int16_t Position();
    void SetPosition(std::int16_t position);

    // One step towards Max (direction > 0) or Min, from the field's value.
    void Step(int direction);

    // The control's UDN_DELTAPOS: takes the step in our code and tells the
    // control to leave its own position alone (the result to return).
    LRESULT OnDeltaPos(const NMUPDOWN& change);

private:
    void WriteAssociate();

    TLabeledEdit* associate_ = nullptr;
    SpinnerRange range_;
    std::int16_t position_ = 0;
};
