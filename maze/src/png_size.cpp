#include "maze/png_size.h"

#include <algorithm>
#include <string>

namespace maze {

PictureSize PngPixelSize(int rows, int columns, int dpi) {
    const auto scaled = [dpi](long long units) {
        return static_cast<int>(std::min<long long>((units * dpi + ReferenceDpi - 1) / ReferenceDpi, 1LL << 30));
    };
    return {scaled(static_cast<long long>(columns) * CellSize), scaled(static_cast<long long>(rows) * CellSize)};
}

namespace {

// Why an image of pixels cannot be written.
Message PixelsRefusal(int rows, int columns, PictureSize pixels, const FormatOptions& options) {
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

Message PngRefusal(int rows, int columns, const FormatOptions& options) {
    return PixelsRefusal(rows, columns, PngPixelSize(rows, columns, options.dpi), options);
}

Message PngPictureRefusal(int rows, int columns, PictureSize units, const FormatOptions& options) {
    const auto scaled = [dpi = options.dpi](long long side) {
        return static_cast<int>(std::min<long long>((side * dpi + ReferenceDpi - 1) / ReferenceDpi, 1LL << 30));
    };
    return PixelsRefusal(rows, columns, {scaled(units.width), scaled(units.height)}, options);
}

}  // namespace maze
