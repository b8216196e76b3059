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
#include "maze/formats.h"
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

// The chunks of a PNG file by type, each chunk's data.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> PngChunks(const std::vector<std::uint8_t>& png) {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> chunks;
    const auto be32 = [&png](std::size_t at) {
        return (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) | (std::uint32_t{png[at + 2]} << 8) |
               png[at + 3];
    };
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = be32(at);
        const auto data = png.begin() + static_cast<std::ptrdiff_t>(at + 8);
        chunks.emplace_back(std::string(png.begin() + static_cast<std::ptrdiff_t>(at + 4), data),
                            std::vector<std::uint8_t>(data, data + static_cast<std::ptrdiff_t>(length)));
        at += 12 + length;
    }
    return chunks;
}

// The image says its resolution: pixels a metre in both directions, before
// its pixels.
TEST(PngTest, PhysChunkGivesTheDpi) {
    const Sample s = MakeSample(10, 12, 3);
    const MazePicture picture{s.grid, {}, nullptr, At96Dpi};
    for (const auto& [dpi, perMetre] : {std::pair{96, 3780u}, std::pair{300, 11811u}, std::pair{72, 2835u},
                                        std::pair{10, 394u}, std::pair{2400, 94488u}}) {
        SCOPED_TRACE(dpi);
        const auto chunks = PngChunks(maze::EncodeMazePng(picture, {dpi, false}));
        ASSERT_FALSE(chunks.empty());
        EXPECT_EQ(chunks.front().first, "IHDR");
        EXPECT_EQ(chunks.back().first, "IEND");
        const auto phys = std::find_if(chunks.begin(), chunks.end(), [](const auto& c) { return c.first == "pHYs"; });
        const auto idat = std::find_if(chunks.begin(), chunks.end(), [](const auto& c) { return c.first == "IDAT"; });
        ASSERT_NE(phys, chunks.end());
        EXPECT_LT(phys, idat);
        const std::vector<std::uint8_t> expected = {
            static_cast<std::uint8_t>(perMetre >> 24), static_cast<std::uint8_t>(perMetre >> 16),
            static_cast<std::uint8_t>(perMetre >> 8),  static_cast<std::uint8_t>(perMetre),
            static_cast<std::uint8_t>(perMetre >> 24), static_cast<std::uint8_t>(perMetre >> 16),
            static_cast<std::uint8_t>(perMetre >> 8),  static_cast<std::uint8_t>(perMetre),
            1};  // the unit: the metre
        EXPECT_EQ(phys->second, expected);
    }
}

// However the image is cut into bands, the file is the same.
TEST(PngTest, BandsOfAnyHeightMakeTheSameFile) {
    const Sample s = MakeSample(31, 23, 9);
    for (const bool transparent : {false, true}) {
        for (const int dpi : {96, 137}) {
            SCOPED_TRACE(std::to_string(dpi) + (transparent ? " dpi, transparent" : " dpi"));
            const MazePicture picture{s.grid, {Blue, 3, Orange}, &s.points, At96Dpi};
            const maze::PictureSize pixels = maze::PngPixelSize(s.grid, dpi);
            const auto whole = maze::EncodeMazePng(picture, {dpi, transparent}, pixels.height);
            for (const int band : {1, 2, 7, 15, 64, 0}) {
                SCOPED_TRACE("band " + std::to_string(band));
                EXPECT_TRUE(maze::EncodeMazePng(picture, {dpi, transparent}, band) == whole);
            }
        }
    }
}

// The bands draw each wall from the grid; the image is the one cairo makes
// of the drawing's wall runs, the source of every format.
TEST(PngTest, PixelsAreThoseOfTheWholeDrawing) {
    for (const auto& [dpi, width] : {std::pair{96, 1}, std::pair{150, 2}, std::pair{40, 5}}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi, width " + std::to_string(width));
        const Sample s = MakeSample(27, 41, 5);
        const MazePicture picture{s.grid, {Blue, width, Orange}, &s.points, At96Dpi};
        test::TempDir temp;
        const fs::path png = temp.Path() / "maze.png";
        maze::SaveMazePng(picture, {dpi, false}, png.string());
        const Image image = DecodePng(png);

        const maze::PictureSize pixels = maze::PngPixelSize(s.grid, dpi);
        std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height), cairo_surface_destroy);
        cairo_t* cr = cairo_create(surface.get());
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_translate(cr, 0.5, 0.5);
        cairo_scale(cr, dpi / 96.0, dpi / 96.0);
        maze::ForEachWallRun(s.grid, cr, [](cairo_t* c, int x0, int y0, int x1, int y1) {
            cairo_move_to(c, x0 * S, y0 * S);
            cairo_line_to(c, x1 * S, y1 * S);
            return c;
        });
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        cairo_set_source_rgb(cr, 0x1f / 255.0, 0x3a / 255.0, 0x93 / 255.0);
        cairo_stroke(cr);
        cairo_move_to(cr, s.points.front().x, s.points.front().y);
        for (const PicturePoint& p : s.points) cairo_line_to(cr, p.x, p.y);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgb(cr, 1, 0xa5 / 255.0, 0);
        cairo_stroke(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface.get());

        ASSERT_EQ(image.width, pixels.width);
        ASSERT_EQ(image.height, pixels.height);
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        int differing = 0;
        for (int y = 0; y < pixels.height; ++y) {
            for (int x = 0; x < pixels.width; ++x) {
                std::uint32_t v;
                std::memcpy(&v, data + y * stride + 4 * x, 4);
                const Rgba want{static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                                static_cast<int>(v & 0xFF), 255};
                const Rgba got = image.At(x, y);
                // Lines cut at other places may round a pixel's coverage
                // the other way, by one level at most.
                const bool near = std::abs(got.r - want.r) <= 1 && std::abs(got.g - want.g) <= 1 &&
                                  std::abs(got.b - want.b) <= 1;
                if (!near && differing++ < 5) ADD_FAILURE() << "pixel " << x << ", " << y << ": " << Text(got) << " for " << Text(want);
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

// ---------------------------------------------------------------- the table

TEST(FormatTableTest, EveryFormatByNameWithItsSuffix) {
    std::vector<std::string> names, suffixes;
    for (const maze::PictureFormat* format : maze::Formats()) {
        names.emplace_back(format->name);
        suffixes.emplace_back(format->suffix);
        EXPECT_EQ(maze::FindFormat(format->name), format);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"wmf", "svg", "pdf", "png"}));
    EXPECT_EQ(suffixes, (std::vector<std::string>{".wmf", ".svg", ".pdf", ".png"}));
    EXPECT_EQ(&maze::MetafileFormat(), maze::FindFormat("wmf"));
    EXPECT_EQ(maze::FindFormat("gif"), nullptr);
    EXPECT_TRUE(maze::FindFormat("png")->raster);
    EXPECT_FALSE(maze::FindFormat("pdf")->raster);
    EXPECT_TRUE(maze::FindFormat("pdf")->booklet);
    EXPECT_FALSE(maze::FindFormat("svg")->booklet);
}

