// Every format read back by a program that nobody here wrote: the SVG
// rendered by rsvg-convert, the PDF measured by pdfinfo, rendered by
// pdftoppm and read by pdftotext and pdffonts, every PNG decoded by cairo's
// reader. The pixels where walls stand must be the wall colour, those where
// the walls are open must not, and the answer's cells the answer colour.
#include <cairo.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <tuple>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "maze/cairo_formats.h"
#include "maze/drawing.h"
#include "maze/errors.h"
#include "maze/formats.h"
#include "maze/grid.h"
#include "maze/random.h"
#include "maze/run.h"
#include "maze/save_file.h"
#include "maze/svg.h"
#include "maze/writer.h"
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

// These tests save seeded mazes through the maze library's SVG, PNG, PDF and booklet writers into
// a temporary folder, then judge the files by what comes back out of them. For SVG and PDF,
// RunTool turns the file into a PNG or a text report, while a PNG from the library goes straight
// to DecodePng. PixelsShowTheMaze then compares the decoded pixels with the walls and path of the
// same grid the picture was made from, using a Mapping to get from picture units to pixels. The
// booklet tests go through a whole run of mazes and check page counts, paper sizes, captions,
// fonts and page contents. The last test makes the writers fail and checks the exact error texts.
constexpr ReferenceDevice At96Dpi{};
constexpr int S = maze::CellSize;

// Each writer's picture in memory, or into a file through the file layer.
std::vector<std::uint8_t> EncodePng(const MazePicture& picture, const maze::FormatOptions& options, int bandRows = 0) {
    return maze::EncodePrepared(*maze::PrepareMazePng(picture, options, bandRows));
}
std::vector<std::uint8_t> EncodePdf(const MazePicture& picture) {
    return maze::EncodePrepared(*maze::PrepareMazePdf(picture));
}
void SaveSvg(const MazePicture& picture, const std::string& fileName) {
    maze::SavePrepared(*maze::PrepareMazeSvg(picture), maze::OpenFile, fileName);
}
void SavePng(const MazePicture& picture, const maze::FormatOptions& options, const std::string& fileName) {
    maze::SavePrepared(*maze::PrepareMazePng(picture, options), maze::OpenFile, fileName);
}
void SavePdf(const MazePicture& picture, const std::string& fileName) {
    maze::SavePrepared(*maze::PrepareMazePdf(picture), maze::OpenFile, fileName);
}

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

// Pictures in these tests point at the points held here, so a Sample must outlive the picture made
// from it.
struct Sample {
    TMaze grid;
    std::vector<maze::GridCell> path;
    std::vector<PicturePoint> points;
};

// The order matters: the path is found in the finished grid, and the polyline is built from both.
// The same seed gives the same maze on every run.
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
            SaveSvg(picture, svg.string());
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

// The largest maze and its answer, some 60 MB of SVG: libxml2 with its own
// limits (xmllint) reads the whole file, as it reads no attribute of
// 10,000,000 bytes or more, nor one file of attributes near 1,000,000 bytes
// beyond its first 10,000,000 bytes; rsvg-convert, which takes no file of
// more than 10,000,000 bytes without --unlimited, draws it whole.
TEST(SvgRenderTest, LargestMazeAndItsAnswerAreReadWhole) {
    test::TempDir temp;
    const Sample s = MakeSample(maze::MetafileMaxSide, maze::MetafileMaxSide, 9);
    const MazePicture picture{s.grid, {Blue, 1, Orange}, &s.points, At96Dpi};
    const fs::path svg = temp.Path() / "maze.svg";
    SaveSvg(picture, svg.string());
    ASSERT_GT(fs::file_size(svg), std::uintmax_t{50'000'000});
    const fs::path out = temp.Path() / "out.txt";
    EXPECT_TRUE(RunTool(MAZE_XMLLINT, "--noout " + Quote(svg.string()), out));
    const fs::path png = temp.Path() / "maze.png";
    const std::string side = std::to_string(maze::MetafileMaxSide);
    ASSERT_TRUE(RunTool(MAZE_RSVG_CONVERT, "--unlimited -w " + side + " -h " + side + " " + Quote(svg.string()), png));
    const Image image = DecodePng(png);
    EXPECT_EQ(image.width, maze::MetafileMaxSide);
    EXPECT_EQ(image.height, maze::MetafileMaxSide);
    // A pixel a cell: the last point's cell holds the answer's colour.
    const PicturePoint last = s.points.back();
    const int column = std::min(static_cast<int>(last.x) / S, maze::MetafileMaxSide - 1);
    EXPECT_GT(image.At(column, static_cast<int>(last.y) / S).r, 0) << "the answer reaches the exit";
}

// ---------------------------------------------------------------- PNG

struct PngCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    int rows, cols, dpi, wallWidth;
    bool transparent;
    bool answer;
};

// GoogleTest finds this by its name and argument type and prints the case by name instead of
// dumping its bytes.
void PrintTo(const PngCase& c, std::ostream* out) { *out << c.name; }

class PngTest : public testing::TestWithParam<PngCase> {};

TEST_P(PngTest, DecodedPixelsShowTheMaze) {
    const PngCase& c = GetParam();
    const Sample s = MakeSample(c.rows, c.cols, 4);
    const MazePicture picture{s.grid, {Blue, c.wallWidth, Orange}, c.answer ? &s.points : nullptr, At96Dpi};
    test::TempDir temp;
    const fs::path png = temp.Path() / "maze.png";
    SavePng(picture, {c.dpi, c.transparent}, png.string());
    const Image image = DecodePng(png);
    const maze::PictureSize expected = maze::PngPixelSize(s.grid.Rows(), s.grid.Columns(), c.dpi);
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

// The resolutions are whole multiples of 96, so a unit is 1, 2 or 3 whole pixels and the sampled
// middles stay on the lines.
INSTANTIATE_TEST_SUITE_P(
    Images, PngTest,
    testing::Values(PngCase{"TenByTenAt96", 10, 10, 96, 1, false, false},
                    PngCase{"AnswerAt96", 23, 37, 96, 2, false, true},
                    PngCase{"TransparentAnswer", 12, 15, 96, 2, true, true},
                    PngCase{"At192", 30, 20, 192, 1, false, true},
                    PngCase{"At300Wide", 10, 40, 288, 1, true, false},
                    PngCase{"ThreeByThree", 3, 3, 96, 2, false, true}),
    [](const testing::TestParamInfo<PngCase>& param) { return std::string(param.param.name); });

// The parameterized cases run under the suite name Images/PngTest, so this plain test does not
// clash with their fixture.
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
        const auto chunks = PngChunks(EncodePng(picture, {dpi, false}));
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
            const maze::PictureSize pixels = maze::PngPixelSize(s.grid.Rows(), s.grid.Columns(), dpi);
            const auto whole = EncodePng(picture, {dpi, transparent}, pixels.height);
            for (const int band : {1, 2, 7, 15, 64, 0}) {
                SCOPED_TRACE("band " + std::to_string(band));
                EXPECT_TRUE(EncodePng(picture, {dpi, transparent}, band) == whole);
            }
        }
    }
}

