#include "maze/cairo_formats.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "caption_font.h"
#include "maze/platform.h"

namespace maze {

namespace {

constexpr double PointsPerInch = 72;
constexpr double MmPerInch = 25.4;

double Points(double mm) { return mm / MmPerInch * PointsPerInch; }

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Where cairo's output goes: memory, or an open file. cairo calls back from
// C, so an error of the file is kept here and raised once cairo returns.
struct Sink {
    std::vector<std::uint8_t>* memory = nullptr;
    OutputFile* file = nullptr;
    std::exception_ptr error;

    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
        auto* sink = static_cast<Sink*>(closure);
        try {
            if (sink->memory) {
                sink->memory->insert(sink->memory->end(), data, data + length);
            } else {
                sink->file->Write(data, length);
            }
            return CAIRO_STATUS_SUCCESS;
        } catch (...) {
            sink->error = std::current_exception();
            return CAIRO_STATUS_WRITE_ERROR;
        }
    }

    // Raises the kept error, else cairo's own.
    void Check(cairo_status_t status) const {
        if (error) std::rethrow_exception(error);
        if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(status));
    }
};

void SetColour(cairo_t* cr, std::uint32_t bgr) {
    cairo_set_source_rgb(cr, (bgr & 0xFFu) / 255.0, ((bgr >> 8) & 0xFFu) / 255.0, ((bgr >> 16) & 0xFFu) / 255.0);
}

// The picture in picture units on the context's current transformation: the
// walls in straight runs, square caps so that corners close; the answer as
// one polyline over them.
void DrawPicture(cairo_t* cr, const TMaze& grid, const PictureStyle& style, const std::vector<PicturePoint>* answer) {
    cairo_new_path(cr);
    ForEachWallRun(grid, cr, [](cairo_t* c, int x0, int y0, int x1, int y1) {
        cairo_move_to(c, x0 * CellSize, y0 * CellSize);
        cairo_line_to(c, x1 * CellSize, y1 * CellSize);
        return c;
    });
    cairo_set_line_width(cr, style.wallWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    SetColour(cr, style.wallColour);
    cairo_stroke(cr);
    if (answer && !answer->empty()) {
        cairo_move_to(cr, answer->front().x, answer->front().y);
        for (const PicturePoint& p : *answer) cairo_line_to(cr, p.x, p.y);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColour(cr, style.answerColour);
        cairo_stroke(cr);
    }
}

void DrawPicture(cairo_t* cr, const MazePicture& picture) {
    DrawPicture(cr, picture.grid, picture.style, picture.answer);
}

}  // namespace

// ---------------------------------------------------------------- PNG

PictureSize PngPixelSize(int rows, int columns, int dpi) {
    const auto scaled = [dpi](long long units) {
        return static_cast<int>(std::min<long long>((units * dpi + ReferenceDpi - 1) / ReferenceDpi, 1LL << 30));
    };
    return {scaled(static_cast<long long>(columns) * CellSize), scaled(static_cast<long long>(rows) * CellSize)};
}

PictureSize PngPixelSize(const TMaze& grid, int dpi) { return PngPixelSize(grid.Rows(), grid.Columns(), dpi); }

std::vector<std::uint8_t> EncodeMazePng(const MazePicture& picture, const PngOptions& options) {
    const PictureSize pixels = PngPixelSize(picture.grid, options.dpi);
    if (pixels.width > PngSideLimit || pixels.height > PngSideLimit ||
        static_cast<long long>(pixels.width) * pixels.height > PngPixelLimit) {
        throw std::length_error("an image of " + std::to_string(pixels.width) + " x " + std::to_string(pixels.height) +
                                " pixels is beyond the PNG writer's limit");
    }
    const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.width, pixels.height));
    Sink sink;
    sink.Check(cairo_surface_status(surface.get()));
    {
        const Context cr(cairo_create(surface.get()));
        if (!options.transparent) {
            cairo_set_source_rgb(cr.get(), 1, 1, 1);
            cairo_paint(cr.get());
        }
        // Half a pixel across and down puts a line of one unit at 96 dpi on
        // one column or row of pixels rather than across two.
        cairo_translate(cr.get(), 0.5, 0.5);
        const double scale = static_cast<double>(options.dpi) / ReferenceDpi;
        cairo_scale(cr.get(), scale, scale);
        DrawPicture(cr.get(), picture);
        sink.Check(cairo_status(cr.get()));
    }
    std::vector<std::uint8_t> bytes;
    sink.memory = &bytes;
    sink.Check(cairo_surface_write_to_png_stream(surface.get(), Sink::Write, &sink));
    return bytes;
}

void SaveMazePng(const MazePicture& picture, const PngOptions& options, const std::string& fileName) {
    OutputFile file(fileName);
    const std::vector<std::uint8_t> bytes = EncodeMazePng(picture, options);
    file.Write(bytes.data(), bytes.size());
    file.Close();
}

