// The maze metafile: header values, the drawing, the body record for record,
// and writing files, all read back with the tests' own reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "file_limit.h"
#include "maze/errors.h"
#include "maze/grid.h"
#include "maze/grids/shaped_maze.h"
#include "maze/metafile.h"
#include "maze/random.h"
#include "random_maze.h"
#include "temp_dir.h"
#include "thrown_text.h"
#include "maze_walls.h"
#include "metafile_files.h"
#include "perfect_maze.h"
#include "wmf_reader.h"

namespace {

using test::RandomMaze;
using test::ThrownText;
namespace fs = std::filesystem;
using maze::DrawOp;
using maze::ReferenceDevice;
using maze::TMaze;
using test::Edge;
using test::Point;
using test::WallsOfGrid;
using test::CutIntoEdges;
using test::ReadWmf;
using test::Segment;
using Bytes = std::vector<std::uint8_t>;

// Built from the type's default members. The golden headers below show it as one box unit per
// picture unit: ten cells of 15 make a box of 150, the 96 00 in the bytes.
constexpr ReferenceDevice At96Dpi{};
// Millimetres across and down, then pixels across and down. 254 mm are 10 inches, so 1200 pixels
// make 120 per inch; a picture of 150 units is then 1.25 inches wide, which gives a box of 120 at
// 96 units per inch and a frame of 3,175 hundredths of a millimetre.
constexpr ReferenceDevice At120Dpi{254, 254, 1200, 1200};
// 96 pixels per inch across, 120 down.
constexpr ReferenceDevice Mixed{508, 254, 1920, 1200};
// 1920 pixels over 1016 mm, or 40 inches, are 48 per inch, so the box at 96 units per inch has
// twice the picture's units. Here the box reaches the sixteen-bit limit before the drawing's
// coordinates do.
constexpr ReferenceDevice At48Dpi{1016, 762, 1920, 1440};

// Hex digits, blanks ignored.
Bytes Hex(std::string_view text) {
    // Pairs the digits through high, which holds the first digit of a byte until the second
    // arrives and is -1 between bytes: "D7" gives 13, then 13 * 16 + 7 = 215. The text must hold
    // nothing but hex digits and blanks. An odd digit at the end is dropped, which shows in the
    // size the golden tests assert before comparing.
    Bytes bytes;
    int high = -1;
    for (const char ch : text) {
        if (std::isspace(static_cast<unsigned char>(ch))) continue;
        // The cast matters because isspace and isdigit are undefined for negative char values.
        // Letters of either case work: 'c' becomes 'C' and then 12.
        const int digit = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : std::toupper(ch) - 'A' + 10;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    return bytes;
}

// FirstDifference gives an empty text for equal bytes; otherwise its text becomes the failure
// message, so a mismatch in a large file is reported by where it starts instead of by two whole
// dumps.
testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected) {
    const std::string difference = test::FirstDifference(actual, expected);
    if (difference.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << difference;
}

// The worked example of a 4 x 4 grid, carved with draws 0, 2, 3, 0.
TMaze FourByFourExample() {
    // Takes the place of the random source: MakeMazeWith is given an object with a Draw() member,
    // and this one hands out the four values in turn. The remainder makes a fifth draw start again
    // at the first value instead of reading past the array.
    struct Draws {
        unsigned values[4] = {0, 2, 3, 0};
        unsigned next = 0;
        unsigned Draw() { return values[next++ % 4]; }
    } draws;
    TMaze grid;
    maze::MakeMazeWith(grid, 4, 4, draws);
    return grid;
}

// Copies what the shared reader returns into the vector type that SameBytes takes.
Bytes ReadBytes(const fs::path& path) {
    const auto bytes = test::ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

// File names reach the core as UTF-8.
std::string Utf8(const fs::path& path) {
    // In C++20 u8string() returns char8_t text, which does not convert to std::string, so the
    // bytes are copied over one by one. They stay UTF-8 whatever the system's narrow encoding is.
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// Binary mode keeps a byte of 0x0A from becoming two on Windows. Opening the stream this way
// empties an existing file first.
void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Drops the colour, since CutIntoEdges takes bare pairs of end points. Tests that care about
// colour check or sort the segments before they call this.
std::vector<std::pair<Point, Point>> Ends(const std::vector<Segment>& segments) {
    std::vector<std::pair<Point, Point>> ends;
    for (const Segment& segment : segments) ends.emplace_back(segment.from, segment.to);
    return ends;
}

// ---------------------------------------------------------------- header

struct HeaderCase {
    const char* name;
    int rows;
    int cols;
    ReferenceDevice device;
    // Both frame sizes are in hundredths of a millimetre. At 96 per inch, 150 units are 1.5625
    // inches or 39.6875 mm, which rounds to 3969.
    int frameWidth;
    int frameHeight;
    const char* header;  // the 22 bytes
};

// googletest finds this by argument-dependent lookup and prints the case's name; without it, a
// failure would show the struct's raw bytes.
void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }

class PlaceableHeaderTest : public testing::TestWithParam<HeaderCase> {};

// Checks one case at three levels: the frame, the 22 encoded header bytes, and the start of a
// whole encoded file.
TEST_P(PlaceableHeaderTest, MatchesGoldenBytes) {
    const HeaderCase& c = GetParam();
    // Width comes from the columns and height from the rows. The case of 15 columns by 12 rows
    // would show a swap: 225 (E1) must come before 180 (B4).
    const int width = c.cols * maze::CellSize;
    const int height = c.rows * maze::CellSize;
    const maze::Frame frame = maze::PictureFrame(width, height, c.device);
    EXPECT_EQ(frame.width, c.frameWidth);
    EXPECT_EQ(frame.height, c.frameHeight);

    const auto header = maze::EncodePlaceableHeader(width, height, c.device);
    const Bytes expected = Hex(c.header);
    // Comes before the comparison because a slip in the golden text would also spoil the indexing
    // of bytes 20 and 21 below.
    ASSERT_EQ(expected.size(), maze::PlaceableHeaderSize);
    EXPECT_TRUE(SameBytes({header.begin(), header.end()}, expected));
    // The golden bytes themselves carry a correct checksum.
    EXPECT_EQ(test::PlaceableChecksum(expected), expected[20] | expected[21] << 8);

    // The whole file starts with it; the body's window keeps the picture's
    // units whatever the device.
    const Bytes file = test::EncodeMetafile(RandomMaze(c.rows, c.cols, 1), 0, c.device);
    EXPECT_TRUE(SameBytes({file.begin(), file.begin() + 22}, expected));
    const auto read = ReadWmf(file);
    // At 120 per inch the box of the ten by ten maze shrinks to 120, yet the window stays at 150,
    // because the records are drawn in cells of 15 units.
    EXPECT_EQ(read.playback.windowExt, (Point{width, height}));
}

// The lambda at the end names each test after its case. googletest accepts only letters, digits
// and underscores there and needs the names to be distinct, so a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PlaceableHeaderTest,
    testing::Values(
        HeaderCase{"TenByTen", 10, 10, At96Dpi, 3969, 3969, "D7 CD C6 9A 00 00 00 00 00 00 96 00 96 00 60 00 00 00 00 00 71 57"},
        // 4,762.5 rounds up.
        HeaderCase{"FifteenWideTwelveHigh", 12, 15, At96Dpi, 5953, 4763,
                   "D7 CD C6 9A 00 00 00 00 00 00 E1 00 B4 00 60 00 00 00 00 00 24 57"},
        HeaderCase{"HundredByHundred", 100, 100, At96Dpi, 39688, 39688,
                   "D7 CD C6 9A 00 00 00 00 00 00 DC 05 DC 05 60 00 00 00 00 00 71 57"},
        HeaderCase{"TenByTenAt120Dpi", 10, 10, At120Dpi, 3175, 3175,
                   "D7 CD C6 9A 00 00 00 00 00 00 78 00 78 00 60 00 00 00 00 00 71 57"},
        HeaderCase{"TenByTenAt96By120Dpi", 10, 10, Mixed, 3969, 3175,
                   "D7 CD C6 9A 00 00 00 00 00 00 96 00 78 00 60 00 00 00 00 00 9F 57"},
        HeaderCase{"ThreeByThree", 3, 3, At96Dpi, 1191, 1191,
                   "D7 CD C6 9A 00 00 00 00 00 00 2D 00 2D 00 60 00 00 00 00 00 71 57"}),
    [](const testing::TestParamInfo<HeaderCase>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------- body

// The smallest maze, black walls, byte for byte.
TEST(MetafileEncodeTest, ThreeByThreeGoldenFile) {
    // With a single interior cell there is just one possible maze, so the seed has no influence on
    // the expected bytes.
    TMaze grid;
    maze::TRandom random(1);
    maze::MakeMazeWith(grid, 3, 3, random);
    const Bytes expected = Hex(
        "D7CD C69A 0000 0000 0000 2D00 2D00 6000 0000 0000 7157"  // placeable header
        "0100 0900 0003 4E00 0000 0100 0800 0000 0000"            // META_HEADER: 78 words
        "0400 0000 0301 0800"                                     // META_SETMAPMODE
        "0500 0000 0B02 0000 0000"                                // META_SETWINDOWORG
        "0500 0000 0C02 2D00 2D00"                                // META_SETWINDOWEXT
        "0800 0000 FA02 0000 0100 0000 0000 0000"                 // META_CREATEPENINDIRECT
        "0400 0000 2D01 0000"                                     // META_SELECTOBJECT
        "0500 0000 0401 0D00 0000"                                // META_SETROP2
        "0500 0000 1402 0000 0000"                                // META_MOVETO (0, 0)
        "0500 0000 1402 0F00 0F00"                                // META_MOVETO (15, 15)
        "0500 0000 1302 0F00 1E00"                                // META_LINETO (30, 15)
        "0500 0000 1402 1E00 1E00"                                // META_MOVETO (30, 30)
        "0500 0000 1402 1E00 0F00"                                // META_MOVETO (15, 30)
        "0500 0000 1302 1E00 0F00"                                // META_LINETO (15, 30)
        "0500 0000 1302 1E00 1E00"                                // META_LINETO (30, 30)
        "0300 0000 0000");                                        // META_EOF
    // One interior cell gives 15 * 1 + 63 = 78 words of body, and 22 + 2 * 78 = 178 bytes with the
    // placeable header.
    ASSERT_EQ(expected.size(), 178u);
    EXPECT_TRUE(SameBytes(test::EncodeMetafile(grid, 0x000000), expected));
}

// The 4 x 4 worked example with walls of colour 0x00332211.
TEST(MetafileEncodeTest, FourByFourGoldenFileInColour) {
    // Each interior cell takes three records: a move to its top left corner, then its top side,
    // then its right side. A side with a wall is a line and an open one a move, so a cell of 7 has
    // two lines, a 5 the top line alone and a 4 none. The last three drawing records add the left
    // border below the entrance and the bottom border.
    const Bytes expected = Hex(
        "D7CD C69A 0000 0000 0000 3C00 3C00 6000 0000 0000 7157"  // placeable header
        "0100 0900 0003 7B00 0000 0100 0800 0000 0000"            // META_HEADER: 123 words
        "0400 0000 0301 0800"                                     // META_SETMAPMODE
        "0500 0000 0B02 0000 0000"                                // META_SETWINDOWORG
        "0500 0000 0C02 3C00 3C00"                                // META_SETWINDOWEXT
        "0800 0000 FA02 0000 0100 0000 1122 3300"                 // META_CREATEPENINDIRECT
        "0400 0000 2D01 0000"                                     // META_SELECTOBJECT
        "0500 0000 0401 0D00 0000"                                // META_SETROP2
        "0500 0000 1402 0000 0000"                                // META_MOVETO (0, 0)
        "0500 0000 1402 0F00 0F00"                                // META_MOVETO (15, 15)  cell (1, 1) = 5
        "0500 0000 1302 0F00 1E00"                                // META_LINETO (30, 15)
        "0500 0000 1402 1E00 1E00"                                // META_MOVETO (30, 30)
        "0500 0000 1402 0F00 1E00"                                // META_MOVETO (30, 15)  cell (1, 2) = 7
        "0500 0000 1302 0F00 2D00"                                // META_LINETO (45, 15)
        "0500 0000 1302 1E00 2D00"                                // META_LINETO (45, 30)
        "0500 0000 1402 1E00 0F00"                                // META_MOVETO (15, 30)  cell (2, 1) = 4
        "0500 0000 1402 1E00 1E00"                                // META_MOVETO (30, 30)
        "0500 0000 1402 2D00 1E00"                                // META_MOVETO (30, 45)
        "0500 0000 1402 1E00 1E00"                                // META_MOVETO (30, 30)  cell (2, 2) = 5
        "0500 0000 1302 1E00 2D00"                                // META_LINETO (45, 30)
        "0500 0000 1402 2D00 2D00"                                // META_MOVETO (45, 45)
        "0500 0000 1402 1E00 0F00"                                // META_MOVETO (15, 30)
        "0500 0000 1302 2D00 0F00"                                // META_LINETO (15, 45)
        "0500 0000 1302 2D00 2D00"                                // META_LINETO (45, 45)
        "0300 0000 0000");                                        // META_EOF
    // Four interior cells: 15 * 4 + 63 = 123 words, and 22 + 2 * 123 = 268 bytes.
    ASSERT_EQ(expected.size(), 268u);
    EXPECT_TRUE(SameBytes(test::EncodeMetafile(FourByFourExample(), 0x00332211), expected));
}

// The counts cannot depend on the seed. An 8 by 8 block has 144 unit sides; a tree over its 64
// cells opens 63 and the entrance and exit two more, which leaves 79 walls. Fifteen of them lie in
// the two long border lines, so there are 64 + 2 = 66 lines, and the other 130 of the 3 * 64 + 4
// operations are moves.
TEST(MetafileEncodeTest, TenByTenFileHas2068Bytes) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const TMaze grid = RandomMaze(10, 10, seed);
        const Bytes file = test::EncodeMetafile(grid, 0);
        EXPECT_EQ(file.size(), 2068u);
        EXPECT_EQ(maze::MetafileBodyWords(grid), 1023u);
        const auto read = ReadWmf(file);
        EXPECT_EQ(read.header.sizeWords, 1023u);
        EXPECT_EQ(read.playback.lines, 66u);
        EXPECT_EQ(read.playback.moves, 130u);
    }
}

// Rows and columns differ, so that an exchange of x and y anywhere in the records would show.
TEST(MetafileEncodeTest, RecordLayout) {
    const int rows = 12;
    const int cols = 15;
    const TMaze grid = RandomMaze(rows, cols, 3);
    const Bytes file = test::EncodeMetafile(grid, 0x00332211);
    const auto read = ReadWmf(file);

    const test::MetaHeader& h = read.header;
    EXPECT_EQ(h.type, 1);
    EXPECT_EQ(h.headerSize, 9);
    EXPECT_EQ(h.version, 0x0300);
    EXPECT_EQ(h.numberOfObjects, 1);
    // In words. The pen record is the largest while there are no polygons.
    EXPECT_EQ(h.maxRecord, 8u);
    EXPECT_EQ(h.numberOfMembers, 0);
    const std::size_t n = static_cast<std::size_t>((rows - 2) * (cols - 2));
    // The 15 words per cell are its three records of 5 words. The 63 are the header's 9, the six
    // set-up records' 4 + 5 + 5 + 8 + 4 + 5 = 31, four more drawing records at 20 and the end
    // record's 3. For 130 cells that makes 2,013.
    EXPECT_EQ(h.sizeWords, 15 * n + 63);

    // The size counts words and includes three for the size and function fields, so it equals 3
    // plus the number of parameters.
    struct Expected {
        std::uint32_t size;
        std::uint16_t function;
        std::vector<std::uint16_t> params;
    };
    const std::vector<Expected> fixed = {
        {4, test::fn::SetMapMode, {8}},
        {5, test::fn::SetWindowOrg, {0, 0}},
        {5, test::fn::SetWindowExt, {rows * 15, cols * 15}},  // y first
        {8, test::fn::CreatePenIndirect, {0, 1, 0, 0x2211, 0x0033}},
        {4, test::fn::SelectObject, {0}},
        {5, test::fn::SetRop2, {13, 0}},
    };
    // Three operations per cell, plus the opening move to the origin and the move and two lines of
    // the left and bottom borders: 3 * 130 + 4 = 394.
    const std::size_t operations = 3 * n + 4;
    // An assertion that ends the test, because the loops below index the records by position; the
    // 1 is the end record.
    ASSERT_EQ(read.records.size(), fixed.size() + operations + 1);
    for (std::size_t i = 0; i < fixed.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i + 1));
        EXPECT_EQ(read.records[i].sizeWords, fixed[i].size);
        EXPECT_EQ(read.records[i].function, fixed[i].function);
        EXPECT_EQ(read.records[i].params, fixed[i].params);
    }
    // The pen's colour as bytes: red, green, blue, 0.
    const std::size_t colourAt = read.records[3].offset + 12;
    EXPECT_TRUE(SameBytes({file.begin() + static_cast<std::ptrdiff_t>(colourAt),
                           file.begin() + static_cast<std::ptrdiff_t>(colourAt + 4)},
                          {0x11, 0x22, 0x33, 0x00}));

