// What a grid offers the general carvings (carvings.inl): its cells by
// index, their neighbours by slot, the walls between them, and the marks
// and scratch memory a carving keeps. The square grid's RectGrid
// (square_grid.h) is the first; a grid of another shape plugs into every
// general carving by offering the same.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

namespace maze {

// A cell of a grid description: an index below its CellLimit().
using CellId = std::uint32_t;

// G::Slots neighbour slots a cell, the draws' directions, and G::LaterSlots
// those a cell lists its walls by, each wall once (on the square, those
// whose neighbour comes later in the cells' order); Opposite(slot) the
// slot that leads back. CellLimit() bounds the indices and CellCount()
// counts the cells among them, which IsCell tells from the rest; Start() is
// where the carvings start. The slot masks, bit s for slot s: a cell there
// (NeighbourSlots), one not visited yet, one visited, one neither visited
// nor queued (FreshSlots). Visit, Queue and Unqueue set a carving's marks;
// Open opens the wall between a cell and its neighbour in the slot, OpenIf
// when its last argument is true. CellScratch() has one entry a cell index
// and Scratch(n) n entries, kept from one maze to the next.
template <class G>
concept GridDescription = requires(G& g, const G& cg, CellId c, unsigned slot, bool open, std::size_t n) {
    { G::Slots } -> std::convertible_to<unsigned>;
    { G::LaterSlots } -> std::convertible_to<unsigned>;
    { G::Opposite(slot) } -> std::convertible_to<unsigned>;
    { cg.CellLimit() } -> std::same_as<CellId>;
    { cg.CellCount() } -> std::same_as<CellId>;
    { cg.IsCell(c) } -> std::same_as<bool>;
    { cg.Start() } -> std::same_as<CellId>;
    { cg.Neighbour(c, slot) } -> std::same_as<CellId>;
    { cg.NeighbourSlots(c) } -> std::same_as<unsigned>;
    { cg.UnvisitedSlots(c) } -> std::same_as<unsigned>;
    { cg.VisitedSlots(c) } -> std::same_as<unsigned>;
    { cg.FreshSlots(c) } -> std::same_as<unsigned>;
    { cg.Visited(c) } -> std::same_as<bool>;
    g.Visit(c);
    g.Queue(c);
    g.Unqueue(c);
    g.Open(c, slot);
    g.OpenIf(c, slot, open);
    { g.CellScratch() } -> std::same_as<std::uint32_t*>;
    { g.Scratch(n) } -> std::same_as<std::uint32_t*>;
};

}  // namespace maze
