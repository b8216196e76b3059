#include "maze/cairo_formats.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cairo_common.h"
#include "caption_font.h"
#include "maze/errors.h"

namespace maze {

namespace cairo {

void SetColour(cairo_t* cr, std::uint32_t bgr) {
    cairo_set_source_rgb(cr, (bgr & 0xFFu) / 255.0, ((bgr >> 8) & 0xFFu) / 255.0, ((bgr >> 16) & 0xFFu) / 255.0);
}

void DrawAnswer(cairo_t* cr, const PictureStyle& style, const std::vector<PicturePoint>& answer,
                const AnswerLine& line) {
    if (answer.empty()) return;
    cairo_new_path(cr);
    cairo_move_to(cr, answer.front().x, answer.front().y);
    for (const PicturePoint& p : answer) cairo_line_to(cr, p.x, p.y);
    cairo_set_line_width(cr, line.width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (line.dashed) {
        const double dashes[] = {line.dash, line.gap};
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    } else {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    }
    SetColour(cr, style.answerColour);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void DrawMarks(cairo_t* cr, const TMaze& grid, double stretch) {
    cairo_new_path(cr);
    for (const MarkPolygon& mark : EntranceExitMarks(grid, stretch)) {
        cairo_move_to(cr, mark.front().x, mark.front().y);
        for (const PicturePoint& p : mark) cairo_line_to(cr, p.x, p.y);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

void DrawWalls(cairo_t* cr, const TMaze& grid, const PictureStyle& style, double wallUnits) {
    cairo_new_path(cr);
    ForEachWallRun(grid, cr, [](cairo_t* c, int x0, int y0, int x1, int y1) {
        cairo_move_to(c, x0 * CellSize, y0 * CellSize);
        cairo_line_to(c, x1 * CellSize, y1 * CellSize);
        return c;
    });
    cairo_set_line_width(cr, wallUnits);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    SetColour(cr, style.wallColour);
    cairo_stroke(cr);
}

void DrawPicture(cairo_t* cr, const TMaze& grid, const PictureStyle& style, const std::vector<PicturePoint>* answer,
                 const Lines& lines, bool marks) {
    DrawWalls(cr, grid, style, lines.wallUnits);
    if (marks) DrawMarks(cr, grid, lines.markStretch);
    if (answer) DrawAnswer(cr, style, *answer, lines.answer);
}

}  // namespace cairo

namespace {

using cairo::Context;
using cairo::Surface;
using cairo::WriteCallback;

constexpr double PointsPerInch = 72;
constexpr double MmPerInch = 25.4;
double Points(double mm) { return mm / MmPerInch * PointsPerInch; }

// The PDF's Title, Creator and CreationDate, where given; without a
// CreationDate cairo would write the time of writing.
void SetPdfMetadata(cairo_surface_t* surface, const std::string& title, const std::string& creator,
                    const std::string& created) {
    if (!title.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    if (!creator.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, creator.c_str());
    if (!created.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, created.c_str());
}

}  // namespace

// ---------------------------------------------------------------- PDF

PageSize PdfPageSize(int rows, int columns, const ReferenceDevice& device) {
    const Frame frame = PictureFrame(columns * CellSize, rows * CellSize, device);
    return {Points(frame.width / 100.0), Points(frame.height / 100.0)};
}

Message PdfRefusal(int rows, int columns) {
    const PageSize page = PdfPageSize(rows, columns, ReferenceDevice{});
    if (page.width <= PdfPageLimit && page.height <= PdfPageLimit) return {};
    return Message("%1$s × %2$s の迷路のページは 1 辺が %3$s ポイント（200 インチ）を超えます",
                   {std::to_string(columns), std::to_string(rows), std::to_string(static_cast<int>(PdfPageLimit))});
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

std::vector<std::uint8_t> EncodePdf(const MazePicture& picture) {
    const TMaze& grid = picture.grid;
    if (const Message why = PdfRefusal(grid.Rows(), grid.Columns()))
        throw EMazeTooLarge(grid.Rows(), grid.Columns(), why);
    const PageSize page = PdfPageSize(grid.Rows(), grid.Columns(), picture.device);
    const PictureSize size = MazePictureSize(grid);
    std::vector<std::uint8_t> bytes;
    WriteCallback sink;
    sink.write = [&bytes](const unsigned char* data, unsigned int length) { bytes.insert(bytes.end(), data, data + length); };
    const Surface surface(cairo_pdf_surface_create_for_stream(WriteCallback::Write, &sink, page.width, page.height));
    sink.Check(cairo_surface_status(surface.get()));
    SetPdfMetadata(surface.get(), picture.title, picture.creator, picture.created);
    {
        const Context cr(cairo_create(surface.get()));
        cairo_scale(cr.get(), page.width / size.width, page.height / size.height);
        cairo::DrawPicture(cr.get(), grid, picture.style, picture.answer, cairo::PictureLines(picture.style), picture.marks);
        sink.Check(cairo_status(cr.get()));
    }
    cairo_surface_finish(surface.get());
    sink.Check(cairo_surface_status(surface.get()));
    return bytes;
}

}  // namespace

std::unique_ptr<PreparedPicture> PrepareMazePdf(const MazePicture& picture) {
    return std::make_unique<PreparedPdf>(EncodePdf(picture));
}

// ---------------------------------------------------------------- booklet

namespace {

const SlotGrid& AnswerGrid(const BookletSettings& settings) {
    return settings.layout.answerGrid ? *settings.layout.answerGrid : settings.layout.grid;
}

int PagesOf(int count, int perPage) { return count <= 0 ? 0 : (count + perPage - 1) / perPage; }

}  // namespace

int BookletPages(int count, const BookletSettings& settings) {
    const int mazePages = PagesOf(count, settings.layout.grid.perPage);
    return settings.answers ? mazePages + PagesOf(count, AnswerGrid(settings).perPage) : mazePages;
}

SlotPlacement BookletPlacement(const BookletSettings& settings, bool answerPage, int slot, int rows, int columns) {
    const BookletLayout& layout = settings.layout;
    SlotOptions options;
    options.headingPoints = HeadingPoints(!layout.title.empty(), layout.nameLine && !answerPage);
    options.cellPoints = layout.cellPoints;
    options.wallPoints = layout.wallPoints;
    options.marks = settings.marks;
    options.answerStyle = settings.style.answerStyle;
    return PlaceInSlot(layout.paper, answerPage ? AnswerGrid(settings) : layout.grid, slot, rows, columns,
                       settings.style.wallWidth, options);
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
        SetPdfMetadata(surface_.get(), settings.layout.title.empty() ? settings.stamp : settings.layout.title,
                       settings.creator, settings.created);
        cr_.reset(cairo_create(surface_.get()));
        output_.Check(cairo_status(cr_.get()));
        mazePages_ = PagesOf(settings.count, settings.layout.grid.perPage);
        answerPages_ = settings.answers ? PagesOf(settings.count, AnswerGrid(settings).perPage) : 0;
    }

    // An unfinished booklet (an error ended the run) writes nothing more.
    ~Booklet() override {
        output_.write = [](const unsigned char*, unsigned int) {};
        cr_.reset();
        surface_.reset();
    }
    Booklet(const Booklet&) = delete;
    Booklet& operator=(const Booklet&) = delete;

    void AddMaze(const RunMaze& maze) override {
        const TMaze& grid = maze.grid;
        const int number = maze.number;
        const CarvedMaze& carved = maze.carved;
        if (settings_.answers && kept_.empty()) {
            // What the answer pages need, had before the file is opened: a
            // grid to carve each maze again in, and a path held while a page
            // is drawn, as an answer page holds its own.
            again_.Resize(grid.Rows(), grid.Columns());
            const std::vector<PicturePoint> answer = AnswerPolyline(grid, FindAnswerPath(grid));
            DrawSlot(grid, nullptr, number, false, carved.rating);
        } else {
            DrawSlot(grid, nullptr, number, false, carved.rating);
        }
        // The answers follow all the mazes: how each was carved, and its
        // number, is all that is kept of it.
        if (settings_.answers) kept_.push_back({carved, grid.Rows(), grid.Columns(), number});
        if (!sink_) Open();
    }

    void Finish() override {
        EndPage();
        // The answer pages are numbered among themselves.
        page_ = 0;
        for (std::size_t i = 0; i < kept_.size(); ++i) {
            TRandom source = kept_[i].carved.carvedFrom;
            MakeMazeWith(again_, kept_[i].rows, kept_[i].columns, kept_[i].carved.carving, source);
            const std::vector<PicturePoint> answer = AnswerPolyline(again_, FindAnswerPath(again_));
            DrawSlot(again_, &answer, kept_[i].number, true, kept_[i].carved.rating);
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
        int number = 0;
    };

    void Open() {
        sink_ = open_(fileName_);
        sink_->Write(waiting_.data(), waiting_.size());
        waiting_ = {};
    }

    // Draws the maze into the next slot, starting a page with its heading
    // and page number where needed, ending it when it is full. A rated
    // maze's caption shows its rating.
    void DrawSlot(const TMaze& grid, const std::vector<PicturePoint>* answer, int number, bool answerPage,
                  int rating) {
        cairo_t* cr = cr_.get();
        if (slot_ == 0) StartPage(answerPage);
        const SlotPlacement place = BookletPlacement(settings_, answerPage, slot_, grid.Rows(), grid.Columns());
        cairo_save(cr);
        cairo_translate(cr, place.originX, place.originY);
        cairo_scale(cr, place.scale, place.scale);
        cairo::DrawPicture(cr, grid, settings_.style, answer, {place.wallUnits, place.answer, place.markStretch},
                           settings_.marks);
        cairo_restore(cr);

        const BookletLayout& layout = settings_.layout;
        const std::string code = settings_.code ? settings_.code(number) : std::string();
        // A rated maze's stars follow its number, on its answer page too; the
        // maze page's codes go to its foot.
        const std::string caption = BookletCaption(number, rating, settings_.stamp, code, answerPage, layout.language);
        if (!answerPage) footCodes_.emplace_back(number, code);
        // A long caption in a narrow slot gets a smaller font rather than
        // running into its neighbour.
        ShowCentred(caption, CaptionPoints, place.captionCentreX, place.captionBaseline, place.slot.width);

        const SlotGrid& pageGrid = answerPage ? AnswerGrid(settings_) : layout.grid;
        if (++slot_ == pageGrid.perPage) EndPage();
    }

    void SelectFont(double points) {
        cairo_select_font_face(cr_.get(), CaptionFontFamily().c_str(), CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_.get(), points);
    }

    double Advance(const std::string& text) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr_.get(), text.c_str(), &extents);
        return extents.x_advance;
    }

    void ShowAt(const std::string& text, double x, double baseline) {
        cairo_set_source_rgb(cr_.get(), 0, 0, 0);
        cairo_move_to(cr_.get(), x, baseline);
        cairo_show_text(cr_.get(), text.c_str());
        output_.Check(cairo_status(cr_.get()));
    }

    // The text centred on x, its font made smaller where it is wider than
    // the room.
    void ShowCentred(const std::string& text, double points, double x, double baseline, double room) {
        SelectFont(points);
        double advance = Advance(text);
        if (advance > room && advance > 0) {
            SelectFont(points * room / advance);
            advance = Advance(text);
        }
        ShowAt(text, x - advance / 2, baseline);
    }

    void Rule(double x0, double x1, double y) {
        cairo_t* cr = cr_.get();
        cairo_new_path(cr);
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y);
        cairo_set_line_width(cr, NameRulePoints);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_stroke(cr);
    }

    // The heading over the slots and the page number in the bottom margin.
    void StartPage(bool answerPage) {
        ++page_;
        answerPage_ = answerPage;
        const BookletLayout& layout = settings_.layout;
        const double margin = Points(BookletMarginMm);
        const double width = layout.paper.width;
        double baseline = margin;
        if (!layout.title.empty()) {
            baseline += TitlePoints;
            ShowCentred(layout.title, TitlePoints, width / 2, baseline, width - 2 * margin);
            baseline += HeadingGapPoints;
        }
        if (layout.nameLine && !answerPage) {
            baseline += NameLinePoints;
            DrawNameLine(baseline);
            baseline += HeadingGapPoints;
        }
        SelectFont(PageNumberPoints);
        const std::string number =
            BookletPageNumber(page_, answerPage ? answerPages_ : mazePages_, layout.language, answerPage);
        ShowAt(number, width / 2 - Advance(number) / 2, PageNumberBaseline(layout.paper));
    }

    // The codes of the maze page's mazes, for the teacher, in small print
    // over its page number.
    void DrawFootCodes() {
        const std::string line = BookletFootCodes(footCodes_);
        footCodes_.clear();
        if (line.empty()) return;
        const double margin = Points(BookletMarginMm);
        const double width = settings_.layout.paper.width;
        ShowCentred(line, FootCodePoints, width / 2, FootCodeBaseline(settings_.layout.paper), width - 2 * margin);
    }

    // なまえ ____________   __ 月 __ 日, or Name ________  Date ______, across
    // the printable width.
    void DrawNameLine(double baseline) {
        SelectFont(NameLinePoints);
        const NameLinePlaces places =
            PlaceNameLine(settings_.layout.paper.width, baseline, BookletNameLineWords(settings_.layout.language),
                          [this](const std::string& text) { return Advance(text); });
        for (const NameLinePlaces::Piece& piece : places.pieces) {
            if (piece.text.empty())
                Rule(piece.x, piece.to, places.under);
            else
                ShowAt(piece.text, piece.x, baseline);
        }
    }

    // Ends a page that has a maze on it; cairo writes it out.
    void EndPage() {
        if (slot_ == 0) return;
        if (!answerPage_) DrawFootCodes();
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
    int page_ = 0;  // the current page's number among the maze pages or among the answer pages
    bool answerPage_ = false;
    // The maze pages and the answer pages, 0 when not known.
    int mazePages_ = 0;
    int answerPages_ = 0;
    std::vector<std::pair<int, std::string>> footCodes_;  // the current maze page's
    std::vector<Kept> kept_;
    TMaze again_;
};

}  // namespace

std::unique_ptr<RunDocument> MakeBooklet(const BookletSettings& settings, const Opener& open,
                                         const std::string& fileName) {
    return std::make_unique<Booklet>(settings, open, fileName);
}

}  // namespace maze
