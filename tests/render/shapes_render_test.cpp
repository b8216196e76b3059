// The pictures of the grids of other shapes as readers nobody here wrote
// render them (rsvg-convert for the SVG and, through libwmf's wmf2svg, the
// metafile; pdftoppm for the PDF; cairo's reader for the PNG): between the
// centres of every two neighbours a wall where they are not joined and
// none where they are, the doorways open, and the answer through the
// centres of its cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "maze/cairo_formats.h"
#include "maze/grids/shaped_maze.h"
#include "maze/metafile.h"
#include "maze/save_file.h"
#include "maze/svg.h"
#include "readback.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using maze::CellId;
using maze::MazePicture;
using maze::NoCell;
using maze::Shape;

// Picture units a pixel of the rendered image, three pixels a unit and more.
constexpr int Zoom = 3;

// Binary mode keeps Windows from turning a 0x0A byte inside a picture into two. The stream closes
// as the function returns, so the whole file is on disk before a tool is started on it.
void Write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

enum class Format { Svg, Wmf, Pdf, Png };

// These words become the last part of the parameterized tests' names, so they must stay distinct
// and hold only letters, digits or underscores, or GoogleTest refuses the suite.
std::string Name(Format f) {
    switch (f) {
        case Format::Svg: return "svg";
        case Format::Wmf: return "wmf";
        case Format::Pdf: return "pdf";
        case Format::Png: return "png";
    }
    return "";
}

// Where a picture unit lands in the rendered image.
struct Mapping {
    // The offsets stay 0 unless the metafile's player has shifted the drawing; Render fills in the
    // scales.
    double sx = 1, sy = 1, ox = 0, oy = 0;
    double X(double x) const { return x * sx + ox; }
    double Y(double y) const { return y * sy + oy; }
};

// The least and most x and y of the walls a grid draws, its arcs' points
// as well as their ends.
struct Bounds {
    // The box starts inside out, so the first point added replaces all four limits.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    void Add(double x, double y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
};
Bounds WallBounds(const maze::GridGeometry& grid) {
    struct Collect : maze::StrokeSink {
        Bounds b;
        void Add(const maze::Stroke& s) override {
            b.Add(s.from.x, s.from.y);
            b.Add(s.to.x, s.to.y);
            // A straight stroke reaches no further than its two ends. An arc can bulge past both,
            // so points along it are added as well.
            if (!s.arc) return;
            double a0 = std::atan2(s.from.y - s.centre.y, s.from.x - s.centre.x);
            double a1 = std::atan2(s.to.y - s.centre.y, s.to.x - s.centre.x);
            // Swapping the ends of an anticlockwise arc lets the sweep below run from a0 up to a1
            // for both directions; with y growing downwards, a growing angle turns clockwise.
            if (!s.clockwise) std::swap(a0, a1);
            // atan2 jumps from pi to -pi, so an arc across that seam needs a full turn added. From
            // 3 to -3 radians, a1 becomes about 3.283 and the sweep 0.283, not -6 the long way
            // round.
            if (a1 < a0) a1 += 2 * 3.141592653589793;
            // Sixty-three points between the ends come close enough to the true extreme: even for
            // nearly a full turn the steps are under 0.1 radian, so the nearest point misses it by
            // about 0.12% of the radius at most.
            for (int k = 1; k < 64; ++k) {
                const double a = a0 + (a1 - a0) * k / 64;
                b.Add(s.centre.x + s.radius * std::cos(a), s.centre.y + s.radius * std::sin(a));
            }
        }
    } collect;
    grid.Walls(collect);
    return collect.b;
}

