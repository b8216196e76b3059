// The maze-graph oracle: a maze read from its JSON file is a spanning tree
// of its cells, and its answer the one way through it.
#pragma once

#include <gtest/gtest.h>

#include "json_reader.h"

namespace test {

// The file's passages are pairs of neighbours, cells - 1 of them, joining
// every cell; its neighbours are pairs of distinct cells, each pair once;
// the entrance and the exit are cells; and its answer, when it has one,
// runs from the entrance to the exit along passages, no cell twice (in a
// tree, the one way between them).
testing::AssertionResult IsSpanningTreeGraph(const JsonValue& maze);

}  // namespace test
