// The ways to carve a maze: the general ones are written against a grid's
// description (grids/description.h), the square grid's RectGrid first.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "maze/grid.h"
#include "maze/grids/square_grid.h"
#include "maze/random.h"

namespace maze {

enum class Algorithm {
    Backtracker,
    Prim,
    Kruskal,
    Wilson,
    AldousBroder,
    HuntAndKill,
    GrowingTree,
    Sidewinder,
    BinaryTree,
    Eller,
};

// Every algorithm, in the order of AlgorithmNames().
inline constexpr Algorithm Algorithms[] = {
    Algorithm::Backtracker, Algorithm::Prim,       Algorithm::Kruskal,    Algorithm::Wilson, Algorithm::AldousBroder,
    Algorithm::HuntAndKill, Algorithm::GrowingTree, Algorithm::Sidewinder, Algorithm::BinaryTree, Algorithm::Eller,
};

// The console's names: "backtracker", "prim", ..., "eller".
std::span<const std::string_view> AlgorithmNames();
std::string_view AlgorithmName(Algorithm algorithm);
std::optional<Algorithm> AlgorithmByName(std::string_view name);

// A carving with its settings. newestIn64 is the growing tree's: out of 64
// choices, how many take the newest cell of its list rather than a random
// one (32: half and half; 64 carves as the depth-first walk does, 0 much as
// the frontier of prim).
struct Carving {
    Algorithm algorithm = Algorithm::Backtracker;
    unsigned newestIn64 = 32;
    // When not 0 (prim and the growing tree only), the longest straight line
    // of cells, its corner cells included, that any way from a cell to the
    // carving's start may hold: see carve::Lines.
    unsigned longestStraight = 0;
    // Prim's only: first a short way from the entrance's cell to the exit's,
    // off the outer ring but for its ends and within the cap on lines (see
    // ShortWay), then prim's from every cell of it.
    bool shortWayFirst = false;
};

// Sizes, fills and carves the grid as MakeMaze does, with the carving
// given, then opens the exit. Every draw comes from the source. The
// backtracker is MakeMaze's own walk, draw for draw. Throws InvalidMazeSize
// as MakeMaze does.
void MakeMazeWith(TMaze& grid, int rows, int columns, const Carving& carving, TRandom& source);

// The same from the process-wide generator.
void MakeMaze(TMaze& grid, int rows, int columns, const Carving& carving);

}  // namespace maze

#include "maze/carvings.inl"