// libwmf's player maps the lines it draws, whatever the window, onto the
// picture's box: the least and most coordinates of its lines, read from
// its SVG, against the walls'.
Mapping PlayedMapping(const std::string& svg, const maze::GridGeometry& grid) {
    Bounds played;
    // Every x1 and x2 in the file counts, so any other line the player writes must lie within the
    // walls' box, or it would stretch the mapping.
    for (const char* key : {" x1=\"", " x2=\""}) {
        for (std::size_t at = svg.find(key); at != std::string::npos; at = svg.find(key, at + 1)) {
            // The key is five characters long, and stod stops by itself at the closing quote.
            const double x = std::stod(svg.substr(at + 5));
            // The y of the same end is the next one after this x, which relies on the attribute
            // order x1, y1, x2, y2 or one where each y follows its x.
            const std::size_t y = svg.find(key[2] == '1' ? " y1=\"" : " y2=\"", at);
            played.Add(x, std::stod(svg.substr(y + 5)));
        }
    }
    const Bounds walls = WallBounds(grid);
    Mapping m;
    // The played SVG is itself enlarged by Zoom when rendered, hence the factor. With walls from 5
    // to 55 played from 10 to 110, sx is 100 / 50 * 3 = 6 and ox is 30 - 30 = 0, so 5 lands on
    // pixel 30 and 55 on pixel 330.
    m.sx = (played.x1 - played.x0) / (walls.x1 - walls.x0) * Zoom;
    m.sy = (played.y1 - played.y0) / (walls.y1 - walls.y0) * Zoom;
    m.ox = played.x0 * Zoom - walls.x0 * m.sx;
    m.oy = played.y0 * Zoom - walls.y0 * m.sy;
    return m;
}

// The picture written in the format and rendered into a PNG, decoded.
test::Image Render(Format format, const MazePicture& picture, const test::TempDir& dir, Mapping& mapping) {
    // The PDF case below passes the stem "rendered", to which pdftoppm adds ".png" itself, so all
    // four formats end up in this one file.
    const fs::path png = dir.Path() / "rendered.png";
    const fs::path out = dir.Path() / "out.txt";
    switch (format) {
        case Format::Svg: {
            Write(dir.Path() / "maze.svg", maze::EncodePrepared(*maze::PrepareMazeSvg(picture)));
            EXPECT_TRUE(test::RunTool(MAZE_RSVG_CONVERT,
                                      "-z " + std::to_string(Zoom) + " -o " + test::Quote(png.string()) + " " +
                                          test::Quote((dir.Path() / "maze.svg").string()),
                                      out));
            break;
        }
        case Format::Wmf: {
            Write(dir.Path() / "maze.wmf", maze::EncodePrepared(*maze::PrepareMazeMetafile(picture)));
            EXPECT_TRUE(test::RunTool(MAZE_WMF2SVG,
                                      "-o " + test::Quote((dir.Path() / "played.svg").string()) + " " +
                                          test::Quote((dir.Path() / "maze.wmf").string()),
                                      out));
            // The metafile takes two steps: wmf2svg plays it into an SVG, and rsvg-convert turns
            // that into pixels.
            EXPECT_TRUE(test::RunTool(MAZE_RSVG_CONVERT,
                                      "-z " + std::to_string(Zoom) + " -o " + test::Quote(png.string()) + " " +
                                          test::Quote((dir.Path() / "played.svg").string()),
                                      out));
            // Returning here keeps the scale by image size below from overwriting this mapping, as
            // the player chooses its own box.
            mapping = PlayedMapping(test::ReadText(dir.Path() / "played.svg"), *picture.shape);
            return test::DecodePng(png);
        }
        case Format::Pdf: {
            Write(dir.Path() / "maze.pdf", maze::EncodePrepared(*maze::PrepareMazePdf(picture)));
            // 96 * 3 = 288 dots an inch, the same resolution the PNG is asked for. With
            // -singlefile no page number is added to the file's name.
            EXPECT_TRUE(test::RunTool(MAZE_PDFTOPPM,
                                      "-png -singlefile -r " + std::to_string(96 * Zoom) + " " +
                                          test::Quote((dir.Path() / "maze.pdf").string()) + " " +
                                          test::Quote((dir.Path() / "rendered").string()),
                                      out));
            break;
        }
        case Format::Png: {
            maze::FormatOptions options;
            options.dpi = 96 * Zoom;
            Write(png, maze::EncodePrepared(*maze::PrepareMazePng(picture, options)));
            break;
        }
    }
    test::Image image = test::DecodePng(png);
    const maze::PictureSize size = picture.shape->Size();
    // The scale is measured from the decoded image, not taken from Zoom, because a renderer rounds
    // to whole pixels: 200 units drawn 601 pixels wide give 3.005.
    mapping.sx = static_cast<double>(image.width) / size.width;
    mapping.sy = static_cast<double>(image.height) / size.height;
    return image;
}

