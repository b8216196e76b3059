#include "maze/cairo_formats.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cairo_common.h"
#include "caption_font.h"
#include "maze/errors.h"
#include "maze/metafile.h"

namespace maze {

namespace cairo {

void SetColour(cairo_t* cr, std::uint32_t bgr) {
    cairo_set_source_rgb(cr, (bgr & 0xFFu) / 255.0, ((bgr >> 8) & 0xFFu) / 255.0, ((bgr >> 16) & 0xFFu) / 255.0);
}

void DrawAnswer(cairo_t* cr, const PictureStyle& style, const std::vector<PicturePoint>& answer) {
    if (answer.empty()) return;
    cairo_new_path(cr);
    cairo_move_to(cr, answer.front().x, answer.front().y);
    for (const PicturePoint& p : answer) cairo_line_to(cr, p.x, p.y);
    cairo_set_line_width(cr, style.wallWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, style.answerColour);
    cairo_stroke(cr);
}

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
    if (answer) DrawAnswer(cr, style, *answer);
}

}  // namespace cairo

namespace {

using cairo::Context;
using cairo::Surface;
using cairo::WriteCallback;

constexpr double PointsPerInch = 72;
constexpr double MmPerInch = 25.4;
double Points(double mm) { return mm / MmPerInch * PointsPerInch; }

std::string SizeText(int rows, int columns) { return std::to_string(columns) + " × " + std::to_string(rows); }

}  // namespace

// ---------------------------------------------------------------- PDF

PageSize PdfPageSize(int rows, int columns, const ReferenceDevice& device) {
    const Frame frame = PictureFrame(columns * CellSize, rows * CellSize, device);
    return {Points(frame.width / 100.0), Points(frame.height / 100.0)};
}

std::string PdfRefusal(int rows, int columns) {
    const PageSize page = PdfPageSize(rows, columns, ReferenceDevice{});
    if (page.width <= PdfPageLimit && page.height <= PdfPageLimit) return {};
    return "the page of a " + SizeText(rows, columns) + " maze would be more than " +
           std::to_string(static_cast<int>(PdfPageLimit)) + " points (200 inches) a side";
}

