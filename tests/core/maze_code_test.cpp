/*
 * Holds the text form of maze codes to its rules in both layouts, 1.1.0's and the current one:
 * fields survive the way to text and back, codes once printed keep their text, and slips of typing
 * are refused. Round trips alone would not notice an encoder and decoder that change together, so
 * two tables of literal codes pin the layouts. WithChecks builds texts whose checks are right but
 * whose fields are not, so that the refusal must come from the rules for the fields. Plain removes
 * the dashes wherever symbols are counted or altered.
 */
#include "maze/maze_code.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "maze/carvings.h"
#include "maze/grids/shaped_maze.h"
#include "maze/measures.h"

namespace {

using maze::CodeVersion;
using maze::DecodeMazeCode;
using maze::EncodeMazeCode;
using maze::MazeCode;

// A symbol's place is its value, 0 to 31, or five bits. 0 to F stand for 0 to 15 as in
// hexadecimal, G is 16 and Z is 31; I, L, O and U are left out.
constexpr std::string_view Symbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::uint64_t MaxSeed = std::numeric_limits<std::uint64_t>::max();
constexpr int MaxNumber = std::numeric_limits<int>::max();

// Decoding accepts the text without dashes too, and the slip tests depend on that.
std::string Plain(const std::string& text) {
    std::string plain;
    for (const char c : text)
        if (c != '-') plain += c;
    return plain;
}

// Works on a copy, so the shared tables stay as they are. It is needed because fields listed in
// braces leave the version at its default, the current one.
MazeCode Of(MazeCode code, CodeVersion version) {
    code.version = version;
    return code;
}

// Codes over the edges of every field.
const MazeCode Codes[] = {
    {10, 10, 0, 32, 0, 0, 1},
    {3, 3, 0, 0, 0, 1, 1},
    {maze::MaxCodeSide, maze::MaxCodeSide, 31, 64, 7, MaxSeed, MaxNumber},
    {2184, 17, 9, 64, 5, 86'399'999, 50},
    {41, 2184, 6, 0, 3, 0x10, 16},
    {25, 35, 3, 32, 0, 0xF, 17},
    {3, 4098, 1, 1, 1, 0x20, 33},
};

TEST(MazeCodeTest, EveryCodeDecodesToItsFieldsAndVersion) {
    for (const CodeVersion version : {CodeVersion::V1_1, CodeVersion::V1_2}) {
        for (const MazeCode& fields : Codes) {
            const MazeCode code = Of(fields, version);
            SCOPED_TRACE(code.seed);
            const std::string text = EncodeMazeCode(code);
            EXPECT_EQ(DecodeMazeCode(text), code) << text;
        }
    }
    // Code that names no version relies on this default to be encoded in the current layout.
    EXPECT_EQ(MazeCode{}.version, maze::CurrentCodeVersion);
    EXPECT_EQ(maze::CurrentCodeVersion, CodeVersion::V1_2);
}

TEST(MazeCodeTest, TextIsGroupsOfFourWithAShortCodeForAClockSeed) {
    // A seed from the clock (milliseconds of the day) and a small number.
    const std::string text = EncodeMazeCode({40, 30, 0, 32, 0, 86'399'999, 7});
    // Two symbols of the version and the lengths, eight of sizes and
    // carving, one of the number, six of the seed's 27 bits, two checks.
    EXPECT_EQ(text.size(), 19u + 4) << text;
    // Four symbols and a dash make a period of five, so the dashes stand at 4, 9, 14 and 19. The
    // 19 symbols fill four groups and leave three for the last.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i % 5 == 4)
            EXPECT_EQ(text[i], '-') << text;
        else
            EXPECT_NE(Symbols.find(text[i]), std::string_view::npos) << text;
    }
    EXPECT_LT(EncodeMazeCode({10, 10, 0, 32, 0, 1, 1}).size(), text.size()) << "a small seed is shorter";
    // The 12 are two header symbols, eight of fixed fields and two checks; both the seed and the
    // number take no room here.
    EXPECT_EQ(Plain(EncodeMazeCode({10, 10, 0, 32, 0, 0, 1})).size(), 12u) << "no symbol for a seed of 0 and maze 1";
}

