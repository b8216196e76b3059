// PNG: the image drawn by the core's raster a band of rows at a time into
// one buffer of palette indices, and libpng writing each band as soon as it
// is drawn, so that the memory stays the same however large the image. An
// image of its few colours is an indexed one of 1, 2 or 4 bits a pixel.
#include <cairo.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cairo_common.h"
#include "maze/cairo_formats.h"
#include "maze/buffer.h"
#include "maze/errors.h"
#include "maze/png_raster.h"

namespace maze {

namespace {

using cairo::Surface;

// A band of about this many pixels, at least one row; a shaped grid's,
// which is drawn, packed and compressed while it stays in the cache, of
// fewer.
constexpr std::size_t BandPixels = std::size_t{4} << 20;
constexpr std::size_t ShapedBandPixels = std::size_t{256} << 10;
// What libpng writes is gathered into blocks of this size for the sink.
constexpr std::size_t OutputBlock = std::size_t{256} << 10;

// An arrow's cover of the pixels of its box, from 0 to levels, drawn once by
// cairo.
PngMarkCover CoverOf(const MarkPolygon& mark, double scale, int levels) {
    PngMarkCover m = MarkCoverBox(mark, scale);
    const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_A8, m.width, m.height));
    cairo::Raise(cairo_surface_status(surface.get()));
    {
        const cairo::Context cr(cairo_create(surface.get()));
        cairo_translate(cr.get(), -m.left, -m.top);
        cairo_scale(cr.get(), scale, scale);
        cairo_move_to(cr.get(), mark.front().x, mark.front().y);
        for (const PicturePoint& p : mark) cairo_line_to(cr.get(), p.x, p.y);
        cairo_close_path(cr.get());
        cairo_fill(cr.get());
        cairo::Raise(cairo_status(cr.get()));
    }
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    m.cover.resize(static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height));
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            m.cover[static_cast<std::size_t>(y * m.width + x)] =
                static_cast<std::uint8_t>((data[y * stride + x] * levels + 127) / 255);
    return m;
}

class PreparedPng : public PreparedPicture {
public:
    PreparedPng(const MazePicture& picture, const FormatOptions& options, int bandRows)
        : picture_(picture),
          dpi_(options.dpi),
          raster_(MakePngRaster(picture, options.dpi)),
          pixels_(raster_->Pixels()),
          bandRows_(BandHeight(bandRows)),
          band_(MakeUnsetArray<std::uint8_t>(static_cast<std::size_t>(pixels_.width) *
                                             static_cast<std::size_t>(bandRows_))) {
        SetPalette(options.transparent);
        png_ = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning, this, Allocate, Release);
        if (!png_) throw std::bad_alloc();
        info_ = png_create_info_struct(png_);
        if (!info_) throw std::bad_alloc();
        output_.reserve(OutputBlock);
        png_set_write_fn(png_, this, OnWrite, nullptr);

