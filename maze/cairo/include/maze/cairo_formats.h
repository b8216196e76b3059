// PDF and PNG through cairo, and the print booklet: a library of its own,
// which only builds where cairo is found.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "maze/booklet_layout.h"
#include "maze/drawing.h"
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
    PictureStyle style;
    std::string stamp;  // the run's, in every caption
};

// The caption of maze number: "No. 1  20240203160506".
std::string BookletCaption(int number, const std::string& stamp);

// Pages a run of count mazes takes, the answer pages included.
int BookletPages(int count, const BookletSettings& settings);

// A run's whole booklet in one PDF file: the mazes in order, per-page to a
// page, each scaled to fill its share of the printable area inside the
// margins, keeping its proportions, with its caption under it (as
// PlaceInSlot lays them out); then, with
// answers, the answer pages in the same order and layout. The file is
// created before the first maze is drawn and written page by page.
std::unique_ptr<RunDocument> MakeBooklet(const BookletSettings& settings, const std::string& fileName);

}  // namespace maze
