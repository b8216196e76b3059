// What a run hands each of its mazes to: a document, such as a print
// booklet, below the table of formats so that a format's writer can make
// one without knowing the table.
#pragma once

#include <functional>
#include <string>

#include "maze/booklet_layout.h"
#include "maze/carvings.h"
#include "maze/drawing.h"
#include "maze/grid.h"
#include "maze/random.h"

namespace maze {

// How a maze of a run was made: the generator as it was just before the
// maze was carved from it and the carving, which carve it again, and its
// rating when the run rates its mazes (else 0).
struct CarvedMaze {
    TRandom carvedFrom;
    Carving carving;
    int rating = 0;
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

}  // namespace maze
