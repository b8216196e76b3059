// Drawing a maze as line segments and writing it as a placeable Windows
// Metafile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "maze/drawing.h"
#include "maze/formats.h"
#include "maze/message.h"
#include "maze/grid.h"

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

// The most cells a side whose picture fits the format's signed 16-bit
// coordinates.
inline constexpr int MetafileMaxSide = 32767 / CellSize;

// The reason given for a maze of rows x columns with a side beyond
// MetafileMaxSide, in the metafile and in the formats that share its limit.
Message MaxSideRefusal(int rows, int columns);

// Why a maze of rows x columns cannot be a metafile on the default device;
// empty when it fits.
Message MetafileRefusal(int rows, int columns);

// Throws EMazeTooLarge when the maze's picture does not fit the format's
// signed 16-bit fields on this device.
void CheckMetafileFits(const TMaze& grid, const ReferenceDevice& device);

// The whole file: placeable header and standard metafile body.
std::vector<std::uint8_t> EncodeMazeMetafile(const TMaze& grid, std::uint32_t wallColour,
                                             const ReferenceDevice& device = {});

// The largest block SaveMazeMetafile encodes and writes at once: the file
// is never held in memory whole.
inline constexpr std::size_t WriteBlockSize = std::size_t{1} << 20;

// Draws the maze with the wall colour (0x00BBGGRR) and writes it to the file
// in blocks of at most WriteBlockSize bytes, replacing any file of that name.
// Throws EMazeTooLarge before opening, std::bad_alloc before creating the
// file, EFCreateError when the file cannot be created, EWriteError when a
// write or the close fails (the bytes written before stay).
void SaveMazeMetafile(const TMaze& grid, const std::string& fileName, std::uint32_t wallColour,
                      const ReferenceDevice& device = {});

// The picture as a metafile: the walls with a pen of the wall width, then,
// for an answer, a second pen in the answer colour and the answer polyline
// over them. With the default style and no answer these are the bytes of
// the function above.
std::vector<std::uint8_t> EncodeMazeMetafile(const MazePicture& picture);
// Through the file layer (save_file.cpp).
void SaveMazeMetafile(const MazePicture& picture, const std::string& fileName);

// The picture with its one block's buffer had, to be streamed in blocks of
// at most WriteBlockSize bytes. Throws EMazeTooLarge, std::bad_alloc.
std::unique_ptr<PreparedPicture> PrepareMazeMetafile(const MazePicture& picture);

}  // namespace maze
