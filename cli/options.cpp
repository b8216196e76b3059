/*
 * Turns the command line into an Options record, and that record into the settings of a run. One
 * table gives each option its name, value word, help and parsing function; the parser, the
 * language scan and the usage text work from it. ParseArguments reads the arguments left to right,
 * then settles the booklet's format, spreads a code over the options, makes the mask and checks
 * the combinations, in that order. A refusal is a UsageError with its text already in the current
 * language, so the language has to be set first. CheckBookletSizes uses RunSettingsOf, so check
 * and run see the same layout.
 */
#include "options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <variant>
#include <limits>
#include <system_error>
#include <type_traits>

#include "maze/booklet_fit.h"
#include "maze/language.h"
#include "maze/mask_makers.h"
#include "maze/measures.h"
#include "maze/metafile.h"
#include "maze/platform.h"
#include "maze/ranges.h"

#include "messages.h"

namespace mazegen {

const char* const Version = MAZEGEN_VERSION;

namespace {

using maze::MaxCellMm;
using maze::MaxDpi;
using maze::MaxSide;
using maze::MaxWallMm;
using maze::MaxWallWidth;
using maze::MinDpi;
using maze::MinSide;
using maze::MinWallMm;
using maze::PointsPerMm;

// Reads the whole text as one number between low and high, both included, and tells two failures
// apart. A text such as 12x, +5 or an empty one is no whole number; 99999999999 for an int is one,
// but out of range, since from_chars still moves its end past the digits when the value does not
// fit.
template <class T>
T ParseNumber(std::string_view option, std::string_view text, T low, T high) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A type without a sign reads no "-", but "-1" is still a whole number,
    // one below the range.
    const bool negative = std::is_unsigned_v<T> && text.size() > 1 && text.front() == '-' &&
                          text.find_first_not_of("0123456789", 1) == std::string_view::npos;
    if (!negative && (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size()))
        throw UsageError(Text("%1$s: '%2$s' は整数ではありません", option, text));
    // The error code has to be asked as well as the limits: from_chars leaves value at 0 when the
    // number does not fit, and 0 may lie within the range. Without it --count 99999999999 would
    // pass as 0.
    if (negative || error == std::errc::result_out_of_range || value < low || value > high)
        throw UsageError(Text("%1$s: %2$s は範囲外です（%3$s～%4$s）", option, text, std::to_string(low),
                              std::to_string(high)));
    return value;
}

// Difficulties separated by commas, each one or a range of them from one to
// the other: "3", "2,4", "1-3" (1, 2, 3), "5-3,1".
std::vector<int> ParseDifficulties(std::string_view option, std::string_view text) {
    std::vector<int> list;
    for (std::size_t start = 0;;) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = text.substr(start, comma - start);
        // The search begins at the second character, so that a leading minus stays with its
        // number: -1 goes to ParseNumber whole and is refused as out of range, not as an empty
        // number before a dash.
        const std::size_t dash = item.find('-', 1);
        const int first = ParseNumber<int>(option, item.substr(0, dash), maze::MinRating, maze::MaxRating);
        const int last = dash == std::string_view::npos
                             ? first
                             : ParseNumber<int>(option, item.substr(dash + 1), maze::MinRating, maze::MaxRating);
        // Leaves the loop after adding last and before another step, so both ends are in the list
        // and either direction works: 5-3 adds 5, 4, 3, and a single 2 has last equal to first and
        // adds 2 once.
        for (int d = first;; d += last > first ? 1 : -1) {
            list.push_back(d);
            if (d == last) break;
        }
        // A comma at the end does not finish the list: with "2," the next start is the text's
        // length, the item there is empty and ParseNumber refuses it. An empty text fails the same
        // way, so a list that is returned has at least one entry.
        if (comma == text.size()) return list;
        start = comma + 1;
    }
}

std::uint32_t ParseColour(std::string_view option, std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    const bool hex = digits.size() == 6 && digits.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
    if (!hex) throw UsageError(Text("%1$s: '%2$s' は 16 進の色 RRGGBB ではありません", option, text));
    std::uint32_t rgb = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), rgb, 16);
    // RRGGBB as typed; the files want 0x00BBGGRR.
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

// A number as the usage and the messages show it: 1, 0.05, 2.5.
std::string Decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A length in millimetres, a decimal number such as 4 or 2.5.
double ParseMillimetres(std::string_view option, std::string_view text, double low, double high) {
    double value = 0;
    // The fixed format knows no exponent, so 1e2 is read as 1 with e2 left over and refused by the
    // test of end.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // from_chars also reads inf and nan. A nan would pass the range test below, as both
    // comparisons with it are false, so it has to stop here.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw UsageError(Text("%1$s: '%2$s' はミリメートルの長さではありません", option, text));
    if (value < low || value > high)
        throw UsageError(Text("%1$s: %2$s は範囲外です（%3$s～%4$s）", option, text, Decimal(low), Decimal(high)));
    return value;
}

// The one of the words that the text names, by its index; what is the kind
// of word, in the current language ("形式").
std::size_t ParseChoice(std::string_view option, std::string_view text, std::span<const std::string_view> words,
                        std::string_view what) {
    // Compares exactly, case included, and gathers the words on the way for the message of a text
    // that matches none. Callers use the index in a table of their own, so the words must come in
    // that table's order.
    std::string list;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == text) return i;
        list += (i == 0 ? "" : ", ") + std::string(words[i]);
    }
    throw UsageError(Text("%1$s: '%2$s' は%3$sではありません（%4$s）", option, text, what, list));
}

// The character at text[at] of a valid UTF-8 sequence (no overlong form, no
// surrogate, nothing beyond U+10FFFF), advancing at; nothing where the bytes
// are not one.
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    // The lead byte gives the length; a stray continuation byte (80 to BF), C0, C1 and F5 or above
    // give 0. E3 81 82 is three bytes long: the lead leaves 3, the next bytes make it 0xC1 and
    // then 0x3042, each adding six bits.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : (lead >> 4) == 0xE ? 3
                               : lead >= 0xF0 && lead <= 0xF4                ? 4
                                                                              : 0;
    if (length == 0 || at + length > text.size()) return std::nullopt;
    char32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (byte(at + k) & 0x3Fu);
    }
    // The smallest value that needs each length, by index. E0 80 80 has the right pattern but the
    // value 0, below 0x800, and so is an overlong form; F4 90 80 80 comes to 0x110000, beyond the
    // last character.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    at += length;
    return c;
}

