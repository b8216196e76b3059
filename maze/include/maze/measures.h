// Measures of a finished maze, and the rating of its difficulty from them.
#pragma once

#include <string>

#include "maze/carvings.h"
#include "maze/grid.h"

namespace maze {

struct MazeMeasures {
    int cells = 0;            // interior cells
    int answerLength = 0;     // cells of the answer path, entrance and exit cells included
    double answerShare = 0;   // answerLength over cells
    int deadEnds = 0;         // cells with one opening; the entrance and the exit count as openings
    double deadEndShare = 0;  // deadEnds over cells
    int decisionPoints = 0;   // cells of the answer path with three or more openings
    int turns = 0;            // changes of direction along the path, which enters moving east and leaves so
    int longestDeadEnd = 0;   // cells of the longest branch off the answer path
    double ringShare = 0;     // of the answer's cells, the share on the outer ring of cells (beside the border)
    int longestStraight = 0;  // the most cells of the answer in one straight line, its corner cells included
};

// Measures a finished maze (the answer path as FindAnswerPath finds it).
MazeMeasures MeasureMaze(const TMaze& grid);

// The answer's measures alone, without the search of every branch that the
// dead ends' measures take (a tenth of the time at 300 x 300): cells, answerLength and answerShare, decisionPoints,
// turns, ringShare and longestStraight as MeasureMaze has them; the dead
// ends' measures 0.
MazeMeasures MeasureAnswer(const TMaze& grid);

inline constexpr int MinRating = 1;
inline constexpr int MaxRating = 5;

// How hard the maze is, relative to its size, from 0 up: see docs/mazegen.md.
double DifficultyScore(const MazeMeasures& measures, int rows, int columns);

// The scores from which ratings 2, 3, 4 and 5 begin: see docs/mazegen.md for
// how they were set on the carvings' measured spread.
inline constexpr double RatingBounds[] = {0.05, 0.15, 0.30, 0.45};

// The rating from 1 (easy) to 5 (hard) of a score.
int RateScore(double score);

inline int RateMaze(const MazeMeasures& measures, int rows, int columns) {
    return RateScore(DifficultyScore(measures, rows, columns));
}

// Every rating can be had from this many rows and columns (border
// included) up; below it only rating 1 is promised.
inline constexpr int RatedSide = 10;
bool RatingPossible(int rating, int rows, int columns);

// How a rated maze is made. Each maze code records the scheme that made its
// maze, so that a code keeps making the same maze.
enum class RatingScheme {
    // 1.1.0's: the answer's length alone decides; the binary tree for rating
    // 1, the depth-first walk for 5, the growing tree tuned between them.
    LengthOnly,
    // This version's: every maze also a puzzle (IsPuzzle), carved with its
    // straight lines capped: prim's from a short way drawn first for rating
    // 1, the growing tree for 2 to 5.
    Puzzle,
};

// What makes a maze a puzzle, from RatedSide rows and columns up: an answer
// on the outer ring of cells for at most half its cells, and in no straight
// line of more than MaxStraight cells. Smaller mazes are always taken.
inline constexpr double MaxRingShare = 0.5;
inline constexpr int MaxStraight = 10;
bool IsPuzzle(const MazeMeasures& measures, int rows, int columns);

// The growing tree's first share of newest cells for each rating, the step
// by which a miss moves it, and how many carvings a rated maze may take:
// LengthOnly's, and Puzzle's (whose rating 1 is prim's, which has none).
inline constexpr unsigned StartNewestIn64[] = {0, 4, 24, 48, 64};
inline constexpr unsigned PuzzleNewestIn64[] = {0, 24, 40, 60, 64};
inline constexpr unsigned NewestStep = 4;
inline constexpr int MaxCarvings = 1000;

struct RatedMaze {
    TRandom carvedFrom;  // the source just before the carving that made it
    // MeasureMaze's with RatingScheme::LengthOnly, MeasureAnswer's with Puzzle.
    MazeMeasures measures;
    int rating = 0;
    Carving carving;  // the one that made it
    int carvings = 0;  // made to find it, this one included
};

// Carves the grid again and again from the source until the maze rates as
// asked (and, with RatingScheme::Puzzle, is a puzzle): the same source
// state, the same mazes. Throws std::invalid_argument when RatingPossible
// says no, ERatingNotFound after MaxCarvings carvings.
RatedMaze MakeRatedMaze(TMaze& grid, int rows, int columns, int rating, TRandom& source,
                        RatingScheme scheme = RatingScheme::Puzzle);

// "★★★☆☆": the rating as five stars, filled up to it.
std::string RatingStars(int rating);


}  // namespace maze
