/*
 * Reads a placeable Windows metafile strictly and replays it, throwing WmfFormatError at the first
 * thing that does not fit. ReadWmf takes both headers through a Cursor, splits the rest into
 * records up to META_EOF, and compares the header's totals with what it walked. Only then does
 * Play go through the records in order, keeping the selected pen and brush, the position and the
 * object table, and gathering what is drawn in file.playback. FirstDifference stands apart and
 * words the first mismatch between two byte sequences.
 */
#include "wmf_reader.h"

#include <algorithm>
#include <cstdio>

namespace test {

namespace {

// Both sizes are in bytes, while the metafile's own size fields count 16-bit words.
constexpr std::size_t PlaceableSize = 22;
constexpr std::size_t MetaHeaderSize = 18;

std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// Reads forward over bytes it does not own, which must outlive it. The position moves only after
// Need has passed, so it never exceeds the size and Left cannot wrap.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Offset() const { return at_; }
    std::size_t Left() const { return bytes_.size() - at_; }

    std::uint16_t U16() {
        Need(2);
        // Low byte first: the bytes 34 12 give 0x1234.
        const auto value = static_cast<std::uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
        at_ += 2;
        return value;
    }
    std::int16_t S16() { return static_cast<std::int16_t>(U16()); }
    std::uint32_t U32() {
        // Read in a statement of its own, because the order of two U16 calls within one expression
        // is not fixed and the low word comes first.
        const std::uint32_t low = U16();
        return low | (static_cast<std::uint32_t>(U16()) << 16);
    }

private:
    void Need(std::size_t n) const {
        if (Left() < n) throw WmfFormatError("file ends at offset " + std::to_string(bytes_.size()) +
                                             " inside a field at offset " + std::to_string(at_));
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Needs the header and the records already filled in; the header's object count fixes the size of
// the table.
void Play(WmfFile& file) {
    Playback& play = file.playback;
    // The object table: a created object takes the lowest free slot.
    std::vector<long long> objects(file.header.numberOfObjects, -2);  // -2: free
    // Runs beside objects by the same index; an entry means something only while its slot is not
    // free.
    std::vector<int> kinds(file.header.numberOfObjects, 0);  // 0 a pen, 1 a pen that draws nothing, 2 a brush
    // -1 stands for nothing selected yet. The wide type keeps -1 and -2 apart from every 32-bit
    // colour.
    long long pen = -1;
    long long brush = -1;
    bool penDraws = true;
    Point current;
    // Each parameter is fetched through this bound check, so a record too short for its function
    // throws instead of reading past its words.
    const auto param = [](const Record& r, std::size_t i) -> std::uint16_t {
        if (i >= r.params.size()) {
            throw WmfFormatError("record at offset " + std::to_string(r.offset) + " lacks parameter " +
                                 std::to_string(i));
        }
        return r.params[i];
    };
    // The words are unsigned but coordinates are signed: 0xFFF6 becomes -10.
    const auto point = [&](const Record& r) {
        // Points are stored y first.
        return Point{static_cast<std::int16_t>(param(r, 1)), static_cast<std::int16_t>(param(r, 0))};
    };
    for (const Record& r : file.records) {
        switch (r.function) {
            case fn::Eof: break;
            case fn::SetMapMode: play.mapMode = param(r, 0); break;
            case fn::SetRop2: play.rop2 = param(r, 0); break;
            case fn::SetWindowOrg:
                play.windowOrgSet = true;
                play.windowOrg = point(r);
                break;
            case fn::SetWindowExt:
                play.windowExtSet = true;
                play.windowExt = point(r);
                break;
            case fn::MoveTo:
                current = point(r);
                ++play.moves;
                break;
            case fn::LineTo: {
                const Point to = point(r);
                // The segment keeps the colour selected now, so a later selection does not change
                // it.
                play.segments.push_back({current, to, pen});
                current = to;
                ++play.lines;
                break;
            }
            case fn::CreatePenIndirect:
            case fn::CreateBrushIndirect: {
                // With slots 0, 1 and 2 taken and 1 deleted, the next object goes into 1. Later
                // records name objects by this index, so the choice of slot must match the
                // format's rule.
                const auto slot = std::find(objects.begin(), objects.end(), -2);
                if (slot == objects.end()) {
                    throw WmfFormatError("object created at offset " + std::to_string(r.offset) +
                                         " beyond NumberOfObjects");
                }
                const auto index = static_cast<std::size_t>(slot - objects.begin());
                if (r.function == fn::CreatePenIndirect) {
                    // PenStyle, Width.x, Width.y, then the colour's low and high words.
                    *slot = param(r, 3) | (static_cast<long long>(param(r, 4)) << 16);
                    kinds[index] = param(r, 0) == 5 ? 1 : 0;  // PS_NULL
                } else {
                    // BrushStyle, then the colour's low and high words.
                    *slot = param(r, 1) | (static_cast<long long>(param(r, 2)) << 16);
                    kinds[index] = 2;
                }
                break;
            }
            case fn::SelectObject: {
                const std::size_t index = param(r, 0);
                // The range is tested first so that the table is read only within its bounds.
                if (index >= objects.size() || objects[index] == -2) {
                    throw WmfFormatError("selection of a missing object at offset " + std::to_string(r.offset));
                }
                // One function selects pens and brushes alike, and the kind noted at creation
                // tells which of the two changes.
                if (kinds[index] == 2) {
                    brush = objects[index];
                } else {
                    pen = objects[index];
                    penDraws = kinds[index] == 0;
                }
                break;
            }
            case fn::Polygon: {
                Polygon polygon{{}, brush, penDraws};
                // A count of 3 reads parameters 1 to 6; a count larger than the record holds ends
                // in param's error.
                const std::size_t count = param(r, 0);
                for (std::size_t i = 0; i < count; ++i) {
                    // Points are stored x first here.
                    polygon.points.push_back({static_cast<std::int16_t>(param(r, 1 + 2 * i)),
                                              static_cast<std::int16_t>(param(r, 2 + 2 * i))});
                }
                play.polygons.push_back(std::move(polygon));
                break;
            }
            case fn::DeleteObject: {
                const std::size_t index = param(r, 0);
                if (index >= objects.size()) {
                    throw WmfFormatError("deletion of a missing object at offset " + std::to_string(r.offset));
                }
                // Frees the slot for the next creation. A pen or brush still selected goes on in
                // use, since its colour was copied when it was selected.
                objects[index] = -2;
                break;
            }
            // Noted rather than thrown, so the records after it are still played.
            default: play.unknownFunctions.push_back(r.function); break;
        }
    }
}

}  // namespace

// XOR of the ten words before the checksum field, which itself starts at byte 20 and is left out.
// The words 0x1111 and 0x0101 alone would give 0x1010.
std::uint16_t PlaceableChecksum(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 20) throw WmfFormatError("placeable header cut short");
    unsigned sum = 0;
    for (std::size_t i = 0; i < 20; i += 2) sum ^= bytes[i] | (static_cast<unsigned>(bytes[i + 1]) << 8);
    return static_cast<std::uint16_t>(sum);
}

WmfFile ReadWmf(std::span<const std::uint8_t> bytes) {
    WmfFile file;
    Cursor in(bytes);
    // Tested before any field is read, so a short file is reported as a whole and not by the field
    // it breaks off in.
    if (bytes.size() < PlaceableSize + MetaHeaderSize) {
        throw WmfFormatError("file of " + std::to_string(bytes.size()) + " bytes is shorter than its headers");
    }

    // The reads follow the file's layout and their order must not change; they take 4 + 2 + 8 + 2
    // + 4 + 2 = 22 bytes, leaving the cursor at the next header.
    PlaceableHeader& ph = file.placeable;
    ph.key = in.U32();
    ph.hwmf = in.U16();
    ph.left = in.S16();
    ph.top = in.S16();
    ph.right = in.S16();
    ph.bottom = in.S16();
    ph.inch = in.U16();
    ph.reserved = in.U32();
    ph.checksum = in.U16();
    // The key is judged before the checksum, so a file of another kind is reported by its key.
    if (ph.key != PlaceableKey) throw WmfFormatError("offset 0: key " + Hex(ph.key));
    if (ph.checksum != PlaceableChecksum(bytes)) {
        throw WmfFormatError("offset 20: checksum " + Hex(ph.checksum) + ", the words give " +
                             Hex(PlaceableChecksum(bytes)));
    }

    MetaHeader& mh = file.header;
    mh.type = in.U16();
    mh.headerSize = in.U16();
    mh.version = in.U16();
    mh.sizeWords = in.U32();
    mh.numberOfObjects = in.U16();
    mh.maxRecord = in.U32();
    mh.numberOfMembers = in.U16();
    // The field counts words: 18 bytes are 9.
    if (mh.headerSize != MetaHeaderSize / 2) {
        throw WmfFormatError("offset 24: HeaderSize " + std::to_string(mh.headerSize));
    }

    std::uint32_t longest = 0;
    bool ended = false;
    while (!ended) {
        Record r;
        r.offset = in.Offset();
        // Gives an end between two records its own message; an end inside a record's size or
        // function is reported by the cursor.
        if (in.Left() == 0) throw WmfFormatError("no META_EOF: the file ends at offset " + std::to_string(r.offset));
        r.sizeWords = in.U32();
        r.function = in.U16();
        // The size includes its own two words and the function's one, so 3 is the least; a smaller
        // value would wrap in the subtraction below.
        if (r.sizeWords < 3) {
            throw WmfFormatError("record at offset " + std::to_string(r.offset) + " claims " +
                                 std::to_string(r.sizeWords) + " words");
        }
        const std::size_t paramWords = r.sizeWords - 3;
        // Halving what is left, rather than doubling the claim, cannot overflow, and it stops a
        // huge claim before any parameter is stored.
        if (in.Left() / 2 < paramWords) {
            throw WmfFormatError("record at offset " + std::to_string(r.offset) + " of " +
                                 std::to_string(r.sizeWords) + " words runs past the end");
        }
        for (std::size_t i = 0; i < paramWords; ++i) r.params.push_back(in.U16());
        longest = std::max(longest, r.sizeWords);
        ended = r.function == fn::Eof;
        file.records.push_back(std::move(r));
    }
    if (in.Left() != 0) {
        throw WmfFormatError(std::to_string(in.Left()) + " bytes follow META_EOF at offset " +
                             std::to_string(in.Offset()));
    }
    // The walk ended exactly at the last byte, so everything after the placeable header counts. A
    // file with META_EOF as its only record has 46 bytes: (46 - 22) / 2 = 12 words, 9 of header
    // and 3 of record.
    const std::size_t walkedWords = (bytes.size() - PlaceableSize) / 2;
    if (mh.sizeWords != walkedWords) {
        throw WmfFormatError("offset 28: SizeLow/SizeHigh give " + std::to_string(mh.sizeWords) +
                             " words, the body has " + std::to_string(walkedWords));
    }
    // Compared in whole record sizes, with the size and function words and the META_EOF record
    // included.
    if (mh.maxRecord != longest) {
        throw WmfFormatError("offset 34: MaxRecord " + std::to_string(mh.maxRecord) + ", the longest record has " +
                             std::to_string(longest) + " words");
    }
    Play(file);
    return file;
}

// An empty result means the two are equal.
std::string FirstDifference(std::span<const std::uint8_t> actual, std::span<const std::uint8_t> expected) {
    const std::size_t common = std::min(actual.size(), expected.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (actual[i] != expected[i]) {
            return "first difference at offset " + std::to_string(i) + ": " + Hex(actual[i]) + " where " +
                   Hex(expected[i]) + " was expected";
        }
    }
    // Reached only when the shared part agrees: 10 bytes against 12 give "equal for 10 bytes, then
    // 10 bytes where 12 were expected".
    if (actual.size() != expected.size()) {
        return "equal for " + std::to_string(common) + " bytes, then " + std::to_string(actual.size()) +
               " bytes where " + std::to_string(expected.size()) + " were expected";
    }
    return {};
}

}  // namespace test
