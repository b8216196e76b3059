// The family of the booklet's captions, a font with Japanese glyphs that the
// PDF embeds.
#pragma once

#include <string>

namespace maze {

// The family's name in UTF-8, for cairo_select_font_face. On Windows the
// first of the system's Japanese fonts found by name, else any Japanese
// TrueType family the system has; empty when it has none, which leaves the
// choice to cairo.
const std::string& CaptionFontFamily();

}  // namespace maze
