// The Windows build's cairo, made from the same 1.16.0 sources as Debian
// 12's, writes the file the booklet's forms' splicer knows: its booklets
// are spliced, as fast as the build machine's.
#include <cairo.h>
#include <gtest/gtest.h>

#include "pdf_forms.h"

namespace {

TEST(SplicerChoiceTest, TheWindowsBuildsCairoIsSpliced) {
    EXPECT_STREQ(cairo_version_string(), "1.16.0");
    EXPECT_TRUE(maze::cairo::SplicerKnowsThisCairo());
}

}  // namespace
