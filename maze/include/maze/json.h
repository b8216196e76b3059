// Writing a maze as a graph in JSON: its cells, their neighbours and the
// passages between them, for games, tests and other programs.
#pragma once

#include <memory>

#include "maze/drawing.h"
#include "maze/message.h"
#include "maze/writer.h"

namespace maze {

// Why a maze of rows x columns cannot be a JSON file here: the SVG's, whose
// picture size the file gives. Empty when it fits.
Message JsonRefusal(int rows, int columns);

// The maze as one UTF-8 JSON object with all its memory had, to be streamed
// in blocks of at most WriteBlockSize bytes:
//   "shape": "square", "width" and "height" (the grid's, border ring
//   included), "picture": [w, h] (the picture's size in units, the SVG's
//   viewBox), "carving", "rating" (1 to 5, from the answer's length),
//   "code" (the maze code that makes it again), "cells": [[x, y], ...]
//   (the centre of each interior cell, row by row, in picture units),
//   "neighbours": [[i, j], ...] (every two cells that share a side, i < j),
//   "passages": [[i, j], ...] (those of them with the wall between open),
//   "entrance" and "exit" (the cells the way starts and ends in), and with
//   an answer "answer": [i, ..., j] (the cells of the one way, in order).
// The drawing's style, marks and device are not the graph's and are left
// out. Throws EMazeTooLarge beyond JsonRefusal's sizes, std::bad_alloc.
std::unique_ptr<PreparedPicture> PrepareMazeJson(const MazePicture& picture);

}  // namespace maze
