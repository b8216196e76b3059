// The SVG writer: the document's frame and attributes, the walls' path
// command by command, the answer's polyline, and writing files.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "maze/drawing.h"
#include "maze/errors.h"
#include "maze/grid.h"
#include "maze/grids/shaped_maze.h"
#include "maze/random.h"
#include "maze/save_file.h"
#include "maze/sink.h"
#include "maze/svg.h"
#include "maze/writer.h"
#include "maze_walls.h"
#include "random_maze.h"
#include "file_limit.h"
#include "temp_dir.h"
#include "thrown_text.h"

namespace {

using test::RandomMaze;
namespace fs = std::filesystem;
using maze::MazePicture;
using maze::PicturePoint;
using maze::ReferenceDevice;
using maze::TMaze;
using test::Edge;
using test::Point;

constexpr ReferenceDevice At96Dpi{};
// 254 mm across 1200 pixels is 10 inches at 120 dots each, so the same picture comes out smaller
// on paper than at 96 dpi: 150 units are 31.75 mm here against 39.69 mm.
constexpr ReferenceDevice At120Dpi{254, 254, 1200, 1200};

// The picture's SVG text in memory, or its file through the file layer.
std::string EncodeSvg(const MazePicture& picture) {
    const std::vector<std::uint8_t> bytes = maze::EncodePrepared(*maze::PrepareMazeSvg(picture));
    return {bytes.begin(), bytes.end()};
}
void SaveSvg(const MazePicture& picture, const std::string& fileName) {
    maze::SavePrepared(*maze::PrepareMazeSvg(picture), maze::OpenFile, fileName);
}

// The text of every element of that name, from "<name" to its ">".
std::vector<std::string> Elements(const std::string& text, const std::string& name) {
    std::vector<std::string> found;
    // The space after the name keeps longer names that merely start the same from matching, but it
    // also means that an element written without attributes is not found.
    for (std::size_t at = text.find("<" + name + " "); at != std::string::npos;
         at = text.find("<" + name + " ", at + 1))
        found.push_back(text.substr(at, text.find('>', at) - at + 1));
    // The elements come back as copies, in document order, so callers may pass a temporary string
    // and still use the result.
    return found;
}

// The value between the quotes, exactly as written, with entities left undecoded. A missing
// attribute gives "(none)", so a comparison fails with a readable value instead of throwing.
std::string Attribute(const std::string& element, const std::string& name) {
    // The leading space matters: without it, asking for width could match the end of stroke-width,
    // and d the end of id.
    const std::string key = " " + name + "=\"";
    const std::size_t at = element.find(key);
    if (at == std::string::npos) return "(none)";
    const std::size_t start = at + key.size();
    return element.substr(start, element.find('"', start) - start);
}

// The path's data as segments: only absolute M and L, each with two whole
// numbers, and no line before the first move.
testing::AssertionResult ParsePath(const std::string& d, std::vector<std::pair<Point, Point>>& segments) {
    std::size_t at = 0;
    bool moved = false;
    Point current;
    // Reads digits from the shared position and leaves it on the first character after them. A
    // sign or a decimal point is not a digit, so negative and fractional coordinates are refused.
    const auto number = [&](int& value) {
        const std::size_t start = at;
        while (at < d.size() && std::isdigit(static_cast<unsigned char>(d[at]))) ++at;
        if (at == start) return false;
        value = std::stoi(d.substr(start, at - start));
        return true;
    };
    while (at < d.size()) {
        const char command = d[at++];
        Point p;
        if (command != 'M' && command != 'L')
            return testing::AssertionFailure() << "command '" << command << "' at " << at - 1;
        // The order of the tests matters: the end of the string is checked before the separator is
        // read, and reading the separator also steps over it to y.
        if (!number(p.x) || at >= d.size() || d[at++] != ' ' || !number(p.y))
            return testing::AssertionFailure() << "bad coordinates before " << at;
        if (command == 'L') {
            if (!moved) return testing::AssertionFailure() << "a line before any move";
            if (p == current) return testing::AssertionFailure() << "a line of length zero at " << at;
            segments.emplace_back(current, p);
        }
        // A line also sets the current point, so "M0 0L15 0L15 15" is two joined segments.
        moved = true;
        current = p;
    }
    return testing::AssertionSuccess();
}

// The expected width follows from cols and the expected height from rows, each at 15 picture units
// a cell.
struct FrameCase {
    int rows;
    int cols;
    ReferenceDevice device;
    const char* width;
    const char* height;
};

TEST(SvgTest, SizeInMillimetresIsThePhysicalSizeAndTheViewBoxThePicture) {
    for (const FrameCase& c : {FrameCase{10, 10, At96Dpi, "39.69mm", "39.69mm"},
                               FrameCase{12, 15, At96Dpi, "59.53mm", "47.63mm"},
                               FrameCase{10, 10, At120Dpi, "31.75mm", "31.75mm"},
                               // Hundredths below ten keep their zero.
                               FrameCase{32, 32, At96Dpi, "127.00mm", "127.00mm"},
                               FrameCase{30, 25, At96Dpi, "99.22mm", "119.06mm"},
                               FrameCase{3, 2184, At96Dpi, "8667.75mm", "11.91mm"}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols));
        const TMaze grid = RandomMaze(c.rows, c.cols, 1);
        const std::string svg = EncodeSvg(MazePicture{grid, {}, nullptr, c.device});
        EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ")) << svg.substr(0, 80);
        EXPECT_TRUE(svg.ends_with("</svg>\n"));
        const auto roots = Elements(svg, "svg");
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_EQ(Attribute(roots[0], "xmlns"), "http://www.w3.org/2000/svg");
        EXPECT_EQ(Attribute(roots[0], "width"), c.width);
        EXPECT_EQ(Attribute(roots[0], "height"), c.height);
        EXPECT_EQ(Attribute(roots[0], "viewBox"),
                  "0 0 " + std::to_string(c.cols * 15) + " " + std::to_string(c.rows * 15));
    }
}

