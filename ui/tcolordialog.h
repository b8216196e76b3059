// The colour chooser: the toolkit's colour dialog, opened modally with a
// preselected colour and 16 custom colour slots that this object remembers
// for the life of the process. OK takes the chosen colour and the custom
// slots as the user left them; Cancel or closing changes neither.
#pragma once

#include <array>
#include <cstdint>

#include <QRgb>

class QWidget;

class TColorDialog {
public:
    static constexpr int CustomColorCount = 16;
    // How an unset custom slot is passed to the dialog.
    static constexpr QRgb Unset = 0xFFFFFFFFu;

    // The chosen (and preselected) colour as 0x00BBGGRR.
    std::uint32_t Color() const { return color_; }
    void SetColor(std::uint32_t color) { color_ = color & 0x00FFFFFFu; }

    const std::array<QRgb, CustomColorCount>& CustomColors() const { return customColors_; }

    // Opens the dialog modally over the application; true when the user
    // confirmed with OK.
    bool Execute(QWidget* parent);

private:
    std::uint32_t color_ = 0;
    std::array<QRgb, CustomColorCount> customColors_ = MakeUnset();

    static std::array<QRgb, CustomColorCount> MakeUnset() {
        std::array<QRgb, CustomColorCount> colors{};
        colors.fill(Unset);
        return colors;
    }
};
