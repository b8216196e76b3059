#include "maze/svg.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "maze/platform.h"

namespace maze {

namespace {

// The largest side the coordinate table covers: the metafile's limit, far
// beyond what any picture needs in a file of text.
constexpr int MaxCells = 32767 / CellSize + 1;

// The text of a wall coordinate k * CellSize in one 8-byte field, the
// characters first and their count in the last byte: the digits alone, or
// a command letter, the digits and a space ("M15 ").
struct CoordinateText {
    char text[7] = {};
    std::uint8_t length = 0;
};
using CoordinateTable = std::array<CoordinateText, MaxCells + 1>;

constexpr CoordinateTable MakeCoordinateTexts(char command) {
    CoordinateTable table{};
    for (int k = 0; k <= MaxCells; ++k) {
        char reversed[8] = {};
        int n = 0;
        for (int v = k * CellSize; n == 0 || v > 0; v /= 10) reversed[n++] = static_cast<char>('0' + v % 10);
        CoordinateText& t = table[static_cast<std::size_t>(k)];
        int at = 0;
        if (command != 0) t.text[at++] = command;
        for (int i = 0; i < n; ++i) t.text[at++] = reversed[n - 1 - i];
        if (command != 0) t.text[at++] = ' ';
        t.length = static_cast<std::uint8_t>(at);
    }
    return table;
}

// Every coordinate of the walls is a multiple of CellSize; the writer copies
// their texts rather than formatting each of the path's numbers, which are
// most of the file. A point of the path is two copies: "M15 " or "L15 ",
// then "30".
constexpr CoordinateTable MoveTexts = MakeCoordinateTexts('M');
constexpr CoordinateTable LineTexts = MakeCoordinateTexts('L');
constexpr CoordinateTable PlainTexts = MakeCoordinateTexts(0);

// The longest text of one path command: "M", x, " ", y, and the slack of
// the last copy's whole 8-byte field.
constexpr std::size_t LongestCommand = 1 + 5 + 1 + 8;

std::string Colour(std::uint32_t bgr) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", bgr & 0xFFu, (bgr >> 8) & 0xFFu, (bgr >> 16) & 0xFFu);
    return text;
}

// A length in 0.01 mm as millimetres.
std::string Millimetres(int hundredths) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02dmm", hundredths / 100, hundredths % 100);
    return text;
}

// A coordinate on a whole or a half unit, as the answer's points are.
void AppendHalfUnits(std::string& out, double value) {
    const long twice = static_cast<long>(value * 2);
    out += std::to_string(twice / 2);
    if (twice % 2 != 0) out += ".5";
}

// One wall bit of up to 64 cells of a row, bit k of the result for cell k:
// WallTop with bit 0, WallRight with bit 1.
std::uint64_t GatherBits(const std::uint8_t* cells, int count, unsigned bit) {
    std::uint64_t bits = 0;
    int k = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; k + 8 <= count; k += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, cells + k, 8);
            // Bit 0 of each byte i gathered into bit i of the top byte.
            const std::uint64_t gathered = (((eight >> bit) & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56;
            bits |= gathered << k;
        }
    }
    for (; k < count; ++k) bits |= static_cast<std::uint64_t>((cells[k] >> bit) & 1u) << k;
    return bits;
}

// The wall bits of every row, a row as words of 64 cells: the horizontal
// walls on each row's top side and the vertical walls on each cell's right
// side, with the outline the grid does not hold added and the border's
// walls taken out.
struct WallBits {
    int rows = 0;
    std::size_t words = 0;             // words a row
    std::vector<std::uint64_t> top;    // rows 1 to rows - 1; bit c: the top of cell c
    std::vector<std::uint64_t> right;  // rows 1 to rows - 2; bit c: the right side of cell c

    explicit WallBits(const TMaze& grid)
        : rows(grid.Rows()),
          words(static_cast<std::size_t>(grid.Columns() + 63) / 64),
          top(static_cast<std::size_t>(rows) * words),
          right(static_cast<std::size_t>(rows) * words) {
        const int cols = grid.Columns();
        for (int r = 1; r <= rows - 1; ++r) {
            for (std::size_t w = 0; w < words; ++w) {
                const int first = static_cast<int>(64 * w);
                const int count = std::min(64, cols - first);
                const std::uint8_t* cells = grid[r] + first;
                // Cells 1 to cols - 2 only: border cells hold every wall.
                std::uint64_t inside = ~std::uint64_t{0};
                if (w == 0) inside &= ~std::uint64_t{1};
                if (first + count == cols) inside &= ~(std::uint64_t{1} << (count - 1));
                // The bottom border row's tops are the bottom outline.
                top[Index(r, w)] = GatherBits(cells, count, 0) & inside;
                if (r == rows - 1) continue;
                // The border cell before the row holds the left outline,
                // open beside the first cell: the entrance.
                const std::uint64_t sides = inside | (w == 0 && r != 1 ? 1 : 0);
                right[Index(r, w)] = GatherBits(cells, count, 1) & sides;
            }
        }
    }

    std::size_t Index(int row, std::size_t word) const { return static_cast<std::size_t>(row) * words + word; }
};

// Starts of runs of set bits in a word, given the bit before it.
inline std::uint64_t RunStarts(std::uint64_t bits, std::uint64_t before) { return bits & ~(bits << 1 | before); }

// Writes path commands into a buffer with room for all of them.
class PathWriter {
public:
    explicit PathWriter(char* out) : p_(out) {}
    char* End() const { return p_; }

