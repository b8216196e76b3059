#include "maze/booklet_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "maze/maze_code.h"

namespace maze {

namespace {

// A length in millimetres for a message: two decimals at most, rounded down
// so that the size named is one that is accepted.
std::string MillimetreText(double mm) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::floor(mm * 100 + 1e-6) / 100);
    std::string t = text;
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    return t + " mm";
}

// "a4（1 ページ 4 個）", "b5 横向き（1 ページ 9 個）", and of answer pages.
Message PageWords(const Paper& paper, const SlotGrid& grid, bool answers) {
    const bool landscape = paper.width > paper.height;
    std::vector<std::string> arguments{std::string(paper.name), std::to_string(grid.perPage)};
    if (answers)
        return landscape ? Message("%1$s 横向き（1 ページ答え %2$s 個）", arguments)
                         : Message("%1$s（1 ページ答え %2$s 個）", arguments);
    return landscape ? Message("%1$s 横向き（1 ページ %2$s 個）", arguments)
                     : Message("%1$s（1 ページ %2$s 個）", arguments);
}

// One kind of page of the booklet: its grid and how its mazes are sized.
struct Pages {
    SlotGrid grid;
    bool answers = false;
    SlotOptions options;
};

}  // namespace

BookletRefusal RefuseBooklet(const BookletLayout& layout, bool answers, bool marks, int rows, int columns,
                             int wallWidth) {
    const std::string size = std::to_string(columns) + " × " + std::to_string(rows);
    std::vector<Pages> kinds{{layout.grid, false, {}}};
    if (answers) kinds.push_back({layout.answerGrid.value_or(layout.grid), true, {}});
    for (Pages& pages : kinds) {
        pages.options.headingPoints = HeadingPoints(!layout.title.empty(), layout.nameLine && !pages.answers);
        pages.options.wallPoints = layout.wallPoints;
        pages.options.marks = marks;
    }
    // The largest maze with cells of 1 mm on every page of the booklet.
    const auto largestMaze = [&] {
        MazeSide side{MaxCodeSide, MaxCodeSide};
        for (const Pages& pages : kinds) {
            const MazeSide fits =
                LargestMazeWithCells(layout.paper, pages.grid, MinCellMm * PointsPerMm, wallWidth, pages.options);
            side = {std::min(side.columns, fits.columns), std::min(side.rows, fits.rows)};
        }
        return std::to_string(side.columns) + " × " + std::to_string(side.rows);
    };
    const double cellMm = layout.cellPoints / PointsPerMm;
    const double wallMm = layout.wallPoints / PointsPerMm;
    for (const Pages& pages : kinds) {
        const double largest =
            LargestCellPoints(layout.paper, pages.grid, rows, columns, wallWidth, pages.options) / PointsPerMm;
        const Message where = PageWords(layout.paper, pages.grid, pages.answers);
        if (layout.cellPoints > 0) {
            if (cellMm > largest + 1e-9)
                return {BookletSetting::Cells,
                        Message("セルが %2$s の %1$s の迷路は %4$sに収まりません。収まる最大のセルは %3$s です",
                                {size, MillimetreText(cellMm), MillimetreText(largest)}, {where})};
        } else if (largest < MinCellMm - 1e-9) {
            return {BookletSetting::Pages,
                    Message("%4$sでは %1$s の迷路のセルが %2$s になり、1 mm に足りません。このページでセルが 1 mm "
                            "の最大の迷路は %3$s です",
                            {size, MillimetreText(largest), largestMaze()}, {where})};
        }
        const double cell = layout.cellPoints > 0 ? cellMm : largest;
        if (layout.wallPoints > 0 && wallMm > cell / 2 + 1e-9)
            return {BookletSetting::Walls, Message("%1$s の壁は %2$s のセルの半分より太く、通路をふさぎます",
                                                      {MillimetreText(wallMm), MillimetreText(cell)})};
    }
    return {};
}

}  // namespace maze
