#include "maze/booklet_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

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

PageRect SlotRect(const Paper& paper, const SlotGrid& grid, int slot, const SlotOptions& options) {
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

// The scale that fills the room: the outline's cells, plus the walls'
// width, in units of the picture or fixed on the page.
// The blank cells on either side of the outline that the arrows take.
int MarkColumns(const SlotOptions& options) { return options.marks ? 2 : 0; }

double FillScale(const Room& room, int rows, int columns, double wallWidth, const SlotOptions& options) {
    const double unitsWide = static_cast<double>(columns - 2 + MarkColumns(options)) * CellSize;
    const double unitsHigh = static_cast<double>(rows - 2) * CellSize;
    if (options.wallPoints > 0)
        return std::min((room.width - options.wallPoints) / unitsWide, (room.height - options.wallPoints) / unitsHigh);
    return std::min(room.width / (unitsWide + wallWidth), room.height / (unitsHigh + wallWidth));
}

// Fewest cells of a side that still leave the walls' width.
int MostCells(double length, double scale, double wallWidth, const SlotOptions& options) {
    const double inner = options.wallPoints > 0 ? length - options.wallPoints : length - scale * wallWidth;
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
    if (nameLine) height += NameLinePoints + HeadingGapPoints;
    return height;
}

double LargestCellPoints(const Paper& paper, const SlotGrid& grid, int rows, int columns, double wallWidth,
                         const SlotOptions& options) {
    return CellSize * FillScale(RoomOf(SlotRect(paper, grid, 0, options)), rows, columns, wallWidth, options);
}

MazeSide LargestMazeWithCells(const Paper& paper, const SlotGrid& grid, double cellPoints, double wallWidth,
                              const SlotOptions& options) {
    const Room room = RoomOf(SlotRect(paper, grid, 0, options));
    const double scale = cellPoints / CellSize;
    return {MostCells(room.width, scale, wallWidth, options) - MarkColumns(options),
            MostCells(room.height, scale, wallWidth, options)};
}

std::optional<SlotGrid> FindSlotGrid(int perPage) {
    for (const SlotGrid& grid : SlotGridTable) {
        if (grid.perPage == perPage) return grid;
    }
    return std::nullopt;
}

SlotPlacement PlaceInSlot(const Paper& paper, const SlotGrid& grid, int slot, int rows, int columns, double wallWidth,
                          const SlotOptions& options) {
    SlotPlacement p;
    p.slot = SlotRect(paper, grid, slot, options);
    const Room room = RoomOf(p.slot);

    // The maze's outline runs from one cell in to one cell short of the far
    // side (the border ring stays blank); half a wall beyond it on every side
    // is ink too.
    p.scale = options.cellPoints > 0 ? options.cellPoints / CellSize
                                     : FillScale(room, rows, columns, wallWidth, options);
    p.wallUnits = options.wallPoints > 0 ? options.wallPoints / p.scale : wallWidth;
    p.maze.width = p.scale * (static_cast<double>(columns - 2) * CellSize + p.wallUnits);
    p.maze.height = p.scale * (static_cast<double>(rows - 2) * CellSize + p.wallUnits);
    // A hair of slack, as for the largest size that fits.
    const double marks = p.scale * MarkColumns(options) * CellSize;
    p.fits = p.maze.width + marks <= room.width + 1e-6 && p.maze.height <= room.height + 1e-6;
    p.maze.left = p.slot.left + (p.slot.width - p.maze.width) / 2;
    p.maze.top = p.slot.top + (room.height - p.maze.height) / 2;
    p.originX = p.maze.left + p.scale * (p.wallUnits / 2.0 - CellSize);
    p.originY = p.maze.top + p.scale * (p.wallUnits / 2.0 - CellSize);

    p.captionCentreX = p.slot.left + p.slot.width / 2;
    p.captionBaseline = p.maze.top + p.maze.height + CaptionGapPoints + CaptionPoints;
    return p;
}

double PageNumberBaseline(const Paper& paper) {
    // A third of the font's size below the middle puts its digits about the middle.
    return paper.height - Points(BookletMarginMm) / 2 + PageNumberPoints / 3;
}

std::string BookletCaption(int number, int rating, const std::string& stamp, const std::string& code, bool answer,
                           Language language) {
    std::string caption = "No. " + std::to_string(number);
    if (answer) caption += language == Language::Japanese ? " こたえ" : " Answer";
    if (rating != 0) caption += "  " + RatingStars(rating);
    caption += "  " + stamp;
    if (!code.empty()) caption += "  " + code;
    return caption;
}

std::string BookletPageNumber(int page, int pages, Language language) {
    std::string text = std::to_string(page);
    if (pages > 0) text += " / " + std::to_string(pages);
    if (language == Language::Japanese) text += " ページ";
    return text;
}

NameLineWords BookletNameLineWords(Language language) {
    if (language == Language::Japanese) return {"なまえ", "月", "日"};
    return {"Name", "Date", ""};
}

}  // namespace maze