    // Compares the file with the operation list itself, so that a record written out of order
    // fails even if the finished picture would look the same.
    const auto ops = maze::DrawMaze(grid);
    ASSERT_EQ(ops.size(), operations);
    for (std::size_t i = 0; i < operations; ++i) {
        const auto& r = read.records[fixed.size() + i];
        SCOPED_TRACE("operation " + std::to_string(i));
        EXPECT_EQ(r.sizeWords, 5u);
        EXPECT_EQ(r.function, ops[i].line ? test::fn::LineTo : test::fn::MoveTo);
        // The format stores y before x, the reverse of the order in which points are written in
        // these tests.
        EXPECT_EQ(r.params, (std::vector<std::uint16_t>{static_cast<std::uint16_t>(ops[i].y),
                                                         static_cast<std::uint16_t>(ops[i].x)}));
    }
    EXPECT_EQ(read.records.back().sizeWords, 3u);
    EXPECT_EQ(read.records.back().function, test::fn::Eof);
    EXPECT_TRUE(read.records.back().params.empty());
}

// One maze size, wall colour and device; the test runs ten seeds on each.
struct PlaybackCase {
    int rows;
    int cols;
    std::uint32_t colour;
    ReferenceDevice device;
};

// Describes the case in googletest's output by its sizes and resolution, since these cases carry
// no name.
void PrintTo(const PlaybackCase& c, std::ostream* out) {
    *out << c.rows << " x " << c.cols << ", colour " << c.colour << ", " << c.device.horzRes << " px / "
         << c.device.horzSizeMm << " mm across, " << c.device.vertRes << " px / " << c.device.vertSizeMm << " mm down";
}

