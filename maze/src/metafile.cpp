#include "maze/metafile.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <cmath>
#include <functional>
#include <numbers>
#include <span>
#include <vector>

#include "maze/buffer.h"
#include "maze/errors.h"

namespace maze {

namespace {

// Little-endian field writers; the file is never written from a struct.
inline std::uint8_t* put16(std::uint8_t* p, unsigned value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    return p + 2;
}

inline std::uint8_t* put32(std::uint8_t* p, std::uint32_t value) {
    p = put16(p, value & 0xFFFFu);
    return put16(p, value >> 16);
}

// Record functions.
constexpr unsigned META_SETMAPMODE = 0x0103;
constexpr unsigned META_SETROP2 = 0x0104;
constexpr unsigned META_SELECTOBJECT = 0x012D;
constexpr unsigned META_SETWINDOWORG = 0x020B;
constexpr unsigned META_SETWINDOWEXT = 0x020C;
constexpr unsigned META_LINETO = 0x0213;
constexpr unsigned META_MOVETO = 0x0214;
constexpr unsigned META_CREATEPENINDIRECT = 0x02FA;
constexpr unsigned META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr unsigned META_POLYGON = 0x0324;
constexpr unsigned META_EOF = 0x0000;

constexpr unsigned MM_ANISOTROPIC = 8;
constexpr unsigned R2_COPYPEN = 13;
constexpr unsigned PS_SOLID = 0;
constexpr unsigned PS_NULL = 5;
constexpr unsigned BS_SOLID = 0;
// Wider pens end their lines square, so that walls meeting at a corner close it.
constexpr unsigned PS_ENDCAP_SQUARE = 0x0100;

// Each record's size in 16-bit words, its 6-byte prefix included; the
// records write their RecordSize from these, and the body's length is
// summed from them.
constexpr std::size_t HeaderWords = 9;  // META_HEADER, which has no prefix
constexpr std::size_t SetMapModeWords = 4;
constexpr std::size_t SetWindowOrgWords = 5;
constexpr std::size_t SetWindowExtWords = 5;
constexpr std::size_t CreatePenWords = 8;
constexpr std::size_t SelectObjectWords = 4;
constexpr std::size_t SetRop2Words = 5;
constexpr std::size_t PointRecordWords = 5;  // META_MOVETO and META_LINETO
constexpr std::size_t EofWords = 3;
// Records other than the drawing's moves and lines: map mode, window origin,
// window extent, pen, pen selection, mix mode and end of file.
constexpr std::size_t FixedRecordWords = SetMapModeWords + SetWindowOrgWords + SetWindowExtWords + CreatePenWords +
                                         SelectObjectWords + SetRop2Words + EofWords;
constexpr std::size_t LongestRecordWords = std::max({SetMapModeWords, SetWindowOrgWords, SetWindowExtWords,
                                                     CreatePenWords, SelectObjectWords, SetRop2Words,
                                                     PointRecordWords, EofWords});
// An answer's pen and its selection; its points follow, a record each.
constexpr std::size_t AnswerPenWords = CreatePenWords + SelectObjectWords;
// The marks: a brush of the wall colour and a pen that draws nothing, each
// selected, then the two arrows, a polygon each.
constexpr std::size_t CreateBrushWords = 7;
constexpr std::size_t MarkPolygonWords = 3 + 1 + 2 * std::tuple_size_v<MarkPolygon>;
constexpr std::size_t MarkWords =
    CreateBrushWords + SelectObjectWords + CreatePenWords + SelectObjectWords + 2 * MarkPolygonWords;

constexpr int Int16Max = std::numeric_limits<std::int16_t>::max();

std::size_t InteriorCells(const TMaze& grid) {
    return static_cast<std::size_t>(grid.Rows() - 2) * static_cast<std::size_t>(grid.Columns() - 2);
}

std::uint8_t* PutRecordPrefix(std::uint8_t* p, std::size_t words, unsigned function) {
    p = put32(p, static_cast<std::uint32_t>(words));  // RecordSize
    return put16(p, function);                         // RecordFunction
}

// A 64-bit little-endian word in one store where the machine allows.
inline void store64(std::uint8_t* p, std::uint64_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &value, 8);
    } else {
        for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// META_MOVETO or META_LINETO to (x, y).
inline std::uint8_t* PutPointRecord(std::uint8_t* p, unsigned function, unsigned y, unsigned x) {
    store64(p, PointRecordWords                                     // RecordSize
                   | static_cast<std::uint64_t>(function) << 32     // RecordFunction
                   | static_cast<std::uint64_t>(y & 0xFFFFu) << 48);  // y
    return put16(p + 8, x);                                         // x
}

// The records of one row of interior cells, three per cell as in
// ForEachDrawOp: a move to the cell's top-left corner, then along its top
// side and down its right side a line where the wall stands, a move where it
// does not. They make up nearly all of the file, so each cell's 30 bytes go
// out as four 64-bit words (little-endian; fields from the low end):
//   word 0: RecordSize 5, META_MOVETO, y top
//   word 1: x left; RecordSize 5, function of the top side
//   word 2: y top, x right; RecordSize 5
//   word 3: function of the right side, y bottom, x right, and 2 bytes that
//           run into the next record and are written over by it.
// Which walls stand is random, so the functions are computed, not branched
// on: a line is META_LINETO = META_MOVETO - 1.
std::uint8_t* PutCellRow(const std::uint8_t* row, int columns, unsigned top, std::uint8_t* p) {
    static_assert(META_LINETO == META_MOVETO - 1 && WallTop == 1 && WallRight == 2);
    using Word = std::uint64_t;
    constexpr Word size = PointRecordWords;
    constexpr Word cell = CellSize;
    const Word y = top;
    const Word word0 = size | Word{META_MOVETO} << 32 | y << 48;
    Word word1 = cell | size << 16;                  // column 1: left = 15
    Word word2 = y | (2 * cell) << 16 | size << 32;  // right = 30
    Word word3 = (y + cell) << 16 | (2 * cell) << 32;
    for (int j = 1; j <= columns - 2; ++j) {
        const Word topSide = META_MOVETO - (row[j] & WallTop);
        const Word rightSide = META_MOVETO - ((row[j] & WallRight) >> 1);
        store64(p, word0);
        store64(p + 8, word1 | topSide << 48);
        store64(p + 16, word2);
        store64(p + 24, word3 | rightSide);
        p += 3 * 2 * PointRecordWords;
        // The x fields move one cell right; no field overflows into the next,
        // since every coordinate fits 15 bits.
        word1 += cell;
        word2 += cell << 16;
        word3 += cell << 32;
    }
    return p;
}

std::uint8_t* PutPen(std::uint8_t* p, unsigned style, int width, std::uint32_t colour) {
    p = PutRecordPrefix(p, CreatePenWords, META_CREATEPENINDIRECT);
    p = put16(p, style);                            // PenStyle
    p = put16(p, static_cast<unsigned>(width));     // Width.x
    p = put16(p, 0);                                // Width.y
    return put32(p, colour & 0x00FFFFFFu);          // ColorRef: red, green, blue, 0
}

std::uint8_t* PutBrush(std::uint8_t* p, unsigned style, std::uint32_t colour) {
    p = PutRecordPrefix(p, CreateBrushWords, META_CREATEBRUSHINDIRECT);
    p = put16(p, style);                    // BrushStyle
    p = put32(p, colour & 0x00FFFFFFu);     // ColorRef
    return put16(p, 0);                     // BrushHatch
}

std::uint8_t* PutSelectObject(std::uint8_t* p, unsigned object) {
    p = PutRecordPrefix(p, SelectObjectWords, META_SELECTOBJECT);
    return put16(p, object);  // ObjectIndex
}

std::uint8_t* PutSetMapMode(std::uint8_t* p) {
    p = PutRecordPrefix(p, SetMapModeWords, META_SETMAPMODE);
    return put16(p, MM_ANISOTROPIC);  // MapMode
}

std::uint8_t* PutSetWindowOrg(std::uint8_t* p) {
    p = PutRecordPrefix(p, SetWindowOrgWords, META_SETWINDOWORG);
    p = put16(p, 0);     // y
    return put16(p, 0);  // x
}

std::uint8_t* PutSetWindowExt(std::uint8_t* p, int pictureWidth, int pictureHeight) {
    p = PutRecordPrefix(p, SetWindowExtWords, META_SETWINDOWEXT);
    p = put16(p, static_cast<unsigned>(pictureHeight));  // y
    return put16(p, static_cast<unsigned>(pictureWidth));  // x
}

std::uint8_t* PutSetRop2(std::uint8_t* p) {
    p = PutRecordPrefix(p, SetRop2Words, META_SETROP2);
    p = put16(p, R2_COPYPEN);  // DrawMode
    return put16(p, 0);        // Reserved
}

std::uint8_t* PutEof(std::uint8_t* p) { return PutRecordPrefix(p, EofWords, META_EOF); }

// The answer's pen, selected; its polyline follows over the walls.
constexpr std::size_t AnswerPenBytes = 2 * AnswerPenWords;

std::uint8_t* PutAnswerPen(const MazePicture& picture, std::uint8_t* p) {
    p = PutPen(p, PS_SOLID, picture.style.wallWidth, picture.style.answerColour);
    return PutSelectObject(p, 1);  // the answer's pen, the second object created
}

// The body up to its drawing: META_HEADER and the records that set up the
// picture and its pen.
std::uint8_t* PutBodyStart(const MazePicture& picture, std::uint8_t* p) {
    const TMaze& grid = picture.grid;
    const int pictureWidth = grid.Columns() * CellSize;
    const int pictureHeight = grid.Rows() * CellSize;
    const std::size_t words = MetafileBodyWords(picture);
    const int wallWidth = picture.style.wallWidth;

    // META_HEADER
    p = put16(p, 1);                                 // Type: in memory
    p = put16(p, HeaderWords);                       // HeaderSize
    p = put16(p, 0x0300);                            // Version
    p = put32(p, static_cast<std::uint32_t>(words));  // SizeLow, SizeHigh
    p = put16(p, 1u + (picture.answer ? 1u : 0u) + (picture.marks ? 2u : 0u));  // NumberOfObjects: pens, brush
    p = put32(p, picture.marks ? MarkPolygonWords : LongestRecordWords);  // MaxRecord
    p = put16(p, 0);                                 // NumberOfMembers

    p = PutSetMapMode(p);
    p = PutSetWindowOrg(p);
    p = PutSetWindowExt(p, pictureWidth, pictureHeight);
    p = PutPen(p, wallWidth > 1 ? PS_SOLID | PS_ENDCAP_SQUARE : PS_SOLID, wallWidth, picture.style.wallColour);
    p = PutSelectObject(p, 0);
    p = PutSetRop2(p);

    // The drawing, record for record as ForEachDrawOp gives it, starts at
    // the origin.
    return PutPointRecord(p, META_MOVETO, 0, 0);
}

// The left and bottom outer walls, after the rows of cells.
constexpr std::size_t OuterWallBytes = 3 * 2 * PointRecordWords;

std::uint8_t* PutOuterWalls(const TMaze& grid, std::uint8_t* p) {
    const int rows = grid.Rows();
    const int cols = grid.Columns();
    // The entrance stays open: the left wall starts below the first cell.
    p = PutPointRecord(p, META_MOVETO, 2 * CellSize, CellSize);
    p = PutPointRecord(p, META_LINETO, static_cast<unsigned>((rows - 1) * CellSize), CellSize);
    p = PutPointRecord(p, META_LINETO, static_cast<unsigned>((rows - 1) * CellSize),
                       static_cast<unsigned>((cols - 1) * CellSize));
    return p;
}

// The marks, filled with the wall colour and not outlined. Their objects
// come after the walls' pen and the answer's.
std::uint8_t* PutMarks(const MazePicture& picture, std::uint8_t* p) {
    const unsigned first = picture.answer ? 2 : 1;
    p = PutRecordPrefix(p, CreateBrushWords, META_CREATEBRUSHINDIRECT);
    p = put16(p, BS_SOLID);                                // BrushStyle
    p = put32(p, picture.style.wallColour & 0x00FFFFFFu);  // ColorRef
    p = put16(p, 0);                                       // BrushHatch
    p = PutSelectObject(p, first);  // the brush
    p = PutPen(p, PS_NULL, 0, 0);
    p = PutSelectObject(p, first + 1);  // the pen that draws nothing
    for (const MarkPolygon& mark : EntranceExitMarks(picture.grid)) {
        p = PutRecordPrefix(p, MarkPolygonWords, META_POLYGON);
        p = put16(p, static_cast<unsigned>(mark.size()));  // NumberOfPoints
        for (const PicturePoint& point : mark) {
            p = put16(p, static_cast<unsigned>(point.x));  // x
            p = put16(p, static_cast<unsigned>(point.y));  // y
        }
    }
    return p;
}

constexpr std::size_t PointRecordBytes = 2 * PointRecordWords;
constexpr std::size_t EndRecordBytes = 2 * EofWords;

std::size_t FileSize(const MazePicture& picture) { return PlaceableHeaderSize + 2 * MetafileBodyWords(picture); }

// Encodes the whole file into the buffer of the given capacity, a row of
// cells at a time. Whenever the next part does not fit in what is left, the
// bytes so far go to flush(data, size) and the buffer starts again from its
// beginning; the last bytes are flushed at the end. A buffer of the file's
// size thus gets the whole file and one flush; the bytes are the same
// whatever the capacity.
template <class Flush>
void EncodeFileInBlocks(const MazePicture& picture, std::uint8_t* buffer, std::size_t capacity, Flush&& flush) {
    const TMaze& grid = picture.grid;
    const int rows = grid.Rows();
    const int cols = grid.Columns();
    // A row's last store runs 2 bytes past its records (PutCellRow).
    const std::size_t rowBytes = 3 * 2 * PointRecordWords * static_cast<std::size_t>(cols - 2) + 2;
    std::size_t flushed = 0;
    std::uint8_t* p = buffer;
    const auto makeRoom = [&](std::size_t bytes) {
        if (static_cast<std::size_t>(buffer + capacity - p) >= bytes) return;
        const auto used = static_cast<std::size_t>(p - buffer);
        if (used == 0) throw std::logic_error("metafile buffer smaller than one row of cells");
        flush(buffer, used);
        flushed += used;
        p = buffer;
    };

    const auto header = EncodePlaceableHeader(cols * CellSize, rows * CellSize, picture.device);
    p = std::copy(header.begin(), header.end(), p);
    p = PutBodyStart(picture, p);
    for (int i = 1; i <= rows - 2; ++i) {
        makeRoom(rowBytes);
        p = PutCellRow(grid[i], cols, static_cast<unsigned>(i * CellSize), p);
    }
    makeRoom(OuterWallBytes);
    p = PutOuterWalls(grid, p);
    if (picture.answer) {
        // The file holds whole units: the path runs through the cells'
        // centres rounded down.
        makeRoom(AnswerPenBytes);
        p = PutAnswerPen(picture, p);
        bool first = true;
        for (const PicturePoint& point : *picture.answer) {
            makeRoom(PointRecordBytes);
            p = PutPointRecord(p, first ? META_MOVETO : META_LINETO, static_cast<unsigned>(point.y),
                               static_cast<unsigned>(point.x));
            first = false;
        }
    }
    if (picture.marks) {
        makeRoom(2 * MarkWords);
        p = PutMarks(picture, p);
    }
    makeRoom(EndRecordBytes);
    p = PutEof(p);

    const auto used = static_cast<std::size_t>(p - buffer);
    if (flushed + used != FileSize(picture)) throw std::logic_error("metafile body does not match its declared size");
    flush(buffer, used);
}

}  // namespace

std::array<std::uint8_t, PlaceableHeaderSize> EncodePlaceableHeader(int pictureWidth, int pictureHeight,
                                                                    const ReferenceDevice& device) {
    const Frame frame = PictureFrame(pictureWidth, pictureHeight, device);
    std::array<std::uint8_t, PlaceableHeaderSize> header{};
    std::uint8_t* p = header.data();
    p = put32(p, 0x9AC6CDD7u);                                         // Key
    p = put16(p, 0);                                                   // HWmf
    p = put16(p, 0);                                                   // BoundingBox left
    p = put16(p, 0);                                                   // BoundingBox top
    p = put16(p, static_cast<unsigned>(MulDiv(frame.width, 96, 2540)));   // BoundingBox right
    p = put16(p, static_cast<unsigned>(MulDiv(frame.height, 96, 2540)));  // BoundingBox bottom
    p = put16(p, 96);                                                  // Inch
    p = put32(p, 0);                                                   // Reserved
    unsigned checksum = 0;
    for (std::size_t i = 0; i < 20; i += 2) checksum ^= header[i] | (static_cast<unsigned>(header[i + 1]) << 8u);
    put16(p, checksum);  // Checksum
    return header;
}

std::size_t MetafileBodyWords(const TMaze& grid) {
    // Every interior cell gives three operations, whichever walls stand.
    const std::size_t operations = 3 * InteriorCells(grid) + 4;
    return HeaderWords + FixedRecordWords + PointRecordWords * operations;
}

std::size_t MetafileBodyWords(const MazePicture& picture) {
    std::size_t words = MetafileBodyWords(picture.grid);
    if (picture.answer) words += AnswerPenWords + PointRecordWords * picture.answer->size();
    return picture.marks ? words + MarkWords : words;
}

namespace {

// Whether the picture of rows x columns cells fits the format's signed
// 16-bit fields on this device, and its body's length its 32-bit field.
bool FitsMetafile(int rows, int cols, const ReferenceDevice& device) {
    if (rows < 3 || cols < 3) return true;  // no maze at all, refused as such
    const auto fits = [](long long value) { return value >= 0 && value <= Int16Max; };
    bool ok = fits(static_cast<long long>(cols) * CellSize) && fits(static_cast<long long>(rows) * CellSize);
    if (ok) {
        const Frame frame = PictureFrame(cols * CellSize, rows * CellSize, device);
        ok = fits(MulDiv(frame.width, 96, 2540)) && fits(MulDiv(frame.height, 96, 2540));
    }
    const std::size_t operations =
        3 * static_cast<std::size_t>(rows - 2) * static_cast<std::size_t>(cols - 2) + 4;
    return ok && HeaderWords + FixedRecordWords + PointRecordWords * operations <=
                     std::numeric_limits<std::uint32_t>::max();
}

// Refuses a grid too small to be a maze, or one whose picture does not fit
// the format's fields on this device.
void CheckMetafileFits(const TMaze& grid, const ReferenceDevice& device) {
    const int rows = grid.Rows();
    const int cols = grid.Columns();
    if (rows < 3 || cols < 3) throw InvalidMazeSize(rows, cols);
    if (!FitsMetafile(rows, cols, device)) throw EMazeTooLarge(rows, cols);
}

class PreparedMetafile : public PreparedPicture {
public:
    explicit PreparedMetafile(const MazePicture& picture)
        : picture_(picture),
          capacity_(std::min(FileSize(picture), WriteBlockSize)),
          buffer_(MakeUnsetArray<std::uint8_t>(capacity_)) {}

