// The code printed beside a maze, from which the same maze is made again:
// everything that decides the maze, written in a few groups of letters and
// digits with check characters at the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace maze {

// The layouts a code has had, by the version of mazegen that first printed
// them. A code says its own: it is checked by its layout's rules, and its
// maze is made by the rules of the version that printed it.
enum class CodeVersion {
    // 1.1.0's: the first symbol 0 to 9 or A to F, one check symbol, which
    // catches every changed symbol and every swap of two neighbours that are
    // not 16 apart.
    V1_1,
    // This version's: the first two symbols G to Z, two check symbols, which
    // catch every changed, left out or added symbol and every swap of two
    // neighbours.
    V1_2,
};
inline constexpr CodeVersion CurrentCodeVersion = CodeVersion::V1_2;

// What decides one maze of a run.
struct MazeCode {
    int width = 10;   // columns, border ring included, 3 to MaxCodeSide
    int height = 10;  // rows, likewise
    int algorithm = 0;        // the carving's place in the table of carvings, 0 to 31
    int newestIn64 = 32;      // the carving's setting, 0 to 64
    int difficulty = 0;       // 0 (none asked) to 7
    std::uint64_t seed = 0;   // the run's seed
    int number = 1;           // the maze's number in the run, 1 or more
    CodeVersion version = CurrentCodeVersion;  // the layout, and the rules that made the maze
    // The digest of the mask the maze's cells follow (MaskDigest of
    // grids/square_mask.h, 1 to 2^20 - 1), 0 for none: a code of this
    // version only, which then holds five symbols more.
    std::uint32_t mask = 0;
    // The grid's shape, its place in the table of shapes (grids/shaped_maze.h's
    // Shapes), 0 to 15: 0, the square, in every code before shapes; a code
    // of another shape, of this version only, holds it in a symbol more
    // (which a mask's digest shares).
    int shape = 0;
    friend bool operator==(const MazeCode&, const MazeCode&) = default;
};

inline constexpr int MaxCodeSide = 3 + 4095;

// The code as text: symbols of 32 (digits and capital letters without I, L,
// O and U) in groups of four joined by "-", in the layout of the code's
// version, the check symbols last. Small seeds and numbers give short codes.
// Throws std::invalid_argument for a field out of its range.
std::string EncodeMazeCode(const MazeCode& code);

// The fields of the text with its version, or nothing when it is not a
// code: a symbol that does not belong, a check that does not match, fields
// that do not add up. Letters may be small; "-" and spaces are ignored; O
// is read as 0 and I and L as 1, the way they are often misread.
std::optional<MazeCode> DecodeMazeCode(std::string_view text);

}  // namespace maze
