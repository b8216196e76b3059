// The writers as the benchmarks call them: a maze's metafile or SVG in
// memory, or saved through the file layer, by each writer's one prepare.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "maze/drawing.h"
#include "maze/grid.h"
#include "maze/metafile.h"
#include "maze/save_file.h"
#include "maze/svg.h"
#include "maze/writer.h"

namespace bench {

inline std::vector<std::uint8_t> EncodeMetafile(const maze::TMaze& grid, std::uint32_t wallColour) {
    return maze::EncodePrepared(*maze::PrepareMazeMetafile({grid, {wallColour}, nullptr, {}}));
}

inline void SaveMetafile(const maze::TMaze& grid, const std::string& fileName, std::uint32_t wallColour) {
    maze::SavePrepared(*maze::PrepareMazeMetafile({grid, {wallColour}, nullptr, {}}), maze::OpenFile, fileName);
}

inline std::string EncodeSvg(const maze::MazePicture& picture) {
    const std::vector<std::uint8_t> bytes = maze::EncodePrepared(*maze::PrepareMazeSvg(picture));
    return {bytes.begin(), bytes.end()};
}

inline void SaveSvg(const maze::MazePicture& picture, const std::string& fileName) {
    maze::SavePrepared(*maze::PrepareMazeSvg(picture), maze::OpenFile, fileName);
}

}  // namespace bench