// Characters no text of ours holds: the controls of C0 and C1 and DEL, and
// the noncharacters (U+FDD0 to U+FDEF, and the last two of every plane).
bool Unusable(char32_t c) {
    // The last test ignores the plane and the lowest bit, so one mask finds U+FFFE, U+FFFF,
    // U+1FFFE, U+1FFFF and so on up to U+10FFFF.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// A text option's value: UTF-8 (as every text mazegen writes), with no
// control character or noncharacter.
void CheckText(std::string_view option, std::string_view text) {
    // An empty text passes, which is why options that need one call RequireValue first. The byte
    // in the message counts from 1: a fault in the very first character, at 0, is reported as byte
    // 1.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const std::optional<char32_t> c = NextCharacter(text, at);
        if (!c) throw UsageError(Text("%1$s: 値が UTF-8 ではありません（%2$s バイト目）", option, std::to_string(start + 1)));
        if (Unusable(*c)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*c));
            throw UsageError(Text("%1$s: 値に使えない文字 %2$s があります", option, code));
        }
    }
}

// Papers are named in any case: "B4" is b4.
std::string LowerCase(std::string_view text) {
    std::string lower(text);
    // Done by hand for A to Z, since std::tolower goes by the C locale and is undefined for the
    // negative values that UTF-8 bytes have where char is signed.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The names of the booklet's papers, and its counts a page as text.
std::vector<std::string_view> PaperNames() {
    std::vector<std::string_view> names;
    for (const maze::Paper& paper : maze::Papers()) names.push_back(paper.name);
    return names;
}

std::vector<std::string> PerPageTexts() {
    std::vector<std::string> texts;
    for (const maze::SlotGrid& grid : maze::SlotGrids()) texts.push_back(std::to_string(grid.perPage));
    return texts;
}

std::vector<std::string_view> PerPageNames() {
    // The views returned point into these strings, so the strings must outlive the call; a local
    // vector would leave the views dangling.
    static const std::vector<std::string> texts = PerPageTexts();
    return {texts.begin(), texts.end()};
}

std::vector<std::string> AnswersPerPageTexts() {
    std::vector<std::string> texts;
    for (const maze::SlotGrid& grid : maze::AnswerSlotGrids()) texts.push_back(std::to_string(grid.perPage));
    return texts;
}

std::vector<std::string_view> AnswersPerPageNames() {
    static const std::vector<std::string> texts = AnswersPerPageTexts();
    return {texts.begin(), texts.end()};
}

// The names of the formats in the table, and of those that read the dpi and
// the background, and that make booklets.
std::vector<std::string_view> FormatNames(bool (*which)(const maze::PictureFormat&) = nullptr) {
    std::vector<std::string_view> names;
    for (const maze::PictureFormat* format : maze::Formats()) {
        if (!which || which(*format)) names.push_back(format->name);
    }
    return names;
}

std::vector<std::string_view> RasterNames() {
    return FormatNames([](const maze::PictureFormat& f) { return f.raster; });
}

std::vector<std::string_view> BookletNames() {
    return FormatNames([](const maze::PictureFormat& f) { return static_cast<bool>(f.booklet); });
}

// The formats that draw the maze, and so read its style and marks.
std::vector<std::string_view> DrawnNames() {
    return FormatNames([](const maze::PictureFormat& f) { return f.drawn; });
}

// The formats that draw a dashed answer: those that draw but the metafile,
// whose answer is the window tool's pen.
bool DrawsDashes(const maze::PictureFormat& f) { return &f != &maze::MetafileFormat() && f.drawn; }
std::vector<std::string_view> DashedNames() { return FormatNames(DrawsDashes); }

// The booklet's file ending, as the first format that makes booklets has it.
std::string BookletSuffix() {
    const std::vector<std::string_view> names = BookletNames();
    return names.empty() ? std::string() : std::string(maze::FindFormat(names.front())->suffix);
}

// "a, b or c", in the current language.
template <class Words>
std::string ListOf(const Words& words) {
    std::string text;
    // For three words the second is preceded by the comma and the last by the word for "or": i is
    // 2 there and i + 1 equals the size. One word gets no separator, and no words give an empty
    // text.
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) text += i + 1 == words.size() ? Text(" または ") : Text("、");
        text += std::string(words[i]);
    }
    return text;
}

// "png のみ", "pdf または ps のみ"; or, where no format of this build reads
// an option, that it has no such format.
std::string OnlyFor(const std::vector<std::string_view>& names) {
    return names.empty() ? std::string(Text("このビルドのどの形式でもない")) : Text("%1$s のみ", ListOf(names));
}

// An option that means something only with another.
std::string OnlyWith(std::string_view option, std::string_view other) {
    return Text("%1$s: %2$s を指定したときだけ使えます", option, other);
}

// The option's combination with the formats that read it.
std::string OnlyWithFormat(std::string_view option, const std::vector<std::string_view>& names) {
    if (names.empty()) return Text("%1$s: このビルドには、これを使う形式がありません", option);
    return OnlyWith(option, "--format " + ListOf(names));
}

// Options left out become the reference resolution and an opaque background. CheckCombinations and
// RunSettingsOf both take the values from here, so a format is asked about the same values it is
// later given.
maze::FormatOptions FormatOptionsOf(const Options& o) {
    return {o.dpi.value_or(maze::ReferenceDpi), o.transparent.value_or(false)};
}

// Tells an option that was typed from one at its default, which the value alone cannot: --width 10
// leaves the same width as no --width. The names compared are the table's, as ParseArguments
// records them.
bool Given(const Options& o, std::string_view option) {
    return std::find(o.given.begin(), o.given.end(), option) != o.given.end();
}

