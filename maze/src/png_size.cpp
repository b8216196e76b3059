#include "maze/png_size.h"

#include <algorithm>
#include <string>

namespace maze {

namespace {

int Scaled(long long units, int dpi) {
    return static_cast<int>(std::min<long long>((units * dpi + ReferenceDpi - 1) / ReferenceDpi, 1LL << 30));
}

}  // namespace

PictureSize PngPixelSize(int rows, int columns, int dpi) {
    return {Scaled(static_cast<long long>(columns) * CellSize, dpi), Scaled(static_cast<long long>(rows) * CellSize, dpi)};
}

PictureSize PngPixelSize(const PictureSize& units, int dpi) { return {Scaled(units.width, dpi), Scaled(units.height, dpi)}; }

Message PngRefusal(int rows, int columns, const FormatOptions& options) {
    return PngPictureRefusal({columns * CellSize, rows * CellSize}, columns, rows, options);
}

Message PngPictureRefusal(const PictureSize& units, int width, int height, const FormatOptions& options) {
    const PictureSize pixels = PngPixelSize(units, options.dpi);
    if (pixels.width <= PngSideLimit && pixels.height <= PngSideLimit &&
        static_cast<long long>(pixels.width) * pixels.height <= PngPixelLimit)
        return {};
    return Message("%1$s × %2$s の迷路は %3$s dpi で %4$s × %5$s 画素になり、1 辺 %6$s 画素、全部で %7$s 画素の上限を"
                   "超えます",
                   {std::to_string(width), std::to_string(height), std::to_string(options.dpi),
                    std::to_string(pixels.width), std::to_string(pixels.height), std::to_string(PngSideLimit),
                    std::to_string(PngPixelLimit)});
}

}  // namespace maze
