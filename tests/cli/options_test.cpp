// mazegen's options parsed in the test's own process: every usage error word
// for word in both languages, and the run's settings the options make.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "maze/grids/shaped_maze.h"
#include "maze/grids/square_mask.h"
#include "maze/maze_code.h"
#include "messages.h"
#include "options.h"
#include "perfect_maze.h"
#include "temp_dir.h"

#ifdef MAZE_HAVE_CAIRO
#include <cairo.h>

#include <fstream>
#endif

namespace {

// Sets the language of the messages for a scope, its own language after it.
class InLanguage {
public:
    // Takes effect at once for the whole process, so a test builds it before the Parse, UsageText
    // or RunSettingsOf call whose words it checks.
    explicit InLanguage(std::string_view language) { mazegen::SetLanguage(language); }
    // Goes back to OwnLanguage, not to whatever was set before, so one scope must not sit inside
    // another. As a destructor it also runs when an ASSERT leaves the test early or an exception
    // passes through, which keeps the language from leaking into later tests.
    ~InLanguage() { mazegen::SetLanguage(mazegen::OwnLanguage); }
    // A copy would reset the language when it ended, while the first object was still in scope.
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;
};

// The arguments after the program's name, as main receives them.
std::vector<const char*> Argv(const std::vector<std::string>& args) {
    // The pointers borrow the strings in args, so the vector is good only as long as args is.
    // {"--width", "40"} gives four elements: the name, the two arguments and the closing null that
    // main's argv has too.
    std::vector<const char*> argv{"mazegen"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    return argv;
}

mazegen::Options Parse(const std::vector<std::string>& args) {
    const std::vector<const char*> argv = Argv(args);
    // The closing null is not counted, hence size() - 1. The Options outlive both argv and, in
    // many calls, the strings passed in, so they must own whatever text they keep.
    return mazegen::ParseArguments(static_cast<int>(argv.size() - 1), argv.data());
}

// The usage error's text for the arguments; a failure when they parse.
std::string UsageErrorOf(const std::vector<std::string>& args) {
    // Only a UsageError counts. Another exception passes through to the test framework and fails
    // the test, and arguments that parse are marked as a failure without stopping the test, so the
    // rows after this one still run; the empty text returned then fails the comparison too.
    try {
        Parse(args);
    } catch (const mazegen::UsageError& error) {
        return error.Text();
    }
    ADD_FAILURE() << "no usage error";
    return {};
}

// Arguments after the program's name, and the reason alone: the "mazegen: " in front and the hint
// at --help belong to UsageErrorLines.
struct UsageCase {
    std::vector<std::string> args;
    std::string ja;
    std::string en;
};

// Each case's arguments give its usage error, word for word, in both languages.
void ExpectUsageErrors(std::span<const UsageCase> cases) {
    for (const UsageCase& c : cases) {
        std::string label;
        for (const auto& a : c.args) label += a + " ";
        SCOPED_TRACE(label);
        for (const auto& [language, text] : {std::pair{"ja", c.ja}, std::pair{"en", c.en}}) {
            SCOPED_TRACE(language);
            // The arguments are parsed anew for each language inside its InLanguage scope, so the
            // error is both raised and read while that language is set.
            const InLanguage in(language);
            EXPECT_EQ(UsageErrorOf(c.args), text);
        }
    }
}

// Every usage error with its text, in mazegen's own language and in English.
TEST(OptionsTest, UsageErrorsNameTheOptionAndTheReasonInEachLanguage) {
    // Byte positions count from 1: めいろ fills nine bytes, so the cut character after it is reported
    // at byte 10. A number too big for its type is out of range, not malformed, and is quoted as
    // typed. "-1" is a number below the range, "-" is none. A word such as "--name-line" after an
    // option that needs a value means the value was left out, yet "-1" is taken as one. Where
    // several conditions fail, the rows also fix which is told: --answers-per-page without --paper
    // and --answer names --paper.
    const UsageCase cases[] = {
        // Text options: UTF-8, without controls or noncharacters.
        {{"--paper", "a4", "--title", "\xff\xfe"}, "--title: 値が UTF-8 ではありません（1 バイト目）",
         "--title: the value is not UTF-8 (at byte 1)"},
        {{"--paper", "a4", "--title", "めいろ\xe3\x81"}, "--title: 値が UTF-8 ではありません（10 バイト目）",
         "--title: the value is not UTF-8 (at byte 10)"},
        {{"--paper", "a4", "--title", "\xc0\xaf"}, "--title: 値が UTF-8 ではありません（1 バイト目）",
         "--title: the value is not UTF-8 (at byte 1)"},  // "/" in an overlong form
        {{"--paper", "a4", "--title", "\xed\xa0\x80"}, "--title: 値が UTF-8 ではありません（1 バイト目）",
         "--title: the value is not UTF-8 (at byte 1)"},  // a surrogate
        {{"--paper", "a4", "--title", "\xf4\x90\x80\x80"}, "--title: 値が UTF-8 ではありません（1 バイト目）",
         "--title: the value is not UTF-8 (at byte 1)"},  // beyond U+10FFFF
        {{"--paper", "a4", "--title", "a\xef\xbf\xbe"}, "--title: 値に使えない文字 U+FFFE があります",
         "--title: the value holds U+FFFE, a character no text may hold"},
        {{"--paper", "a4", "--title", "\xef\xbf\xbf"}, "--title: 値に使えない文字 U+FFFF があります",
         "--title: the value holds U+FFFF, a character no text may hold"},
        {{"--paper", "a4", "--title", "\xef\xb7\x90"}, "--title: 値に使えない文字 U+FDD0 があります",
         "--title: the value holds U+FDD0, a character no text may hold"},
        {{"--paper", "a4", "--title", "\xef\xb7\xaf"}, "--title: 値に使えない文字 U+FDEF があります",
         "--title: the value holds U+FDEF, a character no text may hold"},
        {{"--paper", "a4", "--title", "\xf0\x9f\xbf\xbe"}, "--title: 値に使えない文字 U+1FFFE があります",
         "--title: the value holds U+1FFFE, a character no text may hold"},
        {{"--paper", "a4", "--title", "\xf4\x8f\xbf\xbf"}, "--title: 値に使えない文字 U+10FFFF があります",
         "--title: the value holds U+10FFFF, a character no text may hold"},
        {{"--paper", "a4", "--title", "a\tb"}, "--title: 値に使えない文字 U+0009 があります",
         "--title: the value holds U+0009, a character no text may hold"},
        {{"--paper", "a4", "--title", "\x7f"}, "--title: 値に使えない文字 U+007F があります",
         "--title: the value holds U+007F, a character no text may hold"},
        {{"--paper", "a4", "--title", "\xc2\x85"}, "--title: 値に使えない文字 U+0085 があります",
         "--title: the value holds U+0085, a character no text may hold"},
        {{"--name", "a\nb"}, "--name: 値に使えない文字 U+000A があります",
         "--name: the value holds U+000A, a character no text may hold"},
        {{"--name", "\xfe"}, "--name: 値が UTF-8 ではありません（1 バイト目）", "--name: the value is not UTF-8 (at byte 1)"},
        {{"--output", "out\xef\xbf\xbf"}, "--output: 値に使えない文字 U+FFFF があります",
         "--output: the value holds U+FFFF, a character no text may hold"},
        // A paper in any case, but only a paper; with a format that makes
        // no booklet, refused as before.
        {{"--paper", "A6"}, "--paper: 'A6' は用紙の大きさではありません（a4, a3, a5, b4, b5, letter, legal）",
         "--paper: 'A6' is not a paper size (a4, a3, a5, b4, b5, letter, legal)"},
        {{"--paper", "B4", "--format", "svg"}, "--paper: --format pdf を指定したときだけ使えます",
         "--paper: only with --format pdf"},
        {{"--paper", "a4", "--format", "json"}, "--paper: --format pdf を指定したときだけ使えます",
         "--paper: only with --format pdf"},
        {{"--lang", "fr"}, "--lang: 'fr' は言語ではありません（ja, en）",
         "--lang: 'fr' is not a language (ja, en)"},
        {{"--lang"}, "--lang: 値がありません",
         "--lang: missing value"},
        {{"--bogus"}, "不明なオプション '--bogus'",
         "unknown option '--bogus'"},
        {{"stray"}, "不明なオプション 'stray'",
         "unknown option 'stray'"},
        {{"--width"}, "--width: 値がありません",
         "--width: missing value"},
        {{"--width", "2"}, "--width: 2 は範囲外です（3～2184）",
         "--width: 2 is out of range (3 to 2184)"},
        {{"--width", "2185"}, "--width: 2185 は範囲外です（3～2184）",
         "--width: 2185 is out of range (3 to 2184)"},
        {{"--width=99999999999"}, "--width: 99999999999 は範囲外です（3～2184）",
         "--width: 99999999999 is out of range (3 to 2184)"},
        {{"--height", "abc"}, "--height: 'abc' は整数ではありません",
         "--height: 'abc' is not a whole number"},
        {{"--height", "10x"}, "--height: '10x' は整数ではありません",
         "--height: '10x' is not a whole number"},
        {{"--height", ""}, "--height: '' は整数ではありません",
         "--height: '' is not a whole number"},
        {{"--height", "-"}, "--height: '-' は整数ではありません",
         "--height: '-' is not a whole number"},
        {{"--count", "-1"}, "--count: -1 は範囲外です（0～2147483647）",
         "--count: -1 is out of range (0 to 2147483647)"},
        {{"--count", "2147483648"}, "--count: 2147483648 は範囲外です（0～2147483647）",
         "--count: 2147483648 is out of range (0 to 2147483647)"},
        {{"--color", "12345"}, "--color: '12345' は 16 進の色 RRGGBB ではありません",
         "--color: '12345' is not a colour RRGGBB in hex"},
        {{"--color", "zzzzzz"}, "--color: 'zzzzzz' は 16 進の色 RRGGBB ではありません",
         "--color: 'zzzzzz' is not a colour RRGGBB in hex"},
        {{"--color", "#1234567"}, "--color: '#1234567' は 16 進の色 RRGGBB ではありません",
         "--color: '#1234567' is not a colour RRGGBB in hex"},
        {{"--seed", "-1"}, "--seed: -1 は範囲外です（0～18446744073709551615）",
         "--seed: -1 is out of range (0 to 18446744073709551615)"},
        {{"--seed", "18446744073709551616"}, "--seed: 18446744073709551616 は範囲外です（0～18446744073709551615）",
         "--seed: 18446744073709551616 is out of range (0 to 18446744073709551615)"},
        {{"--seed", "-"}, "--seed: '-' は整数ではありません",
         "--seed: '-' is not a whole number"},
        {{"--seed", "-x1"}, "--seed: '-x1' は整数ではありません",
         "--seed: '-x1' is not a whole number"},
        {{"--output", ""}, "--output: 値がありません",
         "--output: missing value"},
        {{"--name", ""}, "--name: 値がありません",
         "--name: missing value"},
        {{"--name", "a/b"}, "--name: 'a/b' はファイル名ではありません",
         "--name: 'a/b' is not a file name"},
        {{"--name", "a\\b"}, "--name: 'a\\b' はファイル名ではありません",
         "--name: 'a\\b' is not a file name"},
        {{"--name", ".."}, "--name: '..' はファイル名ではありません",
         "--name: '..' is not a file name"},
        {{"--overwrite=yes"}, "--overwrite: 値は取りません",
         "--overwrite: takes no value"},
        {{"--format", "gif"}, "--format: 'gif' は形式ではありません（wmf, svg, json, pdf, png）",
         "--format: 'gif' is not a format (wmf, svg, json, pdf, png)"},
        {{"--format"}, "--format: 値がありません",
         "--format: missing value"},
        {{"--per-page", "2"}, "--per-page: --paper を指定したときだけ使えます",
         "--per-page: only with --paper"},
        {{"--format", "pdf", "--per-page", "2"}, "--per-page: --paper を指定したときだけ使えます",
         "--per-page: only with --paper"},
        {{"--dpi", "300"}, "--dpi: --format png を指定したときだけ使えます",
         "--dpi: only with --format png"},
        {{"--format", "svg", "--dpi", "300"}, "--dpi: --format png を指定したときだけ使えます",
         "--dpi: only with --format png"},
        {{"--background", "transparent"}, "--background: --format png を指定したときだけ使えます",
         "--background: only with --format png"},
        {{"--background", "white"}, "--background: --format png を指定したときだけ使えます",
         "--background: only with --format png"},
        {{"--format", "png", "--paper", "a4"}, "--paper: --format pdf を指定したときだけ使えます",
         "--paper: only with --format pdf"},
        {{"--answer-color", "00ff00"}, "--answer-color: --answer を指定したときだけ使えます",
         "--answer-color: only with --answer"},
        {{"--answer=yes"}, "--answer: 値は取りません",
         "--answer: takes no value"},
        {{"--answer", "--answer-color", "red"}, "--answer-color: 'red' は 16 進の色 RRGGBB ではありません",
         "--answer-color: 'red' is not a colour RRGGBB in hex"},
        {{"--answer-style", "dashed"}, "--answer-style: --answer を指定したときだけ使えます",
         "--answer-style: only with --answer"},
        {{"--format", "svg", "--answer", "--answer-style", "dotted"},
         "--answer-style: 'dotted' は答えの描き方ではありません（solid, dashed）",
         "--answer-style: 'dotted' is not an answer style (solid, dashed)"},
        {{"--answer", "--answer-style", "dashed"},
         "--answer-style dashed: --format svg、pdf または png を指定したときだけ使えます",
         "--answer-style dashed: only with --format svg, pdf or png"},
        // JSON is the maze as a graph: no line for a colour, a width, a mark
        // or a style to change.
        {{"--format", "json", "--color", "1f3a93"}, "--color: --format wmf、svg、pdf または png を指定したときだけ使えます",
         "--color: only with --format wmf, svg, pdf or png"},
        {{"--format", "json", "--wall-width", "2"},
         "--wall-width: --format wmf、svg、pdf または png を指定したときだけ使えます",
         "--wall-width: only with --format wmf, svg, pdf or png"},
        {{"--marks", "--format", "json"}, "--marks: --format wmf、svg、pdf または png を指定したときだけ使えます",
         "--marks: only with --format wmf, svg, pdf or png"},
        {{"--format", "json", "--answer", "--answer-color", "0000ff"},
         "--answer-color: --format wmf、svg、pdf または png を指定したときだけ使えます",
         "--answer-color: only with --format wmf, svg, pdf or png"},
        {{"--format", "json", "--answer", "--answer-style", "dashed"},
         "--answer-style: --format wmf、svg、pdf または png を指定したときだけ使えます",
         "--answer-style: only with --format wmf, svg, pdf or png"},
        {{"--format", "json", "--answer", "--answer-style", "solid"},
         "--answer-style: --format wmf、svg、pdf または png を指定したときだけ使えます",
         "--answer-style: only with --format wmf, svg, pdf or png"},
        {{"--format", "pdf", "--answer", "--answers-file"}, "--answers-file: --paper を指定したときだけ使えます",
         "--answers-file: only with --paper"},
        {{"--format", "pdf", "--paper", "a4", "--answers-file"}, "--answers-file: --answer を指定したときだけ使えます",
         "--answers-file: only with --answer"},
        // The page to play the mazes at is told on the answer pages alone.
        {{"--format", "pdf", "--answer", "--play-url", "https://x.jp/"}, "--play-url: --paper を指定したときだけ使えます",
         "--play-url: only with --paper"},
        {{"--format", "pdf", "--paper", "a4", "--play-url", "https://x.jp/"},
         "--play-url: --answer を指定したときだけ使えます", "--play-url: only with --answer"},
        {{"--format", "pdf", "--paper", "a4", "--answer", "--play-url", "https://x.jp/my mazes"},
         "--play-url: アドレスに空白があります", "--play-url: the address holds a space"},
        // An answer that a black-and-white copy cannot tell from the walls.
        {{"--color", "ff0000", "--answer"},
         "--answer-color: 壁の色 ff0000 と答えの色 ff0000 のコントラスト比は 1.00:1 で、3:1 に足りません。白黒で複写すると"
         "答えが壁と見分けられません",
         "--answer-color: the walls' colour ff0000 and the answer's ff0000 have a contrast ratio of 1.00:1, less than "
         "3:1: a black-and-white copy would not tell the answer from the walls"},
        {{"--format", "pdf", "--paper", "a4", "--answer", "--answer-color", "101010"},
         "--answer-color: 壁の色 000000 と答えの色 101010 のコントラスト比は 1.10:1 で、3:1 に足りません。白黒で複写すると"
         "答えが壁と見分けられません",
         "--answer-color: the walls' colour 000000 and the answer's 101010 have a contrast ratio of 1.10:1, less than "
         "3:1: a black-and-white copy would not tell the answer from the walls"},
        {{"--format", "svg", "--color", "1f3a93", "--answer"},
         "--answer-color: 壁の色 1f3a93 と答えの色 ff0000 のコントラスト比は 2.51:1 で、3:1 に足りません。白黒で複写すると"
         "答えが壁と見分けられません",
         "--answer-color: the walls' colour 1f3a93 and the answer's ff0000 have a contrast ratio of 2.51:1, less than "
         "3:1: a black-and-white copy would not tell the answer from the walls"},
        {{"--wall-width", "0"}, "--wall-width: 0 は範囲外です（1～7）",
         "--wall-width: 0 is out of range (1 to 7)"},
        {{"--wall-width", "8"}, "--wall-width: 8 は範囲外です（1～7）",
         "--wall-width: 8 is out of range (1 to 7)"},
        {{"--wall-width", "thick"}, "--wall-width: 'thick' は整数ではありません",
         "--wall-width: 'thick' is not a whole number"},
        {{"--format", "png", "--dpi", "9"}, "--dpi: 9 は範囲外です（10～2400）",
         "--dpi: 9 is out of range (10 to 2400)"},
        {{"--format", "png", "--background", "black"}, "--background: 'black' は背景ではありません（white, transparent）",
         "--background: 'black' is not a background (white, transparent)"},
        {{"--format", "pdf", "--paper", "a6"}, "--paper: 'a6' は用紙の大きさではありません（a4, a3, a5, b4, b5, letter, legal）",
         "--paper: 'a6' is not a paper size (a4, a3, a5, b4, b5, letter, legal)"},
        {{"--format", "pdf", "--paper", "a4", "--per-page", "3"}, "--per-page: '3' はページあたりの数ではありません（1, 2, 4, 6）",
         "--per-page: '3' is not a count a page (1, 2, 4, 6)"},
        {{"--format", "png", "--width", "2184", "--height", "2184"},
         // The format table's own reason and remedy.
         "--format png: 2184 × 2184 の迷路は 96 dpi で 32760 × 32760 画素になり、1 辺 32767 画素、全部で 100000000 "
         "画素の上限を超えます。--dpi か大きさを小さくしてください",
         "--format png: a 2184 × 2184 maze at 96 dpi is 32760 × 32760 pixels, beyond the limit of 32767 pixels a "
         "side and 100000000 in all; lower --dpi or the size"},
        {{"--format", "png", "--width", "500", "--dpi", "2400"},
         "--format png: 500 × 10 の迷路は 2400 dpi で 187500 × 3750 画素になり、1 辺 32767 画素、全部で 100000000 "
         "画素の上限を超えます。--dpi か大きさを小さくしてください",
         "--format png: a 500 × 10 maze at 2400 dpi is 187500 × 3750 pixels, beyond the limit of 32767 pixels a side "
         "and 100000000 in all; lower --dpi or the size"},
        {{"--landscape"}, "--landscape: --paper を指定したときだけ使えます", "--landscape: only with --paper"},
        {{"--format", "pdf", "--title", "x"}, "--title: --paper を指定したときだけ使えます", "--title: only with --paper"},
        {{"--name-line"}, "--name-line: --paper を指定したときだけ使えます", "--name-line: only with --paper"},
        {{"--cell-mm", "3"}, "--cell-mm: --paper を指定したときだけ使えます", "--cell-mm: only with --paper"},
        {{"--wall-mm", "0.3"}, "--wall-mm: --paper を指定したときだけ使えます", "--wall-mm: only with --paper"},
        {{"--format", "pdf", "--paper", "a4", "--answers-per-page", "9"},
         "--answers-per-page: --answer を指定したときだけ使えます", "--answers-per-page: only with --answer"},
        {{"--answers-per-page", "4"}, "--answers-per-page: --paper を指定したときだけ使えます",
         "--answers-per-page: only with --paper"},
        {{"--format", "pdf", "--paper", "a4", "--answer", "--answers-per-page", "3"},
         "--answers-per-page: '3' はページあたりの数ではありません（1, 2, 4, 6, 9）",
         "--answers-per-page: '3' is not a count a page (1, 2, 4, 6, 9)"},
        {{"--format", "pdf", "--paper", "a4", "--per-page", "9"}, "--per-page: '9' はページあたりの数ではありません（1, 2, 4, 6）",
         "--per-page: '9' is not a count a page (1, 2, 4, 6)"},
        {{"--format", "pdf", "--paper", "a4", "--lang", "de"}, "--lang: 'de' は言語ではありません（ja, en）",
         "--lang: 'de' is not a language (ja, en)"},
        {{"--format", "pdf", "--paper", "a4", "--title", ""}, "--title: 値がありません", "--title: missing value"},
        // An option where a value should be: the value was left out.
        {{"--paper", "a4", "--title", "--name-line"}, "--title: 値がありません", "--title: missing value"},
        {{"--paper", "a4", "--title", "--name=x"}, "--title: 値がありません", "--title: missing value"},
        {{"--width", "--overwrite"}, "--width: 値がありません", "--width: missing value"},
        {{"--format", "pdf", "--paper", "a4", "--cell-mm", "0.9"}, "--cell-mm: 0.9 は範囲外です（1～100）",
         "--cell-mm: 0.9 is out of range (1 to 100)"},
        {{"--format", "pdf", "--paper", "a4", "--cell-mm", "5mm"}, "--cell-mm: '5mm' はミリメートルの長さではありません",
         "--cell-mm: '5mm' is not a length in millimetres"},
        {{"--format", "pdf", "--paper", "a4", "--wall-mm", "0"}, "--wall-mm: 0 は範囲外です（0.1～20）",
         "--wall-mm: 0 is out of range (0.1 to 20)"},
        {{"--format", "pdf", "--paper", "a4", "--wall-mm", "0.09"}, "--wall-mm: 0.09 は範囲外です（0.1～20）",
         "--wall-mm: 0.09 is out of range (0.1 to 20)"},
        {{"--format", "pdf", "--paper", "a4", "--cell-mm", "4", "--wall-mm", "2.5"},
         "--wall-mm: 2.5 mm の壁は 4 mm のセルの半分より太く、通路をふさぎます",
         "--wall-mm: walls of 2.5 mm are wider than half a cell of 4 mm and would close the corridors"},
        {{"--format", "pdf", "--paper", "a5", "--width", "40", "--height", "30", "--cell-mm", "5"},
         "--cell-mm: セルが 5 mm の 40 × 30 の迷路は a5（1 ページ 1 個）に収まりません。収まる最大のセルは 3.09 mm です",
         "--cell-mm: a 40 × 30 maze of 5 mm cells does not fit a5 at 1 a page; the largest cells that fit are 3.09 mm"},
        {{"--format", "pdf", "--paper", "a4", "--per-page", "2", "--answer", "--answers-per-page", "9", "--width", "30",
          "--cell-mm", "6"},
         "--cell-mm: セルが 6 mm の 30 × 10 の迷路は a4（1 ページ答え 9 個）に収まりません。収まる最大のセルは 1.94 mm "
         "です",
         "--cell-mm: a 30 × 10 maze of 6 mm cells does not fit a4 at 9 answers a page; the largest cells that fit are "
         "1.94 mm"},
        {{"--format", "pdf", "--paper", "a4", "--width", "1000", "--height", "1000"},
         "--paper: a4（1 ページ 1 個）では 1000 × 1000 の迷路のセルが 0.18 mm になり、1 mm に足りません。このページで"
         "セルが 1 mm の最大の迷路は 181 × 262 です",
         "--paper: the cells of a 1000 × 1000 maze on a4 at 1 a page would be 0.18 mm, less than 1 mm; the largest "
         "maze with cells of 1 mm on these pages is 181 × 262"},
        {{"--code", "0000-0000-0000"}, "--code: '0000-0000-0000' は迷路のコードではありません（文字の誤り、不足、余分）",
         "--code: '0000-0000-0000' is not a maze code (a character is wrong, missing or extra)"},
        {{"--code", maze::EncodeMazeCode({10, 10, 0, 32, 0, 5, 1}), "--width", "12"}, "--code: --width とは使えません。それはコードが持っています",
         "--code: not with --width, which the code holds"},
        {{"--seed", "3", "--code", maze::EncodeMazeCode({10, 10, 0, 32, 0, 5, 1})}, "--code: --seed とは使えません。それはコードが持っています",
         "--code: not with --seed, which the code holds"},
        {{"--algorithm", "prim", "--code", maze::EncodeMazeCode({10, 10, 0, 32, 0, 5, 1})}, "--code: --algorithm とは使えません。それはコードが持っています",
         "--code: not with --algorithm, which the code holds"},
        {{"--code", maze::EncodeMazeCode({10, 10, 31, 32, 0, 5, 1})}, "--code: コードの掘り方はこの版の mazegen にありません",
         "--code: the code's carving is not in this version of mazegen"},
        {{"--code", maze::EncodeMazeCode({10, 10, 0, 32, 7, 5, 1})}, "--code: コードの掘り方はこの版の mazegen にありません",
         "--code: the code's carving is not in this version of mazegen"},
        {{"--format", "pdf", "--width", "1281"},
         "--format pdf: 1281 × 10 の迷路のページは 1 辺が 14400 ポイント（200 インチ）を超えます。大きさを小さくするか、"
         "--paper で印刷してください",
         "--format pdf: the page of a 1281 × 10 maze would be more than 14400 points (200 inches) a side; lower the "
         "size or print it with --paper"},
        {{"--algorithm", "depth-first"},
         "--algorithm: 'depth-first' は掘り方ではありません（backtracker, prim, kruskal, wilson, aldous-broder, "
         "hunt-and-kill, growing-tree, sidewinder, binary-tree, eller）",
         "--algorithm: 'depth-first' is not an algorithm (backtracker, prim, kruskal, wilson, aldous-broder, "
         "hunt-and-kill, growing-tree, sidewinder, binary-tree, eller)"},
        {{"--difficulty", "0"}, "--difficulty: 0 は範囲外です（1～5）", "--difficulty: 0 is out of range (1 to 5)"},
        {{"--difficulty", "6"}, "--difficulty: 6 は範囲外です（1～5）", "--difficulty: 6 is out of range (1 to 5)"},
        {{"--stats=yes"}, "--stats: 値は取りません", "--stats: takes no value"},
        {{"--algorithm", "prim", "--difficulty", "3"}, "--algorithm: --difficulty とは使えません。掘り方は --difficulty が選びます",
         "--algorithm: not with --difficulty, which chooses the carving"},
        {{"--difficulty", "2", "--width", "9"},
         "--difficulty 2: 9 × 10 の迷路は難しさ 2 にできません。どの難しさも 10 × 10 から作れます",
         "--difficulty 2: a 9 × 10 maze cannot be rated 2; every rating can be had from 10 × 10 up"},
        {{"--difficulty", "5", "--width", "300", "--height", "5"},
         "--difficulty 5: 300 × 5 の迷路は難しさ 5 にできません。どの難しさも 10 × 10 から作れます",
         "--difficulty 5: a 300 × 5 maze cannot be rated 5; every rating can be had from 10 × 10 up"},
        {{"--difficulty", "2", "--difficulty", "4"},
         "--difficulty: 1 度だけ指定できます。いくつもの難しさは 2,4 や 1-3 のように並べます",
         "--difficulty: given once only; list several difficulties as 2,4 or 1-3"},
        {{"--difficulty", "2,4", "--difficulty=2,4"},
         "--difficulty: 1 度だけ指定できます。いくつもの難しさは 2,4 や 1-3 のように並べます",
         "--difficulty: given once only; list several difficulties as 2,4 or 1-3"},
        {{"--difficulty", "2,6"}, "--difficulty: 6 は範囲外です（1～5）", "--difficulty: 6 is out of range (1 to 5)"},
        {{"--difficulty", "0-3"}, "--difficulty: 0 は範囲外です（1～5）", "--difficulty: 0 is out of range (1 to 5)"},
        {{"--difficulty", "2,"}, "--difficulty: '' は整数ではありません", "--difficulty: '' is not a whole number"},
        {{"--difficulty", "1-"}, "--difficulty: '' は整数ではありません", "--difficulty: '' is not a whole number"},
        {{"--difficulty", "1-2-3"}, "--difficulty: '2-3' は整数ではありません",
         "--difficulty: '2-3' is not a whole number"},
        {{"--difficulty", "1 2"}, "--difficulty: '1 2' は整数ではありません", "--difficulty: '1 2' is not a whole number"},
        {{"--difficulty", "1,3-4", "--width", "9"},
         "--difficulty 3: 9 × 10 の迷路は難しさ 3 にできません。どの難しさも 10 × 10 から作れます",
         "--difficulty 3: a 9 × 10 maze cannot be rated 3; every rating can be had from 10 × 10 up"},
    };
    // Numbers behind some rows: a PNG cell is 15 pixels at 96 dpi, so 2184 cells make 32760,
    // within the side limit, but the square of that is far over 100000000 pixels in all; at 2400
    // dpi 500 cells make 500 × 15 × 25 = 187500. Walls may take up to half a cell, so 2.5 mm fails
    // against 4 mm. "1-2-3" is split at its first dash, which leaves "2-3" as the bad number. In
    // "1,3-4" at 9 × 10 the first rating refused is 3, not 1.
    ExpectUsageErrors(cases);
}

// A shaped maze's picture beyond its format's limits is refused before
// anything is written, in the square's words, the maze named by the sides
// asked for; so is a booklet whose pages cannot hold it. The square's limits
// on those sides do not apply: a picture within its own is made.
TEST(OptionsTest, ShapedPicturesBeyondTheirLimitsAreUsageErrors) {
    // A circle's picture grows by 30 units a ring: 1000 rings make 30063, which at 300 dpi is
    // 30063 × 300 / 96 = 93947 pixels, and 1200 rings make 36063, over the limit of 32760. The
    // triangle row keeps within the limit on all pixels and fails on its side alone, 34877 × 330;
    // the hex row at 96 dpi does the reverse. A sheet of a4 takes 172 hexagon columns of 1 mm, so
    // 200 columns come to 172 / 200 = 0.86 mm.
    const UsageCase cases[] = {
        // Beyond the picture units every format keeps to.
        {{"--shape", "circle", "--width", "10", "--height", "1200", "--format", "svg"},
         "--shape circle: 10 × 1200 の迷路の絵は 36063 × 36063 単位で、1 辺が 32760 単位を超えます。大きさを小さくしてください",
         "--shape circle: the picture of a 10 × 1200 maze is 36063 × 36063 units, more than 32760 a side; choose a "
         "smaller size"},
        {{"--shape", "hex", "--width", "1500", "--height", "1000", "--format", "png"},
         "--format png: 1500 × 1000 の迷路は 96 dpi で 23421 × 13535 画素になり、1 辺 32767 画素、全部で 100000000 "
         "画素の上限を超えます。--dpi か大きさを小さくしてください",
         "--format png: a 1500 × 1000 maze at 96 dpi is 23421 × 13535 pixels, beyond the limit of 32767 pixels a side "
         "and 100000000 in all; lower --dpi or the size"},
        {{"--shape", "circle", "--width", "10", "--height", "1000", "--format", "png", "--dpi", "300"},
         "--format png: 10 × 1000 の迷路は 300 dpi で 93947 × 93947 画素になり、1 辺 32767 画素、全部で 100000000 "
         "画素の上限を超えます。--dpi か大きさを小さくしてください",
         "--format png: a 10 × 1000 maze at 300 dpi is 93947 × 93947 pixels, beyond the limit of 32767 pixels a side "
         "and 100000000 in all; lower --dpi or the size"},
        {{"--shape", "triangle", "--width", "2184", "--height", "10", "--format", "png", "--dpi", "170"},
         "--format png: 2184 × 10 の迷路は 170 dpi で 34877 × 330 画素になり、1 辺 32767 画素、全部で 100000000 "
         "画素の上限を超えます。--dpi か大きさを小さくしてください",
         "--format png: a 2184 × 10 maze at 170 dpi is 34877 × 330 pixels, beyond the limit of 32767 pixels a side "
         "and 100000000 in all; lower --dpi or the size"},
        {{"--shape", "hex", "--width", "1300", "--height", "1000", "--format", "pdf"},
         "--format pdf: 1300 × 1000 の迷路のページは 1 辺が 14400 ポイント（200 インチ）を超えます。大きさを小さくするか、"
         "--paper で印刷してください",
         "--format pdf: the page of a 1300 × 1000 maze would be more than 14400 points (200 inches) a side; lower the "
         "size or print it with --paper"},
        {{"--shape", "circle", "--width", "10", "--height", "700", "--format", "pdf"},
         "--format pdf: 10 × 700 の迷路のページは 1 辺が 14400 ポイント（200 インチ）を超えます。大きさを小さくするか、"
         "--paper で印刷してください",
         "--format pdf: the page of a 10 × 700 maze would be more than 14400 points (200 inches) a side; lower the "
         "size or print it with --paper"},
        {{"--shape", "hex", "--width", "200", "--height", "200", "--paper", "a4"},
         "--paper: a4（1 ページ 1 個）では六角形 200 列 × 200 行の迷路のセルが 0.86 mm になり、1 mm に足りません。このページで"
         "セルが 1 mm の最大の迷路は六角形 172 列 × 289 行です",
         "--paper: the cells of a maze of 200 columns × 200 rows of hexagons on a4 at 1 a page would be 0.86 mm, less "
         "than 1 mm; the largest maze with cells of 1 mm on these pages has 172 columns × 289 rows of hexagons"},
        {{"--shape", "circle", "--width", "12", "--height", "30", "--paper", "a4", "--cell-mm", "10"},
         "--cell-mm: セルが 10 mm の輪 30 本（内側の輪に 12 個）の迷路は a4（1 ページ 1 個）に収まりません。収まる最大の"
         "セルは 2.86 mm です",
         "--cell-mm: a maze of 30 rings (12 cells in the innermost) with cells of 10 mm does not fit a4 at 1 a page; the "
         "largest cells that fit are 2.86 mm"},
    };
    ExpectUsageErrors(cases);
    // Within their own limits, where the square's of the same sides are not.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--shape", "hex", "--width", "100", "--height", "2184", "--format", "png", "--dpi", "97"},
          std::vector<std::string>{"--shape", "hex", "--width", "1000", "--height", "1400", "--format", "pdf"}}) {
        SCOPED_TRACE(args[7]);
        // Hexagon rows are lower than square ones: by the refused PNG above, 1000 rows take 13535
        // pixels at 96 dpi. So 2184 rows at 97 dpi come to about 29870 pixels, within 32767, where
        // the square's 2184 × 15 × 97 / 96 is 33101. The 1400 rows of the pdf stay under 14400
        // points in the same way.
        EXPECT_NO_THROW(Parse(args));
        // Leaving out the first two arguments, --shape hex, gives the square grid of the same
        // sides, which must be refused.
        const std::string square = UsageErrorOf(std::vector<std::string>(args.begin() + 2, args.end()));
        // Index 7 is the format's name in both argument lists, so the refusal has to come from
        // that format's own limit. The start of the text is the same in either language.
        EXPECT_TRUE(square.starts_with("--format " + args[7] + ":")) << square;
    }
}