// Lines on whole pixels at every width and dpi: the image holds the
// background, the walls' colour and the answer's and nothing else (with the
// arrows, their edges' blends of the walls' colour alone), as an indexed
// image of 1, 2 or 4 bits a pixel; each wall exactly its width in pixels
// across, the answer at least 1.5 times that, centred in its corridor.
TEST(PngTest, CrispLinesOfTheirFewColoursAtEveryWidthAndDpi) {
    const Sample s = MakeSample(13, 17, 5);
    const Rgba white{255, 255, 255, 255}, blue = FromBgr(Blue), orange = FromBgr(Orange);
    const auto same = [](const Rgba& p, const Rgba& q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; };
    for (const int dpi : {96, 72, 150, 200, 300}) {
        for (int width = 1; width <= 7; ++width) {
            for (const bool answer : {false, true}) {
                for (const bool marks : {false, true}) {
                    SCOPED_TRACE(std::to_string(dpi) + " dpi, width " + std::to_string(width) +
                                 (answer ? ", answer" : "") + (marks ? ", marks" : ""));
                    MazePicture picture{s.grid, {Blue, width, Orange}, answer ? &s.points : nullptr, At96Dpi};
                    picture.marks = marks;
                    const std::vector<std::uint8_t> bytes = EncodePng(picture, {dpi, false});
                    const auto chunks = PngChunks(bytes);
                    ASSERT_EQ(chunks.front().first, "IHDR");
                    EXPECT_EQ(chunks.front().second[9], 3) << "indexed colour";
                    EXPECT_EQ(chunks.front().second[8], marks ? 4 : answer ? 2 : 1) << "bits a pixel";
                    test::TempDir temp;
                    const fs::path file = temp.Path() / "maze.png";
                    std::ofstream(file, std::ios::binary)
                        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
                    const Image image = DecodePng(file);
                    // Every colour counted.
                    int walls = 0, answers = 0, blends = 0, others = 0;
                    for (const Rgba& p : image.pixels) {
                        if (same(p, white)) continue;
                        if (same(p, blue)) {
                            ++walls;
                        } else if (same(p, orange)) {
                            ++answers;
                        } else if (marks && p.r >= blue.r && p.g >= blue.g && p.b >= blue.b) {
                            ++blends;  // between the walls' blue and white
                        } else {
                            ++others;
                        }
                    }
                    EXPECT_GT(walls, 0);
                    EXPECT_EQ(answers > 0, answer);
                    EXPECT_EQ(others, 0);
                    if (!marks) {
                        EXPECT_EQ(blends, 0);
                    }
                    // Across the middle of every wall of the top row: the wall's
                    // run of pixels, exactly its width.
                    const int px = std::max(1, (width * dpi + 48) / 96);
                    const auto run = [&](int x, int y, int dx, int dy, const Rgba& colour) {
                        while (x - dx >= 0 && y - dy >= 0 && same(image.At(x - dx, y - dy), colour)) x -= dx, y -= dy;
                        int n = 0;
                        while (x < image.width && y < image.height && same(image.At(x, y), colour)) ++n, x += dx, y += dy;
                        return n;
                    };
                    const double scale = dpi / 96.0;
                    for (int c = 1; c <= 15; ++c) {
                        const int x = static_cast<int>(((c + 0.5) * S) * scale);
                        const int y = static_cast<int>(S * scale);
                        EXPECT_EQ(run(x, y, 0, 1, blue), px) << "the top outline over column " << c;
                    }
                    // Where the answer runs straight through a cell, across it: 1.5
                    // times the walls; or dashed, where a line so wide would leave
                    // the corridor less than a pixel on either side.
                    std::vector<int> acrossRuns;
                    for (std::size_t i = 1; answer && i + 1 < s.path.size(); ++i) {
                        const maze::GridCell &a = s.path[i - 1], &b = s.path[i], &c = s.path[i + 1];
                        if (a.row != c.row || a.row != b.row) continue;
                        const int x = static_cast<int>((b.column + 0.5) * S * scale);
                        const int y = static_cast<int>((b.row + 0.5) * S * scale);
                        acrossRuns.push_back(run(x, y, 0, 1, orange));
                    }
                    const bool dashed = std::count(acrossRuns.begin(), acrossRuns.end(), 0) > 0;
                    const int cellPx = static_cast<int>(S * scale);
                    const int solid = (3 * px + 1) / 2;
                    if (dashed) {
                        EXPECT_GT(solid, cellPx - px - std::max(2, cellPx / 10)) << "dashed though a solid line fits";
                    }
                    for (const int across : acrossRuns) {
                        if (!dashed) {
                            EXPECT_GE(across, solid);
                        }
                        EXPECT_LE(across, cellPx - px - 1) << "clear of the walls";
                    }
                    if (answer) {
                        EXPECT_FALSE(acrossRuns.empty());
                    }
                    // Dashes leave gaps at some cells' middles: the walls alone then.
                    EXPECT_TRUE(PixelsShowTheMaze(image, s.grid, {scale, 0.5}, Blue,
                                                  answer && !dashed ? &s.path : nullptr,
                                                  dashed ? 0x0000FF00u : Orange));
                }
            }
        }
    }
}

