// Every format read back by a program that nobody here wrote: the SVG
// rendered by rsvg-convert, the PDF measured by pdfinfo, rendered by
// pdftoppm and read by pdftotext and pdffonts, every PNG decoded by cairo's
// reader. The pixels where walls stand must be the wall colour, those where
// the walls are open must not, and the answer's cells the answer colour.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <tuple>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "maze/cairo_formats.h"
#include "maze/drawing.h"
#include "maze/errors.h"
#include "maze/grid.h"
#include "maze/random.h"
#include "maze/run.h"
#include "maze/svg.h"
#include "maze_walls.h"
#include "random_maze.h"
#include "readback.h"
#include "file_limit.h"
#include "temp_dir.h"
#include "thrown_text.h"

namespace {

using test::RandomMaze;
using test::ThrownText;
namespace fs = std::filesystem;
using maze::MazePicture;
using maze::PicturePoint;
using maze::ReferenceDevice;
using maze::TMaze;
using test::Edge;
using test::MakeEdge;
using test::Point;

constexpr ReferenceDevice At96Dpi{};
constexpr int S = maze::CellSize;

using test::DecodePng;
using test::FromBgr;
using test::Image;
using test::Near;
using test::Occurrences;
using test::PageCount;
using test::PageSizes;
using test::PageTexts;
using test::PixelsShowTheMaze;
using test::Quote;
using test::ReadText;
using test::Rgba;
using test::RunTool;
using test::Text;

struct Sample {
    TMaze grid;
    std::vector<maze::GridCell> path;
    std::vector<PicturePoint> points;
};

Sample MakeSample(int rows, int cols, std::uint64_t seed) {
    Sample s{RandomMaze(rows, cols, seed), {}, {}};
    s.path = maze::FindAnswerPath(s.grid);
    s.points = maze::AnswerPolyline(s.grid, s.path);
    return s;
}

constexpr std::uint32_t Blue = 0x00933A1F;    // 1f3a93
constexpr std::uint32_t Orange = 0x0000A5FF;  // ffa500

// ---------------------------------------------------------------- SVG

TEST(SvgRenderTest, RsvgDrawsTheWallsAndTheAnswer) {
    test::TempDir temp;
    for (const auto& [rows, cols] : {std::pair{3, 3}, std::pair{10, 10}, std::pair{23, 37}, std::pair{100, 100}}) {
        for (const bool withAnswer : {false, true}) {
            SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(cols) + (withAnswer ? ", answer" : ""));
            const Sample s = MakeSample(rows, cols, 3);
            const MazePicture picture{s.grid, {Blue, 1, Orange}, withAnswer ? &s.points : nullptr, At96Dpi};
            const fs::path svg = temp.Path() / "maze.svg";
            maze::SaveMazeSvg(picture, svg.string());
            // Two pixels a unit, so that a wall of one unit covers whole pixels.
            const fs::path png = temp.Path() / "maze.png";
            ASSERT_TRUE(RunTool(MAZE_RSVG_CONVERT, "-w " + std::to_string(2 * cols * S) + " -h " +
                                                   std::to_string(2 * rows * S) + " " + Quote(svg.string()),
                            png));
            const Image image = DecodePng(png);
            EXPECT_EQ(image.width, 2 * cols * S);
            EXPECT_TRUE(PixelsShowTheMaze(image, s.grid, {2, 0}, Blue, withAnswer ? &s.path : nullptr, Orange));
            EXPECT_EQ(image.At(1, 1).a, 0) << "no background of its own";
        }
    }
}

// ---------------------------------------------------------------- PNG

struct PngCase {
    const char* name;
    int rows, cols, dpi, wallWidth;
    bool transparent;
    bool answer;
};

void PrintTo(const PngCase& c, std::ostream* out) { *out << c.name; }

class PngTest : public testing::TestWithParam<PngCase> {};