TEST(MazeCodeTest, TheFirstSymbolsTellTheVersion) {
    // 1.1.0's codes start with 0 to F, this version's with two of G to Z.
    for (const MazeCode& code : Codes) {
        // Value 16 is G, so the top bit of the first symbol is enough to tell the layouts apart.
        // The codes with the largest sides are among those tried, where 1.1.0's first symbol is
        // most likely to grow.
        const std::string first = EncodeMazeCode(Of(code, CodeVersion::V1_1));
        const std::string second = EncodeMazeCode(Of(code, CodeVersion::V1_2));
        EXPECT_LT(Symbols.find(first[0]), 16u) << first;
        EXPECT_GE(Symbols.find(second[0]), 16u) << second;
        EXPECT_GE(Symbols.find(second[1]), 16u) << second;
    }
}

// The codes of a few hundred mazes: every carving (by its place in the
// table) and every difficulty, sides from 3 to the largest a code holds,
// seeds of every length up to 2^64 - 1 and numbers of every length.
std::vector<MazeCode> ManyCodes() {
    std::vector<MazeCode> codes;
    // A fixed seed, and a generator whose sequence the C++ standard defines, give the same codes
    // in each run, so a failure can be repeated.
    std::mt19937_64 random(2027);
    const int sides[] = {3, 4, 10, 17, 100, 1000, 2184, maze::MaxCodeSide};
    for (int i = 0; i < 320; ++i) {
        MazeCode code;
        code.width = sides[random() % std::size(sides)];
        code.height = sides[random() % std::size(sides)];
        code.algorithm = i % static_cast<int>(std::size(maze::Algorithms));
        // One code in five gets a random share from 0 to 64, the others the usual 32.
        code.newestIn64 = i % 5 == 0 ? static_cast<int>(random() % 65) : 32;
        // Changes only every ten codes, so that it does not move in step with the carving, which
        // changes with each.
        code.difficulty = (i / 10) % (maze::MaxRating + 1);
        const int seedBits = i % 65;
        // The shift leaves seedBits random bits and the OR sets the highest, so the seed has
        // exactly that length: 5 bits give 16 to 31. Length 0 is handled apart because shifting a
        // 64-bit value by 64 is undefined.
        code.seed = seedBits == 0 ? 0 : random() >> (64 - seedBits) | std::uint64_t{1} << (seedBits - 1);
        const int numberBits = i % 32;
        // Built like the seed but with 31 bits at most, so it fits a positive int. Numbers start
        // at 1, which stands in for length 0.
        code.number = numberBits == 0 ? 1 : static_cast<int>(random() >> (64 - numberBits) | 1u << (numberBits - 1));
        codes.push_back(code);
    }
    // The random part need not hit the extremes, so the largest and the smallest code are added by
    // hand.
    codes.push_back({maze::MaxCodeSide, maze::MaxCodeSide, 31, 64, 7, MaxSeed, MaxNumber});
    codes.push_back({3, 3, 0, 0, 0, 0, 1});
    // Codes of other shapes than the square, every value of the field.
    for (int k = 0; k < 93; ++k) {
        // A copy and not a reference, since push_back may move the vector's elements. The shapes
        // run from 1 to 15, and 0 stays the square.
        MazeCode code = codes[static_cast<std::size_t>(k)];
        code.shape = 1 + k % 15;
        codes.push_back(code);
    }
    return codes;
}

// Every slip of one symbol: each changed to every other symbol, each left
// out, every symbol added at every place, each two neighbours swapped.
std::vector<std::string> SlipsOf(const std::string& plain) {
    std::vector<std::string> slips;
    // Runs one past the last symbol so that a symbol is also added at the very end. A text of 12
    // symbols gives 12 * 31 = 372 changes, 13 * 32 = 416 additions, 12 omissions and up to 11
    // swaps.
    for (std::size_t i = 0; i <= plain.size(); ++i) {
        for (const char symbol : Symbols) {
            // Putting the same symbol back would give the valid code itself, which decodes and
            // would be reported as a slip that got through.
            if (i < plain.size() && symbol != plain[i]) slips.push_back(plain.substr(0, i) + symbol + plain.substr(i + 1));
            slips.push_back(plain.substr(0, i) + symbol + plain.substr(i));
        }
        if (i < plain.size()) slips.push_back(plain.substr(0, i) + plain.substr(i + 1));
        // Swapping two equal neighbours changes nothing, so such pairs are left out for the same
        // reason.
        if (i + 1 < plain.size() && plain[i] != plain[i + 1])
            slips.push_back(plain.substr(0, i) + plain[i + 1] + plain[i] + plain.substr(i + 2));
    }
    return slips;
}

