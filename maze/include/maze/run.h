// The creation run: one press of the create button.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "maze/metafile.h"
#include "maze/moment.h"

namespace maze {

inline constexpr const char* CompletionMessage = "作成しました。";

// The 14-digit stamp yyyymmddhhnnss of the moment.
std::string FormatTimeStamp(const Moment& moment);

// The i-th file of a run: the base name, "_", i in at least two digits, ".wmf".
std::string MazeFileName(const std::string& baseName, int number);

// The folder of a path: everything up to and including its last separator
// (or a drive colon on Windows); empty when it has none.
std::string FolderOf(const std::string& path);

// A folder's name as a run's output folder: with a separator added unless it
// ends with one. On Windows a bare drive ("C:") stays as it is, meaning the
// current folder of that drive, not its root.
std::string AsOutputFolder(const std::string& folder);

// The folder that holds the running executable, ending with its separator:
// where the window writes its mazes. Throws EExecutableFolderUnknown when
// the system cannot say where the executable is.
std::string ExecutableFolder();

// The application's title when the executable's path, from which the title
// is derived, is unknown.
inline constexpr const char* FallbackTitle = "mazemaker";

// Calls f(i) for i = first, first + 1, ..., last in turn, none when last is
// below first; well defined up to last = INT_MAX, where i + 1 would overflow.
template <class F>
void ForEachNumber(int first, int last, F&& f) {
    if (last < first) return;
    for (int i = first;; ++i) {
        f(i);
        if (i == last) break;
    }
}

// What a run needs of its surroundings. Empty members take the defaults.
struct RunEnvironment {
    // The generator's seed; by default the UTC time of day in milliseconds.
    std::function<std::uint64_t()> seed;
    // Shows the completion message and returns once the user has seen it;
    // by default nothing is shown.
    std::function<void(const std::string&)> showMessage;
    // The reference device, read anew for every maze; by default 96 pixels
    // per inch.
    std::function<ReferenceDevice()> referenceDevice;
};

// Carves count mazes of height rows and width columns, saves each into the
// output folder (which ends with its separator) under the moment's stamp and
// its number, then shows the completion message. The generator is seeded
// once, before the first maze. An error ends the run at the maze where it
// arose and passes to the caller; files already written stay. Memory that
// cannot be had raises EMazeOutOfMemory before that maze's file is created.
void CreateMazes(int width, int height, int count, std::uint32_t wallColour, const std::string& outputFolder,
                 const Moment& moment, const RunEnvironment& environment = {});

}  // namespace maze
