// mazegen's messages: the choice of language, the reading of compiled
// catalogues, the placeholders, and the catalogues the build embedded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "maze/errors.h"
#include "messages.h"

namespace {

using mazegen::ChooseLanguage;
using mazegen::Translations;

// The environment and system language one lookup sees, with the language it must choose. A name
// left out of variables reads as unset, while a name mapped to "" reads as set but empty, and the
// cases need both.
struct LocaleCase {
    std::map<std::string, std::string> variables;
    std::string system;
    std::string expected;
};

std::string Describe(const LocaleCase& c) {
    std::string text;
    for (const auto& [name, value] : c.variables) text += name + "=" + value + " ";
    return text + "system=" + c.system;
}

TEST(ChooseLanguageTest, FollowsGettextsOrder) {
    // The rows fix the precedence: LC_ALL beats LC_MESSAGES, which beats LANG, and an empty value
    // counts as unset. LANGUAGE is then a list tried from the left: "fr:de:en_GB" passes over fr
    // and de, which have no catalogue, and gives en, while "fr:de" runs out and leaves the choice
    // to LANG. A LANG of C still counts as a named locale, so the system's en_US is not asked.
    const LocaleCase cases[] = {
        {{}, "", "ja"},
        {{{"LANG", "C.UTF-8"}}, "", "ja"},
        {{{"LANG", "POSIX"}}, "", "ja"},
        {{{"LANG", "en_US.UTF-8"}}, "", "en"},
        {{{"LANG", "en"}}, "", "en"},
        {{{"LANG", "en@quot"}}, "", "en"},
        {{{"LANG", "ja_JP.UTF-8"}}, "", "ja"},
        // No catalogue: the texts as written.
        {{{"LANG", "fr_FR.UTF-8"}}, "", "ja"},
        {{{"LC_MESSAGES", "en_GB.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, "", "en"},
        {{{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "", "ja"},
        {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, "", "ja"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "en_US.UTF-8"}}, "", "en"},
        {{{"LANGUAGE", "en"}, {"LANG", "ja_JP.UTF-8"}}, "", "en"},
        {{{"LANGUAGE", "fr:de:en_GB"}, {"LANG", "ja_JP.UTF-8"}}, "", "en"},
        {{{"LANGUAGE", "fr:de"}, {"LANG", "en_US.UTF-8"}}, "", "en"},
        {{{"LANGUAGE", "ja:en"}, {"LANG", "en_US.UTF-8"}}, "", "ja"},
        {{{"LANGUAGE", "::en"}, {"LANG", "ja_JP.UTF-8"}}, "", "en"},
        // LANGUAGE is not read under the C locale, nor without a locale.
        {{{"LANGUAGE", "en"}, {"LANG", "C.UTF-8"}}, "", "ja"},
        {{{"LANGUAGE", "en"}}, "", "ja"},
        // The system's language where no variable names a locale.
        {{}, "en_US", "en"},
        {{}, "ja_JP", "ja"},
        {{}, "fr_FR", "ja"},
        {{{"LANGUAGE", "ja"}}, "en_US", "ja"},
        {{{"LANG", "C"}}, "en_US", "ja"},
        {{{"LANG", "en_US.UTF-8"}}, "ja_JP", "en"},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(Describe(c));
        // Takes the place of getenv: nullptr for a name the case leaves out, otherwise the
        // characters of the string in the case's own map, which stay valid as c outlives the call.
        const auto variable = [&c](const char* name) -> const char* {
            const auto found = c.variables.find(name);
            return found == c.variables.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(ChooseLanguage(variable, c.system), c.expected);
    }
}

// A .mo file of the given pairs, which must be sorted by their originals.
std::vector<unsigned char> MoFile(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<unsigned char> bytes;
    const auto put32 = [&bytes](std::size_t value) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<unsigned char>(value >> shift));
    };
    const std::size_t count = pairs.size();
    const std::size_t originals = 28;
    // The header is seven 32-bit words, 28 bytes, and each table has an 8-byte entry per pair, a
    // length and an offset. The five sample pairs put the translations' table at 68 and the first
    // string at 108.
    const std::size_t translations = originals + 8 * count;
    std::size_t strings = translations + 8 * count;
    put32(0x950412de);   // magic
    put32(0);            // revision
    put32(count);        // number of strings
    put32(originals);    // offset of the table of originals
    put32(translations); // offset of the table of translations
    put32(0);            // size of the hash table
    put32(0);            // offset of the hash table
    std::string text;
    // Originals first, then translations, which fills the two tables in the order the header
    // places them. Each offset is taken before its string joins text, so it points at the string's
    // first byte. The length leaves out the closing NUL but the next offset counts it: the empty
    // original is at 108 with length 0, and the next one starts at 109.
    for (const bool second : {false, true}) {
        for (const auto& pair : pairs) {
            const std::string& s = second ? pair.second : pair.first;
            put32(s.size());                     // length
            put32(strings + text.size());        // offset
            text += s + '\0';
        }
    }
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// The order is that of the UTF-8 bytes, as MoFile needs, so a new pair must go in its sorted
// place. The empty original comes first and carries the catalogue's header.
const std::vector<std::pair<std::string, std::string>> SamplePairs = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"ファイル", "file"},
    {"作成しました。", "Done."},
    {"使い方", "Usage"},
    {"迷路", "maze"},
};

TEST(TranslationsTest, FindsEveryEntryAndNothingElse) {
    const std::vector<unsigned char> mo = MoFile(SamplePairs);
    const Translations translations(mo);
    for (const auto& [original, translation] : SamplePairs) {
        SCOPED_TRACE(original);
        EXPECT_EQ(translations.Find(original), translation);
    }
    // Misses chosen by where they would sort: before the first real message, just after the last
    // one as a longer string that begins with it, as a mere beginning of an entry, and beyond
    // every entry.
    for (const char* missing : {"ア", "迷路作成", "作成", "\xff"}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(translations.Find(missing), std::nullopt);
    }
    const auto entries = translations.Entries();
    EXPECT_EQ(std::vector(entries.begin(), entries.end()),
              (std::vector<std::pair<std::string_view, std::string_view>>(SamplePairs.begin(), SamplePairs.end())));
}

TEST(TranslationsTest, BytesThatAreNotAWholeCatalogueGiveAnEmptyOne) {
    const std::vector<unsigned char> mo = MoFile(SamplePairs);
    std::vector<std::vector<unsigned char>> broken;
    // Cut anywhere: a table or a string, or its closing NUL, is missing.
    for (std::size_t size = 0; size < mo.size(); ++size) broken.emplace_back(mo.begin(), mo.begin() + static_cast<std::ptrdiff_t>(size));
    std::vector<unsigned char> badMagic = mo;
    badMagic[0] ^= 1;
    broken.push_back(badMagic);
    std::vector<unsigned char> hugeCount = mo;
    // Byte 11 is the top byte of the string count, which turns 5 into 0x40000005. Eight times that
    // wraps round to 40 in 32 bits, the size of the true table, so the count must be checked
    // without such overflow.
    hugeCount[11] = 0x40;
    broken.push_back(hugeCount);
    for (const auto& bytes : broken) {
        SCOPED_TRACE(bytes.size());
        const Translations translations(bytes);
        // Bad bytes must not throw or yield part of the entries: even a cut that spares the first
        // strings gives none.
        EXPECT_TRUE(translations.Entries().empty());
        EXPECT_EQ(translations.Find("迷路"), std::nullopt);
    }
}

TEST(TextTest, PlaceholdersTakeTheirArgumentsByNumber) {
    // The language is state of the whole process, so the test sets it itself: in mazegen's own
    // language the patterns come out as written, with just the placeholders filled.
    mazegen::SetLanguage(mazegen::OwnLanguage);
    const struct {
        const char* pattern;
        std::string expected;
    } cases[] = {
        {"%1$s と %2$s", "一 と 二"},
        {"%2$s の %1$s", "二 の 一"},
        {"%1$s%1$s", "一一"},
        {"100%% の %1$s", "100% の 一"},
        // Not a placeholder of an argument: left as written.
        {"%3$s %s %", "%3$s %s %"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(mazegen::Text(c.pattern, "一", std::string("二")), c.expected);
    }
}

// The placeholders of a message, %1$s and the like, sorted.
std::vector<std::string> Placeholders(std::string_view text) {
    std::vector<std::string> found;
    // Each '%' is tried as a start, and the stretch up to the next "$s" must be digits and not
    // empty. In "100%% の %1$s" the first two are turned down, as that stretch holds more than
    // digits, and the third gives "%1$s".
    for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 1)) {
        const std::size_t end = text.find("$s", at);
        if (end != std::string_view::npos && end > at + 1 &&
            text.substr(at + 1, end - at - 1).find_first_not_of("0123456789") == std::string_view::npos)
            found.emplace_back(text.substr(at, end + 2 - at));
    }
    // Sorting lets a translation put its arguments in another order; repeats are kept, so it must
    // also use each one as often as the original does.
    std::sort(found.begin(), found.end());
    return found;
}

// Every catalogue translates every message, into a text of its own with
// the original's placeholders, and all catalogues hold the same messages.
TEST(CatalogueTest, EveryMessageInEveryLanguage) {
    ASSERT_FALSE(mazegen::Catalogues().empty());
    std::vector<std::string_view> firstOriginals;
    for (const mazegen::Catalogue& catalogue : mazegen::Catalogues()) {
        SCOPED_TRACE(catalogue.language);
        EXPECT_NE(catalogue.language, mazegen::OwnLanguage);
        // The Translations object is gone after this statement, yet the entries and the views kept
        // in firstOriginals are used later, so they have to refer to the catalogue's bytes and not
        // to the object.
        const auto entries = Translations(catalogue.bytes).Entries();
        ASSERT_GT(entries.size(), 1u);
        EXPECT_EQ(entries.front().first, "");
        EXPECT_NE(entries.front().second.find("charset=UTF-8"), std::string_view::npos);
        std::vector<std::string_view> originals;
        for (const auto& [original, translation] : entries) {
            if (original.empty()) continue;
            SCOPED_TRACE(original);
            originals.push_back(original);
            EXPECT_FALSE(translation.empty());
            EXPECT_NE(translation, original);
            EXPECT_EQ(Placeholders(translation), Placeholders(original));
        }
        if (firstOriginals.empty())
            firstOriginals = originals;
        else
            EXPECT_EQ(originals, firstOriginals);
    }
}

// An unknown or empty language falls to ja, the language the texts are written in, and
// CurrentLanguage tells the one in use, not the one asked for.
TEST(CatalogueTest, SetLanguageChoosesTheCatalogue) {
    const char* usage = "使い方: mazegen [オプション]\n";
    const struct {
        std::string_view language;
        std::string_view current;
        std::string text;
    } cases[] = {
        {"en", "en", "Usage: mazegen [options]\n"},
        {"ja", "ja", usage},
        {"fr", "ja", usage},
        {"", "ja", usage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        mazegen::SetLanguage(c.language);
        EXPECT_EQ(mazegen::CurrentLanguage(), c.current);
        EXPECT_EQ(mazegen::Text(usage), c.text);
        // A text the catalogue does not hold stays as written.
        EXPECT_STREQ(mazegen::Text("まだ訳のない文"), "まだ訳のない文");
    }
    mazegen::SetLanguage(mazegen::OwnLanguage);
    const std::vector<std::string_view> names = mazegen::LanguageNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "ja");
    EXPECT_NE(std::find(names.begin(), names.end(), "en"), names.end());
}

// The core's errors as mazegen tells them, in each language: the full
// message, a format's reason within it translated too, and the system's
// reason after it as the system gave it.
TEST(ErrorTextTest, CoreErrorsInEachLanguageWithTheSystemsReason) {
    // The reason is itself a message with its arguments, not finished text, so it can be
    // translated inside the EMazeTooLarge text that holds it.
    const maze::Message refusal("%1$s × %2$s の迷路は 1 辺が %3$s セルを超えます", {"3", "2185", "2184"});
    const struct {
        // An exception_ptr keeps the thrown type, so errors of unlike classes fit one table and
        // ErrorText still meets the real one behind the std::exception reference.
        std::exception_ptr error;
        std::string ja;
        std::string en;
    } cases[] = {
        {std::make_exception_ptr(maze::EFCreateError("/x/m_01.wmf", "already exists")),
         "ファイル /x/m_01.wmf を作成できません (already exists)", "cannot create the file /x/m_01.wmf (already exists)"},
        {std::make_exception_ptr(maze::EFCreateError("/x/m_01.wmf")), "ファイル /x/m_01.wmf を作成できません",
         "cannot create the file /x/m_01.wmf"},
        {std::make_exception_ptr(maze::EWriteError("/x/m.pdf", "File too large")),
         "ファイル /x/m.pdf に書き込めません (File too large)", "cannot write to the file /x/m.pdf (File too large)"},
        {std::make_exception_ptr(maze::EWriteError("")), "ストリームへの書き込みエラー", "error writing to the stream"},
        {std::make_exception_ptr(maze::EMazeOutOfMemory(2000, 2184)),
         "メモリが足りないため 2000 行 × 2184 列の迷路を作成できません",
         "not enough memory for a maze of 2000 rows × 2184 columns"},
        {std::make_exception_ptr(maze::EMazeTooLarge(2185, 3, refusal)),
         "2185 行 × 3 列の迷路は大きすぎます: 3 × 2185 の迷路は 1 辺が 2184 セルを超えます",
         "a maze of 2185 rows × 3 columns is too large: a 3 × 2185 maze is more than 2184 cells a side"},
        {std::make_exception_ptr(maze::EExecutableFolderUnknown()),
         "実行ファイルのフォルダが分からないため、迷路を保存できません",
         "the mazes cannot be saved: the folder of the executable is not known"},
        {std::make_exception_ptr(std::runtime_error("cairo: out of memory")), "cairo: out of memory",
         "cairo: out of memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ja);
        for (const auto& [language, text] : {std::pair{"ja", c.ja}, std::pair{"en", c.en}}) {
            mazegen::SetLanguage(language);
            try {
                // The same stored error is told in both languages, so its text must be put
                // together when ErrorText is called, not when the error is made.
                std::rethrow_exception(c.error);
            } catch (const std::exception& error) {
                EXPECT_EQ(mazegen::ErrorText(error), text) << language;
            }
        }
    }
    mazegen::SetLanguage(mazegen::OwnLanguage);
}

}  // namespace
