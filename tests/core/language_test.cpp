#include "maze/language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using maze::Language;

TEST(LanguageTest, LocaleChosenInGettextsOrder) {
    const Language ja = Language::Japanese;
    const Language en = Language::English;
    const struct {
        std::map<std::string, std::string> environment;
        Language expected;
    } cases[] = {
        {{}, ja},
        {{{"LANG", "C"}}, ja},
        {{{"LANG", "POSIX"}}, ja},
        {{{"LANG", "C.UTF-8"}}, ja},
        {{{"LANG", "en_US.UTF-8"}}, en},
        {{{"LANG", "ja_JP.UTF-8"}}, ja},
        {{{"LANG", "fr_FR.UTF-8"}}, en},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, en},
        {{{"LC_MESSAGES", "en_GB.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, ja},
        {{{"LC_ALL", ""}, {"LANG", "en_US"}}, en},
        // LANGUAGE wins over the locale, but not over C.
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja"}}, ja},
        {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "de:en_GB:ja"}}, en},
        {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "de:fr"}}, ja},
        {{{"LANG", "C"}, {"LANGUAGE", "en"}}, ja},
        {{{"LANGUAGE", "en"}}, ja},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const auto& [name, value] : c.environment) trace += name + "=" + value + " ";
        SCOPED_TRACE(trace);
        EXPECT_EQ(maze::LanguageFromLocale([&](const char* name) -> const char* {
                      const auto found = c.environment.find(name);
                      return found == c.environment.end() ? nullptr : found->second.c_str();
                  }),
                  c.expected);
    }
    EXPECT_EQ(maze::LanguageByName("ja"), ja);
    EXPECT_EQ(maze::LanguageByName("en"), en);
    EXPECT_FALSE(maze::LanguageByName("JA"));
    EXPECT_FALSE(maze::LanguageByName("de"));
}

}  // namespace
