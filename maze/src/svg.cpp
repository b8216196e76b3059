#include "maze/svg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "maze/platform.h"

namespace maze {

namespace {

// The text of every wall coordinate, k * CellSize for k up to the picture's
// larger side in cells: the writer copies these rather than formatting each
// of the path's numbers, which are most of the file.
class CoordinateTexts {
public:
    explicit CoordinateTexts(int cells) : texts_(static_cast<std::size_t>(cells) + 1) {
        for (std::size_t k = 0; k < texts_.size(); ++k) {
            Text& t = texts_[k];
            t.length = static_cast<std::uint8_t>(
                std::snprintf(t.digits, sizeof t.digits, "%d", static_cast<int>(k) * CellSize));
        }
    }

    // Writes the text of the coordinate value, a multiple of CellSize.
    char* Put(char* p, int value) const {
        const Text& t = texts_[static_cast<std::size_t>(value / CellSize)];
        std::memcpy(p, t.digits, sizeof t.digits);  // the whole field, then only its length counts
        return p + t.length;
    }

private:
    struct Text {
        char digits[7] = {};
        std::uint8_t length = 0;
    };
    std::vector<Text> texts_;
};

// The longest text of one path command: "M" or "L", x, " ", y, and the
// slack of the last number's whole field.
constexpr std::size_t LongestCommand = 1 + 5 + 1 + 7;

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

}  // namespace

std::string EncodeMazeSvg(const MazePicture& picture) {
    const TMaze& grid = picture.grid;
    const PictureSize size = MazePictureSize(grid);
    const Frame frame = PictureFrame(size.width, size.height, picture.device);
    const std::string width = std::to_string(picture.style.wallWidth);

    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + Millimetres(frame.width) +
           "\" height=\"" + Millimetres(frame.height) + "\" viewBox=\"0 0 " + std::to_string(size.width) + " " +
           std::to_string(size.height) + "\">\n";
    out += "<path fill=\"none\" stroke=\"" + Colour(picture.style.wallColour) + "\" stroke-width=\"" + width +
           "\" stroke-linecap=\"square\" d=\"";

    // The path as the drawing's operations give it. A move is written only
    // before a line that does not start where the last one ended, and a
    // line of length zero not at all: with square caps it would draw a dot.
    // Room for what a carved maze usually takes; it grows when a maze needs more.
    const std::size_t cells = static_cast<std::size_t>(grid.Rows() - 2) * static_cast<std::size_t>(grid.Columns() - 2);
    out.resize(out.size() + 12 * cells + 4 * LongestCommand);
    char* p = out.data() + out.size() - (12 * cells + 4 * LongestCommand);
    char* end = out.data() + out.size();
    const CoordinateTexts texts(std::max(grid.Rows(), grid.Columns()));
    int penX = -1, penY = -1;  // where the path's last line ended
    int x = 0, y = 0;          // the drawing's current position
    ForEachDrawOp(grid, [&](bool line, int toX, int toY) {
        if (line && (toX != x || toY != y)) {
            if (end - p < static_cast<std::ptrdiff_t>(2 * LongestCommand)) {
                const auto used = static_cast<std::size_t>(p - out.data());
                out.resize(2 * out.size());
                p = out.data() + used;
                end = out.data() + out.size();
            }
            if (x != penX || y != penY) {
                *p++ = 'M';
                p = texts.Put(p, x);
                *p++ = ' ';
                p = texts.Put(p, y);
            }
            *p++ = 'L';
            p = texts.Put(p, toX);
            *p++ = ' ';
            p = texts.Put(p, toY);
            penX = toX;
            penY = toY;
        }
        x = toX;
        y = toY;
    });
    out.resize(static_cast<std::size_t>(p - out.data()));
    out += "\"/>\n";

    if (picture.answer) {
        out += "<polyline fill=\"none\" stroke=\"" + Colour(picture.style.answerColour) + "\" stroke-width=\"" +
               width + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" points=\"";
        bool first = true;
        for (const PicturePoint& point : *picture.answer) {
            if (!first) out += ' ';
            first = false;
            AppendHalfUnits(out, point.x);
            out += ',';
            AppendHalfUnits(out, point.y);
        }
        out += "\"/>\n";
    }
    out += "</svg>\n";
    return out;
}

void SaveMazeSvg(const MazePicture& picture, const std::string& fileName) {
    OutputFile file(fileName);
    const std::string text = EncodeMazeSvg(picture);
    file.Write(text.data(), text.size());
    file.Close();
}

}  // namespace maze