TEST(MazeCodeTest, EverySlipOfOneSymbolIsRefused) {
    for (const MazeCode& code : ManyCodes()) {
        const std::string plain = Plain(EncodeMazeCode(code));
        // Makes sure the unaltered text decodes; otherwise a decoder that refuses everything would
        // pass the loop below.
        ASSERT_EQ(DecodeMazeCode(plain), code) << plain;
        for (const std::string& slip : SlipsOf(plain)) {
            const std::optional<MazeCode> read = DecodeMazeCode(slip);
            // The optional is read only when the check fails, and then it holds a value. The
            // version is in the message because a slip in the first symbol can turn a code of one
            // layout into a text of the other.
            EXPECT_FALSE(read) << plain << " became " << slip << ", read as maze " << read->number << " of seed "
                               << read->seed << (read->version == CodeVersion::V1_1 ? " (1.1.0)" : "");
        }
    }
}

TEST(MazeCodeTest, CodesOf110StillCatchWhatTheyCaught) {
    // 1.1.0's one check: every changed symbol, and every swap of neighbours
    // that are not 16 apart.
    for (const MazeCode& fields : Codes) {
        const std::string plain = Plain(EncodeMazeCode(Of(fields, CodeVersion::V1_1)));
        for (std::size_t i = 0; i < plain.size(); ++i) {
            for (const char other : Symbols) {
                if (other == plain[i]) continue;
                std::string changed = plain;
                changed[i] = other;
                EXPECT_FALSE(DecodeMazeCode(changed)) << plain << " became " << changed;
            }
            // Comes after the changes, so the last symbol is altered too and only the swap, which
            // needs a right-hand neighbour, is skipped.
            if (i + 1 == plain.size()) continue;
            const int a = static_cast<int>(Symbols.find(plain[i]));
            const int b = static_cast<int>(Symbols.find(plain[i + 1]));
            // Adding 32 keeps the remainder from being negative. For the neighbours 1 and H,
            // values 1 and 17, (1 - 17 + 32) % 32 is 16, so that swap is not asked of the single
            // check.
            if (a == b || (a - b + 32) % 32 == 16) continue;
            std::string swapped = plain;
            std::swap(swapped[i], swapped[i + 1]);
            EXPECT_FALSE(DecodeMazeCode(swapped)) << plain << " " << swapped;
        }
    }
}