TEST(SvgTest, WallsAreOnePathOfTheMazesWalls) {
    // Across the 64-cell words the writer gathers wall bits in, too.
    for (const auto& [rows, cols] : {std::pair{3, 3}, std::pair{3, 9}, std::pair{9, 3}, std::pair{10, 10},
                                     std::pair{37, 23}, std::pair{100, 100}, std::pair{66, 65}, std::pair{20, 129},
                                     std::pair{4, 2184}}) {
        for (const int width : {1, 4}) {
            SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(cols) + ", width " + std::to_string(width));
            const TMaze grid = RandomMaze(rows, cols, 5);
            const std::string svg = EncodeSvg(MazePicture{grid, {0x00A5FF, width}, nullptr, At96Dpi});
            const auto paths = Elements(svg, "path");
            ASSERT_EQ(paths.size(), 1u);
            EXPECT_TRUE(Elements(svg, "polyline").empty());
            EXPECT_EQ(Attribute(paths[0], "fill"), "none");
            EXPECT_EQ(Attribute(paths[0], "stroke"), "#ffa500");  // red first
            EXPECT_EQ(Attribute(paths[0], "stroke-width"), std::to_string(width));
            EXPECT_EQ(Attribute(paths[0], "stroke-linecap"), "square");
            std::vector<std::pair<Point, Point>> segments;
            ASSERT_TRUE(ParsePath(Attribute(paths[0], "d"), segments));
            std::set<Edge> walls;
            ASSERT_TRUE(test::CutIntoEdges(segments, walls));
            EXPECT_TRUE(walls == test::WallsOfGrid(grid));
        }
    }
}

// The path joins walls into straight runs; cut into walls again, its lines
// are the lines of the drawing, the one source of every format.
TEST(SvgTest, PathDrawsWhatTheDrawingDraws) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const TMaze grid = RandomMaze(31, 70, seed);
        std::vector<std::pair<Point, Point>> drawing;
        Point current;
        maze::ForEachDrawOp(grid, [&](bool line, int x, int y) {
            if (line) drawing.emplace_back(current, Point{x, y});
            current = {x, y};
        });
        std::set<Edge> expected;
        ASSERT_TRUE(test::CutIntoEdges(drawing, expected));
        std::vector<std::pair<Point, Point>> segments;
        const auto paths = Elements(EncodeSvg(MazePicture{grid, {}, nullptr, At96Dpi}), "path");
        ASSERT_EQ(paths.size(), 1u);
        ASSERT_TRUE(ParsePath(Attribute(paths[0], "d"), segments));
        std::set<Edge> drawn;
        ASSERT_TRUE(test::CutIntoEdges(segments, drawn));
        EXPECT_TRUE(drawn == expected);
        EXPECT_LT(segments.size(), drawing.size()) << "no wall joined to the next";
    }
}