        // The header and the first band, drawn and encoded into memory: the
        // compressor's memory is had too before the file is opened.
        const auto ppm = static_cast<png_uint_32>(std::lround(options.dpi / 0.0254));
        Guarded([&] {
            png_set_IHDR(png_, info_, static_cast<png_uint_32>(pixels_.width),
                         static_cast<png_uint_32>(pixels_.height), palette_.bits, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_set_PLTE(png_, info_, colours_.data(), static_cast<int>(colours_.size()));
            if (palette_.transparent)
                png_set_tRNS(png_, info_, alpha_.data(), static_cast<int>(alpha_.size()), nullptr);
            png_set_pHYs(png_, info_, ppm, ppm, PNG_RESOLUTION_METER);
            if (!picture_.title.empty()) {
                // The title in UTF-8, uncompressed, in an iTXt chunk; libpng
                // copies the texts.
                char key[] = "Title";
                char empty[] = "";
                png_text text{};
                text.compression = PNG_ITXT_COMPRESSION_NONE;
                text.key = key;
                text.text = const_cast<char*>(picture_.title.c_str());
                text.itxt_length = picture_.title.size();
                text.lang = empty;
                text.lang_key = empty;
                png_set_text(png_, info_, &text, 1);
            }
            // Rows of a few colours packed into bits: unfiltered, as filters
            // predict bytes that each hold several pixels poorly.
            png_set_filter(png_, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
            // A shaped grid's smoothed lines, whose blends at every angle
            // hold several times the square's bits, are packed by
            // deflate's fast matching: about four times as fast as its
            // default there, the file up to seven tenths larger (hexagons).
            // Arcs' blends, which differ from row to row, leave matching
            // little to find: runs alone are as small and faster still.
            const auto* shaped = dynamic_cast<const ShapedPngRaster*>(raster_.get());
            png_set_compression_level(png_, shaped ? 1 : 6);
            if (shaped && shaped->Curved()) png_set_compression_strategy(png_, Z_RLE);
            png_write_info(png_, info_);
            // The square's indices packed by libpng, a shaped grid's by the
            // raster's own packing: two pixels a byte at once, where libpng
            // takes each pixel on its own.
            if (!shaped) png_set_packing(png_);
        });
        if (dynamic_cast<const ShapedPngRaster*>(raster_.get()))
            scanlines_.resize(PngScanlineBytes(pixels_.width, palette_.bits) * static_cast<std::size_t>(bandRows_));
        if (picture_.marks) {
            for (const MarkPolygon& mark : picture_.shape ? DoorwayMarks(*picture_.shape) : EntranceExitMarks(picture_.grid))
                marks_.push_back(CoverOf(mark, Scale(), palette_.levels));
        }
        WriteBand(0);
    }

    PreparedPng(const PreparedPng&) = delete;
    PreparedPng& operator=(const PreparedPng&) = delete;

    void WriteTo(Sink& sink) override {
        sink_ = &sink;
        Flush();
        for (int top = bandRows_; top < pixels_.height; top += bandRows_) WriteBand(top);
        Guarded([&] { png_write_end(png_, nullptr); });
        Flush();
    }

private:
    double Scale() const { return static_cast<double>(dpi_) / ReferenceDpi; }

    int BandHeight(int asked) const {
        const auto width = static_cast<std::size_t>(pixels_.width);
        int rows = asked;
        if (rows <= 0 && dynamic_cast<const ShapedPngRaster*>(raster_.get())) {
            // Whole tiles of the raster's strokes.
            constexpr auto tile = static_cast<std::size_t>(ShapedPngRaster::TileRows);
            rows = static_cast<int>(tile * std::max<std::size_t>(1, ShapedBandPixels / (width * tile)));
        } else if (rows <= 0) {
            rows = static_cast<int>(std::max<std::size_t>(1, BandPixels / width));
        }
        return std::min(rows, pixels_.height);
    }

    // The few colours of the picture as libpng takes them.
    void SetPalette(bool transparent) {
        palette_ = PngPaletteOf(picture_, transparent);
        for (const PngColour& c : palette_.colours) {
            colours_.push_back({c.r, c.g, c.b});
            alpha_.push_back(c.a);
        }
    }

    // Draws the band from pixel row top, then hands its rows to libpng.
    void WriteBand(int top) {
        const int rows = std::min(bandRows_, pixels_.height - top);
        DrawBand(top, rows);
        if (!scanlines_.empty()) {
            // Each packed row after its filter byte, which libpng writes itself.
            const std::size_t bytes = PngScanlineBytes(pixels_.width, palette_.bits);
            PackPngScanlines({band_.get(), pixels_.width, top, rows}, palette_.bits, scanlines_.data());
            Guarded([&] {
                for (int y = 0; y < rows; ++y) png_write_row(png_, scanlines_.data() + static_cast<std::size_t>(y) * bytes + 1);
            });
            return;
        }
        Guarded([&] {
            for (int y = 0; y < rows; ++y) png_write_row(png_, band_.get() + static_cast<std::ptrdiff_t>(y) * pixels_.width);
        });
    }

    // The walls, the arrows and the answer that reach pixel rows top to top + rows.
    void DrawBand(int top, int rows) { raster_->Draw({band_.get(), pixels_.width, top, rows}, marks_, palette_); }

    // ------------------------------------------------ libpng's side

    // Runs libpng's calls: its errors come back here by longjmp and leave
    // as exceptions. Nothing in f may need destroying when one comes.
    template <class F>
    void Guarded(F&& f) {
        if (setjmp(png_jmpbuf(png_)) == 0) {
            f();
            return;
        }
        if (writeError_) std::rethrow_exception(writeError_);
        if (outOfMemory_) throw std::bad_alloc();
        throw std::runtime_error(std::string("libpng: ") + message_);
    }

    void Flush() {
        if (!output_.empty()) sink_->Write(output_.data(), output_.size());
        output_.clear();
    }

    static PreparedPng& Of(png_structp png) { return *static_cast<PreparedPng*>(png_get_io_ptr(png)); }

    static void OnWrite(png_structp png, png_bytep data, png_size_t length) {
        PreparedPng& self = Of(png);
        try {
            // Until the file is opened, the bytes wait in memory.
            if (self.sink_ && self.output_.size() + length > OutputBlock) self.Flush();
            if (self.sink_ && length > OutputBlock) {
                self.sink_->Write(data, length);
            } else {
                self.output_.insert(self.output_.end(), data, data + length);
            }
        } catch (...) {
            self.writeError_ = std::current_exception();
        }
        if (self.writeError_) png_error(png, "write");
    }

    static void OnError(png_structp png, png_const_charp message) {
        auto* self = static_cast<PreparedPng*>(png_get_error_ptr(png));
        std::snprintf(self->message_, sizeof self->message_, "%s", message);
        png_longjmp(png, 1);
    }

    static void OnWarning(png_structp, png_const_charp) {}

    static png_voidp Allocate(png_structp png, png_alloc_size_t size) {
        void* p = std::malloc(size);
        if (!p) static_cast<PreparedPng*>(png_get_mem_ptr(png))->outOfMemory_ = true;
        return p;
    }

    static void Release(png_structp, png_voidp p) { std::free(p); }

    const MazePicture& picture_;
    int dpi_;
    std::unique_ptr<PngRaster> raster_;
    PictureSize pixels_;
    int bandRows_;
    std::unique_ptr<std::uint8_t[]> band_;  // a palette index a pixel
    std::vector<std::uint8_t> scanlines_;   // a shaped grid's band packed
    PngPalette palette_;
    std::vector<png_color> colours_;
    std::vector<png_byte> alpha_;
    std::vector<PngMarkCover> marks_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    // libpng's structs let go with the rest, also where the constructor
    // throws after making them.
    struct LetGo {
        PreparedPng& self;
        ~LetGo() { png_destroy_write_struct(&self.png_, &self.info_); }
    } letGo_{*this};
    std::vector<png_byte> output_;
    Sink* sink_ = nullptr;
    std::exception_ptr writeError_;
    bool outOfMemory_ = false;
    char message_[128] = {};
};

}  // namespace

std::unique_ptr<PreparedPicture> PrepareMazePng(const MazePicture& picture, const FormatOptions& options, int bandRows) {
    if (picture.shape) {
        const PictureSize size = picture.shape->Size();
        const double scale = static_cast<double>(options.dpi) / ReferenceDpi;
        const double w = std::ceil(size.width * scale), h = std::ceil(size.height * scale);
        if (w > PngSideLimit || h > PngSideLimit || w * h > static_cast<double>(PngPixelLimit))
            throw EMazeTooLarge(size.height / CellSize, size.width / CellSize);
        return std::make_unique<PreparedPng>(picture, options, bandRows);
    }
    const TMaze& grid = picture.grid;
    if (const Message why = PngRefusal(grid.Rows(), grid.Columns(), options))
        throw EMazeTooLarge(grid.Rows(), grid.Columns(), why);
    return std::make_unique<PreparedPng>(picture, options, bandRows);
}

}  // namespace maze
