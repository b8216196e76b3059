#include "web_run.h"

#include <memory>
#include <optional>
#include <utility>

#include "maze/formats.h"
#include "maze/png_size.h"
#include "maze/run.h"
#include "maze/sink.h"

namespace maze::web {

namespace {

// The parts of a PNG that the page draws: the grid's size, its walls, the
// answer and the arrows.
WebFile Drawing(const MazePicture& picture) {
    WebFile file{{}, {}, picture.grid.Rows(), picture.grid.Columns(), {}, {}, {}};
    file.runs.reserve(4 * MaxWallRuns(picture.grid));
    ForEachWallRun(picture.grid, &file.runs, [](std::vector<std::int32_t>* runs, int x0, int y0, int x1, int y1) {
        runs->insert(runs->end(), {x0, y0, x1, y1});
        return runs;
    });
    if (picture.answer) {
        file.answer.reserve(2 * picture.answer->size());
        for (const PicturePoint& p : *picture.answer) file.answer.insert(file.answer.end(), {p.x, p.y});
    }
    if (picture.marks)
        for (const MarkPolygon& mark : EntranceExitMarks(picture.grid))
            for (const PicturePoint& p : mark) file.marks.insert(file.marks.end(), {p.x, p.y});
    return file;
}

// A PNG of the page is no bytes but the drawing the page paints itself: its
// writer leaves the drawing here for the file's sink to hand over.
using PendingDrawing = std::optional<WebFile>;

// A file of the page: its bytes gathered in memory, or a PNG's drawing;
// handed to the page when the run closes it.
class PageSink : public Sink {
public:
    PageSink(std::string name, PendingDrawing& pending, const std::function<void(const WebFile&)>& onFile)
        : name_(std::move(name)), pending_(pending), onFile_(onFile) {}

    void Write(const void* data, std::size_t size) override {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), bytes, bytes + size);
    }
    void Close() override {
        WebFile file = pending_ ? *std::move(pending_) : WebFile{};
        pending_.reset();
        file.name = name_;
        file.bytes = bytes_;
        onFile_(file);
    }

private:
    std::string name_;
    PendingDrawing& pending_;
    const std::function<void(const WebFile&)>& onFile_;
    std::vector<std::uint8_t> bytes_;
};

class PreparedDrawing : public PreparedPicture {
public:
    PreparedDrawing(const MazePicture& picture, PendingDrawing& pending)
        : drawing_(Drawing(picture)), pending_(pending) {}
    void WriteTo(Sink&) override { pending_ = std::move(drawing_); }

private:
    WebFile drawing_;
    PendingDrawing& pending_;
};

// The page's PNG format, whose drawings go to pending.
PictureFormat PageDrawingFormat(PendingDrawing& pending) {
    const auto prepare = [&pending](const MazePicture& picture,
                                    const FormatOptions&) -> std::unique_ptr<PreparedPicture> {
        return std::make_unique<PreparedDrawing>(picture, pending);
    };
    return PictureFormat{"png", ".png", true, PngRefusal, {}, prepare, {}};
}

}  // namespace

void RunWebMazes(const WebSettings& settings, const std::function<void(const WebFile&)>& onFile) {
    RunSettings run = settings.run;
    PendingDrawing pending;
    const PictureFormat drawings = PageDrawingFormat(pending);
    switch (settings.format) {
        case WebFormat::Wmf: run.format = FindFormat("wmf"); break;
        case WebFormat::Svg: run.format = FindFormat("svg"); break;
        case WebFormat::Png: run.format = &drawings; break;
    }
    RunEnvironment environment;
    environment.seed = [seed = settings.seed] { return seed; };
    // Each file is kept in memory under the name the run gives, so that
    // seeding, numbering and names are mazegen's.
    const Opener open = [&pending, &onFile](const std::string& fileName) -> std::unique_ptr<Sink> {
        return std::make_unique<PageSink>(fileName, pending, onFile);
    };
    // The page's files have no folder: the browser saves them where the user says.
    RunMazesThrough(open, run, "", settings.moment, environment);
}

}  // namespace maze::web
