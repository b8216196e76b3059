// A booklet's refusals: the setting each is about, its reason word for word,
// and the largest maze or cells a reason names fitting while one more does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "maze/booklet_fit.h"
#include "maze/booklet_layout.h"
#include "maze/grids/shaped_maze.h"

namespace {

using maze::BookletLayout;
using maze::BookletSetting;
using maze::PointsPerMm;

BookletLayout On(std::string_view paper, int perPage) {
    BookletLayout layout;
    layout.paper = *maze::FindPaper(paper);
    layout.grid = *maze::FindSlotGrid(perPage);
    return layout;
}

TEST(BookletFitTest, RefusalsNameTheirSettingAndReason) {
    BookletLayout cells = On("a5", 1);
    cells.cellPoints = 5 * PointsPerMm;
    BookletLayout answers = On("a4", 2);
    answers.answerGrid = maze::FindAnswerSlotGrid(9);
    answers.cellPoints = 6 * PointsPerMm;
    BookletLayout walls = On("a4", 1);
    walls.cellPoints = 4 * PointsPerMm;
    walls.wallPoints = 2.5 * PointsPerMm;
    BookletLayout landscape = On("b5", 6);
    landscape.paper = maze::Landscape(landscape.paper);
    const struct {
        BookletLayout layout;
        bool answers;
        int rows, columns;
        BookletSetting setting;
        std::string reason;
    } cases[] = {
        {cells, false, 30, 40, BookletSetting::Cells,
         "セルが 5 mm の 40 × 30 の迷路は a5（1 ページ 1 個）に収まりません。収まる最大のセルは 3.09 mm です"},
        {answers, true, 10, 30, BookletSetting::Cells,
         "セルが 6 mm の 30 × 10 の迷路は a4（1 ページ答え 9 個）に収まりません。収まる最大のセルは 1.94 mm です"},
        {walls, false, 10, 10, BookletSetting::Walls, "2.5 mm の壁は 4 mm のセルの半分より太く、通路をふさぎます"},
        {On("a4", 1), false, 1000, 1000, BookletSetting::Pages,
         "a4（1 ページ 1 個）では 1000 × 1000 の迷路のセルが 0.18 mm になり、1 mm に足りません。このページでセルが "
         "1 mm の最大の迷路は 181 × 262 です"},
        {landscape, false, 500, 500, BookletSetting::Pages,
         "b5 横向き（1 ページ 6 個）では 500 × 500 の迷路のセルが 0.13 mm になり、1 mm に足りません。このページで"
         "セルが 1 mm の最大の迷路は 72 × 67 です"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const maze::BookletRefusal refusal = maze::RefuseBooklet(c.layout, c.answers, false, c.rows, c.columns, 1);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal.setting, c.setting);
        EXPECT_EQ(refusal.reason.Text(), c.reason);
    }
    EXPECT_FALSE(maze::RefuseBooklet(On("a4", 4), true, true, 30, 40, 1));
}

// The largest maze named fits; a column or a row more does not.
TEST(BookletFitTest, LargestMazeNamedFitsAndOneMoreDoesNot) {
    BookletLayout layout = On("letter", 2);
    layout.answerGrid = maze::FindAnswerSlotGrid(9);
    layout.title = "t";
    layout.nameLine = true;
    const maze::BookletRefusal refusal = maze::RefuseBooklet(layout, true, true, 2184, 2184, 1);
    ASSERT_TRUE(refusal);
    // "... 最大の迷路は 56 × 70 です", read without the C library's scanf,
    // which on Windows takes its format in the locale's code page.
    const std::string text = refusal.reason.Text();
    const std::string lead = "最大の迷路は ";
    const std::size_t at = text.find(lead);
    ASSERT_NE(at, std::string::npos) << text;
    const std::string size = text.substr(at + lead.size());
    const int columns = std::stoi(size);
    const int rows = std::stoi(size.substr(size.find("× ") + std::string("× ").size()));
    EXPECT_FALSE(maze::RefuseBooklet(layout, true, true, rows, columns, 1));
    EXPECT_TRUE(maze::RefuseBooklet(layout, true, true, rows, columns + 1, 1));
    EXPECT_TRUE(maze::RefuseBooklet(layout, true, true, rows + 1, columns, 1));
}

}  // namespace

namespace {

// The numbers of a text, in order.
std::vector<int> NumbersOf(const std::string& text) {
    std::vector<int> numbers;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] < '0' || text[at] > '9') {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        numbers.push_back(std::stoi(text.substr(at, end - at)));
        at = end;
    }
    return numbers;
}

