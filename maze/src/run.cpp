#include "maze/run.h"

#include <cstdio>
#include <new>

#include "maze/errors.h"
#include "maze/grid.h"
#include "maze/platform.h"
#include "maze/random.h"

namespace maze {

std::string FormatTimeStamp(const Moment& m) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", m.year, m.month, m.day, m.hour,
                                     m.minute, m.second);
    return {text, static_cast<std::size_t>(length)};
}

std::string MazeFileName(const std::string& baseName, int number) {
    char suffix[32];
    const int length = std::snprintf(suffix, sizeof suffix, "_%2.2d.wmf", number);
    return baseName + std::string(suffix, static_cast<std::size_t>(length));
}

std::string FolderOf(const std::string& path) {
#ifdef _WIN32
    const auto cut = path.find_last_of("\\/:");
#else
    const auto cut = path.find_last_of('/');
#endif
    // UTF-8 continuation bytes never equal an ASCII separator, so a byte
    // search is safe for any name.
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string AsOutputFolder(const std::string& folder) {
    if (folder.empty() || folder.back() == PathSeparator || folder.back() == '/') return folder;
#ifdef _WIN32
    if (folder.size() == 2 && folder[1] == ':') return folder;
#endif
    return folder + PathSeparator;
}

std::string ExecutableFolder() {
    const std::string folder = FolderOf(ExecutablePath());
    if (folder.empty()) throw EExecutableFolderUnknown();
    return folder;
}

void CreateMazes(int width, int height, int count, std::uint32_t wallColour, const std::string& outputFolder,
                 const Moment& moment, const RunEnvironment& environment) {
    const std::string baseName = outputFolder + FormatTimeStamp(moment);
    ProcessRandom().Seed(environment.seed ? environment.seed() : UtcMillisecondsOfDay());
    {
        TMaze grid;
        ForEachNumber(1, count, [&](int i) {
            try {
                MakeMaze(grid, height, width);
                const std::string fileName = MazeFileName(baseName, i);
                SaveMazeMetafile(grid, fileName, wallColour,
                                 environment.referenceDevice ? environment.referenceDevice() : ReferenceDevice{});
            } catch (const std::bad_alloc&) {
                // The grid and the writer's buffer are had before the file is
                // created, so no empty file is left behind.
                throw EMazeOutOfMemory(height, width);
            }
        });
    }  // the grid is released before the message, and on any error
    if (environment.showMessage) environment.showMessage(CompletionMessage);
}

}  // namespace maze