class PlaybackTest : public testing::TestWithParam<PlaybackCase> {};

// Played back, the file draws the maze's walls, each once, with the wall
// colour, and nothing else.
TEST_P(PlaybackTest, DrawsExactlyTheWalls) {
    const PlaybackCase& c = GetParam();
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const TMaze grid = RandomMaze(c.rows, c.cols, seed);
        // ReadWmf both parses the records and plays them back. What follows looks at the
        // played-back state, not at the record order that RecordLayout pins down.
        const auto read = ReadWmf(test::EncodeMetafile(grid, c.colour, c.device));
        const test::Playback& play = read.playback;
        EXPECT_EQ(play.mapMode, 8);
        // The expected origin is zero, which alone would not tell a file that sets it from one
        // that leaves the record out.
        EXPECT_TRUE(play.windowOrgSet);
        EXPECT_EQ(play.windowOrg, (Point{0, 0}));
        EXPECT_EQ(play.windowExt, (Point{c.cols * 15, c.rows * 15}));
        EXPECT_EQ(play.rop2, 13);
        EXPECT_TRUE(play.unknownFunctions.empty());
        // ASSERT stops at the first wrong colour; a wrong pen would otherwise repeat the same
        // failure for each line.
        for (const Segment& segment : play.segments) ASSERT_EQ(segment.colour, c.colour);

        std::set<Edge> drawn;
        // The borders are drawn as long lines, while WallsOfGrid lists walls of one cell's length.
        // Cutting the segments into such edges makes the two sets comparable.
        ASSERT_TRUE(CutIntoEdges(Ends(play.segments), drawn));
        // Compared inside EXPECT_TRUE with a message of its own, so that a failure prints two
        // counts and not two sets of edges.
        EXPECT_TRUE(drawn == WallsOfGrid(grid)) << drawn.size() << " walls drawn, " << WallsOfGrid(grid).size()
                                                << " in the grid";
        // Judged from the drawn edges alone. The comparison above would also pass if grid and
        // drawing were wrong in the same way.
        EXPECT_TRUE(test::IsPerfectMaze(drawn, c.rows, c.cols));
    }
}

