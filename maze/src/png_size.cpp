/*
 * Works out a maze picture's pixel size at a given dpi and words a refusal when it passes the PNG
 * limits. The size starts from rows and columns or from ready-made units, and both routes share
 * one scaling and one check. An empty message means no refusal.
 */
#include "maze/png_size.h"

#include <algorithm>
#include <string>

namespace maze {

namespace {

// A picture's side of so many units in pixels at dpi, rounded up.
int ScaledSide(long long units, int dpi) {
    // At dpi equal to ReferenceDpi the units come back unchanged. The cap at 2^30 comes before the
    // cast, so a huge side still fits an int.
    return static_cast<int>(std::min<long long>((units * dpi + ReferenceDpi - 1) / ReferenceDpi, 1LL << 30));
}

// Why an image of pixels cannot be written.
Message PixelsRefusal(int rows, int columns, PictureSize pixels, const FormatOptions& options) {
    // Both limits are inclusive; the product is widened first, since two int sides can overflow
    // int.
    if (pixels.width <= PngSideLimit && pixels.height <= PngSideLimit &&
        static_cast<long long>(pixels.width) * pixels.height <= PngPixelLimit)
        return {};
    return Message("%1$s × %2$s の迷路は %3$s dpi で %4$s × %5$s 画素になり、1 辺 %6$s 画素、全部で %7$s 画素の上限を"
                   "超えます",
                   {std::to_string(columns), std::to_string(rows), std::to_string(options.dpi),
                    std::to_string(pixels.width), std::to_string(pixels.height), std::to_string(PngSideLimit),
                    std::to_string(PngPixelLimit)});
}

}  // namespace

PictureSize PngPixelSize(int rows, int columns, int dpi) {
    return {ScaledSide(static_cast<long long>(columns) * CellSize, dpi),
            ScaledSide(static_cast<long long>(rows) * CellSize, dpi)};
}

Message PngRefusal(int rows, int columns, const FormatOptions& options) {
    return PixelsRefusal(rows, columns, PngPixelSize(rows, columns, options.dpi), options);
}

PictureSize PngPixelSize(PictureSize units, int dpi) {
    return {ScaledSide(units.width, dpi), ScaledSide(units.height, dpi)};
}

// Rows and columns only fill the message here; units alone decide.
Message PngPictureRefusal(int rows, int columns, PictureSize units, const FormatOptions& options) {
    return PixelsRefusal(rows, columns, PngPixelSize(units, options.dpi), options);
}

}  // namespace maze