// Points as "x,y x,y ...", half units written as ".5".
std::string PointsText(const std::vector<PicturePoint>& points) {
    std::string text;
    for (const PicturePoint& p : points) {
        const auto put = [&text](double v) {
            // Doubling turns halves into whole numbers: 7.5 becomes 15, giving 7 and ".5", and 15
            // becomes 30, giving "15". This holds for non-negative multiples of one half; finer
            // fractions are cut off.
            const long twice = static_cast<long>(v * 2);
            text += std::to_string(twice / 2) + (twice % 2 ? ".5" : "");
        };
        if (!text.empty()) text += ' ';
        put(p.x);
        text += ',';
        put(p.y);
    }
    return text;
}

TEST(SvgTest, AnswerIsOnePolylineOverTheWalls) {
    for (const auto& [rows, cols] : {std::pair{3, 3}, std::pair{10, 10}, std::pair{37, 23}}) {
        SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(cols));
        const TMaze grid = RandomMaze(rows, cols, 8);
        const std::vector<PicturePoint> points = maze::AnswerPolyline(grid, maze::FindAnswerPath(grid));
        const std::string svg = EncodeSvg(MazePicture{grid, {0, 2, 0x123456}, &points, At96Dpi});
        const auto lines = Elements(svg, "polyline");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_GT(svg.find("<polyline"), svg.find("<path")) << "the answer comes after the walls, so over them";
        EXPECT_EQ(Attribute(lines[0], "fill"), "none");
        EXPECT_EQ(Attribute(lines[0], "stroke"), "#563412");
        // Half as wide again as the walls, for a black-and-white copy.
        EXPECT_EQ(Attribute(lines[0], "stroke-width"), "3");
        EXPECT_EQ(Attribute(lines[0], "stroke-linecap"), "round");
        EXPECT_EQ(Attribute(lines[0], "points"), PointsText(points));
        // The walls are those of the maze's own file.
        EXPECT_EQ(Elements(svg, "path"), Elements(EncodeSvg(MazePicture{grid, {0, 2}, nullptr, At96Dpi}), "path"));
    }
}

// The answer's line at every wall width: 1.5 times the walls, or dashed
// where a line so wide would fill the corridor, or when asked.
TEST(SvgTest, AnswerWiderThanTheWallsOrDashed) {
    const TMaze grid = RandomMaze(10, 10, 8);
    const std::vector<PicturePoint> points = maze::AnswerPolyline(grid, maze::FindAnswerPath(grid));
    const struct {
        int wall;
        maze::AnswerStyle style;
        const char* width;
        bool dashed;
    } cases[] = {{1, maze::AnswerStyle::Solid, "1.5", false}, {3, maze::AnswerStyle::Solid, "4.5", false},
                 {5, maze::AnswerStyle::Solid, "7.5", false}, {6, maze::AnswerStyle::Solid, "7.5", true},
                 {7, maze::AnswerStyle::Solid, "6.5", true},  {1, maze::AnswerStyle::Dashed, "1.5", true},
                 {4, maze::AnswerStyle::Dashed, "6", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wall) + (c.style == maze::AnswerStyle::Dashed ? " dashed" : ""));
        maze::PictureStyle style{0, c.wall, 0x123456, c.style};
        const auto lines = Elements(EncodeSvg(MazePicture{grid, style, &points, At96Dpi}), "polyline");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(Attribute(lines[0], "stroke-width"), c.width);
        EXPECT_EQ(Attribute(lines[0], "stroke-dasharray"), c.dashed ? "8 5" : "(none)");
        EXPECT_EQ(Attribute(lines[0], "stroke-linecap"), c.dashed ? "butt" : "round");
    }
}

