// A maze's metafile as the suites make it: in memory, or into a file through
// the file layer, by the writer's one prepare.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "maze/drawing.h"
#include "maze/grid.h"
#include "maze/metafile.h"
#include "maze/save_file.h"
#include "maze/writer.h"

namespace test {

inline std::vector<std::uint8_t> EncodeMetafile(const maze::MazePicture& picture) {
    return maze::EncodePrepared(*maze::PrepareMazeMetafile(picture));
}

inline std::vector<std::uint8_t> EncodeMetafile(const maze::TMaze& grid, std::uint32_t wallColour = 0,
                                                const maze::ReferenceDevice& device = {}) {
    return EncodeMetafile(maze::MazePicture{grid, {wallColour}, nullptr, device});
}

inline void SaveMetafile(const maze::MazePicture& picture, const std::string& fileName) {
    maze::SavePrepared(*maze::PrepareMazeMetafile(picture), maze::OpenFile, fileName);
}

inline void SaveMetafile(const maze::TMaze& grid, const std::string& fileName, std::uint32_t wallColour = 0,
                         const maze::ReferenceDevice& device = {}) {
    SaveMetafile(maze::MazePicture{grid, {wallColour}, nullptr, device}, fileName);
}

}  // namespace test
