// What every picture writer shares, below the table of formats: the settings
// some formats read, the prepared picture each writer makes, the one save
// path through a sink, the block size, and the side limit of the metafile
// that the SVG keeps to as well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "maze/drawing.h"
#include "maze/message.h"
#include "maze/sink.h"

namespace maze {

// Pixels per inch at which a picture unit is one pixel.
inline constexpr int ReferenceDpi = 96;

// Settings that only some formats read; the others ignore them.
struct FormatOptions {
    int dpi = ReferenceDpi;    // raster formats: the picture's units scaled by dpi / 96
    bool transparent = false;  // raster formats: else a white background
};

// A picture's writer once it holds all the memory it needs: what is left is
// to stream the file's bytes into a sink, in blocks of bounded size.
class PreparedPicture {
public:
    virtual ~PreparedPicture() = default;
    virtual void WriteTo(Sink& sink) = 0;
};

// The largest block a writer hands its sink at once: no file is held in
// memory whole.
inline constexpr std::size_t WriteBlockSize = std::size_t{1} << 20;

// The one save path of every writer: the picture comes prepared, its memory
// had, before the opener is asked for the file's sink; then it is streamed
// into the sink, which is closed. A picture whose memory cannot be had thus
// leaves no file behind, and an earlier file of that name as it was.
void SavePrepared(PreparedPicture& picture, const Opener& open, const std::string& fileName);

// The prepared picture's bytes in memory, for the tests and the page.
std::vector<std::uint8_t> EncodePrepared(PreparedPicture& picture);

// The most cells a side whose picture fits the metafile's signed 16-bit
// coordinates; the SVG keeps to it, so that a maze fits both or neither.
inline constexpr int MetafileMaxSide = 32767 / CellSize;

// The reason given for a maze of rows x columns with a side beyond
// MetafileMaxSide.
Message MaxSideRefusal(int rows, int columns);

}  // namespace maze
