// Writing a maze as an SVG picture.
#pragma once

#include <cstddef>
#include <memory>

#include "maze/drawing.h"
#include "maze/message.h"
#include "maze/writer.h"

namespace maze {

// Why a maze of rows x columns cannot be an SVG here: more cells a side
// than the metafile takes. Empty when it fits.
Message SvgRefusal(int rows, int columns);

// The most bytes of one path's commands or one polyline's points, so that
// every SVG reader takes them: libxml2 reads no attribute of 10,000,000 bytes
// or more, and with its own limits none of a file of attributes of 1,000,000
// bytes beyond its first 10,000,000 bytes.
inline constexpr std::size_t MaxSvgAttribute = 100'000;

// The picture as an SVG with all its memory had, to be streamed in blocks
// of at most blockSize bytes: one <svg> whose width and height in
// millimetres are the picture's physical size on the reference device and
// whose viewBox is the picture in units; the walls paths of absolute moves
// and lines, stroked in the wall colour with square caps so that corners
// close, no fill, each path's commands fewer than MaxSvgAttribute bytes; the
// marks; and over them, for an answer, polylines in the answer colour, each
// starting where the one before ends, with fewer than MaxSvgAttribute bytes
// of points. Throws EMazeTooLarge beyond SvgRefusal's sizes, std::bad_alloc.
std::unique_ptr<PreparedPicture> PrepareMazeSvg(const MazePicture& picture, std::size_t blockSize = WriteBlockSize);

}  // namespace maze
