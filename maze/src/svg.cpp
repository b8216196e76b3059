#include "maze/svg.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <functional>
#include <vector>

#include "maze/buffer.h"
#include "maze/errors.h"

namespace maze {

namespace {

// The largest coordinate in cells, the far side of the largest picture: the
// SVG keeps to the metafile's sizes, so that a maze fits both or neither.
constexpr int MaxCells = MetafileMaxSide;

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

// A coordinate on a whole or a half unit, as the marks' points are.
void AppendHalfUnits(std::string& out, double value) {
    const long twice = static_cast<long>(value * 2);
    out += std::to_string(twice / 2);
    if (twice % 2 != 0) out += ".5";
}

constexpr std::string_view InkscapeNamespace = "http://www.inkscape.org/namespaces/inkscape";

// A group that Inkscape shows as a layer of that name; its id lets a
// renderer pick it alone.
std::string Layer(std::string_view name) {
    const std::string n(name);
    return "<g id=\"" + n + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" + n + "\">\n";
}

std::string EscapeXml(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// The arrows of the marks, filled in the wall colour, in a layer of their own.
std::string MarksText(const MazePicture& picture) {
    std::string text = Layer("marks");
    text += "<path fill=\"" + Colour(picture.style.wallColour) + "\" stroke=\"none\" d=\"";
    for (const MarkPolygon& mark : EntranceExitMarks(picture.grid)) {
        char command = 'M';
        for (const PicturePoint& point : mark) {
            text += command;
            AppendHalfUnits(text, point.x);
            text += ' ';
            AppendHalfUnits(text, point.y);
            command = 'L';
        }
        text += 'Z';
    }
    return text + "\"/>\n</g>\n";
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

// A coordinate rounded to hundredths of a unit, no trailing zeros: "15",
// "15.5", "15.59", "-0.25".
char* PutDecimal(char* p, double value) {
    long long hundredths = std::llround(value * 100);
    if (hundredths < 0) {
        *p++ = '-';
        hundredths = -hundredths;
    }
    p = std::to_chars(p, p + 20, hundredths / 100).ptr;
    if (const long long rest = hundredths % 100; rest != 0) {
        *p++ = '.';
        *p++ = static_cast<char>('0' + rest / 10);
        if (rest % 10 != 0) *p++ = static_cast<char>('0' + rest % 10);
    }
    return p;
}

// A width in picture units as PutDecimal writes it: "1.5", "6", "6.25".
std::string ShortDecimal(double value) {
    char text[24];
    return std::string(text, PutDecimal(text, value));
}

// The text of a point of the answer, on whole or half units: "x,y".
char* PutHalfUnits(char* p, double value) {
    const long twice = static_cast<long>(value * 2);
    const auto [end, error] = std::to_chars(p, p + 12, twice / 2);
    p = end;
    if (twice % 2 != 0) {
        *p++ = '.';
        *p++ = '5';
    }
    return p;
}

// The longest text of one answer point: " ", two numbers of up to six
// digits with ".5", and the comma.
constexpr std::size_t LongestPoint = 1 + 2 * (6 + 2) + 1;

// The longest text of one wall line written, without the copy's slack: two
// commands of a letter, two numbers of five digits and the space.
constexpr std::size_t LongestLine = 2 * (1 + 5 + 1 + 5);

// The file's start up to the walls' layer: the XML declaration, the svg
// element of the picture's size in millimetres, the title, if any.
std::string SvgHead(const MazePicture& picture, const PictureSize size) {
    const Frame frame = PictureFrame(size.width, size.height, picture.device);
    std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    head += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:inkscape=\"" + std::string(InkscapeNamespace) +
            "\" version=\"1.1\" width=\"" + Millimetres(frame.width) + "\" height=\"" + Millimetres(frame.height) +
            "\" viewBox=\"0 0 " + std::to_string(size.width) + " " + std::to_string(size.height) + "\">\n";
    if (!picture.title.empty()) head += "<title>" + EscapeXml(picture.title) + "</title>\n";
    return head + Layer("walls");
}

// The file streamed through a buffer of bounded size: whenever the next
// command might not fit in what is left, the bytes so far go to the sink
// and the buffer starts again from its beginning.
class PreparedSvg : public PreparedPicture {
public:
    PreparedSvg(const MazePicture& picture, std::size_t blockSize) : picture_(picture), runs_(picture.grid) {
        const TMaze& grid = picture.grid;
        const PictureSize size = MazePictureSize(grid);
        const std::string width = std::to_string(picture.style.wallWidth);
        head_ = SvgHead(picture, size);
        wallsHead_ = "<path fill=\"none\" stroke=\"" + Colour(picture.style.wallColour) + "\" stroke-width=\"" +
                     width + "\" stroke-linecap=\"square\" d=\"";
        head_ += wallsHead_;
        wallsHead_ = "\"/>\n" + wallsHead_;
        // The walls' path and layer end; the marks and the answer follow in
        // layers of their own.
        answerHead_ = "\"/>\n</g>\n";
        if (picture.marks) answerHead_ += MarksText(picture);
        if (picture.answer) {
            answerHead_ += Layer("answer");
            // Wider than the walls, or dashed, so that a black-and-white
            // copy tells it from them.
            line_ = PictureAnswerLine(picture.style);
            answerStart_ = "<polyline fill=\"none\" stroke=\"" + Colour(picture.style.answerColour) +
                           "\" stroke-width=\"" + ShortDecimal(line_.width) + "\"";
            if (line_.dashed) {
                answerStart_ += " stroke-dasharray=\"" + ShortDecimal(line_.dash) + " " + ShortDecimal(line_.gap) +
                                "\" stroke-linecap=\"butt\"";
            } else {
                answerStart_ += " stroke-linecap=\"round\"";
            }
            answerHead_ += answerStart_ + std::string(AnswerJoin);
        }
        // A small picture needs no more than its whole text; a large one is
        // written a block at a time.
        const std::size_t points = picture.answer ? picture.answer->size() : 0;
        const std::size_t longest = head_.size() + 2 * LongestCommand * MaxWallRuns(grid) + answerHead_.size() +
                                    LongestPoint * points + AnswerEnd.size() + EndText.size();
        capacity_ = std::min(longest, blockSize);
        // No block end among the walls, and one path holds them.
        whole_ = capacity_ == longest && LongestLine * MaxWallRuns(grid) < MaxSvgAttribute;
        buffer_ = MakeUnsetArray<char>(capacity_);
    }

    void WriteTo(Sink& sink) override {
        char* const begin = buffer_.get();
        char* const end = begin + capacity_;
        const auto flush = [&](char* p) {
            sink.Write(begin, static_cast<std::size_t>(p - begin));
            return begin;
        };
        const auto put = [&](char* p, const std::string_view text) {
            if (static_cast<std::size_t>(end - p) < text.size()) p = flush(p);
            if (text.size() > capacity_) {
                sink.Write(text.data(), text.size());
                return p;
            }
            std::memcpy(p, text.data(), text.size());
            return p + text.size();
        };

        char* p = put(begin, head_);
        // The walls as lines, each a straight run of them: the work then goes
        // by runs rather than by cells, and the path is shorter.
        if (whole_) {
            // The buffer holds the whole file: no block ends among the walls.
            p = runs_.ForEach(p, [](char* q, int x0, int y0, int x1, int y1) { return PutLine(q, x0, y0, x1, y1); });
        } else {
            // A line goes on when it fits both the block and the path's
            // attribute (libxml2 reads no attribute of 10,000,000 bytes or
            // more); else the block goes to the sink, or the path ends and
            // another of the same stroke begins. The text of the path before
            // this block is its length less what the block holds of it.
            char* const lastLine = end - 2 * LongestCommand;
            char* pathStart = p;
            std::size_t pathBefore = 0;
            const auto stopAt = [&](char* q) {
                const std::size_t left =
                    MaxSvgAttribute - LongestLine - 1 - pathBefore - static_cast<std::size_t>(q - pathStart);
                return q >= lastLine || static_cast<std::size_t>(lastLine - q) < left ? lastLine : q + left;
            };
            char* stop = stopAt(p);
            p = runs_.ForEach(p, [&](char* q, int x0, int y0, int x1, int y1) {
                if (q > stop) {
                    if (pathBefore + static_cast<std::size_t>(q - pathStart) + LongestLine >= MaxSvgAttribute) {
                        q = put(q, wallsHead_);
                        pathStart = q;
                        pathBefore = 0;
                    }
                    if (q > lastLine) {
                        pathBefore += static_cast<std::size_t>(q - pathStart);
                        q = pathStart = flush(q);
                    }
                    stop = stopAt(q);
                }
                return PutLine(q, x0, y0, x1, y1);
            });
        }
        p = put(p, answerHead_);
        if (picture_.answer) p = PutAnswer(p, flush, put);
        p = put(p, EndText);
        flush(p);
    }

private:
    // The answer's points, in polylines of the same stroke whose points are
    // each fewer than MaxSvgAttribute bytes: each polyline after the first
    // starts where the one before it ends, its dashes (when it has them)
    // going on where they stopped.
    template <class Flush, class Put>
    char* PutAnswer(char* p, const Flush& flush, const Put& put) {
        char* const lastPoint = buffer_.get() + capacity_ - LongestPoint;
        const std::vector<PicturePoint>& points = *picture_.answer;
        char* pointsStart = p;
        std::size_t pointsBefore = 0;  // of the current polyline, in the blocks before this one
        const auto room = [&] {
            if (p <= lastPoint) return;
            pointsBefore += static_cast<std::size_t>(p - pointsStart);
            p = pointsStart = flush(p);
        };
        double along = 0;  // the answer's length up to the point before this one
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i > 1 && line_.dashed) along += Distance(points[i - 2], points[i - 1]);
            if (i > 0 && pointsBefore + static_cast<std::size_t>(p - pointsStart) + LongestPoint >= MaxSvgAttribute) {
                std::string next = "\"/>\n" + answerStart_;
                if (line_.dashed)
                    next += " stroke-dashoffset=\"" + ShortDecimal(std::fmod(along, line_.dash + line_.gap)) + "\"";
                p = put(p, next + std::string(AnswerJoin));
                pointsStart = p;
                pointsBefore = 0;
                room();
                p = PutPoint(p, points[i - 1], true);
            }
            room();
            p = PutPoint(p, points[i], i == 0);
        }
        return put(p, AnswerEnd);
    }

    static double Distance(const PicturePoint& a, const PicturePoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

    static char* PutPoint(char* p, const PicturePoint& point, bool first) {
        if (!first) *p++ = ' ';
        p = PutHalfUnits(p, point.x);
        *p++ = ',';
        return PutHalfUnits(p, point.y);
    }

    static constexpr std::string_view AnswerJoin = " stroke-linejoin=\"round\" points=\"";
    static constexpr std::string_view AnswerEnd = "\"/>\n</g>\n";
    static constexpr std::string_view EndText = "</svg>\n";

    const MazePicture& picture_;
    WallRuns runs_;
    std::string head_;        // up to the path's commands
    std::string wallsHead_;   // a path's end and the next path's start
    std::string answerStart_;  // a polyline's start up to its join
    AnswerLine line_;
    std::string answerHead_;  // the path's end, and the answer's start
    std::size_t capacity_ = 0;
    bool whole_ = false;  // the buffer can hold the longest file of this picture
    std::unique_ptr<char[]> buffer_;  // not written over with zeros first
};

// ------------------------------------------------------- any grid's strokes

char* PutPoint(char* p, const PicturePoint& point) {
    p = PutDecimal(p, point.x);
    *p++ = ' ';
    return PutDecimal(p, point.y);
}

// The longest text of one stroke: a move and an arc, each number of up to
// eight characters.
constexpr std::size_t LongestStroke = 2 * (1 + 8 + 1 + 8) + 1 + 2 * 8 + 8 + 2 + 1 + 8 + 1 + 8 + 2;

// One stroke as path commands: a move to its start unless the path is
// there already, then a line or an arc ("A r r 0 0 1 x y") to its end.
char* PutStroke(char* p, const Stroke& stroke, PicturePoint& at, bool& fresh) {
    const auto same = [](const PicturePoint& a, const PicturePoint& b) {
        return std::llround(a.x * 100) == std::llround(b.x * 100) && std::llround(a.y * 100) == std::llround(b.y * 100);
    };
    if (fresh || !same(at, stroke.from)) {
        *p++ = 'M';
        p = PutPoint(p, stroke.from);
    }
    if (stroke.arc) {
        *p++ = 'A';
        p = PutDecimal(p, stroke.radius);
        *p++ = ' ';
        p = PutDecimal(p, stroke.radius);
        std::memcpy(p, stroke.clockwise ? " 0 0 1 " : " 0 0 0 ", 7);
        p += 7;
    } else {
        *p++ = 'L';
    }
    p = PutPoint(p, stroke.to);
    at = stroke.to;
    fresh = false;
    return p;
}

double StrokeLength(const Stroke& s) {
    if (!s.arc) return std::hypot(s.to.x - s.from.x, s.to.y - s.from.y);
    const double chord = std::hypot(s.to.x - s.from.x, s.to.y - s.from.y);
    return 2 * s.radius * std::asin(std::min(1.0, chord / (2 * s.radius)));
}

// A decimal's text (PutDecimal's) in one 16-byte field, the characters
// first and their count in the last byte, a space before it where asked.
struct DecimalText {
    char text[15] = {};
    std::uint8_t length = 0;
};

DecimalText MakeDecimalText(double value, bool space) {
    DecimalText t;
    char* p = t.text;
    if (space) *p++ = ' ';
    t.length = static_cast<std::uint8_t>(PutDecimal(p, value) - t.text);
    return t;
}

inline char* PutText(char* p, const DecimalText& t) {
    std::memcpy(p, &t, sizeof t);  // the whole field; only its characters count
    return p + t.length;
}

// The text of a step of 0 to 99.99 units, given in hundredths ("7.79",
// "4.5", "9"), in one 8-byte field as CoordinateText's.
struct StepText {
    char text[7] = {};
    std::uint8_t length = 0;
};

constexpr int StepCount = 10000;

const std::vector<StepText>& StepTexts() {
    static const std::vector<StepText> texts = [] {
        std::vector<StepText> all(StepCount);
        for (std::size_t h = 0; h < all.size(); ++h)
            all[h].length = static_cast<std::uint8_t>(PutDecimal(all[h].text, static_cast<double>(h) / 100) - all[h].text);
        return all;
    }();
    return texts;
}

// The longest text of one point of a chain, with the slack of the last
// copy's field: an arc's "A", its radius twice, its flags, and the point.
constexpr std::size_t LongestChainPoint = 64;
// A run of a chain's points written with one check of the room left.
constexpr std::size_t ChainRun = 256;
constexpr std::size_t ChainRunBytes = ChainRun * LongestChainPoint;

// Where a path stands, in hundredths of a unit from the points' rounded
// places, and its last command's letter; it writes the steps to the next
// points: "v" or "h" where a step is upright or across, else "l" and both,
// the letter left out where the step before had it, the space before a
// minus too. No rounding adds up along a chain.
struct PathPen {
    int x = 0;
    int y = 0;
    char letter = 'M';
    const StepText* steps = StepTexts().data();

    void MovedTo(int toX, int toY) {
        x = toX;
        y = toY;
        letter = 'M';
    }

    char* MoveTo(char* p, int toX, int toY) {
        *p++ = 'M';
        p = Put(p, toX);
        *p++ = ' ';
        p = Put(p, toY);
        MovedTo(toX, toY);
        return p;
    }

    [[gnu::always_inline]] char* Step(char* p, int toX, int toY) {
        if (toX == x) {
            *p++ = 'v';
            p = Put(p, toY - y);
            letter = 'v';
        } else if (toY == y) {
            *p++ = 'h';
            p = Put(p, toX - x);
            letter = 'h';
        } else if (letter != 'l') {
            *p++ = 'l';
            letter = 'l';
            p = Put(p, toX - x);
            if (toY >= y) *p++ = ' ';
            p = Put(p, toY - y);
        } else {
            p = Pair(p, toX - x, toY - y);
        }
        x = toX;
        y = toY;
        return p;
    }

    // An arc's step, its "a r r 0 0 1" already written.
    char* Arc(char* p, int toX, int toY) {
        p = Pair(p, toX - x, toY - y);
        x = toX;
        y = toY;
        letter = 'a';
        return p;
    }

    // Two numbers after others, each with a space before it unless it is
    // negative.
    [[gnu::always_inline]] char* Pair(char* p, int dx, int dy) const {
        if (dx >= 0) *p++ = ' ';
        p = Put(p, dx);
        if (dy >= 0) *p++ = ' ';
        return Put(p, dy);
    }

    // A number of hundredths: short ones looked up, most of the path's.
    [[gnu::always_inline]] char* Put(char* p, int hundredths) const {
        if (hundredths < 0) {
            *p++ = '-';
            hundredths = -hundredths;
        }
        if (hundredths < StepCount) {
            const StepText& t = steps[hundredths];
            std::memcpy(p, &t, sizeof t);  // the whole field; only its characters count
            return p + t.length;
        }
        // The whole units, then the hundredths as PutDecimal has them.
        p = std::to_chars(p, p + 12, hundredths / 100).ptr;
        const StepText& rest = steps[hundredths % 100];
        std::memcpy(p, rest.text + 1, 4);  // "0.25" less its "0": ".25"; "0" less it: nothing
        return p + rest.length - 1;
    }
};

// Writes a grid's chains of walls into the buffer as path commands: each
// chain a move, then its points (a line's point after a move or a line
// needs no letter), an arc "A r r 0 0 1 x y". On a lattice of rows and
// columns the points' texts are looked up, a coordinate's text made once;
// on a polar one each point is reckoned from the tables of angles' cosines
// and sines. The room in the buffer and in the path's attribute is checked
// once for each run of ChainRun points: a path that would pass
// MaxSvgAttribute ends, and the next starts with a move to where the chain
// stands.
class ChainPaths : public ChainSink {
public:
    ChainPaths(WallLattice lattice, const std::string& start, char*& p, char* end, const std::function<void()>& flush)
        : lattice_(std::move(lattice)), start_(start), p_(p), end_(end), flush_(flush) {
        if (lattice_.polar) {
            for (const double angle : lattice_.xs) {
                cos_.push_back(std::cos(angle));
                sin_.push_back(std::sin(angle));
            }
            for (const double radius : lattice_.ys) {
                std::string text = "a";
                char number[32];
                text.append(number, PutDecimal(number, radius));
                text += ' ';
                text.append(number, PutDecimal(number, radius));
                arcs_[0].push_back(text + " 0 0 0");
                arcs_[1].push_back(text + " 0 0 1");
            }
        } else {
            for (const double x : lattice_.xs) {
                xs_.push_back(MakeDecimalText(x, false));
                xh_.push_back(static_cast<int>(std::llround(x * 100)));
            }
            for (const double y : lattice_.ys) {
                ys_.push_back(MakeDecimalText(y, true));
                yh_.push_back(static_cast<int>(std::llround(y * 100)));
            }
        }
    }

    void Add(std::span<const ChainPoint> points) override {
        for (std::size_t k = 0; k < points.size(); k += ChainRun) {
            const std::span<const ChainPoint> run = points.subspan(k, std::min(ChainRun, points.size() - k));
            if (!open_ || inPath_ + ChainRunBytes >= MaxSvgAttribute) {
                Close();
                Room(start_.size() + LongestChainPoint);
                std::memcpy(p_, start_.data(), start_.size());
                p_ += start_.size();
                open_ = true;
                inPath_ = 0;
                // A chain that goes on from the path before starts anew.
                if (run.front().kind != ChainPoint::Move) {
                    char* const before = p_;
                    p_ = Move(p_, at_);
                    inPath_ += static_cast<std::size_t>(p_ - before);
                }
            }
            Room(ChainRunBytes);
            char* const before = p_;
            p_ = lattice_.polar ? PutPolar(p_, run) : PutLattice(p_, run);
            inPath_ += static_cast<std::size_t>(p_ - before);
            at_ = run.back();
        }
    }

    void Close() {
        if (!open_) return;
        Room(4);
        std::memcpy(p_, "\"/>\n", 4);
        p_ += 4;
        open_ = false;
    }

private:
    void Room(std::size_t bytes) {
        if (static_cast<std::size_t>(end_ - p_) < bytes) flush_();
    }

    // On rows and columns a chain's move is absolute, each point after it
    // a step from the one before (PathPen). The pen and the tables are
    // held in locals while the run is written: a character stored through
    // p could be any of the members, which would be read again after each.
    char* PutLattice(char* p, std::span<const ChainPoint> run) {
        PathPen pen = pen_;
        const DecimalText* const xs = xs_.data();
        const DecimalText* const ys = ys_.data();
        const int* const xh = xh_.data();
        const int* const yh = yh_.data();
        for (const ChainPoint& point : run) {
            if (point.kind == ChainPoint::Move) {
                *p++ = 'M';
                p = PutText(p, xs[point.i]);
                p = PutText(p, ys[point.j]);
                pen.MovedTo(xh[point.i], yh[point.j]);
            } else {
                p = pen.Step(p, xh[point.i], yh[point.j]);
            }
        }
        pen_ = pen;
        return p;
    }

    // A coordinate in hundredths of a unit, rounded; no coordinate is
    // negative.
    static int Hundredths(double value) { return static_cast<int>(value * 100 + 0.5); }

    // On a polar lattice the same: a move absolute, then steps, an arc's
    // "a r r 0 0 1" with its step.
    char* PutPolar(char* p, std::span<const ChainPoint> run) {
        PathPen pen = pen_;
        const double* const radii = lattice_.ys.data();
        const double* const cos = cos_.data();
        const double* const sin = sin_.data();
        const PicturePoint centre = lattice_.centre;
        for (const ChainPoint& point : run) {
            const double radius = radii[point.j];
            const int x = Hundredths(centre.x + radius * cos[point.i]);
            const int y = Hundredths(centre.y + radius * sin[point.i]);
            switch (point.kind) {
                case ChainPoint::Move: p = pen.MoveTo(p, x, y); break;
                case ChainPoint::Line: p = pen.Step(p, x, y); break;
                default: {
                    const std::string& arc = arcs_[point.kind == ChainPoint::Clockwise ? 1 : 0][point.j];
                    std::memcpy(p, arc.data(), arc.size());
                    p = pen.Arc(p + arc.size(), x, y);
                }
            }
        }
        pen_ = pen;
        return p;
    }

    char* Move(char* p, const ChainPoint& point) {
        if (lattice_.polar) {
            const double radius = lattice_.ys[point.j];
            return pen_.MoveTo(p, Hundredths(lattice_.centre.x + radius * cos_[point.i]),
                               Hundredths(lattice_.centre.y + radius * sin_[point.i]));
        }
        *p++ = 'M';
        pen_.MovedTo(xh_[point.i], yh_[point.j]);
        p = PutText(p, xs_[point.i]);
        return PutText(p, ys_[point.j]);
    }

    const WallLattice lattice_;
    const std::string& start_;
    char*& p_;
    char* end_;
    const std::function<void()>& flush_;
    std::vector<DecimalText> xs_, ys_;
    std::vector<int> xh_, yh_;  // in hundredths, rounded
    PathPen pen_;
    std::vector<double> cos_, sin_;
    std::vector<std::string> arcs_[2];  // by j: "a r r 0 0 0" anticlockwise, then clockwise
    std::size_t inPath_ = 0;
    bool open_ = false;
    ChainPoint at_{};
};

// The SVG of a grid's geometry, streamed as the square's is: the walls in
// paths of lines and arcs, each path's commands fewer than MaxSvgAttribute
// bytes; the marks; the answer's strokes in paths of the same limit, each
// starting where the one before ends, its dashes going on.
class PreparedStrokesSvg : public PreparedPicture {
public:
    PreparedStrokesSvg(const MazePicture& picture, std::size_t blockSize) : picture_(picture) {
        const GridGeometry& shape = *picture.shape;
        const PictureSize size = shape.Size();
        head_ = SvgHead(picture, size);
        // Round joins and caps: walls meet at other angles than the square's.
        wallsStart_ = "<path fill=\"none\" stroke=\"" + Colour(picture.style.wallColour) + "\" stroke-width=\"" +
                      std::to_string(picture.style.wallWidth) +
                      "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" d=\"";
        tail_ = "</g>\n";
        if (picture.marks) {
            tail_ += Layer("marks");
            tail_ += "<path fill=\"" + Colour(picture.style.wallColour) + "\" stroke=\"none\" d=\"";
            char point[64];
            for (const MarkPolygon& mark : DoorwayMarks(shape)) {
                char command = 'M';
                for (const PicturePoint& at : mark) {
                    tail_ += command;
                    tail_.append(point, PutPoint(point, at));
                    command = 'L';
                }
                tail_ += 'Z';
            }
            tail_ += "\"/>\n</g>\n";
        }
        if (picture.answerStrokes) {
            line_ = AnswerLineFor(picture.style.wallWidth, shape.CorridorWidth(), picture.style.answerStyle);
            answerStart_ = "<path fill=\"none\" stroke=\"" + Colour(picture.style.answerColour) + "\" stroke-width=\"" +
                           ShortDecimal(line_.width) + "\"";
            if (line_.dashed) {
                answerStart_ += " stroke-dasharray=\"" + ShortDecimal(line_.dash) + " " + ShortDecimal(line_.gap) +
                                "\" stroke-linecap=\"butt\"";
            } else {
                answerStart_ += " stroke-linecap=\"round\"";
            }
        }
        const std::size_t strokes = picture.answerStrokes ? picture.answerStrokes->size() : 0;
        const std::size_t walls = LongestChainPoint * shape.MaxChainPoints();
        const std::size_t pieces = 2 + (walls + strokes * LongestStroke) / (MaxSvgAttribute - ChainRunBytes);
        const std::size_t longest = head_.size() + tail_.size() + walls + LongestStroke * strokes +
                                    pieces * (wallsStart_.size() + answerStart_.size() + 80 + LongestChainPoint) + 200;
        capacity_ = std::min(longest, std::max(blockSize, 2 * ChainRunBytes + 4 * LongestStroke + 256));
        buffer_ = MakeUnsetArray<char>(capacity_);
    }

    void WriteTo(Sink& sink) override {
        char* const begin = buffer_.get();
        char* const end = begin + capacity_;
        char* p = begin;
        const auto flush = [&] {
            sink.Write(begin, static_cast<std::size_t>(p - begin));
            p = begin;
        };
        const auto put = [&](std::string_view text) {
            if (static_cast<std::size_t>(end - p) < text.size()) flush();
            if (text.size() > capacity_) {
                sink.Write(text.data(), text.size());
                return;
            }
            std::memcpy(p, text.data(), text.size());
            p += text.size();
        };
        const std::function<void()> flushing = flush;
        put(head_);
        ChainPaths walls(picture_.shape->Lattice(), wallsStart_, p, end, flushing);
        picture_.shape->WallChains(walls);
        walls.Close();
        put(tail_);
        if (picture_.answerStrokes) {
            put(Layer("answer"));
            // The answer's strokes in paths no attribute of which reaches
            // MaxSvgAttribute, each starting where the one before ends, its
            // dashes going on from the length of the strokes before it.
            std::size_t inPath = 0;
            double along = 0;
            PicturePoint at;
            bool fresh = true;
            bool open = false;
            for (const Stroke& stroke : *picture_.answerStrokes) {
                if (!open || inPath + LongestStroke >= MaxSvgAttribute) {
                    if (open) put("\"/>\n");
                    std::string text = answerStart_;
                    if (line_.dashed && along > 0)
                        text += " stroke-dashoffset=\"" + ShortDecimal(std::fmod(along, line_.dash + line_.gap)) + "\"";
                    put(text + " stroke-linejoin=\"round\" d=\"");
                    open = true;
                    inPath = 0;
                    fresh = true;
                }
                if (static_cast<std::size_t>(end - p) < LongestStroke) flush();
                char* const before = p;
                p = PutStroke(p, stroke, at, fresh);
                inPath += static_cast<std::size_t>(p - before);
                along += StrokeLength(stroke);
            }
            if (open) put("\"/>\n");
            put("</g>\n");
        }
        put("</svg>\n");
        flush();
    }

private:
    const MazePicture& picture_;
    std::string head_;
    std::string wallsStart_;
    std::string tail_;  // the walls' layer's end and the marks
    std::string answerStart_;
    AnswerLine line_;
    std::size_t capacity_ = 0;
    std::unique_ptr<char[]> buffer_;
};

}  // namespace

Message SvgRefusal(int rows, int columns) {
    if (rows <= MetafileMaxSide && columns <= MetafileMaxSide) return {};
    return MaxSideRefusal(rows, columns);
}

std::unique_ptr<PreparedPicture> PrepareMazeSvg(const MazePicture& picture, std::size_t blockSize) {
    if (picture.shape) {
        const PictureSize size = picture.shape->Size();
        if (size.width > MetafileMaxSide * CellSize || size.height > MetafileMaxSide * CellSize)
            throw EMazeTooLarge(size.height / CellSize, size.width / CellSize, MaxSideRefusal(size.height / CellSize, size.width / CellSize));
        return std::make_unique<PreparedStrokesSvg>(picture, blockSize);
    }
    const TMaze& grid = picture.grid;
    if (const Message why = SvgRefusal(grid.Rows(), grid.Columns()))
        throw EMazeTooLarge(grid.Rows(), grid.Columns(), why);
    return std::make_unique<PreparedSvg>(picture, blockSize);
}

}  // namespace maze
