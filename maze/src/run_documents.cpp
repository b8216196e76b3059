// What a run makes of its mazes: a file a maze (and its answer's), the
// format's booklet of the whole run, the table of measures.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "maze/answer_path.h"
#include "maze/platform.h"
#include "maze/run.h"

namespace maze {

MazePictures::MazePictures(const RunPlan& plan, const RunMaze& maze) {
    const RunSettings& settings = plan.settings;
    const std::string_view suffix = settings.format->suffix;
    const RunEnvironment& environment = plan.environment;
    MazePicture picture{maze.grid, settings.style, nullptr,
                        environment.referenceDevice ? environment.referenceDevice() : ReferenceDevice{}};
    picture.marks = settings.marks;
    picture.creator = settings.creator;
    picture.created = FormatIsoMoment(plan.moment);
    picture.title = MazeTitle(settings, plan.seed, maze.number, false);
    picture.shape = maze.shaped;
    picture.carving = AlgorithmName(maze.carved.carving.algorithm);
    picture.code = EncodeMazeCode(RunMazeCode(settings, plan.seed, maze.number));
    pictures_.reserve(2);
    const std::string fileName = MazeFileName(plan.baseName, maze.number, suffix);
    if (settings.answers && settings.format->answerInside) {
        // The format lists the answer's cells itself; the polyline only
        // tells it that there is an answer.
        picture.answer = &answer_;
        pictures_.push_back({fileName, picture});
        return;
    }
    pictures_.push_back({fileName, picture});
    if (!settings.answers) return;
    if (maze.shaped) {
        answerStrokes_ = maze.shaped->AnswerStrokes(FindShapedAnswer(*maze.shaped));
        picture.answerStrokes = &answerStrokes_;
    } else {
        answer_ = AnswerPolyline(maze.grid, FindAnswerPath(maze.grid));
        picture.answer = &answer_;
    }
    picture.title = MazeTitle(settings, plan.seed, maze.number, true);
    pictures_.push_back(
        {MazeFileName(plan.baseName, maze.number, std::string(AnswerInfix) + std::string(suffix)), picture});
}

namespace {

// A file a maze, and one for its answer.
class MazeFiles : public RunDocument {
public:
    MazeFiles(const RunPlan& plan, const Opener& open) : plan_(plan), open_(open) {}

    void AddMaze(const RunMaze& maze) override {
        const MazePictures pictures(plan_, maze);
        const std::span<const MazePictures::Named> named = pictures.Pictures();
        // Every file of the maze has its memory before the first is opened.
        std::vector<std::unique_ptr<PreparedPicture>> prepared;
        prepared.reserve(named.size());
        for (const MazePictures::Named& file : named)
            prepared.push_back(plan_.settings.format->prepare(file.picture, plan_.settings.formatOptions));
        // A maze and its answer go in place together, once both are whole,
        // or neither does.
        FileGroup pair(open_);
        for (std::size_t k = 0; k < prepared.size(); ++k) SavePrepared(*prepared[k], pair.Open(), named[k].fileName);
        pair.PutInPlace();
    }

    void Finish() override {}

private:
    const RunPlan& plan_;
    const Opener& open_;
};

std::string FileNameOf(const std::string& path) { return path.substr(FolderOf(path).size()); }

// The table of measures, opened with its first row.
class StatsTable : public RunDocument {
public:
    StatsTable(const RunPlan& plan, const Opener& open) : plan_(plan), open_(open) {}

    void AddMaze(const RunMaze& maze) override {
        const RunSettings& settings = plan_.settings;
        if (!table_) {
            table_ = open_(plan_.baseName + std::string(StatsSuffix));
            const std::string header = StatsHeader();
            table_->Write(header.data(), header.size());
        }
        const std::string suffix(settings.format->suffix);
        const std::string fileName =
            settings.booklet ? plan_.baseName + suffix : MazeFileName(plan_.baseName, maze.number, suffix);
        const std::string_view algorithm = AlgorithmName(maze.carved.carving.algorithm);
        const std::string row =
            maze.shaped ? StatsRow(FileNameOf(fileName), maze.number, algorithm, settings.height, settings.width,
                                   plan_.seed, *maze.measures, ShapedDifficultyScore(*maze.shaped, *maze.measures))
                        : StatsRow(FileNameOf(fileName), maze.number, algorithm, settings.height, settings.width,
                                   plan_.seed, *maze.measures);
        table_->Write(row.data(), row.size());
    }

    void Finish() override {
        if (table_) table_->Close();
    }

private:
    const RunPlan& plan_;
    const Opener& open_;
    std::unique_ptr<Sink> table_;
};

// The format's booklet of the whole run.
std::unique_ptr<RunDocument> MakeRunBooklet(const RunPlan& plan, const Opener& open) {
    const RunSettings& settings = plan.settings;
    const PictureFormat& format = *settings.format;
    if (!format.booklet) throw std::invalid_argument(std::string(format.name) + " makes no booklet");
    BookletSettings booklet{*settings.booklet, settings.answers, settings.style, FormatTimeStamp(plan.moment)};
    booklet.count = settings.count - std::max(settings.firstSaved, 1) + 1;
    booklet.code = [settings, seed = plan.seed](int number) {
        return EncodeMazeCode(RunMazeCode(settings, seed, number));
    };
    booklet.marks = settings.marks;
    booklet.creator = settings.creator;
    booklet.created = FormatIsoMoment(plan.moment);
    if (settings.answers && settings.answersFile)
        booklet.answersFileName = plan.baseName + std::string(AnswersBookletInfix) + std::string(format.suffix);
    return format.booklet(booklet, open, plan.baseName + std::string(format.suffix));
}

// Documents of the whole run whose files go in place together, once every
// one is finished: a booklet and its table, so that a booklet that fails
// leaves no table.
class FilesTogether : public RunDocument {
public:
    explicit FilesTogether(const Opener& open) : group_(open), open_(group_.Open()) {}

    // The opener of the documents added; it refers to this object.
    const Opener& Open() const { return open_; }
    void Add(std::unique_ptr<RunDocument> document) { documents_.push_back(std::move(document)); }
    bool Empty() const { return documents_.empty(); }

    void AddMaze(const RunMaze& maze) override {
        for (const std::unique_ptr<RunDocument>& document : documents_) document->AddMaze(maze);
    }
    void Finish() override {
        for (const std::unique_ptr<RunDocument>& document : documents_) document->Finish();
        group_.PutInPlace();
    }

private:
    FileGroup group_;
    Opener open_;
    // Released before the group, whose sinks theirs refer to.
    std::vector<std::unique_ptr<RunDocument>> documents_;
};

}  // namespace

std::unique_ptr<RunDocument> MakeStatsTable(const RunPlan& plan, const Opener& open) {
    return std::make_unique<StatsTable>(plan, open);
}

std::vector<std::unique_ptr<RunDocument>> RunDocuments(const RunPlan& plan, const Opener& open) {
    std::vector<std::unique_ptr<RunDocument>> documents;
    if (plan.settings.count < 1) return documents;
    if (!plan.settings.booklet) documents.push_back(std::make_unique<MazeFiles>(plan, open));
    auto together = std::make_unique<FilesTogether>(open);
    if (plan.settings.booklet) together->Add(MakeRunBooklet(plan, together->Open()));
    if (plan.settings.stats) together->Add(MakeStatsTable(plan, together->Open()));
    if (!together->Empty()) documents.push_back(std::move(together));
    return documents;
}

}  // namespace maze
