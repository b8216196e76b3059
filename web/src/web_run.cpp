#include "web_run.h"

#include "maze/metafile.h"
#include "maze/run.h"
#include "maze/svg.h"

namespace maze::web {

namespace {

// The parts of a PNG that the page draws: the grid's size, its walls and the
// answer.
WebFile Drawing(const MazePicture& picture, const std::string& fileName) {
    WebFile file{fileName, {}, picture.grid.Rows(), picture.grid.Columns(), {}, {}};
    file.runs.reserve(4 * MaxWallRuns(picture.grid));
    ForEachWallRun(picture.grid, &file.runs, [](std::vector<std::int32_t>* runs, int x0, int y0, int x1, int y1) {
        runs->insert(runs->end(), {x0, y0, x1, y1});
        return runs;
    });
    if (picture.answer) {
        file.answer.reserve(2 * picture.answer->size());
        for (const PicturePoint& p : *picture.answer) file.answer.insert(file.answer.end(), {p.x, p.y});
    }
    return file;
}

}  // namespace

void RunWebMazes(const WebSettings& settings, const std::function<void(const WebFile&)>& onFile) {
    RunSettings run;
    run.width = settings.width;
    run.height = settings.height;
    run.count = settings.count;
    run.style = settings.style;
    run.answers = settings.answers;
    // Each save encodes into memory under the name the run gives, so that
    // seeding, numbering and names are mazegen's.
    switch (settings.format) {
        case WebFormat::Wmf:
            run.format = {".wmf", [&onFile](const MazePicture& picture, const std::string& fileName) {
                              const std::vector<std::uint8_t> bytes = EncodeMazeMetafile(picture);
                              onFile(WebFile{fileName, bytes, 0, 0, {}, {}});
                          }};
            break;
        case WebFormat::Svg:
            run.format = {".svg", [&onFile](const MazePicture& picture, const std::string& fileName) {
                              const std::string text = EncodeMazeSvg(picture);
                              // Bytes and chars have the same representation.
                              const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
                              onFile(WebFile{fileName, bytes, 0, 0, {}, {}});
                          }};
            break;
        case WebFormat::Png:
            run.format = {".png", [&onFile](const MazePicture& picture, const std::string& fileName) {
                              onFile(Drawing(picture, fileName));
                          }};
            break;
    }
    RunEnvironment environment;
    environment.seed = [seed = settings.seed] { return seed; };
    // The page's files have no folder: the browser saves them where the user says.
    RunMazes(run, "", settings.moment, environment);
}

}  // namespace maze::web
