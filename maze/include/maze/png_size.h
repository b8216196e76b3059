// A PNG's size in pixels and the limits it must keep, apart from the writer
// so that a front end without cairo (the page) refuses with the same reason.
#pragma once

#include "maze/drawing.h"
#include "maze/message.h"
#include "maze/writer.h"

namespace maze {

// The largest image written, in pixels.
inline constexpr long long PngPixelLimit = 100'000'000;
// cairo's image surfaces take at most this many pixels a side.
inline constexpr int PngSideLimit = 32767;

// The image's size in pixels: the picture scaled by dpi / 96, rounded up.
PictureSize PngPixelSize(int rows, int columns, int dpi);
// The same for a picture of the size in picture units (a shaped grid's).
PictureSize PngPixelSize(PictureSize units, int dpi);

// Why a maze of rows x columns cannot be a PNG at the options' dpi: its
// pixels beyond the limits above. Empty when it fits.
Message PngRefusal(int rows, int columns, const FormatOptions& options);

// The same for a picture of the size in picture units (a shaped grid's),
// the maze named by its sides as given.
Message PngPictureRefusal(int rows, int columns, PictureSize units, const FormatOptions& options);

}  // namespace maze