// Includes mazes with a single row and a single column of cells, unequal sides, and colours whose
// red, green and blue bytes differ, so that mixed-up byte orders are noticed.
INSTANTIATE_TEST_SUITE_P(Sizes, PlaybackTest,
                         testing::Values(PlaybackCase{3, 3, 0, At96Dpi}, PlaybackCase{3, 9, 0x0000FF, At96Dpi},
                                         PlaybackCase{9, 3, 0xFF0000, At96Dpi}, PlaybackCase{4, 5, 0x00332211, At96Dpi},
                                         PlaybackCase{10, 10, 0, At96Dpi}, PlaybackCase{12, 15, 0x00A5FF, At96Dpi},
                                         PlaybackCase{10, 10, 0x808080, At120Dpi},
                                         PlaybackCase{37, 23, 0x123456, Mixed},
                                         PlaybackCase{100, 100, 0xFFFFFF, At96Dpi}));

// The entrance is the left side of the first interior cell, x = 15 from y = 15 to 30; the exit is
// the right side of the last one. For ten by ten that is x = 135 from y = 120 to 135.
TEST(MetafileEncodeTest, LeavesEntranceAndExitOpen) {
    for (const auto& [rows, cols] : {std::pair{3, 3}, {10, 10}, {12, 15}, {30, 7}}) {
        SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(cols));
        const auto read = ReadWmf(test::EncodeMetafile(RandomMaze(rows, cols, 8), 0));
        const int right = (cols - 1) * 15;
        for (const Segment& s : read.playback.segments) {
            // True if the segment runs along x and shares some length with the span from lo to hi.
            // Touching at an end does not count: the left border starts at y = 30, just where the
            // entrance ends, and must pass. Minimum and maximum are taken because a line may be
            // drawn in either direction.
            const auto coversVertical = [&](int x, int lo, int hi) {
                if (s.from.x != x || s.to.x != x) return false;
                const int top = std::min(s.from.y, s.to.y);
                const int bottom = std::max(s.from.y, s.to.y);
                return top < hi && bottom > lo;
            };
            EXPECT_FALSE(coversVertical(15, 15, 30)) << "the entrance is drawn";
            EXPECT_FALSE(coversVertical(right, (rows - 2) * 15, (rows - 1) * 15)) << "the exit is drawn";
        }
    }
}

// Covers the longest and the tallest maze that fit. At 100 x 100 the body has 15 * 9,604 + 63 =
// 144,123 words, more than sixteen bits hold, so the upper half of the header's size field is
// tested too.
TEST(MetafileEncodeTest, BodyLengthFollowsInteriorCells) {
    for (const auto& [rows, cols] : {std::pair{3, 3}, {3, 4}, {4, 3}, {12, 15}, {100, 100}, {3, 2184}, {2184, 3}}) {
        SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(cols));
        const TMaze grid = RandomMaze(rows, cols, 2);
        const std::size_t n = static_cast<std::size_t>(rows - 2) * static_cast<std::size_t>(cols - 2);
        EXPECT_EQ(maze::MetafileBodyWords(grid), 15 * n + 63);
        const Bytes file = test::EncodeMetafile(grid, 0);
        EXPECT_EQ(file.size(), 22 + 2 * (15 * n + 63));
        const auto read = ReadWmf(file);
        std::set<Edge> drawn;
        ASSERT_TRUE(CutIntoEdges(Ends(read.playback.segments), drawn));
        EXPECT_TRUE(drawn == WallsOfGrid(grid));
    }
}

struct FitCase {
    int rows;
    int cols;
    ReferenceDevice device;
    bool fits;
};

