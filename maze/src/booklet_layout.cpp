#include "maze/booklet_layout.h"

#include <algorithm>
#include <array>

#include "maze/drawing.h"

namespace maze {

namespace {

constexpr double PointsPerInch = 72;
constexpr double MmPerInch = 25.4;

constexpr double Points(double mm) { return mm / MmPerInch * PointsPerInch; }

constexpr std::array<Paper, 2> PaperTable{{
    {"a4", Points(210), Points(297)},
    {"letter", 8.5 * PointsPerInch, 11 * PointsPerInch},
}};

constexpr std::array<SlotGrid, 4> SlotGridTable{{
    {1, 1, 1},
    {2, 1, 2},
    {4, 2, 2},
    {6, 2, 3},
}};

}  // namespace

std::span<const Paper> Papers() { return PaperTable; }

std::optional<Paper> FindPaper(std::string_view name) {
    for (const Paper& paper : PaperTable) {
        if (paper.name == name) return paper;
    }
    return std::nullopt;
}

std::span<const SlotGrid> SlotGrids() { return SlotGridTable; }

std::optional<SlotGrid> FindSlotGrid(int perPage) {
    for (const SlotGrid& grid : SlotGridTable) {
        if (grid.perPage == perPage) return grid;
    }
    return std::nullopt;
}

SlotPlacement PlaceInSlot(const Paper& paper, const SlotGrid& grid, int slot, int rows, int columns, int wallWidth) {
    const double margin = Points(BookletMarginMm);
    const double gap = Points(SlotGapMm);
    SlotPlacement p;
    p.slot.width = (paper.width - 2 * margin - (grid.columns - 1) * gap) / grid.columns;
    p.slot.height = (paper.height - 2 * margin - (grid.rows - 1) * gap) / grid.rows;
    p.slot.left = margin + (slot % grid.columns) * (p.slot.width + gap);
    p.slot.top = margin + (slot / grid.columns) * (p.slot.height + gap);

    // The maze's outline runs from one cell in to one cell short of the far
    // side (the border ring stays blank); half a wall beyond it on every side
    // is ink too.
    const double captionHeight = CaptionGapPoints + CaptionPoints;
    const double mazeWidth = static_cast<double>(columns - 2) * CellSize + wallWidth;
    const double mazeHeight = static_cast<double>(rows - 2) * CellSize + wallWidth;
    p.scale = std::min(p.slot.width / mazeWidth, (p.slot.height - captionHeight) / mazeHeight);
    p.maze.width = p.scale * mazeWidth;
    p.maze.height = p.scale * mazeHeight;
    p.maze.left = p.slot.left + (p.slot.width - p.maze.width) / 2;
    p.maze.top = p.slot.top + (p.slot.height - captionHeight - p.maze.height) / 2;
    p.originX = p.maze.left + p.scale * (wallWidth / 2.0 - CellSize);
    p.originY = p.maze.top + p.scale * (wallWidth / 2.0 - CellSize);

    p.captionCentreX = p.slot.left + p.slot.width / 2;
    p.captionBaseline = p.maze.top + p.maze.height + CaptionGapPoints + CaptionPoints;
    return p;
}

}  // namespace maze