// Small files for what is a few colours: 100 x 100 at 96 dpi in at most
// 20,000 bytes, its answer in 25,000.
TEST(PngTest, IndexedImagesAreSmall) {
    const Sample s = MakeSample(100, 100, 1);
    const MazePicture maze{s.grid, {}, nullptr, At96Dpi};
    const MazePicture answer{s.grid, {}, &s.points, At96Dpi};
    EXPECT_LE(EncodePng(maze, {96, false}).size(), 20'000u);
    EXPECT_LE(EncodePng(answer, {96, false}).size(), 25'000u);
    EXPECT_LE(EncodePng(answer, {96, true}).size(), 25'000u);
}

// ---------------------------------------------------------------- the table

TEST(FormatTableTest, EveryFormatByNameWithItsSuffix) {
    std::vector<std::string> names, suffixes;
    for (const maze::PictureFormat* format : maze::Formats()) {
        names.emplace_back(format->name);
        suffixes.emplace_back(format->suffix);
        EXPECT_EQ(maze::FindFormat(format->name), format);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"wmf", "svg", "json", "pdf", "png"}));
    EXPECT_EQ(suffixes, (std::vector<std::string>{".wmf", ".svg", ".json", ".pdf", ".png"}));
    EXPECT_EQ(&maze::MetafileFormat(), maze::FindFormat("wmf"));
    EXPECT_EQ(maze::FindFormat("gif"), nullptr);
    EXPECT_TRUE(maze::FindFormat("png")->raster);
    EXPECT_FALSE(maze::FindFormat("pdf")->raster);
    EXPECT_TRUE(maze::FindFormat("pdf")->booklet);
    EXPECT_FALSE(maze::FindFormat("svg")->booklet);
    EXPECT_FALSE(maze::FindFormat("json")->booklet);
    EXPECT_TRUE(maze::FindFormat("json")->answerInside);
    EXPECT_FALSE(maze::FindFormat("svg")->answerInside);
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
        {"wmf", 3, 2185, {}, "3 行 × 2185 列の迷路はメタファイルの 16 ビットの座標に収まりません", 3, 2184},
        {"svg", 2185, 3, {}, "2185 行 × 3 列の迷路は大きすぎます: 3 × 2185 の迷路は 1 辺が 2184 セルを超えます", 2184, 3},
        {"json", 3, 2185, {}, "3 行 × 2185 列の迷路は大きすぎます: 2185 × 3 の迷路は 1 辺が 2184 セルを超えます", 3, 2184},
        {"pdf", 10, 1281, {},
         "10 行 × 1281 列の迷路は大きすぎます: 1281 × 10 の迷路のページは 1 辺が 14400 ポイント（200 インチ）を超えます",
         10, 1280},
        {"png", 10, 500, {2400, false},
         "10 行 × 500 列の迷路は大きすぎます: 500 × 10 の迷路は 2400 dpi で 187500 × 3750 画素になり、1 辺 32767 "
         "画素、全部で 100000000 画素の上限を超えます",
         10, 53},
        {"png", 700, 700, {96, true},
         "700 行 × 700 列の迷路は大きすぎます: 700 × 700 の迷路は 96 dpi で 10500 × 10500 画素になり、1 辺 32767 "
         "画素、全部で 100000000 画素の上限を超えます",
         666, 666},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const maze::PictureFormat& format = *maze::FindFormat(c.format);
        TMaze grid;
        maze::MakeMaze(grid, c.rows, c.cols);
        const MazePicture picture{grid, {}, nullptr, At96Dpi};
        EXPECT_EQ(ThrownText<maze::EMazeTooLarge>([&] { format.prepare(picture, c.options); }), c.message);
        EXPECT_TRUE(format.refusal(c.rows, c.cols, c.options));
        EXPECT_FALSE(format.refusal(c.fitRows, c.fitCols, c.options));
    }
    // The encoders themselves check too.
    TMaze wide;
    maze::MakeMaze(wide, 10, 1281);
    const MazePicture widePicture{wide, {}, nullptr, At96Dpi};
    EXPECT_FALSE(ThrownText<maze::EMazeTooLarge>([&] { EncodePdf(widePicture); }).empty());
    EXPECT_FALSE(ThrownText<maze::EMazeTooLarge>([&] { EncodePng(widePicture, {2400, false}); }).empty());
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
            SavePdf(picture, pdf.string());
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
                    int side = 10, maze::Algorithm algorithm = maze::Algorithm::Backtracker) {
    maze::RunSettings settings;
    settings.carving.algorithm = algorithm;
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

// A run of count mazes into a booklet of these settings.
// The booklet given each maze as a run gives it, the generator's state
// before it with it.
fs::path RunBookletWith(const test::TempDir& dir, int count, const maze::BookletSettings& booklet, int rows = 10,
                        int columns = 10) {
    const fs::path pdf = dir.Path() / (kStamp + ".pdf");
    const auto document = maze::MakeBooklet(booklet, maze::OpenFile, pdf.string());
    maze::TRandom random(11);
    TMaze grid;
    for (int number = 1; number <= count; ++number) {
        const maze::TRandom before = random;
        maze::MakeMazeWith(grid, rows, columns, random);
        document->AddMaze({grid, number, maze::CarvedMaze{before, maze::Carving{}, 0}});
    }
    document->Finish();
    return pdf;
}

TEST(BookletTest, PaperSizesUprightAndOnTheirSide) {
    const struct {
        const char* name;
        double width;  // points
        double height;
    } papers[] = {{"a3", 841.89, 1190.55}, {"a4", 595.276, 841.89}, {"a5", 419.528, 595.276}, {"b4", 728.504, 1031.81},
                  {"b5", 515.906, 728.504}, {"letter", 612, 792},    {"legal", 612, 1008}};
    ASSERT_EQ(std::size(papers), maze::Papers().size());
    for (const auto& paper : papers) {
        for (const bool landscape : {false, true}) {
            SCOPED_TRACE(std::string(paper.name) + (landscape ? " on its side" : ""));
            test::TempDir dir;
            maze::BookletSettings settings;
            settings.layout.paper = *maze::FindPaper(paper.name);
            if (landscape) settings.layout.paper = maze::Landscape(settings.layout.paper);
            settings.layout.grid = *maze::FindSlotGrid(2);
            settings.answers = true;
            settings.stamp = kStamp;
            const fs::path pdf = RunBookletWith(dir, 3, settings);
            const auto sizes = PageSizes(pdf, 4);
            ASSERT_EQ(sizes.size(), 4u);
            for (const auto& size : sizes) {
                EXPECT_NEAR(size.first, landscape ? paper.height : paper.width, 0.01);
                EXPECT_NEAR(size.second, landscape ? paper.width : paper.height, 0.01);
            }
        }
    }
}

// On paper on its side the mazes stand across: where pdftotext finds the
// captions' "No." on the first page, in columns and rows, 2 a page side by
// side and 6 in 3 columns of 2; upright, 1 x 2 and 2 x 3.
TEST(BookletTest, LandscapeGridsFromWhereTheCaptionsStand) {
    const struct {
        int perPage;
        bool side;
        std::size_t columns, rows;
    } cases[] = {{2, true, 2, 1}, {4, true, 2, 2}, {6, true, 3, 2}, {2, false, 1, 2}, {6, false, 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.perPage) + (c.side ? " on its side" : " upright"));
        test::TempDir dir;
        maze::BookletSettings settings;
        settings.layout.paper = *maze::FindPaper("b4");
        if (c.side) settings.layout.paper = maze::Landscape(settings.layout.paper);
        settings.layout.grid = *maze::FindSlotGrid(c.perPage);
        settings.stamp = kStamp;
        const fs::path pdf = RunBookletWith(dir, c.perPage, settings, 12, 16);
        const fs::path out = dir.Path() / "words.html";
        ASSERT_TRUE(RunTool(MAZE_PDFTOTEXT, "-bbox -f 1 -l 1 " + Quote(pdf.string()) + " -", out));
        const std::string words = ReadText(out);
        std::set<long> xs, ys;
        for (std::size_t at = words.find(">No.</word>"); at != std::string::npos; at = words.find(">No.</word>", at + 1)) {
            const std::size_t word = words.rfind("<word", at);
            const auto number = [&](const char* name) {
                const std::size_t from = words.find(name, word) + std::string(name).size();
                return std::lround(std::stod(words.substr(from)));
            };
            xs.insert(number("xMin=\""));
            ys.insert(number("yMin=\""));
        }
        EXPECT_EQ(xs.size(), c.columns) << words;
        EXPECT_EQ(ys.size(), c.rows) << words;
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
        // The stamp and the codes for the teacher: on the answer pages in the
        // captions, on the children's pages only the codes in small print at
        // the foot.
        const bool answers = page >= 5;
        EXPECT_EQ(Occurrences(pages[static_cast<std::size_t>(page)], kStamp), answers ? 4 : 0);
        maze::RunSettings settings;
        for (int slot = 0; slot < 4; ++slot) {
            const int number = (page % 5) * 4 + slot + 1;
            const std::string code = maze::EncodeMazeCode(maze::RunMazeCode(settings, 11, number));
            EXPECT_EQ(Occurrences(pages[static_cast<std::size_t>(page)], code), 1) << code;
        }
    }
    EXPECT_EQ(maze::BookletCaption(7, 0, kStamp, "K7QF", false, maze::Language::Japanese), "No. 7");
}

// The pages' texts of a booklet of count 20 x 20 mazes of the difficulties,
// one an A4 page, with their answers or not, carved from seed 5.
std::vector<std::string> RatedBookletPages(const test::TempDir& dir, int count, std::vector<int> difficulties,
                                           bool answers) {
    maze::RunSettings settings;
    settings.width = 20;
    settings.height = 20;
    settings.count = count;
    settings.difficulties = std::move(difficulties);
    settings.answers = answers;
    settings.format = maze::FindFormat("pdf");
    settings.booklet = maze::BookletLayout{*maze::FindPaper("a4"), *maze::FindSlotGrid(1)};
    maze::RunEnvironment environment;
    environment.seed = [] { return std::uint64_t{5}; };
    maze::RunMazes(settings, dir.Folder(), kMoment, environment);
    return PageTexts(dir.Path() / (kStamp + ".pdf"));
}

// With a difficulty the captions carry each maze's rating as stars, on the
// answer pages as on their mazes; pdftotext reads them back from the font.
TEST(BookletTest, RatedRunCaptionsShowTheRatingAsStars) {
    test::TempDir dir;
    const std::vector<std::string> pages = RatedBookletPages(dir, 3, {3}, true);
    ASSERT_EQ(pages.size(), 6u);
    for (std::size_t page = 0; page < 6; ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        // pdftotext breaks the caption at its wide gaps: read it without them.
        std::string text;
        for (const char c : pages[page])
            if (c != ' ' && c != '\n') text += c;
        // The difficulty named, for the child; the stamp for the teacher alone.
        const bool answers = page >= 3;
        const std::string caption = "No." + std::to_string(page % 3 + 1) + (answers ? "こたえ" : "") + "むずかしさ★★★☆☆";
        EXPECT_EQ(Occurrences(text, caption + (answers ? kStamp : "")), 1) << pages[page];
        EXPECT_EQ(Occurrences(text, kStamp), answers ? 1 : 0) << pages[page];
    }
}

