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

std::string MazeFileName(const std::string& baseName, int number) { return MazeFileName(baseName, number, ".wmf"); }

std::string MazeFileName(const std::string& baseName, int number, std::string_view ending) {
    char suffix[32];
    const int length = std::snprintf(suffix, sizeof suffix, "_%2.2d", number);
    return baseName + std::string(suffix, static_cast<std::size_t>(length)) + std::string(ending);
}

namespace {

// Refuses the run, before any file is opened, when something already stands
// at one of the names it would write.
void CheckNamesFree(const RunSettings& settings, const std::string& baseName, const std::string& answerEnding) {
    if (settings.count < 1) return;
    if (settings.document) return CheckNameFree(baseName + settings.format.suffix);
    ForEachNumber(1, settings.count, [&](int i) {
        CheckNameFree(MazeFileName(baseName, i, settings.format.suffix));
        if (settings.answers) CheckNameFree(MazeFileName(baseName, i, answerEnding));
    });
}

}  // namespace

void RunMazes(const RunSettings& settings, const std::string& outputFolder, const Moment& moment,
              const RunEnvironment& environment) {
    const std::string baseName = outputFolder + (settings.baseName.empty() ? FormatTimeStamp(moment) : settings.baseName);
    const std::string answerEnding = std::string(AnswerInfix) + settings.format.suffix;
    if (settings.replace == Replace::No) CheckNamesFree(settings, baseName, answerEnding);
    ProcessRandom().Seed(environment.seed ? environment.seed() : UtcMillisecondsOfDay());
    {
        // The document's file is created before the first maze, as a file per
        // maze would be; a run of no maze writes none.
        const std::unique_ptr<RunDocument> document =
            settings.document && settings.count >= 1 ? settings.document(baseName + settings.format.suffix) : nullptr;
        TMaze grid;
        ForEachNumber(1, settings.count, [&](int i) {
            try {
                MakeMaze(grid, settings.height, settings.width);
                if (document) {
                    document->AddMaze(grid, i);
                    return;
                }
                MazePicture picture{grid, settings.style, nullptr,
                                    environment.referenceDevice ? environment.referenceDevice() : ReferenceDevice{}};
                settings.format.save(picture, MazeFileName(baseName, i, settings.format.suffix));
                if (settings.answers) {
                    const std::vector<PicturePoint> answer = AnswerPolyline(grid, FindAnswerPath(grid));
                    picture.answer = &answer;
                    settings.format.save(picture, MazeFileName(baseName, i, answerEnding));
                }
            } catch (const std::bad_alloc&) {
                // The grid and the metafile writer's buffer are had before the
                // file is created, so no empty file is left behind.
                throw EMazeOutOfMemory(settings.height, settings.width);
            }
        });
        if (document) document->Finish();
    }  // the grid is released before the message, and on any error
    if (environment.showMessage) environment.showMessage(CompletionMessage);
}

void CreateMazes(int width, int height, int count, std::uint32_t wallColour, const std::string& outputFolder,
                 const Moment& moment, const RunEnvironment& environment) {
    RunSettings settings;
    settings.width = width;
    settings.height = height;
    settings.count = count;
    settings.style.wallColour = wallColour;
    RunMazes(settings, outputFolder, moment, environment);
}

}  // namespace maze
