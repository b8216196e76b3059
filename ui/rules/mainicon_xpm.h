// The pixels of the application icon MAINICON, 32 x 32 and 16 x 16, as XPM
// images: the Qt window loads them directly, and the Windows build turns
// them into the icon resource. The one source of the icon's artwork.
#pragma once

namespace mainicon {

// MAINICON: a plain window, its navy frame and title bar with a light box at
// each end of the bar, a white client area, on a transparent surround. Drawn
// from four colours of the standard 16-colour palette.
// clang-format off
inline const char* const Image32[] = {
    "32 32 4 1",
    ". c None",
    "n c #000080",
    "s c #C0C0C0",
    "w c #FFFFFF",
    "................................",
    "................................",
    "................................",
    ".nnnnnnnnnnnnnnnnnnnnnnnnnnnnnn.",
    ".nnnnnnnnnnnnnnnnnnnnnnnnnnnnnn.",
    ".nnssssnnnnnnnnnnnnnnnnnnssssnn.",
    ".nnssssnnnnnnnnnnnnnnnnnnssssnn.",
    ".nnssssnnnnnnnnnnnnnnnnnnssssnn.",
    ".nnssssnnnnnnnnnnnnnnnnnnssssnn.",
    ".nnnnnnnnnnnnnnnnnnnnnnnnnnnnnn.",
    ".nwwwwwwwwwwwwwwwwwwwwwwwwwwwwn.",
    ".nwwwwwwwwwwwwwwwwwwwwwwwwwwwwn.",
    ".nwwwwwwwwwwwwwwwwwwwwwwwwwwwwn.",
    ".nwwwwwwwwwwwwwwwwwwwwwwwwwwwwn.",
    ".nwwwwwwwwwwwwwwwwwwwwwwwwwwwwn.",
    ".nwwwwwwwwwwwwwwwwwwwwwwwwwwwwn.",
    ".nwwwwwwwwwwwwwwwwwwwwwwwwwwwwn.",
    ".nwwwwwwwwwwwwwwwwwwwwwwwwwwwwn.",
    ".nwwwwwwwwwwwwwwwwwwwwwwwwwwwwn.",
    ".nwwwwwwwwwwwwwwwwwwwwwwwwwwwwn.",
    ".nwwwwwwwwwwwwwwwwwwwwwwwwwwwwn.",
    ".nwwwwwwwwwwwwwwwwwwwwwwwwwwwwn.",
    ".nwwwwwwwwwwwwwwwwwwwwwwwwwwwwn.",
    ".nwwwwwwwwwwwwwwwwwwwwwwwwwwwwn.",
    ".nwwwwwwwwwwwwwwwwwwwwwwwwwwwwn.",
    ".nwwwwwwwwwwwwwwwwwwwwwwwwwwwwn.",
    ".nwwwwwwwwwwwwwwwwwwwwwwwwwwwwn.",
    ".nwwwwwwwwwwwwwwwwwwwwwwwwwwwwn.",
    ".nnnnnnnnnnnnnnnnnnnnnnnnnnnnnn.",
    "................................",
    "................................",
    "................................"
};

inline const char* const Image16[] = {
    "16 16 4 1",
    ". c None",
    "n c #000080",
    "s c #C0C0C0",
    "w c #FFFFFF",
    "................",
    "................",
    "nnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnn",
    "nnssnnnnnnnnssnn",
    "nnssnnnnnnnnssnn",
    "nnnnnnnnnnnnnnnn",
    "nwwwwwwwwwwwwwwn",
    "nwwwwwwwwwwwwwwn",
    "nwwwwwwwwwwwwwwn",
    "nwwwwwwwwwwwwwwn",
    "nwwwwwwwwwwwwwwn",
    "nwwwwwwwwwwwwwwn",
    "nnnnnnnnnnnnnnnn",
    "................",
    "................"
};
// clang-format on

}  // namespace mainicon
