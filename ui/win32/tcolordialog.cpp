/*
 * Runs the colour dialog, or its replacement, on a structure filled from choice_, and stores the
 * result back only when it is confirmed. The replacement is shared by all TColorDialog objects.
 */
#include "tcolordialog.h"

#include <algorithm>
#include <utility>

namespace {

TColorDialog::ChooseFunction& Replacement() {
    static TColorDialog::ChooseFunction replacement;
    return replacement;
}

}  // namespace

TColorDialog::ChooseFunction TColorDialog::ReplaceChooser(ChooseFunction function) {
    return std::exchange(Replacement(), std::move(function));
}

bool TColorDialog::Execute(HWND owner) {
    // The dialog writes custom colours into this array while it is open, even if it is then
    // cancelled. Working on a copy keeps choice_ unchanged until Confirm.
    COLORREF custom[ColorChoice::CustomColorCount];
    std::copy(choice_.CustomColors().begin(), choice_.CustomColors().end(), custom);
    CHOOSECOLORW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // Carries the colour both ways: the preselection going in, the chosen colour coming out.
    dialog.rgbResult = choice_.Color();
    dialog.lpCustColors = custom;
    // Only the preselection: the basic form, no help button, any colour.
    dialog.Flags = CC_RGBINIT;
    const bool confirmed = Replacement() ? Replacement()(dialog) : ChooseColorW(&dialog) != FALSE;
    if (!confirmed) return false;
    ColorChoice::CustomColorSlots slots{};
    std::copy(std::begin(custom), std::end(custom), slots.begin());
    choice_.Confirm(dialog.rgbResult, slots);
    return true;
}