// Every writer refuses the picture its format cannot hold with the size
// error, the table's reason in its text; one size larger fits.
TEST(FormatTableTest, EachWriterRaisesTheSizeErrorTheTableGives) {
    const struct {
        const char* format;
        int rows, cols;
        maze::FormatOptions options;
        const char* message;
        int fitRows, fitCols;  // a size that fits
    } cases[] = {
        {"wmf", 3, 2185, {}, "maze of 3 rows and 2185 columns is too large for the metafile's 16-bit coordinates", 3, 2184},
        {"svg", 2185, 3, {}, "maze of 2185 rows and 3 columns is too large: a 3 × 2185 maze is more than 2184 cells a side",
         2184, 3},
        {"pdf", 10, 1281, {},
         "maze of 10 rows and 1281 columns is too large: the page of a 1281 × 10 maze would be more than 14400 points "
         "(200 inches) a side",
         10, 1280},
        {"png", 10, 500, {2400, false},
         "maze of 10 rows and 500 columns is too large: a 500 × 10 maze at 2400 dpi is 187500 × 3750 pixels, beyond "
         "the limit of 32767 pixels a side and 100000000 in all",
         10, 53},
        {"png", 700, 700, {96, true},
         "maze of 700 rows and 700 columns is too large: a 700 × 700 maze at 96 dpi is 10500 × 10500 pixels, beyond "
         "the limit of 32767 pixels a side and 100000000 in all",
         666, 666},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const maze::PictureFormat& format = *maze::FindFormat(c.format);
        TMaze grid;
        maze::MakeMaze(grid, c.rows, c.cols);
        const MazePicture picture{grid, {}, nullptr, At96Dpi};
        EXPECT_EQ(ThrownText<maze::EMazeTooLarge>([&] { format.prepare(picture, c.options); }), c.message);
        EXPECT_FALSE(format.refusal(c.rows, c.cols, c.options).empty());
        EXPECT_EQ(format.refusal(c.fitRows, c.fitCols, c.options), "");
    }
    // The encoders themselves check too.
    TMaze wide;
    maze::MakeMaze(wide, 10, 1281);
    const MazePicture widePicture{wide, {}, nullptr, At96Dpi};
    EXPECT_FALSE(ThrownText<maze::EMazeTooLarge>([&] { maze::EncodeMazePdf(widePicture); }).empty());
    EXPECT_FALSE(ThrownText<maze::EMazeTooLarge>([&] { maze::EncodeMazePng(widePicture, {2400, false}); }).empty());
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
    settings.answers = answers;
    settings.format = maze::FindFormat("pdf");
    settings.booklet = maze::BookletLayout{*maze::FindPaper(paper), *maze::FindSlotGrid(perPage)};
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
            settings.layout.grid = *maze::FindSlotGrid(layout.perPage);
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

// With a difficulty the captions carry each maze's rating as stars, on the
// answer pages as on their mazes; pdftotext reads them back from the font.
TEST(BookletTest, RatedRunCaptionsShowTheRatingAsStars) {
    test::TempDir dir;
    maze::RunSettings settings;
    settings.width = 20;
    settings.height = 20;
    settings.count = 3;
    settings.difficulty = 3;
    settings.answers = true;
    settings.format = maze::FindFormat("pdf");
    settings.booklet = maze::BookletLayout{*maze::FindPaper("a4"), *maze::FindSlotGrid(1)};
    maze::RunEnvironment environment;
    environment.seed = [] { return std::uint64_t{5}; };
    maze::RunMazes(settings, dir.Folder(), kMoment, environment);
    const std::vector<std::string> pages = PageTexts(dir.Path() / (kStamp + ".pdf"));
    ASSERT_EQ(pages.size(), 6u);
    for (std::size_t page = 0; page < 6; ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        // pdftotext breaks the caption at its wide gaps: read it without them.
        std::string text;
        for (const char c : pages[page])
            if (c != ' ' && c != '\n') text += c;
        EXPECT_EQ(Occurrences(text, "No." + std::to_string(page % 3 + 1) + "★★★☆☆" + kStamp), 1) << pages[page];
    }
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
             const auto booklet = maze::MakeBooklet(settings, maze::OpenFile, name);
             for (int i = 1; i <= 3; ++i) booklet->AddMaze(s.grid, i, maze::CarvedMaze{maze::TRandom(7), {}, 0});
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
