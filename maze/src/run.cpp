#include "maze/run.h"

#include <cstdio>
#include <new>
#include <stdexcept>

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

// The sink of the run's first file, handed to its writer while the run
// itself keeps the file, and with it the file's lock, until its end.
class BorrowedSink : public Sink {
public:
    explicit BorrowedSink(Sink& sink) : sink_(sink) {}
    void Write(const void* data, std::size_t size) override { sink_.Write(data, size); }
    void Close() override { sink_.Close(); }

private:
    Sink& sink_;
};

}  // namespace

std::string RunBaseName(const RunSettings& settings, const std::string& outputFolder, const Moment& moment) {
    return outputFolder + (settings.baseName.empty() ? FormatTimeStamp(moment) : settings.baseName);
}

void RunMazesThrough(const Opener& files, const RunSettings& settings, const std::string& outputFolder,
                     const Moment& moment, const RunEnvironment& environment) {
    const std::string baseName = RunBaseName(settings, outputFolder, moment);
    const PictureFormat& format = *settings.format;
    const std::string answerEnding = std::string(AnswerInfix) + std::string(format.suffix);
    std::unique_ptr<Sink> firstFile;
    const Opener open = [&](const std::string& fileName) -> std::unique_ptr<Sink> {
        std::unique_ptr<Sink> sink = files(fileName);
        if (firstFile) return sink;
        sink->KeepLock();
        firstFile = std::move(sink);
        return std::make_unique<BorrowedSink>(*firstFile);
    };
    const auto outOfMemory = [&] { return EMazeOutOfMemory(settings.height, settings.width); };
    ProcessRandom().Seed(environment.seed ? environment.seed() : UtcMillisecondsOfDay());
    {
        std::unique_ptr<RunDocument> document;
        if (settings.booklet && settings.count >= 1) {
            if (!format.booklet) throw std::invalid_argument(std::string(format.name) + " makes no booklet");
            const BookletSettings booklet{*settings.booklet, settings.answers, settings.style, FormatTimeStamp(moment)};
            try {
                document = format.booklet(booklet, open, baseName + std::string(format.suffix));
            } catch (const std::bad_alloc&) {
                throw outOfMemory();
            }
        }
        TMaze grid;
        ForEachNumber(1, settings.count, [&](int i) {
            try {
                const TRandom carvedFrom = ProcessRandom();
                MakeMaze(grid, settings.height, settings.width);
                if (document) {
                    document->AddMaze(grid, i, carvedFrom);
                    return;
                }
                MazePicture picture{grid, settings.style, nullptr,
                                    environment.referenceDevice ? environment.referenceDevice() : ReferenceDevice{}};
                SavePicture(format, picture, settings.formatOptions, open, MazeFileName(baseName, i, format.suffix));
                if (settings.answers) {
                    const std::vector<PicturePoint> answer = AnswerPolyline(grid, FindAnswerPath(grid));
                    picture.answer = &answer;
                    SavePicture(format, picture, settings.formatOptions, open, MazeFileName(baseName, i, answerEnding));
                }
            } catch (const std::bad_alloc&) {
                // Every writer has its memory before it opens its file, so
                // no empty file is left behind.
                throw outOfMemory();
            }
        });
        // The document carves its mazes again if it needs them.
        grid.Clear();
        try {
            if (document) document->Finish();
        } catch (const std::bad_alloc&) {
            throw outOfMemory();
        }
    }  // the grid is released before the message, and on any error
    // The run ends when its message is seen; its first file stays held until
    // then, so that no other run takes its names meanwhile.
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
