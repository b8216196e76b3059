#include "maze/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "maze/answer_path.h"
#include "maze/buffer.h"
#include "maze/errors.h"
#include "maze/grids/shaped_maze.h"
#include "maze/grids/square_grid.h"
#include "maze/measures.h"

namespace maze {

namespace {

// A JSON string of the text: quotes, backslashes and control characters
// escaped, everything else (UTF-8 included) as it is.
std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char Hex[] = "0123456789abcdef";
            out += "\\u00";
            out += Hex[(c >> 4) & 0xF];
            out += Hex[c & 0xF];
        } else {
            out += c;
        }
    }
    return out + '"';
}

inline char* PutNumber(char* p, long long value) { return std::to_chars(p, p + 20, value).ptr; }

// "[a,b]": a pair of numbers, cell indices or a centre's coordinates
// given in half units (every centre lies on a half unit).
inline char* PutPair(char* p, long long a, long long b) {
    *p++ = '[';
    p = PutNumber(p, a);
    *p++ = ',';
    p = PutNumber(p, b);
    *p++ = ']';
    return p;
}

inline char* PutHalfUnits(char* p, long long twice) {
    p = PutNumber(p, twice / 2);
    if (twice % 2 != 0) {
        std::memcpy(p, ".5", 2);
        p += 2;
    }
    return p;
}

// The longest text of one item of a list: "[", two numbers of up to ten
// digits with ".5", "]" and the comma before it.
constexpr std::size_t LongestItem = 1 + 2 * (10 + 2) + 1 + 1 + 1;

// The file streamed through a buffer of bounded size, as the SVG's is:
// whenever the next item might not fit in what is left, the bytes so far go
// to the sink and the buffer starts again from its beginning.
class PreparedJson : public PreparedPicture {
public:
    explicit PreparedJson(const MazePicture& picture) : grid_(picture.grid) {
        const TMaze& grid = picture.grid;
        const int rows = grid.Rows();
        const int columns = grid.Columns();
        // The way through gives the rating, whether or not the file lists it.
        const std::vector<GridCell> path = FindAnswerPath(grid);
        const std::size_t cells = static_cast<std::size_t>(rows - 2) * static_cast<std::size_t>(columns - 2);
        MazeMeasures measures;
        measures.cells = static_cast<int>(cells);
        measures.answerLength = static_cast<int>(path.size());
        withAnswer_ = picture.answer != nullptr;
        if (withAnswer_) {
            answer_.reserve(path.size());
            for (const GridCell& cell : path) answer_.push_back(Index(cell.row, cell.column));
        }
        const PictureSize size = MazePictureSize(grid);
        head_ = "{\"shape\":\"square\",\"width\":" + std::to_string(columns) + ",\"height\":" + std::to_string(rows) +
                ",\"picture\":[" + std::to_string(size.width) + "," + std::to_string(size.height) +
                "],\"carving\":" + JsonString(picture.carving) +
                ",\"rating\":" + std::to_string(RateMaze(measures, rows, columns)) +
                ",\"code\":" + JsonString(picture.code) + ",\n\"cells\":[";
        const GridCell entrance = EntranceCell();
        const GridCell exit = ExitCell(grid);
        tail_ = "],\n\"entrance\":" + std::to_string(Index(entrance.row, entrance.column)) +
                ",\"exit\":" + std::to_string(Index(exit.row, exit.column));
        if (picture.answer) tail_ += ",\n\"answer\":[";
        // Each cell has a centre, and up to two neighbours later in the
        // order, east and south, each perhaps a passage too.
        const std::size_t longest =
            head_.size() + LongestItem * (5 * cells + answer_.size()) + tail_.size() + 3 * ListEnd.size() + 8;
        capacity_ = std::min(longest, WriteBlockSize);
        buffer_ = MakeUnsetArray<char>(capacity_);
    }

