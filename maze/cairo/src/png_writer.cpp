// PNG: cairo draws the image a band of rows at a time into one buffer, and
// libpng writes each band as soon as it is drawn, so that the memory stays
// the same however large the image.
#include <cairo.h>
#include <png.h>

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

namespace maze {

namespace {

using cairo::Context;
using cairo::Surface;

// A band of about this many bytes of pixels, at least one row.
constexpr std::size_t BandBytes = std::size_t{4} << 20;
// What libpng writes is gathered into blocks of this size for the sink.
constexpr std::size_t OutputBlock = std::size_t{256} << 10;

class PreparedPng : public PreparedPicture {
public:
    PreparedPng(const MazePicture& picture, const FormatOptions& options, int bandRows)
        : picture_(picture),
          transparent_(options.transparent),
          pixels_(PngPixelSize(picture.grid.Rows(), picture.grid.Columns(), options.dpi)),
          scale_(static_cast<double>(options.dpi) / ReferenceDpi),
          stride_(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, pixels_.width)),
          bandRows_(BandHeight(bandRows)),
          band_(MakeUnsetArray<unsigned char>(static_cast<std::size_t>(stride_) *
                                               static_cast<std::size_t>(bandRows_))),
          row_(MakeUnsetArray<png_byte>(static_cast<std::size_t>(pixels_.width) * Channels())),
          runStart_(static_cast<std::size_t>(picture.grid.Columns()), -1) {
        surface_.reset(cairo_image_surface_create_for_data(band_.get(), CAIRO_FORMAT_ARGB32, pixels_.width, bandRows_,
                                                           stride_));
        cairo::Raise(cairo_surface_status(surface_.get()));
        cr_.reset(cairo_create(surface_.get()));
        cairo::Raise(cairo_status(cr_.get()));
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
                         static_cast<png_uint_32>(pixels_.height), 8,
                         transparent_ ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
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
            // Rows of flat colour: the previous row predicts best, and a
            // quick compression loses little on them.
            png_set_filter(png_, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
            png_set_compression_level(png_, 3);
            png_write_info(png_, info_);
        });
        WriteBand(0);
    }

    ~PreparedPng() override { png_destroy_write_struct(&png_, &info_); }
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
    std::size_t Channels() const { return transparent_ ? 4 : 3; }

    int BandHeight(int asked) const {
        const int rows = asked > 0 ? asked : static_cast<int>(std::max<std::size_t>(1, BandBytes / static_cast<std::size_t>(stride_)));
        return std::min(rows, pixels_.height);
    }

    // Draws the band from pixel row top, then hands its rows to libpng.
    void WriteBand(int top) {
        const int rows = std::min(bandRows_, pixels_.height - top);
        DrawBand(top, rows);
        Guarded([&] {
            for (int y = 0; y < rows; ++y) {
                ConvertRow(band_.get() + static_cast<std::ptrdiff_t>(y) * stride_);
                png_write_row(png_, row_.get());
            }
        });
    }

    // cairo's premultiplied native-endian ARGB as PNG's RGB or RGBA bytes.
    void ConvertRow(const unsigned char* from) {
        png_byte* to = row_.get();
        for (int x = 0; x < pixels_.width; ++x) {
            std::uint32_t v;
            std::memcpy(&v, from + 4 * x, 4);
            const unsigned r = (v >> 16) & 0xFFu, g = (v >> 8) & 0xFFu, b = v & 0xFFu;
            if (!transparent_) {
                *to++ = static_cast<png_byte>(r);
                *to++ = static_cast<png_byte>(g);
                *to++ = static_cast<png_byte>(b);
                continue;
            }
            const unsigned a = v >> 24;
            const auto straight = [a](unsigned c) { return static_cast<png_byte>(a == 0 ? 0 : (c * 255 + a / 2) / a); };
            *to++ = straight(r);
            *to++ = straight(g);
            *to++ = straight(b);
            *to++ = static_cast<png_byte>(a);
        }
    }

    // The walls and the answer that reach pixel rows top to top + rows.
    void DrawBand(int top, int rows) {
        cairo_t* cr = cr_.get();
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        if (transparent_) {
            cairo_set_source_rgba(cr, 0, 0, 0, 0);
        } else {
            cairo_set_source_rgb(cr, 1, 1, 1);
        }
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        // Half a pixel across and down puts a line of one unit at 96 dpi on
        // one column or row of pixels rather than across two.
        cairo_translate(cr, 0.5, 0.5 - top);
        cairo_scale(cr, scale_, scale_);

        // What the band shows, in picture units, with a wall's width of room
        // on either side for the lines' own width and caps.
        const double wall = picture_.style.wallWidth;
        const double low = (top - 1) / scale_ - wall;
        const double high = (top + rows + 1) / scale_ + wall;
        const int firstRow = std::max(0, static_cast<int>(std::floor(low / CellSize)));
        const int lastRow = std::min(picture_.grid.Rows() - 1, static_cast<int>(std::ceil(high / CellSize)));

        cairo_new_path(cr);
        DrawWalls(cr, firstRow, lastRow);
        cairo_set_line_width(cr, wall);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo::SetColour(cr, picture_.style.wallColour);
        cairo_stroke(cr);
        // The arrows are small: cairo clips what lies outside the band.
        if (picture_.marks) cairo::DrawMarks(cr, picture_.grid);
        if (picture_.answer) DrawAnswer(cr, low, high);
        cairo_restore(cr);
        cairo_surface_flush(surface_.get());
        cairo::Raise(cairo_status(cr));
    }