// Each write a sink gets, kept apart.
struct BlockSink : maze::Sink {
    std::vector<std::string> blocks;
    void Write(const void* data, std::size_t size) override { blocks.emplace_back(static_cast<const char*>(data), size); }
    void Close() override {}
};

// The walls of every path, joined, are the grid's; each path's commands
// and each polyline's points are fewer than MaxSvgAttribute bytes, every
// path and polyline has the first's stroke, and the polylines, each
// starting where the one before ends, are the answer's points.
void ExpectWallsAndAnswerInPieces(const std::string& svg, const TMaze& grid, const std::vector<PicturePoint>& points) {
    const auto stroke = [](const std::string& element, const char* data) {
        return element.substr(0, element.find(std::string(" ") + data + "=\""));
    };
    const auto paths = Elements(svg, "path");
    ASSERT_FALSE(paths.empty());
    std::vector<std::pair<Point, Point>> segments;
    for (const std::string& path : paths) {
        const std::string d = Attribute(path, "d");
        EXPECT_LT(d.size(), maze::MaxSvgAttribute);
        EXPECT_EQ(stroke(path, "d"), stroke(paths[0], "d"));
        ASSERT_TRUE(ParsePath(d, segments));
    }
    std::set<Edge> walls;
    ASSERT_TRUE(test::CutIntoEdges(segments, walls));
    EXPECT_TRUE(walls == test::WallsOfGrid(grid));
    const auto lines = Elements(svg, "polyline");
    ASSERT_FALSE(lines.empty());
    std::string joined;
    for (const std::string& line : lines) {
        std::string text = Attribute(line, "points");
        EXPECT_LT(text.size(), maze::MaxSvgAttribute);
        EXPECT_EQ(stroke(line, "points"), stroke(lines[0], "points"));
        if (!joined.empty()) {
            const std::string last = joined.substr(joined.rfind(' ') + 1);
            ASSERT_TRUE(text.starts_with(last + " ")) << "a polyline starts where the one before ends";
            text = text.substr(last.size());
        }
        joined += text;
    }
    EXPECT_EQ(joined, PointsText(points));
    EXPECT_TRUE(svg.ends_with("\"/>\n</g>\n</svg>\n"));
}

// A file of several blocks holds the walls and the answer whole, however the
// blocks cut them, in paths and polylines of attributes any reader takes;
// no block is longer than the largest the writer writes.
TEST(SvgTest, LargeFileIsStreamedInBoundedBlocksAndPieces) {
    const TMaze grid = RandomMaze(500, 700, 21);
    const std::vector<PicturePoint> points = maze::AnswerPolyline(grid, maze::FindAnswerPath(grid));
    const MazePicture picture{grid, {}, &points, At96Dpi};
    BlockSink sink;
    maze::PrepareMazeSvg(picture)->WriteTo(sink);
    ASSERT_GE(sink.blocks.size(), 3u);
    std::string svg;
    for (const std::string& block : sink.blocks) {
        EXPECT_LE(block.size(), maze::WriteBlockSize);
        svg += block;
    }
    EXPECT_EQ(svg, EncodeSvg(picture));
    EXPECT_GE(Elements(svg, "path").size(), 30u);
    EXPECT_GE(Elements(svg, "polyline").size(), 2u);
    ExpectWallsAndAnswerInPieces(svg, grid, points);
}