// The help of --algorithm: the carvings' names, the default marked.
std::string AlgorithmHelp() {
    std::vector<std::string> names;
    for (const maze::Algorithm algorithm : maze::Algorithms) {
        const std::string name(maze::AlgorithmName(algorithm));
        names.push_back(algorithm == maze::Carving{}.algorithm ? Text("%1$s（既定）", name) : name);
    }
    return Text("迷路の掘り方: %1$s", ListOf(names));
}

// A value that must not be empty.
void RequireValue(std::string_view name, std::string_view value) {
    if (value.empty()) throw UsageError(Text("%1$s: 値がありません", name));
}

// A row holds an option's name, the word for its value (empty for a switch without one), its help
// and the function that stores the parsed value in Options. Help is a function because its
// translation depends on the language set at run time, while this table is a constant. The parsing
// functions see one option at a time in the order typed, so rules that join several belong in
// CheckCombinations. The usage text lists the rows in this order.
constexpr ConsoleOption Table[] = {
    {"--width", "N",
     [] { return Text("迷路の列数、外周を含む（%1$s～%2$s、既定 10）", std::to_string(MinSide), std::to_string(MaxSide)); },
     [](Options& o, std::string_view n, std::string_view v) { o.width = ParseNumber<int>(n, v, MinSide, MaxSide); }},
    {"--height", "N",
     [] { return Text("迷路の行数、外周を含む（%1$s～%2$s、既定 10）", std::to_string(MinSide), std::to_string(MaxSide)); },
     [](Options& o, std::string_view n, std::string_view v) { o.height = ParseNumber<int>(n, v, MinSide, MaxSide); }},
    {"--count", "N", [] { return std::string(Text("迷路の数（0 以上、既定 1）")); },
     [](Options& o, std::string_view n, std::string_view v) {
         o.count = ParseNumber<int>(n, v, 0, std::numeric_limits<int>::max());
     }},
    {"--color", "RRGGBB", [] { return std::string(Text("壁の色、16 進で赤から、'#' を付けてもよい（既定 000000）")); },
     [](Options& o, std::string_view n, std::string_view v) { o.colour = ParseColour(n, v); }},
    {"--output", "DIR", [] { return std::string(Text("ファイルを書くフォルダー（既定: 現在のフォルダー）")); },
     [](Options& o, std::string_view n, std::string_view v) {
         RequireValue(n, v);
         CheckText(n, v);
         o.output = std::string(v);
     }},
    {"--seed", "N", [] { return std::string(Text("時計の代わりに N を乱数の種にする")); },
     [](Options& o, std::string_view n, std::string_view v) {
         o.seed = ParseNumber<std::uint64_t>(n, v, 0, std::numeric_limits<std::uint64_t>::max());
     }},
    {"--format", "FORMAT",
     [] { return Text("ファイルの形式: %1$s（既定 %2$s）", ListOf(FormatNames()), maze::MetafileFormat().name); },
     [](Options& o, std::string_view n, std::string_view v) {
         const std::vector<std::string_view> names = FormatNames();
         o.format = maze::FindFormat(names[ParseChoice(n, v, names, Text("形式"))]);
     }},
    {"--answer", "", [] { return std::string(Text("迷路ごとの答えも書く: yyyymmddhhnnss_01_answer.<ext>, ...（json は迷路のファイルの中に）")); },
     [](Options& o, std::string_view, std::string_view) { o.answer = true; }},
    {"--answer-color", "RRGGBB", [] { return std::string(Text("答えの道の色（既定 ff0000）")); },
     [](Options& o, std::string_view n, std::string_view v) { o.answerColour = ParseColour(n, v); }},
    {"--answer-style", "STYLE",
     [] {
         return Text("答えの道の描き方: solid（実線）または dashed（%1$s の破線。白黒の複写でも壁と見分けられる）（既定 solid）",
                     ListOf(DashedNames()));
     },
     [](Options& o, std::string_view n, std::string_view v) {
         static constexpr std::string_view styles[] = {"solid", "dashed"};
         o.answerStyle = ParseChoice(n, v, styles, Text("答えの描き方")) == 1 ? maze::AnswerStyle::Dashed
                                                                             : maze::AnswerStyle::Solid;
     }},
    {"--wall-width", "N",
     [] { return Text("壁と答えの道の太さ、1 マス 15 の絵の単位で（1～%1$s、既定 1）", std::to_string(MaxWallWidth)); },
     [](Options& o, std::string_view n, std::string_view v) { o.wallWidth = ParseNumber<int>(n, v, 1, MaxWallWidth); }},
    {"--dpi", "N",
     [] {
         return Text("%1$s: 1 インチあたりの画素数、絵の 96 をこれに拡大縮小（%2$s～%3$s、既定 96）", OnlyFor(RasterNames()),
                     std::to_string(MinDpi), std::to_string(MaxDpi));
     },
     [](Options& o, std::string_view n, std::string_view v) { o.dpi = ParseNumber<int>(n, v, MinDpi, MaxDpi); }},
    {"--background", "KIND",
     [] { return Text("%1$s: white（白）または transparent（透明）（既定 white）", OnlyFor(RasterNames())); },
     [](Options& o, std::string_view n, std::string_view v) {
         static constexpr std::string_view kinds[] = {"white", "transparent"};
         // Stores false for white as well, so the optional tells a background that was asked for
         // from none given; CheckCombinations refuses either value for a format that is not
         // raster.
         o.transparent = ParseChoice(n, v, kinds, Text("背景")) == 1;
     }},
    {"--paper", "SIZE",
     [] {
         const std::vector<std::string_view> booklets = BookletNames();
         // Without a booklet format the list is empty and booklets.front() in the other text would
         // be undefined, so this one leaves the default format out.
         if (booklets.empty())
             return Text("%1$s: %2$s。1 回の実行の全部を 1 冊の冊子 yyyymmddhhnnss%3$s にする", OnlyFor(booklets),
                         ListOf(PaperNames()), BookletSuffix());
         return Text("%1$s: %2$s（大文字でもよい）。1 回の実行の全部を 1 冊の冊子 yyyymmddhhnnss%3$s にする（--format "
                     "を省くと %4$s）",
                     OnlyFor(booklets), ListOf(PaperNames()), BookletSuffix(), booklets.front());
     },
     [](Options& o, std::string_view n, std::string_view v) {
         const std::vector<std::string_view> names = PaperNames();
         const std::string lower = LowerCase(v);
         const auto found = std::find(names.begin(), names.end(), lower);
         // A text whose lower-case form matches no name goes on to ParseChoice as typed, so the
         // refusal shows the user's own spelling. Either way FindPaper is asked for a name that
         // PaperNames listed.
         o.paper = *maze::FindPaper(found != names.end() ? *found : names[ParseChoice(n, v, names, Text("用紙の大きさ"))]);
     }},
    {"--per-page", "N", [] { return Text("--paper と使う: 1 ページの迷路の数、%1$s（既定 1）", ListOf(PerPageNames())); },
     [](Options& o, std::string_view n, std::string_view v) {
         o.perPage = maze::SlotGrids()[ParseChoice(n, v, PerPageNames(), Text("ページあたりの数"))];
     }},
    {"--landscape", "", [] { return std::string(Text("--paper と使う: 用紙を横向きにする")); },
     [](Options& o, std::string_view, std::string_view) { o.landscape = true; }},
    {"--title", "TEXT", [] { return std::string(Text("--paper と使う: 各ページの上に出す題名。PDF の題名にもなる")); },
     [](Options& o, std::string_view n, std::string_view v) {
         RequireValue(n, v);
         CheckText(n, v);
         o.title = std::string(v);
     }},
    {"--name-line", "", [] { return std::string(Text("--paper と使う: 迷路の各ページに名前と日付を書く線を引く")); },
     [](Options& o, std::string_view, std::string_view) { o.nameLine = true; }},
    {"--answers-per-page", "N",
     [] {
         return Text("--paper と --answer と使う: 1 ページの答えの数、%1$s（既定: --per-page と同じ）",
                     ListOf(AnswersPerPageNames()));
     },
     [](Options& o, std::string_view n, std::string_view v) {
         o.answersPerPage = maze::AnswerSlotGrids()[ParseChoice(n, v, AnswersPerPageNames(), Text("ページあたりの数"))];
     }},
    {"--answers-file", "",
     [] {
         return Text("--paper と --answer と使う: 答えのページを別の冊子 yyyymmddhhnnss_answers%1$s にする（--name では "
                     "BASE_answers%1$s）",
                     BookletSuffix());
     },
     [](Options& o, std::string_view, std::string_view) { o.answersFile = true; }},
    {"--play-url", "URL",
     [] {
         return std::string(
             Text("--paper と --answer と使う: 答えのページの下に、迷路をコードから遊べるページ URL を書く"));
     },
     [](Options& o, std::string_view n, std::string_view v) {
         RequireValue(n, v);
         CheckText(n, v);
         // An address is one word: a space would end it where it is printed.
         if (v.find(' ') != std::string_view::npos) throw UsageError(Text("%1$s: アドレスに空白があります", n));
         o.playUrl = std::string(v);
     }},
    {"--cell-mm", "X",
     [] {
         return Text("--paper と使う: ページ上のセルの幅を X mm にし、迷路を枠の中央に置く（%1$s～%2$s。既定: 迷路が枠いっぱい）",
                     Decimal(maze::MinCellMm), Decimal(MaxCellMm));
     },
     [](Options& o, std::string_view n, std::string_view v) {
         o.cellMm = ParseMillimetres(n, v, maze::MinCellMm, MaxCellMm);
     }},
    {"--wall-mm", "X",
     [] {
         return Text("--paper と使う: ページ上の壁の幅を X mm にする（%1$s～%2$s。既定: --wall-width）", Decimal(MinWallMm),
                     Decimal(MaxWallMm));
     },
     [](Options& o, std::string_view n, std::string_view v) {
         o.wallMm = ParseMillimetres(n, v, MinWallMm, MaxWallMm);
     }},
    {"--marks", "", [] { return std::string(Text("入口と出口に矢印を付ける")); },
     [](Options& o, std::string_view, std::string_view) { o.marks = true; }},
    {"--code", "CODE",
     [] { return std::string(Text("冊子で迷路の下に印刷されたコードの迷路 1 つを作り直す: 大きさ、掘り方、シード")); },
     [](Options& o, std::string_view n, std::string_view v) {
         o.code = maze::DecodeMazeCode(v);
         if (!o.code) throw UsageError(Text("%1$s: '%2$s' は迷路のコードではありません（文字の誤り、不足、余分）", n, v));
     }},
    {"--name", "BASE", [] { return std::string(Text("時刻の代わりに使うファイルの基本名: BASE_01.wmf, ...")); },
     [](Options& o, std::string_view n, std::string_view v) {
         RequireValue(n, v);
         CheckText(n, v);
         // The files go into the output folder, never into one the name leads to.
         if (v.find_first_of("/\\") != std::string_view::npos || v == "." || v == "..")
             throw UsageError(Text("%1$s: '%2$s' はファイル名ではありません", n, v));
         o.name = std::string(v);
     }},
    {"--overwrite", "",
     [] { return std::string(Text("同じ名前のファイルを置き換える。付けないと、ファイルがすでにある実行は何も書かない")); },
     [](Options& o, std::string_view, std::string_view) { o.overwrite = true; }},
    {"--algorithm", "NAME", AlgorithmHelp,
     [](Options& o, std::string_view n, std::string_view v) {
         // Counts on AlgorithmNames() listing its names in the order of Algorithms; the index
         // comes from the one and is used in the other.
         o.algorithm = maze::Algorithms[ParseChoice(n, v, maze::AlgorithmNames(), Text("掘り方"))];
     }},
    {"--shape", "NAME",
     [] {
         return std::string(Text("迷路の形: square（既定）、hex（六角形が --width 列 × --height 行）、triangle（三角形が --width 個 × --height "
                     "行）、circle（--height 本の輪、いちばん内側の輪に --width 個）"));
     },
     [](Options& o, std::string_view n, std::string_view v) {
         o.shape = maze::Shapes[ParseChoice(n, v, maze::ShapeNames(), Text("形"))];
     }},
    {"--difficulty", "LIST",
     [] {
         return std::string(
             Text("迷路の難しさ、1（易しい）～5（難しい）。3、2,4 や 1-3 のように並べると迷路が順に取る。掘り方はそれに合わせて選ぶ"
                  "（10 × 10 から。1 はどの大きさでも）"));
     },
     [](Options& o, std::string_view n, std::string_view v) {
         // ParseDifficulties gives at least one entry, so a list that is not empty means a second
         // --difficulty. A repeated --width simply overwrites the first; here a second list is
         // refused instead of the first being dropped in silence.
         if (!o.difficulties.empty())
             throw UsageError(Text("%1$s: 1 度だけ指定できます。いくつもの難しさは 2,4 や 1-3 のように並べます", n));
         o.difficulties = ParseDifficulties(n, v);
     }},
    {"--mask", "FILE.png",
     [] {
         return std::string(Text("迷路をこの絵（PNG）の形にする: 迷路の大きさに合わせた絵の暗い所（透明のある絵では不透明な所）"
                                 "のセルが迷路になる"));
     },
     [](Options& o, std::string_view n, std::string_view v) {
         RequireValue(n, v);
         CheckText(n, v);
         // The name alone is kept. The picture is read in MakeMask, once --width, --height and
         // --code have settled the grid it is fitted to.
         o.maskFile = std::string(v);
     }},
    {"--mask-text", "TEXT",
     [] { return std::string(Text("迷路をこの言葉の形にする: 冊子の字体で、迷路に入るいちばん大きな字で置く")); },
     [](Options& o, std::string_view n, std::string_view v) {
         RequireValue(n, v);
         CheckText(n, v);
         o.maskText = std::string(v);
     }},
    {"--stats", "", [] { return std::string(Text("迷路ごとの測定値と難しさも yyyymmddhhnnss.csv に書く（--name では BASE.csv）")); },
     [](Options& o, std::string_view, std::string_view) { o.stats = true; }},
    {"--lang", "LANG",
     [] { return Text("メッセージと冊子のページに印刷する言葉の言語、%1$s（既定: ロケールから）", ListOf(LanguageNames())); },
     [](Options& o, std::string_view n, std::string_view v) {
         const std::vector<std::string_view> names = LanguageNames();
         o.language = names[ParseChoice(n, v, names, Text("言語"))];
     }},
    {"--help", "", [] { return std::string(Text("このヘルプを表示する")); },
     [](Options& o, std::string_view, std::string_view) { o.help = true; }},
    {"--version", "", [] { return std::string(Text("版を表示する")); },
     [](Options& o, std::string_view, std::string_view) { o.version = true; }},
};

