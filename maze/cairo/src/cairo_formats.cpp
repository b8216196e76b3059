#include "maze/cairo_formats.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <utility>

#include "cairo_common.h"
#include "caption_font.h"
#include "pdf_forms.h"
#include "maze/errors.h"

namespace maze {

namespace cairo {

void SetColour(cairo_t* cr, std::uint32_t bgr) {
    // Red is the low byte: 0x0000FF gives (1, 0, 0).
    cairo_set_source_rgb(cr, (bgr & 0xFFu) / 255.0, ((bgr >> 8) & 0xFFu) / 255.0, ((bgr >> 16) & 0xFFu) / 255.0);
}

namespace {

// Strokes the path as the answer's line, dashed with square-cut ends or
// solid with round ones, and leaves the dash unset again.
void StrokeAnswer(cairo_t* cr, const PictureStyle& style, const AnswerLine& line) {
    cairo_set_line_width(cr, line.width);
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

// The entrance's and exit's marks, filled in the current colour.
void FillMarks(cairo_t* cr, std::span<const MarkPolygon> marks) {
    cairo_new_path(cr);
    for (const MarkPolygon& mark : marks) {
        cairo_move_to(cr, mark.front().x, mark.front().y);
        for (const PicturePoint& p : mark) cairo_line_to(cr, p.x, p.y);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

}  // namespace

void DrawAnswer(cairo_t* cr, const PictureStyle& style, const std::vector<PicturePoint>& answer,
                const AnswerLine& line) {
    if (answer.empty()) return;
    cairo_new_path(cr);
    cairo_move_to(cr, answer.front().x, answer.front().y);
    for (const PicturePoint& p : answer) cairo_line_to(cr, p.x, p.y);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    StrokeAnswer(cr, style, line);
}

void DrawMarks(cairo_t* cr, const TMaze& grid, double stretch) { FillMarks(cr, EntranceExitMarks(grid, stretch)); }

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

void AddStroke(cairo_t* cr, const Stroke& s) {
    if (!s.arc) {
        cairo_line_to(cr, s.to.x, s.to.y);
        return;
    }
    const double a0 = std::atan2(s.from.y - s.centre.y, s.from.x - s.centre.x);
    const double a1 = std::atan2(s.to.y - s.centre.y, s.to.x - s.centre.x);
    if (s.clockwise)
        cairo_arc(cr, s.centre.x, s.centre.y, s.radius, a0, a1);
    else
        cairo_arc_negative(cr, s.centre.x, s.centre.y, s.radius, a0, a1);
}

namespace {

// A grid's chains of walls as the path: a move a chain, a line or an arc a
// point. A polar point is reckoned as cairo_arc reckons an arc's start, so
// that the line cairo_arc draws from the current point to that start is
// none at all.
class ChainPath : public ChainSink {
public:
    ChainPath(cairo_t* cr, WallLattice lattice) : cr_(cr), lattice_(std::move(lattice)) {}

    void Add(std::span<const ChainPoint> points) override {
        const WallLattice& l = lattice_;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const ChainPoint& p = points[k];
            if (!l.polar) {
                if (p.kind == ChainPoint::Move) {
                    cairo_move_to(cr_, l.xs[p.i], l.ys[p.j]);
                } else {
                    cairo_line_to(cr_, l.xs[p.i], l.ys[p.j]);
                }
                continue;
            }
            const double radius = l.ys[p.j];
            const double x = l.centre.x + radius * std::cos(l.xs[p.i]);
            const double y = l.centre.y + radius * std::sin(l.xs[p.i]);
            switch (p.kind) {
                case ChainPoint::Move: cairo_move_to(cr_, x, y); break;
                case ChainPoint::Line: cairo_line_to(cr_, x, y); break;
                case ChainPoint::Clockwise:
                    cairo_arc(cr_, l.centre.x, l.centre.y, radius, l.xs[points[k - 1].i], l.xs[p.i]);
                    break;
                default: cairo_arc_negative(cr_, l.centre.x, l.centre.y, radius, l.xs[points[k - 1].i], l.xs[p.i]);
            }
        }
    }

private:
    cairo_t* cr_;
    const WallLattice lattice_;
};

}  // namespace

void DrawShapedPicture(cairo_t* cr, const GridGeometry& shape, const PictureStyle& style,
                       const std::vector<Stroke>* answer, const Lines& lines, bool marks) {
    cairo_new_path(cr);
    ChainPath path(cr, shape.Lattice());
    shape.WallChains(path);
    cairo_set_line_width(cr, lines.wallUnits);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, style.wallColour);
    cairo_stroke(cr);
    if (marks) FillMarks(cr, DoorwayMarks(shape, lines.markStretch));
    if (!answer || answer->empty()) return;
    cairo_new_path(cr);
    cairo_move_to(cr, answer->front().from.x, answer->front().from.y);
    for (const Stroke& s : *answer) AddStroke(cr, s);
    StrokeAnswer(cr, style, lines.answer);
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
    // The frame is in 0.01 mm, hence the division by 100. On the default device a unit is 508 /
    // 1920 mm, or 0.75 point, so 180 units make a page side of about 135 points.
    const Frame frame = PictureFrame(columns * CellSize, rows * CellSize, device);
    return {Points(frame.width / 100.0), Points(frame.height / 100.0)};
}

Message PdfRefusal(int rows, int columns) {
    return PdfPictureRefusal(rows, columns, {columns * CellSize, rows * CellSize});
}

Message PdfPictureRefusal(int rows, int columns, PictureSize units) {
    const Frame frame = PictureFrame(units.width, units.height, ReferenceDevice{});
    if (Points(frame.width / 100.0) <= PdfPageLimit && Points(frame.height / 100.0) <= PdfPageLimit) return {};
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
    PageSize page;
    PictureSize size;
    if (picture.shape) {
        size = picture.shape->Size();
        const Frame frame = PictureFrame(size.width, size.height, picture.device);
        page = {Points(frame.width / 100.0), Points(frame.height / 100.0)};
        if (page.width > PdfPageLimit || page.height > PdfPageLimit)
            throw EMazeTooLarge(size.height / CellSize, size.width / CellSize);
    } else {
        if (const Message why = PdfRefusal(grid.Rows(), grid.Columns()))
            throw EMazeTooLarge(grid.Rows(), grid.Columns(), why);
        page = PdfPageSize(grid.Rows(), grid.Columns(), picture.device);
        size = MazePictureSize(grid);
    }
    std::vector<std::uint8_t> bytes;
    WriteCallback sink;
    sink.write = [&bytes](const unsigned char* data, unsigned int length) { bytes.insert(bytes.end(), data, data + length); };
    const Surface surface(cairo_pdf_surface_create_for_stream(WriteCallback::Write, &sink, page.width, page.height));
    sink.Check(cairo_surface_status(surface.get()));
    SetPdfMetadata(surface.get(), picture.title, picture.creator, picture.created);
    {
        const Context cr(cairo_create(surface.get()));
        cairo_scale(cr.get(), page.width / size.width, page.height / size.height);
        if (picture.shape) {
            cairo::Lines lines = cairo::PictureLines(picture.style);
            lines.answer = AnswerLineFor(picture.style.wallWidth, picture.shape->CorridorWidth(), picture.style.answerStyle);
            cairo::DrawShapedPicture(cr.get(), *picture.shape, picture.style, picture.answerStrokes, lines, picture.marks);
        } else {
            cairo::DrawPicture(cr.get(), grid, picture.style, picture.answer, cairo::PictureLines(picture.style),
                               picture.marks);
        }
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

namespace {

// What the booklet's settings ask of a slot on a maze or an answer page.
SlotOptions BookletSlotOptions(const BookletSettings& settings, bool answerPage) {
    const BookletLayout& layout = settings.layout;
    SlotOptions options;
    options.headingPoints = HeadingPoints(!layout.title.empty(), layout.nameLine && !answerPage);
    options.cellPoints = layout.cellPoints;
    options.wallPoints = layout.wallPoints;
    options.marks = settings.marks;
    options.answerStyle = settings.style.answerStyle;
    return options;
}

}  // namespace

SlotPlacement BookletPlacement(const BookletSettings& settings, bool answerPage, int slot, int rows, int columns) {
    const BookletLayout& layout = settings.layout;
    return PlaceInSlot(layout.paper, answerPage ? AnswerGrid(settings) : layout.grid, slot, rows, columns,
                       settings.style.wallWidth, BookletSlotOptions(settings, answerPage));
}

namespace {

// The maze's wall runs (ForEachWallRun) as the path of chains of runs that
// meet end to end, in cells: each corner a chain turns is one point rather
// than a run's end and the next one's start, so the PDF writes half as many
// numbers. The chains' miter joins cover a corner as the runs' square caps
// do. Returns the runs.
std::size_t WriteWallChains(cairo::PdfContent& content, const TMaze& grid) {
    struct Run {
        int x0, y0, x1, y1;
    };
    std::vector<Run> runs;
    runs.reserve(MaxWallRuns(grid));
    ForEachWallRun(grid, &runs, [](std::vector<Run>* all, int x0, int y0, int x1, int y1) {
        all->push_back({x0, y0, x1, y1});
        return all;
    });
    // Every run's two ends, listed at the grid point they stand on.
    const auto across = static_cast<std::size_t>(grid.Columns()) + 1;
    const auto point = [across](int x, int y) {
        return static_cast<std::size_t>(y) * across + static_cast<std::size_t>(x);
    };
    std::vector<int> first(across * (static_cast<std::size_t>(grid.Rows()) + 1), -1);
    std::vector<int> next(2 * runs.size(), -1);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        for (const int end : {0, 1}) {
            const std::size_t at = end == 0 ? point(runs[i].x0, runs[i].y0) : point(runs[i].x1, runs[i].y1);
            const int entry = static_cast<int>(2 * i) + end;
            next[static_cast<std::size_t>(entry)] = first[at];
            first[at] = entry;
        }
    }
    std::vector<bool> used(runs.size(), false);
    // An unused run that ends at the point, and that end, or -1.
    const auto unusedAt = [&](std::size_t at) {
        int entry = first[at];
        while (entry >= 0 && used[static_cast<std::size_t>(entry / 2)]) entry = next[static_cast<std::size_t>(entry)];
        first[at] = entry;  // the used ones are passed over for good
        return entry;
    };
    // Chains begin where an odd number of runs end (a wall's free end, a
    // T), as few chains as the walls allow; what is left are rings.
    std::vector<std::uint8_t> ends(first.size(), 0);
    for (const Run& r : runs) ++ends[point(r.x0, r.y0)], ++ends[point(r.x1, r.y1)];
    const auto chainFrom = [&](int entry) {
        const Run& begin = runs[static_cast<std::size_t>(entry / 2)];
        int x = entry % 2 == 0 ? begin.x0 : begin.x1;
        int y = entry % 2 == 0 ? begin.y0 : begin.y1;
        content.Int(x), content.Int(y), content.Op("m");
        while (entry >= 0) {
            const Run& r = runs[static_cast<std::size_t>(entry / 2)];
            used[static_cast<std::size_t>(entry / 2)] = true;
            if (entry % 2 == 0) {
                x = r.x1, y = r.y1;
            } else {
                x = r.x0, y = r.y0;
            }
            content.Int(x), content.Int(y), content.Op("l");
            entry = unusedAt(point(x, y));
        }
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        for (const int end : {0, 1}) {
            if (used[i]) break;
            const std::size_t at = end == 0 ? point(runs[i].x0, runs[i].y0) : point(runs[i].x1, runs[i].y1);
            if (ends[at] % 2 != 0) chainFrom(static_cast<int>(2 * i) + end);
        }
    }
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (!used[i]) chainFrom(static_cast<int>(2 * i));
    return runs.size();
}

class Booklet : public RunDocument {
public:
    // With answersAlone, the answer pages alone, each drawn as its maze comes.
    Booklet(const BookletSettings& settings, const Opener& open, const std::string& fileName, bool answersAlone = false)
        : settings_(settings),
          open_(open),
          fileName_(fileName),
          answersAlone_(answersAlone),
          // Until the file is opened, what cairo writes waits here.
          forms_([this](const unsigned char* data, std::size_t length) {
              if (sink_) {
                  sink_->Write(data, length);
              } else {
                  waiting_.insert(waiting_.end(), data, data + length);
              }
          }) {
        // cairo's bytes pass the forms' splicer, which puts the walls' and
        // answers' own content in place of their stand-ins.
        output_.write = [this](const unsigned char* data, unsigned int length) { forms_.Write(data, length); };
        const Paper& paper = settings.layout.paper;
        surface_.reset(cairo_pdf_surface_create_for_stream(WriteCallback::Write, &output_, paper.width, paper.height));
        output_.Check(cairo_surface_status(surface_.get()));
        const std::string& title = settings.layout.title.empty() ? settings.stamp : settings.layout.title;
        SetPdfMetadata(surface_.get(), answersAlone ? AnswersBookletTitle(title, settings.layout.language) : title,
                       settings.creator, settings.created);
        cr_.reset(cairo_create(surface_.get()));
        output_.Check(cairo_status(cr_.get()));
        mazePages_ = answersAlone ? 0 : PagesOf(settings.count, settings.layout.grid.perPage);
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
        if (maze.shaped) {
            AddShapedMaze(*maze.shaped, number, carved);
            return;
        }
        if (answersAlone_) {
            const std::vector<PicturePoint> answer = AnswerPolyline(grid, FindAnswerPath(grid));
            DrawSlot(grid.Rows(), grid.Columns(), &grid, &answer, number, true, carved.rating, {});
            if (!sink_) Open();
            return;
        }
        if (settings_.answers && kept_.empty()) {
            // What the answer pages need, had before the file is opened: a
            // grid to carve each maze again in, and a path held while a page
            // is drawn, as an answer page holds its own.
            again_.Resize(grid.Rows(), grid.Columns());
            const std::vector<PicturePoint> answer = AnswerPolyline(grid, FindAnswerPath(grid));
        }
        Recorded recorded = DrawSlot(grid.Rows(), grid.Columns(), &grid, nullptr, number, false, carved.rating, {});
        // The answers follow all the mazes: how each was carved, its number
        // and, within a budget, its walls as drawn and its answer are all that
        // is kept of it.
        if (settings_.answers) kept_.push_back({carved, grid.Rows(), grid.Columns(), number, std::move(recorded)});
        if (!sink_) Open();
    }

    void Finish() override {
        EndPage();
        // The answer pages are numbered among themselves.
        page_ = 0;
        for (Kept& kept : kept_) {
            if (kept.shaped) {
                // Carved again into a grid of its shape and cells (a mask's
                // too), as it was carved.
                TRandom source = kept.carved.carvedFrom;
                againShaped_->Carve(kept.carved.carving, source);
                const std::vector<Stroke> answer = againShaped_->AnswerStrokes(FindShapedAnswer(*againShaped_));
                DrawShapedSlot(*againShaped_, &answer, kept.number, true, kept.carved.rating);
                continue;
            }
            if (kept.recorded.walls && kept.recorded.answer) {
                DrawSlot(kept.rows, kept.columns, nullptr, nullptr, kept.number, true, kept.carved.rating,
                         std::move(kept.recorded));
                continue;
            }
            TRandom source = kept.carved.carvedFrom;
            MakeMazeWith(again_, kept.rows, kept.columns, kept.carved.carving, source);
            const std::vector<PicturePoint> answer = AnswerPolyline(again_, FindAnswerPath(again_));
            DrawSlot(kept.rows, kept.columns, &again_, &answer, kept.number, true, kept.carved.rating, {});
        }
        EndPage();
        cr_.reset();
        cairo_surface_finish(surface_.get());
        output_.Check(cairo_surface_status(surface_.get()));
        forms_.Finish();
        if (!sink_) Open();
        sink_->Close();
    }

private:
    // A maze's walls (and arrows) as its maze page drew them, and its answer
    // as its answer page will, for the answer page to paint; none where the
    // answer page draws them at another width, or beyond the budget.
    struct Recorded {
        Surface walls;
        Surface answer;
    };

    struct Kept {
        CarvedMaze carved;
        int rows = 0;
        int columns = 0;
        int number = 0;
        Recorded recorded;
        bool shaped = false;  // a shaped maze: rows and columns are its height and width
    };

    // A maze of another shape: drawn straight onto its page, its answer
    // page carving it again.
    void AddShapedMaze(const ShapedMaze& maze, int number, const CarvedMaze& carved) {
        if (answersAlone_) {
            const std::vector<Stroke> answer = maze.AnswerStrokes(FindShapedAnswer(maze));
            DrawShapedSlot(maze, &answer, number, true, carved.rating);
        } else {
            // The grid the answer pages carve each maze again in, had
            // before the file is opened.
            if (settings_.answers && !againShaped_) againShaped_ = maze.Blank();
            DrawShapedSlot(maze, nullptr, number, false, carved.rating);
            if (settings_.answers) kept_.push_back({carved, maze.Height(), maze.Width(), number, {}, true});
        }
        if (!sink_) Open();
    }

    // DrawSlot's for a grid's geometry, placed by its picture's size.
    void DrawShapedSlot(const ShapedMaze& maze, const std::vector<Stroke>* answer, int number, bool answerPage,
                        int rating) {
        cairo_t* cr = cr_.get();
        if (slot_ == 0) StartPage(answerPage);
        const BookletLayout& layout = settings_.layout;
        const SlotPlacement place =
            PlaceShapeInSlot(layout.paper, answerPage ? AnswerGrid(settings_) : layout.grid, slot_, maze,
                             settings_.style.wallWidth, BookletSlotOptions(settings_, answerPage));
        cairo_save(cr);
        cairo_translate(cr, place.originX, place.originY);
        cairo_scale(cr, place.scale, place.scale);
        cairo::DrawShapedPicture(cr, maze, settings_.style, answerPage ? answer : nullptr,
                                 cairo::Lines{place.wallUnits, place.answer, place.markStretch}, settings_.marks);
        cairo_restore(cr);
        output_.Check(cairo_status(cr));
        Caption(number, answerPage, rating, place);
    }

    // The maze's caption under its slot; the page ends when its slots are full.
    void Caption(int number, bool answerPage, int rating, const SlotPlacement& place) {
        const BookletLayout& layout = settings_.layout;
        const std::string code = settings_.code ? settings_.code(number) : std::string();
        // A rated maze's stars follow its number, on its answer page too; the
        // maze page's codes go to its foot.
        const std::string caption = BookletCaption(number, rating, settings_.stamp, code, answerPage, layout.language);
        footCodes_.emplace_back(number, code);
        // A long caption in a narrow slot gets a smaller font rather than
        // running into its neighbour.
        ShowCentred(caption, CaptionPoints, place.captionCentreX, place.captionBaseline, place.slot.width);
        const SlotGrid& pageGrid = answerPage ? AnswerGrid(settings_) : layout.grid;
        if (++slot_ == pageGrid.perPage) EndPage();
    }

    void Open() {
        sink_ = open_(fileName_);
        sink_->Write(waiting_.data(), waiting_.size());
        waiting_ = {};
    }

    // Draws the maze of rows x columns into the next slot, starting a page
    // with its heading and page number where needed, ending it when it is
    // full. A rated maze's caption shows its rating. The walls and arrows
    // are written once as a form of short whole numbers (a stand-in
    // recording the page paints), which an answer page of the same widths
    // paints again. grid and answer are what is drawn where
    // recorded holds no recording of it. Returns, from a maze page, the
    // recordings its answer page can paint.
    Recorded DrawSlot(int rows, int columns, const TMaze* grid, const std::vector<PicturePoint>* answer, int number,
                      bool answerPage, int rating, Recorded recorded) {
        cairo_t* cr = cr_.get();
        if (slot_ == 0) StartPage(answerPage);
        const SlotPlacement place = BookletPlacement(settings_, answerPage, slot_, rows, columns);
        const cairo::Lines lines{place.wallUnits, place.answer, place.markStretch};
        std::size_t runs = 0;
        if (!recorded.walls) recorded.walls = RecordWalls(*grid, lines, runs);
        cairo_save(cr);
        cairo_translate(cr, place.originX, place.originY);
        cairo_scale(cr, place.scale * CellSize, place.scale * CellSize);
        cairo_set_source_surface(cr, recorded.walls.get(), 0, 0);
        cairo_paint(cr);
        if (answer && !recorded.answer) recorded.answer = RecordAnswer(rows, columns, *answer, place.answer);
        if (answerPage) {
            cairo_set_source_surface(cr, recorded.answer.get(), 0.5, 0.5);
            cairo_paint(cr);
        }
        cairo_restore(cr);
        output_.Check(cairo_status(cr));
        if (answerPage || !settings_.answers) recorded = {};
        // The answer page paints the same walls where it draws them as wide,
        // and while the recordings kept for it stay within their budget (the
        // others are drawn again there, from the maze carved again). The
        // answer is found and recorded now, while the grid is at hand.
        if (recorded.walls) {
            const SlotPlacement later = BookletPlacement(settings_, true, 0, rows, columns);
            if (std::abs(later.wallUnits - place.wallUnits) > 1e-9 ||
                std::abs(later.markStretch - place.markStretch) > 1e-9 || keptRuns_ + runs > KeptRunsBudget) {
                recorded = {};
            } else {
                const std::vector<PicturePoint> path = AnswerPolyline(*grid, FindAnswerPath(*grid));
                recorded.answer = RecordAnswer(rows, columns, path, later.answer);
                keptRuns_ += runs + path.size();
            }
        }
        Caption(number, answerPage, rating, place);
        return recorded;
    }

    // The maze's walls, and its arrows, as a form in cells rather than
    // picture units, so that the PDF writes them in the fewest digits: each
    // wall's ends are whole cells.
    Surface RecordWalls(const TMaze& grid, const cairo::Lines& lines, std::size_t& runs) {
        // The picture, and the arrows where they reach beyond it.
        double left = 0, top = 0, right = grid.Columns(), bottom = grid.Rows();
        std::vector<MarkPolygon> marks;
        if (settings_.marks) {
            const auto both = EntranceExitMarks(grid, lines.markStretch);
            marks.assign(both.begin(), both.end());
            for (const MarkPolygon& mark : marks)
                for (const PicturePoint& p : mark) {
                    left = std::min(left, std::floor(p.x / CellSize)), right = std::max(right, std::ceil(p.x / CellSize));
                    top = std::min(top, std::floor(p.y / CellSize)), bottom = std::max(bottom, std::ceil(p.y / CellSize));
                }
        }
        cairo::PdfContent content;
        content.Op("q");
        content.Colour(settings_.style.wallColour, "RG");
        content.Real(lines.wallUnits / CellSize, 8), content.Op("w");
        content.Int(2), content.Op("J");  // square caps
        content.Int(0), content.Op("j");  // miter joins
        content.Raw("[] 0 d\n");
        content.Int(10), content.Op("M");
        runs = WriteWallChains(content, grid);
        content.Op("S");
        if (!marks.empty()) {
            content.Colour(settings_.style.wallColour, "rg");
            for (const MarkPolygon& mark : marks) {
                for (std::size_t i = 0; i < mark.size(); ++i)
                    content.Real(mark[i].x / CellSize, 4), content.Real(mark[i].y / CellSize, 4),
                        content.Op(i == 0 ? "m" : "l");
                content.Op("h");
            }
            content.Op("f");
        }
        content.Op("Q");
        return StandIn({left, top, right - left, bottom - top}, lines.wallUnits / CellSize, content);
    }

    // The answer's line as a form in cells, half a cell up and to the left,
    // so that its corners at the cells' middles are whole numbers; it is
    // painted half a cell down and to the right.
    Surface RecordAnswer(int rows, int columns, const std::vector<PicturePoint>& answer, const AnswerLine& line) {
        cairo::PdfContent content;
        content.Op("q");
        content.Colour(settings_.style.answerColour, "RG");
        content.Real(line.width / CellSize, 8), content.Op("w");
        // Dashed with flat ends, or solid with round ones; round joins.
        content.Int(line.dashed ? 0 : 1), content.Op("J");
        content.Int(1), content.Op("j");
        if (line.dashed) {
            content.Raw("[");
            content.Real(line.dash / CellSize, 6), content.Real(line.gap / CellSize, 6);
            content.Raw("] 0 d\n");
        } else {
            content.Raw("[] 0 d\n");
        }
        content.Int(10), content.Op("M");
        for (std::size_t i = 0; i < answer.size(); ++i) {
            const PicturePoint p{answer[i].x / CellSize - 0.5, answer[i].y / CellSize - 0.5};
            if (i > 0 && answer[i] == answer[i - 1]) continue;
            content.Real(p.x, 4), content.Real(p.y, 4), content.Op(i == 0 ? "m" : "l");
        }
        content.Op("S");
        content.Op("Q");
        return StandIn({-0.5, -0.5, static_cast<double>(columns), static_cast<double>(rows)}, line.width / CellSize,
                       content);
    }

    // A recording of one stroke across the extents in a colour that names
    // the content, which the forms' splicer puts in its form's place.
    Surface StandIn(const cairo_rectangle_t& extents, double width, const cairo::PdfContent& content) {
        const cairo::StandIn standIn = forms_.Add(cairo::DeflateContent(content.Str()));
        Surface recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
        output_.Check(cairo_surface_status(recording.get()));
        const Context context(cairo_create(recording.get()));
        cairo_t* cr = context.get();
        cairo_move_to(cr, extents.x, extents.y);
        cairo_line_to(cr, extents.x + extents.width, extents.y + extents.height);
        cairo_set_line_width(cr, width);
        cairo::SetColour(cr, standIn.colour);
        cairo_stroke(cr);
        output_.Check(cairo_status(cr));
        return recording;
    }

    void SelectFont(double points) {
        fontPoints_ = points;
        SelectFamily(CaptionFontFamily());
    }

    void SelectFamily(const std::string& family) {
        cairo_select_font_face(cr_.get(), family.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_.get(), fontPoints_);
    }

    // The text's width, each stretch in the family that has its characters.
    double Advance(const std::string& text) {
        double advance = 0;
        for (const FontRun& run : CaptionFontRuns(text)) {
            SelectFamily(run.family);
            cairo_text_extents_t extents;
            cairo_text_extents(cr_.get(), run.text.c_str(), &extents);
            advance += extents.x_advance;
        }
        SelectFamily(CaptionFontFamily());
        return advance;
    }

    void ShowAt(const std::string& text, double x, double baseline) {
        cairo_set_source_rgb(cr_.get(), 0, 0, 0);
        cairo_move_to(cr_.get(), x, baseline);
        for (const FontRun& run : CaptionFontRuns(text)) {
            SelectFamily(run.family);
            cairo_show_text(cr_.get(), run.text.c_str());
        }
        SelectFamily(CaptionFontFamily());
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
    // over its page number; on an answer page, where they can be played.
    void DrawFootCodes() {
        const BookletLayout& layout = settings_.layout;
        const std::string line = answerPage_ ? BookletPlayLine(layout.playUrl, footCodes_, layout.language)
                                             : BookletFootCodes(footCodes_);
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
        DrawFootCodes();
        cairo_show_page(cr_.get());
        output_.Check(cairo_status(cr_.get()));
        slot_ = 0;
    }

    BookletSettings settings_;
    Opener open_;
    std::string fileName_;
    bool answersAlone_;
    WriteCallback output_;
    std::vector<unsigned char> waiting_;
    std::unique_ptr<Sink> sink_;
    cairo::FormSplicer forms_;
    // Destroyed before the callback they write through.
    Surface surface_;
    Context cr_;
    double fontPoints_ = CaptionPoints;
    int slot_ = 0;  // the next slot on the current page
    int page_ = 0;  // the current page's number among the maze pages or among the answer pages
    bool answerPage_ = false;
    // The maze pages and the answer pages, 0 when not known.
    int mazePages_ = 0;
    int answerPages_ = 0;
    std::vector<std::pair<int, std::string>> footCodes_;  // the current page's
    std::vector<Kept> kept_;
    // The wall runs and the answers' points of the forms kept for the
    // answer pages, at most the budget (the answers' content waits,
    // compressed, a few bytes a point), so that a booklet of many large
    // mazes needs no more memory than one of a few.
    static constexpr std::size_t KeptRunsBudget = 400'000;
    std::size_t keptRuns_ = 0;
    TMaze again_;
    std::unique_ptr<ShapedMaze> againShaped_;
};

}  // namespace

namespace {

// The mazes' booklet and the answers' beside it, each maze handed to both.
class MazesAndAnswers : public RunDocument {
public:
    MazesAndAnswers(const BookletSettings& settings, const Opener& open, const std::string& fileName)
        : mazes_(MazesAlone(settings), open, fileName), answers_(settings, open, settings.answersFileName, true) {}

    void AddMaze(const RunMaze& maze) override {
        mazes_.AddMaze(maze);
        answers_.AddMaze(maze);
    }

    void Finish() override {
        mazes_.Finish();
        answers_.Finish();
    }

private:
    static BookletSettings MazesAlone(BookletSettings settings) {
        settings.answers = false;
        return settings;
    }

    Booklet mazes_;
    Booklet answers_;
};

}  // namespace

Message UnprintableTitleRefusal(const std::string& title) {
    std::vector<char32_t> missing;
    CaptionFontRuns(title, &missing);
    if (missing.empty()) return {};
    return TitleFontRefusal(missing);
}

std::unique_ptr<RunDocument> MakeBooklet(const BookletSettings& settings, const Opener& open,
                                         const std::string& fileName) {
    // Before any file is made.
    if (const Message why = UnprintableTitleRefusal(settings.layout.title)) throw Error(why);
    if (settings.answers && !settings.answersFileName.empty())
        return std::make_unique<MazesAndAnswers>(settings, open, fileName);
    return std::make_unique<Booklet>(settings, open, fileName);
}

}  // namespace maze