TEST_P(PngTest, DecodedPixelsShowTheMaze) {
    const PngCase& c = GetParam();
    const Sample s = MakeSample(c.rows, c.cols, 4);
    const MazePicture picture{s.grid, {Blue, c.wallWidth, Orange}, c.answer ? &s.points : nullptr, At96Dpi};
    test::TempDir temp;
    const fs::path png = temp.Path() / "maze.png";
    maze::SaveMazePng(picture, {c.dpi, c.transparent}, png.string());
    const Image image = DecodePng(png);
    const maze::PictureSize expected = maze::PngPixelSize(s.grid, c.dpi);
    EXPECT_EQ(image.width, expected.width);
    EXPECT_EQ(image.height, expected.height);
    EXPECT_EQ(expected.width, static_cast<int>(std::ceil(c.cols * S * c.dpi / 96.0)));
    // The writer puts a unit's lines on whole pixels by half a pixel's shift.
    EXPECT_TRUE(PixelsShowTheMaze(image, s.grid, {c.dpi / 96.0, 0.5}, Blue, c.answer ? &s.path : nullptr, Orange));
    const Rgba corner = image.At(2, 2);
    if (c.transparent) {
        EXPECT_EQ(corner.a, 0);
    } else {
        EXPECT_TRUE(Near(corner, {255, 255, 255, 255})) << Text(corner);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Images, PngTest,
    testing::Values(PngCase{"TenByTenAt96", 10, 10, 96, 1, false, false},
                    PngCase{"AnswerAt96", 23, 37, 96, 2, false, true},
                    PngCase{"TransparentAnswer", 12, 15, 96, 2, true, true},
                    PngCase{"At192", 30, 20, 192, 1, false, true},
                    PngCase{"At300Wide", 10, 40, 288, 1, true, false},
                    PngCase{"ThreeByThree", 3, 3, 96, 2, false, true}),
    [](const testing::TestParamInfo<PngCase>& param) { return std::string(param.param.name); });

TEST(PngTest, PixelSizeScalesFrom96Dpi) {
    EXPECT_EQ(maze::PngPixelSize(10, 10, 96).width, 150);
    EXPECT_EQ(maze::PngPixelSize(10, 12, 300).width, 563);  // 180 * 300 / 96 = 562.5, rounded up
    EXPECT_EQ(maze::PngPixelSize(10, 12, 300).height, 469);
    EXPECT_EQ(maze::PngPixelSize(2184, 2184, 96).height, 32760);
}

// ---------------------------------------------------------------- PDF

TEST(PdfTest, PageIsThePicturesSizeAndRendersTheMaze) {
    test::TempDir temp;
    for (const auto& [rows, cols] : {std::pair{10, 10}, std::pair{12, 15}, std::pair{40, 23}}) {
        for (const bool withAnswer : {false, true}) {
            SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(cols) + (withAnswer ? ", answer" : ""));
            const Sample s = MakeSample(rows, cols, 6);
            const MazePicture picture{s.grid, {Blue, 1, Orange}, withAnswer ? &s.points : nullptr, At96Dpi};
            const fs::path pdf = temp.Path() / "maze.pdf";
            maze::SaveMazePdf(picture, pdf.string());
            const auto sizes = PageSizes(pdf, 1);
            ASSERT_EQ(sizes.size(), 1u);
            // 15 units a cell at 96 dpi: 11.25 points, to the frame's 0.01 mm.
            EXPECT_NEAR(sizes[0].first, cols * 11.25, 0.03);
            EXPECT_NEAR(sizes[0].second, rows * 11.25, 0.03);
            const maze::PageSize page = maze::PdfPageSize(rows, cols, At96Dpi);
            EXPECT_NEAR(sizes[0].first, page.width, 0.01);
            EXPECT_EQ(PageCount(pdf), 1);

            // At 192 dpi a unit is two pixels.
            const fs::path png = temp.Path() / "page.png";
            ASSERT_TRUE(RunTool(MAZE_PDFTOPPM, "-r 192 -png -singlefile " + Quote(pdf.string()), png));
            EXPECT_TRUE(PixelsShowTheMaze(DecodePng(png), s.grid, {2, 0}, Blue, withAnswer ? &s.path : nullptr, Orange));
        }
    }
}

