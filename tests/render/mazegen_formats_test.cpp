// mazegen's own files read back by the build machine's programs: the SVG
// rendered by rsvg-convert, the PDF by pdfinfo, pdftoppm, pdftotext and
// pdffonts, the PNG by cairo's reader; the metafile and SVG bytes compared
// with those of the writers called here. The mazegen is this build's, or the
// one MAZEGEN names, run by MAZEGEN_EMULATOR: the Windows stage runs these
// tests on mazegen.exe under Wine.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "maze/drawing.h"
#include "maze/grid.h"
#include "maze/grids/shaped_maze.h"
#include "maze/grids/square_mask.h"
#include "maze/formats.h"
#include "maze/mask_makers.h"
#include "maze/run.h"
#include "maze/save_file.h"
#include "maze/sink.h"
#include "maze/svg.h"
#include "readback.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using maze::TMaze;
using test::Quote;
using test::ReadBytes;
using test::ReadText;
using test::TempDir;

std::string Environment(const char* name, const std::string& otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : otherwise;
}

struct Result {
    int status = -1;
    std::string err;
    std::string out;
};

// Runs mazegen with the arguments in the folder, where its files go; the
// variables, "NAME=value ...", set for it alone.
Result RunMazegen(const TempDir& cwd, const std::vector<std::string>& args, const std::string& variables = "") {
    std::string command = "cd " + Quote(cwd.Path().string()) + " && " + variables + " " +
                          Environment("MAZEGEN_EMULATOR", "") + " " + Quote(Environment("MAZEGEN", MAZEGEN_PATH));
    for (const auto& arg : args) command += " " + Quote(arg);
    static TempDir outputs;
    const fs::path err = outputs.Path() / "err";
    const fs::path out = outputs.Path() / "out";
    command += " >" + Quote(out.string()) + " 2>" + Quote(err.string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(err), ReadText(out)};
}

// The file of the run whose name ends so, the stamp before it being the run's.
fs::path FileEnding(const TempDir& dir, const std::string& ending) {
    for (const std::string& name : dir.Entries())
        if (name.size() == 14 + ending.size() && name.ends_with(ending)) return dir.Path() / name;
    ADD_FAILURE() << "no file *" << ending << " among " << testing::PrintToString(dir.Entries());
    return dir.Path() / ending;
}

std::string Numbered(int number) { return std::string(number < 10 ? "_0" : "_") + std::to_string(number); }

// A run of the settings with the seed, as mazegen runs it, through a format
// that hands each maze's picture to keep and writes nothing.
void RunKeeping(maze::RunSettings settings, std::uint64_t seed,
                const std::function<void(const maze::MazePicture&)>& keep) {
    struct Nothing : maze::PreparedPicture {
        void WriteTo(maze::Sink&) override {}
    };
    maze::PictureFormat format{"kept", ".kept", false, nullptr, {}, nullptr, nullptr};
    format.prepare = [&keep](const maze::MazePicture& picture, const maze::FormatOptions&) {
        keep(picture);
        return std::make_unique<Nothing>();
    };
    settings.format = &format;
    maze::MemoryFiles files;
    maze::RunEnvironment environment;
    environment.seed = [seed] { return seed; };
    environment.open = files.Open();
    maze::RunMazes(settings, "", {2024, 2, 3, 16, 5, 6}, environment);
}

// The mazes a run with the seed carves, made here as mazegen makes them.
std::vector<TMaze> Grids(int width, int height, int count, std::uint64_t seed) {
    std::vector<TMaze> grids;
    maze::RunSettings settings;
    settings.width = width;
    settings.height = height;
    settings.count = count;
    RunKeeping(settings, seed, [&grids](const maze::MazePicture& picture) { grids.push_back(picture.grid); });
    return grids;
}

constexpr std::uint32_t Blue = 0x00933A1F;    // 1f3a93
constexpr std::uint32_t Orange = 0x0000A5FF;  // ffa500
constexpr int S = maze::CellSize;

// Each format's files as an image at two pixels a unit.
struct FormatCase {
    const char* format;
    std::vector<std::string> options;
    test::Mapping mapping;
    // Reads the file into the image, checking what the reader tells of it.
    test::Image (*read)(const fs::path& file, const TMaze& grid);
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.format; }

