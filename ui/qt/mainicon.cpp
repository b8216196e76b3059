#include "mainicon.h"

#include <QPixmap>

namespace {

// MAINICON: a plain window, its navy frame and title bar with a light box at
// each end of the bar, a white client area, on a transparent surround. Drawn
// from four colours of the standard 16-colour palette.
// clang-format off
const char* const Image32[] = {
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

const char* const Image16[] = {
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

}  // namespace

QIcon LoadMainIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap(Image32));
    icon.addPixmap(QPixmap(Image16));
    return icon;
}