// The options as the run takes them.
TEST(OptionsTest, OptionsMakeTheRunsSettings) {
    const maze::RunSettings defaults = mazegen::RunSettingsOf(Parse({}));
    EXPECT_EQ(defaults.width, 10);
    EXPECT_EQ(defaults.height, 10);
    EXPECT_EQ(defaults.count, 1);
    // Formats are compared by address, so the settings must point at the one MetafileFormat entry
    // and not at a copy of it.
    EXPECT_EQ(defaults.format, &maze::MetafileFormat());
    EXPECT_EQ(defaults.replace, maze::Replace::No);
    EXPECT_FALSE(defaults.booklet);
    EXPECT_FALSE(defaults.answers);
    // Nothing carved is passed over: saving starts with the first maze. A code can set this
    // higher.
    EXPECT_EQ(defaults.firstSaved, 1);
    EXPECT_EQ(defaults.creator, std::string("mazegen ") + MAZEGEN_VERSION);

    // Both ways of giving a value are used, "--width 40" and "--height=30", and the colour has its
    // optional "#" and mixed case.
    const maze::RunSettings files = mazegen::RunSettingsOf(
        Parse({"--width", "40", "--height=30", "--count", "3", "--color", "#1f3A93", "--answer", "--answer-color", "00ff00",
               "--wall-width", "3", "--overwrite", "--name", "m", "--algorithm", "prim", "--marks", "--stats"}));
    EXPECT_EQ(files.width, 40);
    EXPECT_EQ(files.height, 30);
    EXPECT_EQ(files.count, 3);
    // Typed red first, kept as the files want it, blue first.
    EXPECT_EQ(files.style.wallColour, 0x933A1Fu);
    // 00ff00 reads the same from either end, so the wall colour above is what shows that red and
    // blue change places.
    EXPECT_EQ(files.style.answerColour, 0x00FF00u);
    EXPECT_EQ(files.style.wallWidth, 3);
    EXPECT_TRUE(files.answers);
    EXPECT_EQ(files.replace, maze::Replace::Yes);
    EXPECT_EQ(files.baseName, "m");
    EXPECT_EQ(files.carving.algorithm, maze::Algorithm::Prim);
    EXPECT_TRUE(files.marks);
    EXPECT_TRUE(files.stats);
}