// Matches the whole name, so an abbreviation such as --wid is unknown. Null means no such option;
// ParseArguments also uses this to see whether the argument after an option is an option itself.
const ConsoleOption* FindOption(std::string_view name) {
    const auto entry =
        std::find_if(std::begin(Table), std::end(Table), [name](const ConsoleOption& o) { return o.name == name; });
    return entry == std::end(Table) ? nullptr : entry;
}


maze::Paper BookletPaper(const Options& o) { return o.landscape ? maze::Landscape(*o.paper) : *o.paper; }

// The booklet's mazes at the size asked, or filling their places, on every
// page; the option named is the one the refusal is about.
void CheckBookletSizes(const Options& o) {
    const maze::RunSettings settings = RunSettingsOf(o);
    // The square refusal gets the height before the width, the shaped one the width before the
    // height. settings.booklet can be dereferenced because CheckCombinations calls this only when
    // a paper was given.
    const maze::BookletRefusal refusal =
        settings.shape == maze::Shape::Square
            ? maze::RefuseBooklet(*settings.booklet, settings.answers, settings.marks, settings.height, settings.width,
                                  settings.style.wallWidth)
            : maze::RefuseShapedBooklet(*settings.booklet, settings.answers, settings.marks, settings.shape,
                                        settings.width, settings.height, settings.style.wallWidth);
    if (!refusal) return;
    const char* option = refusal.setting == maze::BookletSetting::Cells   ? "--cell-mm"
                         : refusal.setting == maze::BookletSetting::Walls ? "--wall-mm"
                                                                             : "--paper";
    throw UsageError(std::string(option) + ": " + Text(refusal.reason));
}

