// The system's standard colour dialog (ChooseColorW) in its basic form, with
// the colour and the 16 custom colours it remembers while the application
// runs. The dialog itself is replaceable so that tests can answer it.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <cstdint>
#include <functional>

#include "windowrules.h"

class TColorDialog {
public:
    // Runs the dialog on the structure as filled in; true on OK.
    using ChooseFunction = std::function<bool(CHOOSECOLORW&)>;

    // Puts function in place of ChooseColorW, or ChooseColorW back for an
    // empty one; returns the one it replaces.
    static ChooseFunction ReplaceChooser(ChooseFunction function);

    std::uint32_t Color() const { return choice_.Color(); }
    void SetColor(std::uint32_t color) { choice_.SetColor(color); }
    const ColorChoice::CustomColorSlots& CustomColors() const { return choice_.CustomColors(); }

    // Opens the dialog modally over owner with the colour preselected. OK
    // keeps the chosen colour and the custom slots and returns true; Cancel
    // or closing keeps nothing.
    bool Execute(HWND owner);

private:
    ColorChoice choice_;
};