// A booklet's page, its grids and sizes; its printed words in the language
// of the messages.
TEST(OptionsTest, PaperMakesABookletLaidOutAsAsked) {
    // Must come before the statement below: the booklet's own words take the language set at that
    // time, while the title stays as typed, here Japanese in an English booklet.
    const InLanguage in("en");
    const maze::RunSettings s = mazegen::RunSettingsOf(
        Parse({"--format", "pdf", "--paper", "a5", "--landscape", "--per-page", "4", "--answer", "--answers-per-page",
               "9", "--title", "めいろ", "--name-line", "--cell-mm", "2.5", "--wall-mm", "0.3"}));
    // Stops here when there is no booklet, since the lines below dereference it.
    ASSERT_TRUE(s.booklet);
    const maze::Paper a5 = *maze::FindPaper("a5");
    // --landscape turns the sheet by swapping its sides, so the width is a5's height.
    EXPECT_EQ(s.booklet->paper.width, a5.height);
    EXPECT_EQ(s.booklet->paper.height, a5.width);
    EXPECT_EQ(s.booklet->grid.perPage, 4);
    // The answers have a grid of their own, so 4 mazes and 9 answers a page can stand in one
    // booklet.
    ASSERT_TRUE(s.booklet->answerGrid);
    EXPECT_EQ(s.booklet->answerGrid->perPage, 9);
    EXPECT_EQ(s.booklet->title, "めいろ");
    EXPECT_TRUE(s.booklet->nameLine);
    EXPECT_EQ(s.booklet->language, maze::Language::English);
    // Millimetres to points, 72 to the inch of 25.4 mm: 2.5 mm is about 7.09 points and 0.3 mm
    // about 0.85.
    EXPECT_DOUBLE_EQ(s.booklet->cellPoints, 2.5 * 72 / 25.4);
    EXPECT_DOUBLE_EQ(s.booklet->wallPoints, 0.3 * 72 / 25.4);
}