// A file's bytes, or why they cannot be had.
std::variant<std::vector<std::uint8_t>, std::string> ReadWholeFile(const std::string& name) {
    // A path made from a plain string would be read in the system's code page on Windows. The
    // u8string marks the bytes as UTF-8, which CheckText has already made sure of.
    const std::filesystem::path path(std::u8string(name.begin(), name.end()));
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::string(std::filesystem::exists(path, error) ? Text("ファイルではありません") : Text("ファイルがありません"));
    // No PNG of an image the decoder takes is larger.
    constexpr std::uintmax_t MaxBytes = std::uintmax_t{1} << 28;
    // When file_size fails it returns the largest value of its type, which would look like a huge
    // file; !error leaves that case to the read below. The limit is 2 to the 28th, 268435456
    // bytes.
    if (std::filesystem::file_size(path, error) > MaxBytes && !error) return std::string(Text("ファイルが大きすぎます"));
    std::ifstream in(path, std::ios::binary);
    // The parentheses round the first argument are needed: without them the line would declare a
    // function.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that would not open leaves the stream failed but not at its end, and so is told from
    // an empty one, which gives no bytes and goes on to the decoder.
    if (!in && !in.eof()) return std::string(Text("読めません"));
    return bytes;
}

// The mask of --mask or --mask-text over the grid's interior, its pieces
// joined; null without either.
std::shared_ptr<const maze::CellMask> MakeMask(const Options& o) {
    if (!o.maskFile && !o.maskText) return nullptr;
    if (o.maskFile && o.maskText) throw UsageError(Text("--mask: --mask-text とは使えません"));
    const char* option = o.maskFile ? "--mask" : "--mask-text";
    const maze::MaskMakers& makers = maze::RegisteredMaskMakers();
    if (!makers.decodePng || !makers.setText) throw UsageError(Text("%1$s: このビルドでは使えません", option));
    // The width and height count the outer ring, which the mask does not cover: a 10 × 10 grid
    // leaves 8 × 8 cells for it.
    const int columns = o.width - 2;
    const int rows = o.height - 2;
    maze::CellMask mask;
    if (o.maskFile) {
        const auto cannotRead = [&](const std::string& why) {
            return UsageError(Text("--mask: '%1$s' を読めません: %2$s", *o.maskFile, why));
        };
        const auto bytes = ReadWholeFile(*o.maskFile);
        if (const std::string* why = std::get_if<std::string>(&bytes)) throw cannotRead(*why);
        const auto image = makers.decodePng(std::get<std::vector<std::uint8_t>>(bytes));
        if (const maze::Message* why = std::get_if<maze::Message>(&image)) throw cannotRead(Text(*why));
        mask = maze::MaskFromImage(std::get<maze::RgbaImage>(image), columns, rows);
        if (mask.Count() == 0)
            throw UsageError(Text("--mask: '%1$s' には %2$s × %3$s の迷路のセルになる暗い所（透明のある絵では不透明な所）がありません",
                                  *o.maskFile, std::to_string(o.width), std::to_string(o.height)));
    } else {
        mask = makers.setText(*o.maskText, columns, rows);
        if (mask.Count() == 0)
            throw UsageError(Text("--mask-text: '%1$s' は %2$s × %3$s の迷路のどのセルにもかかりません", *o.maskText,
                                  std::to_string(o.width), std::to_string(o.height)));
    }
    // Joining changes the mask, so it has to happen before CheckMask takes its digest to compare
    // with a code's.
    maze::JoinMaskPieces(mask);
    return std::make_shared<const maze::CellMask>(std::move(mask));
}

