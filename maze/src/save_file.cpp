// The save path into files: the one place where the run meets the file
// layer. A build without files leaves this out and opens sinks of its own.
#include "maze/save_file.h"

#include "maze/formats.h"
#include "maze/platform.h"

namespace maze {

namespace {

class FileSink : public Sink {
public:
    FileSink(const std::string& fileName, Replace replace) : file_(fileName, replace) {}

    void Write(const void* data, std::size_t size) override { file_.Write(data, size); }
    void Close() override { file_.Close(); }
    void KeepLock() override { lock_ = file_.KeepLock(); }

private:
    OutputFile file_;
    FileLock lock_;  // released after the file is closed, with the sink
};

// Refuses the run, before any file is opened, when something already stands
// at one of the names it would write.
void CheckNamesFree(const RunSettings& settings, const std::string& baseName, const std::string& answerEnding) {
    if (settings.count < 1) return;
    const std::string suffix(settings.format->suffix);
    if (settings.stats) CheckNameFree(baseName + std::string(StatsSuffix));
    if (settings.booklet && settings.answers && settings.answersFile)
        CheckNameFree(baseName + std::string(AnswersBookletInfix) + suffix);
    if (settings.booklet) return CheckNameFree(baseName + suffix);
    ForEachNumber(1, settings.count, [&](int i) {
        CheckNameFree(MazeFileName(baseName, i, suffix));
        if (settings.answers) CheckNameFree(MazeFileName(baseName, i, answerEnding));
    });
}

// Refuses the run, before any file is opened, when a name it would write is
// too long for its folder: of each kind of file the longest, the last
// maze's having the most digits.
void CheckNamesFit(const RunSettings& settings, const std::string& baseName, const std::string& answerEnding) {
    if (settings.count < 1) return;
    const std::string suffix(settings.format->suffix);
    if (settings.stats) CheckNameFits(baseName + std::string(StatsSuffix));
    if (settings.booklet) return CheckNameFits(baseName + suffix);
    CheckNameFits(MazeFileName(baseName, settings.count, suffix));
    if (settings.answers) CheckNameFits(MazeFileName(baseName, settings.count, answerEnding));
}

}  // namespace

std::unique_ptr<Sink> OpenFile(const std::string& fileName) {
    return std::make_unique<FileSink>(fileName, Replace::Yes);
}

Opener FileOpener(Replace replace) {
    return [replace](const std::string& fileName) -> std::unique_ptr<Sink> {
        return std::make_unique<FileSink>(fileName, replace);
    };
}

void RunMazes(const RunSettings& settings, const std::string& outputFolder, const Moment& moment,
              const RunEnvironment& environment) {
    if (environment.open) return RunMazesThrough(environment.open, settings, outputFolder, moment, environment);
    // The names are the file system's only where the run writes files.
    const std::string baseName = RunBaseName(settings, outputFolder, moment);
    const std::string answerEnding = std::string(AnswerInfix) + std::string(settings.format->suffix);
    CheckNamesFit(settings, baseName, answerEnding);
    if (settings.replace == Replace::No) CheckNamesFree(settings, baseName, answerEnding);
    RunMazesThrough(FileOpener(settings.replace), settings, outputFolder, moment, environment);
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