// With a page's address, each answer page says where its mazes are played:
// one answer a page, its own maze's address with its code; several, the
// page's address; the maze pages keep their codes. Without one, nothing.
TEST(BookletTest, AnswerPagesTellWhereTheirMazesArePlayed) {
    const std::string url = "https://example.org/mazes/";
    const struct {
        int answersPerPage;
        std::string playUrl;
        maze::Language language;
        std::vector<std::string> answerPages;  // each answer page's line, in order
    } cases[] = {
        {1, url, maze::Language::Japanese,
         {"この迷路は " + url + "?code=CODE1&play で遊べます", "この迷路は " + url + "?code=CODE2&play で遊べます",
          "この迷路は " + url + "?code=CODE3&play で遊べます"}},
        {2, url, maze::Language::English,
         {"Play these mazes at " + url + " with their codes", "Play this maze at " + url + "?code=CODE3&play"}},
        {1, "", maze::Language::Japanese, {"", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.playUrl + " " + std::to_string(c.answersPerPage));
        test::TempDir dir;
        maze::BookletSettings booklet;
        booklet.stamp = kStamp;
        booklet.count = 3;
        booklet.answers = true;
        booklet.layout.grid = *maze::FindSlotGrid(2);
        booklet.layout.answerGrid = *maze::FindAnswerSlotGrid(c.answersPerPage);
        booklet.layout.language = c.language;
        booklet.layout.playUrl = c.playUrl;
        booklet.code = [](int number) { return "CODE" + std::to_string(number); };
        const std::vector<std::string> pages = PageTexts(RunBookletWith(dir, 3, booklet));
        ASSERT_EQ(pages.size(), 2 + c.answerPages.size());
        for (std::size_t page = 0; page < pages.size(); ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            EXPECT_EQ(Occurrences(pages[page], "example.org"), page < 2 || c.playUrl.empty() ? 0 : 1) << pages[page];
            if (page >= 2 && !c.playUrl.empty()) {
                EXPECT_EQ(Occurrences(pages[page], c.answerPages[page - 2]), 1) << pages[page];
            }
        }
        EXPECT_EQ(Occurrences(pages[0], "1: CODE1"), 1) << pages[0];
    }
}

// What the worksheet's words must hold however their captions read: every
// rating with its stars, the lowest and the highest too; a booklet of one
// page numbered "1 / 1"; the name line's month before its day.
TEST(BookletTest, StarsOfEveryRatingOnePageOfOneAndTheDateInOrder) {
    test::TempDir dir;
    const std::vector<std::string> pages = RatedBookletPages(dir, 5, {1, 2, 3, 4, 5}, false);
    ASSERT_EQ(pages.size(), 5u);
    for (int rating = 1; rating <= 5; ++rating) {
        std::string stars;
        for (int i = 1; i <= 5; ++i) stars += i <= rating ? "★" : "☆";
        EXPECT_EQ(Occurrences(pages[static_cast<std::size_t>(rating - 1)], stars), 1)
            << stars << "\n" << pages[static_cast<std::size_t>(rating - 1)];
    }

    for (const maze::Language language : {maze::Language::Japanese, maze::Language::English}) {
        test::TempDir one;
        maze::BookletSettings booklet;
        booklet.stamp = kStamp;
        booklet.count = 1;
        booklet.layout.nameLine = true;
        booklet.layout.language = language;
        const std::vector<std::string> page = PageTexts(RunBookletWith(one, 1, booklet));
        ASSERT_EQ(page.size(), 1u);
        EXPECT_EQ(Occurrences(page[0], "1 / 1"), 1) << page[0];
        if (language == maze::Language::Japanese) {
            const std::size_t month = page[0].find("月");
            ASSERT_NE(month, std::string::npos) << page[0];
            EXPECT_LT(month, page[0].find("日")) << page[0];
        }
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

// Every font of the file embedded, as pdffonts lists them.
void ExpectFontsEmbedded(const fs::path& pdf) {
    const fs::path out = pdf.parent_path() / "fonts.txt";
    ASSERT_TRUE(RunTool(MAZE_PDFFONTS, Quote(pdf.string()), out));
    std::istringstream lines(ReadText(out));
    int fonts = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("name") || line.starts_with("---")) continue;
        ++fonts;
        // Name, type, encoding, then "yes" for embedded.
        EXPECT_NE(line.find("IPAGothic"), std::string::npos) << line;
        EXPECT_NE(line.find(" yes "), std::string::npos) << line;
    }
    EXPECT_GT(fonts, 0);
}

// The words of a worksheet in both languages: the title on every page, the
// name line on maze pages alone, the page numbers at every foot, the
// answers captioned as answers with their mazes' numbers and codes.
TEST(BookletTest, WorksheetWordsInBothLanguages) {
    const struct {
        maze::Language language;
        const char* name;
        const char* date;
        const char* answer;
        const char* answerPages;  // before "1 / 2"
    } languages[] = {{maze::Language::Japanese, "なまえ", "月", "こたえ", "こたえ "},
                     {maze::Language::English, "Name", "Date", "Answer", "Answers "}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.name);
        test::TempDir dir;
        maze::BookletSettings settings;
        settings.layout.grid = *maze::FindSlotGrid(2);
        settings.layout.answerGrid = *maze::FindAnswerSlotGrid(4);
        settings.answers = true;
        settings.stamp = kStamp;
        settings.count = 5;
        settings.layout.title = "めいろ　3ねん2くみ";
        settings.layout.nameLine = true;
        settings.layout.language = l.language;
        settings.code = [](int number) { return "CODE-" + std::to_string(number); };
        const fs::path pdf = RunBookletWith(dir, 5, settings);
        const std::vector<std::string> pages = PageTexts(pdf);
        // 5 mazes two a page, then their answers four a page.
        ASSERT_EQ(pages.size(), 5u);
        for (std::size_t page = 0; page < pages.size(); ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            const std::string& text = pages[page];
            const bool answers = page >= 3;
            EXPECT_EQ(Occurrences(text, "めいろ"), 1) << text;
            EXPECT_EQ(Occurrences(text, "3ねん2くみ"), 1) << text;
            EXPECT_EQ(Occurrences(text, l.name), answers ? 0 : 1) << text;
            EXPECT_EQ(Occurrences(text, l.date), answers ? 0 : 1) << text;
            if (l.language == maze::Language::Japanese) {
                EXPECT_EQ(Occurrences(text, "日"), answers ? 0 : 1) << text;
            }
            // The maze pages numbered among themselves, the answer pages too.
            if (answers) {
                EXPECT_EQ(Occurrences(text, l.answerPages + std::to_string(page - 2) + " / 2"), 1) << text;
            } else {
                EXPECT_EQ(Occurrences(text, std::to_string(page + 1) + " / 3"), 1) << text;
            }
            EXPECT_EQ(Occurrences(text, "ページ"), 0) << text;
            const int first = answers ? static_cast<int>(page - 3) * 4 + 1 : static_cast<int>(page) * 2 + 1;
            const int last = std::min(5, first + (answers ? 4 : 2) - 1);
            // The answers' captions, and the page number of answer pages.
            EXPECT_EQ(Occurrences(text, l.answer), answers ? last - first + 2 : 0) << text;
            for (int number = first; number <= last; ++number) {
                const std::string caption = "No. " + std::to_string(number) + (answers ? " " + std::string(l.answer) : "");
                EXPECT_EQ(Occurrences(text, caption), 1) << caption << "\n" << text;
                EXPECT_EQ(Occurrences(text, "CODE-" + std::to_string(number)), 1) << text;
            }
        }
        ExpectFontsEmbedded(pdf);
    }
    EXPECT_EQ(maze::BookletCaption(7, 0, kStamp, "K7QF", true, maze::Language::Japanese), "No. 7 こたえ  " + kStamp + "  K7QF");
    EXPECT_EQ(maze::BookletCaption(7, 0, kStamp, "", true, maze::Language::English), "No. 7 Answer  " + kStamp);
    EXPECT_EQ(maze::BookletPageNumber(3, 10, maze::Language::Japanese), "3 / 10");
    EXPECT_EQ(maze::BookletPageNumber(3, 10, maze::Language::English), "3 / 10");
    EXPECT_EQ(maze::BookletPageNumber(1, 2, maze::Language::Japanese, true), "こたえ 1 / 2");
    EXPECT_EQ(maze::BookletPageNumber(1, 2, maze::Language::English, true), "Answers 1 / 2");
    EXPECT_EQ(maze::BookletPageNumber(4, 0, maze::Language::English, true), "Answers 4");
}

