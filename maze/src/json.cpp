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

// Bytes streamed through a buffer of bounded size, as the SVG's are:
// whenever the next item might not fit in what is left, the bytes so far go
// to the sink and the buffer starts again from its beginning.
class JsonBlocks {
public:
    JsonBlocks(Sink& sink, char* buffer, std::size_t capacity)
        : sink_(sink), begin_(buffer), last_(buffer + capacity - LongestItem), capacity_(capacity), p_(buffer) {}

    // A text, through the buffer, or straight to the sink when it is longer
    // than the whole buffer.
    void Put(std::string_view text) {
        if (static_cast<std::size_t>(begin_ + capacity_ - p_) < text.size()) Flush();
        if (text.size() > capacity_) {
            sink_.Write(text.data(), text.size());
            return;
        }
        std::memcpy(p_, text.data(), text.size());
        p_ += text.size();
    }

    // A list's start, after its "[": items follow.
    void StartList() { first_ = true; }
    // The text that opens a list, ending in its "[", and the list's start.
    void StartList(std::string_view head) {
        Put(head);
        StartList();
    }

    // An item of a list, of at most LongestItem bytes, written by put(p),
    // which returns its end: the comma before all but the first.
    template <typename Put>
    void Item(const Put& put) {
        if (p_ > last_) Flush();
        if (!first_) *p_++ = ',';
        first_ = false;
        p_ = put(p_);
    }

    void Flush() {
        sink_.Write(begin_, static_cast<std::size_t>(p_ - begin_));
        p_ = begin_;
    }

private:
    Sink& sink_;
    char* const begin_;
    char* const last_;
    const std::size_t capacity_;
    char* p_;
    bool first_ = true;
};

// The file of either kind of maze: its head up to the cells' list, the
// cells' centres, every two neighbours, then those with a passage between
// them, its tail up to the answer, and the answer's cells.
class PreparedJsonFile : public PreparedPicture {
public:
    void WriteTo(Sink& sink) final {
        JsonBlocks out(sink, buffer_.get(), capacity_);
        out.StartList(head_);
        PutCentres(out);
        for (const bool passagesOnly : {false, true}) {
            out.StartList(passagesOnly ? PassagesHead : NeighboursHead);
            PutPairs(out, passagesOnly);
        }
        out.Put(tail_);
        if (withAnswer_) {
            out.StartList();
            for (const std::uint32_t cell : answer_)
                out.Item([cell](char* p) { return PutNumber(p, cell); });
            out.Put(ListEnd);
        }
        out.Put(EndText);
        out.Flush();
    }

protected:
    static constexpr std::string_view NeighboursHead = "],\n\"neighbours\":[";
    static constexpr std::string_view PassagesHead = "],\n\"passages\":[";
    static constexpr std::string_view ListEnd = "]";
    static constexpr std::string_view EndText = "}\n";

    // The buffer, for a file whose items are at most `items`: the whole
    // file where it is shorter than a block.
    void MakeBuffer(std::size_t items) {
        const std::size_t longest =
            head_.size() + LongestItem * (items + answer_.size()) + tail_.size() + 3 * ListEnd.size() + 8;
        capacity_ = std::min(longest, WriteBlockSize);
        buffer_ = MakeUnsetArray<char>(capacity_);
    }

    virtual void PutCentres(JsonBlocks& out) const = 0;
    // Every two neighbours, or with passagesOnly those with a passage between them.
    virtual void PutPairs(JsonBlocks& out, bool passagesOnly) const = 0;

    std::string head_;  // up to the cells' first
    std::string tail_;  // the passages' end, the entrance and the exit, and the answer's start
    bool withAnswer_ = false;
    std::vector<std::uint32_t> answer_;  // the way's cells, with an answer

private:
    std::size_t capacity_ = 0;
    std::unique_ptr<char[]> buffer_;  // not written over with zeros first
};

// The JSON of a square maze, from its grid of walls.
class PreparedJson : public PreparedJsonFile {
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
        MakeBuffer(5 * cells);
    }