// Codes as 1.1.0's mazegen printed them (and two that it read but never
// printed, of other newest shares), one of every length from 11 to 33
// symbols, with the fields they hold.
struct PrintedCode {
    const char* text;
    // Lists no version, so each test that uses a table decides which layout the fields are meant
    // for.
    MazeCode fields;
};
// These texts are fixed: when a test fails on them, the code is what has to change. The layout can
// be read off them. Maze 300 is held as 299 = 0x12B and written VJ1, four bits a symbol with the
// lowest first, and 16 is added while more follow: 11 + 16 is V, 2 + 16 is J, and 1 ends it.
const PrintedCode CodesOf110[] = {
    {"00W0-7080-004", {10, 10, 0, 32, 0, 0, 1}},
    {"0080-4180-0Z1A", {5, 7, 1, 32, 0, 0x1F, 1}},
    {"0001-5280-2KJ1-1", {3, 40, 2, 32, 0, 0x123, 3}},
    {"0741-A082-0MKJ-1F", {60, 45, 0, 32, 2, 0x1234, 1}},
    {"02R1-0480-FZMK-J1W", {25, 35, 4, 32, 0, 0x1234F, 16}},
    {"0140-Z580-G1YX-WVAH", {12, 34, 5, 32, 0, 0xABCDE, 17}},
    {"03C0-H600-1HJK-MNP7-2", {30, 20, 6, 0, 0, 0x7654321, 2}},
    {"0140-Z580-VJ1Z-YXWV-A1", {12, 34, 5, 32, 0, 0xABCDEF, 300}},
    {"04M0-V780-GG1Z-ZVNP-J51", {40, 30, 7, 32, 0, 86'399'999, 257}},
    {"03R0-W880-0PQR-STVW-XYFZ", {33, 31, 8, 32, 0, 0xFEDCBA9876, 1}},
    {"0240-V6G0-GGG1-RQPN-MKJ1-X", {20, 30, 6, 64, 0, 0x12345678, 4097}},
    {"0024-5280-0WVT-SRQP-NMKJ-F6", {3, 2184, 2, 32, 0, 0xF23456789ABC, 1}},
    {"01R0-G648-ZPHH-1SRQ-PNMK-J1D", {17, 19, 6, 17, 0, 0x123456789, 70000}},
    {"8GM0-0080-1YXW-VTSR-QPNM-KJ17", {2184, 3, 0, 32, 0, 0x123456789ABCDE, 2}},
    {"03G0-Y980-4JKM-NPQR-STVW-XYZ1-B", {31, 33, 9, 32, 0, 0x1FEDCBA98765432, 5}},
    {"0140-8085-0ZZZ-ZZZZ-ZZZZ-ZZZZ-F7", {12, 11, 0, 32, 5, MaxSeed, 1}},
    {"0240-H082-G1YZ-ZZZZ-ZZZZ-ZZZZ-ZFG", {20, 20, 0, 32, 2, MaxSeed - 1, 17}},
    {"03C0-P280-VJ1G-GGGG-GGGG-GGGG-GG8G", {30, 25, 2, 32, 0, 0x8000000000000000, 300}},
    {"00G0-3880-GGG1-HGGG-GGGG-GGGG-GGG9-5", {7, 6, 8, 32, 0, 0x9000000000000001, 4097}},
    {"0080-2180-GGGG-1ZZZ-ZZZZ-ZZZZ-ZZZZ-F3", {5, 5, 1, 32, 0, MaxSeed, 65537}},
    {"0080-2980-GGGG-G1YZ-ZZZZ-ZZZZ-ZZZZ-ZFM", {5, 5, 9, 32, 0, MaxSeed - 1, 1048577}},
    {"0040-1780-GGGG-GG1S-KGKG-GGGG-GGGG-GG89", {4, 4, 7, 32, 0, 0x8000000000003039, 16777217}},
    {"0000-0080-GGGG-GGG1-ZZZZ-ZZZZ-ZZZZ-ZZZF-0", {3, 3, 0, 32, 0, MaxSeed, 268435457}},
};

TEST(MazeCodeTest, CodesPrintedBy110AreReadAs110Read) {
    // Indexed by the count of symbols, up to 33. A longer text in the table makes at() throw
    // instead of writing past the end.
    std::vector<bool> lengths(34);
    for (const PrintedCode& printed : CodesOf110) {
        SCOPED_TRACE(printed.text);
        const MazeCode code = Of(printed.fields, CodeVersion::V1_1);
        EXPECT_EQ(DecodeMazeCode(printed.text), code);
        // The other direction matters as well: a maze that came from an old code must be shown
        // with the very text that is on paper.
        EXPECT_EQ(EncodeMazeCode(code), printed.text);
        lengths.at(Plain(printed.text).size()) = true;
    }
    // Watches the table and not the decoder: if a row is removed and its length is no longer
    // covered, the test says so.
    for (std::size_t length = 11; length <= 33; ++length) EXPECT_TRUE(lengths[length]) << length;
}

