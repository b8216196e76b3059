#include "maze/svg.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "maze/buffer.h"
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

inline char* PutCoordinate(char* p, const CoordinateTable& table, int k) {
    // The field read once, before the store that could alias it.
    const CoordinateText t = table[static_cast<std::size_t>(k)];
    std::memcpy(p, &t, sizeof t);  // the whole field; only its characters count
    return p + t.length;
}

// A line between two points given in cells, as path commands.
inline char* PutLine(char* p, int x0, int y0, int x1, int y1) {
    p = PutCoordinate(p, MoveTexts, x0);
    p = PutCoordinate(p, PlainTexts, y0);
    p = PutCoordinate(p, LineTexts, x1);
    return PutCoordinate(p, PlainTexts, y1);
}

// The whole file in a buffer of its own, not written over with zeros first.
struct SvgText {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
};

SvgText EncodeSvg(const MazePicture& picture) {
    const TMaze& grid = picture.grid;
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
    // by runs rather than by cells, and the path is shorter. The buffer is
    // not written over first, so only what the path takes is touched.
    const std::size_t runs = MaxWallRuns(grid);
    SvgText text;
    text.bytes = MakeUnsetArray<char>(head.size() + 2 * LongestCommand * runs + tail.size());
    char* p = text.bytes.get();
    std::memcpy(p, head.data(), head.size());
    p = ForEachWallRun(grid, p + head.size(), [](char* q, int x0, int y0, int x1, int y1) { return PutLine(q, x0, y0, x1, y1); });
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
