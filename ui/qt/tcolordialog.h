// The colour chooser: the toolkit's colour dialog, opened modally with a
// preselected colour and 16 custom colour slots that this object remembers
// for the life of the process. OK takes the chosen colour and the custom
// slots as the user left them; Cancel or closing changes neither.
#pragma once

#include <cstdint>

#include <QRgb>

#include "windowrules.h"

class QWidget;

class TColorDialog {
public:
    static constexpr int CustomColorCount = ColorChoice::CustomColorCount;
    // How an unset custom slot is passed to the dialog.
    static constexpr QRgb Unset = ColorChoice::Unset;

    // The chosen (and preselected) colour as 0x00BBGGRR.
    std::uint32_t Color() const { return choice_.Color(); }
    void SetColor(std::uint32_t color) { choice_.SetColor(color); }

    // The slots as the toolkit's dialog takes them, in its QRgb form.
    const ColorChoice::CustomColorSlots& CustomColors() const { return choice_.CustomColors(); }

    // Opens the dialog modally over the application; true when the user
    // confirmed with OK.
    bool Execute(QWidget* parent);

private:
    ColorChoice choice_;
};
