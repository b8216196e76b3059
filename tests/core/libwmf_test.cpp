// Files read by a metafile player that nobody here wrote: libwmf's wmf2svg
// converts them, and the lines of its picture must be the maze's walls in
// the wall colour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "maze/drawing.h"
#include "maze/grid.h"
#include "maze/metafile.h"
#include "maze/random.h"
#include "metafile_files.h"
#include "maze_walls.h"
#include "temp_dir.h"

#ifndef MAZE_WMF2SVG
#error "MAZE_WMF2SVG must name the wmf2svg program"
#endif

namespace {

namespace fs = std::filesystem;
using maze::ReferenceDevice;
using maze::TMaze;
using test::Edge;
using test::MakeEdge;
using test::Point;
using test::WallsOfGrid;

// Coordinates are in the SVG's own units. They cannot be compared with cell corners until
// Normalise has scaled them.
struct SvgLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string stroke;
};

// The points keep the order of the element's attribute, since the marks test compares them with
// the expected corners index by index.
struct SvgPolygon {
    std::vector<std::pair<double, double>> points;
    std::string style;
};

// What ParseSvg keeps of a picture. Width and height stay text because the test compares them as
// whole strings with the header's numbers, so a unit or a fraction behind the number would count
// as a difference.
struct Svg {
    std::string width;
    std::string height;
    std::vector<SvgLine> lines;
    std::vector<SvgPolygon> polygons;
    std::vector<std::string> otherShapes;  // names of drawing elements other than <line>
};

// Gives the attribute's value, or an empty string when the tag has none. The blank at the front of
// the key matters: without it a search for width would also hit the end of stroke-width.
std::string Attribute(const std::string& tag, const std::string& name) {
    const std::string key = " " + name + "=\"";
    std::size_t at = tag.find(key);
    if (at == std::string::npos) {
        // Attributes may also follow a line break or a tab.
        for (const char blank : {'\n', '\t'}) {
            at = tag.find(blank + name + "=\"");
            if (at != std::string::npos) break;
        }
        if (at == std::string::npos) return {};
    }
    // The length of the key fits whichever blank was found, because a space, a line break and a
    // tab are one character each.
    const std::size_t start = at + key.size();
    return tag.substr(start, tag.find('"', start) - start);
}

// The style's stroke colour, as libwmf names it.
std::string Stroke(const std::string& style) {
    // The colon belongs to the search, so stroke-width: is passed over. From "fill:none; stroke:
    // navy; stroke-width:2" the result is "navy".
    const std::size_t at = style.find("stroke:");
    if (at == std::string::npos) return {};
    std::size_t start = at + 7;
    while (start < style.size() && style[start] == ' ') ++start;
    // The colour may be the last entry, with no semicolon after it; then the rest of the style is
    // taken.
    const std::size_t end = style.find_first_of("; ", start);
    return style.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Scans from each '<' to the next '>' instead of parsing XML, which is enough as long as no
// attribute value holds a '>'. A tag that is never closed ends the scan, and what was read up to
// there is returned.
Svg ParseSvg(const std::string& text) {
    Svg svg;
    // Elements that would put something on the picture beside the walls. Names that are neither
    // here nor handled below, such as groups and titles, are passed over.
    const std::set<std::string> shapes = {"rect", "circle", "ellipse", "polyline", "polygon", "path", "text", "image"};
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        const std::size_t end = text.find('>', at);
        if (end == std::string::npos) break;
        const std::string tag = text.substr(at, end - at + 1);
        // In a closing tag the slash stands at index 1, so the name comes out empty and matches
        // nothing; an element with a closing tag is therefore counted once.
        const std::size_t nameEnd = tag.find_first_of(" \t\n/>", 1);
        const std::string name = tag.substr(1, nameEnd - 1);
        if (name == "svg") {
            svg.width = Attribute(tag, "width");
            svg.height = Attribute(tag, "height");
        } else if (name == "line") {
            SvgLine line;
            // std::stod throws on an empty string, so a line without one of its four coordinates
            // ends the test with an exception instead of passing as a zero.
            line.x1 = std::stod(Attribute(tag, "x1"));
            line.y1 = std::stod(Attribute(tag, "y1"));
            line.x2 = std::stod(Attribute(tag, "x2"));
            line.y2 = std::stod(Attribute(tag, "y2"));
            line.stroke = Stroke(Attribute(tag, "style"));
            svg.lines.push_back(line);
        } else if (name == "polygon") {
            SvgPolygon polygon;
            std::istringstream points(Attribute(tag, "points"));
            double x = 0, y = 0;
            // Takes the separator of a pair, while the stream skips the blanks between pairs:
            // "10,20 30,40" gives two points. The loop stops at the first pair that is not
            // complete.
            char comma = 0;
            while (points >> x >> comma >> y) polygon.points.push_back({x, y});
            polygon.style = Attribute(tag, "style");
            svg.polygons.push_back(polygon);
        } else if (shapes.count(name) != 0) {
            svg.otherShapes.push_back(name);
        }
    }
    return svg;
}