// A code remakes its maze alone: its size, carving and seed, the mazes
// before it carved and passed over.
TEST(OptionsTest, CodeGivesTheSizeCarvingSeedAndNumber) {
    // As the checks below read them, the fields are width, height, the carving's number, its
    // newestIn64 setting, the difficulty, the seed and the maze's number in its run. Carvings
    // count from 0 in the order the help lists them, so 9 is Eller; a difficulty of 0 means the
    // maze was not made to a rating.
    const maze::MazeCode code{37, 21, 9, 40, 0, 86'399'999, 4};
    const mazegen::Options o = Parse({"--code", maze::EncodeMazeCode(code)});
    // The seed in the code takes the place of --seed, which may not be given beside it.
    ASSERT_TRUE(o.seed);
    EXPECT_EQ(*o.seed, 86'399'999u);
    const maze::RunSettings s = mazegen::RunSettingsOf(o);
    EXPECT_EQ(s.width, 37);
    EXPECT_EQ(s.height, 21);
    // With count and firstSaved both 4, mazes 1 to 3 are made but not saved, and the run ends with
    // the one wanted.
    EXPECT_EQ(s.count, 4);
    EXPECT_EQ(s.firstSaved, 4);
    EXPECT_EQ(s.carving.algorithm, maze::Algorithm::Eller);
    EXPECT_EQ(s.carving.newestIn64, 40u);
    EXPECT_TRUE(s.difficulties.empty());
    // A rated maze's code: its own difficulty, the carving the run's to choose.
    const mazegen::Options rated = Parse({"--code", maze::EncodeMazeCode({30, 20, 0, 32, 4, 7, 3})});
    // The 4 in the difficulty field becomes a list of one.
    EXPECT_EQ(mazegen::RunSettingsOf(rated).difficulties, std::vector<int>{4});
    // The code's carving number is 0, backtracker, but with a rating it must not be passed on as a
    // chosen algorithm, as --algorithm and --difficulty exclude each other.
    EXPECT_FALSE(rated.algorithm);
}