// This version's codes, one of every length from 12 to 32 symbols: the
// layout that is printed from now on, held as codes on paper hold it.
const PrintedCode CodesOf120[] = {
    {"GG01-R0E0-G0JR", {10, 10, 0, 32, 0, 0, 1}},
    {"GH00-G082-G0ZP-1", {5, 7, 1, 32, 0, 31, 1}},
    {"JH06-R1C0-G625-CA", {30, 25, 0, 32, 3, 5, 3}},
    {"JH01-R0E0-G213-FJ", {10, 10, 0, 32, 1, 3, 2}},
    {"JJ00-02A4-G029-3YH", {3, 40, 2, 32, 0, 291, 3}},
    {"GK0E-82M0-G44H-MSW", {60, 45, 0, 32, 2, 0x1234, 1}},
    {"GM09-G006-G01Z-ZZC4", {41, 3, 3, 32, 0, 0xFFFF, 1}},
    {"JM05-G208-G0F2-8TFJ-R", {25, 35, 4, 32, 0, 0x1234F, 16}},
    {"JN05-G1P0-G8K1-5NM7-67", {25, 30, 0, 32, 4, 0x12D687, 20}},
    {"PM02-81YA-G010-0NF6-Y38", {12, 34, 5, 32, 0, 0xABCDE, 1025}},
    {"JP06-R12C-0013-PAGS-12W", {30, 20, 6, 0, 0, 0x7654321, 2}},
    {"MN02-81YA-G09B-AQKF-FPS", {12, 34, 5, 32, 0, 0xABCDEF, 300}},
    {"JP09-82A0-GA12-JCPZ-Z1C", {40, 40, 0, 32, 5, 0x5265BFF, 2}},
    {"GR07-G1RG-G0ZV-EBN6-3PHH", {33, 31, 8, 32, 0, 0xFEDCBA9876, 1}},
    {"PP09-81PE-G012-B2JC-PZZ8-5", {40, 30, 7, 32, 0, 0x5265BFF, 1100}},
    {"RP04-81PD-0017-1Z93-8NKR-TD", {20, 30, 6, 64, 0, 0x12345678, 40000}},
    {"GT00-48A4-G07J-6HB7-H6NW-Y5", {3, 2184, 2, 32, 0, 0xF23456789ABC, 1}},
    {"RQ03-G10C-8G24-BF4H-MASW-9YB", {17, 19, 6, 17, 0, 0x123456789, 70000}},
    {"JVH1-8000-G014-HMAS-W9NF-6YMW", {2184, 3, 0, 32, 0, 0x123456789ABCDE, 2}},
    {"GX02-80G0-GAFZ-ZZZZ-ZZZZ-ZZZ2-V", {12, 11, 0, 32, 5, MaxSeed, 1}},
    {"MW07-01WJ-G01H-3ZPW-QAC7-CN1J-P7", {31, 33, 9, 32, 0, 0x1FEDCBA98765432, 50}},
    {"JX04-8120-G4GF-ZZZZ-ZZZZ-ZZZY-CH", {20, 20, 0, 32, 2, MaxSeed - 1, 17}},
    {"MX06-R1C4-G09B-8000-0000-0000-0AB", {30, 25, 2, 32, 0, 0x8000000000000000, 300}},
    {"PX00-R0CE-G01Y-FFZZ-ZZZZ-ZZZZ-ZZYX", {6, 9, 7, 32, 0, MaxSeed, 2000}},
    {"RX01-006G-G017-1Z90-0000-0000-001K-0", {7, 6, 8, 32, 0, 0x9000000000000001, 40000}},
    {"TX00-G042-G010-000F-ZZZZ-ZZZZ-ZZZZ-9Q", {5, 5, 1, 32, 0, MaxSeed, 1048577}},
    {"WX00-000J-G010-0000-FZZZ-ZZZZ-ZZZZ-Y21", {3, 3, 9, 32, 0, MaxSeed - 1, 33554433}},
    {"YX00-0000-G01Z-ZZZZ-YFZZ-ZZZZ-ZZZZ-ZZFA", {3, 3, 0, 32, 0, MaxSeed, MaxNumber}},
};

// The code for maze 300 shows the layout. Its first symbol M is 20 = 16 + 2 * 2, two symbols of
// number; X is 29 = 16 + 13, thirteen of seed. After eight fixed symbols comes 9B, 9 * 32 + 11 =
// 299, one less than the maze's number. Then follow the seed, highest symbol first, and the two
// checks.
TEST(MazeCodeTest, CodesOfThisVersionKeepTheirLayout) {
    std::vector<bool> lengths(33);
    for (const PrintedCode& printed : CodesOf120) {
        SCOPED_TRACE(printed.text);
        // Needs no call of Of, as the fields' default version is the one this table is written in.
        EXPECT_EQ(EncodeMazeCode(printed.fields), printed.text);
        EXPECT_EQ(DecodeMazeCode(printed.text), printed.fields);
        lengths.at(Plain(printed.text).size()) = true;
    }
    for (std::size_t length = 12; length <= 32; ++length) EXPECT_TRUE(lengths[length]) << length;
}

