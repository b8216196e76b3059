// PDF and PNG through cairo, and the print booklet: a library of its own,
// which only builds where cairo is found.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "maze/booklet_layout.h"
#include "maze/drawing.h"
#include "maze/language.h"
#include "maze/run.h"

namespace maze {

// ---------------------------------------------------------------- PNG

// Pixels per picture unit at the reference resolution.
inline constexpr int ReferenceDpi = 96;
// The largest image written: more would take gigabytes while drawing.
inline constexpr long long PngPixelLimit = 100'000'000;
// cairo's image surfaces take at most this many pixels a side.
inline constexpr int PngSideLimit = 32767;

struct PngOptions {
    int dpi = ReferenceDpi;    // the picture's units scaled by dpi / 96
    bool transparent = false;  // else a white background
};

// The image's size in pixels: the picture scaled by dpi / 96, rounded up.
PictureSize PngPixelSize(const TMaze& grid, int dpi);
PictureSize PngPixelSize(int rows, int columns, int dpi);

// Throws std::length_error for an image beyond the limits above, which
// mazegen refuses before anything is written.
std::vector<std::uint8_t> EncodeMazePng(const MazePicture& picture, const PngOptions& options);
// Throws EFCreateError when the file cannot be created, EWriteError when a
// write or the close fails.
void SaveMazePng(const MazePicture& picture, const PngOptions& options, const std::string& fileName);

// ---------------------------------------------------------------- PDF

// The longest page side PDF readers accept, in points (200 inches).
inline constexpr double PdfPageLimit = 14400;

// The page of one maze: the picture's physical size on the reference
// device, in points.
struct PageSize {
    double width = 0;
    double height = 0;
};
PageSize PdfPageSize(int rows, int columns, const ReferenceDevice& device);

// One page of vector lines, the size of the picture.
std::vector<std::uint8_t> EncodeMazePdf(const MazePicture& picture);
void SaveMazePdf(const MazePicture& picture, const std::string& fileName);

// ---------------------------------------------------------------- booklet

struct BookletSettings {
    Paper paper = Papers().front();
    SlotGrid grid;  // the mazes a page and their grid
    bool answers = false;
    // The answer pages' grid, when it differs from the mazes'.
    std::optional<SlotGrid> answerGrid;
    PictureStyle style;
    std::string stamp;  // the run's, in every caption
    // The mazes the booklet gets, for the total in the page numbers.
    int count = 0;
    // Printed at the top of every page when not empty.
    std::string title;
    // A line for the name and the date under the title, on maze pages.
    bool nameLine = false;
    Language language = Language::Japanese;
    // The code of maze number, printed in its captions; none when empty.
    std::function<std::string(int number)> code;
    // Cells and walls of a fixed width in points; 0 for the defaults.
    double cellPoints = 0;
    double wallPoints = 0;
    // Arrows at the entrance and the exit.
    bool marks = false;
    // The file's Creator and CreationDate (MazePicture's); its Title is the
    // title, else the stamp.
    std::string creator;
    std::string created;
};

// The captions' and the page numbers' words are booklet_layout.h's.

// Pages a run of count mazes takes, the answer pages included.
int BookletPages(int count, const BookletSettings& settings);

// Where maze number goes and how it is drawn, on its maze page and on its
// answer page: the slot grid of its pages, the heading, the cells and walls.
SlotPlacement BookletPlacement(const BookletSettings& settings, bool answerPage, int slot, int rows, int columns);

// A run's whole booklet in one PDF file: the mazes in order, per-page to a
// page, each scaled to fill its share of the printable area inside the
// margins, keeping its proportions, with its caption under it (as
// PlaceInSlot lays them out); then, with
// answers, the answer pages in the same order and layout. The file is
// created before the first maze is drawn and written page by page.
std::unique_ptr<RunDocument> MakeBooklet(const BookletSettings& settings, const std::string& fileName);

}  // namespace maze