// ---------------------------------------------------------------- booklet

const maze::Moment kMoment{2024, 2, 3, 16, 5, 6};
const std::string kStamp = "20240203160506";

// A run of count mazes into a booklet, as mazegen makes it.
fs::path RunBooklet(const test::TempDir& dir, int count, std::string_view paper, int perPage, bool answers,
                    int side = 10) {
    maze::RunSettings settings;
    settings.width = side;
    settings.height = side;
    settings.count = count;
    settings.format.suffix = ".pdf";
    maze::BookletSettings booklet;
    booklet.paper = *maze::FindPaper(paper);
    booklet.grid = *maze::FindSlotGrid(perPage);
    booklet.answers = answers;
    booklet.stamp = kStamp;
    settings.document = [booklet](const std::string& name) { return maze::MakeBooklet(booklet, name); };
    maze::RunEnvironment environment;
    environment.seed = [] { return std::uint64_t{11}; };
    maze::RunMazes(settings, dir.Folder(), kMoment, environment);
    return dir.Path() / (kStamp + ".pdf");
}

TEST(BookletTest, PagesForEachLayoutWithAndWithoutAnswers) {
    const struct {
        int perPage;
        int pages;
    } layouts[] = {{1, 20}, {2, 10}, {4, 5}, {6, 4}};
    for (const auto& layout : layouts) {
        for (const bool answers : {false, true}) {
            SCOPED_TRACE(std::to_string(layout.perPage) + " a page" + (answers ? ", answers" : ""));
            test::TempDir dir;
            const fs::path pdf = RunBooklet(dir, 20, "a4", layout.perPage, answers);
            EXPECT_EQ(dir.Entries(), std::vector<std::string>{kStamp + ".pdf"}) << "one file for the whole run";
            const int expected = answers ? 2 * layout.pages : layout.pages;
            EXPECT_EQ(PageCount(pdf), expected);
            maze::BookletSettings settings;
            settings.grid = *maze::FindSlotGrid(layout.perPage);
            settings.answers = answers;
            EXPECT_EQ(maze::BookletPages(20, settings), expected);
        }
    }
}

TEST(BookletTest, PaperSizes) {
    for (const auto& [paper, width, height] : {std::tuple{"a4", 595.276, 841.89},
                                               std::tuple{"letter", 612.0, 792.0}}) {
        SCOPED_TRACE(width);
        test::TempDir dir;
        const fs::path pdf = RunBooklet(dir, 3, paper, 2, true);
        const auto sizes = PageSizes(pdf, 4);
        ASSERT_EQ(sizes.size(), 4u);
        for (const auto& size : sizes) {
            EXPECT_NEAR(size.first, width, 0.01);
            EXPECT_NEAR(size.second, height, 0.01);
        }
    }
}

TEST(BookletTest, CaptionsNameEachMazeAndTheStampAnswersInTheSameOrder) {
    test::TempDir dir;
    const fs::path pdf = RunBooklet(dir, 20, "a4", 4, true);
    const std::vector<std::string> pages = PageTexts(pdf);
    ASSERT_EQ(pages.size(), 10u);
    for (int page = 0; page < 10; ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        // Pages 1 to 5 hold mazes 1 to 20, four a page; pages 6 to 10 their answers.
        for (int slot = 0; slot < 4; ++slot) {
            const int number = (page % 5) * 4 + slot + 1;
            EXPECT_EQ(Occurrences(pages[static_cast<std::size_t>(page)], "No. " + std::to_string(number) + "\n") +
                          Occurrences(pages[static_cast<std::size_t>(page)], "No. " + std::to_string(number) + " "),
                      1)
                << pages[static_cast<std::size_t>(page)];
        }
        EXPECT_EQ(Occurrences(pages[static_cast<std::size_t>(page)], kStamp), 4);
    }
    EXPECT_EQ(maze::BookletCaption(7, kStamp), "No. 7  " + kStamp);
}

