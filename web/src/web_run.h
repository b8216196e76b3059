// The creation run of the page: mazegen's run with its files kept in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "maze/drawing.h"
#include "maze/moment.h"
#include "maze/png_raster.h"
#include "maze/run.h"

namespace maze::web {

enum class WebFormat { Wmf, Svg, Json, Png };

// What the page asks for, in mazegen's terms: the run's settings but its
// format, which the page names; the moment names the files.
struct WebSettings {
    RunSettings run;
    WebFormat format = WebFormat::Wmf;
    std::uint64_t seed = 0;
    Moment moment;
};

// A PNG as the core rasters it, for the page to encode: its size, its
// palette, its dpi and title, and its scanlines (PackPngScanlines') drawn a
// band of rows at a time and handed to a function, only when asked.
struct WebPng {
    PictureSize pixels;
    PngPalette palette;
    int dpi = ReferenceDpi;
    std::string title;
    std::function<void(const std::function<void(std::span<const std::uint8_t>)>&)> scanlines;
};

// One file of the run. WMF, SVG and JSON come with their bytes, valid only while
// onFile runs; a PNG with the maze's wall runs (in cells), its answer
// polyline and its arrows (in picture units), which are what the picture is
// made of and what the page's views draw, and with its raster.
struct WebFile {
    std::string name;
    std::span<const std::uint8_t> bytes;
    int rows = 0;
    int columns = 0;
    std::vector<std::int32_t> runs;  // x0, y0, x1, y1 for each run
    std::vector<double> answer;      // x, y for each corner
    std::vector<double> marks;       // x, y for each corner of the two arrows, one after the other
    const WebPng* png = nullptr;
};

// Runs the run of the settings (RunMazesInto), handing each file to onFile
// as soon as it is made: every maze's files as soon as it is carved, the
// table of measures at the end; the run's errors pass to the caller.
void RunWebMazes(const WebSettings& settings, const std::function<void(const WebFile&)>& onFile);

}  // namespace maze::web