    void WriteTo(Sink& sink) override {
        EncodeFileInBlocks(picture_, buffer_.get(), capacity_,
                           [&sink](const std::uint8_t* data, std::size_t size) { sink.Write(data, size); });
    }

private:
    const MazePicture& picture_;
    std::size_t capacity_;
    std::unique_ptr<std::uint8_t[]> buffer_;
};

// ------------------------------------------------------- any grid's strokes

// The longest angle of a straight run on a circle of the radius that
// strays no more than a quarter of a unit from it.
double ArcStep(double radius) { return 2 * std::acos(std::max(-1.0, 1 - 0.25 / std::max(radius, 0.25))); }

// The strokes of a grid's geometry as moves and lines in whole window
// units, scale to a picture unit: each stroke a line from where the pen is
// (a move first when it is elsewhere), an arc in straight runs short enough
// that none strays a quarter of a unit from the arc.
class StrokeRecords : public StrokeSink {
public:
    using Emit = std::function<void(unsigned function, int x, int y)>;
    StrokeRecords(int scale, Emit emit) : scale_(scale), emit_(std::move(emit)) {}

    void Add(const Stroke& stroke) override {
        const int x0 = Unit(stroke.from.x);
        const int y0 = Unit(stroke.from.y);
        if (fresh_ || x0 != x_ || y0 != y_) To(META_MOVETO, x0, y0);
        if (stroke.arc) {
            const double a0 = std::atan2(stroke.from.y - stroke.centre.y, stroke.from.x - stroke.centre.x);
            double a1 = std::atan2(stroke.to.y - stroke.centre.y, stroke.to.x - stroke.centre.x);
            const double turn = 2 * std::numbers::pi;
            if (stroke.clockwise && a1 < a0) a1 += turn;
            if (!stroke.clockwise && a1 > a0) a1 -= turn;
            const int runs = std::max(1, static_cast<int>(std::ceil(std::fabs(a1 - a0) / ArcStep(stroke.radius))));
            for (int k = 1; k < runs; ++k) {
                const double a = a0 + (a1 - a0) * k / runs;
                To(META_LINETO, Unit(stroke.centre.x + stroke.radius * std::cos(a)),
                   Unit(stroke.centre.y + stroke.radius * std::sin(a)));
            }
        }
        To(META_LINETO, Unit(stroke.to.x), Unit(stroke.to.y));
    }
    int Unit(double v) const { return static_cast<int>(std::lround(v * scale_)); }

private:
    void To(unsigned function, int x, int y) {
        emit_(function, x, y);
        x_ = x;
        y_ = y;
        fresh_ = false;
    }
    int scale_;
    Emit emit_;
    int x_ = 0;
    int y_ = 0;
    bool fresh_ = true;
};

// Window units a picture unit: the most of 8, 4, 2 and 1 that keeps the
// picture within the signed 16-bit coordinates, so that cells of other
// shapes, whose corners lie off whole units, are drawn true.
int StrokeScale(const PictureSize& size) {
    int scale = 8;
    while (scale > 1 && (static_cast<long long>(size.width) * scale > Int16Max ||
                         static_cast<long long>(size.height) * scale > Int16Max))
        scale /= 2;
    return scale;
}

// A grid's wall lattice in window units: on rows and columns each
// coordinate looked up; polar, the angles' cosines and sines and, for each
// circle, its radius and the most an arc's straight run may turn on it.
struct UnitLattice {
    UnitLattice(const WallLattice& lattice, int unitsAUnit) : polar(lattice.polar), scale(unitsAUnit) {
        for (const double x : lattice.xs) xs.push_back(polar ? x : static_cast<double>(std::lround(x * scale)));
        for (const double y : lattice.ys) ys.push_back(polar ? y : static_cast<double>(std::lround(y * scale)));
        if (!polar) return;
        centre = lattice.centre;
        for (const double angle : lattice.xs) {
            cos.push_back(std::cos(angle));
            sin.push_back(std::sin(angle));
        }
        for (const double radius : lattice.ys) most.push_back(ArcStep(radius));
    }

