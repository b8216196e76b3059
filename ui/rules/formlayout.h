// The main window as designed: its place, size, font and caption, and every
// control's place, size, text and settings, in pixels of the client area at
// 96 pixels per inch. Both windows are built from these values.
#pragma once

#include <cstdint>

#include "windowrules.h"

namespace form {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr const char* Caption = "Form1";
// The outer size, frame included, and the place of the frame's top left.
// Every change of size, maximising included, ends at this size.
inline constexpr int Left = 192;
inline constexpr int Top = 107;
inline constexpr int OuterWidth = 160;
inline constexpr int OuterHeight = 220;

// The designed font, inherited by every control.
inline constexpr const char* FontFace = "ＭＳ ゴシック";
inline constexpr int FontHeight = -13;  // character height 13 pixels

inline constexpr Rect Button1{24, 152, 107, 25};
inline constexpr const char* Button1Text = "迷路作成";

inline constexpr Rect Label1{27, 116, 42, 13};
inline constexpr const char* Label1Text = "壁の色";

inline constexpr Rect Panel1{72, 112, 57, 25};
inline constexpr std::uint32_t Panel1Color = 0;  // black

// A field with its attached label and its spinner.
struct SpinField {
    Rect field;
    const char* label;
    int maxLength;  // 0: no limit
    Rect spinner;
    SpinnerRange range;
    std::int16_t position;  // at start
};

inline constexpr SpinField Width{{72, 16, 41, 21}, "迷路幅", 4, {113, 16, 16, 21}, {10, 100, true}, 10};
inline constexpr SpinField Height{{72, 48, 41, 21}, "迷路高", 4, {113, 48, 16, 21}, {10, 100, true}, 10};
inline constexpr SpinField Count{{72, 80, 41, 21}, "作成数", 0, {113, 80, 16, 21}, {1, 50, true}, 1};

// An attached label is sized to its text, which in the designed font is
// this size; it keeps that size whichever font stands in, so that the labels
// line up with Label1.
inline constexpr int LabelWidth = 42;
inline constexpr int LabelHeight = 13;
inline constexpr int LabelSpacing = 3;

// A label left of its field: its right edge LabelSpacing pixels left of the
// field, its top centred on the field's height, remainder dropped.
constexpr Rect PlaceLeftLabel(const Rect& field, int labelWidth, int labelHeight) {
    return {field.left - LabelSpacing - labelWidth, field.top + (field.height - labelHeight) / 2, labelWidth,
            labelHeight};
}

}  // namespace form