// How dark the darkest pixel within r pixels of the point is, 0 (white) to
// 255 (black), and how red the reddest.
struct Ink {
    int dark = 0;
    int red = 0;
};
// With r = 1 this looks at nine pixels, which forgives a line lying one pixel off. The darkest and
// the reddest may be different pixels, and a point wholly outside the image gives 0 for both, as
// blank paper does.
Ink InkNear(const test::Image& image, double x, double y, int r) {
    Ink ink;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            // A plain cast would round -0.5 up to pixel 0; floor gives -1, which the next check
            // leaves out.
            const int px = static_cast<int>(std::floor(x)) + dx;
            const int py = static_cast<int>(std::floor(y)) + dy;
            if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
            const test::Rgba p = image.At(px, py);
            // A fully transparent pixel counts as white paper, whatever colour it stores. Pure red
            // has the value 85, so it is 170 dark and 255 red, while any grey is 0 red.
            const int value = p.a == 0 ? 255 : (p.r + p.g + p.b) / 3;
            ink.dark = std::max(ink.dark, 255 - value);
            ink.red = std::max(ink.red, p.r - (p.g + p.b) / 2);
        }
    return ink;
}

struct Case {
    Shape shape;
    int width;
    int height;
    std::uint64_t seed;
};

// Two sizes for each shape, one with the greater width and one with the greater height, so that
// swapped dimensions would show.
const Case Cases[] = {{Shape::Hex, 9, 7, 1},      {Shape::Hex, 4, 12, 2},   {Shape::Triangle, 12, 6, 3},
                      {Shape::Triangle, 5, 9, 4}, {Shape::Circle, 6, 7, 5}, {Shape::Circle, 12, 4, 6}};

class ShapesRender : public testing::TestWithParam<Format> {};

// Walks over pairs of neighbouring cells and samples the ink halfway between their centres, where
// their shared wall must cross.
TEST_P(ShapesRender, AWallBetweenEveryTwoNeighboursNotJoinedAndNoneWhereTheyAre) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(std::string(maze::ShapeName(c.shape)) + " " + std::to_string(c.width) + " x " +
                     std::to_string(c.height));
        maze::TRandom random(c.seed);
        const auto m = maze::MakeShapedMaze(c.shape, c.width, c.height, maze::Carving{maze::Algorithm::Kruskal}, random);
        const maze::TMaze none;
        MazePicture picture{none, {}, nullptr, {}};
        // The picture holds a bare pointer, so the maze must outlive the call of Render.
        picture.shape = m.get();
        test::TempDir dir;
        Mapping at;
        const test::Image image = Render(GetParam(), picture, dir, at);
        ASSERT_GT(image.width, 0);
        int errors = 0;
        // The limit is looked at between cells, so a wholly wrong picture reports a handful of
        // failures and not one for each wall.
        for (CellId a = 0; a < m->Cells() && errors < 5; ++a)
            for (unsigned s = 0; s < m->Slots(); ++s) {
                const CellId b = m->Neighbour(a, s);
                // A pair is met from both of its sides, so it is tested only from the lower
                // number: 3 and 4 at cell 3, not again at cell 4. NoCell means that nothing lies
                // on that side.
                if (b == NoCell || b < a) continue;
                const maze::PicturePoint p = m->Centre(a);
                const maze::PicturePoint q = m->Centre(b);
                const Ink ink = InkNear(image, at.X((p.x + q.x) / 2), at.Y((p.y + q.y) / 2), 1);
                // Darkness from 60 to 160 is neither wall nor clear, so a faint smudge fails
                // whether or not the cells are joined.
                const bool wall = ink.dark > 160;
                const bool clear = ink.dark < 60;
                if (m->Open(a, s) ? clear : wall) continue;
                ++errors;
                ADD_FAILURE() << (m->Open(a, s) ? "a wall where cells " : "no wall between cells ") << a << " and "
                              << b << " are " << (m->Open(a, s) ? "joined" : "not") << " (darkness " << ink.dark
                              << ")";
            }
        // The entrance and the exit are open on the outline.
        for (const maze::Doorway& door : {m->Entrance(), m->Exit()})
            EXPECT_LT(InkNear(image, at.X(door.point.x), at.Y(door.point.y), 1).dark, 60);
    }
}