// Answer pages in their own grid: the booklet's pages for 1 to 50 mazes,
// counted by pdfinfo, and the answers in the order of the mazes.
TEST(BookletTest, AnswersPerPageGiveTheirOwnPageCountsInOrder) {
    test::TempDir dir;
    for (const maze::SlotGrid& answerGrid : maze::AnswerSlotGrids()) {
        for (int count = 1; count <= 50; ++count) {
            SCOPED_TRACE(std::to_string(answerGrid.perPage) + " answers a page, " + std::to_string(count) + " mazes");
            maze::BookletSettings settings;
            settings.layout.grid = *maze::FindSlotGrid(6);
            settings.layout.answerGrid = answerGrid;
            settings.answers = true;
            settings.stamp = kStamp;
            settings.count = count;
            const int expected = (count + 5) / 6 + (count + answerGrid.perPage - 1) / answerGrid.perPage;
            EXPECT_EQ(maze::BookletPages(count, settings), expected);
            EXPECT_EQ(PageCount(RunBookletWith(dir, count, settings, 4, 4)), expected);
        }
    }
    maze::BookletSettings settings;
    settings.layout.grid = *maze::FindSlotGrid(1);
    settings.layout.answerGrid = *maze::FindAnswerSlotGrid(9);
    settings.answers = true;
    settings.stamp = kStamp;
    settings.count = 50;
    settings.layout.language = maze::Language::English;
    const std::vector<std::string> pages = PageTexts(RunBookletWith(dir, 50, settings, 4, 4));
    ASSERT_EQ(pages.size(), 50u + 6);
    // Answer page k holds the answers 9k + 1 to 9k + 9, each once.
    for (std::size_t page = 50; page < pages.size(); ++page) {
        const int first = static_cast<int>(page - 50) * 9 + 1;
        for (int number = 1; number <= 50; ++number) {
            const bool here = number >= first && number < first + 9;
            EXPECT_EQ(Occurrences(pages[page], "No. " + std::to_string(number) + " Answer"), here ? 1 : 0)
                << "answer " << number << " on page " << page + 1;
        }
    }
}

// Fixed cells and walls measured on the page rendered at 508 dpi, twenty
// pixels a millimetre (poppler puts thin lines on whole pixels, so a pixel
// must be well under 0.1 mm): the outline is the cells' width and a wall
// wide, the outer walls as wide as asked, each within 0.1 mm.
TEST(BookletTest, CellsAndWallsInMillimetresMeasuredOnThePage) {
    const struct {
        int rows, columns;
        double cellMm, wallMm;  // 0: the wall width in units, scaled
        int perPage;
    } cases[] = {{12, 16, 5, 0.5, 1}, {22, 22, 3.3, 0.3, 2}, {10, 10, 8, 0, 1}, {30, 14, 1.5, 0.2, 4}};
    const double pxPerMm = 20;
    const double pxPerPoint = pxPerMm * 25.4 / 72;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns) + " at " + std::to_string(c.cellMm));
        test::TempDir dir;
        maze::BookletSettings settings;
        settings.layout.paper = *maze::FindPaper("a5");
        settings.layout.grid = *maze::FindSlotGrid(c.perPage);
        settings.stamp = kStamp;
        settings.style.wallWidth = 2;
        settings.layout.cellPoints = c.cellMm * 72 / 25.4;
        settings.layout.wallPoints = c.wallMm * 72 / 25.4;
        const fs::path pdf = RunBookletWith(dir, 1, settings, c.rows, c.columns);
        // Where to look: the maze's place from the layout and 3 mm around it,
        // cut from the page; the measuring from the pixels.
        const maze::SlotPlacement place = maze::BookletPlacement(settings, false, 0, c.rows, c.columns);
        const int cropLeft = static_cast<int>((place.maze.left - 3 * 72 / 25.4) * pxPerPoint);
        const int cropTop = static_cast<int>((place.maze.top - 3 * 72 / 25.4) * pxPerPoint);
        const int cropWidth = static_cast<int>((place.maze.width + 6 * 72 / 25.4) * pxPerPoint);
        const int cropHeight = static_cast<int>((place.maze.height + 6 * 72 / 25.4) * pxPerPoint);
        const fs::path png = dir.Path() / "page.png";
        ASSERT_TRUE(RunTool(MAZE_PDFTOPPM,
                            "-r 508 -gray -png -singlefile -x " + std::to_string(cropLeft) + " -y " +
                                std::to_string(cropTop) + " -W " + std::to_string(cropWidth) + " -H " +
                                std::to_string(cropHeight) + " " + Quote(pdf.string()),
                            png));
        const Image image = DecodePng(png);
        const int lastRow = image.height - 1;
        // Ink from 0 to 1; an edge's pixel is partly covered, so edges are
        // placed to a fraction of a pixel: the first inked pixel less its cover.
        const auto ink = [&](int x, int y) { return 1 - image.At(x, y).r / 255.0; };
        constexpr double Faint = 0.05;
        int left = -1, top = -1;
        for (int y = 0; y < lastRow && top < 0; ++y)
            for (int x = 0; x < image.width && top < 0; ++x)
                if (ink(x, y) > Faint) top = y;
        ASSERT_GE(top, 0);
        // A row through the middle of the maze, a column through its first cell.
        const int row = top + static_cast<int>(c.rows / 2 * c.cellMm * pxPerMm);
        for (int x = 0; x < image.width && left < 0; ++x)
            if (ink(x, row) > Faint) left = x;
        int right = image.width - 1;
        while (right > left && ink(right, row) <= Faint) --right;
        const int column = left + static_cast<int>(c.cellMm * pxPerMm / 2);
        int bottom = lastRow;
        while (bottom > top && ink(column, bottom) <= Faint) --bottom;
        const double width = (right + ink(right, row)) - (left + 1 - ink(left, row));
        const double height = (bottom + ink(column, bottom)) - (top + 1 - ink(column, top));
        const double wallMm = c.wallMm > 0 ? c.wallMm : c.cellMm * 2 / maze::CellSize;
        EXPECT_NEAR(width / pxPerMm, (c.columns - 2) * c.cellMm + wallMm, 0.1);
        EXPECT_NEAR(height / pxPerMm, (c.rows - 2) * c.cellMm + wallMm, 0.1);
        // The top outer wall across the first cell: its ink summed.
        double thickness = 0;
        for (int y = top; y < image.height && ink(column, y) > Faint; ++y) thickness += ink(column, y);
        EXPECT_NEAR(thickness / pxPerMm, wallMm, 0.1);
        // Centred across its slot.
        EXPECT_NEAR((cropLeft + (left + right + 1) / 2.0) / pxPerPoint, place.slot.left + place.slot.width / 2,
                    0.1 * 72 / 25.4);
    }
}

// Every line a PDF strokes, from its content streams: the width on the page
// in points (the width set times the scale of the transformation it is
// drawn in, forms painted by Do included) and its colour.
struct Stroke {
    double points = 0;
    std::string colour;  // the RG operands, "0 0 0"
};

