// A small reader of placeable Windows Metafiles for the tests: it checks the
// file's structure, keeps every record, and plays the drawing records back
// into line segments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace test {

// A file that breaks the format; the text names the offset.
class WmfFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PlaceableHeader {
    std::uint32_t key = 0;
    std::uint16_t hwmf = 0;
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    std::uint16_t inch = 0;
    std::uint32_t reserved = 0;
    std::uint16_t checksum = 0;
};

struct MetaHeader {
    std::uint16_t type = 0;
    std::uint16_t headerSize = 0;
    std::uint16_t version = 0;
    std::uint32_t sizeWords = 0;  // SizeLow and SizeHigh
    std::uint16_t numberOfObjects = 0;
    std::uint32_t maxRecord = 0;
    std::uint16_t numberOfMembers = 0;
};

struct Record {
    std::size_t offset = 0;  // in bytes from the start of the file
    std::uint32_t sizeWords = 0;
    std::uint16_t function = 0;
    std::vector<std::uint16_t> params;  // the words after RecordFunction
};

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
    friend auto operator<=>(const Point&, const Point&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Point& p) { return out << "(" << p.x << ", " << p.y << ")"; }
};

// A line drawn on playback, with the colour (0x00BBGGRR) of the pen then
// selected, or -1 when none was.
struct Segment {
    Point from;
    Point to;
    long long colour = -1;
    friend bool operator==(const Segment&, const Segment&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Segment& s) {
        return out << s.from << " to " << s.to << " in colour " << s.colour;
    }
};

// A filled polygon drawn on playback, with the colour of the brush then
// selected (-1 for none) and whether the pen then selected draws at all.
struct Polygon {
    std::vector<Point> points;
    long long brush = -1;
    bool outlined = true;
};

struct Playback {
    int mapMode = -1;
    bool windowOrgSet = false;
    Point windowOrg;
    bool windowExtSet = false;
    Point windowExt;  // x = width, y = height
    int rop2 = -1;
    std::size_t moves = 0;
    std::size_t lines = 0;
    std::vector<Segment> segments;
    std::vector<Polygon> polygons;
    // Records that playback does not know; a drawing of ours has none.
    std::vector<std::uint16_t> unknownFunctions;
};

struct WmfFile {
    PlaceableHeader placeable;
    MetaHeader header;
    std::vector<Record> records;  // after META_HEADER, META_EOF included
    Playback playback;
};

inline constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7u;

namespace fn {
inline constexpr std::uint16_t Eof = 0x0000;
inline constexpr std::uint16_t SetMapMode = 0x0103;
inline constexpr std::uint16_t SetRop2 = 0x0104;
inline constexpr std::uint16_t SelectObject = 0x012D;
inline constexpr std::uint16_t SetWindowOrg = 0x020B;
inline constexpr std::uint16_t SetWindowExt = 0x020C;
inline constexpr std::uint16_t LineTo = 0x0213;
inline constexpr std::uint16_t MoveTo = 0x0214;
inline constexpr std::uint16_t CreatePenIndirect = 0x02FA;
inline constexpr std::uint16_t CreateBrushIndirect = 0x02FC;
inline constexpr std::uint16_t Polygon = 0x0324;
inline constexpr std::uint16_t DeleteObject = 0x01F0;
}  // namespace fn

// XOR of the ten 16-bit words before the checksum.
std::uint16_t PlaceableChecksum(std::span<const std::uint8_t> bytes);

// Reads a whole file. Throws WmfFormatError when the key or the checksum is
// wrong, a record is shorter than its prefix or runs past the end, the
// header's size or MaxRecord disagrees with the records walked, the last
// record is not META_EOF, or anything follows it.
WmfFile ReadWmf(std::span<const std::uint8_t> bytes);

// Where two byte strings first differ ("offset 12: 0x96 != 0x78"), or an
// empty string when they are equal.
std::string FirstDifference(std::span<const std::uint8_t> actual, std::span<const std::uint8_t> expected);

}  // namespace test
