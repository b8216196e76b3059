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

constexpr std::uint32_t NoRun = 0xFFFFFFFFu;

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

    // Points (i, j) at i half sides across and j rows down from the
    // margin's corner.
    WallLattice Lattice() const override {
        WallLattice lattice;
        for (int i = 0; i <= m_.columns + 1; ++i) lattice.xs.push_back(ShapeMargin + i * TriangleSide / 2);
        for (int j = 0; j <= m_.rows; ++j) lattice.ys.push_back(ShapeMargin + j * Height1());
        return lattice;
    }

    // The sides lie on three families of straight lines: along the rows,
    // and slanting either way. Each run of sides that stand along one line
    // is one straight piece, found row by row: the slanting lines' runs
    // stay open from row to row in a table by line.
    void WallChains(ChainSink& sink) const override {
        ChainBatch batch(sink);
        const auto columns = static_cast<std::uint32_t>(m_.columns);
        const auto rows = static_cast<std::uint32_t>(m_.rows);
        const CellId entrance = EntranceCell();
        const CellId exit = ExitCell();
        // Along line j: the tops of row j's downward triangles, the bases of
        // row j - 1's upward ones, at the columns c of odd j + c, each from
        // point c to c + 2; the outline's but for the doorways.
        for (std::uint32_t j = 0; j <= rows; ++j) {
            const std::uint8_t* upper = j > 0 ? m_.cells.data() + m_.Padded(static_cast<int>(j - 1), 0) : nullptr;
            std::uint32_t from = 0;
            bool open = false;
            for (std::uint32_t c = (j + 1) & 1u; c < columns + 2; c += 2) {
                bool stands = false;
                if (c < columns) {
                    const CellId below = static_cast<CellId>(j * columns + c);
                    const CellId above = static_cast<CellId>((j - 1) * columns + c);
                    stands = j == 0      ? below != entrance
                             : j == rows ? above != exit
                                         : (upper[c] & TriangleGrid::WallBase) != 0;
                }
                if (stands && !open) from = c, open = true;
                if (!stands && open) {
                    batch.Move(from, j);
                    batch.Line(c, j);
                    open = false;
                }
            }
        }
        // The slanting sides: the east side of cell c of each row, c from -1
        // (the west side of the first, on the outline) to the last (its east
        // side on the outline). An upward triangle's runs down to the right
        // (line c - r), a downward one's down to the left (line c + r); the
        // table keeps, by line, the row its open run starts at.
        const std::uint32_t lines = columns + rows + 2;
        std::vector<std::uint32_t> rising(lines, NoRun), falling(lines, NoRun);
        const auto close = [&](std::vector<std::uint32_t>& runs, std::uint32_t line, std::uint32_t r, bool down) {
            const std::uint32_t start = runs[line];
            if (start == NoRun) return;
            runs[line] = NoRun;
            // Side of cell c in row start; lines number c + 1 from rows.
            if (down) {
                const std::uint32_t c1 = line + start - rows;  // c + 1 at the start
                batch.Move(c1, start);
                batch.Line(c1 + (r - start), r);
            } else {
                const std::uint32_t c2 = line + 1 - start;  // c + 2 at the start
                batch.Move(c2, start);
                batch.Line(c2 - (r - start), r);
            }
        };
        for (std::uint32_t r = 0; r < rows; ++r) {
            const std::uint8_t* row = m_.cells.data() + m_.Padded(static_cast<int>(r), 0);
            for (std::uint32_t k = 0; k <= columns; ++k) {
                // k = c + 1.
                const bool up = ((r + k) & 1u) != 0;  // r + c even
                const bool stands = k == 0 || k == columns || (row[k - 1] & TriangleGrid::WallEast) != 0;
                std::vector<std::uint32_t>& runs = up ? rising : falling;
                const std::uint32_t line = up ? k + rows - r : k + r;
                if (stands) {
                    if (runs[line] == NoRun) runs[line] = r;
                    // The line leaves the grid at the row's end.
                    if (k == (up ? columns : 0)) close(runs, line, r + 1, up);
                } else {
                    close(runs, line, r, up);
                }
            }
        }
        for (std::uint32_t line = 0; line < lines; ++line) {
            close(rising, line, rows, true);
            close(falling, line, rows, false);
        }
        batch.Finish();
    }
    std::size_t MaxChainPoints() const override {
        const auto columns = static_cast<std::size_t>(m_.columns);
        const auto rows = static_cast<std::size_t>(m_.rows);
        return 2 * (rows + 1) * (columns / 2 + 1) + 2 * rows * (columns + 1);
    }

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
