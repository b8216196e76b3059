// PDF and PNG through cairo (PNG's file through libpng), and the print
// booklet: a library of its own, which only builds where cairo is found.
// RegisterCairoFormats (cairo_table.h) adds pdf and png to the format table.
#pragma once

#include <memory>
#include <string>

#include "maze/document.h"
#include "maze/drawing.h"
#include "maze/message.h"
#include "maze/png_size.h"
#include "maze/sink.h"
#include "maze/writer.h"

namespace maze {

// ---------------------------------------------------------------- PNG

// Its size and limits are png_size.h's, which the page reads too.

// The image drawn by cairo a band of rows at a time and written by libpng
// band by band, with a pHYs chunk giving its dpi: its memory does not grow
// with the image. Prepared, it holds its band, the first band drawn and
// encoded. bandRows, when above 0, sets the band's height (else about
// 4 MiB of pixels). Throws EMazeTooLarge, std::bad_alloc.
std::unique_ptr<PreparedPicture> PrepareMazePng(const MazePicture& picture, const FormatOptions& options,
                                                int bandRows = 0);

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

// Why a maze of rows x columns cannot be a PDF page of its own: a page side
// beyond the limit. Empty when it fits.
Message PdfRefusal(int rows, int columns);
// The same for a picture of the size in picture units (a shaped grid's), the
// maze named by its sides as given.
Message PdfPictureRefusal(int rows, int columns, PictureSize units);

// One page of vector lines, the size of the picture, encoded whole before
// its file is opened. Throws EMazeTooLarge, std::bad_alloc.
std::unique_ptr<PreparedPicture> PrepareMazePdf(const MazePicture& picture);

// ---------------------------------------------------------------- booklet

// The captions' and the page numbers' words are booklet_layout.h's.

// Pages a run of count mazes takes, the answer pages included.
int BookletPages(int count, const BookletSettings& settings);

// Where maze number goes and how it is drawn, on its maze page and on its
// answer page: the slot grid of its pages, the heading, the cells and walls.
SlotPlacement BookletPlacement(const BookletSettings& settings, bool answerPage, int slot, int rows, int columns);

// Why a booklet cannot print the title: characters that neither the
// captions' font nor any other font of the system has, named by their code
// points ("U+20BB7"). Empty when every character can be drawn.
Message UnprintableTitleRefusal(const std::string& title);

// A run's whole booklet in one PDF file: the mazes in order, per page as the
// layout says, each scaled to fill its slot, keeping its proportions, with
// its caption under it (PlaceInSlot); then, with answers, the answer pages
// in the same order and layout, each maze carved again from the generator's
// state (its walls drawn on its page kept, within a budget, for its answer
// page to paint again). With the settings' answersFileName, the answer
// pages go into a booklet of their own under that name instead, each drawn
// as its maze comes. Pages go to the sink as cairo makes them; a file is
// opened once its first page is drawn, so that a maze whose memory cannot
// be had leaves no file. A title it cannot print (UnprintableTitleRefusal)
// is refused with maze::Error before anything is written. The pdf entry of
// the format table makes booklets with it.
std::unique_ptr<RunDocument> MakeBooklet(const BookletSettings& settings, const Opener& open,
                                         const std::string& fileName);

}  // namespace maze
