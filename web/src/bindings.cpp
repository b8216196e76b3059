// The page's way into the core: the run, with each file handed to a
// JavaScript callback as it is made.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <charconv>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "maze/booklet_layout.h"
#include "maze/carvings.h"
#include "maze/measures.h"
#include "maze/run.h"
#include "web_run.h"

namespace {

using emscripten::val;
using maze::web::WebFile;
using maze::web::WebFormat;
using maze::web::WebSettings;

// "RRGGBB" as the files' 0x00BBGGRR.
std::uint32_t ColourOf(const std::string& text) {
    std::uint32_t rgb = 0;
    std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

// The settings as the page's script has already checked them: numbers in
// range, colours of six hex digits, the seed a decimal string.
WebSettings SettingsOf(const val& s) {
    WebSettings settings;
    settings.width = s["width"].as<int>();
    settings.height = s["height"].as<int>();
    settings.count = s["count"].as<int>();
    settings.style.wallColour = ColourOf(s["color"].as<std::string>());
    settings.style.answerColour = ColourOf(s["answerColor"].as<std::string>());
    settings.style.wallWidth = s["wallWidth"].as<int>();
    settings.answers = s["answer"].as<bool>();
    const std::string format = s["format"].as<std::string>();
    settings.format = format == "svg" ? WebFormat::Svg : format == "png" ? WebFormat::Png : WebFormat::Wmf;
    // The page has checked both against the carvings' names and the ratings;
    // left out, they are mazegen's defaults.
    if (!s["algorithm"].isUndefined())
        settings.carving.algorithm =
            maze::AlgorithmByName(s["algorithm"].as<std::string>()).value_or(maze::Algorithm::Backtracker);
    if (!s["difficulty"].isUndefined()) settings.difficulty = s["difficulty"].as<int>();
    if (!s["marks"].isUndefined()) settings.marks = s["marks"].as<bool>();
    const std::string seed = s["seed"].as<std::string>();
    std::from_chars(seed.data(), seed.data() + seed.size(), settings.seed);
    const val m = s["moment"];
    settings.moment = {m["year"].as<int>(), m["month"].as<int>(),  m["day"].as<int>(),
                       m["hour"].as<int>(), m["minute"].as<int>(), m["second"].as<int>()};
    return settings;
}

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

// Runs the mazes, calling onFile(file) for each; returns the run's stamp.
// An error of the run comes back as {error: text}, for the script to show.
val Run(val settingsValue, val onFile) {
    const WebSettings settings = SettingsOf(settingsValue);
    val result = val::object();
    try {
        maze::web::RunWebMazes(settings, [&onFile](const WebFile& file) { onFile(FileValue(file)); });
        result.set("stamp", maze::FormatTimeStamp(settings.moment));
    } catch (const std::exception& error) {
        result.set("error", std::string(error.what()));
    }
    return result;
}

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
    maze::RunSettings run;
    run.width = settings.width;
    run.height = settings.height;
    run.carving = settings.carving;
    run.difficulty = settings.difficulty;
    val mazes = val::array();
    val answers = val::object();
    val numbers = val::object();
    for (const auto& [name, language] : {std::pair{"ja", maze::Language::Japanese}, std::pair{"en", maze::Language::English}}) {
        val captions = val::array();
        val feet = val::array();
        for (int number = 1; number <= settings.count; ++number) {
            const std::string code = maze::EncodeMazeCode(maze::RunMazeCode(run, settings.seed, number));
            // Every maze of a rated run has the rating asked for.
            if (language == maze::Language::Japanese)
                mazes.call<void>("push", maze::BookletCaption(number, settings.difficulty, stamp, code, false, language));
            captions.call<void>("push", maze::BookletCaption(number, settings.difficulty, stamp, code, true, language));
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
    emscripten::function("run", &Run);
    emscripten::function("bookletLayout", &BookletLayout);
    emscripten::function("bookletWords", &BookletWords);
}