TEST(MazeCodeTest, AShapeIsASymbolOfItsOwnThatSquareCodesGoWithout) {
    for (const MazeCode& square : ManyCodes()) {
        // ManyCodes also returns codes with shapes, which have no square text to compare with.
        if (square.shape != 0) continue;
        MazeCode shaped = square;
        shaped.shape = static_cast<int>(maze::Shape::Circle);
        const std::string plain = Plain(EncodeMazeCode(square));
        const std::string other = Plain(EncodeMazeCode(shaped));
        // One symbol more, and the square's text as it was.
        EXPECT_EQ(other.size(), plain.size() + 1);
        EXPECT_EQ(DecodeMazeCode(plain), square);
        EXPECT_EQ(DecodeMazeCode(other), shaped);
    }
    // No shape in 1.1.0's layout.
    MazeCode old = Of(MazeCode{}, CodeVersion::V1_1);
    old.shape = 1;
    EXPECT_THROW(EncodeMazeCode(old), std::invalid_argument);
    // The field holds 1 to 15, so 16 is one too many. The version is set back as well, because
    // 1.1.0's layout refuses any shape and would hide the reason tested here.
    old.shape = 16;
    old.version = CodeVersion::V1_2;
    EXPECT_THROW(EncodeMazeCode(old), std::invalid_argument);
}

TEST(MazeCodeTest, ReadingForgivesCaseSpacesAndLookalikes) {
    // 1 written as I and as L, 0 as O, small letters, spaces for dashes.
    for (const CodeVersion version : {CodeVersion::V1_1, CodeVersion::V1_2}) {
        // The fields are picked so that the text has a 0 and a 1 to replace in either layout.
        const MazeCode code = Of({12, 34, 1, 32, 0, 0x1111, 11}, version);
        const std::string text = EncodeMazeCode(code);
        for (const char one : {'I', 'L', 'i', 'l'}) {
            std::string loose;
            for (const char c : text) {
                if (c == '-') {
                    loose += ' ';
                    continue;
                }
                // Plain arithmetic on the letters, which no locale can influence; digits pass
                // unchanged.
                const char small = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                // The look-alikes come first: a zero becomes the letter o and a one the letter
                // under test, and all other symbols are only made small.
                loose += c == '0' ? 'o' : c == '1' ? one : small;
            }
            ASSERT_NE(loose.find(one), std::string::npos) << text;
            EXPECT_EQ(DecodeMazeCode(loose), code) << loose;
        }
    }
}

TEST(MazeCodeTest, TextsThatAreNoCodeAreRefused) {
    for (const char* text : {"", "-", "0000-0000", "K7QF-2M9X-U000", "K7QF*2M9X-0000", "0000-0000-000", "ZZ",
                             "ZZZZ-ZZZZ-ZZZZ"}) {
        EXPECT_FALSE(DecodeMazeCode(text)) << text;
    }
    // Valid checks over symbols whose fields run past the end.
    const std::string first = EncodeMazeCode(Of({10, 10, 0, 32, 0, 0, 1}, CodeVersion::V1_1));
    EXPECT_FALSE(DecodeMazeCode(first + "00")) << "symbols beyond the seed";
    const std::string second = EncodeMazeCode({10, 10, 0, 32, 0, 0, 1});
    EXPECT_FALSE(DecodeMazeCode(second + "00")) << "symbols beyond the seed";
}