// Two separate limits apply, each at 32,767: the drawing's coordinates, 15 units per cell, and the
// placeable header's box, which also depends on the device. A maze must keep within both. At 48
// per inch, 1,092 columns make 16,380 units and a box of 32,760.
TEST(MetafileEncodeTest, RejectsMazesBeyondSixteenBits) {
    for (const FitCase c : {
             FitCase{3, 2184, At96Dpi, true},    // x up to 32,760
             FitCase{3, 2185, At96Dpi, false},   // 32,775
             FitCase{2184, 3, At96Dpi, true},
             FitCase{2185, 3, At96Dpi, false},
             FitCase{3, 2185, At120Dpi, false},  // a smaller box does not shrink the coordinates
             FitCase{3, 1092, At48Dpi, true},    // box right 32,760
             FitCase{3, 1093, At48Dpi, false},   // box right 32,790
         }) {
        // In whole numbers, as 25.4 mm to the inch times ten: 1920 * 254 / 10160 = 48.
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols) + " at " +
                     std::to_string(c.device.horzRes * 254 / (c.device.horzSizeMm * 10)) + " dpi");
        const TMaze grid = RandomMaze(c.rows, c.cols, 4);
        if (c.fits) {
            // The preparing step must already decide whether a maze fits, with the same outcome as
            // the full encoding. TooLargeMazeOpensNoFile depends on that refusal coming before the
            // file is touched.
            EXPECT_NO_THROW(maze::PrepareMazeMetafile(maze::MazePicture{grid, {}, nullptr, c.device}));
            EXPECT_NO_THROW(ReadWmf(test::EncodeMetafile(grid, 0, c.device)));
        } else {
            EXPECT_THROW(maze::PrepareMazeMetafile(maze::MazePicture{grid, {}, nullptr, c.device}), maze::EMazeTooLarge);
            EXPECT_THROW(test::EncodeMetafile(grid, 0, c.device), maze::EMazeTooLarge);
        }
    }
}

// ---------------------------------------------------------------- files

class MetafileSaveTest : public testing::Test {
protected:
    // Must stay declared before folder_, which refers to the path inside it: members are
    // initialised in order of declaration. googletest builds a new fixture for each test, so tests
    // do not share files.
    test::TempDir temp_;
    const fs::path& folder_ = temp_.Path();
};

// The encoder is checked byte for byte above, so the file tests need only show that what reaches
// the disk equals its output.
TEST_F(MetafileSaveTest, WritesTheEncodedBytes) {
    const TMaze grid = RandomMaze(12, 15, 6);
    const fs::path file = folder_ / "maze.wmf";
    test::SaveMetafile(grid, Utf8(file), 0x00332211, At120Dpi);
    EXPECT_TRUE(SameBytes(ReadBytes(file), test::EncodeMetafile(grid, 0x00332211, At120Dpi)));
}

TEST_F(MetafileSaveTest, ReplacesALongerFileEntirely) {
    const fs::path file = folder_ / "maze.wmf";
    // The old file is far longer than the new one's 2,068 bytes, so a writer that overwrote in
    // place without truncating would leave 0xAB bytes at the end.
    WriteBytes(file, Bytes(100000, 0xAB));
    const TMaze grid = RandomMaze(10, 10, 6);
    test::SaveMetafile(grid, Utf8(file), 0);
    EXPECT_TRUE(SameBytes(ReadBytes(file), test::EncodeMetafile(grid, 0)));
}

// The extension has no say in the format. The Japanese name also shows that a UTF-8 name arrives
// at the file system intact.
TEST_F(MetafileSaveTest, AnyFileNameGetsTheMetafile) {
    const TMaze grid = RandomMaze(10, 10, 6);
    for (const char8_t* name : {u8"maze", u8"maze.txt", u8"maze.WMF", u8"迷路.emf"}) {
        const fs::path file = folder_ / name;
        SCOPED_TRACE(Utf8(file));
        test::SaveMetafile(grid, Utf8(file), 0);
        EXPECT_TRUE(SameBytes(ReadBytes(file), test::EncodeMetafile(grid, 0)));
    }
}

// The copy is made before saving, and both dimensions and cells are compared with it afterwards.
TEST_F(MetafileSaveTest, LeavesTheGridUnchanged) {
    const TMaze grid = RandomMaze(37, 23, 6);
    const TMaze before = grid;
    test::SaveMetafile(grid, (folder_ / "maze.wmf").string(), 0);
    EXPECT_EQ(grid.Rows(), before.Rows());
    EXPECT_EQ(grid.Columns(), before.Columns());
    EXPECT_TRUE(std::ranges::equal(grid.Cells(), before.Cells()));
}

