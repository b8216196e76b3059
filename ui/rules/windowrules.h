// The rules both windows follow that need no window toolkit: the
// application's title, the error box's text, how a spinner reads its field
// and steps, what the colour chooser keeps, and the screen as the metafile's
// reference device. Standard types only; the toolkits convert at their edge.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "maze/drawing.h"

// The title derived from the executable's path: the name after the last
// separator, cut at its first ".", every character after the first in lower
// case. The path is UTF-8, whose multi-byte characters contain neither a
// separator nor a ".".
std::string DeriveTitle(const std::string& executablePath);

// The application's title when the executable's path, from which the title
// is derived, is unknown.
inline constexpr const char* FallbackTitle = "mazemaker";

// The application's title: DeriveTitle of the running executable's path, or
// FallbackTitle when the system cannot say where the executable is or the
// rule leaves nothing.
std::string ApplicationTitle();

// The box shown when a run has made its mazes.
inline constexpr const char* CompletionText = "作成しました。";

// The error box's text: the error's text, with a "." appended when its last
// byte sorts after "." (compared as unsigned bytes).
std::string FormatErrorText(const std::string& text);

// The error box's text for an error that escaped a handler: its message
// (what() of a standard exception, else "Unknown error") by FormatErrorText.
std::string ErrorBoxText(std::exception_ptr error);

// The value of a field's text when it is a whole decimal number (ASCII digits
// only, at least one); nothing otherwise. Numbers too large for an int come
// back as INT_MAX, which no spinner's range holds.
std::optional<int> ParseWholeDecimal(std::u16string_view text);

// A spinner's range and whether a step past one end wraps to the other.
struct SpinnerRange {
    std::int16_t min = 0;
    std::int16_t max = 100;
    bool wrap = false;
};

// The position after a read: the field's text when it is a whole decimal
// number within the range, else the position as it was.
std::int16_t ReadPosition(std::u16string_view fieldText, std::int16_t position, const SpinnerRange& range);

// One step from the position towards max (direction > 0) or min, wrapping at
// the ends when the range wraps and stopping there otherwise.
std::int16_t StepPosition(std::int16_t position, int direction, const SpinnerRange& range);

// What the colour chooser remembers while the application runs: the colour
// it preselects and 16 custom colour slots, as the system's dialog passes
// them, unset at start.
class ColorChoice {
public:
    static constexpr int CustomColorCount = 16;
    // How an unset custom slot is passed to the dialog.
    static constexpr std::uint32_t Unset = 0xFFFFFFFFu;
    using CustomColorSlots = std::array<std::uint32_t, CustomColorCount>;

    // The chosen (and preselected) colour as 0x00BBGGRR.
    std::uint32_t Color() const { return color_; }
    void SetColor(std::uint32_t color) { color_ = color & 0x00FFFFFFu; }
    const CustomColorSlots& CustomColors() const { return customColors_; }

    // The user confirmed with OK: the chosen colour and the slots as the user
    // left them are kept. Cancelling or closing the dialog keeps nothing, so
    // it has no counterpart here.
    void Confirm(std::uint32_t chosen, const CustomColorSlots& customColors) {
        SetColor(chosen);
        customColors_ = customColors;
    }

private:
    std::uint32_t color_ = 0;
    CustomColorSlots customColors_ = MakeUnset();

    static CustomColorSlots MakeUnset() {
        CustomColorSlots unset{};
        unset.fill(Unset);
        return unset;
    }
};

// A screen as the metafile's reference device from its size in whole
// millimetres and in pixels, or the 96-pixels-per-inch default when any of
// them is unknown (zero or less).
maze::ReferenceDevice MakeReferenceDevice(int widthMm, int heightMm, int widthPixels, int heightPixels);