std::vector<Stroke> PdfStrokes(const fs::path& pdf) {
    const std::vector<unsigned char> raw = test::ReadBytes(pdf);
    const std::string file(raw.begin(), raw.end());
    // Each object's stream, inflated, by object number: "N 0 obj", its
    // dictionary, "stream", the bytes, "endstream".
    std::map<int, std::string> streams;
    std::vector<int> pages;
    for (std::size_t at = file.find("stream"); at != std::string::npos; at = file.find("stream", at + 1)) {
        if (at >= 3 && file.compare(at - 3, 3, "end") == 0) continue;
        const std::size_t object = file.rfind(" 0 obj", at);
        if (object == std::string::npos) continue;
        const std::size_t numberStart = file.find_last_not_of("0123456789", object - 1) + 1;
        const std::string dictionary = file.substr(object, at - object);
        std::size_t start = at + 6;
        if (file[start] == '\r') ++start;
        ++start;  // the line feed
        const std::size_t end = file.find("endstream", start);
        if (dictionary.find("/FlateDecode") == std::string::npos || dictionary.find("/Length1") != std::string::npos)
            continue;
        std::string text(1 << 24, '\0');
        uLongf size = text.size();
        if (uncompress(reinterpret_cast<Bytef*>(text.data()), &size, reinterpret_cast<const Bytef*>(file.data() + start),
                       end - start) != Z_OK)
            continue;
        text.resize(size);
        const int number = std::stoi(file.substr(numberStart, object - numberStart));
        streams[number] = text;
        if (dictionary.find("/Subtype /Form") == std::string::npos && text.find(" cm") != std::string::npos)
            pages.push_back(number);
    }
    std::vector<Stroke> strokes;
    struct State {
        double scale = 1;  // of the transformation, a uniform one
        double width = 1;
        std::string colour = "0 0 0";
    };
    std::function<void(const std::string&, State)> play = [&](const std::string& content, State state) {
        std::vector<State> saved;
        std::vector<std::string> operands;
        std::istringstream tokens(content);
        for (std::string token; tokens >> token;) {
            if (token == "q") {
                saved.push_back(state);
            } else if (token == "Q" && !saved.empty()) {
                state = saved.back();
                saved.pop_back();
            } else if (token == "cm" && operands.size() >= 6) {
                const std::size_t n = operands.size();
                const double a = std::stod(operands[n - 6]), b = std::stod(operands[n - 5]);
                state.scale *= std::sqrt(std::abs(a * std::stod(operands[n - 3]) - b * std::stod(operands[n - 4])));
            } else if (token == "w" && !operands.empty()) {
                state.width = std::stod(operands.back());
            } else if (token == "RG" && operands.size() >= 3) {
                const std::size_t n = operands.size();
                state.colour = operands[n - 3] + " " + operands[n - 2] + " " + operands[n - 1];
            } else if (token == "S" || token == "s") {
                strokes.push_back({state.width * state.scale, state.colour});
            } else if (token == "Do" && !operands.empty()) {
                // cairo names each form x and its object's number.
                const int form = std::stoi(operands.back().substr(2));
                if (streams.count(form)) play(streams[form], state);
            }
            const bool operand = !token.empty() && (std::isdigit(static_cast<unsigned char>(token[0])) ||
                                                    token[0] == '-' || token[0] == '.' || token[0] == '/');
            if (operand) {
                operands.push_back(token);
            } else {
                operands.clear();
            }
        }
    };
    for (const int page : pages) play(streams[page], {});
    return strokes;
}

// A booklet of 1 mm cells: every line at least 0.2 mm wide, read from the
// PDF's content; the answer at least 0.4 mm and 1.5 times the walls; walls
// asked thinner (--wall-mm 0.1) as asked, their answer twice as wide.
TEST(BookletTest, LinesThatPrintReadFromThePdf) {
    constexpr double Mm = 72 / 25.4;
    for (const double wallMm : {0.0, 0.1}) {
        SCOPED_TRACE(wallMm);
        test::TempDir dir;
        maze::BookletSettings settings;
        settings.layout.grid = *maze::FindSlotGrid(2);
        settings.layout.cellPoints = 1 * Mm;
        settings.layout.wallPoints = wallMm * Mm;
        settings.layout.nameLine = true;
        settings.answers = true;
        settings.marks = true;
        settings.stamp = kStamp;
        const fs::path pdf = RunBookletWith(dir, 3, settings, 60, 80);
        const std::vector<Stroke> strokes = PdfStrokes(pdf);
        double walls = 1e9, answers = 1e9, least = 1e9;
        int answerLines = 0;
        for (const Stroke& s : strokes) {
            least = std::min(least, s.points);
            if (s.colour == "1 0 0") {
                answers = std::min(answers, s.points);
                ++answerLines;
            } else {
                walls = std::min(walls, s.points);
            }
        }
        EXPECT_EQ(answerLines, 3);
        ASSERT_GT(strokes.size(), 3u);
        if (wallMm == 0) {
            EXPECT_GE(least, 0.2 * Mm - 1e-6);
            EXPECT_NEAR(walls, 0.2 * Mm, 1e-4) << "1 mm cells' walls, a fifteenth of a millimetre, drawn at the floor";
            EXPECT_GE(answers, 0.4 * Mm - 1e-6);
            EXPECT_GE(answers, 1.5 * walls - 1e-6);
        } else {
            EXPECT_NEAR(walls, 0.1 * Mm, 1e-4);
            EXPECT_NEAR(answers, 0.2 * Mm, 1e-4);
        }
    }
}

// Arrows that can be seen where the cells are small: with 1 mm cells the
// entrance's arrow, rendered at 254 dpi (ten pixels a millimetre), is ink
// for at least 4 mm along the entrance's row, left of the maze.
TEST(BookletTest, ArrowsAtLeastFourMillimetresLong) {
    test::TempDir dir;
    maze::BookletSettings settings;
    settings.layout.cellPoints = 72 / 25.4;
    settings.marks = true;
    settings.stamp = kStamp;
    const fs::path pdf = RunBookletWith(dir, 1, settings, 40, 30);
    const maze::SlotPlacement place = maze::BookletPlacement(settings, false, 0, 40, 30);
    const fs::path png = dir.Path() / "page.png";
    ASSERT_TRUE(RunTool(MAZE_PDFTOPPM, "-r 254 -gray -png -singlefile " + Quote(pdf.string()), png));
    const Image image = DecodePng(png);
    const double pxPerPoint = 254 / 72.0;
    // The entrance's row: the middle of the first cell.
    const int y = static_cast<int>((place.originY + place.scale * 1.5 * S) * pxPerPoint);
    const int outline = static_cast<int>(place.maze.left * pxPerPoint);
    int ink = 0;
    for (int x = 0; x < outline; ++x) ink += image.At(x, y).r < 128 ? 1 : 0;
    EXPECT_GE(ink, 39) << "pixels of the arrow, ten a millimetre";
    EXPECT_LE(ink, 45);
}

// Page number page of the PDF rendered at 72 dpi, a pixel a point.
Image PageAt72Dpi(const test::TempDir& dir, const fs::path& pdf, int page) {
    const fs::path png = dir.Path() / ("page" + std::to_string(page) + ".png");
    EXPECT_TRUE(RunTool(MAZE_PDFTOPPM, "-r 72 -png -singlefile -f " + std::to_string(page) + " -l " +
                                       std::to_string(page) + " " + Quote(pdf.string()),
                        png));
    return DecodePng(png);
}

// Rendered at 72 dpi, a pixel a point: the maze of a one-a-page booklet
// fills the printable width inside the margins, the bottom margin holds the
// page number alone, centred, and answer pages alone show the answer
// colour.
TEST(BookletTest, MazeFillsThePrintableAreaAndAnswersFollow) {
    test::TempDir dir;
    const fs::path pdf = RunBooklet(dir, 2, "a4", 1, true, 30);
    const auto render = [&](int page) { return PageAt72Dpi(dir, pdf, page); };
    const double margin = 15 / 25.4 * 72;
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const Image image = render(page);
        ASSERT_NEAR(image.width, 595.276, 1);
        const int footTop = image.height - static_cast<int>(margin) + 1;
        int left = image.width, right = -1, top = image.height, bottom = -1, red = 0;
        int footLeft = image.width, footRight = -1;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const Rgba p = image.At(x, y);
                if (p.r > 200 && p.g < 80 && p.b < 80) ++red;
                if (p.r + p.g + p.b > 600) continue;
                if (y > footTop) {
                    footLeft = std::min(footLeft, x);
                    footRight = std::max(footRight, x);
                    continue;
                }
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        EXPECT_GE(left, static_cast<int>(margin) - 1);
        EXPECT_LE(right, image.width - static_cast<int>(margin) + 1);
        EXPECT_GE(top, static_cast<int>(margin) - 1);
        ASSERT_GE(footRight, 0) << "a page number";
        EXPECT_NEAR((footLeft + footRight) / 2.0, image.width / 2.0, 3);
        EXPECT_LT(footRight - footLeft, 60);
        // A square maze on portrait paper takes the whole printable width.
        EXPECT_NEAR(right - left, image.width - 2 * margin, 3);
        if (page <= 2) {
            EXPECT_EQ(red, 0);
        } else {
            EXPECT_GT(red, 100);
        }
    }
}