namespace {

class PreparedPdf : public PreparedPicture {
public:
    explicit PreparedPdf(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    void WriteTo(Sink& sink) override {
        for (std::size_t at = 0; at < bytes_.size(); at += WriteBlockSize)
            sink.Write(bytes_.data() + at, std::min(WriteBlockSize, bytes_.size() - at));
    }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::vector<std::uint8_t> EncodeMazePdf(const MazePicture& picture) {
    const TMaze& grid = picture.grid;
    if (const std::string why = PdfRefusal(grid.Rows(), grid.Columns()); !why.empty())
        throw EMazeTooLarge(grid.Rows(), grid.Columns(), why);
    const PageSize page = PdfPageSize(grid.Rows(), grid.Columns(), picture.device);
    const PictureSize size = MazePictureSize(grid);
    std::vector<std::uint8_t> bytes;
    WriteCallback sink;
    sink.write = [&bytes](const unsigned char* data, unsigned int length) { bytes.insert(bytes.end(), data, data + length); };
    const Surface surface(cairo_pdf_surface_create_for_stream(WriteCallback::Write, &sink, page.width, page.height));
    sink.Check(cairo_surface_status(surface.get()));
    {
        const Context cr(cairo_create(surface.get()));
        cairo_scale(cr.get(), page.width / size.width, page.height / size.height);
        cairo::DrawPicture(cr.get(), grid, picture.style, picture.answer);
        sink.Check(cairo_status(cr.get()));
    }
    cairo_surface_finish(surface.get());
    sink.Check(cairo_surface_status(surface.get()));
    return bytes;
}

std::unique_ptr<PreparedPicture> PrepareMazePdf(const MazePicture& picture) {
    return std::make_unique<PreparedPdf>(EncodeMazePdf(picture));
}

void SaveMazePdf(const MazePicture& picture, const std::string& fileName) {
    SavePrepared(*PrepareMazePdf(picture), OpenFile, fileName);
}

// ---------------------------------------------------------------- booklet

std::string BookletCaption(int number, const std::string& stamp) { return "No. " + std::to_string(number) + "  " + stamp; }

int BookletPages(int count, const BookletSettings& settings) {
    const int perPage = settings.layout.grid.perPage;
    const int mazePages = count <= 0 ? 0 : (count + perPage - 1) / perPage;
    return settings.answers ? 2 * mazePages : mazePages;
}

namespace {

class Booklet : public RunDocument {
public:
    Booklet(const BookletSettings& settings, const Opener& open, const std::string& fileName)
        : settings_(settings), open_(open), fileName_(fileName) {
        // Until the file is opened, what cairo writes waits here.
        output_.write = [this](const unsigned char* data, unsigned int length) {
            if (sink_) {
                sink_->Write(data, length);
            } else {
                waiting_.insert(waiting_.end(), data, data + length);
            }
        };
        const Paper& paper = settings.layout.paper;
        surface_.reset(cairo_pdf_surface_create_for_stream(WriteCallback::Write, &output_, paper.width, paper.height));
        output_.Check(cairo_surface_status(surface_.get()));
        cr_.reset(cairo_create(surface_.get()));
        output_.Check(cairo_status(cr_.get()));
    }

    // An unfinished booklet (an error ended the run) writes nothing more.
    ~Booklet() override {
        output_.write = [](const unsigned char*, unsigned int) {};
        cr_.reset();
        surface_.reset();
    }
    Booklet(const Booklet&) = delete;
    Booklet& operator=(const Booklet&) = delete;

    void AddMaze(const TMaze& grid, int number, const CarvedMaze& carved) override {
        const std::string caption = carved.rating != 0 ? RatedCaption(number, carved.rating, settings_.stamp)
                                                       : BookletCaption(number, settings_.stamp);
        if (settings_.answers && kept_.empty()) {
            // What the answer pages need, had before the file is opened: a
            // grid to carve each maze again in, and a path held while a page
            // is drawn, as an answer page holds its own.
            again_.Resize(grid.Rows(), grid.Columns());
            const std::vector<PicturePoint> answer = AnswerPolyline(grid, FindAnswerPath(grid));
            DrawSlot(grid, nullptr, caption);
        } else {
            DrawSlot(grid, nullptr, caption);
        }
        // The answers follow all the mazes: how each was carved, and its
        // caption, is all that is kept of it.
        if (settings_.answers) kept_.push_back({carved, grid.Rows(), grid.Columns(), caption});
        if (!sink_) Open();
    }

    void Finish() override {
        EndPage();
        for (std::size_t i = 0; i < kept_.size(); ++i) {
            TRandom source = kept_[i].carved.carvedFrom;
            MakeMazeWith(again_, kept_[i].rows, kept_[i].columns, kept_[i].carved.carving, source);
            const std::vector<PicturePoint> answer = AnswerPolyline(again_, FindAnswerPath(again_));
            DrawSlot(again_, &answer, kept_[i].caption);
        }
        EndPage();
        cr_.reset();
        cairo_surface_finish(surface_.get());
        output_.Check(cairo_surface_status(surface_.get()));
        if (!sink_) Open();
        sink_->Close();
    }

private:
    struct Kept {
        CarvedMaze carved;
        int rows = 0;
        int columns = 0;
        std::string caption;
    };

    void Open() {
        sink_ = open_(fileName_);
        sink_->Write(waiting_.data(), waiting_.size());
        waiting_ = {};
    }

    // Draws the maze into the next slot, ending the page when it is full.
    void DrawSlot(const TMaze& grid, const std::vector<PicturePoint>* answer, const std::string& caption) {
        cairo_t* cr = cr_.get();
        const SlotPlacement place = PlaceInSlot(settings_.layout.paper, settings_.layout.grid, slot_, grid.Rows(),
                                                grid.Columns(), settings_.style.wallWidth);
        cairo_save(cr);
        cairo_translate(cr, place.originX, place.originY);
        cairo_scale(cr, place.scale, place.scale);
        cairo::DrawPicture(cr, grid, settings_.style, answer);
        cairo_restore(cr);

        cairo_select_font_face(cr, CaptionFontFamily().c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, CaptionPoints);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, caption.c_str(), &extents);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, place.captionCentreX - extents.x_advance / 2, place.captionBaseline);
        cairo_show_text(cr, caption.c_str());
        output_.Check(cairo_status(cr));

        if (++slot_ == settings_.layout.grid.perPage) EndPage();
    }

    // Ends a page that has a maze on it; cairo writes it out.
    void EndPage() {
        if (slot_ == 0) return;
        cairo_show_page(cr_.get());
        output_.Check(cairo_status(cr_.get()));
        slot_ = 0;
    }

    BookletSettings settings_;
    Opener open_;
    std::string fileName_;
    WriteCallback output_;
    std::vector<unsigned char> waiting_;
    std::unique_ptr<Sink> sink_;
    // Destroyed before the callback they write through.
    Surface surface_;
    Context cr_;
    int slot_ = 0;  // the next slot on the current page
    std::vector<Kept> kept_;
    TMaze again_;
};

}  // namespace

std::unique_ptr<RunDocument> MakeBooklet(const BookletSettings& settings, const Opener& open,
                                         const std::string& fileName) {
    return std::make_unique<Booklet>(settings, open, fileName);
}

// ---------------------------------------------------------------- the table

namespace {

// pdf, then png: after the core's wmf and svg, in the order --format lists them.
const bool Registered = [] {
    RegisterFormat({"pdf", ".pdf", false,
                    [](int rows, int columns, const FormatOptions&) { return PdfRefusal(rows, columns); },
                    "lower the size or print it with --paper",
                    [](const MazePicture& picture, const FormatOptions&) { return PrepareMazePdf(picture); },
                    MakeBooklet});
    RegisterFormat({"png", ".png", true, PngRefusal, "lower --dpi or the size",
                    [](const MazePicture& picture, const FormatOptions& options) {
                        return PrepareMazePng(picture, options);
                    },
                    nullptr});
    return true;
}();

}  // namespace

}  // namespace maze