// Blocks of 31 sizes in a row end at every place within the walls' longest
// lines (five digits to each number, from 667 cells on: the last third of
// each side), so a block that
// keeps too little room at its end for the next line shows as one longer
// than its size. The pieces' ends fall elsewhere at every size.
TEST(SvgTest, BlockEndsAtEveryPlaceOfTheLongestLine) {
    const TMaze grid = RandomMaze(1000, 1000, 5);
    const std::vector<PicturePoint> points = maze::AnswerPolyline(grid, maze::FindAnswerPath(grid));
    const MazePicture picture{grid, {}, &points, At96Dpi};
    const std::string whole = EncodeSvg(picture);
    constexpr std::size_t Longest = 24;  // "M10005 10005L10005 10020"
    std::set<std::size_t> roomBeforeLongest;
    for (std::size_t size = 1024; size <= 1024 + 30; ++size) {
        SCOPED_TRACE("blocks of " + std::to_string(size));
        BlockSink sink;
        maze::PrepareMazeSvg(picture, size)->WriteTo(sink);
        std::size_t at = 0;
        for (const std::string& block : sink.blocks) {
            ASSERT_LE(block.size(), size);
            ASSERT_EQ(whole.compare(at, block.size(), block), 0) << "the block at " << at;
            at += block.size();
            const std::size_t next = whole.find_first_of("M\"", at + 1);
            if (whole[at] == 'M' && next - at == Longest) roomBeforeLongest.insert(size - block.size());
        }
        ASSERT_EQ(at, whole.size());
    }
    // A block ends when the room left is less than two of the longest
    // commands, so after a line of at most Longest bytes: every room from
    // that on, to the last that a longest line would not fit.
    for (std::size_t room = 30 - Longest; room < Longest; ++room)
        EXPECT_TRUE(roomBeforeLongest.contains(room)) << "no block ended " << room << " bytes before a longest line";
    ExpectWallsAndAnswerInPieces(whole, grid, points);
}

