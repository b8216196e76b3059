// A booklet's refusals: the setting each is about, its reason word for word,
// and the largest maze or cells a reason names fitting while one more does not.
#include <gtest/gtest.h>

#include <string>

#include "maze/booklet_fit.h"
#include "maze/booklet_layout.h"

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
