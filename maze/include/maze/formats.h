// The format layer: one table of the picture formats (name, file suffix,
// what fits, writer), the one save path every writer goes through, and the
// documents that take a whole run, such as a print booklet. The core
// registers wmf and svg; maze/cairo adds pdf and png where it is built.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "maze/booklet_layout.h"
#include "maze/carvings.h"
#include "maze/measures.h"
#include "maze/message.h"
#include "maze/drawing.h"
#include "maze/grid.h"
#include "maze/random.h"
#include "maze/sink.h"

namespace maze {

// Pixels per inch at which a picture unit is one pixel.
inline constexpr int ReferenceDpi = 96;

// Settings that only some formats read; the others ignore them.
struct FormatOptions {
    int dpi = ReferenceDpi;    // raster formats: the picture's units scaled by dpi / 96
    bool transparent = false;  // raster formats: else a white background
};

// A picture's writer once it holds all the memory it needs: what is left is
// to stream the file's bytes into a sink, in blocks of bounded size.
class PreparedPicture {
public:
    virtual ~PreparedPicture() = default;
    virtual void WriteTo(Sink& sink) = 0;
};

// The one save path of every writer: the picture comes prepared, its memory
// had, before the opener is asked for the file's sink; then it is streamed
// into the sink, which is closed. A picture whose memory cannot be had thus
// leaves no file behind, and an earlier file of that name as it was.
void SavePrepared(PreparedPicture& picture, const Opener& open, const std::string& fileName);

// How a maze of a run was made: the generator as it was just before the
// maze was carved from it and the carving, which carve it again, and its
// rating when the run rates its mazes (else 0).
struct CarvedMaze {
    TRandom carvedFrom;
    Carving carving;
    int rating = 0;
};

// What a booklet of a run is made with.
struct BookletSettings {
    BookletLayout layout;
    bool answers = false;  // the answer pages after the mazes
    PictureStyle style;
    std::string stamp;     // the run's, in every caption
    // The mazes the booklet gets, for the total in the page numbers; 0 when
    // not known.
    int count = 0;
    // The code of maze number, printed in its captions; none when empty.
    std::function<std::string(int number)> code = {};
    // Arrows at the entrance and the exit.
    bool marks = false;
    // The file's Creator and CreationDate (MazePicture's); its Title is the
    // layout's title, else the stamp.
    std::string creator = {};
    std::string created = {};
};

// A file that takes a whole run, such as a print booklet: the run hands it
// each maze as soon as it is carved, then finishes it.
class RunDocument {
public:
    virtual ~RunDocument() = default;
    // The maze numbered number, and how it was carved, so that the document
    // can carve it again rather than keep it.
    virtual void AddMaze(const TMaze& grid, int number, const CarvedMaze& carved) = 0;
    // Writes what is left and closes the file.
    virtual void Finish() = 0;
};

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
};

// Adds a format to the table, after those already there.
void RegisterFormat(const PictureFormat& format);
// The table in order: wmf, svg, then the formats registered since.
std::vector<const PictureFormat*> Formats();
// The format of that name, or nullptr.
const PictureFormat* FindFormat(std::string_view name);
// The metafile, the table's first entry and every run's default.
const PictureFormat& MetafileFormat();

// Prepares the picture in the format and saves it through the opener, after
// checking that it fits (EMazeTooLarge).
void SavePicture(const PictureFormat& format, const MazePicture& picture, const FormatOptions& options,
                 const Opener& open, const std::string& fileName);

}  // namespace maze