    static void Line(cairo_t* cr, int x0, int y0, int x1, int y1) {
        cairo_move_to(cr, x0 * CellSize, y0 * CellSize);
        cairo_line_to(cr, x1 * CellSize, y1 * CellSize);
    }

    // The walls of the drawing on the lines y = firstRow to lastRow (in
    // cells), and the cells' right sides between them: each row's tops
    // joined into runs, each column's right sides joined down the band.
    void DrawWalls(cairo_t* cr, int firstRow, int lastRow) {
        const TMaze& grid = picture_.grid;
        const int rows = grid.Rows();
        const int cols = grid.Columns();
        const int from = std::max(1, firstRow);
        const int to = std::min(rows - 2, lastRow);
        std::fill(runStart_.begin(), runStart_.end(), -1);
        for (int r = from; r <= to; ++r) {
            const std::uint8_t* row = grid[r];
            int start = -1;
            for (int j = 1; j <= cols - 1; ++j) {
                const bool wall = j <= cols - 2 && (row[j] & WallTop) != 0;
                if (wall && start < 0) start = j;
                if (!wall && start >= 0) {
                    Line(cr, start, r, j, r);
                    start = -1;
                }
            }
            for (int j = 1; j <= cols - 2; ++j) {
                int& begun = runStart_[static_cast<std::size_t>(j)];
                const bool wall = (row[j] & WallRight) != 0;
                if (wall && begun < 0) begun = r;
                if (!wall && begun >= 0) {
                    Line(cr, j + 1, begun, j + 1, r);
                    begun = -1;
                }
            }
        }
        for (int j = 1; j <= cols - 2; ++j) {
            if (const int begun = runStart_[static_cast<std::size_t>(j)]; begun >= 0) Line(cr, j + 1, begun, j + 1, to + 1);
        }
        // The outline the cells do not hold: the left side below the
        // entrance, and the bottom.
        Line(cr, 1, 2, 1, rows - 1);
        if (lastRow >= rows - 1) Line(cr, 1, rows - 1, cols - 1, rows - 1);
    }

    // The stretches of the answer's polyline that reach units low to high.
    // A stretch's ends lie outside that room, so its caps there show in no
    // pixel of the band and the joins inside it are those of the whole line.
    void DrawAnswer(cairo_t* cr, double low, double high) {
        const std::vector<PicturePoint>& points = *picture_.answer;
        if (points.empty()) return;
        cairo_new_path(cr);
        bool open = false;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const PicturePoint& a = points[i];
            const PicturePoint& b = points[i + 1];
            const bool reaches = std::max(a.y, b.y) >= low && std::min(a.y, b.y) <= high;
            if (!reaches) {
                open = false;
                continue;
            }
            if (!open) cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, b.x, b.y);
            open = true;
        }
        if (points.size() == 1 && points.front().y >= low && points.front().y <= high) {
            cairo_move_to(cr, points.front().x, points.front().y);
            cairo_line_to(cr, points.front().x, points.front().y);
        }
        cairo_set_line_width(cr, picture_.style.wallWidth);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo::SetColour(cr, picture_.style.answerColour);
        cairo_stroke(cr);
    }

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
    bool transparent_;
    PictureSize pixels_;
    double scale_;
    int stride_;
    int bandRows_;
    std::unique_ptr<unsigned char[]> band_;
    std::unique_ptr<png_byte[]> row_;
    std::vector<int> runStart_;  // per column, the first row of its open vertical run in the band
    Surface surface_;
    Context cr_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::vector<png_byte> output_;
    Sink* sink_ = nullptr;
    std::exception_ptr writeError_;
    bool outOfMemory_ = false;
    char message_[128] = {};
};

}  // namespace

std::unique_ptr<PreparedPicture> PrepareMazePng(const MazePicture& picture, const FormatOptions& options, int bandRows) {
    const TMaze& grid = picture.grid;
    if (const Message why = PngRefusal(grid.Rows(), grid.Columns(), options))
        throw EMazeTooLarge(grid.Rows(), grid.Columns(), why);
    return std::make_unique<PreparedPng>(picture, options, bandRows);
}

}  // namespace maze