// A file that cannot be opened reads as an empty string, so a picture that was never written shows
// up later as one without lines.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Maps the lines onto the maze's outline: the bounding box of all their ends
// becomes x 15 to (cols - 1) * 15 and y 15 to (rows - 1) * 15, each axis
// scaled on its own, and every end must then lie on a cell corner. The
// lines, cut into cell sides, go into walls.
testing::AssertionResult Normalise(const std::vector<SvgLine>& lines, int rows, int cols, std::set<Edge>& walls) {
    // Callers must pass an empty set in walls: a side that is already in it counts as drawn twice.
    // After a failure the set may be partly filled.
    constexpr int s = maze::CellSize;
    if (lines.empty()) return testing::AssertionFailure() << "no lines";
    double minX = lines[0].x1, maxX = minX, minY = lines[0].y1, maxY = minY;
    for (const SvgLine& l : lines) {
        minX = std::min({minX, l.x1, l.x2});
        maxX = std::max({maxX, l.x1, l.x2});
        minY = std::min({minY, l.y1, l.y2});
        maxY = std::max({maxY, l.y1, l.y2});
    }
    // Keeps the two divisions below from dividing by zero.
    if (maxX <= minX || maxY <= minY) return testing::AssertionFailure() << "the lines span no area";
    // The outermost ring of cells has no walls, hence the 2. With 10 columns the walls span 8 * 15
    // = 120, so lines that cover 240 units are scaled by 0.5 and run from 15 to 135.
    const double scaleX = (cols - 2) * s / (maxX - minX);
    const double scaleY = (rows - 2) * s / (maxY - minY);
    // The lambda returns a point and cannot return a failure as well, so it leaves its message
    // here and the loop looks at it after both ends are mapped.
    std::string error;
    const auto corner = [&](double x, double y) {
        const double px = s + (x - minX) * scaleX;
        const double py = s + (y - minY) * scaleY;
        // Snaps to the nearest corner: 44.7 / 15 rounds to 3 and gives 45, only 0.3 away. A value
        // of 47 also snaps to 45, but at a distance of 2 it is refused below.
        const Point p{static_cast<int>(std::lround(px / s)) * s, static_cast<int>(std::lround(py / s)) * s};
        // A player's rounding moves a point by a fraction of a unit, never
        // by a good part of a cell.
        if (std::abs(px - p.x) > 1.0 || std::abs(py - p.y) > 1.0) {
            std::ostringstream out;
            out << "(" << x << ", " << y << ") maps to (" << px << ", " << py << "), off the cells' corners";
            error = out.str();
        }
        return p;
    };
    for (const SvgLine& l : lines) {
        const Point from = corner(l.x1, l.y1);
        const Point to = corner(l.x2, l.y2);
        if (!error.empty()) return testing::AssertionFailure() << error;
        // Compares the snapped ends, so a line that the player's rounding tilted by a fraction of
        // a unit still counts as straight.
        if (from.x != to.x && from.y != to.y) return testing::AssertionFailure() << "a slanted line";
        // The direction as -1, 0 or 1 on each axis, with one of the two 0 after the check above. A
        // line from (15, 15) to (60, 15) has dx 1 and is cut into the sides that start at x 15, 30
        // and 45.
        const int dx = (to.x > from.x) - (to.x < from.x);
        const int dy = (to.y > from.y) - (to.y < from.y);
        // Both ends are multiples of the cell size on one row or column, so whole steps land
        // exactly on the far end and the loop ends there. A line whose ends snap to one corner
        // adds no side.
        for (Point p = from; p != to; p = {p.x + dx * s, p.y + dy * s}) {
            if (!walls.insert(MakeEdge(p, {p.x + dx * s, p.y + dy * s})).second) {
                return testing::AssertionFailure() << "a wall drawn twice at (" << p.x << ", " << p.y << ")";
            }
        }
    }
    return testing::AssertionSuccess();
}

