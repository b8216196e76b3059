// The family of the booklet's captions, a font with Japanese glyphs that the
// PDF embeds.
#pragma once

#include <string>
#include <vector>

namespace maze {

// The family's name in UTF-8, for cairo_select_font_face. On Windows the
// first of the system's Japanese fonts found by name, else any Japanese
// TrueType family the system has; empty when it has none, which leaves the
// choice to cairo.
const std::string& CaptionFontFamily();

// A stretch of text and the font family that draws it.
struct FontRun {
    std::string text;
    std::string family;
};

// The text in runs: the caption family's where it has the characters, and
// where it lacks one, another family of the system's that has it (through
// fontconfig on Linux; on Windows, the system's fallback faces). The
// characters no font has are added to missing, once each, in their order,
// and drawn by the caption family (as its empty box).
std::vector<FontRun> CaptionFontRuns(const std::string& text, std::vector<char32_t>* missing = nullptr);

}  // namespace maze
