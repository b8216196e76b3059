/*
 * Checks that lower-case codes find their language, while the same code in capitals or an unlisted
 * one finds nothing.
 */
#include "maze/language.h"

#include <gtest/gtest.h>

namespace {

using maze::Language;

TEST(LanguageTest, ByName) {
    const Language ja = Language::Japanese;
    const Language en = Language::English;
    EXPECT_EQ(maze::LanguageByName("ja"), ja);
    EXPECT_EQ(maze::LanguageByName("en"), en);
    EXPECT_FALSE(maze::LanguageByName("JA"));
    EXPECT_FALSE(maze::LanguageByName("de"));
}

}  // namespace
