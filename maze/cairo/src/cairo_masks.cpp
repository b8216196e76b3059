#include "cairo_masks.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "caption_font.h"

namespace maze {

namespace {

// The most pixels a mask's image may have: far more than any grid's cells
// (a photograph of 8000 x 4000), and a bound on the memory its pixels take
// (128 MiB), which a 32-bit process can have.
constexpr std::uint64_t MaxMaskPixels = std::uint64_t{1} << 25;

std::variant<RgbaImage, Message> DecodePng(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return Message("PNG ではありません");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return Message("PNG が壊れています");
    if (static_cast<std::uint64_t>(image.width) * image.height > MaxMaskPixels) {
        png_image_free(&image);
        return Message("画像が大きすぎます");
    }
    // Straight (not premultiplied) RGBA in sRGB, whatever the file holds.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage pixels{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    pixels.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return Message("PNG が壊れています");
    }
    return pixels;
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// One pixel a cell of an alpha surface; the text's ink box scaled to fill
// the cells in one direction and centred in the other.
CellMask SetText(std::string_view text, int columns, int rows) {
    const std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(cairo_image_surface_create(CAIRO_FORMAT_A8, columns, rows));
    const std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    cairo_select_font_face(cr.get(), CaptionFontFamily().c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    constexpr double Probe = 100;
    cairo_set_font_size(cr.get(), Probe);
    const std::string utf8(text);
    cairo_text_extents_t ink;
    cairo_text_extents(cr.get(), utf8.c_str(), &ink);
    CellMask mask{columns, rows, std::vector<std::uint8_t>(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))};
    if (ink.width <= 0 || ink.height <= 0) return mask;
    const double scale = std::min(columns / ink.width, rows / ink.height);
    cairo_translate(cr.get(), (columns - ink.width * scale) / 2, (rows - ink.height * scale) / 2);
    cairo_scale(cr.get(), scale, scale);
    cairo_move_to(cr.get(), -ink.x_bearing, -ink.y_bearing);
    cairo_show_text(cr.get(), utf8.c_str());
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            mask.cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)] =
                data[static_cast<std::ptrdiff_t>(row) * stride + column] >= 128;
    return mask;
}

}  // namespace

MaskMakers CairoMaskMakers() { return {DecodePng, SetText}; }

}  // namespace maze