// A shaped maze's refusal names the sides asked for in the shape's words,
// and the largest maze it names fits while one more of its second side does
// not, its first side the one asked for where that fits at all.
TEST(BookletFitTest, ShapedRefusalsNameTheSidesAskedFor) {
    BookletLayout cells = On("a4", 1);
    cells.cellPoints = 30 * PointsPerMm;
    BookletLayout six = On("b5", 6);
    six.answerGrid = maze::FindAnswerSlotGrid(9);
    const struct {
        BookletLayout layout;
        maze::Shape shape;
        int width, height;
        bool marks;
        BookletSetting setting;
        std::string reason;
        int largestWidth;  // of the largest maze named, 0 for none
    } cases[] = {
        {On("a4", 1), maze::Shape::Hex, 200, 200, false, BookletSetting::Pages,
         "a4（1 ページ 1 個）では六角形 200 列 × 200 行の迷路のセルが 0.86 mm になり、1 mm に足りません。このページでセルが "
         "1 mm の最大の迷路は六角形 172 列 × 289 行です",
         172},
        {On("a4", 1), maze::Shape::Circle, 8, 200, false, BookletSetting::Pages,
         "a4（1 ページ 1 個）では輪 200 本（内側の輪に 8 個）の迷路のセルが 0.44 mm になり、1 mm に足りません。このページでセルが "
         "1 mm の最大の迷路は輪 88 本（内側の輪に 8 個）です",
         8},
        {six, maze::Shape::Triangle, 60, 100, true, BookletSetting::Pages, "", 60},
        {cells, maze::Shape::Hex, 20, 20, false, BookletSetting::Cells,
         "セルが 30 mm の六角形 20 列 × 20 行の迷路は a4（1 ページ 1 個）に収まりません。収まる最大のセルは 8.41 mm です", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(maze::ShapeName(c.shape)) + " " + std::to_string(c.width) + " x " + std::to_string(c.height));
        const bool answers = c.layout.answerGrid.has_value();
        const maze::BookletRefusal refusal =
            maze::RefuseShapedBooklet(c.layout, answers, c.marks, c.shape, c.width, c.height, 1);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal.setting, c.setting);
        const std::string text = refusal.reason.Text();
        if (!c.reason.empty()) {
            EXPECT_EQ(text, c.reason);
        }
        if (c.largestWidth == 0) continue;
        const std::string lead = "最大の迷路は";
        ASSERT_NE(text.find(lead), std::string::npos) << text;
        const std::vector<int> named = NumbersOf(text.substr(text.find(lead)));
        ASSERT_EQ(named.size(), 2u) << text;
        // The circle's words give the rings first.
        const int width = c.shape == maze::Shape::Circle ? named[1] : named[0];
        const int height = c.shape == maze::Shape::Circle ? named[0] : named[1];
        EXPECT_EQ(width, c.largestWidth);
        EXPECT_FALSE(maze::RefuseShapedBooklet(c.layout, answers, c.marks, c.shape, width, height, 1));
        EXPECT_TRUE(maze::RefuseShapedBooklet(c.layout, answers, c.marks, c.shape, width, height + 1, 1));
    }
    EXPECT_FALSE(maze::RefuseShapedBooklet(On("a4", 4), true, true, maze::Shape::Circle, 12, 20, 1));
}

// The refusal measures a shaped maze as the booklet places it
// (PlaceShapeInSlot, the arrows above and below the triangles): every page's
// cells of the largest maze named are 1 mm at least, and some page's of one
// more of its second side are not.
TEST(BookletFitTest, ShapedRefusalsMeasureTheMazeAsTheBookletPlacesIt) {
    BookletLayout six = On("b5", 6);
    six.answerGrid = maze::FindAnswerSlotGrid(9);
    BookletLayout titled = On("a4", 4);
    titled.title = "Title";
    titled.nameLine = true;
    const struct {
        BookletLayout layout;
        maze::Shape shape;
        int width, height;
    } cases[] = {
        {six, maze::Shape::Triangle, 60, 400},
        {On("a4", 1), maze::Shape::Triangle, 300, 600},
        {titled, maze::Shape::Hex, 40, 400},
        {On("a5", 2), maze::Shape::Circle, 6, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(maze::ShapeName(c.shape)) + " " + std::to_string(c.width) + " x " + std::to_string(c.height));
        const bool answers = c.layout.answerGrid.has_value();
        const maze::BookletRefusal refusal =
            maze::RefuseShapedBooklet(c.layout, answers, true, c.shape, c.width, c.height, 1);
        ASSERT_TRUE(refusal);
        const std::string text = refusal.reason.Text();
        const std::string lead = "最大の迷路は";
        ASSERT_NE(text.find(lead), std::string::npos) << text;
        const std::vector<int> named = NumbersOf(text.substr(text.find(lead)));
        ASSERT_EQ(named.size(), 2u) << text;
        const int width = c.shape == maze::Shape::Circle ? named[1] : named[0];
        const int height = c.shape == maze::Shape::Circle ? named[0] : named[1];
        // The smallest cells of the booklet's pages, as they are placed.
        const auto smallestCellMm = [&](int h) {
            const auto grid = maze::MakeShapedGrid(c.shape, width, h);
            double smallest = 1e9;
            for (const bool answerPage : {false, true}) {
                if (answerPage && !answers) break;
                maze::SlotOptions options;
                options.headingPoints = maze::HeadingPoints(!c.layout.title.empty(), c.layout.nameLine && !answerPage);
                options.marks = true;
                const maze::SlotPlacement place = maze::PlaceShapeInSlot(
                    c.layout.paper, answerPage ? *c.layout.answerGrid : c.layout.grid, 0, *grid, 1, options);
                smallest = std::min(smallest, place.scale * maze::CellSize / PointsPerMm);
            }
            return smallest;
        };
        EXPECT_GE(smallestCellMm(height), maze::MinCellMm - 1e-9) << text;
        EXPECT_LT(smallestCellMm(height + 1), maze::MinCellMm) << text;
    }
}

}  // namespace