// Plays the metafile back with wmf2svg into an SVG beside it, which it must
// write without a complaint, and reads that SVG. Limits above the largest
// box here, so that the picture keeps its size.
void PlayBack(const fs::path& wmf, Svg& svg) {
    // The function returns void and fills a parameter because the ASSERT macros can only leave a
    // void function. They leave this function alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    const fs::path program = MAZE_WMF2SVG;
    fs::path svgFile = wmf;
    svgFile.replace_extension(".svg");
    fs::path errors = wmf;
    errors.replace_extension(".errors");
    // Quotes keep a path with blanks in one piece for the shell. The error output goes to a file
    // of its own, so that it can be shown on failure and checked for being empty.
    const std::string command = "'" + program.string() + "' --maxwidth=4096 --maxheight=4096 -o '" +
                                svgFile.string() + "' '" + wmf.string() + "' 2>'" + errors.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << ReadText(errors);
    // Does not stop the test: the picture is still read, and its own differences are reported
    // beside the complaint.
    EXPECT_EQ(ReadText(errors), "") << "wmf2svg complained";
    svg = ParseSvg(ReadText(svgFile));
}

struct PlayerCase {
    const char* name;
    int rows;
    int cols;
    // The name in stroke has to match this value with its bytes read backwards: 0x0000A5FF is red
    // FF, green A5 and blue 00, which is orange.
    std::uint32_t colour;  // 0x00BBGGRR
    const char* stroke;    // libwmf's name for it
    ReferenceDevice device;
};

// GoogleTest finds this overload through the type's namespace and shows the case's name instead of
// the bytes of the struct.
void PrintTo(const PlayerCase& c, std::ostream* out) { *out << c.name; }

constexpr ReferenceDevice At96Dpi{};
// Read as millimetres and pixels, 254 mm are 10 inches, and 1200 pixels over them make 120 dpi on
// both axes.
constexpr ReferenceDevice At120Dpi{254, 254, 1200, 1200};
// 1920 pixels over 20 inches make 96 dpi across and 1200 over 10 inches make 120 down, so code
// that mixes up the axes gives a wrong picture size.
constexpr ReferenceDevice Mixed{508, 254, 1920, 1200};

class LibwmfTest : public testing::TestWithParam<PlayerCase> {};

TEST_P(LibwmfTest, DrawsTheMazeWallsInTheWallColour) {
    const fs::path program = MAZE_WMF2SVG;
    ASSERT_TRUE(fs::is_regular_file(program))
        << "wmf2svg not found (" << program << "); scripts/setup.sh installs it with libwmf-bin";

    const PlayerCase& c = GetParam();
    test::TempDir temp;
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TMaze grid;
        maze::TRandom random(seed);
        maze::MakeMazeWith(grid, c.rows, c.cols, random);
        // The seed is part of the name, so the SVG and the error file that PlayBack puts beside
        // the metafile are separate for each seed too.
        const fs::path wmf = temp.Path() / ("maze" + std::to_string(seed) + ".wmf");
        test::SaveMetafile(grid, wmf.string(), c.colour, c.device);
        Svg svg;
        ASSERT_NO_FATAL_FAILURE(PlayBack(wmf, svg));
        // The message is only built when the check fails, and then the list has a first element to
        // name.
        EXPECT_TRUE(svg.otherShapes.empty()) << "wmf2svg drew a <" << svg.otherShapes.front() << ">";
        // Bytes 10 to 13 of a placeable header hold the right and bottom edge of its box, 16 bits
        // each with the low byte first: 0x80 followed by 0x02 reads as 0x280 = 640. They equal the
        // picture's width and height when the box starts at 0.
        const auto header = maze::EncodePlaceableHeader(c.cols * maze::CellSize, c.rows * maze::CellSize, c.device);
        EXPECT_EQ(svg.width, std::to_string(header[10] | header[11] << 8)) << "the picture's width is the box's";
        EXPECT_EQ(svg.height, std::to_string(header[12] | header[13] << 8)) << "the picture's height is the box's";

        // One line per wall segment of the drawing: n + 2 for n cells.
        const auto n = static_cast<std::size_t>((c.rows - 2) * (c.cols - 2));
        // A 10 x 10 maze has 8 * 8 = 64 cells and so 66 lines. The comparison of walls below
        // cannot replace this count, as a segment split in two would still give the same cell
        // sides.
        EXPECT_EQ(svg.lines.size(), n + 2);
        for (const SvgLine& line : svg.lines) ASSERT_EQ(line.stroke, c.stroke);

        std::set<Edge> drawn;
        ASSERT_TRUE(Normalise(svg.lines, c.rows, c.cols, drawn));
        const std::set<Edge> expected = WallsOfGrid(grid);
        // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not two whole
        // sets of edges.
        EXPECT_TRUE(drawn == expected) << drawn.size() << " walls drawn, " << expected.size() << " in the maze";
    }
}

