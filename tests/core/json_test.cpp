// The JSON writer: the maze as a graph, read back by a JSON reader, is the
// grid's own (its cells, neighbours, passages, answer and rating), a
// spanning tree, its picture the SVG's; large files in bounded blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "json_reader.h"
#include "maze/answer_path.h"
#include "maze/carvings.h"
#include "maze/drawing.h"
#include "maze/errors.h"
#include "maze/json.h"
#include "maze/measures.h"
#include "maze/random.h"
#include "maze/svg.h"
#include "maze/writer.h"
#include "maze_graph.h"
#include "thrown_text.h"

namespace {

using maze::MazePicture;
using maze::TMaze;
using test::JsonValue;

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::string EncodeJson(const MazePicture& picture) {
    return Text(maze::EncodePrepared(*maze::PrepareMazeJson(picture)));
}

// A maze of the carving, made from the seed.
TMaze Carved(int rows, int columns, maze::Algorithm algorithm, std::uint64_t seed) {
    TMaze grid;
    maze::TRandom random(seed);
    maze::MakeMazeWith(grid, rows, columns, maze::Carving{algorithm}, random);
    return grid;
}

// The cell's index in the file: the interior cells row by row.
int Index(const TMaze& grid, int row, int column) { return (row - 1) * (grid.Columns() - 2) + column - 1; }

std::set<std::pair<int, int>> Pairs(const JsonValue& list) {
    std::set<std::pair<int, int>> pairs;
    for (const JsonValue& item : list.Array()) pairs.emplace(item[0].Int(), item[1].Int());
    return pairs;
}

// The grid read back from the file: each cell where the geometry puts it,
// the pairs of cells that share a side, those whose wall the grid has open,
// the answer as the grid's own search finds it, the rating of its measures;
// the picture the SVG's viewBox.
TEST(JsonTest, TheFileIsTheGridsGraph) {
    const struct {
        int rows, columns;
        maze::Algorithm algorithm;
        std::uint64_t seed;
    } cases[] = {
        {3, 3, maze::Algorithm::Backtracker, 1},   {3, 12, maze::Algorithm::Prim, 2},
        {12, 3, maze::Algorithm::Kruskal, 3},      {10, 10, maze::Algorithm::Wilson, 4},
        {17, 31, maze::Algorithm::BinaryTree, 5},  {40, 25, maze::Algorithm::Eller, 6},
        {33, 33, maze::Algorithm::GrowingTree, 7}, {60, 80, maze::Algorithm::Backtracker, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns) + " " +
                     std::string(maze::AlgorithmName(c.algorithm)));
        const TMaze grid = Carved(c.rows, c.columns, c.algorithm, c.seed);
        const std::vector<maze::GridCell> path = maze::FindAnswerPath(grid);
        const std::vector<maze::PicturePoint> line = maze::AnswerPolyline(grid, path);
        MazePicture picture{grid, {}, &line, {}};
        picture.carving = maze::AlgorithmName(c.algorithm);
        picture.code = "CODE-\"1\"";
        const std::string text = EncodeJson(picture);
        const JsonValue maze = test::ReadJson(text);
        ASSERT_TRUE(test::IsSpanningTreeGraph(maze));

        EXPECT_EQ(maze["shape"].String(), "square");
        EXPECT_EQ(maze["width"].Int(), c.columns);
        EXPECT_EQ(maze["height"].Int(), c.rows);
        EXPECT_EQ(maze["carving"].String(), maze::AlgorithmName(c.algorithm));
        EXPECT_EQ(maze["code"].String(), "CODE-\"1\"");
        EXPECT_EQ(maze["rating"].Int(), maze::RateMaze(maze::MeasureMaze(grid), c.rows, c.columns));

        // The picture's size is the SVG's viewBox.
        const std::string svg = Text(maze::EncodePrepared(*maze::PrepareMazeSvg(picture)));
        const std::string box = "viewBox=\"0 0 " + std::to_string(maze["picture"][0].Int()) + " " +
                                std::to_string(maze["picture"][1].Int()) + "\"";
        EXPECT_NE(svg.find(box), std::string::npos) << box;

        std::set<std::pair<int, int>> neighbours, passages;
        const test::JsonArray& cells = maze["cells"].Array();
        ASSERT_EQ(static_cast<int>(cells.size()), (c.rows - 2) * (c.columns - 2));
        for (int r = 1; r <= c.rows - 2; ++r) {
            for (int k = 1; k <= c.columns - 2; ++k) {
                const int i = Index(grid, r, k);
                const maze::PicturePoint centre{(k + 0.5) * maze::CellSize, (r + 0.5) * maze::CellSize};
                EXPECT_EQ(cells[static_cast<std::size_t>(i)][0].Number(), centre.x) << "cell " << i;
                EXPECT_EQ(cells[static_cast<std::size_t>(i)][1].Number(), centre.y) << "cell " << i;
                const unsigned open = maze::OpenSides(grid[r] + k, grid.Columns());
                if (k < c.columns - 2) {
                    neighbours.emplace(i, i + 1);
                    if (open & 1u) passages.emplace(i, i + 1);
                }
                if (r < c.rows - 2) {
                    neighbours.emplace(i, Index(grid, r + 1, k));
                    if (open & 2u) passages.emplace(i, Index(grid, r + 1, k));
                }
            }
        }
        EXPECT_EQ(Pairs(maze["neighbours"]), neighbours);
        EXPECT_EQ(Pairs(maze["passages"]), passages);
        EXPECT_EQ(maze["entrance"].Int(), Index(grid, 1, 1));
        EXPECT_EQ(maze["exit"].Int(), Index(grid, c.rows - 2, c.columns - 2));
        std::vector<int> answer;
        for (const maze::GridCell& cell : path) answer.push_back(Index(grid, cell.row, cell.column));
        std::vector<int> read;
        for (const JsonValue& cell : maze["answer"].Array()) read.push_back(cell.Int());
        EXPECT_EQ(read, answer);

        // Without an answer, the same file but the answer's list.
        picture.answer = nullptr;
        const JsonValue plain = test::ReadJson(EncodeJson(picture));
        EXPECT_FALSE(plain.Has("answer"));
        EXPECT_EQ(Pairs(plain["passages"]), passages);
    }
}