    int Unit(double v) const { return static_cast<int>(std::lround(v * scale)); }
    // The same for a point of the picture, never negative, without a call.
    int PositiveUnit(double v) const { return static_cast<int>(v * scale + 0.5); }
    // The point's coordinates as a record holds them: x, then y.
    std::uint32_t Point(std::uint32_t i, std::uint32_t j) const {
        if (!polar) return (static_cast<std::uint32_t>(xs[i]) & 0xFFFFu) | static_cast<std::uint32_t>(ys[j]) << 16;
        return At(cos[i], sin[i], ys[j]);
    }
    std::uint32_t At(double c, double s, double radius) const {
        const auto x = static_cast<std::uint32_t>(PositiveUnit(centre.x + radius * c));
        const auto y = static_cast<std::uint32_t>(PositiveUnit(centre.y + radius * s));
        return (x & 0xFFFFu) | y << 16;
    }
    // The straight runs an arc to the point is drawn in, and its turn:
    // clockwise the angle grows, less than half a circle.
    int Runs(const ChainPoint& from, const ChainPoint& to, double& turn) const {
        turn = xs[to.i] - xs[from.i];
        if (to.kind == ChainPoint::Clockwise && turn < 0) turn += 2 * std::numbers::pi;
        if (to.kind == ChainPoint::Anticlockwise && turn > 0) turn -= 2 * std::numbers::pi;
        return std::max(1, static_cast<int>(std::ceil(std::fabs(turn) / most[to.j])));
    }

