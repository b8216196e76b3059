// Masks on the square grid: the cells an image gives, the pieces joined by
// the fewest cells, the digest, and the masked maze every walk over
// neighbours carves, perfect over the mask's cells and drawn as its walls.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "maze/carvings.h"
#include "maze/grids/shaped_maze.h"
#include "maze/grids/square_mask.h"
#include "maze/random.h"
#include "maze_walls.h"
#include "perfect_maze.h"

namespace {

using maze::CellMask;
using maze::RgbaImage;

// A mask from rows of '#' (in it) and '.' (not).
CellMask MaskOf(const std::vector<std::string>& rows) {
    CellMask mask{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
    for (const std::string& row : rows)
        for (const char c : row) mask.cells.push_back(c == '#');
    return mask;
}

// Two pieces, the left one with a hole.
const std::vector<std::string> TwoPiecesAndAHole = {
    "..........",
    ".####.....",
    ".#..#..##.",
    ".####..##.",
    "..........",
};

// The rows as an image of scale x scale pixels a cell: '#' in ink, '.' in
// paper, or with alpha, '#' opaque white and '.' clear black.
RgbaImage ImageOf(const std::vector<std::string>& rows, int scale, bool alpha) {
    RgbaImage image{static_cast<int>(rows[0].size()) * scale, static_cast<int>(rows.size()) * scale, {}};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const bool ink = rows[static_cast<std::size_t>(y / scale)][static_cast<std::size_t>(x / scale)] == '#';
            const std::uint8_t grey = alpha ? (ink ? 255 : 0) : (ink ? 40 : 230);
            image.pixels.insert(image.pixels.end(), {grey, grey, grey, static_cast<std::uint8_t>(alpha ? (ink ? 255 : 0) : 255)});
        }
    return image;
}

TEST(SquareMaskTest, ACellIsInTheMaskWhereTheImageIsDarkOrOpaqueAtItsCentre) {
    const CellMask expected = MaskOf(TwoPiecesAndAHole);
    for (const bool alpha : {false, true}) {
        for (const int scale : {1, 3, 8}) {
            SCOPED_TRACE((alpha ? "alpha, " : "luminance, ") + std::to_string(scale) + " pixels a cell");
            EXPECT_EQ(maze::MaskFromImage(ImageOf(TwoPiecesAndAHole, scale, alpha), expected.columns, expected.rows),
                      expected);
        }
    }
    // Luminance below one half: pure green (0.7152) is light, pure red
    // (0.2126) and blue dark.
    const RgbaImage colours{3, 1, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255}};
    EXPECT_EQ(maze::MaskFromImage(colours, 3, 1).cells, (std::vector<std::uint8_t>{1, 0, 1}));
    // Scaled down: each cell reads the pixel under its centre.
    const CellMask halved = maze::MaskFromImage(ImageOf({"#.##", ".#..", "#.#.", "...#"}, 1, false), 2, 2);
    EXPECT_EQ(halved.cells, (std::vector<std::uint8_t>{1, 0, 0, 1}));
}