// Each answer page shows its maze page's maze and that maze's answer, carved
// again as the run carved it, here not by the default carving: in the maze's
// frame (between its outer walls) the walls of the two pages are the same
// pixels but near the answer's red, and the red lies on no wall of the maze
// page, as another maze's answer would.
TEST(BookletTest, AnswerPagesShowTheMazesOfTheRunsCarving) {
    for (const maze::Algorithm algorithm : {maze::Algorithm::Prim, maze::Algorithm::Sidewinder}) {
        SCOPED_TRACE(std::string(maze::AlgorithmName(algorithm)));
        test::TempDir dir;
        const fs::path pdf = RunBooklet(dir, 2, "a4", 1, true, 30, algorithm);
        const auto render = [&](int page) { return PageAt72Dpi(dir, pdf, page); };
        const auto dark = [](const Rgba& p) { return p.r + p.g + p.b < 300; };
        const auto reddish = [](const Rgba& p) { return p.r > p.g + 60; };
        for (int page = 1; page <= 2; ++page) {
            SCOPED_TRACE("maze " + std::to_string(page));
            const Image maze = render(page);
            const Image answer = render(page + 2);
            ASSERT_EQ(maze.width, answer.width);
            ASSERT_EQ(maze.height, answer.height);
            // The frame: the rows and columns that are dark for more than a
            // third of the page's width, the maze's outer walls.
            int top = maze.height, bottom = -1, left = maze.width, right = -1;
            for (int y = 0; y < maze.height; ++y) {
                int n = 0;
                for (int x = 0; x < maze.width; ++x) n += dark(maze.At(x, y));
                if (n > maze.width / 3) top = std::min(top, y), bottom = std::max(bottom, y);
            }
            for (int x = 0; x < maze.width; ++x) {
                int n = 0;
                for (int y = top; y <= bottom; ++y) n += dark(maze.At(x, y));
                if (n > (bottom - top) / 3) left = std::min(left, x), right = std::max(right, x);
            }
            ASSERT_GT(bottom - top, maze.width / 2);
            ASSERT_GT(right - left, maze.width / 2);
            int walls = 0, differing = 0, red = 0, redOnWalls = 0;
            for (int y = top; y <= bottom; ++y) {
                for (int x = left; x <= right; ++x) {
                    walls += dark(maze.At(x, y));
                    red += reddish(answer.At(x, y));
                    redOnWalls += reddish(answer.At(x, y)) && dark(maze.At(x, y));
                    bool nearRed = false;
                    for (int dy = -2; dy <= 2 && !nearRed; ++dy)
                        for (int dx = -2; dx <= 2 && !nearRed; ++dx)
                            nearRed = reddish(answer.At(std::clamp(x + dx, 0, answer.width - 1),
                                                        std::clamp(y + dy, 0, answer.height - 1)));
                    if (!nearRed && dark(maze.At(x, y)) != dark(answer.At(x, y))) ++differing;
                }
            }
            EXPECT_GT(red, 100) << "the answer is drawn";
            EXPECT_LT(differing, walls / 100) << differing << " of " << walls << " wall pixels differ";
            EXPECT_LT(redOnWalls, red / 100) << redOnWalls << " of the answer's " << red << " pixels lie on walls";
        }
    }
}

// ---------------------------------------------------------------- marks

// A picture rendered by the program that reads its format, two pixels a
// unit: SVG by rsvg-convert, PDF by pdftoppm, PNG by cairo's reader.
struct Renderer {
    const char* name;
    std::function<Image(const MazePicture&, const fs::path& folder)> render;
};

const Renderer Renderers[] = {
    {"svg",
     [](const MazePicture& picture, const fs::path& folder) {
         const fs::path svg = folder / "maze.svg";
         SaveSvg(picture, svg.string());
         const fs::path png = folder / "svg.png";
         const maze::PictureSize size = maze::MazePictureSize(picture.grid);
         EXPECT_TRUE(RunTool(MAZE_RSVG_CONVERT, "-b white -w " + std::to_string(2 * size.width) + " -h " +
                                                std::to_string(2 * size.height) + " " + Quote(svg.string()),
                             png));
         return DecodePng(png);
     }},
    {"pdf",
     [](const MazePicture& picture, const fs::path& folder) {
         const fs::path pdf = folder / "maze.pdf";
         SavePdf(picture, pdf.string());
         const fs::path png = folder / "pdf.png";
         EXPECT_TRUE(RunTool(MAZE_PDFTOPPM, "-r 192 -png -singlefile " + Quote(pdf.string()), png));
         return DecodePng(png);
     }},
    {"png",
     [](const MazePicture& picture, const fs::path& folder) {
         const fs::path png = folder / "maze.png";
         SavePng(picture, {192, false}, png.string());
         return DecodePng(png);
     }},
};

// The arrows change the picture in the two blank cells beside the entrance
// and the exit and nowhere else, and there they are filled in the wall
// colour: the renderings with and without marks compared pixel by pixel.
TEST(MarksTest, EachFormatDrawsTheArrowsInTheTwoBlankCellsAlone) {
    test::TempDir temp;
    for (const Renderer& renderer : Renderers) {
        for (const auto& [rows, cols, wallWidth] : {std::tuple{10, 10, 1}, std::tuple{12, 21, 3}, std::tuple{3, 3, 7}}) {
            SCOPED_TRACE(std::string(renderer.name) + " " + std::to_string(rows) + " x " + std::to_string(cols));
            const Sample s = MakeSample(rows, cols, 5);
            MazePicture picture{s.grid, {Blue, wallWidth, Orange}, &s.points, At96Dpi};
            const Image plain = renderer.render(picture, temp.Path());
            picture.marks = true;
            const Image marked = renderer.render(picture, temp.Path());
            ASSERT_EQ(marked.width, plain.width);
            ASSERT_EQ(marked.height, plain.height);
            ASSERT_GE(marked.width, 2 * cols * S - 1);
            // The blank cells in pixels: left of the entrance, right of the exit.
            const auto inCell = [&](int x, int y, int row, int column) {
                return x >= 2 * column * S && x < 2 * (column + 1) * S && y >= 2 * row * S && y < 2 * (row + 1) * S;
            };
            int changed[2] = {0, 0};
            for (int y = 0; y < marked.height; ++y) {
                for (int x = 0; x < marked.width; ++x) {
                    const Rgba a = plain.At(x, y);
                    const Rgba b = marked.At(x, y);
                    if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60) continue;
                    const bool entrance = inCell(x, y, 1, 0);
                    const bool exit = inCell(x, y, rows - 2, cols - 1);
                    ASSERT_TRUE(entrance || exit) << "changed at (" << x << ", " << y << ")";
                    ++changed[entrance ? 0 : 1];
                }
            }
            for (const auto& [m, row, column] : {std::tuple{0, 1, 0}, std::tuple{1, rows - 2, cols - 1}}) {
                // The arrow's shaft and head cover some 60 units, 240 pixels.
                EXPECT_GT(changed[m], 150) << (m == 0 ? "entrance" : "exit");
                // The middle of the shaft, at 5 and 7.5 units into the cell.
                EXPECT_TRUE(Near(marked.At(2 * column * S + 10, 2 * row * S + 15), FromBgr(Blue)))
                    << Text(marked.At(2 * column * S + 10, 2 * row * S + 15));
            }
        }
    }
}

// ---------------------------------------------------------------- what files call themselves

