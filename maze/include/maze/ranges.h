// The ranges of a run's numbers, as every front end offers them: mazegen's
// options and the page's fields take them from here.
#pragma once

#include "maze/booklet_layout.h"
#include "maze/metafile.h"

namespace maze {

// A maze's sides, in cells, border ring included. The largest is the
// metafile's: its coordinates are signed 16-bit.
inline constexpr int MinSide = 3;
inline constexpr int MaxSide = MetafileMaxSide;
// Walls wider than half a cell would close the corridors.
inline constexpr int MaxWallWidth = 7;
// A raster format's pixels per inch.
inline constexpr int MinDpi = 10;
inline constexpr int MaxDpi = 2400;
// A booklet's cells and walls on the page, in millimetres; the smallest
// cell is the booklet layout's MinCellMm. Walls asked thinner than the
// layout's MinPrintedWallMm are drawn so, down to this.
inline constexpr double MaxCellMm = 100;
inline constexpr double MinWallMm = 0.1;
inline constexpr double MaxWallMm = 20;

}  // namespace maze