TEST(SquareMaskTest, PiecesAreJoinedThroughTheFewestCellsNearestFirst) {
    struct Case {
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {{"#...#"}, {"#####"}},
        // The nearer piece first, then the far one from whichever is nearer.
        {{"#.#....#"}, {"########"}},
        // Around corners, through the cells outside only.
        {{"#....", ".....", "....#"}, {"#....", "#....", "#####"}},
        {TwoPiecesAndAHole,
         {"..........", ".####.....", ".#..#####.", ".####..##.", ".........."}},
        {{"#"}, {"#"}},
        {{"..", ".."}, {"..", ".."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before[0]);
        CellMask mask = MaskOf(c.before);
        const std::size_t before = mask.Count();
        const std::size_t added = maze::JoinMaskPieces(mask);
        const CellMask expected = MaskOf(c.after);
        // The way the search finds may differ from the one drawn here where
        // two are as short; the count may not.
        EXPECT_EQ(added, expected.Count() - before);
        EXPECT_EQ(mask.Count(), expected.Count());
        if (c.before.size() == 1) {
            EXPECT_EQ(mask, expected);
        }
    }
}

TEST(SquareMaskTest, TheDigestTellsMasksApart) {
    const CellMask mask = MaskOf(TwoPiecesAndAHole);
    EXPECT_EQ(maze::MaskDigest(mask), maze::MaskDigest(MaskOf(TwoPiecesAndAHole)));
    CellMask other = mask;
    other.cells[0] = 1;
    EXPECT_NE(maze::MaskDigest(other), maze::MaskDigest(mask));
    // The same cells in other rows.
    const CellMask wide = MaskOf({"#.#."});
    const CellMask tall = MaskOf({"#.", "#."});
    EXPECT_NE(maze::MaskDigest(wide), maze::MaskDigest(tall));
    for (const CellMask& m : {mask, other, wide, tall}) {
        EXPECT_GE(maze::MaskDigest(m), 1u);
        EXPECT_LT(maze::MaskDigest(m), 1u << maze::MaskDigestBits);
    }
}

// The masked maze's cells and walls as the perfect-maze oracle asks them,
// by the grid's rows and columns (ring counted).
testing::AssertionResult IsPerfectOverTheMask(const maze::ShapedMaze& m, const CellMask& mask) {
    std::vector<int> index(static_cast<std::size_t>(m.Width() * m.Height()), -1);
    for (maze::CellId c = 0; c < m.Cells(); ++c) {
        const maze::PicturePoint p = m.Centre(c);
        index[static_cast<std::size_t>(static_cast<int>(p.y) / maze::CellSize * m.Width() + static_cast<int>(p.x) / maze::CellSize)] =
            static_cast<int>(c);
    }
    const auto cell = [&](int r, int c) { return index[static_cast<std::size_t>(r * m.Width() + c)]; };
    for (int r = 0; r < mask.rows; ++r)
        for (int c = 0; c < mask.columns; ++c)
            if (mask.At(r, c) != (cell(r + 1, c + 1) >= 0))
                return testing::AssertionFailure() << "cell (" << r + 1 << ", " << c + 1 << ") is not as the mask has it";
    const auto entrance = m.Entrance().cell;
    const auto exit = m.Exit().cell;
    return test::IsPerfectMaze(
        m.Height(), m.Width(),
        [&](int r, int c, test::Side side) {
            const auto here = static_cast<maze::CellId>(cell(r, c));
            // The grid's slots: east, south, west, north.
            const unsigned slot = side == test::Side::Right ? 0 : side == test::Side::Bottom ? 1 : side == test::Side::Left ? 2 : 3;
            if (m.Neighbour(here, slot) == maze::NoCell)
                return !((here == entrance && slot == 2) || (here == exit && slot == 0));
            return !m.Open(here, slot);
        },
        [&](int r, int c) { return cell(r, c) >= 0; });
}

// Collects the strokes a maze's walls are drawn in.
class Strokes : public maze::StrokeSink {
public:
    void Add(const maze::Stroke& stroke) override { strokes.push_back(stroke); }
    std::vector<maze::Stroke> strokes;
};

TEST(SquareMaskTest, EveryWalkOverNeighboursCarvesAPerfectMazeOverTheMask) {
    CellMask mask = MaskOf(TwoPiecesAndAHole);
    maze::JoinMaskPieces(mask);
    const std::unique_ptr<maze::ShapedMaze> m = maze::MakeMaskedMaze(mask);
    EXPECT_EQ(m->Cells(), mask.Count());
    EXPECT_EQ(m->Width(), 12);
    EXPECT_EQ(m->Height(), 7);
    for (const maze::Algorithm algorithm : maze::Algorithms) {
        SCOPED_TRACE(std::string(maze::AlgorithmName(algorithm)));
        const bool byRows = algorithm == maze::Algorithm::BinaryTree || algorithm == maze::Algorithm::Sidewinder ||
                            algorithm == maze::Algorithm::Eller;
        for (const std::uint64_t seed : {1u, 2u, 3u}) {
            maze::TRandom source(seed);
            if (byRows) {
                EXPECT_THROW(m->Carve({algorithm}, source), std::invalid_argument);
                continue;
            }
            m->Carve({algorithm}, source);
            ASSERT_TRUE(IsPerfectOverTheMask(*m, mask));
            // The answer runs from the entrance's cell to the exit's, and
            // the measures count the mask's cells.
            const std::vector<maze::CellId> answer = maze::FindShapedAnswer(*m);
            EXPECT_EQ(answer.front(), m->Entrance().cell);
            EXPECT_EQ(answer.back(), m->Exit().cell);
            EXPECT_EQ(maze::MeasureShapedMaze(*m).cells, static_cast<int>(mask.Count()));
        }
    }
}

TEST(SquareMaskTest, AMaskedMazeTakesEveryRating) {
    // The two pieces scaled up to a size that holds every rating.
    CellMask mask = maze::MaskFromImage(ImageOf(TwoPiecesAndAHole, 4, false), 30, 15);
    maze::JoinMaskPieces(mask);
    const std::unique_ptr<maze::ShapedMaze> m = maze::MakeMaskedMaze(mask);
    maze::TRandom source(4);
    for (int rating = maze::MinRating; rating <= maze::MaxRating; ++rating) {
        SCOPED_TRACE("rating " + std::to_string(rating));
        const maze::RatedMaze rated = maze::MakeRatedShapedMaze(*m, rating, source);
        EXPECT_EQ(rated.rating, rating);
        EXPECT_TRUE(IsPerfectOverTheMask(*m, mask));
    }
}

TEST(SquareMaskTest, TheWallsDrawnAreTheMazes) {
    // A word's worth of pieces on a larger grid.
    CellMask mask = MaskOf({
        "......................",
        ".###..#...#..###..#...",
        ".#....##.##.#...#.#...",
        ".###..#.#.#.#####.#...",
        ".#....#...#.#...#.#...",
        ".###..#...#.#...#.###.",
        "......................",
    });
    maze::JoinMaskPieces(mask);
    const std::unique_ptr<maze::ShapedMaze> m = maze::MakeMaskedMaze(mask);
    maze::TRandom source(9);
    m->Carve({maze::Algorithm::Kruskal}, source);
    ASSERT_TRUE(IsPerfectOverTheMask(*m, mask));
    Strokes drawn;
    m->Walls(drawn);
    EXPECT_LE(drawn.strokes.size(), m->MaxWalls());
    std::vector<std::pair<test::Point, test::Point>> segments;
    for (const maze::Stroke& s : drawn.strokes) {
        ASSERT_FALSE(s.arc);
        segments.push_back({{static_cast<int>(s.from.x), static_cast<int>(s.from.y)}, {static_cast<int>(s.to.x), static_cast<int>(s.to.y)}});
    }
    std::set<test::Edge> walls;
    ASSERT_TRUE(test::CutIntoEdges(segments, walls));
    // Every side of a mask cell drawn as the maze has it, and nothing else.
    constexpr int s = maze::CellSize;
    std::set<test::Edge> expected;
    for (maze::CellId c = 0; c < m->Cells(); ++c) {
        const maze::PicturePoint centre = m->Centre(c);
        const int x = static_cast<int>(centre.x) / s * s;
        const int y = static_cast<int>(centre.y) / s * s;
        const test::Edge sides[4] = {test::MakeEdge({x + s, y}, {x + s, y + s}), test::MakeEdge({x, y + s}, {x + s, y + s}),
                                     test::MakeEdge({x, y}, {x, y + s}), test::MakeEdge({x, y}, {x + s, y})};
        for (unsigned slot = 0; slot < 4; ++slot) {
            const bool door = (c == m->Entrance().cell && slot == 2) || (c == m->Exit().cell && slot == 0);
            if (!m->Open(c, slot) && !door) expected.insert(sides[slot]);
        }
    }
    EXPECT_EQ(walls, expected);
    // The doorways in the middle of the open sides, the way running east.
    EXPECT_EQ(m->Entrance().point.x, 2 * s);
    EXPECT_EQ(m->Entrance().point.y, 2.5 * s);
    EXPECT_EQ(m->Exit().point.x, 22 * s);
    EXPECT_EQ(m->Exit().point.y, 6.5 * s);
}

TEST(SquareMaskTest, AMaskOfNoCellMakesNoMaze) {
    EXPECT_THROW(maze::MakeMaskedMaze(MaskOf({"...", "..."})), std::invalid_argument);
}

}  // namespace
