// Writing a maze as an SVG picture.
#pragma once

#include <string>

#include "maze/drawing.h"

namespace maze {

// The whole file: one <svg> whose width and height in millimetres are the
// picture's physical size on the reference device and whose viewBox is the
// picture in units; the walls one path of absolute moves and lines, stroked
// in the wall colour with square caps so that corners close, no fill; and
// over them, for an answer, one polyline in the answer colour.
std::string EncodeMazeSvg(const MazePicture& picture);

// Writes the picture to the file, replacing any file of that name. Throws
// EFCreateError when the file cannot be created, EWriteError when a write
// or the close fails.
void SaveMazeSvg(const MazePicture& picture, const std::string& fileName);

}  // namespace maze