// A mask with what it rules out, and a code with the mask it was made with.
void CheckMask(const Options& o) {
    const char* option = o.maskFile ? "--mask" : "--mask-text";
    if (o.mask && o.shape != maze::Shape::Square)
        throw UsageError(Text("%1$s: --shape %2$s とは使えません。マスクは四角の迷路のものです", option,
                              std::string(maze::ShapeName(o.shape))));
    if (o.mask && o.algorithm &&
        (*o.algorithm == maze::Algorithm::BinaryTree || *o.algorithm == maze::Algorithm::Sidewinder ||
         *o.algorithm == maze::Algorithm::Eller))
        throw UsageError(Text("--algorithm %1$s: %2$s とは使えません。行と列で掘る掘り方です",
                              std::string(maze::AlgorithmName(*o.algorithm)), option));
    if (!o.code) return;
    // A code holds a digest of its mask, 0 for none, and not the mask itself, so the user has to
    // supply that again. If neither side has a mask, all is well; if one side alone has one, it is
    // refused in both directions; if both have one, the digests must agree.
    if (o.code->mask != 0 && !o.mask)
        throw UsageError(Text("--code: このコードの迷路はマスクで作られています。同じ --mask か --mask-text を付けてください"));
    if (o.code->mask == 0 && o.mask) throw UsageError(Text("--code: このコードの迷路はマスクなしで作られています"));
    if (o.mask && maze::MaskDigest(*o.mask) != o.code->mask)
        throw UsageError(Text("--code: このコードの迷路は別のマスクで作られています"));
}