    bool polar;
    int scale;
    std::vector<double> xs, ys;  // window units on rows and columns; angles and radii, polar
    PicturePoint centre;
    std::vector<double> cos, sin, most;
};

// Walks a batch's chains as the metafile's moves and lines in window
// units, an arc's straight runs among them: to(function, point) for each,
// the point's x in its low 16 bits, y in its high ones. libwmf's SVG
// fills what a polyline of more than two points encloses, so the chains
// are drawn line by line, as the square's walls are.
template <class To>
void ForEachChainRecord(const UnitLattice& lattice, std::span<const ChainPoint> points, const To& to) {
    static_assert(META_LINETO == META_MOVETO - 1);
    for (std::size_t k = 0; k < points.size(); ++k) {
        const ChainPoint& point = points[k];
        if (point.kind >= ChainPoint::Clockwise) {
            double turn = 0;
            const int runs = lattice.Runs(points[k - 1], point, turn);
            const double from = lattice.xs[points[k - 1].i];
            for (int r = 1; r < runs; ++r) {
                const double a = from + turn * r / runs;
                to(META_LINETO, lattice.At(std::cos(a), std::sin(a), lattice.ys[point.j]));
            }
        }
        to(META_MOVETO - (point.kind != ChainPoint::Move ? 1u : 0u), lattice.Point(point.i, point.j));
    }
}

// Counts the records of the walls' chains.
struct ChainRecordCount : ChainSink {
    explicit ChainRecordCount(const UnitLattice& l) : lattice(l) {}
    void Add(std::span<const ChainPoint> points) override {
        if (!lattice.polar) {
            records += points.size();  // a record a point: no arcs
            return;
        }
        // A record a point, and one more for each of an arc's straight runs
        // past its first.
        records += points.size();
        for (std::size_t k = 1; k < points.size(); ++k) {
            if (points[k].kind < ChainPoint::Clockwise) continue;
            double turn = 0;
            records += static_cast<std::size_t>(lattice.Runs(points[k - 1], points[k], turn) - 1);
        }
    }
    const UnitLattice& lattice;
    std::size_t records = 0;
};

// Writes the chains' records through p, room(bytes) making room for each
// run of them.
template <class Room>
class ChainRecords : public ChainSink {
public:
    ChainRecords(const UnitLattice& lattice, std::uint8_t*& p, Room room) : lattice_(lattice), p_(p), room_(room) {}
    void Add(std::span<const ChainPoint> points) override {
        // Polar, the batch whole, room made record by record: an arc's runs
        // start from the point before it, which a cut into runs could leave
        // in the run before.
        if (lattice_.polar) {
            ForEachChainRecord(lattice_, points, [this](unsigned function, std::uint32_t point) {
                room_(PointRecordBytes);
                p_ = Put(p_, function, point);
            });
            return;
        }
        constexpr std::size_t Run = 1024;
        for (std::size_t k = 0; k < points.size(); k += Run) {
            const std::span<const ChainPoint> run = points.subspan(k, std::min(Run, points.size() - k));
            room_(PointRecordBytes * run.size());
            std::uint8_t* p = p_;
            ForEachChainRecord(lattice_, run, [&p](unsigned function, std::uint32_t point) { p = Put(p, function, point); });
            p_ = p;
        }
    }

private:
    // META_MOVETO or META_LINETO: RecordSize, RecordFunction, y, x.
    static std::uint8_t* Put(std::uint8_t* p, unsigned function, std::uint32_t point) {
        store64(p, PointRecordWords | static_cast<std::uint64_t>(function) << 32 | static_cast<std::uint64_t>(point >> 16) << 48);
        return put16(p + 8, point & 0xFFFFu);
    }
    const UnitLattice& lattice_;
    std::uint8_t*& p_;
    Room room_;
};

// The metafile of a grid's geometry: the walls with a pen of round ends,
// the answer's pen and its strokes, the marks. Its records are counted in
// one walk of the walls and written in another, a block at a time.
class PreparedStrokesMetafile : public PreparedPicture {
public:
    explicit PreparedStrokesMetafile(const MazePicture& picture)
        : picture_(picture),
          size_(picture.shape->Size()),
          scale_(StrokeScale(size_)),
          lattice_(picture.shape->Lattice(), scale_) {
        ChainRecordCount count(lattice_);
        picture.shape->WallChains(count);
        if (picture.answerStrokes) {
            std::size_t records = 0;
            StrokeRecords answer(scale_, [&records](unsigned, int, int) { ++records; });
            for (const Stroke& stroke : *picture.answerStrokes) answer.Add(stroke);
            answerRecords_ = records;
        }
        words_ = HeaderWords + FixedRecordWords + PointRecordWords * count.records;
        if (picture.answerStrokes) words_ += AnswerPenWords + PointRecordWords * answerRecords_;
        if (picture.marks) words_ += MarkWords;
        if (words_ > std::numeric_limits<std::uint32_t>::max()) throw EMazeTooLarge(size_.height / CellSize, size_.width / CellSize);
        capacity_ = std::min(PlaceableHeaderSize + 2 * words_, WriteBlockSize);
        buffer_ = MakeUnsetArray<std::uint8_t>(capacity_);
    }