// ---------------------------------------------------------------- PDF

PageSize PdfPageSize(int rows, int columns, const ReferenceDevice& device) {
    const Frame frame = PictureFrame(columns * CellSize, rows * CellSize, device);
    return {Points(frame.width / 100.0), Points(frame.height / 100.0)};
}

std::vector<std::uint8_t> EncodeMazePdf(const MazePicture& picture) {
    const TMaze& grid = picture.grid;
    const PageSize page = PdfPageSize(grid.Rows(), grid.Columns(), picture.device);
    const PictureSize size = MazePictureSize(grid);
    std::vector<std::uint8_t> bytes;
    Sink sink;
    sink.memory = &bytes;
    const Surface surface(cairo_pdf_surface_create_for_stream(Sink::Write, &sink, page.width, page.height));
    sink.Check(cairo_surface_status(surface.get()));
    {
        const Context cr(cairo_create(surface.get()));
        cairo_scale(cr.get(), page.width / size.width, page.height / size.height);
        DrawPicture(cr.get(), picture);
        sink.Check(cairo_status(cr.get()));
    }
    cairo_surface_finish(surface.get());
    sink.Check(cairo_surface_status(surface.get()));
    return bytes;
}

void SaveMazePdf(const MazePicture& picture, const std::string& fileName) {
    OutputFile file(fileName);
    const std::vector<std::uint8_t> bytes = EncodeMazePdf(picture);
    file.Write(bytes.data(), bytes.size());
    file.Close();
}

// ---------------------------------------------------------------- booklet

std::string BookletCaption(int number, const std::string& stamp) { return "No. " + std::to_string(number) + "  " + stamp; }

int BookletPages(int count, const BookletSettings& settings) {
    const int perPage = settings.grid.perPage;
    const int mazePages = count <= 0 ? 0 : (count + perPage - 1) / perPage;
    return settings.answers ? 2 * mazePages : mazePages;
}

namespace {

class Booklet : public RunDocument {
public:
    Booklet(const BookletSettings& settings, const std::string& fileName)
        : settings_(settings), file_(fileName) {
        sink_.file = &file_;
        surface_.reset(
            cairo_pdf_surface_create_for_stream(Sink::Write, &sink_, settings.paper.width, settings.paper.height));
        sink_.Check(cairo_surface_status(surface_.get()));
        cr_.reset(cairo_create(surface_.get()));
        sink_.Check(cairo_status(cr_.get()));
    }

    void AddMaze(const TMaze& grid, int number) override {
        DrawSlot(grid, nullptr, number);
        // The answers follow all the mazes, so the mazes wait for them.
        if (settings_.answers) kept_.push_back(grid);
    }

    void Finish() override {
        EndPage();
        for (std::size_t i = 0; i < kept_.size(); ++i) {
            const TMaze& grid = kept_[i];
            const std::vector<PicturePoint> answer = AnswerPolyline(grid, FindAnswerPath(grid));
            DrawSlot(grid, &answer, static_cast<int>(i) + 1);
            kept_[i].Clear();  // drawn: its memory can go
        }
        EndPage();
        cr_.reset();
        cairo_surface_finish(surface_.get());
        sink_.Check(cairo_surface_status(surface_.get()));
        file_.Close();
    }

private:
    // Draws the maze into the next slot, starting a page where needed.
    void DrawSlot(const TMaze& grid, const std::vector<PicturePoint>* answer, int number) {
        cairo_t* cr = cr_.get();
        const SlotPlacement place =
            PlaceInSlot(settings_.paper, settings_.grid, slot_, grid.Rows(), grid.Columns(), settings_.style.wallWidth);
        cairo_save(cr);
        cairo_translate(cr, place.originX, place.originY);
        cairo_scale(cr, place.scale, place.scale);
        DrawPicture(cr, grid, settings_.style, answer);
        cairo_restore(cr);

        const std::string caption = BookletCaption(number, settings_.stamp);
        cairo_select_font_face(cr, CaptionFontFamily().c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, CaptionPoints);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, caption.c_str(), &extents);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, place.captionCentreX - extents.x_advance / 2, place.captionBaseline);
        cairo_show_text(cr, caption.c_str());
        sink_.Check(cairo_status(cr));

        if (++slot_ == settings_.grid.perPage) EndPage();
    }

    // Ends a page that has a maze on it.
    void EndPage() {
        if (slot_ == 0) return;
        cairo_show_page(cr_.get());
        sink_.Check(cairo_status(cr_.get()));
        slot_ = 0;
    }

    BookletSettings settings_;
    OutputFile file_;
    Sink sink_;
    Surface surface_;
    Context cr_;
    int slot_ = 0;  // the next slot on the current page
    std::vector<TMaze> kept_;
};

}  // namespace

std::unique_ptr<RunDocument> MakeBooklet(const BookletSettings& settings, const std::string& fileName) {
    return std::make_unique<Booklet>(settings, fileName);
}

}  // namespace maze
