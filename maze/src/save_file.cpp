// The save path into files: the one place where the run meets the file
// layer. A build without files leaves this out and opens sinks of its own.
#include "maze/save_file.h"

#include "maze/formats.h"
#include "maze/errors.h"
#include "maze/platform.h"

namespace maze {

namespace {

class FileSink : public Sink {
public:
    // A file of a run, told to made once in place, leaves the sync of its
    // folder to the run; a file alone syncs it as it is closed.
    FileSink(const std::string& fileName, Replace replace, bool ofARun,
             const std::function<void(const std::string&)>& made)
        : file_(fileName, replace), name_(fileName), ofARun_(ofARun), made_(made) {}

    void Write(const void* data, std::size_t size) override { file_.Write(data, size); }
    void Close() override {
        if (ofARun_) {
            file_.PutInPlace();
        } else {
            file_.Close();
        }
        if (made_) made_(name_);
    }
    void Finish() override { file_.Finish(); }
    void KeepLock() override { lock_ = file_.KeepLock(); }

private:
    OutputFile file_;
    FileLock lock_;  // released after the file is closed, with the sink
    std::string name_;
    bool ofARun_;
    std::function<void(const std::string&)> made_;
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
    return std::make_unique<FileSink>(fileName, Replace::Yes, false, nullptr);
}

Opener FileOpener(Replace replace, std::function<void(const std::string& fileName)> made) {
    return [replace, made = std::move(made)](const std::string& fileName) -> std::unique_ptr<Sink> {
        return std::make_unique<FileSink>(fileName, replace, true, made);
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
    // The folder is synced once for every file put in place, at the run's
    // end: before it tells what it made, or before its error passes on.
    RunEnvironment synced = environment;
    synced.finished = [&environment, &baseName](const RunReport& report) {
        SyncFolderOf(baseName);
        if (environment.finished) environment.finished(report);
    };
    try {
        RunMazesThrough(FileOpener(settings.replace, environment.made), settings, outputFolder, moment, synced);
    } catch (...) {
        try {
            SyncFolderOf(baseName);
        } catch (const EWriteError&) {
            // The run's own error is the one to tell.
        }
        throw;
    }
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
