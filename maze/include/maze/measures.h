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
};

// Measures a finished maze (the answer path as FindAnswerPath finds it).
MazeMeasures MeasureMaze(const TMaze& grid);

inline constexpr int MinRating = 1;
inline constexpr int MaxRating = 5;

// How hard the maze is, relative to its size, from 0 up: see the README.
double DifficultyScore(const MazeMeasures& measures, int rows, int columns);

// The scores from which ratings 2, 3, 4 and 5 begin: see the README for how
// they were set on the carvings' measured spread.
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

// The growing tree's first share of newest cells for each rating, the step
// by which a miss moves it, and how many carvings a rated maze may take.
inline constexpr unsigned StartNewestIn64[] = {0, 4, 24, 48, 64};
inline constexpr unsigned NewestStep = 4;
inline constexpr int MaxCarvings = 1000;

struct RatedMaze {
    TRandom carvedFrom;  // the source just before the carving that made it
    MazeMeasures measures;
    int rating = 0;
    Carving carving;  // the one that made it
    int carvings = 0;  // made to find it, this one included
};

// Carves the grid again and again from the source until the maze rates as
// asked: the same source state, the same mazes. Throws
// std::invalid_argument when RatingPossible says no, std::runtime_error
// after MaxCarvings carvings.
RatedMaze MakeRatedMaze(TMaze& grid, int rows, int columns, int rating, TRandom& source);

// "★★★☆☆": the rating as five stars, filled up to it.
std::string RatingStars(int rating);


}  // namespace maze