// The message must carry the name exactly as it was passed in, and the missing folder must not be
// created on the way.
TEST_F(MetafileSaveTest, MissingFolderIsACreateError) {
    const std::string name = Utf8(folder_ / "missing" / "maze.wmf");
    EXPECT_EQ(ThrownText<maze::EFCreateError>([&] { test::SaveMetafile(RandomMaze(10, 10, 1), name, 0); }),
              "ファイル " + name + " を作成できません");
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

TEST_F(MetafileSaveTest, FolderAtTheFileNameIsACreateError) {
    const fs::path name = folder_ / "maze.wmf";
    fs::create_directory(name);
    EXPECT_EQ(ThrownText<maze::EFCreateError>(
                  [&] { test::SaveMetafile(RandomMaze(10, 10, 1), Utf8(name), 0); }),
              "ファイル " + Utf8(name) + " を作成できません");
    // The folder in the way is neither replaced nor written into.
    EXPECT_TRUE(fs::is_directory(name));
    EXPECT_TRUE(fs::is_empty(name));
}

// A disk that fills up during the write. The file goes under a hidden name until it is whole: a write that fails
// leaves the name as it was, an earlier file there or none, and nothing else.
TEST_F(MetafileSaveTest, FailedWriteIsAWriteErrorAndLeavesTheNameAsItWas) {
    // This maze's file has 22 + 2 * (15 * 1,444 + 63) = 43,468 bytes, so the limit of 5,000 is
    // reached in the middle of writing.
    const TMaze grid = RandomMaze(40, 40, 3);
    const fs::path fresh = folder_ / "fresh.wmf";
    const fs::path earlier = folder_ / "earlier.wmf";
    // Written before the limit is set, so its bytes are the state that the failed save must
    // preserve.
    WriteBytes(earlier, Bytes(300, 0x5A));
    for (const fs::path& file : {fresh, earlier}) {
        SCOPED_TRACE(file.filename().string());
        // The save runs and its error is caught inside the limited call; just the error's text
        // comes out, to be compared after the call has returned.
        const std::string report = test::WithFileSizeLimit(5000, [&] {
            return ThrownText<maze::EWriteError>([&] { test::SaveMetafile(grid, Utf8(file), 0); });
        });
        EXPECT_EQ(report, "ストリームへの書き込みエラー");
    }
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_TRUE(SameBytes(ReadBytes(earlier), Bytes(300, 0x5A)));
    // Listing the folder also finds a leftover under a name the test does not know, such as the
    // hidden one. With a single name expected, the unspecified order of directory_iterator does
    // not matter.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"earlier.wmf"});
}

TEST_F(MetafileSaveTest, TooLargeMazeOpensNoFile) {
    // 2,185 columns reach x = 32,775, just past what sixteen signed bits hold, so the save has to
    // fail on size and not on the file system.
    const TMaze grid = RandomMaze(3, 2185, 1);
    const fs::path fresh = folder_ / "fresh.wmf";
    EXPECT_THROW(test::SaveMetafile(grid, Utf8(fresh), 0), maze::EMazeTooLarge);
    EXPECT_FALSE(fs::exists(fresh));

    // An earlier file of that name is not even emptied.
    const fs::path earlier = folder_ / "earlier.wmf";
    WriteBytes(earlier, Bytes(300, 0x5A));
    EXPECT_THROW(test::SaveMetafile(grid, Utf8(earlier), 0), maze::EMazeTooLarge);
    EXPECT_TRUE(SameBytes(ReadBytes(earlier), Bytes(300, 0x5A)));
}

// ---------------------------------------------------------------- wall width and answer

// The pen record's fields after its prefix: style, width, then the colour.
constexpr std::size_t PenRecordOffset = 22 + 18 + 8 + 10 + 10;

// Starts from the bytes of the plain file and patches the two places that may differ; comparing
// whole files then proves that nothing else moved, sizes and coordinates included.
TEST(MetafileStyleTest, WallWidthChangesOnlyThePen) {
    const TMaze grid = RandomMaze(12, 15, 4);
    const Bytes plain = test::EncodeMetafile(grid, 0x00332211);
    for (const int width : {1, 2, 7}) {
        SCOPED_TRACE("width " + std::to_string(width));
        const Bytes wide = test::EncodeMetafile(maze::MazePicture{grid, {0x00332211, width}, nullptr, At96Dpi});
        Bytes expected = plain;
        // Wider pens end square, so that walls meeting at a corner close it.
        expected[PenRecordOffset + 7] = width > 1 ? 0x01 : 0x00;  // PenStyle's high byte: PS_ENDCAP_SQUARE
        // The offset passes the record's 4 bytes of size, 2 of function and 2 of style. Patching
        // one byte is enough for widths up to 255.
        expected[PenRecordOffset + 8] = static_cast<std::uint8_t>(width);  // Width.x
        EXPECT_TRUE(SameBytes(wide, expected));
    }
}

// The wall width matters here because the answer's pen takes the same width as the walls' pen.
struct AnswerCase {
    int rows;
    int cols;
    int wallWidth;
    ReferenceDevice device;
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.rows << " x " << c.cols << ", wall width " << c.wallWidth << ", " << c.device.horzRes << " px / "
         << c.device.horzSizeMm << " mm";
}

class MetafileAnswerTest : public testing::TestWithParam<AnswerCase> {};

// The answer file read strictly: header counts and record sizes that agree
// with the records, the walls with the first pen as in the maze's own
// file, then a second pen in the answer colour and the polyline through the
// cells' centres, rounded down to whole units, over the walls.
TEST_P(MetafileAnswerTest, SecondPenDrawsThePolylineOverTheWalls) {
    const AnswerCase& c = GetParam();
    constexpr std::uint32_t wallColour = 0x00332211;
    constexpr std::uint32_t answerColour = 0x000000FF;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const TMaze grid = RandomMaze(c.rows, c.cols, seed);
        // The picture keeps a pointer to these points, so they must outlive it and each encoding
        // made from it.
        const std::vector<maze::PicturePoint> points = maze::AnswerPolyline(grid, maze::FindAnswerPath(grid));
        const maze::MazePicture picture{grid, {wallColour, c.wallWidth, answerColour}, &points, c.device};
        const Bytes file = test::EncodeMetafile(picture);
        const auto read = ReadWmf(file);  // throws where sizes or counts disagree

        EXPECT_EQ(read.header.numberOfObjects, 2);
        EXPECT_EQ(read.header.maxRecord, 8u);
        const std::size_t n = static_cast<std::size_t>((c.rows - 2) * (c.cols - 2));
        // On top of the maze's own body come the second pen with 8 words, its selection with 4,
        // and one record of 5 words for each point: a move to the first and lines to the rest.
        EXPECT_EQ(read.header.sizeWords, 15 * n + 63 + 8 + 4 + 5 * points.size());
        EXPECT_EQ(file.size(), 22 + 2 * maze::MetafileBodyWords(picture));

        // Everything of the maze's own file but the object count comes first, unchanged.
        Bytes maze = test::EncodeMetafile(maze::MazePicture{grid, {wallColour, c.wallWidth}, nullptr, c.device});
        // The end record is 3 words, or 6 bytes. In the answer's file the second pen stands in its
        // place.
        maze.resize(maze.size() - 6);  // without META_EOF
        Bytes head(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(maze.size()));
        // Puts the header fields that have to differ, the object count and the four bytes of the
        // size, back to the plain file's values, so that the rest can be compared in one go. The
        // largest record stays at 8 words and needs no such care.
        head[22 + 10] = 1;  // NumberOfObjects
        for (std::size_t i : {std::size_t{22 + 6}, std::size_t{22 + 7}, std::size_t{22 + 8}, std::size_t{22 + 9}})
            head[i] = maze[i];  // SizeLow, SizeHigh
        EXPECT_TRUE(SameBytes(head, maze));

        // Counted from the end: one end record, one record per point, then the pen and its
        // selection. With r records and p points the pen is at r - p - 3.
        const std::size_t answerAt = read.records.size() - 1 - points.size() - 2;
        const auto& pen = read.records[answerAt];
        EXPECT_EQ(pen.function, test::fn::CreatePenIndirect);
        EXPECT_EQ(pen.sizeWords, 8u);
        // The style stays 0 at widths above 1 as well, unlike the walls' pen, which then gets
        // square ends. The colour is split into its low word 0x00FF and high word 0.
        EXPECT_EQ(pen.params, (std::vector<std::uint16_t>{0, static_cast<std::uint16_t>(c.wallWidth), 0, 0x00FF, 0}));
        EXPECT_EQ(read.records[answerAt + 1].function, test::fn::SelectObject);
        // Objects are numbered in order of creation: the walls' pen is 0, so this one is 1.
        EXPECT_EQ(read.records[answerAt + 1].params, std::vector<std::uint16_t>{1});

        const test::Playback& play = read.playback;
        // The two colours differ, so the colour alone tells an answer line from a wall.
        std::vector<Segment> walls, answer;
        for (const Segment& segment : play.segments) {
            ASSERT_TRUE(segment.colour == wallColour || segment.colour == answerColour) << segment;
            // Over the walls: no wall comes after the first answer line.
            ASSERT_TRUE(answer.empty() || segment.colour == answerColour) << segment;
            (segment.colour == wallColour ? walls : answer).push_back(segment);
        }
        std::set<Edge> drawn;
        ASSERT_TRUE(CutIntoEdges(Ends(walls), drawn));
        EXPECT_TRUE(drawn == WallsOfGrid(grid));
        ASSERT_EQ(answer.size(), points.size() - 1);
        for (std::size_t i = 0; i < answer.size(); ++i) {
            SCOPED_TRACE("answer line " + std::to_string(i));
            // The cast drops the fraction, which for these positive coordinates rounds down: the
            // centre of the first cell, 22.5, is drawn at 22.
            const auto whole = [](maze::PicturePoint p) { return Point{static_cast<int>(p.x), static_cast<int>(p.y)}; };
            EXPECT_EQ(answer[i].from, whole(points[i]));
            EXPECT_EQ(answer[i].to, whole(points[i + 1]));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MetafileAnswerTest,
                         testing::Values(AnswerCase{3, 3, 1, At96Dpi}, AnswerCase{3, 9, 1, At96Dpi},
                                         AnswerCase{9, 3, 2, At96Dpi}, AnswerCase{10, 10, 1, At96Dpi},
                                         AnswerCase{12, 15, 3, At120Dpi}, AnswerCase{37, 23, 1, Mixed},
                                         AnswerCase{100, 100, 7, At96Dpi}));

// With marks, after everything else: a solid brush of the wall colour and a
// pen that draws nothing, each selected as the next objects, then the two
// arrows as polygons of whole units; the header counts them; the rest of
// the file is as without marks. The same in blocks as in one piece.
TEST_P(MetafileAnswerTest, MarksComeLastAsFilledPolygons) {
    // Each size is encoded twice, without and with the marks, once for the bare maze and once with
    // the answer, because the answer's pen shifts the numbers of the objects that follow.
    const AnswerCase& c = GetParam();
    constexpr std::uint32_t wallColour = 0x00332211;
    const TMaze grid = RandomMaze(c.rows, c.cols, 3);
    const std::vector<maze::PicturePoint> points = maze::AnswerPolyline(grid, maze::FindAnswerPath(grid));
    for (const bool withAnswer : {false, true}) {
        SCOPED_TRACE(withAnswer ? "with the answer" : "alone");
        maze::MazePicture picture{grid, {wallColour, c.wallWidth, 0x0000FF}, withAnswer ? &points : nullptr, c.device};
        const Bytes plain = test::EncodeMetafile(picture);
        // Set after the plain encoding, so the two files differ by this one switch.
        picture.marks = true;
        const Bytes file = test::EncodeMetafile(picture);
        const auto read = ReadWmf(file);
        // The number of pens created before the marks, which is also the number the brush will
        // get; the pen that draws nothing gets the next one.
        const unsigned first = withAnswer ? 2 : 1;
        EXPECT_EQ(read.header.numberOfObjects, first + 2);
        // A polygon is now the largest record: 3 words of size and function, 1 for the count and 2
        // for each of its 8 points make 20.
        EXPECT_EQ(read.header.maxRecord, 20u);
        // Brush 7, selection 4, pen 8, selection 4 and two polygons of 20 are 63 words, or 126
        // bytes more.
        EXPECT_EQ(file.size(), plain.size() + 2 * (7 + 4 + 8 + 4 + 2 * 20));
        // Up to the end-of-file record, the file without marks but for the
        // header's size, object count and largest record.
        for (std::size_t i = 22 + 18; i < plain.size() - 6; ++i) ASSERT_EQ(file[i], plain[i]) << "offset " << i;

        // Six records stand before the end record: brush, selection, pen, selection and the two
        // polygons.
        const std::size_t at = read.records.size() - 1 - 6;
        const auto& brush = read.records[at];
        EXPECT_EQ(brush.function, test::fn::CreateBrushIndirect);
        EXPECT_EQ(brush.params, (std::vector<std::uint16_t>{0, 0x2211, 0x0033, 0}));
        EXPECT_EQ(read.records[at + 1].params, std::vector<std::uint16_t>{static_cast<std::uint16_t>(first)});
        EXPECT_EQ(read.records[at + 2].function, test::fn::CreatePenIndirect);
        EXPECT_EQ(read.records[at + 2].params[0], 5) << "PS_NULL";
        EXPECT_EQ(read.records[at + 3].params, std::vector<std::uint16_t>{static_cast<std::uint16_t>(first + 1)});

        const auto marks = maze::EntranceExitMarks(grid);
        ASSERT_EQ(read.playback.polygons.size(), 2u);
        for (std::size_t m = 0; m < 2; ++m) {
            const test::Polygon& polygon = read.playback.polygons[m];
            EXPECT_EQ(polygon.brush, wallColour);
            // Without the pen that draws nothing, the polygons would be outlined by whichever pen
            // was selected last, the walls' or the answer's.
            EXPECT_FALSE(polygon.outlined);
            ASSERT_EQ(polygon.points.size(), marks[m].size());
            for (std::size_t i = 0; i < marks[m].size(); ++i) {
                EXPECT_EQ(polygon.points[i], (Point{static_cast<int>(marks[m][i].x), static_cast<int>(marks[m][i].y)}));
            }
        }
        // Counts the segments of both files, so that a mark drawn as lines in addition to its
        // polygon would be noticed.
        EXPECT_EQ(read.playback.segments.size(), ReadWmf(plain).playback.segments.size()) << "no line more";
    }
}

// A circle's walls come in batches of many chains, whose arcs the writer
// draws in straight runs from the point before each arc's end, wherever the
// batch is cut into runs of records: the moves and lines reach every point
// of the chains in order, each where its window units round it to, with
// only an arc's own runs between.
TEST(MetafileEncodeTest, ACirclesRecordsReachItsChainsPointsInOrder) {
    maze::TRandom random(8);
    const auto m = maze::MakeShapedMaze(maze::Shape::Circle, 200, 80, maze::Carving{}, random);
    // An empty grid, since the picture has to refer to one; the walls come from the shape. Both
    // the grid and m must live as long as the picture that points to them.
    const TMaze none;
    maze::MazePicture picture{none, {}, nullptr, {}};
    picture.shape = m.get();
    const auto read = ReadWmf(test::EncodeMetafile(picture));
    // The end points of the moves and lines in file order. The parameters hold y first, and the
    // cast to a signed type brings back coordinates below zero.
    std::vector<Point> drawn;
    for (const auto& record : read.records)
        if (record.function == test::fn::MoveTo || record.function == test::fn::LineTo)
            drawn.push_back({static_cast<std::int16_t>(record.params[1]), static_cast<std::int16_t>(record.params[0])});
    // Receives the same chains that the shape hands out and joins the batches into one list,
    // keeping the size of the largest batch.
    struct Chains : maze::ChainSink {
        maze::WallLattice lattice;
        std::vector<maze::ChainPoint> points;
        std::size_t largest = 0;
        void Add(std::span<const maze::ChainPoint> batch) override {
            points.insert(points.end(), batch.begin(), batch.end());
            largest = std::max(largest, batch.size());
        }
    } chains;
    chains.lattice = m->Lattice();
    m->WallChains(chains);
    // Guards the test's own premise: with smaller batches the cutting into runs would never happen
    // and the checks below would say nothing about it.
    EXPECT_GT(chains.largest, 1024u) << "batches longer than the writer's runs of 1024 records";
    // Window units per unit of the shape's own size, taken from the width and used for both
    // directions.
    const double scale = read.playback.windowExt.x / static_cast<double>(m->Size().width);
    std::size_t at = 0;
    int astray = 0;
    for (const maze::ChainPoint& point : chains.points) {
        const maze::PicturePoint p = chains.lattice.At(point.i, point.j);
        // Rounds to the nearest unit, unlike the answer's polyline and the marks, which drop the
        // fraction.
        const Point want{static_cast<int>(std::lround(p.x * scale)), static_cast<int>(std::lround(p.y * scale))};
        // A move or a line is the next record; an arc's end follows its runs.
        const std::size_t next = at;
        while (at < drawn.size() && drawn[at] != want && point.kind >= maze::ChainPoint::Clockwise) ++at;
        // The search before this may pass over records only for the kinds from Clockwise on, the
        // arcs, so it relies on the order of that enumeration. A plain move or line has to match
        // the very next record.
        if (at < drawn.size() && drawn[at] == want) {
            ++at;
        } else {
            ++astray;
            // After a miss, goes on one record past where the point was expected. An arc's search
            // may have run to the end of the list, and staying there would count each later point
            // as astray too.
            at = next + 1;
        }
    }
    EXPECT_EQ(astray, 0);
    // Nothing may be left over: a move or line after the last chain point would fail here.
    EXPECT_EQ(at, drawn.size());
}

// The same check as WritesTheEncodedBytes, but through the overload that takes a whole picture,
// with a wide pen and an answer.
TEST_F(MetafileSaveTest, AnswerFileIsWrittenAsEncoded) {
    const TMaze grid = RandomMaze(12, 15, 6);
    const std::vector<maze::PicturePoint> points = maze::AnswerPolyline(grid, maze::FindAnswerPath(grid));
    const maze::MazePicture picture{grid, {0x00332211, 2, 0x00FF00}, &points, At120Dpi};
    const fs::path file = folder_ / "maze_answer.wmf";
    test::SaveMetafile(picture, Utf8(file));
    EXPECT_TRUE(SameBytes(ReadBytes(file), test::EncodeMetafile(picture)));
}

// ---------------------------------------------------------------- the reader

// The reader's checks can fail: each kind of damage is caught.
TEST(WmfReaderTest, RejectsDamagedFiles) {
    const Bytes good = test::EncodeMetafile(RandomMaze(5, 6, 1), 0);
    // The undamaged file has to read well first, or the exceptions below would prove nothing about
    // the damage.
    ASSERT_NO_THROW(ReadWmf(good));
    struct Damage {
        const char* what;
        Bytes bytes;
    };
    // Works on a fresh copy each time, so every case has a single damaged byte and the damages do
    // not add up.
    const auto with = [&good](std::size_t offset, std::uint8_t value) {
        Bytes bytes = good;
        bytes[offset] = value;
        return bytes;
    };
    // Removes the function word of the end record, so the file stops inside a record.
    Bytes cut(good.begin(), good.end() - 2);
    Bytes longer = good;
    // Two bytes, so that the file still consists of whole words and its length stays even.
    longer.push_back(0);
    longer.push_back(0);
    for (const Damage& d : {
             // Offsets up to 21 lie in the placeable header, 28 and 34 in the header after it, and
             // 40 is the first record's size. This maze has 243 words, 0xF3, so adding 1 to the
             // low byte does not carry. The last two changes hit the end record: size 4 where 3
             // words are left, and a function other than 0.
             Damage{"key", with(0, 0xD6)},
             Damage{"checksum", with(20, 0x70)},
             Damage{"box without new checksum", with(10, 0x97)},
             Damage{"size", with(28, static_cast<std::uint8_t>(good[28] + 1))},
             Damage{"max record", with(34, 7)},
             Damage{"record size zero", with(40, 0)},
             Damage{"record past the end", with(good.size() - 6, 4)},
             Damage{"cut short", cut},
             Damage{"bytes after the end", longer},
             Damage{"no end record", with(good.size() - 2, 0x01)},
         }) {
        SCOPED_TRACE(d.what);
        // Asks for the reader's own error type, so an out-of-range access or another stray
        // exception does not pass for a detected fault.
        EXPECT_THROW(ReadWmf(d.bytes), test::WmfFormatError);
    }
}

}  // namespace