TEST_P(ShapesRender, TheAnswerRunsThroughTheCentresOfItsCells) {
    const Case c{Shape::Circle, 8, 6, 11};
    maze::TRandom random(c.seed);
    const auto m = maze::MakeShapedMaze(c.shape, c.width, c.height, maze::Carving{}, random);
    const std::vector<CellId> path = maze::FindShapedAnswer(*m);
    const std::vector<maze::Stroke> strokes = m->AnswerStrokes(path);
    const maze::TMaze none;
    MazePicture picture{none, {}, nullptr, {}};
    picture.shape = m.get();
    // The strokes are passed by address too, and must live until the picture is rendered.
    picture.answerStrokes = &strokes;
    picture.marks = true;
    test::TempDir dir;
    Mapping at;
    const test::Image image = Render(GetParam(), picture, dir, at);
    ASSERT_GT(image.width, 0);
    // A lookup by cell number, so that the loop below can also hold the cells off the path to
    // having no red at their centres.
    std::vector<bool> onPath(m->Cells(), false);
    for (const CellId cell : path) onPath[cell] = true;
    for (CellId cell = 0; cell < m->Cells(); ++cell) {
        const maze::PicturePoint p = m->Centre(cell);
        const Ink ink = InkNear(image, at.X(p.x), at.Y(p.y), 1);
        EXPECT_EQ(ink.red > 120, onPath[cell]) << "cell " << cell << " redness " << ink.red;
    }
    // The arrows stand in the margin before the entrance and after the exit.
    for (const maze::MarkPolygon& mark : maze::DoorwayMarks(*m)) {
        double x = 0, y = 0;
        // Adding an eighth of each corner gives the middle of the mark, which holds only while a
        // mark has eight corners.
        for (const maze::PicturePoint& point : mark) x += point.x / 8, y += point.y / 8;
        EXPECT_GT(InkNear(image, at.X(x), at.Y(y), 1).dark, 160);
    }
}

TEST(ShapesBooklet, CirclesWithTheirAnswersOnPagesOfTheirOwn) {
    // Five circles, two a page, their answers four a page after them.
    maze::RunSettings settings;
    settings.shape = Shape::Circle;
    settings.width = 8;
    settings.height = 7;
    settings.count = 5;
    settings.answers = true;
    settings.marks = true;
    settings.format = maze::FindFormat("pdf");
    maze::BookletLayout layout{*maze::FindPaper("a4"), *maze::FindSlotGrid(2)};
    layout.answerGrid = maze::FindAnswerSlotGrid(4);
    settings.booklet = layout;
    settings.baseName = "circles";
    maze::RunEnvironment environment;
    // A fixed seed makes the run draw the same circles each time.
    environment.seed = [] { return std::uint64_t{5}; };
    test::TempDir dir;
    maze::RunMazes(settings, dir.Folder(), maze::Moment{2027, 1, 2, 10, 0, 0}, environment);
    const fs::path pdf = dir.Path() / "circles.pdf";
    // Five circles two a page fill 3 pages, and five answers four a page fill 2.
    EXPECT_EQ(test::PageCount(pdf), 5);
    // The maze pages hold no answer's ink; the answer pages do.
    const fs::path out = dir.Path() / "out.txt";
    // Pages 1 and 3 are a full and a half-filled maze page; 4 and 5 are the answer pages.
    for (const int page : {1, 3, 4, 5}) {
        SCOPED_TRACE(page);
        const fs::path stem = dir.Path() / ("page" + std::to_string(page));
        ASSERT_TRUE(test::RunTool(MAZE_PDFTOPPM,
                                  "-png -singlefile -r 50 -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                      " " + test::Quote(pdf.string()) + " " + test::Quote(stem.string()),
                                  out));
        const test::Image image = test::DecodePng(stem.string() + ".png");
        int red = 0, dark = 0;
        for (const test::Rgba& p : image.pixels) {
            // A comparison adds 1 or 0. The two tests cannot both hold for one pixel, and blended
            // edge pixels may count as neither.
            red += p.r > 150 && p.g < 100 && p.b < 100;
            dark += p.r < 80 && p.g < 80 && p.b < 80;
        }
        EXPECT_GT(dark, 300);  // walls
        if (page <= 3) {
            EXPECT_EQ(red, 0);
        } else {
            // Page 5 carries a single answer, so one path alone has to pass this threshold even at
            // 50 dots an inch.
            EXPECT_GT(red, 200);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, ShapesRender, testing::Values(Format::Svg, Format::Wmf, Format::Pdf, Format::Png),
                         [](const testing::TestParamInfo<Format>& param) { return Name(param.param); });

}  // namespace
