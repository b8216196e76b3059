// The page's way into the core: what the page may offer (describe), why
// settings cannot be made (check), the run with each file handed to a
// JavaScript callback as it is made, and the print booklet's layout.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <charconv>
#include <cstdint>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "maze/booklet_layout.h"
#include "maze/carvings.h"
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
    // The page's formats: the core's metafile and SVG, and the PNG the page
    // paints from the core's drawing.
    val formats = val::array();
    for (const char* name : {"wmf", "svg", "png"}) {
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
    val papers = val::array();
    for (const maze::Paper& paper : maze::Papers()) {
        val p = val::object();
        p.set("name", std::string(paper.name));
        p.set("width", paper.width);
        p.set("height", paper.height);
        papers.call<void>("push", p);
    }
    out.set("papers", papers);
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
// written (the key of its translations) and its arguments.
val MessageValue(const maze::Message& message) {
    val out = val::object();
    out.set("key", std::string(message.Original()));
    val arguments = val::array();
    for (const std::string& argument : message.Arguments()) arguments.call<void>("push", argument);
    out.set("arguments", arguments);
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

// The settings as the page's script has already checked them against
// describe(): numbers in range, colours of six hex digits, choices that are
// choices, the seed a decimal string. Left out, a setting is mazegen's
// default. A code decides the size, the carving, the seed and the maze's
// number, as mazegen's --code does.
WebSettings SettingsOf(const val& s) {
    WebSettings settings;
    maze::RunSettings& run = settings.run;
    run.width = Or(s, "width", run.width);
    run.height = Or(s, "height", run.height);
    run.count = Or(s, "count", run.count);
    run.style.wallColour = ColourOf(Or<std::string>(s, "color", "000000"));
    run.style.answerColour = ColourOf(Or<std::string>(s, "answerColor", "ff0000"));
    run.style.wallWidth = Or(s, "wallWidth", run.style.wallWidth);
    run.answers = Or(s, "answer", false);
    run.marks = Or(s, "marks", false);
    run.stats = Or(s, "stats", false);
    run.formatOptions.dpi = Or(s, "dpi", maze::ReferenceDpi);
    const std::string format = Or<std::string>(s, "format", "wmf");
    settings.format = format == "svg" ? WebFormat::Svg : format == "png" ? WebFormat::Png : WebFormat::Wmf;
    run.carving.algorithm =
        maze::AlgorithmByName(Or<std::string>(s, "algorithm", "backtracker")).value_or(maze::Algorithm::Backtracker);
    if (const int difficulty = Or(s, "difficulty", 0); difficulty != 0) run.difficulties = {difficulty};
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
    }
    const val m = s["moment"];
    if (!m.isUndefined())
        settings.moment = {m["year"].as<int>(), m["month"].as<int>(),  m["day"].as<int>(),
                           m["hour"].as<int>(), m["minute"].as<int>(), m["second"].as<int>()};
    return settings;
}

// What a code holds, for the page to show; null when it is no code, or one
// of a carving or a rating this build does not know.
val DecodeCode(const std::string& text) {
    const auto code = maze::DecodeMazeCode(text);
    if (!code || code->algorithm >= static_cast<int>(std::size(maze::Algorithms)) || code->difficulty > maze::MaxRating)
        return val::null();
    val out = val::object();
    out.set("width", code->width);
    out.set("height", code->height);
    out.set("seed", std::to_string(code->seed));
    out.set("number", code->number);
    out.set("difficulty", code->difficulty);
    out.set("algorithm", std::string(maze::AlgorithmName(maze::Algorithms[code->algorithm])));
    return out;
}

// Why the settings cannot be made, by the field that can mend it, in the
// core's words: a rating the maze's size cannot have, a picture beyond its
// format's limits. An empty object when they can.
val Check(val settingsValue) {
    const WebSettings settings = SettingsOf(settingsValue);
    const maze::RunSettings& run = settings.run;
    val out = val::object();
    if (const int difficulty = maze::DifficultyOf(run, 1);
        difficulty != 0 && !maze::RatingPossible(difficulty, run.height, run.width)) {
        val values = val::object();
        values.set("rating", difficulty);
        values.set("side", maze::RatedSide);
        out.set("difficulty", PageText("ratingSize", values));
    }
    const maze::Message why = settings.format == WebFormat::Png
                                  ? maze::PngRefusal(run.height, run.width, run.formatOptions)
                                  : maze::FindFormat(settings.format == WebFormat::Svg ? "svg" : "wmf")
                                        ->refusal(run.height, run.width, run.formatOptions);
    if (why) out.set(settings.format == WebFormat::Png ? "dpi" : "width", MessageValue(why));
    return out;
}

// ---------------------------------------------------------------- the run

// The file for the callback: its bytes, or what a PNG is drawn from, as
// views into the module's memory that the callback copies before it returns.
val FileValue(const WebFile& file) {
    val out = val::object();
    out.set("name", file.name);
    if (file.rows == 0) {
        out.set("bytes", val(emscripten::typed_memory_view(file.bytes.size(), file.bytes.data())));
        return out;
    }
    out.set("rows", file.rows);
    out.set("columns", file.columns);
    out.set("runs", val(emscripten::typed_memory_view(file.runs.size(), file.runs.data())));
    out.set("answer", val(emscripten::typed_memory_view(file.answer.size(), file.answer.data())));
    out.set("marks", val(emscripten::typed_memory_view(file.marks.size(), file.marks.data())));
    return out;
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
    // The core's other errors say what happened in its own words.
    return MessageValue(maze::Message("%1$s", {error.what()}));
}

// Runs the mazes, calling onFile(file) for each; returns the run's stamp
// and seed, or {error: message} when the run failed.
val Run(val settingsValue, val onFile) {
    const WebSettings settings = SettingsOf(settingsValue);
    val result = val::object();
    try {
        maze::web::RunWebMazes(settings, [&onFile](const WebFile& file) { onFile(FileValue(file)); });
        result.set("stamp", maze::FormatTimeStamp(settings.moment));
        result.set("seed", std::to_string(settings.seed));
    } catch (const std::exception& error) {
        result.set("error", ErrorValue(error));
    }
    return result;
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

// The booklet's page for mazes of rows x columns: the paper's size and
// every slot's placement, in points, once for the whole run; null for a
// paper or a count a page that the booklet does not offer.
val BookletLayout(const std::string& paperName, int perPage, int rows, int columns, int wallWidth) {
    const auto paper = maze::FindPaper(paperName);
    const auto grid = maze::FindSlotGrid(perPage);
    if (!paper || !grid) return val::null();
    val out = val::object();
    out.set("width", paper->width);
    out.set("height", paper->height);
    out.set("captionPoints", maze::CaptionPoints);
    out.set("pageNumberPoints", maze::PageNumberPoints);
    out.set("pageNumberBaseline", maze::PageNumberBaseline(*paper));
    val slots = val::array();
    for (int slot = 0; slot < grid->perPage; ++slot) {
        const maze::SlotPlacement p = maze::PlaceInSlot(*paper, *grid, slot, rows, columns, wallWidth);
        val s = val::object();
        s.set("slot", RectValue(p.slot));
        s.set("maze", RectValue(p.maze));
        s.set("scale", p.scale);
        s.set("originX", p.originX);
        s.set("originY", p.originY);
        s.set("captionCentreX", p.captionCentreX);
        s.set("captionBaseline", p.captionBaseline);
        slots.call<void>("push", s);
    }
    out.set("slots", slots);
    return out;
}

// The booklet's words for a run of these settings with its stamp, in
// Japanese and in English: the mazes' captions with their codes, the
// answers' captions, and the number at the foot of each of pages pages.
val BookletWords(val settingsValue, const std::string& stamp, int pages) {
    const WebSettings settings = SettingsOf(settingsValue);
    const maze::RunSettings& run = settings.run;
    val mazes = val::array();
    val answers = val::object();
    val numbers = val::object();
    for (const auto& [name, language] : {std::pair{"ja", maze::Language::Japanese}, std::pair{"en", maze::Language::English}}) {
        val captions = val::array();
        val feet = val::array();
        for (int number = 1; number <= run.count; ++number) {
            const std::string code = maze::EncodeMazeCode(maze::RunMazeCode(run, settings.seed, number));
            // Every maze of a rated run has the rating asked for.
            if (language == maze::Language::Japanese)
                mazes.call<void>("push", maze::BookletCaption(number, maze::DifficultyOf(run, number), stamp, code, false, language));
            captions.call<void>("push", maze::BookletCaption(number, maze::DifficultyOf(run, number), stamp, code, true, language));
        }
        for (int page = 1; page <= pages; ++page) feet.call<void>("push", maze::BookletPageNumber(page, pages, language));
        answers.set(name, captions);
        numbers.set(name, feet);
    }
    val out = val::object();
    out.set("mazes", mazes);
    out.set("answers", answers);
    out.set("pageNumbers", numbers);
    return out;
}

}  // namespace

EMSCRIPTEN_BINDINGS(mazemaker) {
    emscripten::function("describe", &Describe);
    emscripten::function("check", &Check);
    emscripten::function("pngPixelSize", &PngPixelSize);
    emscripten::function("decodeCode", &DecodeCode);
    emscripten::function("run", &Run);
    emscripten::function("bookletLayout", &BookletLayout);
    emscripten::function("bookletWords", &BookletWords);
}