// Options that only mean something with others, and sizes a format cannot hold.
void CheckCombinations(const Options& o) {
    // A maze written as a graph has no lines for these to change.
    if (!o.format->drawn) {
        // Goes by what was typed and not by the values, because the colour and the wall width have
        // defaults; --color 000000 is refused here although it changes nothing.
        for (const std::string_view option : {"--color", "--wall-width", "--marks", "--answer-color", "--answer-style"}) {
            if (Given(o, option)) throw UsageError(OnlyWithFormat(option, DrawnNames()));
        }
    }
    if (o.answerColour && !o.answer) throw UsageError(OnlyWith("--answer-color", "--answer"));
    // An answer that a black-and-white copy shows apart from the walls.
    if (o.answer) {
        // The default answer colour stands in when --answer-color is left out, so a wall colour
        // that clashes with it is refused as well. An empty Message counts as false, meaning no
        // objection.
        if (const maze::Message why =
                maze::AnswerContrastRefusal(o.colour, o.answerColour.value_or(maze::PictureStyle{}.answerColour)))
            throw UsageError("--answer-color: " + Text(why));
    }
    if (o.dpi && !o.format->raster) throw UsageError(OnlyWithFormat("--dpi", RasterNames()));
    if (o.transparent && !o.format->raster) throw UsageError(OnlyWithFormat("--background", RasterNames()));
    if (o.paper && !o.format->booklet) throw UsageError(OnlyWithFormat("--paper", BookletNames()));
    if (o.perPage && !o.paper) throw UsageError(OnlyWith("--per-page", "--paper"));
    for (const std::string_view option :
         {"--landscape", "--title", "--name-line", "--answers-per-page", "--cell-mm", "--wall-mm"}) {
        if (!o.paper && Given(o, option)) throw UsageError(OnlyWith(option, "--paper"));
    }
    if (o.answersPerPage && !o.answer) throw UsageError(OnlyWith("--answers-per-page", "--answer"));
    if (o.answersFile && !o.paper) throw UsageError(OnlyWith("--answers-file", "--paper"));
    if (o.answersFile && !o.answer) throw UsageError(OnlyWith("--answers-file", "--answer"));
    if (o.playUrl && !o.paper) throw UsageError(OnlyWith("--play-url", "--paper"));
    if (o.playUrl && !o.answer) throw UsageError(OnlyWith("--play-url", "--answer"));
    if (o.answerStyle && !o.answer) throw UsageError(OnlyWith("--answer-style", "--answer"));
    if (o.answerStyle == maze::AnswerStyle::Dashed && !DrawsDashes(*o.format))
        throw UsageError(OnlyWithFormat("--answer-style dashed", DashedNames()));
    // Asks what was typed, since ParseArguments has by now copied the code's size, seed and the
    // rest into the same fields; testing those would refuse every code.
    if (o.code) {
        for (const std::string_view option :
             {"--width", "--height", "--seed", "--count", "--algorithm", "--difficulty", "--shape"}) {
            if (Given(o, option))
                throw UsageError(Text("--code: %1$s とは使えません。それはコードが持っています", option));
        }
    }
    CheckMask(o);
    if (o.algorithm && !o.difficulties.empty())
        throw UsageError(Text("--algorithm: --difficulty とは使えません。掘り方は --difficulty が選びます"));
    if (o.shape != maze::Shape::Square) {
        // Every format keeps to the metafile's coordinates.
        const maze::PictureSize size = maze::ShapedPictureSize(o.shape, o.width, o.height);
        // The limit in picture units: the metafile's largest side in cells times the units of a
        // cell. Square mazes skip this and are judged by the booklet check or the format's own
        // refusal further down.
        const int most = maze::MetafileMaxSide * maze::CellSize;
        if (size.width > most || size.height > most)
            throw UsageError(Text("--shape %1$s: %2$s × %3$s の迷路の絵は %4$s × %5$s 単位で、1 辺が %6$s 単位を超えます。"
                                  "大きさを小さくしてください",
                                  maze::ShapeName(o.shape), std::to_string(o.width), std::to_string(o.height),
                                  std::to_string(size.width), std::to_string(size.height), std::to_string(most)));
    }
    if (o.algorithm && !maze::CarvesShape(*o.algorithm, o.shape))
        throw UsageError(Text("--algorithm %1$s: 行と列で掘るので --shape %2$s の迷路は掘れません",
                              maze::AlgorithmName(*o.algorithm), maze::ShapeName(o.shape)));
    // Goes through the list one by one, so 1-3 is refused when a single one of its ratings cannot
    // be had at this size. A code's rating is tested too, as ParseArguments puts it in the same
    // list.
    for (const int difficulty : o.difficulties) {
        if (!maze::RatingPossible(difficulty, o.height, o.width))
            throw UsageError(Text("--difficulty %1$s: %2$s × %3$s の迷路は難しさ %1$s にできません。どの難しさも %4$s × "
                                  "%4$s から作れます",
                                  std::to_string(difficulty), std::to_string(o.width), std::to_string(o.height),
                                  std::to_string(maze::RatedSide)));
    }
    if (o.paper) CheckBookletSizes(o);
    // A booklet scales every maze to its page.
    if (o.paper) return;
    // The format's own reason and remedy; a shaped maze's by its picture.
    const maze::Message why =
        o.shape == maze::Shape::Square ? o.format->refusal(o.height, o.width, FormatOptionsOf(o))
        : o.format->pictureRefusal
            ? o.format->pictureRefusal(o.height, o.width, maze::ShapedPictureSize(o.shape, o.width, o.height),
                                       FormatOptionsOf(o))
            : maze::Message();
    // The format's reason is followed by the format's own remedy. A shaped maze in a format
    // without pictureRefusal has got an empty Message above and passes.
    if (why) throw UsageError(Text("--format %1$s: %2$s。%3$s", o.format->name, Text(why), Text(o.format->remedy)));
}

// The words printed on a booklet's pages in the language of the messages,
// so that one choice (--lang, else the locale) sets both; a catalogue
// without printed words of its own gets the English ones.
maze::Language PrintedLanguage(std::string_view messages) {
    return maze::LanguageByName(messages).value_or(maze::Language::English);
}

}  // namespace

std::span<const ConsoleOption> ConsoleOptions() { return Table; }

// Finds --lang without parsing the rest, so that the refusals of ParseArguments can already be in
// the language asked for. It raises no UsageError itself: unknown options are skipped and a wrong
// language is left for ParseArguments to report. The view returned points into argv.
std::optional<std::string_view> LanguageArgument(int argc, const char* const* argv) {
    const std::vector<std::string_view> names = LanguageNames();
    std::optional<std::string_view> language;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const std::size_t eq = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, eq);
        const ConsoleOption* entry = FindOption(name);
        // A switch or an unknown argument takes nothing with it. An option with a value takes the
        // next argument along, so that a title or a file name is not itself looked up as an
        // option.
        if (!entry || entry->value.empty()) continue;
        std::string_view value;
        if (eq != std::string_view::npos)
            value = arg.substr(eq + 1);
        else if (i + 1 < argc)
            value = argv[++i];
        if (name == "--lang" && std::find(names.begin(), names.end(), value) != names.end()) language = value;
    }
    return language;
}

namespace {

// The option an argument names, without a value given after '='.
std::string_view OptionName(std::string_view arg) {
    // Cuts --title=x to --title, so that ParseArguments recognises an option in the next argument
    // whichever way its value is attached. An argument without the two dashes stays whole, =
    // included.
    if (arg == "-h") return "--help";
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) return arg.substr(0, eq);
    return arg;
}

}  // namespace

