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

// The booklet's pages as RefuseBooklet sizes their mazes.
std::vector<Pages> PagesOf(const BookletLayout& layout, bool answers, bool marks) {
    std::vector<Pages> kinds{{layout.grid, false, {}}};
    if (answers) kinds.push_back({layout.answerGrid.value_or(layout.grid), true, {}});
    for (Pages& pages : kinds) {
        pages.options.headingPoints = HeadingPoints(!layout.title.empty(), layout.nameLine && !pages.answers);
        pages.options.wallPoints = layout.wallPoints;
        pages.options.marks = marks;
    }
    return kinds;
}

// A shaped maze's sides as asked, in the shape's words.
Message ShapeSides(Shape shape, int width, int height) {
    const std::vector<std::string> sides{std::to_string(width), std::to_string(height)};
    switch (shape) {
        case Shape::Hex: return Message("六角形 %1$s 列 × %2$s 行", sides);
        case Shape::Triangle: return Message("三角形 %1$s 個 × %2$s 行", sides);
        case Shape::Circle: return Message("輪 %2$s 本（内側の輪に %1$s 個）", sides);
        case Shape::Square: break;
    }
    // Columns x rows, as the square's messages give them, in every language.
    static constexpr const char* Sides = "%1$s × %2$s";
    return Message(Sides, sides);
}

// The largest n from 3 to MaxCodeSide for which fits(n) holds, fits
// holding for every n below one for which it holds; 0 for none.
template <class Fits>
int Most(const Fits& fits) {
    constexpr int Least = 3;
    if (!fits(Least)) return 0;
    int low = Least;
    int high = MaxCodeSide;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

}  // namespace

BookletRefusal RefuseShapedBooklet(const BookletLayout& layout, bool answers, bool marks, Shape shape, int width,
                                   int height, int wallWidth) {
    std::vector<Pages> kinds = PagesOf(layout, answers, marks);
    // The doorways face the same ways at every size of a shape.
    const bool upright = marks && DoorwaysUpright(*MakeShapedGrid(shape, 3, 3));
    for (Pages& pages : kinds) pages.options.marksUpright = upright;
    const auto largestCells = [&](const Pages& pages, int w, int h) {
        return LargestCellPoints(layout.paper, pages.grid, ShapedPictureSize(shape, w, h), wallWidth, pages.options) /
               PointsPerMm;
    };
    const auto fits = [&](int w, int h) {
        for (const Pages& pages : kinds)
            if (largestCells(pages, w, h) < MinCellMm - 1e-9) return false;
        return true;
    };
    // The width asked for where a maze of it fits at all, else the widest
    // that does; then the most of the other side.
    const auto largestMaze = [&] {
        const int w = std::min(width, std::max(3, Most([&](int n) { return fits(n, 3); })));
        return ShapeSides(shape, w, std::max(3, Most([&](int n) { return fits(w, n); })));
    };
    const double cellMm = layout.cellPoints / PointsPerMm;
    const double wallMm = layout.wallPoints / PointsPerMm;
    for (const Pages& pages : kinds) {
        const double largest = largestCells(pages, width, height);
        const Message where = PageWords(layout.paper, pages.grid, pages.answers);
        if (layout.cellPoints > 0) {
            if (cellMm > largest + 1e-9)
                return {BookletSetting::Cells,
                        Message("セルが %1$s の%3$sの迷路は %4$sに収まりません。収まる最大のセルは %2$s です",
                                {MillimetreText(cellMm), MillimetreText(largest)},
                                {ShapeSides(shape, width, height), where})};
        } else if (largest < MinCellMm - 1e-9) {
            return {BookletSetting::Pages,
                    Message("%3$sでは%2$sの迷路のセルが %1$s になり、1 mm に足りません。このページでセルが 1 mm "
                            "の最大の迷路は%4$sです",
                            {MillimetreText(largest)}, {ShapeSides(shape, width, height), where, largestMaze()})};
        }
        const double cell = layout.cellPoints > 0 ? cellMm : largest;
        if (layout.wallPoints > 0 && wallMm > cell / 2 + 1e-9)
            return {BookletSetting::Walls, Message("%1$s の壁は %2$s のセルの半分より太く、通路をふさぎます",
                                                      {MillimetreText(wallMm), MillimetreText(cell)})};
    }
    return {};
}

BookletRefusal RefuseBooklet(const BookletLayout& layout, bool answers, bool marks, int rows, int columns,
                             int wallWidth) {
    const std::string size = std::to_string(columns) + " × " + std::to_string(rows);
    const std::vector<Pages> kinds = PagesOf(layout, answers, marks);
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
