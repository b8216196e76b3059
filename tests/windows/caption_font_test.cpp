// The booklet's caption font on Windows, found among the system's fonts by
// name. The stage's Wine prefix has IPA Gothic in place of ＭＳ ゴシック
// (tests/support/wine_japanese_font.sh), so ＭＳ ゴシック is there to find.
#include <gtest/gtest.h>

#include "caption_font.h"

namespace {

TEST(CaptionFontTest, TheSystemsJapaneseGothicByName) { EXPECT_EQ(maze::CaptionFontFamily(), "ＭＳ ゴシック"); }

}  // namespace