// This version's text of the values, with the two checks that make the sum
// of the values 1 and their sum weighted by place 3, modulo 32, as the
// layout says: found by trying all 1024.
std::string WithChecks(std::vector<int> values) {
    for (int a = 0; a < 32; ++a) {
        for (int b = 0; b < 32; ++b) {
            // The checks stand behind the values and weigh by their own places, n and n + 1. With
            // S the sum and P the placed sum of the values, b is 3 - P - n * (1 - S) and a is 1 -
            // S - b, modulo 32, so one pair fits. For GG01-R0E0-G0, n is 10, S 87 and P 327, which
            // gives b = 24 (R) and a = 18 (J), as in the printed GG01-R0E0-G0JR.
            int sum = a + b, placed = a * static_cast<int>(values.size()) + b * static_cast<int>(values.size() + 1);
            for (std::size_t i = 0; i < values.size(); ++i) {
                sum += values[i];
                // Weighting by place is what makes a swap visible: it leaves the plain sum as it
                // was but moves this one.
                placed += values[i] * static_cast<int>(i);
            }
            if (sum % 32 != 1 || placed % 32 != 3) continue;
            std::string text;
            for (const int v : values) text += Symbols[static_cast<std::size_t>(v)];
            return text + Symbols[static_cast<std::size_t>(a)] + Symbols[static_cast<std::size_t>(b)];
        }
    }
    return {};
}

TEST(MazeCodeTest, FieldsOfThisVersionThatDoNotAddUpAreRefused) {
    // Maze 2 of seed 0x21 at 10 x 10: the header, the fixed fields, one
    // symbol of the number and two of the seed.
    std::vector<int> values;
    for (const char c : Plain(EncodeMazeCode({10, 10, 0, 32, 0, 0x21, 2}))) values.push_back(static_cast<int>(Symbols.find(c)));
    // Drops the two old checks, as WithChecks adds its own.
    values.resize(values.size() - 2);
    // The edits below rely on these places: 0 and 1 are the header, 2 to 9 the fixed fields, 10
    // the number, 11 and 12 the seed.
    ASSERT_EQ(values.size(), 13u);
    // If WithChecks did not match the layout, each case below would be refused for its checks and
    // the test would pass without testing a field.
    ASSERT_EQ(DecodeMazeCode(WithChecks(values)), (MazeCode{10, 10, 0, 32, 0, 0x21, 2})) << "the checks are the layout's";
    // Each case starts from a fresh copy and gets new checks after its change, so the cases cannot
    // affect each other.
    const auto changed = [&](auto change) {
        std::vector<int> v = values;
        change(v);
        return WithChecks(v);
    };
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a mask's flag without its digest", changed([](std::vector<int>& v) { v[0] |= 1; })},
        {"a mask's digest of 0", changed([](std::vector<int>& v) {
             // The lowest bit of the first symbol says that something more follows the fixed
             // fields.
             v[0] |= 1;
             // 16 marks a mask, and the four symbols after it are its 20 bits, all 0 here. A mask
             // of 0 means no mask and must not have a second spelling.
             v.insert(v.begin() + 10, {16, 0, 0, 0, 0});
         })},
        {"more after the fixed fields that is neither a mask nor a shape", changed([](std::vector<int>& v) {
             // The flag is set, but the symbol inserted next is 0, while a mask is marked by 16
             // and a shape by 1 to 15.
             v[0] |= 1;
             v.insert(v.begin() + 10, 0);
         })},
        {"the second symbol without its version bit", changed([](std::vector<int>& v) { v[1] &= 15; })},
        {"the fixed fields' spare bit", changed([](std::vector<int>& v) { v[9] |= 1; })},
        {"a newest share of 65", changed([](std::vector<int>& v) { v[7] |= 1; })},
        {"the number's first symbol 0", changed([](std::vector<int>& v) { v[0] += 2, v.insert(v.begin() + 10, 0); })},
        {"the seed's first symbol 0", changed([](std::vector<int>& v) { v[1] += 1, v.insert(v.begin() + 11, 0); })},
        {"a seed of 65 bits", changed([](std::vector<int>& v) {
             // Announces 13 seed symbols; the 11 added to the 2 already there make up that count,
             // so the length itself is in order.
             v[1] = 16 + 13;
             v.insert(v.begin() + 11, 11, 31);
             // A first symbol of 16 is worth 16 * 32^12 = 2^64, one more than the largest seed.
             // With 15, or F, the seed would still fit.
             v[11] = 16;
         })},
        {"a seed of 14 symbols", changed([](std::vector<int>& v) {
             // One symbol more than a 64-bit seed can need, with the header and the count of
             // symbols agreeing.
             v[1] = 16 + 14;
             v.insert(v.begin() + 11, 12, 1);
         })},
        {"a number past 2^31 - 1", changed([](std::vector<int>& v) {
             // The first symbol holds the number's length times 2 above the flag bit, so this
             // announces seven symbols: the six inserted and the one there.
             v[0] = 16 + 7 * 2;
             v.insert(v.begin() + 10, 6, 0);
             // As the first of seven symbols, 2 is worth 2 * 32^6 = 2^31, which an int cannot
             // hold.
             v[10] = 2;
         })},
    };
    for (const auto& c : cases) EXPECT_FALSE(DecodeMazeCode(c.text)) << c.what << ": " << c.text;
}

