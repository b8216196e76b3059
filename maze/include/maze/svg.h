// Writing a maze as an SVG picture.
#pragma once

#include <memory>
#include <string>

#include "maze/drawing.h"
#include "maze/formats.h"
#include "maze/message.h"

namespace maze {

// The whole file: one <svg> whose width and height in millimetres are the
// picture's physical size on the reference device and whose viewBox is the
// picture in units; the walls one path of absolute moves and lines, stroked
// in the wall colour with square caps so that corners close, no fill; and
// over them, for an answer, one polyline in the answer colour.
// Throws EMazeTooLarge beyond SvgRefusal's sizes.
std::string EncodeMazeSvg(const MazePicture& picture);

// Why a maze of rows x columns cannot be an SVG here: more cells a side
// than the metafile takes. Empty when it fits.
Message SvgRefusal(int rows, int columns);

// The same picture with all its memory had, to be streamed in blocks of at
// most WriteBlockSize bytes. Throws EMazeTooLarge, std::bad_alloc.
std::unique_ptr<PreparedPicture> PrepareMazeSvg(const MazePicture& picture);

// Writes the picture to the file (save_file.cpp), replacing any file of that
// name. Throws EMazeTooLarge and std::bad_alloc before the file is opened,
// EFCreateError when it cannot be created, EWriteError when a write or the
// close fails.
void SaveMazeSvg(const MazePicture& picture, const std::string& fileName);

}  // namespace maze
