// The code printed beside a maze, from which the same maze is made again:
// everything that decides the maze, written in a few groups of letters and
// digits with a check character at the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace maze {

// What decides one maze of a run.
struct MazeCode {
    int width = 10;   // columns, border ring included, 3 to MaxCodeSide
    int height = 10;  // rows, likewise
    int algorithm = 0;        // the carving's place in the table of carvings, 0 to 31
    int newestIn64 = 32;      // the carving's setting, 0 to 64
    int difficulty = 0;       // 0 (none asked) to 7
    std::uint64_t seed = 0;   // the run's seed
    int number = 1;           // the maze's number in the run, 1 or more
    friend bool operator==(const MazeCode&, const MazeCode&) = default;
};

inline constexpr int MaxCodeSide = 3 + 4095;

// The code as text: symbols of 32 (digits and capital letters without I, L,
// O and U) in groups of four joined by "-", the last symbol a check over
// all the others. Small seeds and numbers give short codes. Throws
// std::invalid_argument for a field out of its range.
std::string EncodeMazeCode(const MazeCode& code);

// The fields of the text, or nothing when it is not a code: a symbol that
// does not belong, a check that does not match, fields that do not add up.
// Letters may be small; "-" and spaces are ignored; O is read as 0 and I
// and L as 1, the way they are often misread.
std::optional<MazeCode> DecodeMazeCode(std::string_view text);

}  // namespace maze
