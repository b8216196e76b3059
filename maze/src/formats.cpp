/*
 * Keeps the table of picture formats and runs a picture through the one chosen. Each entry pairs a
 * name and extension with callbacks, one refusing sizes and one preparing the output. Lookups
 * return pointers into the table, and saving or encoding first prepares the whole picture, then
 * passes the result on.
 */
#include "maze/formats.h"

#include <deque>

#include "maze/json.h"
#include "maze/metafile.h"
#include "maze/svg.h"

namespace maze {

namespace {

// Entries never move, so that a run can hold a pointer to its format.
std::deque<PictureFormat>& Table() {
    // Built on the first call, so a format may be registered even during static initialisation
    // elsewhere.
    static std::deque<PictureFormat> table = {
        {"wmf", ".wmf", false, [](int rows, int columns, const FormatOptions&) { return MetafileRefusal(rows, columns); },
         Message("大きさを小さくしてください"),
         [](const MazePicture& picture, const FormatOptions&) { return PrepareMazeMetafile(picture); },
         nullptr},
        {"svg", ".svg", false, [](int rows, int columns, const FormatOptions&) { return SvgRefusal(rows, columns); },
         Message("大きさを小さくしてください"),
         [](const MazePicture& picture, const FormatOptions&) { return PrepareMazeSvg(picture); },
         nullptr},
        {"json", ".json", false, [](int rows, int columns, const FormatOptions&) { return JsonRefusal(rows, columns); },
         Message("大きさを小さくしてください"),
         [](const MazePicture& picture, const FormatOptions&) { return PrepareMazeJson(picture); },
         nullptr, true, false},
    };
    return table;
}

}  // namespace

// Appending to a deque leaves pointers handed out earlier valid.
void RegisterFormat(const PictureFormat& format) { Table().push_back(format); }

std::vector<const PictureFormat*> Formats() {
    std::vector<const PictureFormat*> formats;
    for (const PictureFormat& format : Table()) formats.push_back(&format);
    return formats;
}

// The first exact match wins, so a later entry with a taken name is listed by Formats but not
// found here; an unknown name gives null.
const PictureFormat* FindFormat(std::string_view name) {
    for (const PictureFormat& format : Table()) {
        if (format.name == name) return &format;
    }
    return nullptr;
}

// Holds because wmf is built in first and registration only appends.
const PictureFormat& MetafileFormat() { return Table().front(); }

void SavePicture(const PictureFormat& format, const MazePicture& picture, const FormatOptions& options,
                 const Opener& open, const std::string& fileName) {
    // Preparation comes before the opener is passed on, so if it throws, no file has been opened.
    const std::unique_ptr<PreparedPicture> prepared = format.prepare(picture, options);
    SavePrepared(*prepared, open, fileName);
}

std::vector<std::uint8_t> EncodePicture(const PictureFormat& format, const MazePicture& picture,
                                        const FormatOptions& options) {
    return EncodePrepared(*format.prepare(picture, options));
}

}  // namespace maze