TEST(BookletTest, CaptionFontIsEmbeddedAndShowsJapanese) {
    test::TempDir dir;
    const fs::path pdf = RunBooklet(dir, 2, "letter", 1, false);
    const fs::path out = dir.Path() / "fonts.txt";
    ASSERT_TRUE(RunTool(MAZE_PDFFONTS, Quote(pdf.string()), out));
    const std::string fonts = ReadText(out);
    // Name, type, encoding, then "yes" for embedded.
    EXPECT_NE(fonts.find("+IPAGothic"), std::string::npos) << fonts;
    std::istringstream lines(fonts);
    for (std::string line; std::getline(lines, line);)
        if (line.find("IPAGothic") != std::string::npos) {
            EXPECT_NE(line.find(" yes "), std::string::npos) << line;
        }
}

// Rendered at 72 dpi, a pixel a point: the maze of a one-a-page booklet
// fills the printable width inside the margins, and answer pages alone show
// the answer colour.
TEST(BookletTest, MazeFillsThePrintableAreaAndAnswersFollow) {
    test::TempDir dir;
    const fs::path pdf = RunBooklet(dir, 2, "a4", 1, true, 30);
    const auto render = [&](int page) {
        const fs::path png = dir.Path() / ("page" + std::to_string(page) + ".png");
        EXPECT_TRUE(RunTool(MAZE_PDFTOPPM, "-r 72 -png -singlefile -f " + std::to_string(page) + " -l " +
                                           std::to_string(page) + " " + Quote(pdf.string()),
                        png));
        return DecodePng(png);
    };
    const double margin = 15 / 25.4 * 72;
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const Image image = render(page);
        ASSERT_NEAR(image.width, 595.276, 1);
        int left = image.width, right = -1, top = image.height, bottom = -1, red = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const Rgba p = image.At(x, y);
                if (p.r > 200 && p.g < 80 && p.b < 80) ++red;
                if (p.r + p.g + p.b > 600) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        EXPECT_GE(left, static_cast<int>(margin) - 1);
        EXPECT_LE(right, image.width - static_cast<int>(margin) + 1);
        EXPECT_GE(top, static_cast<int>(margin) - 1);
        EXPECT_LE(bottom, image.height - static_cast<int>(margin) + 1);
        // A square maze on portrait paper takes the whole printable width.
        EXPECT_NEAR(right - left, image.width - 2 * margin, 3);
        if (page <= 2) {
            EXPECT_EQ(red, 0);
        } else {
            EXPECT_GT(red, 100);
        }
    }
}

// ---------------------------------------------------------------- write errors

TEST(CairoWriteErrorTest, EachFormatRaisesTheFileLayersErrors) {
    test::TempDir temp;
    const Sample s = MakeSample(30, 30, 1);
    const MazePicture picture{s.grid, {}, &s.points, At96Dpi};
    const std::string missing = temp.Folder() + "missing/maze";
    const struct {
        const char* name;
        std::function<void(const std::string&)> save;
    } formats[] = {
        {"png", [&](const std::string& name) { maze::SaveMazePng(picture, {}, name); }},
        {"pdf", [&](const std::string& name) { maze::SaveMazePdf(picture, name); }},
        {"booklet",
         [&](const std::string& name) {
             maze::BookletSettings settings;
             settings.answers = true;
             const auto booklet = maze::MakeBooklet(settings, name);
             for (int i = 1; i <= 3; ++i) booklet->AddMaze(s.grid, i);
             booklet->Finish();
         }},
    };
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        EXPECT_EQ(ThrownText<maze::EFCreateError>([&] { format.save(missing); }),
                  "ファイル " + missing + " を作成できません");
        // Files can grow only to 100 bytes: the write goes through in part, then fails.
        const std::string cut = temp.Folder() + "cut." + format.name;
        EXPECT_EQ(test::WithFileSizeLimit(100, [&] { return ThrownText<maze::EWriteError>([&] { format.save(cut); }); }),
                  "ストリームへの書き込みエラー");
    }
}

}  // namespace