// Colours that libwmf names exactly; red and blue differ in each of them but
// black, so swapped bytes would show.
INSTANTIATE_TEST_SUITE_P(
    Files, LibwmfTest,
    testing::Values(PlayerCase{"TenByTenBlack", 10, 10, 0x000000, "black", At96Dpi},
                    PlayerCase{"FifteenWideTwelveHighOrange", 12, 15, 0x0000A5FF, "orange", At96Dpi},
                    PlayerCase{"ThreeRowsRed", 3, 9, 0x000000FF, "red", At96Dpi},
                    PlayerCase{"ThreeColumnsNavy", 9, 3, 0x00800000, "navy", At96Dpi},
                    PlayerCase{"ThreeByThree", 3, 3, 0x000000, "black", At96Dpi},
                    PlayerCase{"TallTeal", 37, 23, 0x00808000, "teal", At96Dpi},
                    PlayerCase{"HundredByHundredCrimson", 100, 100, 0x003C14DC, "crimson", At96Dpi},
                    PlayerCase{"At120Dpi", 10, 10, 0x0000A5FF, "orange", At120Dpi},
                    PlayerCase{"At96By120Dpi", 20, 30, 0x000000FF, "red", Mixed}),
    [](const testing::TestParamInfo<PlayerCase>& param) { return std::string(param.param.name); });

// The answer file plays back as the maze's walls in the wall colour and,
// with the second pen, the answer's polyline: one line per segment.
TEST(LibwmfAnswerTest, DrawsTheWallsAndTheAnswerWithTheSecondPen) {
    const fs::path program = MAZE_WMF2SVG;
    ASSERT_TRUE(fs::is_regular_file(program)) << "wmf2svg not found (" << program << ")";
    // In each case the two colours must differ, because the stroke's name is all that parts the
    // walls from the answer below.
    const struct {
        int rows, cols, wallWidth;
        std::uint32_t wall, answer;
        const char *wallStroke, *answerStroke;
    } cases[] = {
        {10, 10, 1, 0x000000, 0x0000FF, "black", "red"},
        {23, 37, 2, 0x800000, 0x00A5FF, "navy", "orange"},
        {100, 100, 3, 0x000000, 0x00FF00, "black", "lime"},
    };
    test::TempDir temp;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols));
        TMaze grid;
        maze::TRandom random(9);
        maze::MakeMazeWith(grid, c.rows, c.cols, random);
        // The picture only takes a pointer to this vector, so it has to live until SaveMetafile
        // has returned.
        const std::vector<maze::PicturePoint> points = maze::AnswerPolyline(grid, maze::FindAnswerPath(grid));
        const fs::path wmf = temp.Path() / "maze_answer.wmf";
        test::SaveMetafile(maze::MazePicture{grid, {c.wall, c.wallWidth, c.answer}, &points, At96Dpi}, wmf.string());
        Svg svg;
        ASSERT_NO_FATAL_FAILURE(PlayBack(wmf, svg));
        EXPECT_TRUE(svg.otherShapes.empty());
        std::vector<SvgLine> walls, answer;
        for (const SvgLine& line : svg.lines) {
            // Any third colour stops the test here, so in the next line whatever is not a wall
            // belongs to the answer.
            ASSERT_TRUE(line.stroke == c.wallStroke || line.stroke == c.answerStroke) << line.stroke;
            (line.stroke == c.wallStroke ? walls : answer).push_back(line);
        }
        std::set<Edge> drawn;
        // Gets the walls alone, because the bounding box of the lines passed in is taken for the
        // maze's outline.
        ASSERT_TRUE(Normalise(walls, c.rows, c.cols, drawn));
        EXPECT_TRUE(drawn == WallsOfGrid(grid));
        // A polyline of 4 points has 3 segments. Should the path be empty, the unsigned
        // subtraction wraps to a huge number and the check fails.
        EXPECT_EQ(answer.size(), points.size() - 1);
    }
}