    void WriteTo(Sink& sink) override {
        std::uint8_t* const begin = buffer_.get();
        std::uint8_t* p = begin;
        std::size_t flushed = 0;
        const auto room = [&](std::size_t bytes) {
            if (static_cast<std::size_t>(begin + capacity_ - p) >= bytes) return;
            sink.Write(begin, static_cast<std::size_t>(p - begin));
            flushed += static_cast<std::size_t>(p - begin);
            p = begin;
        };
        const auto header = EncodePlaceableHeader(size_.width, size_.height, picture_.device);
        p = std::copy(header.begin(), header.end(), p);
        const bool answer = picture_.answerStrokes != nullptr;
        p = put16(p, 1);
        p = put16(p, HeaderWords);
        p = put16(p, 0x0300);
        p = put32(p, static_cast<std::uint32_t>(words_));
        p = put16(p, 1u + (answer ? 1u : 0u) + (picture_.marks ? 2u : 0u));
        p = put32(p, picture_.marks ? MarkPolygonWords : LongestRecordWords);
        p = put16(p, 0);
        p = PutSetMapMode(p);
        p = PutSetWindowOrg(p);
        p = PutSetWindowExt(p, size_.width * scale_, size_.height * scale_);
        // Round ends and joins (the pen's default), as walls meet at other
        // angles than the square's.
        p = PutPen(p, PS_SOLID, picture_.style.wallWidth * scale_, picture_.style.wallColour);
        p = PutSelectObject(p, 0);
        p = PutSetRop2(p);
        const auto point = [&](unsigned function, int x, int y) {
            room(PointRecordBytes);
            p = PutPointRecord(p, function, static_cast<unsigned>(y), static_cast<unsigned>(x));
        };
        ChainRecords chains(lattice_, p, [&](std::size_t bytes) { room(bytes); });
        picture_.shape->WallChains(chains);
        if (answer) {
            room(AnswerPenBytes);
            p = PutPen(p, PS_SOLID, picture_.style.wallWidth * scale_, picture_.style.answerColour);
            p = PutSelectObject(p, 1);
            StrokeRecords strokes(scale_, point);
            for (const Stroke& stroke : *picture_.answerStrokes) strokes.Add(stroke);
        }
        if (picture_.marks) {
            room(2 * MarkWords);
            const unsigned first = answer ? 2 : 1;
            p = PutBrush(p, BS_SOLID, picture_.style.wallColour);
            p = PutSelectObject(p, first);
            p = PutPen(p, PS_NULL, 0, 0);
            p = PutSelectObject(p, first + 1);
            for (const MarkPolygon& mark : DoorwayMarks(*picture_.shape)) {
                p = PutRecordPrefix(p, MarkPolygonWords, META_POLYGON);
                p = put16(p, static_cast<unsigned>(mark.size()));
                for (const PicturePoint& at : mark) {
                    p = put16(p, static_cast<unsigned>(lattice_.Unit(at.x)));
                    p = put16(p, static_cast<unsigned>(lattice_.Unit(at.y)));
                }
            }
        }
        room(EndRecordBytes);
        p = PutEof(p);
        if (flushed + static_cast<std::size_t>(p - begin) != PlaceableHeaderSize + 2 * words_)
            throw std::logic_error("metafile body does not match its declared size");
        sink.Write(begin, static_cast<std::size_t>(p - begin));
    }

private:
    const MazePicture& picture_;
    PictureSize size_;
    int scale_;
    UnitLattice lattice_;
    std::size_t answerRecords_ = 0;
    std::size_t words_ = 0;
    std::size_t capacity_ = 0;
    std::unique_ptr<std::uint8_t[]> buffer_;
};

}  // namespace

Message MetafileRefusal(int rows, int columns) {
    if (FitsMetafile(rows, columns, ReferenceDevice{})) return {};
    return MaxSideRefusal(rows, columns);
}

std::unique_ptr<PreparedPicture> PrepareMazeMetafile(const MazePicture& picture) {
    if (picture.shape) {
        const PictureSize size = picture.shape->Size();
        const Frame frame = PictureFrame(size.width, size.height, picture.device);
        if (size.width > Int16Max || size.height > Int16Max || MulDiv(frame.width, 96, 2540) > Int16Max ||
            MulDiv(frame.height, 96, 2540) > Int16Max)
            throw EMazeTooLarge(size.height / CellSize, size.width / CellSize);
        return std::make_unique<PreparedStrokesMetafile>(picture);
    }
    CheckMetafileFits(picture.grid, picture.device);
    return std::make_unique<PreparedMetafile>(picture);
}

}  // namespace maze
