/*
 * Checks a maze read from JSON in stages, each leaning on the ones before: the shape of the lists,
 * passages between neighbours, their count, a union-find that turns away a loop, then the
 * entrance, the exit and the answer. ReadPairs makes each list a set of ordered pairs, so later
 * lookups need not care which cell was named first. The first fault found is returned as a failed
 * assertion, while a value of the wrong kind throws from JsonValue's accessors.
 */
#include "maze_graph.h"

#include <numeric>
#include <set>
#include <utility>
#include <vector>

namespace test {

namespace {

using Pair = std::pair<int, int>;

// The pairs of a list as (smaller, larger), or a failure naming the list.
testing::AssertionResult ReadPairs(const JsonValue& list, int cells, const char* name, std::set<Pair>& pairs) {
    for (const JsonValue& item : list.Array()) {
        if (item.Array().size() != 2) return testing::AssertionFailure() << name << ": an item not a pair";
        const int a = item[0].Int();
        const int b = item[1].Int();
        // Tested before the insert, so the sets hold only cell numbers that may index parent
        // later.
        if (a < 0 || b < 0 || a >= cells || b >= cells || a == b)
            return testing::AssertionFailure() << name << ": [" << a << "," << b << "] is no pair of cells";
        // [3,1] and [1,3] both become (1,3), so the second is turned away as a repeat.
        if (!pairs.insert(std::minmax(a, b)).second)
            return testing::AssertionFailure() << name << ": [" << a << "," << b << "] twice";
    }
    return testing::AssertionSuccess();
}

// The root of the cell's set, halving the path to it on the way.
std::size_t Root(std::vector<std::size_t>& parent, std::size_t c) {
    // With parents 0 -> 1 -> 2 -> 3, a search from 0 hangs 0 under 2, steps to 2, and ends at 3.
    while (parent[c] != c) {
        parent[c] = parent[parent[c]];
        c = parent[c];
    }
    return c;
}

}  // namespace

testing::AssertionResult IsSpanningTreeGraph(const JsonValue& maze) {
    const int cells = static_cast<int>(maze["cells"].Array().size());
    if (cells < 1) return testing::AssertionFailure() << "no cell";
    for (const JsonValue& centre : maze["cells"].Array())
        if (centre.Array().size() != 2) return testing::AssertionFailure() << "a centre not a point";
    std::set<Pair> neighbours, passages;
    if (auto r = ReadPairs(maze["neighbours"], cells, "neighbours", neighbours); !r) return r;
    if (auto r = ReadPairs(maze["passages"], cells, "passages", passages); !r) return r;
    for (const Pair& p : passages)
        if (!neighbours.contains(p))
            return testing::AssertionFailure() << "passage [" << p.first << "," << p.second << "] between no neighbours";
    if (static_cast<int>(passages.size()) != cells - 1)
        return testing::AssertionFailure() << passages.size() << " passages among " << cells << " cells";
    // cells - 1 passages without a loop join every cell.
    std::vector<std::size_t> parent(static_cast<std::size_t>(cells));
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    for (const Pair& p : passages) {
        const std::size_t a = Root(parent, static_cast<std::size_t>(p.first));
        const std::size_t b = Root(parent, static_cast<std::size_t>(p.second));
        // Ends already in one set have a way between them, so this passage would be a second one.
        if (a == b) return testing::AssertionFailure() << "a loop through [" << p.first << "," << p.second << "]";
        parent[a] = b;
    }
    const int entrance = maze["entrance"].Int();
    const int exit = maze["exit"].Int();
    if (entrance < 0 || entrance >= cells || exit < 0 || exit >= cells)
        return testing::AssertionFailure() << "the entrance or the exit is no cell";
    if (!maze.Has("answer")) return testing::AssertionSuccess();
    const JsonArray& answer = maze["answer"].Array();
    // The empty test stands first because front and back need an element. An answer of one cell
    // passes when entrance and exit are the same cell.
    if (answer.empty() || answer.front().Int() != entrance || answer.back().Int() != exit)
        return testing::AssertionFailure() << "the answer does not run from the entrance to the exit";
    std::set<int> seen;
    for (std::size_t k = 0; k < answer.size(); ++k) {
        const int c = answer[k].Int();
        if (!seen.insert(c).second) return testing::AssertionFailure() << "the answer meets cell " << c << " twice";
        // Answer cells need no range test of their own: the first equals the entrance, and a later
        // one out of range is in no passage. The temporary from Int() lives to the end of the full
        // expression, so the references minmax returns still hold here.
        if (k > 0 && !passages.contains(std::minmax(answer[k - 1].Int(), c)))
            return testing::AssertionFailure() << "the answer goes through a wall into cell " << c;
    }
    return testing::AssertionSuccess();
}

}  // namespace test
