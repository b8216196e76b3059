#include "web_run.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "maze/formats.h"
#include "maze/grids/shaped_maze.h"
#include "maze/png_raster.h"
#include "maze/png_size.h"
#include "maze/run.h"
#include "maze/sink.h"

namespace maze::web {

namespace {

// Collects a geometry's straight walls on the cells' lines as runs in cells.
class CellRuns : public StrokeSink {
public:
    explicit CellRuns(std::vector<std::int32_t>& runs) : runs_(runs) {}
    void Add(const Stroke& s) override {
        const auto cell = [](double units) { return static_cast<std::int32_t>(units / CellSize + 0.5); };
        runs_.insert(runs_.end(), {cell(s.from.x), cell(s.from.y), cell(s.to.x), cell(s.to.y)});
    }

private:
    std::vector<std::int32_t>& runs_;
};

// The same for a grid of square cells that is not the full rectangle (a
// mask): its walls lie on the cells' lines, its answer through their
// centres, its arrows turned to its doorways.
WebFile SquareCellsDrawing(const MazePicture& picture) {
    const PictureSize size = picture.shape->Size();
    WebFile file{{}, {}, size.height / CellSize, size.width / CellSize, {}, {}, {}};
    file.runs.reserve(4 * picture.shape->MaxWalls());
    CellRuns runs(file.runs);
    picture.shape->Walls(runs);
    if (picture.answerStrokes && !picture.answerStrokes->empty()) {
        const std::vector<Stroke>& strokes = *picture.answerStrokes;
        file.answer.insert(file.answer.end(), {strokes.front().from.x, strokes.front().from.y});
        for (const Stroke& s : strokes) file.answer.insert(file.answer.end(), {s.to.x, s.to.y});
    }
    if (picture.marks)
        for (const MarkPolygon& mark : DoorwayMarks(*picture.shape))
            for (const PicturePoint& p : mark) file.marks.insert(file.marks.end(), {p.x, p.y});
    return file;
}

// The parts of a PNG that the page draws: the grid's size, its walls, the
// answer and the arrows. A grid of another shape, which the page shows as
// its SVG, gives its size in whole cells alone.
WebFile Drawing(const MazePicture& picture) {
    if (picture.shape) {
        const auto* shaped = dynamic_cast<const ShapedMaze*>(picture.shape);
        if (shaped && shaped->Kind() == Shape::Square) return SquareCellsDrawing(picture);
        const PictureSize size = picture.shape->Size();
        return WebFile{{}, {}, (size.height + CellSize - 1) / CellSize, (size.width + CellSize - 1) / CellSize, {}, {}, {}};
    }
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

// A band of about this many pixels, at least one row.
constexpr std::size_t PngBandPixels = std::size_t{1} << 20;

// The PNG of a picture as the core's raster draws it, as mazegen's writer
// does, the arrows covered by the core's own fill.
WebPng Raster(const MazePicture& picture, const FormatOptions& options) {
    WebPng png;
    png.palette = PngPaletteOf(picture, options.transparent);
    // Made once, for its size and for the bands if they are asked for: a
    // shaped grid's raster lists every stroke when it is made.
    const std::shared_ptr<const PngRaster> raster = MakePngRaster(picture, options.dpi);
    png.pixels = raster->Pixels();
    png.dpi = options.dpi;
    png.title = picture.title;
    png.scanlines = [&picture, raster, dpi = options.dpi, palette = png.palette](
                        const std::function<void(std::span<const std::uint8_t>)>& onBand) {
        const PictureSize pixels = raster->Pixels();
        const double scale = static_cast<double>(dpi) / ReferenceDpi;
        std::vector<PngMarkCover> marks;
        if (picture.marks)
            for (const MarkPolygon& mark : picture.shape ? DoorwayMarks(*picture.shape) : EntranceExitMarks(picture.grid))
                marks.push_back(SampledMarkCover(mark, scale, palette.levels));
        const int bandRows = std::min(
            pixels.height, static_cast<int>(std::max<std::size_t>(1, PngBandPixels / static_cast<std::size_t>(pixels.width))));
        std::vector<std::uint8_t> indices(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(bandRows));
        const std::size_t lineBytes = PngScanlineBytes(pixels.width, palette.bits);
        std::vector<std::uint8_t> lines(lineBytes * static_cast<std::size_t>(bandRows));
        for (int top = 0; top < pixels.height; top += bandRows) {
            const PngBand band{indices.data(), pixels.width, top, std::min(bandRows, pixels.height - top)};
            raster->Draw(band, marks, palette);
            PackPngScanlines(band, palette.bits, lines.data());
            onBand({lines.data(), lineBytes * static_cast<std::size_t>(band.rows)});
        }
    };
    return png;
}

// The page's PNG, which the page encodes itself from the core's raster:
// the table's name, suffix and limits, and no writer.
const PictureFormat& PagePng() {
    static const PictureFormat png{"png", ".png", true, PngRefusal, {}, nullptr, nullptr};
    return png;
}

// Each maze's files as the page takes them, as soon as the maze is carved:
// the bytes of a metafile or an SVG, or the drawing and raster of a PNG, under the
// names and with the pictures of mazegen's files.
class PageFiles : public RunDocument {
public:
    PageFiles(const RunPlan& plan, WebFormat format, const std::function<void(const WebFile&)>& onFile)
        : plan_(plan), format_(format), onFile_(onFile) {}

    void AddMaze(const RunMaze& maze) override {
        const MazePictures pictures(plan_, maze);
        for (const MazePictures::Named& named : pictures.Pictures()) {
            if (format_ == WebFormat::Png) {
                WebFile file = Drawing(named.picture);
                file.name = named.fileName;
                const WebPng png = Raster(named.picture, plan_.settings.formatOptions);
                file.png = &png;
                onFile_(file);
                continue;
            }
            const std::vector<std::uint8_t> bytes =
                EncodePicture(*plan_.settings.format, named.picture, plan_.settings.formatOptions);
            onFile_(WebFile{named.fileName, bytes, 0, 0, {}, {}, {}});
        }
    }

    void Finish() override {}

private:
    const RunPlan& plan_;
    WebFormat format_;
    const std::function<void(const WebFile&)>& onFile_;
};

}  // namespace

void RunWebMazes(const WebSettings& settings, const std::function<void(const WebFile&)>& onFile) {
    RunSettings run = settings.run;
    switch (settings.format) {
        case WebFormat::Wmf: run.format = FindFormat("wmf"); break;
        case WebFormat::Svg: run.format = FindFormat("svg"); break;
        case WebFormat::Json: run.format = FindFormat("json"); break;
        case WebFormat::Png: run.format = &PagePng(); break;
    }
    RunEnvironment environment;
    environment.seed = [seed = settings.seed] { return seed; };
    // The table of measures is kept in memory and handed to the page when
    // the run closes it.
    struct Kept {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    std::deque<Kept> kept;
    const Opener open = [&kept, &onFile](const std::string& fileName) -> std::unique_ptr<Sink> {
        Kept& file = kept.emplace_back(Kept{fileName, {}});
        return std::make_unique<MemorySink>(file.bytes, [&file, &onFile] {
            onFile(WebFile{file.name, file.bytes, 0, 0, {}, {}, {}});
        });
    };
    const DocumentMaker documents = [&](const RunPlan& plan) {
        std::vector<std::unique_ptr<RunDocument>> made;
        if (plan.settings.count < 1) return made;
        made.push_back(std::make_unique<PageFiles>(plan, settings.format, onFile));
        if (plan.settings.stats) made.push_back(MakeStatsTable(plan, open));
        return made;
    };
    // The page's files have no folder: the browser saves them where the
    // user says. Seeding, numbering and names are mazegen's.
    RunMazesInto(documents, run, "", settings.moment, environment);
}

}  // namespace maze::web