    // A line between two points given in cells.
    void Line(int x0, int y0, int x1, int y1) {
        Point(MoveTexts, x0, y0);
        Point(LineTexts, x1, y1);
    }

private:
    void Put(const CoordinateTable& table, int k) {
        const CoordinateText& t = table[static_cast<std::size_t>(k)];
        std::memcpy(p_, &t, sizeof t);  // the whole field; only its characters count
        p_ += t.length;
    }
    void Point(const CoordinateTable& command, int x, int y) {
        Put(command, x);
        Put(PlainTexts, y);
    }

    char* p_;
};

// Calls run(first, last) for each run of set bits in a row's words.
template <class Run>
void ForEachRun(const std::uint64_t* words, std::size_t count, Run&& run) {
    int start = -1;
    for (std::size_t w = 0; w < count; ++w) {
        const std::uint64_t bits = words[w];
        const std::uint64_t before = w == 0 ? 0 : words[w - 1] >> 63;
        const std::uint64_t after = w + 1 == count ? 0 : words[w + 1] & 1u;
        std::uint64_t starts = RunStarts(bits, before);
        std::uint64_t ends = bits & ~(bits >> 1 | after << 63);
        const int base = static_cast<int>(64 * w);
        // Starts and ends alternate; a run of one bit starts and ends there.
        while ((starts | ends) != 0) {
            if (start < 0) {
                start = base + std::countr_zero(starts);
                starts &= starts - 1;
            } else {
                run(start, base + std::countr_zero(ends));
                ends &= ends - 1;
                start = -1;
            }
        }
    }
}

// The whole file in a buffer of its own, not written over with zeros first.
struct SvgText {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
};

SvgText EncodeSvg(const MazePicture& picture) {
    const TMaze& grid = picture.grid;
    const int rows = grid.Rows();
    const PictureSize size = MazePictureSize(grid);
    const Frame frame = PictureFrame(size.width, size.height, picture.device);
    const std::string width = std::to_string(picture.style.wallWidth);

    std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    head += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + Millimetres(frame.width) +
            "\" height=\"" + Millimetres(frame.height) + "\" viewBox=\"0 0 " + std::to_string(size.width) + " " +
            std::to_string(size.height) + "\">\n";
    head += "<path fill=\"none\" stroke=\"" + Colour(picture.style.wallColour) + "\" stroke-width=\"" + width +
            "\" stroke-linecap=\"square\" d=\"";
    std::string tail = "\"/>\n";
    if (picture.answer) {
        tail += "<polyline fill=\"none\" stroke=\"" + Colour(picture.style.answerColour) + "\" stroke-width=\"" +
                width + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" points=\"";
        bool first = true;
        for (const PicturePoint& point : *picture.answer) {
            if (!first) tail += ' ';
            first = false;
            AppendHalfUnits(tail, point.x);
            tail += ',';
            AppendHalfUnits(tail, point.y);
        }
        tail += "\"/>\n";
    }
    tail += "</svg>\n";

    // The walls as lines, each a straight run of them: the work then goes
    // by runs rather than by cells, and the path is shorter. Horizontal runs
    // row by row; vertical ones as they end, a row below their last wall.
    const WallBits bits(grid);
    const std::size_t words = bits.words;
    // Room for the most runs a grid can have: every other wall of each row
    // on its own, and every vertical wall on its own. The buffer is not
    // written over first, so only what the path takes is touched.
    const std::size_t runs = static_cast<std::size_t>(rows) * (64 * words / 2 + 1) +
                             static_cast<std::size_t>(rows) * 64 * words;
    SvgText text;
    text.bytes = std::make_unique_for_overwrite<char[]>(head.size() + 2 * LongestCommand * runs + tail.size());
    char* p = text.bytes.get();
    std::memcpy(p, head.data(), head.size());
    PathWriter path(p + head.size());
    std::vector<int> runStart(64 * words, 0);  // per column, the first row of its open vertical run
    for (int r = 1; r <= rows - 1; ++r) {
        ForEachRun(&bits.top[bits.Index(r, 0)], words, [&](int first, int last) { path.Line(first, r, last + 1, r); });
        for (std::size_t w = 0; w < words; ++w) {
            const std::uint64_t above = r == 1 ? 0 : bits.right[bits.Index(r - 1, w)];
            const std::uint64_t here = r <= rows - 2 ? bits.right[bits.Index(r, w)] : 0;
            // The right side of cell c is the line x = c + 1.
            for (std::uint64_t ended = above & ~here; ended != 0; ended &= ended - 1) {
                const int c = static_cast<int>(64 * w) + std::countr_zero(ended);
                path.Line(c + 1, runStart[static_cast<std::size_t>(c)], c + 1, r);
            }
            for (std::uint64_t started = here & ~above; started != 0; started &= started - 1)
                runStart[64 * w + static_cast<std::size_t>(std::countr_zero(started))] = r;
        }
    }
    p = path.End();
    std::memcpy(p, tail.data(), tail.size());
    text.size = static_cast<std::size_t>(p + tail.size() - text.bytes.get());
    return text;
}

}  // namespace

std::string EncodeMazeSvg(const MazePicture& picture) {
    const SvgText text = EncodeSvg(picture);
    return {text.bytes.get(), text.size};
}

void SaveMazeSvg(const MazePicture& picture, const std::string& fileName) {
    OutputFile file(fileName);
    const SvgText text = EncodeSvg(picture);
    file.Write(text.bytes.get(), text.size);
    file.Close();
}

}  // namespace maze