// With marks the file plays back as the walls, as before, and two filled
// polygons in the wall colour with no outline: mapped as the walls are, they
// are the arrows in the blank cells before the entrance and after the exit.
TEST(LibwmfMarksTest, ArrowsAreFilledPolygonsInTheBlankCells) {
    const fs::path program = MAZE_WMF2SVG;
    ASSERT_TRUE(fs::is_regular_file(program)) << "wmf2svg not found (" << program << ")";
    // The second case draws the answer as well, so the arrows are also tested in a file with two
    // line colours.
    const struct {
        int rows, cols, wallWidth;
        bool answer;
        std::uint32_t wall;
        const char* fill;
    } cases[] = {{5, 5, 1, false, 0x000000, "black"}, {12, 30, 3, true, 0x800000, "navy"}, {41, 9, 7, false, 0x0000FF, "red"}};
    test::TempDir temp;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols));
        TMaze grid;
        maze::TRandom random(4);
        maze::MakeMazeWith(grid, c.rows, c.cols, random);
        const std::vector<maze::PicturePoint> points = maze::AnswerPolyline(grid, maze::FindAnswerPath(grid));
        maze::MazePicture picture{grid, {c.wall, c.wallWidth, 0x00FF00}, c.answer ? &points : nullptr, At96Dpi};
        picture.marks = true;
        const fs::path wmf = temp.Path() / "marks.wmf";
        test::SaveMetafile(picture, wmf.string());
        Svg svg;
        ASSERT_NO_FATAL_FAILURE(PlayBack(wmf, svg));
        EXPECT_TRUE(svg.otherShapes.empty());
        std::vector<SvgLine> walls;
        // Leaves out the answer's lines, whose colour differs from the fill and wall colour of the
        // cases.
        for (const SvgLine& line : svg.lines)
            if (line.stroke == c.fill) walls.push_back(line);
        std::set<Edge> drawn;
        // Has to come before the box is computed: it fails on an empty list and on lines that span
        // no area, so walls[0] exists below and neither scale divides by zero.
        ASSERT_TRUE(Normalise(walls, c.rows, c.cols, drawn));
        EXPECT_TRUE(drawn == WallsOfGrid(grid));

        // The walls' own mapping, from their bounding box onto the outline.
        double minX = walls[0].x1, maxX = minX, minY = walls[0].y1, maxY = minY;
        // Normalise keeps its box to itself, so it is worked out again here for placing the
        // polygons.
        for (const SvgLine& l : walls) {
            minX = std::min({minX, l.x1, l.x2});
            maxX = std::max({maxX, l.x1, l.x2});
            minY = std::min({minY, l.y1, l.y2});
            maxY = std::max({maxY, l.y1, l.y2});
        }
        const double s = maze::CellSize;
        const double scaleX = (c.cols - 2) * s / (maxX - minX);
        const double scaleY = (c.rows - 2) * s / (maxY - minY);
        const auto marks = maze::EntranceExitMarks(grid);
        // Stops the test on a different count, since the loop uses the same index for both lists.
        ASSERT_EQ(svg.polygons.size(), marks.size());
        for (std::size_t m = 0; m < marks.size(); ++m) {
            SCOPED_TRACE(m == 0 ? "entrance" : "exit");
            const SvgPolygon& polygon = svg.polygons[m];
            // The colour must follow the colon directly; unlike Stroke, this search does not skip
            // a blank.
            EXPECT_NE(polygon.style.find("fill:" + std::string(c.fill)), std::string::npos) << polygon.style;
            EXPECT_NE(polygon.style.find("stroke:none"), std::string::npos) << polygon.style;
            ASSERT_EQ(polygon.points.size(), marks[m].size());
            for (std::size_t i = 0; i < marks[m].size(); ++i) {
                // The same mapping as in Normalise, with the same tolerance of one unit. The
                // arrows lie outside the walls' box, so a mapped coordinate may well be below 15
                // or beyond the last wall; no corner is looked for here.
                EXPECT_NEAR(s + (polygon.points[i].first - minX) * scaleX, marks[m][i].x, 1.0) << i;
                EXPECT_NEAR(s + (polygon.points[i].second - minY) * scaleY, marks[m][i].y, 1.0) << i;
            }
        }
    }
}

}  // namespace
