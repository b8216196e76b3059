#include "maze/maze_code.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using maze::DecodeMazeCode;
using maze::EncodeMazeCode;
using maze::MazeCode;

constexpr std::string_view Symbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// Codes over the edges of every field.
const MazeCode Codes[] = {
    {10, 10, 0, 32, 0, 0, 1},
    {3, 3, 0, 0, 0, 1, 1},
    {maze::MaxCodeSide, maze::MaxCodeSide, 31, 64, 7, std::numeric_limits<std::uint64_t>::max(),
     std::numeric_limits<int>::max() - 1},
    {2184, 17, 9, 64, 5, 86'399'999, 50},
    {41, 2184, 6, 0, 3, 0x10, 16},
    {25, 35, 3, 32, 0, 0xF, 17},
};

TEST(MazeCodeTest, EveryCodeDecodesToItsFields) {
    for (const MazeCode& code : Codes) {
        SCOPED_TRACE(code.seed);
        const std::string text = EncodeMazeCode(code);
        EXPECT_EQ(DecodeMazeCode(text), code) << text;
    }
}

TEST(MazeCodeTest, TextIsGroupsOfFourWithAShortCodeForAClockSeed) {
    // A seed from the clock (milliseconds of the day) and a small number.
    const std::string text = EncodeMazeCode({40, 30, 0, 32, 0, 86'399'999, 7});
    // Eight symbols of sizes and carving, one of the number, seven of the
    // seed's 27 bits, the check.
    EXPECT_EQ(text.size(), 17u + 4) << text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i % 5 == 4)
            EXPECT_EQ(text[i], '-') << text;
        else
            EXPECT_NE(Symbols.find(text[i]), std::string_view::npos) << text;
    }
    EXPECT_LT(EncodeMazeCode({10, 10, 0, 32, 0, 1, 1}).size(), text.size()) << "a small seed is shorter";
}

TEST(MazeCodeTest, EveryChangedSymbolIsRefused) {
    for (const MazeCode& code : Codes) {
        const std::string text = EncodeMazeCode(code);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '-') continue;
            for (const char other : Symbols) {
                if (other == text[i]) continue;
                std::string changed = text;
                changed[i] = other;
                EXPECT_FALSE(DecodeMazeCode(changed)) << text << " became " << changed;
            }
        }
    }
}

TEST(MazeCodeTest, NeighboursSwappedOrOneLeftOutAreRefused) {
    for (const MazeCode& code : Codes) {
        std::string plain;
        for (const char c : EncodeMazeCode(code))
            if (c != '-') plain += c;
        for (std::size_t i = 0; i + 1 < plain.size(); ++i) {
            std::string swapped = plain;
            std::swap(swapped[i], swapped[i + 1]);
            const int a = static_cast<int>(Symbols.find(plain[i]));
            const int b = static_cast<int>(Symbols.find(plain[i + 1]));
            // The check catches a swap of two symbols unless they are 16 apart.
            if (a != b && (a - b + 32) % 32 != 16) {
                EXPECT_FALSE(DecodeMazeCode(swapped)) << plain << " " << swapped;
            }
            std::string shorter = plain;
            shorter.erase(i, 1);
            EXPECT_NE(DecodeMazeCode(shorter), code) << plain << " " << shorter;
        }
    }
}

TEST(MazeCodeTest, ReadingForgivesCaseSpacesAndLookalikes) {
    const MazeCode code{12, 34, 1, 32, 0, 0x1111, 11};
    const std::string text = EncodeMazeCode(code);
    std::string loose;
    for (const char c : text) {
        if (c == '-') {
            loose += ' ';
            continue;
        }
        const char small = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        loose += c == '0' ? 'o' : c == '1' ? 'I' : small;
    }
    EXPECT_EQ(DecodeMazeCode(loose), code) << loose;
}

TEST(MazeCodeTest, TextsThatAreNoCodeAreRefused) {
    for (const char* text : {"", "-", "0000-0000", "K7QF-2M9X-U000", "K7QF*2M9X-0000", "0000-0000-000"}) {
        EXPECT_FALSE(DecodeMazeCode(text)) << text;
    }
    // A valid check over symbols whose fields run past the end.
    std::string text = EncodeMazeCode({10, 10, 0, 32, 0, 0, 1});
    EXPECT_FALSE(DecodeMazeCode(text + "00")) << "symbols beyond the seed";
}

TEST(MazeCodeTest, FieldsOutOfRangeAreNotEncoded) {
    const MazeCode bad[] = {
        {2, 10, 0, 32, 0, 0, 1},  {10, maze::MaxCodeSide + 1, 0, 32, 0, 0, 1}, {10, 10, 32, 32, 0, 0, 1},
        {10, 10, 0, 65, 0, 0, 1}, {10, 10, 0, 32, 8, 0, 1},                    {10, 10, 0, 32, 0, 0, 0},
    };
    for (const MazeCode& code : bad) {
        try {
            EncodeMazeCode(code);
            ADD_FAILURE() << "encoded " << code.width << " " << code.height;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "a maze code's field is out of its range");
        }
    }
}

}  // namespace