test::Image RenderSvg(const fs::path& svg, const TMaze& grid) {
    const fs::path png = svg.parent_path() / "rendered.png";
    EXPECT_TRUE(test::RunTool(MAZE_RSVG_CONVERT,
                              "-w " + std::to_string(2 * grid.Columns() * S) + " -h " +
                                  std::to_string(2 * grid.Rows() * S) + " " + Quote(svg.string()),
                              png));
    return test::DecodePng(png);
}

test::Image RenderPdf(const fs::path& pdf, const TMaze& grid) {
    const auto sizes = test::PageSizes(pdf, 1);
    EXPECT_EQ(sizes.size(), 1u);
    if (!sizes.empty()) {
        // 15 units a cell at 96 dpi: 11.25 points.
        EXPECT_NEAR(sizes[0].first, grid.Columns() * 11.25, 0.03);
        EXPECT_NEAR(sizes[0].second, grid.Rows() * 11.25, 0.03);
    }
    const fs::path png = pdf.parent_path() / "rendered.png";
    EXPECT_TRUE(test::RunTool(MAZE_PDFTOPPM, "-r 192 -png -singlefile " + Quote(pdf.string()), png));
    return test::DecodePng(png);
}

test::Image ReadPng(const fs::path& png, const TMaze& grid) {
    const test::Image image = test::DecodePng(png);
    EXPECT_EQ(image.width, 2 * grid.Columns() * S);
    EXPECT_EQ(image.height, 2 * grid.Rows() * S);
    return image;
}

class FormatTest : public testing::TestWithParam<FormatCase> {};

// A booklet of masked mazes with their answers: each answer page carves
// its maze again on the mask, so that its ink, as its maze page's, stays
// within the mask's cells, and its answer is drawn.
TEST(MaskTest, ABookletsAnswerPagesHoldTheMaskedMazes) {
    // The left third of the grid's interior, with a hole.
    maze::CellMask mask{30, 12, std::vector<std::uint8_t>(30 * 12, 0)};
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 10; ++c) mask.cells[static_cast<std::size_t>(r * 30 + c)] = !(r >= 4 && r < 8 && c >= 3 && c < 6);
    maze::RunSettings settings;
    settings.width = 32;
    settings.height = 14;
    settings.count = 2;
    settings.answers = true;
    settings.mask = std::make_shared<const maze::CellMask>(mask);
    settings.format = maze::FindFormat("pdf");
    settings.booklet = maze::BookletLayout{*maze::FindPaper("a4"), *maze::FindSlotGrid(1)};
    settings.booklet->answerGrid = maze::FindAnswerSlotGrid(1);
    settings.baseName = "masked";
    maze::RunEnvironment environment;
    environment.seed = [] { return std::uint64_t{6}; };
    TempDir dir;
    maze::RunMazes(settings, dir.Folder(), maze::Moment{2027, 1, 2, 10, 0, 0}, environment);
    const fs::path pdf = dir.Path() / "masked.pdf";
    ASSERT_EQ(test::PageSizes(pdf, 4).size(), 4u);
    for (const int page : {1, 2, 3, 4}) {
        SCOPED_TRACE(page);
        const fs::path png = dir.Path() / ("page" + std::to_string(page) + ".png");
        ASSERT_TRUE(test::RunTool(MAZE_PDFTOPPM, "-png -singlefile -r 40 -f " + std::to_string(page) + " -l " +
                                                     std::to_string(page) + " " + Quote(pdf.string()),
                                  png));
        const test::Image image = test::DecodePng(png);
        // The red of an answer, and the maze's top wall across the page,
        // the ink of its first rows (the captions are below it).
        int top = -1, red = 0;
        for (int y = image.height / 10; y < image.height * 9 / 10; ++y)
            for (int x = 0; x < image.width; ++x) {
                const test::Rgba p = image.At(x, y);
                red += p.r > 150 && p.g < 100 && p.b < 100;
                if (top < 0 && p.r < 100 && p.g < 100 && p.b < 100) top = y;
            }
        ASSERT_GE(top, 0);
        int first = image.width, last = -1;
        for (int y = top; y < top + 3; ++y)
            for (int x = 0; x < image.width; ++x)
                if (const test::Rgba p = image.At(x, y); p.r < 100 && p.g < 100 && p.b < 100)
                    first = std::min(first, x), last = std::max(last, x);
        ASSERT_GE(last, first);
        // A third of the grid's width, of a maze as wide as the page's
        // room: well under half the page.
        EXPECT_LT(last - first, image.width / 2) << "ink from " << first << " to " << last << " of " << image.width;
        EXPECT_EQ(red > 20, page > 2) << red << " red pixels";
    }
}