    void WriteTo(Sink& sink) override {
        char* const begin = buffer_.get();
        char* const last = begin + capacity_ - LongestItem;
        const auto flush = [&](char* p) {
            sink.Write(begin, static_cast<std::size_t>(p - begin));
            return begin;
        };
        const auto put = [&](char* p, const std::string_view text) {
            if (static_cast<std::size_t>(begin + capacity_ - p) < text.size()) p = flush(p);
            if (text.size() > capacity_) {
                sink.Write(text.data(), text.size());
                return p;
            }
            std::memcpy(p, text.data(), text.size());
            return p + text.size();
        };
        const int rows = grid_.Rows();
        const int columns = grid_.Columns();
        bool first = true;
        // An item of a list: the comma before all but the first.
        const auto item = [&](char* p) {
            if (p > last) p = flush(p);
            if (!first) *p++ = ',';
            first = false;
            return p;
        };

        char* p = put(begin, head_);
        for (int r = 1; r <= rows - 2; ++r) {
            for (int c = 1; c <= columns - 2; ++c) {
                // The grid's centres lie on half units: twice each is whole.
                const PicturePoint centre = CellCentre({r, c});
                p = item(p);
                *p++ = '[';
                p = PutHalfUnits(p, std::llround(2 * centre.x));
                *p++ = ',';
                p = PutHalfUnits(p, std::llround(2 * centre.y));
                *p++ = ']';
            }
        }
        // Every two cells that share a side, then those with the wall
        // between them open: the east wall is the cell's own right, the
        // south one the top of the cell below.
        for (const bool passagesOnly : {false, true}) {
            p = put(p, passagesOnly ? PassagesHead : NeighboursHead);
            first = true;
            for (int r = 1; r <= rows - 2; ++r) {
                const std::uint8_t* row = grid_[r];
                const std::uint8_t* below = grid_[r + 1];
                for (int c = 1; c <= columns - 2; ++c) {
                    const long long i = Index(r, c);
                    if (c < columns - 2 && (!passagesOnly || (row[c] & WallRight) == 0))
                        p = PutPair(item(p), i, i + 1);
                    if (r < rows - 2 && (!passagesOnly || (below[c] & WallTop) == 0))
                        p = PutPair(item(p), i, i + (columns - 2));
                }
            }
        }
        p = put(p, tail_);
        if (withAnswer_) {
            first = true;
            for (const std::uint32_t cell : answer_) p = PutNumber(item(p), cell);
            p = put(p, ListEnd);
        }
        p = put(p, EndText);
        flush(p);
    }

private:
    static constexpr std::string_view NeighboursHead = "],\n\"neighbours\":[";
    static constexpr std::string_view PassagesHead = "],\n\"passages\":[";
    static constexpr std::string_view ListEnd = "]";
    static constexpr std::string_view EndText = "}\n";

    // The cell's index among the interior cells, row by row.
    std::uint32_t Index(int row, int column) const {
        return static_cast<std::uint32_t>((row - 1) * (grid_.Columns() - 2) + (column - 1));
    }

    const TMaze& grid_;
    std::string head_;  // up to the cells' first
    std::string tail_;  // the passages' end, the entrance and the exit, and the answer's start
    bool withAnswer_ = false;
    std::vector<std::uint32_t> answer_;  // the way's cells, with an answer
    std::size_t capacity_ = 0;
    std::unique_ptr<char[]> buffer_;  // not written over with zeros first
};

// A coordinate to hundredths of a unit, as the SVG of a shaped grid has it.
char* PutHundredths(char* p, double value) {
    long long hundredths = std::llround(value * 100);
    if (hundredths < 0) {
        *p++ = '-';
        hundredths = -hundredths;
    }
    p = PutNumber(p, hundredths / 100);
    if (const long long rest = hundredths % 100; rest != 0) {
        *p++ = '.';
        *p++ = static_cast<char>('0' + rest / 10);
        if (rest % 10 != 0) *p++ = static_cast<char>('0' + rest % 10);
    }
    return p;
}

// The JSON of a maze of another shape, from its graph: the same fields,
// the width and height its own (ShapedMaze), its cells in its own order,
// each neighbour pair once from the cell of the smaller index.
class PreparedShapedJson : public PreparedPicture {
public:
    PreparedShapedJson(const MazePicture& picture, const ShapedMaze& maze) : maze_(maze) {
        const std::vector<CellId> path = FindShapedAnswer(maze);
        MazeMeasures measures;
        measures.cells = static_cast<int>(maze.Cells());
        measures.answerLength = static_cast<int>(path.size());
        if (picture.answer) answer_ = path;
        const PictureSize size = maze.Size();
        head_ = "{\"shape\":\"" + std::string(ShapeName(maze.Kind())) + "\",\"width\":" + std::to_string(maze.Width()) +
                ",\"height\":" + std::to_string(maze.Height()) + ",\"picture\":[" + std::to_string(size.width) + "," +
                std::to_string(size.height) + "],\"carving\":" + JsonString(picture.carving) +
                ",\"rating\":" + std::to_string(RateScore(ShapedDifficultyScore(maze, measures))) +
                ",\"code\":" + JsonString(picture.code) + ",\n\"cells\":[";
        tail_ = "],\n\"entrance\":" + std::to_string(maze.Entrance().cell) +
                ",\"exit\":" + std::to_string(maze.Exit().cell);
        if (picture.answer) tail_ += ",\n\"answer\":[";
        const std::size_t cells = maze.Cells();
        const std::size_t longest = head_.size() + LongestItem * ((1 + maze.Slots()) * cells + answer_.size()) +
                                    tail_.size() + 3 * ListEnd.size() + 8;
        capacity_ = std::min(longest, WriteBlockSize);
        buffer_ = MakeUnsetArray<char>(capacity_);
    }

