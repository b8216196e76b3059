#include "maze/grids/triangle_grid.h"

#include <cmath>

#include "maze/grid.h"

namespace maze {

void TriangleGrid::Fill(TriangleCells& m) {
    m.cells.assign(static_cast<std::size_t>(m.Stride()) * static_cast<std::size_t>(m.rows + 2), Padding | VisitedBit);
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.columns; ++c)
            m.cells[m.Padded(r, c)] = static_cast<std::uint8_t>(WallEast | WallBase | ((r + c) % 2 == 0 ? Up : 0));
}

namespace {

class TriangleMaze final : public ShapedMaze {
public:
    TriangleMaze(int columns, int rows) {
        if (columns < 3 || rows < 3) throw InvalidMazeSize(rows, columns);
        m_.columns = columns;
        m_.rows = rows;
        TriangleGrid::Fill(m_);
        // One entry a cell index, the padding's too (kruskal's sets).
        m_.stack.resize(m_.cells.size());
    }

    Shape Kind() const override { return Shape::Triangle; }
    int Width() const override { return m_.columns; }
    int Height() const override { return m_.rows; }
    unsigned Slots() const override { return TriangleGrid::Slots; }

    CellId Neighbour(CellId cell, unsigned slot) const override {
        const int r = Row(cell);
        const int c = Column(cell);
        if (!HasSide(cell, slot)) return NoCell;
        static constexpr int Rows[4] = {0, 1, 0, -1};
        static constexpr int Columns[4] = {1, 0, -1, 0};
        const int nr = r + Rows[slot];
        const int nc = c + Columns[slot];
        if (nr < 0 || nr >= m_.rows || nc < 0 || nc >= m_.columns) return NoCell;
        return static_cast<CellId>(nr * m_.columns + nc);
    }

    bool Open(CellId cell, unsigned slot) const override {
        const CellId next = Neighbour(cell, slot);
        if (next == NoCell) return false;
        const CellId holder = slot < 2 ? cell : next;
        return (m_.cells[Padded(holder)] & (slot % 2 == 0 ? TriangleGrid::WallEast : TriangleGrid::WallBase)) == 0;
    }

    void Carve(const Carving& carving, TRandom& source) override {
        TriangleGrid::Fill(m_);
        TriangleGrid g(m_);
        CarveDescription(g, carving, source);
    }

    PictureSize Size() const override { return TrianglePictureSize(m_.columns, m_.rows); }
    // The widest circle inside a triangle, twice its inradius.
    double CorridorWidth() const override { return TriangleSide / std::sqrt(3.0); }
    CellId Cells() const override { return static_cast<CellId>(m_.columns * m_.rows); }

    PicturePoint Centre(CellId cell) const override {
        const double x0 = ShapeMargin + Column(cell) * TriangleSide / 2;
        const double top = ShapeMargin + Row(cell) * Height1();
        return {x0 + TriangleSide / 2, top + (IsUp(cell) ? 2 : 1) * Height1() / 3};
    }

    void Walls(StrokeSink& sink) const override {
        const CellId cells = Cells();
        const CellId entrance = EntranceCell();
        const CellId exit = ExitCell();
        for (CellId cell = 0; cell < cells; ++cell) {
            for (unsigned slot = 0; slot < 4; ++slot) {
                if (!HasSide(cell, slot)) continue;
                const CellId next = Neighbour(cell, slot);
                if (next != NoCell) {
                    if (slot >= 2 || Open(cell, slot)) continue;
                } else if ((cell == entrance && slot == 3) || (cell == exit && slot == 1)) {
                    continue;
                }
                sink.Add(Side(cell, slot));
            }
        }
    }
    std::size_t MaxWalls() const override { return 2 * static_cast<std::size_t>(Cells()) + 2 * static_cast<std::size_t>(m_.columns + m_.rows) + 4; }

    Doorway Entrance() const override { return {Middle(Side(EntranceCell(), 3)), {0, 1}, EntranceCell()}; }
    Doorway Exit() const override { return {Middle(Side(ExitCell(), 1)), {0, 1}, ExitCell()}; }

private:
    static double Height1() { return TriangleSide * std::sqrt(3.0) / 2; }
    int Row(CellId cell) const { return static_cast<int>(cell) / m_.columns; }
    int Column(CellId cell) const { return static_cast<int>(cell) % m_.columns; }
    CellId Padded(CellId cell) const { return m_.Padded(Row(cell), Column(cell)); }
    bool IsUp(CellId cell) const { return (Row(cell) + Column(cell)) % 2 == 0; }
    bool HasSide(CellId cell, unsigned slot) const { return slot % 2 == 0 || (slot == 1) == IsUp(cell); }
    // The top row's first downward triangle, and the bottom row's last
    // upward one.
    CellId EntranceCell() const { return 1; }
    CellId ExitCell() const {
        const int r = m_.rows - 1;
        const int c = (r + m_.columns - 1) % 2 == 0 ? m_.columns - 1 : m_.columns - 2;
        return static_cast<CellId>(r * m_.columns + c);
    }

    static PicturePoint Middle(const Stroke& s) { return {(s.from.x + s.to.x) / 2, (s.from.y + s.to.y) / 2}; }

    Stroke Side(CellId cell, unsigned slot) const {
        const double a = TriangleSide;
        const double x0 = ShapeMargin + Column(cell) * a / 2;
        const double top = ShapeMargin + Row(cell) * Height1();
        const double bottom = top + Height1();
        Stroke s;
        if (IsUp(cell)) {
            const PicturePoint apex{x0 + a / 2, top}, right{x0 + a, bottom}, left{x0, bottom};
            if (slot == 0) s.from = apex, s.to = right;
            else if (slot == 1) s.from = right, s.to = left;
            else s.from = left, s.to = apex;
        } else {
            const PicturePoint left{x0, top}, right{x0 + a, top}, apex{x0 + a / 2, bottom};
            if (slot == 0) s.from = right, s.to = apex;
            else if (slot == 3) s.from = left, s.to = right;
            else s.from = apex, s.to = left;
        }
        return s;
    }

    TriangleCells m_;
};

}  // namespace

std::unique_ptr<ShapedMaze> MakeTriangleMaze(int columns, int rows) {
    return std::make_unique<TriangleMaze>(columns, rows);
}

PictureSize TrianglePictureSize(int columns, int rows) {
    return {static_cast<int>(std::ceil(2 * ShapeMargin + (columns + 1) * TriangleSide / 2)),
            static_cast<int>(std::ceil(2 * ShapeMargin + rows * TriangleSide * std::sqrt(3.0) / 2))};
}

}  // namespace maze
