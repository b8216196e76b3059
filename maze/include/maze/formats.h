// The format layer: one table of the picture formats (name, file suffix,
// what fits, writer), over the writers, which know nothing of it. The core
// registers wmf, svg and json; maze/cairo's RegisterCairoFormats adds pdf and png
// where it is built.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "maze/document.h"
#include "maze/drawing.h"
#include "maze/message.h"
#include "maze/sink.h"
#include "maze/writer.h"

namespace maze {

// One file format.
struct PictureFormat {
    std::string_view name;    // "wmf", as --format names it
    std::string_view suffix;  // ".wmf"
    bool raster = false;      // reads the dpi and the background of FormatOptions
    // Why a single picture of rows x columns cells cannot be written with
    // these options ("2184 × 2184 の迷路は 96 dpi で ..."); empty when it fits.
    std::function<Message(int rows, int columns, const FormatOptions& options)> refusal;
    // What to do instead, after a refusal ("--dpi か大きさを小さくしてください").
    Message remedy;
    // Has all the memory the picture's file needs. Throws EMazeTooLarge when
    // refusal has a reason, std::bad_alloc when memory cannot be had.
    std::function<std::unique_ptr<PreparedPicture>(const MazePicture& picture, const FormatOptions& options)> prepare;
    // For a format that can take a whole run in one booklet: makes it, to be
    // written through the opener under fileName. Empty for the others.
    std::function<std::unique_ptr<RunDocument>(const BookletSettings& settings, const Opener& open,
                                               const std::string& fileName)>
        booklet;
    // The answer goes into the maze's own file rather than a file of its
    // own: the picture comes with its answer when the run has answers.
    bool answerInside = false;
    // The file draws the maze, in the picture's style (colours, widths, the
    // answer's line) and with its marks; not so a file of the maze as a graph.
    bool drawn = true;
    // Why a single picture of a grid of another shape, of units (its whole
    // picture in picture units), rows x columns as --height and --width give
    // them, cannot be written with these options, in refusal's words; empty
    // when it fits. Left empty for a format whose limits are the metafile's
    // coordinates alone, which every shaped maze keeps to.
    std::function<Message(int rows, int columns, PictureSize units, const FormatOptions& options)> pictureRefusal =
        {};
};

// Adds a format to the table, after those already there.
void RegisterFormat(const PictureFormat& format);
// The table in order: wmf, svg, json, then the formats registered since.
std::vector<const PictureFormat*> Formats();
// The format of that name, or nullptr.
const PictureFormat* FindFormat(std::string_view name);
// The metafile, the table's first entry and every run's default.
const PictureFormat& MetafileFormat();

// Prepares the picture in the format and saves it through the opener; the
// format's prepare checks that it fits (EMazeTooLarge).
void SavePicture(const PictureFormat& format, const MazePicture& picture, const FormatOptions& options,
                 const Opener& open, const std::string& fileName);

// The picture's file in the format, in memory: for the tests and the page.
std::vector<std::uint8_t> EncodePicture(const PictureFormat& format, const MazePicture& picture,
                                        const FormatOptions& options = {});

}  // namespace maze