    void WriteTo(Sink& sink) override {
        char* const begin = buffer_.get();
        char* const last = begin + capacity_ - LongestItem;
        const auto flush = [&](char* p) {
            sink.Write(begin, static_cast<std::size_t>(p - begin));
            return begin;
        };
        const auto put = [&](char* p, const std::string_view text) {
            if (static_cast<std::size_t>(begin + capacity_ - p) < text.size()) p = flush(p);
            if (text.size() > capacity_) {
                sink.Write(text.data(), text.size());
                return p;
            }
            std::memcpy(p, text.data(), text.size());
            return p + text.size();
        };
        bool first = true;
        const auto item = [&](char* p) {
            if (p > last) p = flush(p);
            if (!first) *p++ = ',';
            first = false;
            return p;
        };
        char* p = put(begin, head_);
        for (CellId c = 0; c < maze_.Cells(); ++c) {
            const PicturePoint centre = maze_.Centre(c);
            p = item(p);
            *p++ = '[';
            p = PutHundredths(p, centre.x);
            *p++ = ',';
            p = PutHundredths(p, centre.y);
            *p++ = ']';
        }
        for (const bool passagesOnly : {false, true}) {
            p = put(p, passagesOnly ? PassagesHead : NeighboursHead);
            first = true;
            for (CellId c = 0; c < maze_.Cells(); ++c)
                for (unsigned s = 0; s < maze_.Slots(); ++s) {
                    const CellId n = maze_.Neighbour(c, s);
                    if (n == NoCell || n < c || (passagesOnly && !maze_.Open(c, s))) continue;
                    p = PutPair(item(p), c, n);
                }
        }
        p = put(p, tail_);
        if (!answer_.empty()) {
            first = true;
            for (const CellId cell : answer_) p = PutNumber(item(p), cell);
            p = put(p, ListEnd);
        }
        p = put(p, EndText);
        flush(p);
    }

private:
    static constexpr std::string_view NeighboursHead = "],\n\"neighbours\":[";
    static constexpr std::string_view PassagesHead = "],\n\"passages\":[";
    static constexpr std::string_view ListEnd = "]";
    static constexpr std::string_view EndText = "}\n";

    const ShapedMaze& maze_;
    std::string head_;
    std::string tail_;
    std::vector<CellId> answer_;
    std::size_t capacity_ = 0;
    std::unique_ptr<char[]> buffer_;
};

}  // namespace

Message JsonRefusal(int rows, int columns) {
    if (rows <= MetafileMaxSide && columns <= MetafileMaxSide) return {};
    return MaxSideRefusal(rows, columns);
}

std::unique_ptr<PreparedPicture> PrepareMazeJson(const MazePicture& picture) {
    if (picture.shape) {
        const auto* maze = dynamic_cast<const ShapedMaze*>(picture.shape);
        if (!maze) throw std::invalid_argument("a grid's geometry without its graph has no JSON");
        const PictureSize size = maze->Size();
        if (size.width > MetafileMaxSide * CellSize || size.height > MetafileMaxSide * CellSize)
            throw EMazeTooLarge(size.height / CellSize, size.width / CellSize);
        return std::make_unique<PreparedShapedJson>(picture, *maze);
    }
    const TMaze& grid = picture.grid;
    if (const Message why = JsonRefusal(grid.Rows(), grid.Columns()))
        throw EMazeTooLarge(grid.Rows(), grid.Columns(), why);
    return std::make_unique<PreparedJson>(picture);
}

}  // namespace maze
