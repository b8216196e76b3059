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
void DrawPicture(cairo_t* cr, const TMaze& grid, const PictureStyle& style, const std::vector<PicturePoint>* answer,
                 double wallUnits, bool marks) {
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
    if (marks) {
        for (const MarkPolygon& mark : EntranceExitMarks(grid)) {
            cairo_move_to(cr, mark.front().x, mark.front().y);
            for (const PicturePoint& p : mark) cairo_line_to(cr, p.x, p.y);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
    }
    if (answer && !answer->empty()) {
        cairo_move_to(cr, answer->front().x, answer->front().y);
        for (const PicturePoint& p : *answer) cairo_line_to(cr, p.x, p.y);
        cairo_set_line_width(cr, wallUnits);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColour(cr, style.answerColour);
        cairo_stroke(cr);
    }
}

void DrawPicture(cairo_t* cr, const MazePicture& picture) {
    DrawPicture(cr, picture.grid, picture.style, picture.answer, picture.style.wallWidth, picture.marks);
}

// The PDF's Title, Creator and CreationDate, where given; without a
// CreationDate cairo would write the time of writing.
void SetPdfMetadata(cairo_surface_t* surface, const std::string& title, const std::string& creator,
                    const std::string& created) {
    if (!title.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    if (!creator.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, creator.c_str());
    if (!created.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, created.c_str());
}

// ---------------------------------------------------------------- PNG chunks

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// An iTXt chunk of the keyword and the UTF-8 text, uncompressed, with no
// language tag, inserted after the image header (signature 8 bytes, IHDR
// 25), where PNG readers look for it.
void InsertPngText(std::vector<std::uint8_t>& png, const std::string& keyword, const std::string& text) {
    constexpr std::size_t AfterHeader = 8 + 25;
    if (png.size() < AfterHeader) return;
    std::vector<std::uint8_t> chunk;
    std::vector<std::uint8_t> data = {'i', 'T', 'X', 't'};
    data.insert(data.end(), keyword.begin(), keyword.end());
    // Its end, no compression (flag and method), empty language and
    // translated keyword.
    data.insert(data.end(), 5, std::uint8_t{0});
    data.insert(data.end(), text.begin(), text.end());
    PutBigEndian32(chunk, static_cast<std::uint32_t>(data.size() - 4));
    chunk.insert(chunk.end(), data.begin(), data.end());
    PutBigEndian32(chunk, Crc32(data.data(), data.size()) ^ 0xFFFFFFFFu);
    png.insert(png.begin() + AfterHeader, chunk.begin(), chunk.end());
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
    if (!picture.title.empty()) InsertPngText(bytes, "Title", picture.title);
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
    SetPdfMetadata(surface.get(), picture.title, picture.creator, picture.created);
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

namespace {

const SlotGrid& AnswerGrid(const BookletSettings& settings) {
    return settings.answerGrid ? *settings.answerGrid : settings.grid;
}

int PagesOf(int count, int perPage) { return count <= 0 ? 0 : (count + perPage - 1) / perPage; }

}  // namespace

int BookletPages(int count, const BookletSettings& settings) {
    const int mazePages = PagesOf(count, settings.grid.perPage);
    return settings.answers ? mazePages + PagesOf(count, AnswerGrid(settings).perPage) : mazePages;
}

SlotPlacement BookletPlacement(const BookletSettings& settings, bool answerPage, int slot, int rows, int columns) {
    SlotOptions options;
    options.headingPoints = HeadingPoints(!settings.title.empty(), settings.nameLine && !answerPage);
    options.cellPoints = settings.cellPoints;
    options.wallPoints = settings.wallPoints;
    options.marks = settings.marks;
    return PlaceInSlot(settings.paper, answerPage ? AnswerGrid(settings) : settings.grid, slot, rows, columns,
                       settings.style.wallWidth, options);
}

namespace {

// The name line's rules' width.
constexpr double RuleWidthPoints = 0.6;

class Booklet : public RunDocument {
public:
    Booklet(const BookletSettings& settings, const std::string& fileName)
        : settings_(settings), file_(fileName) {
        sink_.file = &file_;
        surface_.reset(
            cairo_pdf_surface_create_for_stream(Sink::Write, &sink_, settings.paper.width, settings.paper.height));
        sink_.Check(cairo_surface_status(surface_.get()));
        SetPdfMetadata(surface_.get(), settings.title.empty() ? settings.stamp : settings.title, settings.creator,
                       settings.created);
        cr_.reset(cairo_create(surface_.get()));
        sink_.Check(cairo_status(cr_.get()));
        pages_ = BookletPages(settings.count, settings);
    }

    void AddMaze(const TMaze& grid, int number) override {
        DrawSlot(grid, nullptr, number, false);
        // The answers follow all the mazes, so the mazes wait for them.
        if (settings_.answers) kept_.push_back({grid, number});
    }

    void Finish() override {
        EndPage();
        for (Kept& kept : kept_) {
            const std::vector<PicturePoint> answer = AnswerPolyline(kept.grid, FindAnswerPath(kept.grid));
            DrawSlot(kept.grid, &answer, kept.number, true);
            kept.grid.Clear();  // drawn: its memory can go
        }
        EndPage();
        cr_.reset();
        cairo_surface_finish(surface_.get());
        sink_.Check(cairo_surface_status(surface_.get()));
        file_.Close();
    }

private:
    struct Kept {
        TMaze grid;
        int number = 0;
    };

    // Draws the maze into the next slot, starting a page where needed.
    void DrawSlot(const TMaze& grid, const std::vector<PicturePoint>* answer, int number, bool answerPage) {
        cairo_t* cr = cr_.get();
        if (slot_ == 0) StartPage(answerPage);
        const SlotPlacement place = BookletPlacement(settings_, answerPage, slot_, grid.Rows(), grid.Columns());
        cairo_save(cr);
        cairo_translate(cr, place.originX, place.originY);
        cairo_scale(cr, place.scale, place.scale);
        DrawPicture(cr, grid, settings_.style, answer, place.wallUnits, settings_.marks);
        cairo_restore(cr);

        const std::string code = settings_.code ? settings_.code(number) : std::string();
        const std::string caption = answerPage
                                        ? BookletAnswerCaption(number, settings_.stamp, code, settings_.language)
                                        : BookletCaption(number, settings_.stamp, code);
        // A long caption in a narrow slot gets a smaller font rather than
        // running into its neighbour.
        ShowCentred(caption, CaptionPoints, place.captionCentreX, place.captionBaseline, place.slot.width);

        const SlotGrid& pageGrid = answerPage ? AnswerGrid(settings_) : settings_.grid;
        if (++slot_ == pageGrid.perPage) EndPage();
    }

    void SelectFont(double points) {
        cairo_select_font_face(cr_.get(), CaptionFontFamily().c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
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
        sink_.Check(cairo_status(cr_.get()));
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
        cairo_set_line_width(cr, RuleWidthPoints);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_stroke(cr);
    }

    // The heading over the slots and the page number in the bottom margin.
    void StartPage(bool answerPage) {
        ++page_;
        const double margin = Points(BookletMarginMm);
        const double width = settings_.paper.width;
        double baseline = margin;
        if (!settings_.title.empty()) {
            baseline += TitlePoints;
            ShowCentred(settings_.title, TitlePoints, width / 2, baseline, width - 2 * margin);
            baseline += HeadingGapPoints;
        }
        if (settings_.nameLine && !answerPage) {
            baseline += NameLinePoints;
            DrawNameLine(baseline);
            baseline += HeadingGapPoints;
        }
        SelectFont(PageNumberPoints);
        const std::string number = BookletPageNumber(page_, pages_, settings_.language);
        ShowAt(number, width / 2 - Advance(number) / 2, PageNumberBaseline(settings_.paper));
    }

    // なまえ ____________   __ 月 __ 日, or Name ________  Date ______, across
    // the printable width.
    void DrawNameLine(double baseline) {
        const NameLineWords words = BookletNameLineWords(settings_.language);
        const double margin = Points(BookletMarginMm);
        const double right = settings_.paper.width - margin;
        const double space = NameLinePoints / 2;
        const double under = baseline + NameLinePoints / 4;
        SelectFont(NameLinePoints);
        ShowAt(words.name, margin, baseline);
        const double nameEnd = margin + Advance(words.name) + space;
        // The date takes the last third of the line.
        const double dateStart = margin + (right - margin) * 2 / 3;
        Rule(nameEnd, dateStart - 3 * space, under);
        if (words.day.empty()) {
            ShowAt(words.month, dateStart, baseline);
            Rule(dateStart + Advance(words.month) + space, right, under);
        } else {
            const double blank = (right - dateStart - Advance(words.month) - Advance(words.day) - 2 * space) / 2;
            Rule(dateStart, dateStart + blank, under);
            double x = dateStart + blank + space / 2;
            ShowAt(words.month, x, baseline);
            x += Advance(words.month) + space / 2;
            Rule(x, x + blank, under);
            ShowAt(words.day, x + blank + space / 2, baseline);
        }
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
    int page_ = 0;  // the current page's number
    int pages_ = 0;  // all of them, 0 when not known
    std::vector<Kept> kept_;
};

}  // namespace

std::unique_ptr<RunDocument> MakeBooklet(const BookletSettings& settings, const std::string& fileName) {
    return std::make_unique<Booklet>(settings, fileName);
}

}  // namespace maze