// The writer refuses what its tables do not cover, at any size a grid takes.
TEST(SvgTest, MazeBeyondTheLargestSideIsTooLarge) {
    const struct {
        int rows;
        int cols;
        const char* message;
    } cases[] = {
        {3, 2185, "3 行 × 2185 列の迷路は大きすぎます: 2185 × 3 の迷路は 1 辺が 2184 セルを超えます"},
        {2185, 3, "2185 行 × 3 列の迷路は大きすぎます: 3 × 2185 の迷路は 1 辺が 2184 セルを超えます"},
        {4, 5000, "4 行 × 5000 列の迷路は大きすぎます: 5000 × 4 の迷路は 1 辺が 2184 セルを超えます"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TMaze grid;
        maze::MakeMaze(grid, c.rows, c.cols);
        const MazePicture picture{grid, {}, nullptr, At96Dpi};
        EXPECT_EQ(test::ThrownText<maze::EMazeTooLarge>([&] { EncodeSvg(picture); }), c.message);
        EXPECT_EQ(maze::SvgRefusal(c.rows, c.cols).Text(),
                  std::string(c.message).substr(std::string(c.message).find(": ") + 2));
    }
    const TMaze widest = RandomMaze(3, 2184, 4);
    const std::string svg = EncodeSvg(MazePicture{widest, {}, nullptr, At96Dpi});
    EXPECT_NE(svg.find("L32745 30"), std::string::npos) << "the bottom wall to the last column's far side";
    EXPECT_FALSE(maze::SvgRefusal(2184, 2184));
}

// The points a shaped picture's walls' path reaches, in order: each move's
// and each step's end (M absolute; l, v, h, a relative), a move to where
// the path already stands (a path that goes on from the one before) left
// out.
testing::AssertionResult PathPoints(const std::string& d, std::vector<PicturePoint>& points) {
    std::size_t at = 0;
    char command = 0;
    PicturePoint current;
    const auto number = [&](double& value) {
        std::size_t used = 0;
        if (at >= d.size()) return false;
        value = std::stod(d.substr(at, 32), &used);
        at += used;
        while (at < d.size() && d[at] == ' ') ++at;
        return used != 0;
    };
    while (at < d.size()) {
        if (std::isalpha(static_cast<unsigned char>(d[at]))) command = d[at++];
        double x = 0, y = 0, r = 0, flag = 0;
        switch (command) {
            case 'M':
                if (!number(x) || !number(y)) return testing::AssertionFailure() << "move at " << at;
                current = {x, y};
                if (!points.empty() && std::abs(x - points.back().x) < 1e-9 && std::abs(y - points.back().y) < 1e-9)
                    continue;
                break;
            case 'l':
                if (!number(x) || !number(y)) return testing::AssertionFailure() << "line at " << at;
                current = {current.x + x, current.y + y};
                break;
            case 'v':
                if (!number(y)) return testing::AssertionFailure() << "v at " << at;
                current.y += y;
                break;
            case 'h':
                if (!number(x)) return testing::AssertionFailure() << "h at " << at;
                current.x += x;
                break;
            case 'a':
                if (!number(r) || !number(r) || !number(flag) || !number(flag) || !number(flag) || !number(x) ||
                    !number(y))
                    return testing::AssertionFailure() << "arc at " << at;
                current = {current.x + x, current.y + y};
                break;
            default: return testing::AssertionFailure() << "command " << command << " at " << at;
        }
        points.push_back(current);
    }
    return testing::AssertionSuccess();
}

// A shaped grid's walls, written in blocks and in paths of attributes any
// reader takes, reach the points of its chains in order, each within the
// hundredth the file rounds to: nothing drifts along the steps from point
// to point, nor where a chain goes on in the next path.
TEST(SvgTest, AShapedGridsWallsReachTheirChainsPointsInBlocksAndPieces) {
    for (const auto& [shape, width, height] : {std::tuple{maze::Shape::Hex, 200, 150},
                                               std::tuple{maze::Shape::Circle, 10, 120}}) {
        SCOPED_TRACE(std::string(maze::ShapeName(shape)));
        maze::TRandom random(8);
        const auto m = maze::MakeShapedMaze(shape, width, height, maze::Carving{}, random);
        const TMaze none;
        MazePicture picture{none, {}, nullptr, At96Dpi};
        picture.shape = m.get();
        BlockSink sink;
        constexpr std::size_t Block = 1 << 16;
        maze::PrepareMazeSvg(picture, Block)->WriteTo(sink);
        std::string svg;
        for (const std::string& block : sink.blocks) {
            EXPECT_LE(block.size(), Block);
            svg += block;
        }
        EXPECT_EQ(svg, EncodeSvg(picture));
        const std::vector<std::string> paths = Elements(svg.substr(0, svg.find("id=\"marks\"")), "path");
        EXPECT_GE(paths.size(), 4u);
        std::vector<PicturePoint> drawn;
        for (const std::string& path : paths) {
            const std::string d = Attribute(path, "d");
            EXPECT_LT(d.size(), maze::MaxSvgAttribute);
            ASSERT_TRUE(PathPoints(d, drawn));
        }
        struct Chains : maze::ChainSink {
            maze::WallLattice lattice;
            std::vector<PicturePoint> points;
            void Add(std::span<const maze::ChainPoint> batch) override {
                for (const maze::ChainPoint& p : batch) points.push_back(lattice.At(p.i, p.j));
            }
        } chains;
        chains.lattice = m->Lattice();
        m->WallChains(chains);
        ASSERT_EQ(drawn.size(), chains.points.size());
        int astray = 0;
        for (std::size_t k = 0; k < drawn.size(); ++k)
            astray += std::abs(drawn[k].x - chains.points[k].x) > 0.0051 || std::abs(drawn[k].y - chains.points[k].y) > 0.0051;
        EXPECT_EQ(astray, 0);
    }
}

class SvgSaveTest : public testing::Test {
protected:
    TMaze grid_ = RandomMaze(12, 15, 2);
    MazePicture picture_{grid_, {}, nullptr, At96Dpi};
    test::TempDir temp_;
};

TEST_F(SvgSaveTest, WritesTheEncodedText) {
    const fs::path file = temp_.Path() / "maze.svg";
    SaveSvg(picture_, file.string());
    const auto bytes = test::ReadBytes(file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), EncodeSvg(picture_));
}

TEST_F(SvgSaveTest, FileErrorsAreTheFileLayersErrors) {
    const std::string missing = temp_.Folder() + "missing/maze.svg";
    EXPECT_EQ(test::ThrownText<maze::EFCreateError>([&] { SaveSvg(picture_, missing); }),
              "ファイル " + missing + " を作成できません");
    // Files can grow only to 100 bytes: the write goes through in part, then fails.
    const std::string cut = temp_.Folder() + "cut.svg";
    EXPECT_EQ(test::WithFileSizeLimit(100, [&] {
                  return test::ThrownText<maze::EWriteError>([&] { SaveSvg(picture_, cut); });
              }),
              "ストリームへの書き込みエラー");
}

}  // namespace