private:
    void PutCentres(JsonBlocks& out) const override {
        const int rows = grid_.Rows();
        const int columns = grid_.Columns();
        for (int r = 1; r <= rows - 2; ++r) {
            for (int c = 1; c <= columns - 2; ++c) {
                // The grid's centres lie on half units: twice each is whole.
                const PicturePoint centre = CellCentre({r, c});
                out.Item([&](char* p) {
                    *p++ = '[';
                    p = PutHalfUnits(p, std::llround(2 * centre.x));
                    *p++ = ',';
                    p = PutHalfUnits(p, std::llround(2 * centre.y));
                    *p++ = ']';
                    return p;
                });
            }
        }
    }

    // The east wall is the cell's own right, the south one the top of the
    // cell below.
    void PutPairs(JsonBlocks& out, bool passagesOnly) const override {
        const int rows = grid_.Rows();
        const int columns = grid_.Columns();
        for (int r = 1; r <= rows - 2; ++r) {
            const std::uint8_t* row = grid_[r];
            const std::uint8_t* below = grid_[r + 1];
            for (int c = 1; c <= columns - 2; ++c) {
                const long long i = Index(r, c);
                if (c < columns - 2 && (!passagesOnly || (row[c] & WallRight) == 0))
                    out.Item([i](char* p) { return PutPair(p, i, i + 1); });
                if (r < rows - 2 && (!passagesOnly || (below[c] & WallTop) == 0))
                    out.Item([i, columns](char* p) { return PutPair(p, i, i + (columns - 2)); });
            }
        }
    }

    // The cell's index among the interior cells, row by row.
    std::uint32_t Index(int row, int column) const {
        return static_cast<std::uint32_t>((row - 1) * (grid_.Columns() - 2) + (column - 1));
    }

    const TMaze& grid_;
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
class PreparedShapedJson : public PreparedJsonFile {
public:
    PreparedShapedJson(const MazePicture& picture, const ShapedMaze& maze) : maze_(maze) {
        const std::vector<CellId> path = FindShapedAnswer(maze);
        MazeMeasures measures;
        measures.cells = static_cast<int>(maze.Cells());
        measures.answerLength = static_cast<int>(path.size());
        if (picture.answer) answer_ = path;
        withAnswer_ = !answer_.empty();
        const PictureSize size = maze.Size();
        head_ = "{\"shape\":\"" + std::string(ShapeName(maze.Kind())) + "\",\"width\":" + std::to_string(maze.Width()) +
                ",\"height\":" + std::to_string(maze.Height()) + ",\"picture\":[" + std::to_string(size.width) + "," +
                std::to_string(size.height) + "],\"carving\":" + JsonString(picture.carving) +
                ",\"rating\":" + std::to_string(RateScore(ShapedDifficultyScore(maze, measures))) +
                ",\"code\":" + JsonString(picture.code) + ",\n\"cells\":[";
        tail_ = "],\n\"entrance\":" + std::to_string(maze.Entrance().cell) +
                ",\"exit\":" + std::to_string(maze.Exit().cell);
        if (picture.answer) tail_ += ",\n\"answer\":[";
        MakeBuffer((1 + maze.Slots()) * maze.Cells());
    }

private:
    void PutCentres(JsonBlocks& out) const override {
        for (CellId c = 0; c < maze_.Cells(); ++c) {
            const PicturePoint centre = maze_.Centre(c);
            out.Item([&](char* p) {
                *p++ = '[';
                p = PutHundredths(p, centre.x);
                *p++ = ',';
                p = PutHundredths(p, centre.y);
                *p++ = ']';
                return p;
            });
        }
    }

    void PutPairs(JsonBlocks& out, bool passagesOnly) const override {
        for (CellId c = 0; c < maze_.Cells(); ++c)
            for (unsigned s = 0; s < maze_.Slots(); ++s) {
                const CellId n = maze_.Neighbour(c, s);
                if (n == NoCell || n < c || (passagesOnly && !maze_.Open(c, s))) continue;
                out.Item([c, n](char* p) { return PutPair(p, c, n); });
            }
    }

    const ShapedMaze& maze_;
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
