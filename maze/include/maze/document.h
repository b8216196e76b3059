// What a run hands each of its mazes to: a document, such as a file a
// maze, a print booklet or a table of measures. Below the table of formats,
// so that a format's writer can make one without knowing the table.
#pragma once

#include <functional>
#include <string>

#include "maze/booklet_layout.h"
#include "maze/carvings.h"
#include "maze/drawing.h"
#include "maze/grid.h"
#include "maze/grids/shaped_maze.h"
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

struct MazeMeasures;

// One maze as the run hands it on: its grid, valid during the call only, its
// number in the run, how it was carved, and its measures where the run took
// them (a rated run, or one with a table of measures), else nullptr.
struct RunMaze {
    const TMaze& grid;
    int number = 0;
    CarvedMaze carved;
    const MazeMeasures* measures = nullptr;
    // A maze of another shape than the square, valid during the call only:
    // then grid is empty and this is the maze.
    const ShapedMaze* shaped = nullptr;
};

// What a run makes of its mazes: the run hands every document each maze, in
// turn, as soon as it is carved, then finishes them all.
class RunDocument {
public:
    virtual ~RunDocument() = default;
    // Writes what the document makes of the maze, or keeps what it needs of
    // it: how it was carved, to carve it again, rather than the grid.
    virtual void AddMaze(const RunMaze& maze) = 0;
    // Writes what is left and closes what the document has open.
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
    // layout's title, else the stamp, and the answers' booklet of its own
    // says it holds the answers (AnswersBookletTitle).
    std::string creator = {};
    std::string created = {};
    // With answers, where the answer pages go when not after the mazes: a
    // booklet of their own under this name, drawn beside the mazes' as each
    // maze comes.
    std::string answersFileName = {};
};

}  // namespace maze
