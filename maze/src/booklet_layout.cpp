#include "maze/booklet_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "maze/drawing.h"
#include "maze/measures.h"

namespace maze {

namespace {

constexpr double PointsPerInch = 72;
constexpr double MmPerInch = 25.4;

constexpr double Points(double mm) { return mm / MmPerInch * PointsPerInch; }

// B4 and B5 are Japan's (JIS P 0138), the school papers there, not ISO's.
constexpr std::array<Paper, 7> PaperTable{{
    {"a4", Points(210), Points(297)},
    {"a3", Points(297), Points(420)},
    {"a5", Points(148), Points(210)},
    {"b4", Points(257), Points(364)},
    {"b5", Points(182), Points(257)},
    {"letter", 8.5 * PointsPerInch, 11 * PointsPerInch},
    {"legal", 8.5 * PointsPerInch, 14 * PointsPerInch},
}};

constexpr std::array<SlotGrid, 4> SlotGridTable{{
    {1, 1, 1},
    {2, 1, 2},
    {4, 2, 2},
    {6, 2, 3},
}};

constexpr std::array<SlotGrid, 5> AnswerSlotGridTable{{
    {1, 1, 1},
    {2, 1, 2},
    {4, 2, 2},
    {6, 2, 3},
    {9, 3, 3},
}};

// A slot's room for its maze: the slot less the caption under it.
struct Room {
    double width = 0;
    double height = 0;
};

PageRect SlotRect(const Paper& paper, const SlotGrid& given, int slot, const SlotOptions& options) {
    const SlotGrid grid = GridOnPaper(paper, given);
    const double margin = Points(BookletMarginMm);
    const double gap = Points(SlotGapMm);
    const double top = margin + options.headingPoints;
    PageRect r;
    r.width = (paper.width - 2 * margin - (grid.columns - 1) * gap) / grid.columns;
    r.height = (paper.height - top - margin - (grid.rows - 1) * gap) / grid.rows;
    r.left = margin + (slot % grid.columns) * (r.width + gap);
    r.top = top + (slot / grid.columns) * (r.height + gap);
    return r;
}

constexpr double CaptionHeight = CaptionGapPoints + CaptionPoints;

Room RoomOf(const PageRect& slot) { return {slot.width, slot.height - CaptionHeight}; }

// A length on the page at the scale s (points a picture unit), a * s + b:
// each of the widths below is the largest of a few such lines.
struct Line {
    double a = 0;
    double b = 0;
};

// The walls' width on the page: the width asked for, else wallWidth units
// scaled but never under the printable floor.
std::vector<Line> WallLines(double wallWidth, const SlotOptions& options) {
    if (options.wallPoints > 0) return {{0, options.wallPoints}};
    return {{wallWidth, 0}, {0, Points(MinPrintedWallMm)}};
}

// The room beside the maze on either side that the arrows take: their
// blank cell, or the gap and an arrow MinArrowMm long.
std::vector<Line> MarkLines(const SlotOptions& options) {
    if (!options.marks) return {{0, 0}};
    return {{CellSize, 0}, {MarkGap, Points(MinArrowMm)}};
}

double Largest(const std::vector<Line>& lines, double scale) {
    double most = 0;
    for (const Line& l : lines) most = std::max(most, l.a * scale + l.b);
    return most;
}

// The largest scale at which units across, with the walls' width and the
// arrows' room on both sides, fit length: the least that any one line of
// the sum allows, the sum of maxima being the maximum of the sums.
double LargestScale(double length, double units, const std::vector<Line>& walls, const std::vector<Line>& marks) {
    double scale = std::numeric_limits<double>::infinity();
    for (const Line& wall : walls)
        for (const Line& mark : marks) {
            const double a = units + wall.a + 2 * mark.a;
            const double b = wall.b + 2 * mark.b;
            if (a > 0) scale = std::min(scale, (length - b) / a);
        }
    return std::max(scale, 0.0);
}

// The scale that fills the room, the outline's cells with the walls' width
// and the arrows' room.
double FillScale(const Room& room, double unitsWide, double unitsHigh, double wallWidth, const SlotOptions& options) {
    const std::vector<Line> walls = WallLines(wallWidth, options);
    const std::vector<Line> none = {{0, 0}};
    return std::min(LargestScale(room.width, unitsWide, walls, options.marksUpright ? none : MarkLines(options)),
                    LargestScale(room.height, unitsHigh, walls, options.marksUpright ? MarkLines(options) : none));
}

// Most cells of a side of length at the scale, beside the walls' width and
// the arrows' room (none for a side without them).
int MostCells(double length, double scale, double wallWidth, const SlotOptions& options, bool across) {
    double inner = length - Largest(WallLines(wallWidth, options), scale);
    if (across) inner -= 2 * Largest(MarkLines(options), scale);
    // A hair of slack keeps a size that fits exactly from being lost to rounding.
    return static_cast<int>(std::floor(inner / (scale * CellSize) + 1e-9)) + 2;
}

}  // namespace

std::span<const Paper> Papers() { return PaperTable; }

std::optional<Paper> FindPaper(std::string_view name) {
    for (const Paper& paper : PaperTable) {
        if (paper.name == name) return paper;
    }
    return std::nullopt;
}

Paper Landscape(const Paper& paper) { return {paper.name, paper.height, paper.width}; }

std::span<const SlotGrid> SlotGrids() { return SlotGridTable; }

std::span<const SlotGrid> AnswerSlotGrids() { return AnswerSlotGridTable; }

std::optional<SlotGrid> FindAnswerSlotGrid(int perPage) {
    for (const SlotGrid& grid : AnswerSlotGridTable) {
        if (grid.perPage == perPage) return grid;
    }
    return std::nullopt;
}

double HeadingPoints(bool title, bool nameLine) {
    double height = 0;
    if (title) height += TitlePoints + HeadingGapPoints;
    if (nameLine) height += NameLinePoints + NameLineGapPoints;
    return height;
}

SlotGrid GridOnPaper(const Paper& paper, const SlotGrid& grid) {
    if (paper.width <= paper.height) return grid;
    return {grid.perPage, grid.rows, grid.columns};
}

double LargestCellPoints(const Paper& paper, const SlotGrid& grid, int rows, int columns, double wallWidth,
                         const SlotOptions& options) {
    return CellSize * FillScale(RoomOf(SlotRect(paper, grid, 0, options)), static_cast<double>(columns - 2) * CellSize,
                                static_cast<double>(rows - 2) * CellSize, wallWidth, options);
}

double LargestCellPoints(const Paper& paper, const SlotGrid& grid, const PictureSize& picture, double wallWidth,
                         const SlotOptions& options) {
    return CellSize * FillScale(RoomOf(SlotRect(paper, grid, 0, options)), picture.width - 2.0 * CellSize,
                                picture.height - 2.0 * CellSize, wallWidth, options);
}

MazeSide LargestMazeWithCells(const Paper& paper, const SlotGrid& grid, double cellPoints, double wallWidth,
                              const SlotOptions& options) {
    const Room room = RoomOf(SlotRect(paper, grid, 0, options));
    const double scale = cellPoints / CellSize;
    return {MostCells(room.width, scale, wallWidth, options, true),
            MostCells(room.height, scale, wallWidth, options, false)};
}

std::optional<SlotGrid> FindSlotGrid(int perPage) {
    for (const SlotGrid& grid : SlotGridTable) {
        if (grid.perPage == perPage) return grid;
    }
    return std::nullopt;
}

SlotPlacement PlaceInSlot(const Paper& paper, const SlotGrid& grid, int slot, int rows, int columns, double wallWidth,
                          const SlotOptions& options) {
    return PlaceOutlineInSlot(paper, grid, slot, static_cast<double>(columns - 2) * CellSize,
                              static_cast<double>(rows - 2) * CellSize, wallWidth, options);
}

SlotPlacement PlaceInSlot(const Paper& paper, const SlotGrid& grid, int slot, const PictureSize& picture,
                          double wallWidth, const SlotOptions& options) {
    return PlaceOutlineInSlot(paper, grid, slot, picture.width - 2.0 * CellSize, picture.height - 2.0 * CellSize,
                              wallWidth, options);
}

bool DoorwaysUpright(const GridGeometry& shape) {
    const auto upright = [](const Doorway& d) { return std::abs(d.direction.y) > std::abs(d.direction.x); };
    return upright(shape.Entrance()) && upright(shape.Exit());
}

SlotPlacement PlaceShapeInSlot(const Paper& paper, const SlotGrid& grid, int slot, const GridGeometry& shape,
                               double wallWidth, SlotOptions options) {
    options.marksUpright = options.marks && DoorwaysUpright(shape);
    SlotPlacement p = PlaceInSlot(paper, grid, slot, shape.Size(), wallWidth, options);
    // No wider than a third of a corridor, which the square's floor can be.
    p.answer = AnswerLineFor(p.wallUnits, shape.CorridorWidth(), options.answerStyle,
                             std::min(p.answer.width, shape.CorridorWidth() / 3));
    return p;
}

SlotPlacement PlaceOutlineInSlot(const Paper& paper, const SlotGrid& grid, int slot, double unitsWide,
                                 double unitsHigh, double wallWidth, const SlotOptions& options) {
    SlotPlacement p;
    p.slot = SlotRect(paper, grid, slot, options);
    const Room room = RoomOf(p.slot);

    // The maze's outline runs from one cell in to one cell short of the far
    // side (the border ring stays blank); half a wall beyond it on every side
    // is ink too.
    p.scale = options.cellPoints > 0 ? options.cellPoints / CellSize
                                     : FillScale(room, unitsWide, unitsHigh, wallWidth, options);
    const double wallPoints = Largest(WallLines(wallWidth, options), p.scale);
    p.wallUnits = wallPoints / p.scale;
    // Twice the walls asked for, where that is less than the floor: walls
    // asked thinner than the floor keep their answer in proportion.
    const double leastAnswer = options.wallPoints > 0 ? std::min(Points(MinPrintedAnswerMm), 2 * options.wallPoints)
                                                      : Points(MinPrintedAnswerMm);
    p.answer = AnswerLineFor(p.wallUnits, CellSize, options.answerStyle, leastAnswer / p.scale);
    p.markStretch = std::max(1.0, Points(MinArrowMm) / (p.scale * MarkLength));
    p.maze.width = p.scale * (unitsWide + p.wallUnits);
    p.maze.height = p.scale * (unitsHigh + p.wallUnits);
    // A hair of slack, as for the largest size that fits.
    const double markRoom = Largest(MarkLines(options), p.scale);
    const double marksAcross = options.marksUpright ? 0 : 2 * markRoom;
    const double marksDown = options.marksUpright ? 2 * markRoom : 0;
    p.fits = p.maze.width + marksAcross <= room.width + 1e-6 && p.maze.height + marksDown <= room.height + 1e-6;
    p.maze.left = p.slot.left + (p.slot.width - p.maze.width) / 2;
    p.maze.top = p.slot.top + (room.height - p.maze.height) / 2;
    p.originX = p.maze.left + p.scale * (p.wallUnits / 2.0 - CellSize);
    p.originY = p.maze.top + p.scale * (p.wallUnits / 2.0 - CellSize);

    p.captionCentreX = p.slot.left + p.slot.width / 2;
    // Below the exit's arrow where it points down.
    p.captionBaseline = p.maze.top + p.maze.height + marksDown / 2 + CaptionGapPoints + CaptionPoints;
    return p;
}

double PageNumberBaseline(const Paper& paper) {
    // A third of the font's size below the middle puts its digits about the middle.
    return paper.height - Points(BookletMarginMm) / 2 + PageNumberPoints / 3;
}

double FootCodeBaseline(const Paper& paper) {
    // Just inside the bottom margin, clear of the page number under it.
    return paper.height - Points(BookletMarginMm) + FootCodePoints + 3;
}

std::string BookletCaption(int number, int rating, const std::string& stamp, const std::string& code, bool answer,
                           Language language) {
    const bool japanese = language == Language::Japanese;
    std::string caption = "No. " + std::to_string(number);
    if (answer) caption += japanese ? " こたえ" : " Answer";
    if (rating != 0) caption += std::string(japanese ? "  むずかしさ " : "  Difficulty ") + RatingStars(rating);
    if (!answer) return caption;
    caption += "  " + stamp;
    if (!code.empty()) caption += "  " + code;
    return caption;
}

std::string BookletFootCodes(std::span<const std::pair<int, std::string>> codes) {
    std::string line;
    for (const auto& [number, code] : codes) {
        if (code.empty()) continue;
        if (!line.empty()) line += "   ";
        line += std::to_string(number) + ": " + code;
    }
    return line;
}

std::string PlayAddress(const std::string& url, const std::string& code) {
    // The query ends before a fragment, which stays last.
    const std::size_t hash = url.find('#');
    std::string address = url.substr(0, hash);
    if (address.find('?') == std::string::npos)
        address += '?';
    else if (address.back() != '?' && address.back() != '&')
        address += '&';
    address += "code=" + code + "&play";
    if (hash != std::string::npos) address += url.substr(hash);
    return address;
}

std::string BookletPlayLine(const std::string& url, std::span<const std::pair<int, std::string>> codes,
                            Language language) {
    if (url.empty()) return {};
    std::vector<std::string> known;
    for (const auto& [number, code] : codes)
        if (!code.empty()) known.push_back(code);
    if (known.empty()) return {};
    const bool japanese = language == Language::Japanese;
    if (known.size() == 1) {
        const std::string address = PlayAddress(url, known.front());
        return japanese ? "この迷路は " + address + " で遊べます" : "Play this maze at " + address;
    }
    return japanese ? "これらの迷路は " + url + " でコードを入れて遊べます"
                    : "Play these mazes at " + url + " with their codes";
}

std::string BookletPageNumber(int page, int pages, Language language, bool answerPage) {
    std::string text;
    if (answerPage) text = language == Language::Japanese ? "こたえ " : "Answers ";
    text += std::to_string(page);
    if (pages > 0) text += " / " + std::to_string(pages);
    return text;
}

std::string AnswersBookletTitle(const std::string& title, Language language) {
    return title + (language == Language::Japanese ? " — こたえ" : " — Answers");
}

NameLineWords BookletNameLineWords(Language language) {
    if (language == Language::Japanese) return {"なまえ", "月", "日"};
    return {"Name", "Date", ""};
}

NameLinePlaces PlaceNameLine(double paperWidth, double baseline, const NameLineWords& words,
                             const std::function<double(const std::string&)>& advance) {
    const double margin = Points(BookletMarginMm);
    const double right = paperWidth - margin;
    const double space = NameLinePoints / 2;
    NameLinePlaces places;
    places.under = baseline + NameLinePoints / 4;
    const auto word = [&places](const std::string& text, double x) { places.pieces.push_back({text, x, 0}); };
    const auto rule = [&places](double from, double to) { places.pieces.push_back({{}, from, to}); };
    word(words.name, margin);
    const double nameEnd = margin + advance(words.name) + space;
    // The date takes the last third of the line.
    const double dateStart = margin + (right - margin) * 2 / 3;
    rule(nameEnd, dateStart - 3 * space);
    if (words.day.empty()) {
        word(words.month, dateStart);
        rule(dateStart + advance(words.month) + space, right);
    } else {
        const double blank = (right - dateStart - advance(words.month) - advance(words.day) - 2 * space) / 2;
        rule(dateStart, dateStart + blank);
        double x = dateStart + blank + space / 2;
        word(words.month, x);
        x += advance(words.month) + space / 2;
        rule(x, x + blank);
        word(words.day, x + blank + space / 2);
    }
    return places;
}

Message TitleFontRefusal(std::span<const char32_t> missing) {
    std::string names;
    for (const char32_t c : missing) {
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    return Message("題名の字 %1$s を描けるフォントがこのシステムにありません", {names});
}

}  // namespace maze