// The SVG's title and its three layers, each rendered alone by rsvg-convert:
// the walls without answer or arrows, the answer without walls, the arrows
// in the blank cells alone.
TEST(SvgLayersTest, TitleAndEachLayerRenderedAlone) {
    test::TempDir temp;
    const int rows = 12, cols = 16;
    const Sample s = MakeSample(rows, cols, 8);
    MazePicture picture{s.grid, {Blue, 1, Orange}, &s.points, At96Dpi};
    picture.marks = true;
    picture.title = "めいろ <1> & \"2\"";
    const fs::path svg = temp.Path() / "maze.svg";
    SaveSvg(picture, svg.string());
    const std::string text = ReadText(svg);
    EXPECT_NE(text.find("<title>めいろ &lt;1&gt; &amp; &quot;2&quot;</title>"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\""), std::string::npos);
    for (const char* layer : {"walls", "answer", "marks"}) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(Occurrences(text, "<g id=\"" + std::string(layer) + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" +
                                        layer + "\">"),
                  1);
    }
    // rsvg-convert renders a group alone, here at two pixels a unit, the
    // image cut to the group's extent.
    const auto render = [&](const char* id) {
        const fs::path png = temp.Path() / (std::string(id) + ".png");
        EXPECT_TRUE(RunTool(MAZE_RSVG_CONVERT, "-b white -z 2 -i " + std::string(id) + " " + Quote(svg.string()), png));
        return DecodePng(png);
    };
    const auto count = [](const Image& image, const Rgba& colour) {
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (Near(image.At(x, y), colour)) ++n;
        return n;
    };

    const Image walls = render("walls");
    EXPECT_GE(walls.width, 2 * (cols - 2) * S);
    EXPECT_GT(count(walls, FromBgr(Blue)), 4 * (cols + rows - 4) * S) << "at least the outline";
    EXPECT_EQ(count(walls, FromBgr(Orange)), 0) << "no answer";

    // The answer's extent: its points, and half its line's width about them.
    const Image answer = render("answer");
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const PicturePoint& p : s.points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(answer.width, 2 * (maxX - minX + 1), 2);
    EXPECT_NEAR(answer.height, 2 * (maxY - minY + 1), 2);
    EXPECT_GT(count(answer, FromBgr(Orange)), 2 * (cols - 2) * S);
    EXPECT_EQ(count(answer, FromBgr(Blue)), 0) << "no walls";

    // The arrows' extent: from the entrance's tail to the exit's tip.
    const Image marks = render("marks");
    const auto arrows = maze::EntranceExitMarks(s.grid);
    EXPECT_NEAR(marks.width, 2 * (arrows[1][3].x - arrows[0][0].x), 1);
    EXPECT_NEAR(marks.height, 2 * (arrows[1][5].y - arrows[0][2].y), 1);
    EXPECT_GT(count(marks, FromBgr(Blue)), 2 * 120);
    EXPECT_EQ(count(marks, FromBgr(Orange)), 0);
}

const maze::Moment kMetadataMoment{2024, 2, 3, 16, 5, 6};

TEST(PdfMetadataTest, TitleCreatorAndTheRunsMoment) {
    test::TempDir temp;
    const Sample s = MakeSample(10, 10, 1);
    MazePicture picture{s.grid, {}, nullptr, At96Dpi};
    picture.title = "迷路 No. 1";
    picture.creator = "mazegen 9.8.7";
    picture.created = maze::FormatIsoMoment(kMetadataMoment);
    EXPECT_EQ(picture.created, "2024-02-03T16:05:06");
    const fs::path pdf = temp.Path() / "maze.pdf";
    SavePdf(picture, pdf.string());
    EXPECT_EQ(test::PdfInfoField(pdf, "Title"), "迷路 No. 1");
    EXPECT_EQ(test::PdfInfoField(pdf, "Creator"), "mazegen 9.8.7");
    EXPECT_EQ(test::PdfInfoField(pdf, "CreationDate"), "2024-02-03T16:05:06Z");

    // A booklet's title is its own, else the run's stamp; the answers'
    // booklet of its own says so in its pages' word.
    const struct {
        std::string title;
        maze::Language language;
        std::string answers;
    } cases[] = {
        {"めいろ　2ねん", maze::Language::Japanese, "めいろ　2ねん — こたえ"},
        {"", maze::Language::Japanese, "20240203160506 — こたえ"},
        {"Mazes", maze::Language::English, "Mazes — Answers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        maze::BookletSettings settings;
        settings.layout.title = c.title;
        settings.layout.language = c.language;
        settings.stamp = "20240203160506";
        settings.creator = "mazegen 9.8.7";
        settings.created = picture.created;
        const fs::path booklet = temp.Path() / "booklet.pdf";
        const fs::path answers = temp.Path() / "booklet_answers.pdf";
        for (const bool apart : {false, true}) {
            settings.answers = apart;
            settings.answersFileName = apart ? answers.string() : "";
            const auto document = maze::MakeBooklet(settings, maze::OpenFile, booklet.string());
            document->AddMaze({s.grid, 1, maze::CarvedMaze{maze::TRandom(1), maze::Carving{}, 0}});
            document->Finish();
            EXPECT_EQ(test::PdfInfoField(booklet, "Title"), c.title.empty() ? settings.stamp : c.title);
            EXPECT_EQ(test::PdfInfoField(booklet, "Creator"), "mazegen 9.8.7");
            EXPECT_EQ(test::PdfInfoField(booklet, "CreationDate"), "2024-02-03T16:05:06Z");
        }
        EXPECT_EQ(test::PdfInfoField(answers, "Title"), c.answers);
        EXPECT_EQ(test::PdfInfoField(answers, "Creator"), "mazegen 9.8.7");
        EXPECT_EQ(test::PdfInfoField(answers, "CreationDate"), "2024-02-03T16:05:06Z");
    }
}

// The PNG's chunks walked with their checks: the title in one iTXt chunk
// before the image data, and the image still decodes.
TEST(PngTitleTest, TitleIsAnInternationalTextChunkAfterTheHeader) {
    test::TempDir temp;
    const Sample s = MakeSample(10, 12, 1);
    MazePicture picture{s.grid, {}, nullptr, At96Dpi};
    picture.title = "めいろ No. 3";
    const fs::path png = temp.Path() / "maze.png";
    SavePng(picture, {}, png.string());
    const std::vector<unsigned char> bytes = test::ReadBytes(png);
    const auto be32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes.at(at)) << 24 | static_cast<std::uint32_t>(bytes.at(at + 1)) << 16 |
               static_cast<std::uint32_t>(bytes.at(at + 2)) << 8 | bytes.at(at + 3);
    };
    std::vector<std::string> types;
    std::string titleData;
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = be32(at);
        const std::string type(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
        types.push_back(type);
        // CRC-32 of the type and the data, as PNG has it.
        std::uint32_t crc = 0xFFFFFFFFu;
        for (std::size_t i = at + 4; i < at + 8 + length; ++i) {
            crc ^= bytes[i];
            for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
        EXPECT_EQ(crc ^ 0xFFFFFFFFu, be32(at + 8 + length)) << type;
        if (type == "iTXt")
            titleData.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at + 8),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        at += 12 + length;
    }
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types[0], "IHDR");
    const auto text = std::find(types.begin(), types.end(), "iTXt");
    const auto data = std::find(types.begin(), types.end(), "IDAT");
    EXPECT_TRUE(text < data) << "the title before the image data";
    EXPECT_EQ(std::count(types.begin(), types.end(), "iTXt"), 1);
    EXPECT_EQ(types.back(), "IEND");
    EXPECT_EQ(titleData, std::string("Title\0\0\0\0\0", 10) + "めいろ No. 3");
    EXPECT_EQ(DecodePng(png).width, 12 * S);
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
        {"png", [&](const std::string& name) { SavePng(picture, {}, name); }},
        {"pdf", [&](const std::string& name) { SavePdf(picture, name); }},
        {"booklet",
         [&](const std::string& name) {
             maze::BookletSettings settings;
             settings.answers = true;
             const auto booklet = maze::MakeBooklet(settings, maze::OpenFile, name);
             for (int i = 1; i <= 3; ++i) booklet->AddMaze({s.grid, i, maze::CarvedMaze{maze::TRandom(7), {}, 0}});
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