// The oracle itself: a file with a loop, a piece apart, a passage through
// no neighbours or an answer through a wall is no maze.
TEST(JsonTest, TheOracleTellsAGraphThatIsNoTreeOrAnAnswerThatIsNoWay) {
    const std::string head = R"({"cells":[[0,0],[1,0],[0,1],[1,1]],"neighbours":[[0,1],[0,2],[1,3],[2,3]],)";
    const struct {
        const char* rest;
        bool tree;
    } cases[] = {
        {R"("passages":[[0,1],[0,2],[1,3]],"entrance":0,"exit":3,"answer":[0,1,3]})", true},
        {R"("passages":[[0,1],[0,2],[1,3],[2,3]],"entrance":0,"exit":3})", false},  // a loop
        {R"("passages":[[0,1],[2,3]],"entrance":0,"exit":3})", false},              // two pieces
        {R"("passages":[[0,1],[1,2],[1,3]],"entrance":0,"exit":3})", false},        // 1 and 2 share no side
        {R"("passages":[[0,1],[0,2],[1,3]],"entrance":0,"exit":3,"answer":[0,2,3]})", false},  // a wall
        {R"("passages":[[0,1],[0,2],[1,3]],"entrance":0,"exit":3,"answer":[0,1]})", false},    // short of the exit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        EXPECT_EQ(static_cast<bool>(test::IsSpanningTreeGraph(test::ReadJson(head + c.rest))), c.tree);
    }
}

// Each write a sink gets, kept apart.
struct BlockSink : maze::Sink {
    std::vector<std::string> blocks;
    void Write(const void* data, std::size_t size) override { blocks.emplace_back(static_cast<const char*>(data), size); }
    void Close() override {}
};

// A file of several blocks is the file whole, however the blocks cut it;
// no block is longer than the largest the writer writes.
TEST(JsonTest, LargeFileIsStreamedInBoundedBlocks) {
    const TMaze grid = Carved(300, 400, maze::Algorithm::Backtracker, 21);
    const std::vector<maze::PicturePoint> line = maze::AnswerPolyline(grid, maze::FindAnswerPath(grid));
    const MazePicture picture{grid, {}, &line, {}};
    BlockSink sink;
    maze::PrepareMazeJson(picture)->WriteTo(sink);
    ASSERT_GE(sink.blocks.size(), 3u);
    std::string text;
    for (const std::string& block : sink.blocks) {
        EXPECT_LE(block.size(), maze::WriteBlockSize);
        text += block;
    }
    EXPECT_EQ(text, EncodeJson(picture));
    EXPECT_TRUE(test::IsSpanningTreeGraph(test::ReadJson(text)));
    EXPECT_TRUE(text.ends_with("]}\n"));
}

// The largest side of the SVG, whose picture the file gives, and no more.
TEST(JsonTest, MazeBeyondTheLargestSideIsTooLarge) {
    TMaze grid;
    maze::MakeMaze(grid, 4, 2185);
    EXPECT_EQ(test::ThrownText<maze::EMazeTooLarge>([&] { EncodeJson(MazePicture{grid, {}, nullptr, {}}); }),
              "4 行 × 2185 列の迷路は大きすぎます: 2185 × 4 の迷路は 1 辺が 2184 セルを超えます");
    const TMaze widest = Carved(3, 2184, maze::Algorithm::Backtracker, 4);
    const JsonValue maze = test::ReadJson(EncodeJson(MazePicture{widest, {}, nullptr, {}}));
    EXPECT_EQ(maze["picture"][0].Int(), 2184 * maze::CellSize);
    EXPECT_EQ(maze["cells"].Array().size(), 2182u);
}

}  // namespace