// Writes the mask as a PNG of a pixel a cell, black in the mask, white
// beyond it: what --mask reads back as the same cells.
void WriteMaskPng(const fs::path& path, const maze::CellMask& mask) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, mask.columns, mask.rows);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int r = 0; r < mask.rows; ++r)
        for (int c = 0; c < mask.columns; ++c)
            reinterpret_cast<std::uint32_t*>(data + r * stride)[c] = mask.At(r, c) ? 0x000000u : 0xFFFFFFu;
    cairo_surface_mark_dirty(surface);
    ASSERT_EQ(cairo_surface_write_to_png(surface, path.string().c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

// A mask of one row of cells holds one maze, its way straight along the
// row, of the easiest rating: a run asked for another ends with the reason
// in its language, once every carving it may take is spent, and writes
// nothing.
TEST(MaskTest, ARatingTheMaskNeverGivesEndsTheRunInEachLanguage) {
    TempDir cwd;
    maze::CellMask row{8, 8, std::vector<std::uint8_t>(64, 0)};
    for (int c = 0; c < 8; ++c) row.cells[static_cast<std::size_t>(3 * 8 + c)] = 1;
    ASSERT_NO_FATAL_FAILURE(WriteMaskPng(cwd.Path() / "row.png", row));
    const Result easy = RunMazegen(cwd, {"--mask", "row.png", "--difficulty", "1", "--format", "svg", "--name", "easy"});
    ASSERT_EQ(easy.status, 0) << easy.err;
    const struct {
        const char* language;
        std::string err;
    } cases[] = {
        {"ja", "mazegen: 10 × 10 の迷路を 1000 回掘っても難しさ 2 になりませんでした。難しさを変えるか、迷路を大きくしてください"},
        {"en", "mazegen: no maze of 10 × 10 came out rated 2 in 1000 carvings; choose another difficulty or a larger maze"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const Result r = RunMazegen(cwd, {"--mask", "row.png", "--difficulty", "2", "--format", "svg", "--name", "hard",
                                          "--lang", c.language});
        EXPECT_EQ(r.status, 1);
        // Its last line, after what Wine may say of itself, in Windows' line end there.
        EXPECT_TRUE(r.err.ends_with(c.err + "\n") || r.err.ends_with(c.err + "\r\n")) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(cwd.Entries(), (std::vector<std::string>{"easy_01.svg", "row.png"}));
}

// What a masked maze's picture must show: each mask cell's centre and, per
// side (east, south, west, north), whether a wall stands there.
struct DrawnCell {
    maze::PicturePoint centre;
    bool wall[4];
};

// The masked maze a run of one maze with the seed carves, as mazegen makes it.
std::vector<DrawnCell> MaskedCells(const maze::RunSettings& settings, std::uint64_t seed) {
    std::vector<DrawnCell> cells;
    RunKeeping(settings, seed, [&cells](const maze::MazePicture& picture) {
        const auto* m = dynamic_cast<const maze::ShapedMaze*>(picture.shape);
        EXPECT_NE(m, nullptr);
        for (maze::CellId c = 0; m && c < m->Cells(); ++c) {
            DrawnCell cell{m->Centre(c), {}};
            for (unsigned slot = 0; slot < 4; ++slot) {
                const bool door = (c == m->Entrance().cell && slot == 2) || (c == m->Exit().cell && slot == 0);
                cell.wall[slot] = !m->Open(c, slot) && !door;
            }
            cells.push_back(cell);
        }
    });
    return cells;
}

// A word's maze in SVG, rendered by rsvg-convert: at the middle of every
// side of every cell of the mask a wall where the maze has one, none where
// it is open (the doorways among them); and its code with the same mask
// makes the same bytes again. The word is set here and handed to mazegen as
// a picture of a pixel a cell, so that a mazegen with other fonts (under
// Wine) has the same cells.
TEST(MaskTest, TheSvgOfAWordShowsItsMazeAndItsCodeMakesItAgain) {
    constexpr int Width = 48, Height = 18;
    constexpr std::uint64_t Seed = 31;
    TempDir cwd;
    maze::CellMask mask = maze::RegisteredMaskMakers().setText("MAZE", Width - 2, Height - 2);
    const fs::path picture = cwd.Path() / "word.png";
    ASSERT_NO_FATAL_FAILURE(WriteMaskPng(picture, mask));
    const Result r = RunMazegen(cwd, {"--mask", "word.png", "--width", std::to_string(Width), "--height", std::to_string(Height),
                                      "--seed", std::to_string(Seed), "--format", "svg", "--name", "word", "--marks"});
    ASSERT_EQ(r.status, 0) << r.err;
    maze::RunSettings settings;
    settings.width = Width;
    settings.height = Height;
    maze::JoinMaskPieces(mask);
    settings.mask = std::make_shared<const maze::CellMask>(mask);
    const std::vector<DrawnCell> cells = MaskedCells(settings, Seed);
    ASSERT_EQ(cells.size(), mask.Count());
    const fs::path png = cwd.Path() / "rendered.png";
    ASSERT_TRUE(test::RunTool(MAZE_RSVG_CONVERT, "-w " + std::to_string(2 * Width * S) + " -h " + std::to_string(2 * Height * S) +
                                                     " " + Quote((cwd.Path() / "word_01.svg").string()),
                              png));
    const test::Image image = test::DecodePng(png);
    const test::Rgba black = test::FromBgr(0);
    int walls = 0;
    for (const DrawnCell& cell : cells) {
        constexpr double Half = S / 2.0;
        const maze::PicturePoint sides[4] = {{cell.centre.x + Half, cell.centre.y}, {cell.centre.x, cell.centre.y + Half},
                                             {cell.centre.x - Half, cell.centre.y}, {cell.centre.x, cell.centre.y - Half}};
        for (unsigned slot = 0; slot < 4; ++slot) {
            const test::Rgba p = image.At(static_cast<int>(2 * sides[slot].x), static_cast<int>(2 * sides[slot].y));
            EXPECT_EQ(test::Near(p, black), cell.wall[slot])
                << "side " << slot << " of the cell at (" << cell.centre.x << ", " << cell.centre.y << "): " << test::Text(p);
            walls += cell.wall[slot];
        }
        // Nothing drawn across the cell's middle.
        EXPECT_FALSE(test::Near(image.At(static_cast<int>(2 * cell.centre.x), static_cast<int>(2 * cell.centre.y)), black));
    }
    EXPECT_GT(walls, static_cast<int>(cells.size()));
    // The code in the title, given with the same word, makes the same file.
    const std::string svg = ReadText(cwd.Path() / "word_01.svg");
    const std::size_t title = svg.find("<title>Maze ");
    ASSERT_NE(title, std::string::npos);
    const std::string code = svg.substr(title + 12, svg.find("</title>") - title - 12);
    TempDir again;
    fs::copy_file(picture, again.Path() / "word.png");
    const Result remade = RunMazegen(again, {"--code", code, "--mask", "word.png", "--format", "svg", "--name", "word", "--marks"});
    ASSERT_EQ(remade.status, 0) << remade.err;
    EXPECT_EQ(ReadBytes(again.Path() / "word_01.svg"), ReadBytes(cwd.Path() / "word_01.svg"));
}

TEST_P(FormatTest, FilesShowTheWallsAndTheAnswerKeysTheAnswer) {
    const FormatCase& c = GetParam();
    constexpr int Width = 23, Height = 17, Count = 2;
    constexpr std::uint64_t Seed = 2024;
    TempDir cwd;
    std::vector<std::string> args = {"--format", c.format,   "--width",  std::to_string(Width), "--height",
                                     std::to_string(Height), "--count",  std::to_string(Count), "--seed",
                                     std::to_string(Seed),   "--color",  "1f3a93",              "--answer",
                                     "--answer-color",       "ffa500"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Result r = RunMazegen(cwd, args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(cwd.Entries().size(), 2u * Count);
    const std::vector<TMaze> grids = Grids(Width, Height, Count, Seed);
    ASSERT_EQ(grids.size(), static_cast<std::size_t>(Count));
    for (int number = 1; number <= Count; ++number) {
        const TMaze& grid = grids[static_cast<std::size_t>(number - 1)];
        const std::vector<maze::GridCell> path = maze::FindAnswerPath(grid);
        for (const bool answer : {false, true}) {
            const std::string ending = Numbered(number) + (answer ? "_answer." : ".") + c.format;
            SCOPED_TRACE(ending);
            const test::Image image = c.read(FileEnding(cwd, ending), grid);
            EXPECT_TRUE(test::PixelsShowTheMaze(image, grid, c.mapping, Blue, answer ? &path : nullptr, Orange));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatTest,
    testing::Values(FormatCase{"svg", {}, {2, 0}, RenderSvg}, FormatCase{"pdf", {}, {2, 0}, RenderPdf},
                    // The writer puts a unit's lines on whole pixels by half a pixel's shift.
                    FormatCase{"png", {"--dpi", "192"}, {2, 0.5}, ReadPng}),
    [](const testing::TestParamInfo<FormatCase>& param) { return std::string(param.param.format); });

// Twenty mazes at four a page with their answers: five pages of mazes, then
// five of answers in the same order, every caption in the embedded Japanese
// font, the answer's red on the answer pages alone.
TEST(BookletTest, TwentyMazesFourAPageWithAnswers) {
    TempDir cwd;
    const Result r = RunMazegen(cwd, {"--format", "pdf", "--paper", "a4", "--per-page", "4", "--count", "20",
                                      "--answer", "--seed", "11"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> names = cwd.Entries();
    ASSERT_EQ(names.size(), 1u);
    ASSERT_EQ(names[0].size(), std::string("yyyymmddhhnnss.pdf").size()) << names[0];
    const std::string stamp = names[0].substr(0, 14);
    const fs::path pdf = cwd.Path() / names[0];

    EXPECT_EQ(test::PageCount(pdf), 10);
    const std::vector<std::string> pages = test::PageTexts(pdf);
    ASSERT_EQ(pages.size(), 10u);
    for (std::size_t page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        for (std::size_t slot = 0; slot < 4; ++slot) {
            const std::string caption = "No. " + std::to_string((page % 5) * 4 + slot + 1);
            EXPECT_EQ(test::Occurrences(pages[page], caption + "\n") + test::Occurrences(pages[page], caption + " "), 1)
                << pages[page];
        }
        // The run's stamp on the answer pages alone.
        EXPECT_EQ(test::Occurrences(pages[page], stamp), page >= 5 ? 4 : 0) << pages[page];
    }

    const fs::path fonts = cwd.Path() / "fonts.txt";
    ASSERT_TRUE(test::RunTool(MAZE_PDFFONTS, Quote(pdf.string()), fonts));
    const std::string table = ReadText(fonts);
    // Name, type, encoding, then "yes" for embedded.
    const auto at = table.find("+IPAGothic ");
    ASSERT_NE(at, std::string::npos) << table;
    const std::string line = table.substr(at, table.find('\n', at) - at);
    EXPECT_NE(line.find(" yes "), std::string::npos) << line;

    for (const auto& [page, answers] : {std::pair{1, false}, std::pair{5, false}, std::pair{6, true}, std::pair{10, true}}) {
        SCOPED_TRACE("page " + std::to_string(page));
        const fs::path png = cwd.Path() / "page.png";
        ASSERT_TRUE(test::RunTool(MAZE_PDFTOPPM, "-r 72 -png -singlefile -f " + std::to_string(page) + " -l " +
                                                     std::to_string(page) + " " + Quote(pdf.string()),
                                  png));
        const test::Image image = test::DecodePng(png);
        int red = 0, dark = 0;
        for (const test::Rgba& p : image.pixels) {
            if (p.r > 200 && p.g < 80 && p.b < 80) ++red;
            if (p.r + p.g + p.b < 150) ++dark;
        }
        EXPECT_GT(dark, 1000) << "the walls";
        if (answers) {
            EXPECT_GT(red, 400);
        } else {
            EXPECT_EQ(red, 0);
        }
    }
}

// --answers-file: the answers as a booklet of their own beside the mazes',
// each numbered among its own pages, the teacher's stamp and codes in the
// answers' captions alone, the answers in the mazes' order and dashed
// where asked.
TEST(BookletTest, AnswersFileBesideTheMazes) {
    TempDir cwd;
    const Result r = RunMazegen(cwd, {"--format", "pdf", "--paper", "a4", "--per-page", "2", "--count", "5", "--answer",
                                      "--answers-per-page", "4", "--answers-file", "--answer-style", "dashed",
                                      "--seed", "11", "--name", "sheet", "--lang", "en"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(cwd.Entries(), (std::vector<std::string>{"sheet.pdf", "sheet_answers.pdf"}));
    // The answers' title is the mazes' (the run's stamp) with their pages' word.
    const std::string title = test::PdfInfoField(cwd.Path() / "sheet.pdf", "Title");
    EXPECT_EQ(title.size(), 14u) << title;
    EXPECT_EQ(test::PdfInfoField(cwd.Path() / "sheet_answers.pdf", "Title"), title + " — Answers");
    const std::vector<std::string> mazes = test::PageTexts(cwd.Path() / "sheet.pdf");
    const std::vector<std::string> answers = test::PageTexts(cwd.Path() / "sheet_answers.pdf");
    ASSERT_EQ(mazes.size(), 3u);
    ASSERT_EQ(answers.size(), 2u);
    for (std::size_t page = 0; page < mazes.size(); ++page) {
        SCOPED_TRACE("maze page " + std::to_string(page + 1));
        EXPECT_EQ(test::Occurrences(mazes[page], std::to_string(page + 1) + " / 3"), 1) << mazes[page];
        EXPECT_EQ(test::Occurrences(mazes[page], "Answer"), 0) << mazes[page];
    }
    for (std::size_t page = 0; page < answers.size(); ++page) {
        SCOPED_TRACE("answer page " + std::to_string(page + 1));
        EXPECT_EQ(test::Occurrences(answers[page], "Answers " + std::to_string(page + 1) + " / 2"), 1) << answers[page];
        for (int number = 1; number <= 5; ++number) {
            const bool here = (number - 1) / 4 == static_cast<int>(page);
            EXPECT_EQ(test::Occurrences(answers[page], "No. " + std::to_string(number) + " Answer"), here ? 1 : 0);
        }
    }
    // The same mazes as in one booklet with the answers after them.
    TempDir one;
    ASSERT_EQ(RunMazegen(one, {"--format", "pdf", "--paper", "a4", "--per-page", "2", "--count", "5", "--answer",
                               "--answers-per-page", "4", "--answer-style", "dashed", "--seed", "11", "--name",
                               "sheet", "--lang", "en"})
                  .status,
              0);
    const std::vector<std::string> together = test::PageTexts(one.Path() / "sheet.pdf");
    ASSERT_EQ(together.size(), 5u);
    for (std::size_t page = 0; page < 2; ++page) {
        // The codes, set apart from the stamp and the page numbers.
        const auto codes = [](const std::string& text) {
            std::string kept;
            for (std::size_t at = text.find("No. "); at != std::string::npos; at = text.find("No. ", at + 1))
                kept += text.substr(at, text.find('\n', at) - at) + "\n";
            // The two runs' stamps may be a second apart: every run of 14
            // digits is one.
            std::string plain;
            for (std::size_t i = 0; i < kept.size();) {
                std::size_t digits = 0;
                while (i + digits < kept.size() && std::isdigit(static_cast<unsigned char>(kept[i + digits]))) ++digits;
                plain += digits == 14 ? std::string("stamp") : kept.substr(i, std::max<std::size_t>(digits, 1));
                i += std::max<std::size_t>(digits, 1);
            }
            return plain;
        };
        EXPECT_EQ(codes(answers[page]), codes(together[3 + page]));
    }
}

// A title's characters that the captions' font lacks are drawn by another
// font of the system (the cat's face by DejaVu Sans, which scripts/setup.sh
// installs); one that no font has is refused, named by its code point,
// before anything is written.
TEST(BookletTest, TitleCharactersFromAnotherFontOrRefused) {
    if (!Environment("MAZEGEN_EMULATOR", "").empty())
        GTEST_SKIP() << "the fonts are those of the emulator's system";
    TempDir cwd;
    const Result r = RunMazegen(cwd, {"--format", "pdf", "--paper", "a4", "--title", "ねこ \U0001F431 めいろ", "--name",
                                      "cat", "--seed", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path pdf = cwd.Path() / "cat.pdf";
    EXPECT_EQ(test::Occurrences(test::PageTexts(pdf).front(), "ねこ \U0001F431 めいろ"), 1);
    const fs::path fonts = cwd.Path() / "fonts.txt";
    ASSERT_TRUE(test::RunTool(MAZE_PDFFONTS, Quote(pdf.string()), fonts));
    const std::string table = ReadText(fonts);
    EXPECT_NE(table.find("+DejaVuSans"), std::string::npos) << table;
    EXPECT_NE(table.find("+IPAGothic"), std::string::npos) << table;

    TempDir refused;
    const Result none = RunMazegen(refused, {"--format", "pdf", "--paper", "a4", "--title", "\U00020BB7野家 \U0001F431",
                                             "--seed", "3", "--lang", "en"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "mazegen: no font of this system has the title's characters U+20BB7\n");
    EXPECT_TRUE(refused.Entries().empty());
}

// The booklet's printed words in the language of the messages, which
// --lang chooses, else the locale: an answer page's caption and the page
// numbers beside the run's last message. A locale that mazegen has no
// catalogue for gives both in its own language.
TEST(BookletTest, WordsInTheLanguageOfTheLocaleOrOfLang) {
    if (!Environment("MAZEGEN_EMULATOR", "").empty())
        GTEST_SKIP() << "the emulator sets the locale of the programs it runs";
    const struct {
        const char* variables;
        std::vector<std::string> lang;
        bool japanese;
    } cases[] = {
        {"LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8", {}, false},
        {"LC_ALL= LC_MESSAGES= LANG=C", {}, true},
        {"LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8 LANGUAGE=en", {}, false},
        {"LC_ALL=C.UTF-8 LANGUAGE=en", {}, true},
        {"LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8", {"--lang", "ja"}, true},
        {"LC_ALL=ja_JP.UTF-8", {"--lang", "en"}, false},
        {"LC_ALL= LC_MESSAGES= LANG=fr_FR.UTF-8", {}, true},
        {"LC_ALL= LC_MESSAGES= LANG=de_DE.UTF-8 LANGUAGE=fr:en", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variables) + (c.lang.empty() ? "" : " --lang " + c.lang[1]));
        TempDir cwd;
        std::vector<std::string> args = {"--format", "pdf", "--paper", "a5", "--answer", "--seed", "4"};
        args.insert(args.end(), c.lang.begin(), c.lang.end());
        const Result r = RunMazegen(cwd, args, std::string("env -u LANGUAGE ") + c.variables);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.japanese ? "作成しました。\n" : "Done.\n");
        const std::vector<std::string> pages = test::PageTexts(cwd.Path() / cwd.Entries().front());
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(test::Occurrences(pages[1], c.japanese ? "No. 1 こたえ" : "No. 1 Answer"), 1) << pages[1];
        EXPECT_EQ(test::Occurrences(pages[0], "1 / 1"), 1) << pages[0];
        EXPECT_EQ(test::Occurrences(pages[1], c.japanese ? "こたえ 1 / 1" : "Answers 1 / 1"), 1) << pages[1];
    }
}

// The metafile and SVG writers called here make the very bytes of
// mazegen's files for the same settings and seed.
TEST(BytesTest, MetafileAndSvgAreTheWritersBytes) {
    const struct {
        const char* format;
    } formats[] = {{"wmf"}, {"svg"}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        TempDir cwd;
        const Result r = RunMazegen(cwd, {"--format", f.format, "--width", "37", "--height", "23", "--count", "2",
                                          "--color", "0b3d1c", "--seed", "2024", "--answer", "--wall-width", "2"});
        ASSERT_EQ(r.status, 0) << r.err;

        maze::RunSettings settings;
        settings.width = 37;
        settings.height = 23;
        settings.count = 2;
        // Dark enough for the red answer to stand out in a black-and-white copy.
        settings.style.wallColour = 0x001C3D0B;  // 0b3d1c
        settings.style.wallWidth = 2;
        settings.answers = true;
        settings.format = maze::FindFormat(f.format);
        maze::RunEnvironment environment;
        environment.seed = [] { return std::uint64_t{2024}; };
        TempDir here;
        maze::RunMazes(settings, here.Folder(), {2024, 2, 3, 16, 5, 6}, environment);

        ASSERT_EQ(cwd.Entries().size(), 4u);
        ASSERT_EQ(here.Entries().size(), 4u);
        for (const std::string& name : here.Entries()) {
            const std::string ending = name.substr(14);
            SCOPED_TRACE(ending);
            EXPECT_TRUE(ReadBytes(FileEnding(cwd, ending)) == ReadBytes(here.Path() / name));
        }
    }
}

}  // namespace
