/*
 * Enters PDF and PNG output and cairo's mask makers in the program's tables, wrapping the drawing
 * functions to fit.
 */
#include "maze/cairo_table.h"

#include "cairo_masks.h"
#include "maze/cairo_formats.h"
#include "maze/formats.h"

namespace maze {

void RegisterCairoFormats() {
    // The static's initialiser runs on the first call only, so later calls register nothing twice;
    // if it throws, the next call runs it all again.
    static const bool registered = [] {
        // The lambdas drop the options, which the PDF functions do not take.
        RegisterFormat({"pdf", ".pdf", false,
                        [](int rows, int columns, const FormatOptions&) { return PdfRefusal(rows, columns); },
                        Message("大きさを小さくするか、--paper で印刷してください"),
                        [](const MazePicture& picture, const FormatOptions&) { return PrepareMazePdf(picture); },
                        MakeBooklet, false, true,
                        [](int rows, int columns, PictureSize units, const FormatOptions&) {
                            return PdfPictureRefusal(rows, columns, units);
                        }});
        // No booklet maker: nullptr stands where the PDF entry has MakeBooklet.
        RegisterFormat({"png", ".png", true, PngRefusal, Message("--dpi か大きさを小さくしてください"),
                        [](const MazePicture& picture, const FormatOptions& options) {
                            return PrepareMazePng(picture, options);
                        },
                        nullptr, false, true, PngPictureRefusal});
        RegisterMaskMakers(CairoMaskMakers());
        return true;
    }();
    // Counts as a use of the variable, which is otherwise never read.
    static_cast<void>(registered);
}

}  // namespace maze
