// The page's way into the core: what the page may offer (describe), why
// settings cannot be made (check), the run with each file handed to a
// JavaScript callback as it is made, and the print booklet's layout.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "maze/booklet_fit.h"
#include "maze/booklet_layout.h"
#include "maze/carvings.h"
#include "maze/drawing.h"
#include "maze/grid.h"
#include "maze/grids/shaped_maze.h"
#include "maze/grids/square_mask.h"
#include "maze/errors.h"
#include "maze/maze_code.h"
#include "maze/measures.h"
#include "maze/message.h"
#include "maze/png_size.h"
#include "maze/ranges.h"
#include "maze/run.h"
#include "web_run.h"

namespace {

using emscripten::val;
using maze::web::WebFile;
using maze::web::WebPng;
using maze::web::WebFormat;
using maze::web::WebSettings;

// ---------------------------------------------------------------- what the page offers

val Range(double min, double max) {
    val out = val::object();
    out.set("min", min);
    out.set("max", max);
    return out;
}

val GridsValue(std::span<const maze::SlotGrid> grids) {
    val out = val::array();
    for (const maze::SlotGrid& grid : grids) {
        val g = val::object();
        g.set("perPage", grid.perPage);
        g.set("columns", grid.columns);
        g.set("rows", grid.rows);
        out.call<void>("push", g);
    }
    return out;
}

// The answer's styles by the names mazegen's --answer-style gives them, in
// the order of maze::AnswerStyle.
constexpr const char* AnswerStyleNames[] = {"solid", "dashed"};

val AnswerLineValue(const maze::AnswerLine& line) {
    val out = val::object();
    out.set("width", line.width);
    out.set("dashed", line.dashed);
    out.set("dash", line.dash);
    out.set("gap", line.gap);
    return out;
}

// The core's choices and the ranges of its numbers, from which the page
// builds its fields.
val Describe() {
    val out = val::object();
    out.set("cellUnits", maze::CellSize);
    out.set("referenceDpi", maze::ReferenceDpi);
    val ranges = val::object();
    ranges.set("width", Range(maze::MinSide, maze::MaxSide));
    ranges.set("height", Range(maze::MinSide, maze::MaxSide));
    ranges.set("wallWidth", Range(1, maze::MaxWallWidth));
    ranges.set("dpi", Range(maze::MinDpi, maze::MaxDpi));
    ranges.set("cellMm", Range(maze::MinCellMm, maze::MaxCellMm));
    ranges.set("wallMm", Range(maze::MinWallMm, maze::MaxWallMm));
    ranges.set("difficulty", Range(maze::MinRating, maze::MaxRating));
    out.set("ranges", ranges);
    out.set("seedMax", std::to_string(std::numeric_limits<std::uint64_t>::max()));
    out.set("ratedSide", maze::RatedSide);
    // The page's formats: the core's metafile, SVG and JSON, and the PNG the
    // page paints from the core's drawing.
    val formats = val::array();
    for (const char* name : {"wmf", "svg", "json", "png"}) {
        const maze::PictureFormat* format = maze::FindFormat(name);
        val f = val::object();
        f.set("name", std::string(name));
        f.set("suffix", format ? std::string(format->suffix) : std::string(".") + name);
        f.set("raster", format ? format->raster : true);
        formats.call<void>("push", f);
    }
    out.set("formats", formats);
    val carvings = val::array();
    for (const std::string_view name : maze::AlgorithmNames()) carvings.call<void>("push", std::string(name));
    out.set("carvings", carvings);
    // The grid's shapes by mazegen's --shape names, each with the carvings
    // that run on it.
    val shapes = val::array();
    for (const maze::Shape shape : maze::Shapes) {
        val sh = val::object();
        sh.set("name", std::string(maze::ShapeName(shape)));
        val carves = val::array();
        for (const maze::Algorithm algorithm : maze::Algorithms)
            if (maze::CarvesShape(algorithm, shape)) carves.call<void>("push", std::string(maze::AlgorithmName(algorithm)));
        sh.set("carvings", carves);
        shapes.call<void>("push", sh);
    }
    out.set("shapes", shapes);
    val papers = val::array();
    for (const maze::Paper& paper : maze::Papers()) {
        val p = val::object();
        p.set("name", std::string(paper.name));
        p.set("width", paper.width);
        p.set("height", paper.height);
        papers.call<void>("push", p);
    }
    out.set("papers", papers);
    // The answer's line in the files and the preview for each wall width,
    // in picture units.
    val answerLines = val::array();
    for (int wallWidth = 0; wallWidth <= maze::MaxWallWidth; ++wallWidth) {
        maze::PictureStyle style;
        style.wallWidth = std::max(wallWidth, 1);
        answerLines.call<void>("push", AnswerLineValue(maze::PictureAnswerLine(style)));
    }
    out.set("answerLines", answerLines);
    val answerStyles = val::array();
    for (const char* name : AnswerStyleNames) answerStyles.call<void>("push", std::string(name));
    out.set("answerStyles", answerStyles);
    out.set("grids", GridsValue(maze::SlotGrids()));
    out.set("answerGrids", GridsValue(maze::AnswerSlotGrids()));
    return out;
}

// A PNG's size in pixels, as the core's writer makes it.
val PngPixelSize(int rows, int columns, int dpi) {
    const maze::PictureSize size = maze::PngPixelSize(rows, columns, dpi);
    val out = val::object();
    out.set("width", size.width);
    out.set("height", size.height);
    return out;
}

// ---------------------------------------------------------------- messages

// A message of the core for the page to show in its language: the text as
// written (the key of its translations), its plain arguments, and those that
// are messages of their own, which the page translates too.
val MessageValue(const maze::Message& message) {
    val out = val::object();
    out.set("key", std::string(message.Original()));
    val arguments = val::array();
    for (const std::string& argument : message.Arguments()) arguments.call<void>("push", argument);
    out.set("arguments", arguments);
    val messages = val::array();
    for (const maze::Message& inner : message.Messages()) messages.call<void>("push", MessageValue(inner));
    out.set("messages", messages);
    return out;
}

// One of the page's own texts, by its key in the page's language table.
val PageText(const char* key, val values = val::object()) {
    val out = val::object();
    out.set("page", std::string(key));
    out.set("values", values);
    return out;
}

// ---------------------------------------------------------------- settings

// "RRGGBB" as the files' 0x00BBGGRR.
std::uint32_t ColourOf(const std::string& text) {
    std::uint32_t rgb = 0;
    std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

std::uint64_t SeedOf(const std::string& text) {
    std::uint64_t seed = 0;
    std::from_chars(text.data(), text.data() + text.size(), seed);
    return seed;
}

template <class T>
T Or(const val& v, const char* name, T otherwise) {
    const val member = v[name];
    return member.isUndefined() || member.isNull() ? otherwise : member.as<T>();
}

// The ratings asked for, which the mazes take in turn: a list, or one
// number (0 for none).
std::vector<int> Ratings(const val& s) {
    const val d = s["difficulty"];
    if (d.isUndefined() || d.isNull()) return {};
    if (d.isNumber()) return d.as<int>() == 0 ? std::vector<int>{} : std::vector<int>{d.as<int>()};
    return emscripten::vecFromJSArray<int>(d);
}

// The mask the page made itself, without libpng or cairo: mask.pixels, the
// RGBA pixels (not premultiplied) of mask.width x mask.height, of a picture
// the browser decoded or of a word set in a canvas, scaled to the grid's
// interior and its pieces joined as mazegen's --mask does. Null without one;
// one of no cell when the pixels do not make an image.
std::shared_ptr<const maze::CellMask> MaskOf(const val& s, int width, int height) {
    const val m = s["mask"];
    if (m.isUndefined() || m.isNull()) return nullptr;
    maze::RgbaImage image{Or(m, "width", 0), Or(m, "height", 0), {}};
    const val pixels = m["pixels"];
    if (!pixels.isUndefined() && !pixels.isNull()) image.pixels = emscripten::convertJSArrayToNumberVector<std::uint8_t>(pixels);
    const bool whole = image.width > 0 && image.height > 0 &&
                       image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    maze::CellMask mask = whole ? maze::MaskFromImage(image, width - 2, height - 2) : maze::CellMask{};
    maze::JoinMaskPieces(mask);
    return std::make_shared<const maze::CellMask>(std::move(mask));
}

// The settings as the page's script has already checked them against
// describe(): numbers in range, colours of six hex digits, choices that are
// choices, the seed a decimal string. Left out, a setting is mazegen's
// default. A code decides the size, the carving, the seed and the maze's
// number, and the grid's shape, as mazegen's --code does.
WebSettings SettingsOf(const val& s) {
    WebSettings settings;
    maze::RunSettings& run = settings.run;
    run.width = Or(s, "width", run.width);
    run.height = Or(s, "height", run.height);
    run.count = Or(s, "count", run.count);
    run.style.wallColour = ColourOf(Or<std::string>(s, "color", "000000"));
    run.style.answerColour = ColourOf(Or<std::string>(s, "answerColor", "ff0000"));
    run.style.wallWidth = Or(s, "wallWidth", run.style.wallWidth);
    if (Or<std::string>(s, "answerStyle", AnswerStyleNames[0]) == AnswerStyleNames[1])
        run.style.answerStyle = maze::AnswerStyle::Dashed;
    run.answers = Or(s, "answer", false);
    run.marks = Or(s, "marks", false);
    run.stats = Or(s, "stats", false);
    run.formatOptions.dpi = Or(s, "dpi", maze::ReferenceDpi);
    run.formatOptions.transparent = Or<std::string>(s, "background", "white") == "transparent";
    const std::string format = Or<std::string>(s, "format", "wmf");
    settings.format = format == "svg"    ? WebFormat::Svg
                      : format == "json" ? WebFormat::Json
                      : format == "png"  ? WebFormat::Png
                                         : WebFormat::Wmf;
    run.carving.algorithm =
        maze::AlgorithmByName(Or<std::string>(s, "algorithm", "backtracker")).value_or(maze::Algorithm::Backtracker);
    run.difficulties = Ratings(s);
    run.shape = maze::ShapeByName(Or<std::string>(s, "shape", "square")).value_or(maze::Shape::Square);
    settings.seed = SeedOf(Or<std::string>(s, "seed", "0"));
    if (const auto code = maze::DecodeMazeCode(Or<std::string>(s, "code", ""))) {
        run.width = code->width;
        run.height = code->height;
        settings.seed = code->seed;
        run.count = code->number;
        run.firstSaved = code->number;
        run.difficulties.clear();
        if (code->difficulty != 0)
            run.difficulties = {code->difficulty};
        else
            run.carving.algorithm = maze::Algorithms[code->algorithm];
        run.carving.newestIn64 = static_cast<unsigned>(code->newestIn64);
        if (code->shape < static_cast<int>(std::size(maze::Shapes))) run.shape = maze::Shapes[code->shape];
        // A code of 1.1.0 makes its rated maze as 1.1.0 did.
        if (code->version == maze::CodeVersion::V1_1) run.ratingScheme = maze::RatingScheme::LengthOnly;
    }
    // At the grid's size, the code's where one is given.
    run.mask = MaskOf(s, run.width, run.height);
    const val m = s["moment"];
    if (!m.isUndefined())
        settings.moment = {m["year"].as<int>(), m["month"].as<int>(),  m["day"].as<int>(),
                           m["hour"].as<int>(), m["minute"].as<int>(), m["second"].as<int>()};
    return settings;
}

// What a code holds, for the page to show; null when it is no code, or one
// of a carving, a rating or a grid's shape this build does not know.
val DecodeCode(const std::string& text) {
    const auto code = maze::DecodeMazeCode(text);
    if (!code || code->algorithm >= static_cast<int>(std::size(maze::Algorithms)) || code->difficulty > maze::MaxRating ||
        code->shape >= static_cast<int>(std::size(maze::Shapes)))
        return val::null();
    val out = val::object();
    out.set("width", code->width);
    out.set("height", code->height);
    out.set("seed", std::to_string(code->seed));
    out.set("number", code->number);
    out.set("difficulty", code->difficulty);
    out.set("algorithm", std::string(maze::AlgorithmName(maze::Algorithms[code->algorithm])));
    out.set("shape", std::string(maze::ShapeName(maze::Shapes[code->shape])));
    return out;
}

// The booklet's layout of the settings, or nothing without a paper: the
// paper on its side with landscape, the grids of the maze and answer pages,
// the heading, the fixed cells and walls.
std::optional<maze::BookletLayout> BookletLayoutOf(const val& s) {
    const auto found = maze::FindPaper(Or<std::string>(s, "paper", ""));
    if (!found) return std::nullopt;
    maze::BookletLayout layout;
    layout.paper = Or(s, "landscape", false) ? maze::Landscape(*found) : *found;
    layout.grid = maze::FindSlotGrid(Or(s, "perPage", 1)).value_or(maze::SlotGrid{});
    layout.answerGrid = maze::FindAnswerSlotGrid(Or(s, "answersPerPage", layout.grid.perPage));
    layout.title = Or<std::string>(s, "title", "");
    layout.nameLine = Or(s, "nameLine", false);
    layout.cellPoints = Or(s, "cellMm", 0.0) * maze::PointsPerMm;
    layout.wallPoints = Or(s, "wallMm", 0.0) * maze::PointsPerMm;
    layout.playUrl = Or<std::string>(s, "playUrl", "");
    return layout;
}

// Why the settings cannot be made, by the field that can mend it, in the
// core's words: a rating the maze's size cannot have, a picture beyond its
// format's limits. An empty object when they can.
val Check(val settingsValue) {
    const WebSettings settings = SettingsOf(settingsValue);
    const maze::RunSettings& run = settings.run;
    val out = val::object();
    // A mask as mazegen refuses it: of no cell, with a carving by rows, or
    // another than the code's.
    const auto code = maze::DecodeMazeCode(Or<std::string>(settingsValue, "code", ""));
    const std::uint32_t codeMask = code ? code->mask : 0;
    if (run.mask && run.mask->Count() == 0)
        out.set("mask", PageText("maskEmpty"));
    else if (run.mask && (run.carving.algorithm == maze::Algorithm::BinaryTree ||
                          run.carving.algorithm == maze::Algorithm::Sidewinder ||
                          run.carving.algorithm == maze::Algorithm::Eller) && run.difficulties.empty())
        out.set("algorithm", PageText("maskCarving"));
    else if ((run.mask ? maze::MaskDigest(*run.mask) : 0) != codeMask && code)
        out.set("mask", PageText(codeMask != 0 ? "maskOfCode" : "codeWithoutMask"));
    // A grid of another shape: not with a mask, nor a carving by rows; its
    // picture within the metafile's coordinates, as mazegen's, and its PNG
    // within the image's limits.
    if (run.shape != maze::Shape::Square) {
        const maze::PictureSize size = maze::ShapedPictureSize(run.shape, run.width, run.height);
        const int most = maze::MetafileMaxSide * maze::CellSize;
        if (run.mask) out.set("mask", PageText("shapeMask"));
        if (run.difficulties.empty() && !maze::CarvesShape(run.carving.algorithm, run.shape))
            out.set("algorithm", PageText("shapeCarving"));
        if (size.width > most || size.height > most) {
            val values = val::object();
            values.set("most", most);
            out.set("width", PageText("shapeSize", values));
        }
    }
    for (const int difficulty : run.difficulties) {
        if (maze::RatingPossible(difficulty, run.height, run.width)) continue;
        val values = val::object();
        values.set("rating", difficulty);
        values.set("side", maze::RatedSide);
        out.set("difficulty", PageText("ratingSize", values));
        break;
    }
    if (run.answers) {
        if (const maze::Message why = maze::AnswerContrastRefusal(run.style.wallColour, run.style.answerColour))
            out.set("answerColor", MessageValue(why));
    }
    // A booklet whose mazes its pages cannot hold, by the setting to mend.
    if (const auto layout = BookletLayoutOf(settingsValue)) {
        if (const maze::BookletRefusal refusal =
                run.shape == maze::Shape::Square
                    ? maze::RefuseBooklet(*layout, run.answers, run.marks, run.height, run.width, run.style.wallWidth)
                    : maze::RefuseShapedBooklet(*layout, run.answers, run.marks, run.shape, run.width, run.height,
                                                run.style.wallWidth)) {
            const char* field = refusal.setting == maze::BookletSetting::Cells   ? "cellMm"
                                : refusal.setting == maze::BookletSetting::Walls ? "wallMm"
                                                                                 : "paper";
            out.set(field, MessageValue(refusal.reason));
        }
    }
    // A title the print view cannot draw: the characters that the page found
    // no font of the browser's to draw (titleMissing, their code points).
    const val titleMissing = settingsValue["titleMissing"];
    if (!titleMissing.isUndefined() && !titleMissing.isNull() && titleMissing["length"].as<int>() > 0) {
        std::vector<char32_t> missing;
        for (const unsigned point : emscripten::vecFromJSArray<unsigned>(titleMissing)) missing.push_back(point);
        out.set("title", MessageValue(maze::TitleFontRefusal(missing)));
    }
    // The page's files are made beside its booklet: their format's limits
    // hold, a shaped grid's PNG's by its own picture's size (the metafile's
    // coordinates, which every format of a shaped grid keeps to, are checked
    // above).
    maze::Message why;
    if (run.shape != maze::Shape::Square) {
        if (settings.format == WebFormat::Png)
            why = maze::PngPictureRefusal(run.height, run.width,
                                          maze::ShapedPictureSize(run.shape, run.width, run.height), run.formatOptions);
    } else if (settings.format == WebFormat::Png) {
        why = maze::PngRefusal(run.height, run.width, run.formatOptions);
    } else {
        why = maze::FindFormat(settings.format == WebFormat::Svg    ? "svg"
                               : settings.format == WebFormat::Json ? "json"
                                                                    : "wmf")
                  ->refusal(run.height, run.width, run.formatOptions);
    }
    if (why) out.set(settings.format == WebFormat::Png ? "dpi" : "width", MessageValue(why));
    return out;
}

// ---------------------------------------------------------------- the run

// A view of the bytes or numbers in the module's memory, gone when they are.
template <typename Items>
val View(const Items& items) {
    return val(emscripten::typed_memory_view(items.size(), items.data()));
}

// A copy of them that the page keeps.
template <typename Items>
val Copy(const Items& items) {
    const val view = View(items);
    return view.call<val>("slice");
}

// A PNG's size, bits a pixel and palette (r, g, b, a a colour, one after
// another), for the file handed over and the preview alike.
val PngImageValue(const WebPng& png) {
    val out = val::object();
    out.set("width", png.pixels.width);
    out.set("height", png.pixels.height);
    out.set("bits", png.palette.bits);
    val colours = val::array();
    for (const maze::PngColour& c : png.palette.colours)
        for (const std::uint8_t channel : {c.r, c.g, c.b, c.a}) colours.call<void>("push", channel);
    out.set("palette", colours);
    return out;
}

// The file for the callback: its bytes, or what a PNG is drawn from, as
// views into the module's memory that the callback copies before it returns.
val FileValue(const WebFile& file) {
    val out = val::object();
    out.set("name", file.name);
    if (file.rows == 0) {
        out.set("bytes", View(file.bytes));
        return out;
    }
    out.set("rows", file.rows);
    out.set("columns", file.columns);
    out.set("runs", View(file.runs));
    out.set("answer", View(file.answer));
    out.set("marks", View(file.marks));
    if (file.png) {
        const WebPng& png = *file.png;
        val p = PngImageValue(png);
        p.set("transparent", png.palette.transparent);
        p.set("dpi", png.dpi);
        p.set("title", png.title);
        out.set("png", p);
    }
    return out;
}

// The file to the page's callback. For a PNG the callback may return a
// sink, {band(view), end()}, which takes the image's scanlines a band at a
// time, each a view into the module's memory to be copied at once.
void HandFile(const WebFile& file, val& onFile) {
    const val sink = onFile(FileValue(file));
    if (!file.png || sink.isUndefined() || sink.isNull()) return;
    file.png->scanlines([&sink](std::span<const std::uint8_t> lines) {
        sink.call<void>("band", View(lines));
    });
    sink.call<void>("end");
}

// The core's error for the page to show in its language.
val ErrorValue(const std::exception& error) {
    if (const auto* memory = dynamic_cast<const maze::EMazeOutOfMemory*>(&error)) {
        val values = val::object();
        values.set("rows", memory->Rows());
        values.set("columns", memory->Columns());
        return PageText("outOfMemory", values);
    }
    if (dynamic_cast<const std::bad_alloc*>(&error)) return PageText("outOfMemory");
    if (const auto* core = dynamic_cast<const maze::Error*>(&error)) return MessageValue(core->FullMessage());
    // Anything else in the words it came with.
    return MessageValue(maze::Message("%1$s", {error.what()}));
}

// Runs the mazes, calling onFile(file) for each; returns the run's stamp
// and seed, or {error: message} when the run failed.
val Run(val settingsValue, val onFile) {
    const WebSettings settings = SettingsOf(settingsValue);
    val result = val::object();
    try {
        maze::web::RunWebMazes(settings, [&onFile](const WebFile& file) { HandFile(file, onFile); });
        result.set("stamp", maze::FormatTimeStamp(settings.moment));
        result.set("seed", std::to_string(settings.seed));
    } catch (const std::exception& error) {
        result.set("error", ErrorValue(error));
    }
    return result;
}

// ---------------------------------------------------------------- a maze to look at

// A PNG of at most this many pixels comes to the preview as its raster.
constexpr long long PreviewPngPixels = 1LL << 22;

// The raster of a PNG for the preview: its size, bits and palette as
// FileValue gives them, and its scanlines (PackPngScanlines') in one array.
val PreviewPng(const WebPng& png) {
    std::vector<std::uint8_t> lines;
    lines.reserve(maze::PngScanlineBytes(png.pixels.width, png.palette.bits) * static_cast<std::size_t>(png.pixels.height));
    png.scanlines([&lines](std::span<const std::uint8_t> band) { lines.insert(lines.end(), band.begin(), band.end()); });
    val out = PngImageValue(png);
    out.set("lines", Copy(lines));
    return out;
}

// The settings for maze number of the run, with its answer and no table of
// measures: the run carves the mazes before it too, so that the maze is the
// run's own, and hands on that one alone. A run of a code makes its code's.
WebSettings OneMazeOf(val settingsValue, int number) {
    WebSettings settings = SettingsOf(settingsValue);
    maze::RunSettings& run = settings.run;
    if (Or<std::string>(settingsValue, "code", "").empty()) {
        run.count = number;
        run.firstSaved = number;
    }
    run.answers = true;
    run.stats = false;
    return settings;
}

// Maze number of the run, and its answer, as the drawings the page's views
// paint: {maze, answer}; with withPng, when the settings' format is PNG,
// each with its PNG's raster where it is small enough to show. A run of a
// code has its code's maze alone.
val Drawings(val settingsValue, int number, bool withPng) {
    WebSettings settings = OneMazeOf(settingsValue, number);
    val out = val::object();
    // A grid of another shape than the square is shown as its SVG.
    if (settings.run.shape != maze::Shape::Square) {
        settings.format = WebFormat::Svg;
        maze::web::RunWebMazes(settings, [&out](const WebFile& file) {
            const bool answer = file.name.find(maze::AnswerInfix) != std::string::npos;
            val drawing = val::object();
            drawing.set("svg", std::string(file.bytes.begin(), file.bytes.end()));
            out.set(answer ? "answer" : "maze", drawing);
        });
        return out;
    }
    const bool png = withPng && settings.format == WebFormat::Png;
    settings.format = WebFormat::Png;
    maze::web::RunWebMazes(settings, [&out, png](const WebFile& file) {
        const bool answer = file.name.find(maze::AnswerInfix) != std::string::npos;
        val drawing = val::object();
        drawing.set("rows", file.rows);
        drawing.set("columns", file.columns);
        // Copies, as the run's memory goes when it ends.
        drawing.set("runs", Copy(file.runs));
        drawing.set("answer", Copy(file.answer));
        drawing.set("marks", Copy(file.marks));
        if (png && file.png &&
            static_cast<long long>(file.png->pixels.width) * file.png->pixels.height <= PreviewPngPixels)
            drawing.set("png", PreviewPng(*file.png));
        out.set(answer ? "answer" : "maze", drawing);
    });
    return out;
}

// Maze number of the run as mazegen's JSON with its answer, the graph the
// play view walks: its text. A run of a code has its code's maze alone.
std::string Graph(val settingsValue, int number) {
    WebSettings settings = OneMazeOf(settingsValue, number);
    settings.format = WebFormat::Json;
    std::string text;
    maze::web::RunWebMazes(settings, [&text](const WebFile& file) { text.assign(file.bytes.begin(), file.bytes.end()); });
    return text;
}

// ---------------------------------------------------------------- the booklet

val RectValue(const maze::PageRect& r) {
    val out = val::object();
    out.set("left", r.left);
    out.set("top", r.top);
    out.set("width", r.width);
    out.set("height", r.height);
    return out;
}

// A slot's placement, with the arrows as the booklet draws them there
// (marksAt(stretch): stretched where the cells are small).
template <class Marks>
val PlacementValue(const maze::SlotPlacement& p, const Marks& marksAt) {
    val s = val::object();
    s.set("slot", RectValue(p.slot));
    s.set("maze", RectValue(p.maze));
    s.set("scale", p.scale);
    s.set("originX", p.originX);
    s.set("originY", p.originY);
    s.set("captionCentreX", p.captionCentreX);
    s.set("captionBaseline", p.captionBaseline);
    s.set("wallUnits", p.wallUnits);
    s.set("answer", AnswerLineValue(p.answer));
    val marks = val::array();
    for (const maze::MarkPolygon& mark : marksAt(p.markStretch))
        for (const maze::PicturePoint& point : mark) {
            marks.call<void>("push", point.x);
            marks.call<void>("push", point.y);
        }
    s.set("marks", marks);
    return s;
}

using maze::PointsPerMm;

// The heading over a page's mazes: where the title and the name line go.
val HeadingValue(const maze::Paper& paper, bool title, bool nameLine) {
    const double margin = maze::BookletMarginMm * PointsPerMm;
    double baseline = margin;
    val out = val::object();
    // The printable width, which the texts across the page keep within.
    out.set("room", paper.width - 2 * margin);
    if (title) {
        baseline += maze::TitlePoints;
        val t = val::object();
        t.set("baseline", baseline);
        t.set("points", maze::TitlePoints);
        t.set("room", paper.width - 2 * margin);
        out.set("title", t);
        baseline += maze::HeadingGapPoints;
    }
    if (nameLine) {
        baseline += maze::NameLinePoints;
        val n = val::object();
        n.set("baseline", baseline);
        n.set("under", baseline + maze::NameLinePoints / 4);
        n.set("points", maze::NameLinePoints);
        n.set("left", margin);
        n.set("right", paper.width - margin);
        n.set("ruleWidth", maze::NameRulePoints);
        out.set("nameLine", n);
    }
    return out;
}

// The print booklet of a run with this stamp, as mazegen's booklet lays it
// out: the paper (on its side with landscape), every slot's placement on
// maze pages and on answer pages, the heading, each page's mazes by
// number, and the words in Japanese and in English. Null without a paper.
val BookletPlan(val s, const std::string& stamp) {
    const WebSettings settings = SettingsOf(s);
    const maze::RunSettings& run = settings.run;
    const auto found = maze::FindPaper(Or<std::string>(s, "paper", ""));
    if (!found) return val::null();
    const maze::Paper paper = Or(s, "landscape", false) ? maze::Landscape(*found) : *found;
    const maze::SlotGrid grid = maze::FindSlotGrid(Or(s, "perPage", 1)).value_or(maze::SlotGrid{});
    const maze::SlotGrid answerGrid =
        maze::FindAnswerSlotGrid(Or(s, "answersPerPage", grid.perPage)).value_or(grid);
    const std::string title = Or<std::string>(s, "title", "");
    const bool nameLine = Or(s, "nameLine", false);
    const bool answers = run.answers;

    // A grid of another shape with every wall closed: its picture's size and
    // its doorways, which are every maze's of the run.
    const std::unique_ptr<maze::ShapedMaze> shape =
        run.shape == maze::Shape::Square ? nullptr : maze::MakeShapedGrid(run.shape, run.width, run.height);
    maze::TMaze sides;
    if (!shape) sides.Resize(run.height, run.width);
    const auto marksAt = [&](double stretch) {
        return shape ? maze::DoorwayMarks(*shape, stretch) : maze::EntranceExitMarks(sides, stretch);
    };
    const auto slots = [&](const maze::SlotGrid& g, bool answerPage) {
        maze::SlotOptions options;
        options.headingPoints = maze::HeadingPoints(!title.empty(), nameLine && !answerPage);
        options.cellPoints = Or(s, "cellMm", 0.0) * PointsPerMm;
        options.wallPoints = Or(s, "wallMm", 0.0) * PointsPerMm;
        options.marks = run.marks;
        options.answerStyle = run.style.answerStyle;
        val out = val::array();
        for (int slot = 0; slot < g.perPage; ++slot)
            out.call<void>("push", PlacementValue(shape ? maze::PlaceShapeInSlot(paper, g, slot, *shape,
                                                                                run.style.wallWidth, options)
                                                        : maze::PlaceInSlot(paper, g, slot, run.height, run.width,
                                                                            run.style.wallWidth, options),
                                                  marksAt));
        return out;
    };

    // The run's mazes by number: all of them, or a code's alone.
    const int first = run.firstSaved;
    const int last = run.count;
    const int count = last - first + 1;
    const auto pagesOf = [count](int perPage) { return count <= 0 ? 0 : (count + perPage - 1) / perPage; };
    const int mazePages = pagesOf(grid.perPage);
    val pageList = val::array();
    int index = 0;
    for (const bool answerPage : {false, true}) {
        if (answerPage && !answers) break;
        const int perPage = answerPage ? answerGrid.perPage : grid.perPage;
        for (int number = first; number <= last; number += perPage) {
            val page = val::object();
            page.set("answer", answerPage);
            page.set("index", index++);
            val numbers = val::array();
            for (int n = number; n < number + perPage && n <= last; ++n) numbers.call<void>("push", n);
            page.set("slots", numbers);
            pageList.call<void>("push", page);
        }
    }

    std::vector<std::pair<int, std::string>> codes;
    for (int number = first; number <= last; ++number)
        codes.emplace_back(number, maze::EncodeMazeCode(maze::RunMazeCode(run, settings.seed, number)));
    // Where the answer pages' mazes can be played: the page's own address.
    const std::string playUrl = Or<std::string>(s, "playUrl", "");
    const auto pageCodes = [&](const val& page) {
        std::vector<std::pair<int, std::string>> held;
        const val numbers = page["slots"];
        for (int k = 0; k < numbers["length"].as<int>(); ++k) {
            const int number = numbers[k].as<int>();
            held.push_back(codes[static_cast<std::size_t>(number - first)]);
        }
        return held;
    };
    const int answerPages = answers ? pagesOf(answerGrid.perPage) : 0;
    val words = val::object();
    for (const auto& [name, language] : {std::pair{"ja", maze::Language::Japanese}, std::pair{"en", maze::Language::English}}) {
        val mazes = val::array();
        val answerCaptions = val::array();
        // Every maze of a rated run has the rating asked for it.
        for (const auto& [number, code] : codes) {
            const int rating = maze::DifficultyOf(run, number);
            mazes.call<void>("push", maze::BookletCaption(number, rating, stamp, code, false, language));
            answerCaptions.call<void>("push", maze::BookletCaption(number, rating, stamp, code, true, language));
        }
        // The maze pages and the answer pages numbered apart.
        val numbers = val::array();
        for (int page = 1; page <= mazePages; ++page)
            numbers.call<void>("push", maze::BookletPageNumber(page, mazePages, language));
        for (int page = 1; page <= answerPages; ++page)
            numbers.call<void>("push", maze::BookletPageNumber(page, answerPages, language, true));
        // An answer page's line at its foot, where its mazes are played;
        // empty on maze pages.
        val playLines = val::array();
        for (int page = 0; page < pageList["length"].as<int>(); ++page) {
            const val p = pageList[page];
            playLines.call<void>("push", p["answer"].as<bool>()
                                             ? maze::BookletPlayLine(playUrl, pageCodes(p), language)
                                             : std::string());
        }
        const maze::NameLineWords line = maze::BookletNameLineWords(language);
        val lineWords = val::object();
        lineWords.set("name", line.name);
        lineWords.set("month", line.month);
        lineWords.set("day", line.day);
        val w = val::object();
        w.set("mazes", mazes);
        w.set("answers", answerCaptions);
        w.set("pageNumbers", numbers);
        w.set("nameLine", lineWords);
        w.set("playLines", playLines);
        words.set(name, w);
    }
    // Each maze page's codes in small print, for the teacher.
    for (int page = 0; page < mazePages; ++page) {
        const auto from = codes.begin() + page * grid.perPage;
        const auto to = codes.begin() + std::min(count, (page + 1) * grid.perPage);
        pageList[page].set("foot", maze::BookletFootCodes(std::vector(from, to)));
    }

    val out = val::object();
    out.set("width", paper.width);
    out.set("height", paper.height);
    out.set("title", title);
    out.set("captionPoints", maze::CaptionPoints);
    out.set("pageNumberPoints", maze::PageNumberPoints);
    out.set("pageNumberBaseline", maze::PageNumberBaseline(paper));
    out.set("footPoints", maze::FootCodePoints);
    out.set("footBaseline", maze::FootCodeBaseline(paper));
    out.set("mazeHeading", HeadingValue(paper, !title.empty(), nameLine));
    out.set("answerHeading", HeadingValue(paper, !title.empty(), false));
    out.set("mazeSlots", slots(grid, false));
    out.set("answerSlots", slots(answerGrid, true));
    out.set("pages", pageList);
    out.set("words", words);
    return out;
}

// The name line's words and rules in language on its baseline, on a page
// paperWidth points wide, the words' widths as the page's font draws them
// (advances: {word: width}): {pieces: [{text, x, to}], under}.
val PlaceNameLine(double paperWidth, double baseline, const std::string& language, val advances) {
    const maze::NameLinePlaces places = maze::PlaceNameLine(
        paperWidth, baseline, maze::BookletNameLineWords(language == "en" ? maze::Language::English : maze::Language::Japanese),
        [&advances](const std::string& text) {
            // Keyed by the UTF-8 text as a JavaScript string.
            const val width = advances[val(text)];
            return width.isNumber() ? width.as<double>() : 0.0;
        });
    val pieces = val::array();
    for (const maze::NameLinePlaces::Piece& piece : places.pieces) {
        val p = val::object();
        p.set("text", piece.text);
        p.set("x", piece.x);
        p.set("to", piece.to);
        pieces.call<void>("push", p);
    }
    val out = val::object();
    out.set("pieces", pieces);
    out.set("under", places.under);
    return out;
}

}  // namespace

EMSCRIPTEN_BINDINGS(mazemaker) {
    emscripten::function("describe", &Describe);
    emscripten::function("check", &Check);
    emscripten::function("pngPixelSize", &PngPixelSize);
    emscripten::function("decodeCode", &DecodeCode);
    emscripten::function("run", &Run);
    emscripten::function("drawings", &Drawings);
    emscripten::function("graph", &Graph);
    emscripten::function("bookletPlan", &BookletPlan);
    emscripten::function("placeNameLine", &PlaceNameLine);
}