// --difficulty takes one, a list or ranges, up or down; the mazes take them
// in turn.
TEST(OptionsTest, DifficultyListsAndRangesAreTakenInTurn) {
    // A range that goes down keeps its direction and repeats stay: "5-3,1" is 5, 4, 3, 1 and
    // "1,1,5" gives 1 two turns out of three.
    const struct {
        const char* value;
        std::vector<int> list;
    } cases[] = {{"3", {3}},           {"2,4", {2, 4}},          {"1-3", {1, 2, 3}}, {"5-3,1", {5, 4, 3, 1}},
                 {"2-2", {2}},         {"1,1,5", {1, 1, 5}},     {"1-5", {1, 2, 3, 4, 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Twelve mazes go round the longest list, of five, more than twice.
        const maze::RunSettings s = mazegen::RunSettingsOf(Parse({"--difficulty", c.value, "--count", "12"}));
        EXPECT_EQ(s.difficulties, c.list);
        // Maze numbers start at 1, so 1 is taken off before the remainder: for 5, 4, 3, 1 maze 1
        // gets 5, maze 4 gets 1 and maze 5 begins again with 5.
        for (int number = 1; number <= 12; ++number)
            EXPECT_EQ(maze::DifficultyOf(s, number), c.list[static_cast<std::size_t>(number - 1) % c.list.size()]);
    }
}

// Text that is whole UTF-8 passes as it is, from every plane, the last
// characters before the noncharacters included.
TEST(OptionsTest, TextOptionsTakeEveryCharacterOfText) {
    // Several of these sit next to a refused character: \xef\xbf\xbd is one below the U+FFFE of
    // the usage errors, \xef\xb7\x8f one below U+FDD0 and \xef\xb7\xb0 one above U+FDEF. A check
    // whose bounds are off by one would refuse real text here.
    for (const std::string title : {"めいろ 1", "\xf0\x9f\x90\xb1 \xf0\xa0\xae\xb7", "\xef\xbf\xbd\xef\xb7\x8f\xef\xb7\xb0",
                                    "\xf4\x8f\xbf\xbd", "\xc2\xa0"}) {
        SCOPED_TRACE(title);
        // --title needs a paper and --name does not, so each is parsed by itself. Both must give
        // the bytes back unchanged.
        EXPECT_EQ(Parse({"--paper", "a4", "--title", title}).title, title);
        EXPECT_EQ(Parse({"--name", title}).name, title);
    }
}

// A paper named in any case; a paper alone asks for a booklet in pdf.
TEST(OptionsTest, PaperInAnyCaseAloneMakesAPdfBooklet) {
    // The left of each pair is what is typed, the right the name the settings must hold, so they
    // carry the paper's own spelling and not the user's.
    for (const auto& [typed, paper] : {std::pair{"B4", "b4"}, std::pair{"b4", "b4"}, std::pair{"Letter", "letter"},
                                       std::pair{"LEGAL", "legal"}}) {
        SCOPED_TRACE(typed);
        const maze::RunSettings s = mazegen::RunSettingsOf(Parse({"--paper", typed}));
        ASSERT_TRUE(s.booklet);
        EXPECT_EQ(s.booklet->paper.name, paper);
        EXPECT_EQ(std::string(s.format->name), "pdf");
    }
    // Naming pdf beside the paper is allowed and changes nothing; pdf without a paper is a plain
    // picture file, with no booklet.
    EXPECT_EQ(std::string(mazegen::RunSettingsOf(Parse({"--paper", "a4", "--format", "pdf"})).format->name), "pdf");
    EXPECT_FALSE(mazegen::RunSettingsOf(Parse({"--format", "pdf"})).booklet);
}

// A usage error in two lines: the reason, and where to look.
TEST(OptionsTest, UsageErrorIsItsReasonAndWhereToLook) {
    // The text is finished, its numbers already in place, so it is no message of the catalogue and
    // stays Japanese in both cases. What changes with the language is the second line.
    const mazegen::UsageError error("--width: 2 は範囲外です（3～2184）");
    const struct {
        const char* language;
        std::string lines;
    } cases[] = {
        {"ja", "mazegen: --width: 2 は範囲外です（3～2184）\n詳しくは mazegen --help\n"},
        {"en", "mazegen: --width: 2 は範囲外です（3～2184）\nSee mazegen --help\n"},
    };
    for (const auto& c : cases) {
        const InLanguage in(c.language);
        EXPECT_EQ(mazegen::UsageErrorLines(error), c.lines);
    }
}

// Help or version stops the parser at that word. What comes after is not looked at, be it an
// unknown option or a width out of range, which would otherwise throw.
TEST(OptionsTest, HelpAndVersionEndTheParsing) {
    EXPECT_TRUE(Parse({"-h", "--bogus"}).help);
    EXPECT_TRUE(Parse({"--width", "40", "--help"}).help);
    EXPECT_TRUE(Parse({"--version", "--width", "2"}).version);
}

// Each option of the table heads a line of the help, its value's
// placeholder after it.
TEST(OptionsTest, HelpListsEveryOptionOfTheTable) {
    for (const char* language : {"ja", "en"}) {
        const InLanguage in(language);
        const std::string help = mazegen::UsageText();
        for (const mazegen::ConsoleOption& option : mazegen::ConsoleOptions()) {
            // A flag has no placeholder, so nothing may stand between its name and the space that
            // follows.
            const std::string value = option.value.empty() ? "" : " " + std::string(option.value);
            // The line break and two spaces tie the match to the start of a line, and the last
            // space to the whole name: without it "--answer" would be found in the line of
            // "--answer-color".
            const std::string left = "\n  " + std::string(option.name) + value + " ";
            EXPECT_NE(help.find(left), std::string::npos) << option.name;
        }
    }
}

// The carvings' help lists the table of carvings, the default marked.
TEST(OptionsTest, AlgorithmHelpListsEveryCarving) {
    const InLanguage in("en");
    // The text is matched through the line break, so the list has to stand in one line and in the
    // table's order, and a carving added to the table has to be added here as well.
    EXPECT_NE(mazegen::UsageText().find("how the mazes are carved: backtracker (default), prim, kruskal, wilson, "
                                        "aldous-broder, hunt-and-kill, growing-tree, sidewinder, binary-tree or "
                                        "eller\n"),
              std::string::npos);
}

// The language --lang names is read first; one mazegen does not speak is
// left to the parser to refuse.
TEST(OptionsTest, LanguageArgumentIsTheLastLanguageNamed) {
    // The lookup must not throw on a bad command line: an unknown language or an absent value
    // gives nullopt. It still has to know which options take a value, or the "--lang" after
    // "--title" would be read as an option and "--paper" as its language.
    const struct {
        std::vector<std::string> args;
        std::optional<std::string_view> language;
    } cases[] = {
        {{}, std::nullopt},
        {{"--lang", "en"}, "en"},
        {{"--lang=en", "--lang", "ja"}, "ja"},
        {{"--lang", "fr"}, std::nullopt},
        {{"--title", "--lang", "--paper", "a4"}, std::nullopt},  // a title that reads "--lang"
        {{"--lang"}, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::vector<const char*> argv = Argv(c.args);
        EXPECT_EQ(mazegen::LanguageArgument(static_cast<int>(argv.size() - 1), argv.data()), c.language)
            << c.args.size();
    }
}

}  // namespace

#ifdef MAZE_HAVE_CAIRO
namespace {

// Two pieces, the left one with a hole: '#' dark, '.' light.
const std::vector<std::string> TwoPiecesAndAHole = {
    "............",
    ".####.......",
    ".#..#...###.",
    ".####...###.",
    "............",
};

// Writes the rows as a PNG of scale x scale pixels a cell, through cairo.
void WritePng(const std::filesystem::path& path, const std::vector<std::string>& rows, int scale) {
    // The width comes from the first row, so there must be one and the rows must be of equal
    // length.
    const int width = static_cast<int>(rows[0].size()) * scale;
    const int height = static_cast<int>(rows.size()) * scale;
    // RGB24 has no transparency, so the mask is told by how dark a pixel is; a picture with
    // transparency is read by its opaque parts instead.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // A new image surface starts as zeros, which is black in RGB24. Without the white coat the
    // whole picture would count as dark.
    cairo_paint(cr);
    // Dark but not black, so the reader has to use a threshold and not look for pure black.
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.3);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] == '#') cairo_rectangle(cr, static_cast<double>(c) * scale, static_cast<double>(r) * scale, scale, scale);
    // The rectangles were gathered into one path, which is filled here in one go.
    cairo_fill(cr);
    cairo_destroy(cr);
    // An ASSERT leaves this helper and not the test that called it, which then goes on without the
    // picture.
    ASSERT_EQ(cairo_surface_write_to_png(surface, path.string().c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode keeps the line ends in the PNG signature as they are on Windows too. The unnamed
    // stream closes at the end of the statement, so the file is complete when the function
    // returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A PNG chunk: its length, type, data and CRC-32, big-endian.
std::string Chunk(const std::string& type, const std::string& data) {
    // Highest byte first, the order PNG uses: 6000 becomes 00 00 17 70.
    const auto be32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    // CRC-32 starts from all ones and is inverted at the end. It covers the type and the data but
    // not the length; a wrong value would let a reader report a damaged file before it looks at
    // the contents.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : type + data) {
        crc ^= static_cast<std::uint8_t>(c);
        // One bit at a time, lowest first. 0u - (crc & 1u) is all ones when the lowest bit is set
        // and zero when not, so the polynomial is mixed in just for a set bit.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(~crc);
}

// The head of a PNG of 6000 x 6000 grey pixels, 36 million, up to its
// first image data: what the decoder reads before it decides.
std::string HugePngHead() {
    // 0x1770 is 23 × 256 + 112 = 6000. The string serves for width and height alike.
    const std::string size{0, 0, 0x17, 0x70};  // 6000
    // IHDR holds 13 bytes: two sides of four, then depth 8, colour type 0 for grey and three zeros
    // for compression, filter and interlace. The 16 zero bytes of IDAT are no real image data and
    // the file has no end chunk, so a reader that tried to decode the pixels would call it
    // damaged; the refusal as too large has to rest on the header.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", size + size + std::string{8, 0, 0, 0, 0}) +
           Chunk("IDAT", std::string(16, '\0'));
}

// Every dark pixel of the picture is a cell of the maze, and the cells
// beyond them are the fewest that join its two pieces: the gap between them.
TEST(OptionsTest, MaskIsTheDarkCellsOfThePictureJoined) {
    const test::TempDir dir;
    const std::filesystem::path png = dir.Path() / "pieces.png";
    WritePng(png, TwoPiecesAndAHole, 3);
    // The mask is two cells smaller each way than the maze, 12 × 5 for 14 × 7, as a ring of cells
    // around it stays free. That matches the picture's 12 × 5 squares of 3 × 3 pixels, so here one
    // square falls on one cell.
    const mazegen::Options o = Parse({"--mask", png.string(), "--width", "14", "--height", "7"});
    ASSERT_TRUE(o.mask);
    const maze::CellMask& mask = *o.mask;
    ASSERT_EQ(mask.columns, 12);
    ASSERT_EQ(mask.rows, 5);
    std::size_t dark = 0;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 12; ++c)
            if (TwoPiecesAndAHole[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#') {
                ++dark;
                EXPECT_TRUE(mask.At(r, c)) << "the dark pixels of cell (" << r << ", " << c << ")";
            }
    // The picture has 4 + 5 + 7 = 16 dark squares, so the mask must count 19: columns 5 to 7 lie
    // between the pieces, and one cell in each is enough to join them.
    EXPECT_EQ(mask.Count(), dark + 3) << "the three cells between the pieces";
    // Joining must not fill the hole: (2, 2) is light and shut in by dark cells.
    EXPECT_FALSE(mask.At(2, 2)) << "the hole";
    // The run must get the mask the options hold, already joined.
    EXPECT_EQ(mazegen::RunSettingsOf(o).mask, o.mask);
    // A word: one piece whose every cell the maze reaches.
    const mazegen::Options word = Parse({"--mask-text", "迷路", "--width", "60", "--height", "24"});
    ASSERT_TRUE(word.mask);
    // A rough floor that keeps the check below from passing on a word shrunk to a few cells.
    EXPECT_GT(word.mask->Count(), 100u);
    const std::unique_ptr<maze::ShapedMaze> m = maze::MakeMaskedMaze(*word.mask);
    // A fixed seed, so a failure repeats.
    maze::TRandom source(5);
    m->Carve({maze::Algorithm::Wilson}, source);
    // Maps a place in the 24 × 60 grid, row by row, to the maze's cell number; -1 marks a place
    // outside the word.
    std::vector<int> index(60 * 24, -1);
    for (maze::CellId c = 0; c < m->Cells(); ++c) {
        const maze::PicturePoint p = m->Centre(c);
        // The centre's coordinates give the grid place by whole division: row first, then times
        // 60, then the column. A cell of row 2, column 3 lands at 2 × 60 + 3 = 123.
        index[static_cast<std::size_t>(static_cast<int>(p.y) / maze::CellSize * 60 + static_cast<int>(p.x) / maze::CellSize)] =
            static_cast<int>(c);
    }
    const auto cell = [&](int r, int c) { return index[static_cast<std::size_t>(r * 60 + c)]; };
    // The first callback tells whether a side of a cell is walled, the second whether a grid place
    // belongs to the maze. The second shifts the mask by one, At(r - 1, c - 1), because of the
    // free ring around it.
    EXPECT_TRUE(test::IsPerfectMaze(
        24, 60,
        [&](int r, int c, test::Side side) {
            const auto here = static_cast<maze::CellId>(cell(r, c));
            // The sides are numbered 0 right, 1 bottom, 2 left and 3 for the one that remains, the
            // order Neighbour and Open use for a masked maze's square cells.
            const unsigned slot = side == test::Side::Right ? 0 : side == test::Side::Bottom ? 1 : side == test::Side::Left ? 2 : 3;
            // A side without a neighbour is a wall, except for the two openings: the left of the
            // entrance cell and the right of the exit cell. Elsewhere the side is walled when no
            // passage was carved through it.
            if (m->Neighbour(here, slot) == maze::NoCell)
                return !((here == m->Entrance().cell && slot == 2) || (here == m->Exit().cell && slot == 0));
            return !m->Open(here, slot);
        },
        [&](int r, int c) { return cell(r, c) >= 0 && word.mask->At(r - 1, c - 1); }));
}

TEST(OptionsTest, BadMasksAreRefusedInEachLanguage) {
    const test::TempDir dir;
    const std::string folder = dir.Folder();
    // The name ends in .png, so the refusal must come from the contents.
    WriteBytes(dir.Path() / "text.png", "not a picture at all");
    // The length of 16 is needed because the literal holds NUL bytes, at which a plain conversion
    // would stop. The file ends right after the type of its first chunk, before the 13 bytes that
    // chunk announces.
    WriteBytes(dir.Path() / "cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    WriteBytes(dir.Path() / "huge.png", HugePngHead());
    WritePng(dir.Path() / "white.png", {"....", "...."}, 2);
    std::filesystem::create_directory(dir.Path() / "folder.png");
    WritePng(dir.Path() / "pieces.png", TwoPiecesAndAHole, 1);
    // A code of a maze made on the pieces, and of one made on none.
    const mazegen::Options made = Parse({"--mask", folder + "pieces.png", "--width", "14", "--height", "7", "--seed", "3"});
    // The code is taken from a real run's settings with seed 3 and maze number 1, so it carries
    // the trace of the mask that Parse read.
    const std::string masked = maze::EncodeMazeCode(maze::RunMazeCode(mazegen::RunSettingsOf(made), 3, 1));
    // Same size, seed and number as the masked maze, but built from the bare fields and so without
    // a mask.
    const std::string plain = maze::EncodeMazeCode({14, 7, 0, 32, 0, 3, 1});
    // Differs from the pieces by one dark pixel, the last in the fourth row, so the code has to
    // tell even such near masks apart.
    WritePng(dir.Path() / "other.png", {"............", ".####.......", ".#..#...###.", ".####...##..", "............"}, 1);
    // The first rows take the reader one step further each time: a path that is not there, a
    // folder, bytes without a PNG's signature, a header cut short, a size too big, and at last a
    // sound picture with nothing dark in it. Rows without a size are judged at the default 10 ×
    // 10; a code brings its own.
    const UsageCase cases[] = {
        {{"--mask", folder + "none.png"}, "--mask: '" + folder + "none.png' を読めません: ファイルがありません",
         "--mask: cannot read '" + folder + "none.png': no such file"},
        {{"--mask", folder + "folder.png"}, "--mask: '" + folder + "folder.png' を読めません: ファイルではありません",
         "--mask: cannot read '" + folder + "folder.png': not a file"},
        {{"--mask", folder + "text.png"}, "--mask: '" + folder + "text.png' を読めません: PNG ではありません",
         "--mask: cannot read '" + folder + "text.png': not a PNG image"},
        {{"--mask", folder + "cut.png"}, "--mask: '" + folder + "cut.png' を読めません: PNG が壊れています",
         "--mask: cannot read '" + folder + "cut.png': the PNG is damaged"},
        {{"--mask", folder + "huge.png"}, "--mask: '" + folder + "huge.png' を読めません: 画像が大きすぎます",
         "--mask: cannot read '" + folder + "huge.png': the image is too large"},
        {{"--mask", folder + "white.png"},
         "--mask: '" + folder + "white.png' には 10 × 10 の迷路のセルになる暗い所（透明のある絵では不透明な所）がありません",
         "--mask: '" + folder + "white.png' has no dark part (no opaque part, in a picture with transparency) to make a cell of a 10 × 10 maze"},
        {{"--mask", ""}, "--mask: 値がありません", "--mask: missing value"},
        {{"--mask-text", ""}, "--mask-text: 値がありません", "--mask-text: missing value"},
        {{"--mask-text", " "}, "--mask-text: ' ' は 10 × 10 の迷路のどのセルにもかかりません",
         "--mask-text: ' ' covers no cell of a 10 × 10 maze"},
        {{"--mask-text", "a", "--mask", folder + "pieces.png"}, "--mask: --mask-text とは使えません", "--mask: not with --mask-text"},
        {{"--mask-text", "a", "--algorithm", "sidewinder"}, "--algorithm sidewinder: --mask-text とは使えません。行と列で掘る掘り方です",
         "--algorithm sidewinder: not with --mask-text, as it carves by rows and columns"},
        {{"--mask", folder + "pieces.png", "--algorithm", "eller"}, "--algorithm eller: --mask とは使えません。行と列で掘る掘り方です",
         "--algorithm eller: not with --mask, as it carves by rows and columns"},
        {{"--mask-text", "a", "--shape", "hex"}, "--mask-text: --shape hex とは使えません。マスクは四角の迷路のものです",
         "--mask-text: not with --shape hex, as a mask is for the square grid"},
        {{"--code", masked}, "--code: このコードの迷路はマスクで作られています。同じ --mask か --mask-text を付けてください",
         "--code: the code's maze was made on a mask; give the same --mask or --mask-text"},
        {{"--code", masked, "--mask", folder + "other.png"}, "--code: このコードの迷路は別のマスクで作られています",
         "--code: the code's maze was made on another mask"},
        {{"--code", masked, "--mask-text", "a"}, "--code: このコードの迷路は別のマスクで作られています",
         "--code: the code's maze was made on another mask"},
        {{"--code", plain, "--mask", folder + "pieces.png"}, "--code: このコードの迷路はマスクなしで作られています",
         "--code: the code's maze was made without a mask"},
    };
    ExpectUsageErrors(cases);
    // The same mask with its code makes the same settings.
    const mazegen::Options again = Parse({"--code", masked, "--mask", folder + "pieces.png"});
    ASSERT_TRUE(again.mask);
    // Neither size nor seed is given again: the 14 × 7 comes from the code, and the picture read
    // at that size must give an equal mask, compared by contents.
    EXPECT_EQ(*again.mask, *made.mask);
    // Coding the settings again closes the circle: seed 3 and number 1 must give back the same
    // code.
    EXPECT_EQ(maze::EncodeMazeCode(maze::RunMazeCode(mazegen::RunSettingsOf(again), 3, 1)), masked);
}

}  // namespace
#endif
