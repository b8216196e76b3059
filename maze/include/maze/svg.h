// Writing a maze as an SVG picture.
#pragma once

#include <memory>

#include "maze/drawing.h"
#include "maze/message.h"
#include "maze/writer.h"

namespace maze {

// Why a maze of rows x columns cannot be an SVG here: more cells a side
// than the metafile takes. Empty when it fits.
Message SvgRefusal(int rows, int columns);

// The picture as an SVG with all its memory had, to be streamed in blocks
// of at most WriteBlockSize bytes: one <svg> whose width and height in
// millimetres are the picture's physical size on the reference device and
// whose viewBox is the picture in units; the walls one path of absolute
// moves and lines, stroked in the wall colour with square caps so that
// corners close, no fill; the marks; and over them, for an answer, one
// polyline in the answer colour. Throws EMazeTooLarge beyond SvgRefusal's
// sizes, std::bad_alloc.
std::unique_ptr<PreparedPicture> PrepareMazeSvg(const MazePicture& picture);

}  // namespace maze