TEST(MazeCodeTest, AMasksDigestIsFiveSymbolsMoreAndTellsMasksApart) {
    for (const MazeCode& fields : Codes) {
        MazeCode code = fields;
        // Encoded while the mask is still 0, so this is the text without a digest that the lengths
        // are compared with.
        const std::string plain = EncodeMazeCode(code);
        // The smallest mask, one in the middle and the largest that fits 20 bits.
        for (const std::uint32_t mask : {1u, 0x54321u, (1u << 20) - 1}) {
            code.mask = mask;
            const std::string text = EncodeMazeCode(code);
            EXPECT_EQ(DecodeMazeCode(text), code) << text;
            // The symbol that says a digest follows, and the digest.
            EXPECT_EQ(Plain(text).size(), Plain(plain).size() + 5) << text;
        }
    }
    MazeCode masked{};
    masked.mask = 0x54321;
    MazeCode other = masked;
    // Differs from the first mask in the lowest bit only, the one lost first if the digest were
    // cut short.
    other.mask = 0x54320;
    EXPECT_NE(EncodeMazeCode(masked), EncodeMazeCode(other));
    // A slip in the digest is caught as any other.
    const std::string text = Plain(EncodeMazeCode(masked));
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string slipped = text;
        // Z becomes Y and everything else Z, so the symbol is sure to change. The loop covers the
        // whole text, digest included.
        slipped[i] = slipped[i] == 'Z' ? 'Y' : 'Z';
        EXPECT_FALSE(DecodeMazeCode(slipped)) << slipped;
    }
}

TEST(MazeCodeTest, FieldsOutOfRangeAreNotEncoded) {
    // Each entry breaks one field and keeps the others valid: a side of 2, a side past the
    // largest, carving 32, a share of 65, difficulty 8 and number 0.
    const MazeCode bad[] = {
        {2, 10, 0, 32, 0, 0, 1},  {10, maze::MaxCodeSide + 1, 0, 32, 0, 0, 1}, {10, 10, 32, 32, 0, 0, 1},
        {10, 10, 0, 65, 0, 0, 1}, {10, 10, 0, 32, 8, 0, 1},                    {10, 10, 0, 32, 0, 0, 0},
    };
    MazeCode tooLarge{};
    // One past the 20 bits of the digest.
    tooLarge.mask = 1u << 20;
    MazeCode masked110{};
    // The mask is valid in itself; what is refused is the pairing with 1.1.0's layout, which has
    // no place for one.
    masked110.mask = 1;
    masked110.version = CodeVersion::V1_1;
    for (const CodeVersion version : {CodeVersion::V1_1, CodeVersion::V1_2}) {
        for (const MazeCode& code : {bad[0], bad[1], bad[2], bad[3], bad[4], bad[5], tooLarge, masked110}) {
            try {
                // The masked 1.1.0 code keeps its version in both rounds, because in the current
                // layout a mask of 1 is valid and would be encoded. The code with the too large
                // mask starts in the current version and so is tried in both.
                EncodeMazeCode(code.mask != 0 && code.version == CodeVersion::V1_1 ? code : Of(code, version));
                // Reached only when nothing was thrown. An exception of another type is not caught
                // here and fails the test too.
                ADD_FAILURE() << "encoded " << code.width << " " << code.height;
            } catch (const std::invalid_argument& error) {
                EXPECT_STREQ(error.what(), "a maze code's field is out of its range");
            }
        }
    }
}

}  // namespace
