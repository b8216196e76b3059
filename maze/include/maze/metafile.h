// Writing a maze as a placeable Windows Metafile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "maze/drawing.h"
#include "maze/grid.h"
#include "maze/message.h"
#include "maze/writer.h"

namespace maze {

inline constexpr std::size_t PlaceableHeaderSize = 22;

// The 22-byte placeable header for a picture of the given size in units.
std::array<std::uint8_t, PlaceableHeaderSize> EncodePlaceableHeader(int pictureWidth, int pictureHeight,
                                                                    const ReferenceDevice& device);

// Length in 16-bit words of the standard metafile that carries the maze.
std::size_t MetafileBodyWords(const TMaze& grid);

// The same for the picture: the maze, and the answer's pen and polyline
// when it has one.
std::size_t MetafileBodyWords(const MazePicture& picture);

// Why a maze of rows x columns cannot be a metafile on the default device
// (a side beyond MetafileMaxSide); empty when it fits.
Message MetafileRefusal(int rows, int columns);

// The picture as a metafile, with its one block's buffer had, to be
// streamed in blocks of at most WriteBlockSize bytes: the placeable header,
// then the walls with a pen of the wall width, then, for an answer, a
// second pen in the answer colour and the answer polyline over them, then
// the marks. Throws InvalidMazeSize for a grid below 3 x 3, EMazeTooLarge
// when the picture does not fit the format's signed 16-bit fields on its
// device, std::bad_alloc.
std::unique_ptr<PreparedPicture> PrepareMazeMetafile(const MazePicture& picture);

}  // namespace maze