Options ParseArguments(int argc, const char* const* argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "-h") arg = "--help";
        std::string_view name = arg;
        std::optional<std::string_view> value;
        // The first = ends the name: --title=a=b has the value a=b. With --title= the value is
        // present but empty, which is not the same as left out; it goes to the option's own
        // function, which refuses it.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const ConsoleOption* entry = FindOption(name);
        if (!entry) throw UsageError(Text("不明なオプション '%1$s'", arg));
        if (entry->value.empty()) {
            if (value) throw UsageError(Text("%1$s: 値は取りません", name));
        } else if (!value) {
            // An option where the value should be is a value left out
            // ("--title --name-line"), not a title of that text.
            if (i + 1 >= argc || FindOption(OptionName(argv[i + 1])))
                throw UsageError(Text("%1$s: 値がありません", name));
            // A value that looks like an option can still be given after =, as in
            // --title=--name-line, since that path does not look at the next argument.
            value = argv[++i];
        }
        entry->parse(options, name, value.value_or(std::string_view()));
        options.given.push_back(entry->name);
        // Help and version end the parse at once: later arguments are not read and no combination
        // is checked, though a wrong argument before them has already thrown.
        if (options.help || options.version) return options;
    }
    // A paper alone asks for a booklet, in the first format that makes them.
    if (options.paper && !Given(options, "--format") && !BookletNames().empty())
        options.format = maze::FindFormat(BookletNames().front());
    // Runs after the loop, so --code works wherever it stands. The three numbers are checked first
    // because two of them index arrays here: an index equal to the size is already past the end,
    // hence >=, while MaxRating itself is a rating, hence >.
    if (options.code) {
        // A carving or a rating this version does not know.
        if (options.code->algorithm >= static_cast<int>(std::size(maze::Algorithms)) ||
            options.code->difficulty > maze::MaxRating ||
            options.code->shape >= static_cast<int>(std::size(maze::Shapes)))
            throw UsageError(Text("--code: コードの掘り方はこの版の mazegen にありません"));
        options.width = options.code->width;
        options.height = options.code->height;
        options.seed = options.code->seed;
        // For maze number 7 the count becomes 7, and RunSettingsOf sets firstSaved to 7 as well,
        // so that the six before it are not written.
        options.count = options.code->number;
        options.shape = maze::Shapes[options.code->shape];
        // With a rating the run chooses the carving itself.
        if (options.code->difficulty != 0)
            options.difficulties = {options.code->difficulty};
        else
            options.algorithm = maze::Algorithms[options.code->algorithm];
    }
    // At the grid's size, the code's where one is given.
    options.mask = MakeMask(options);
    // Comes last, because it judges the options as completed: the format a paper brought, the size
    // and shape from a code, and the mask at that size.
    CheckCombinations(options);
    return options;
}

std::string UsageErrorLines(const UsageError& error) {
    return "mazegen: " + error.Text() + "\n" + Text("詳しくは mazegen --help") + "\n";
}

std::string UsageText() {
    std::string text = std::string(Text("使い方: mazegen [オプション]\n")) +
                       Text("ランダムな完全迷路を作り、1 つずつ絵のファイルに保存します。既定は位置情報付き "
                            "Windows メタファイル（.wmf）です。\n") +
                       "\n";
    // The width of the longest name with its value word. --answer-color RRGGBB sets it: 14 + 1 + 6
    // = 21, so the help texts start 23 characters after the indent, and --width N with its 9 is
    // padded with 14 spaces. Sizes are bytes, which match columns because names and value words
    // are ASCII.
    std::size_t column = 0;
    for (const ConsoleOption& option : Table)
        column = std::max(column, option.name.size() + (option.value.empty() ? 0 : option.value.size() + 1));
    for (const ConsoleOption& option : Table) {
        std::string left = std::string(option.name) + (option.value.empty() ? "" : " " + std::string(option.value));
        left.resize(column + 2, ' ');
        text += "  " + left + option.help() + "\n";
    }
    text += "\n";
    text += Text("ファイル名は現地時刻と通し番号です: yyyymmddhhnnss_01.wmf, ...\n");
    text += Text("すでにあるファイルは --overwrite を付けないかぎり置き換えず、何も書く前に失敗します。\n");
    return text;
}

// Copies the options into the run's own settings and changes nothing else, so it can be called for
// a check as well as for the run. The options are taken as they stand; sizes, format and mask are
// not tested here.
maze::RunSettings RunSettingsOf(const Options& o) {
    maze::RunSettings settings;
    settings.width = o.width;
    settings.height = o.height;
    settings.count = o.count;
    // A code remakes its maze alone, the mazes before it carved and passed over.
    if (o.code) settings.firstSaved = o.code->number;
    settings.marks = o.marks;
    settings.creator = std::string("mazegen ") + Version;

    settings.style.wallColour = o.colour;
    settings.style.wallWidth = o.wallWidth;
    if (o.answerColour) settings.style.answerColour = *o.answerColour;
    settings.style.answerStyle = o.answerStyle.value_or(maze::AnswerStyle::Solid);
    settings.answers = o.answer;
    settings.answersFile = o.answersFile;
    settings.format = o.format;
    settings.formatOptions = FormatOptionsOf(o);
    settings.replace = o.overwrite ? maze::Replace::Yes : maze::Replace::No;
    settings.baseName = o.name;
    if (o.algorithm) settings.carving.algorithm = *o.algorithm;
    settings.shape = o.shape;
    if (o.code) settings.carving.newestIn64 = static_cast<unsigned>(o.code->newestIn64);
    // A code of 1.1.0 makes its rated maze as 1.1.0 did.
    if (o.code && o.code->version == maze::CodeVersion::V1_1) settings.ratingScheme = maze::RatingScheme::LengthOnly;
    settings.difficulties = o.difficulties;
    settings.stats = o.stats;
    settings.mask = o.mask;
    if (o.paper) {
        maze::BookletLayout layout;
        layout.paper = BookletPaper(o);
        layout.grid = o.perPage.value_or(maze::SlotGrid{});
        layout.answerGrid = o.answersPerPage;
        layout.title = o.title.value_or("");
        layout.nameLine = o.nameLine;
        layout.playUrl = o.playUrl.value_or("");
        // Depends on the language in force at the time of the call, so SetLanguage has to come
        // before; the same Options may give other printed words after a change of language.
        layout.language = PrintedLanguage(CurrentLanguage());
        // An option left out becomes 0 points, which stands for no fixed size: the maze then fills
        // its place, and the walls below follow --wall-width.
        layout.cellPoints = o.cellMm.value_or(0) * PointsPerMm;
        layout.wallPoints = o.wallMm.value_or(0) * PointsPerMm;
        settings.booklet = layout;
    }
    return settings;
}

std::string OutputFolder(const Options& options) {
    // File names are UTF-8 throughout, also where the system's own code page differs.
    if (!options.output.empty()) return maze::AsOutputFolder(options.output);
    // u8string gives UTF-8 on Windows too, where string() would convert to the code page; its
    // char8_t are then copied one by one into a plain string. current_path throws when the folder
    // cannot be determined.
    const std::u8string cwd = std::filesystem::current_path().u8string();
    return maze::AsOutputFolder(std::string(cwd.begin(), cwd.end()));
}

}  // namespace mazegen
