#include "maze/grids/hex_grid.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "maze/grid.h"

namespace maze {

void HexGrid::Fill(HexCells& m) {
    if (m.columns <= 0 || m.rows <= 0) throw InvalidMazeSize(m.rows, m.columns);
    m.cells.assign(Bytes(m), Padding | VisitedBit | Edge);
    const auto columns = static_cast<std::size_t>(m.columns);
    for (int r = 0; r < m.rows; ++r) {
        std::uint8_t* row = m.cells.data() + Index(m, r, 0);
        const std::uint8_t edge = r == 0 || r == m.rows - 1 ? Edge : 0;
        std::fill(row, row + columns, static_cast<std::uint8_t>(WallBits | edge));
        row[0] |= Edge;
        row[columns - 1] |= Edge;
    }
}

namespace {

constexpr double Margin = ShapeMargin;

class HexMaze final : public ShapedMaze {
public:
    HexMaze(int columns, int rows) {
        if (columns < 3 || rows < 3) throw InvalidMazeSize(rows, columns);
        m_.columns = columns;
        m_.rows = rows;
        HexGrid::Fill(m_);
        // One entry a cell index, the padding's too (kruskal's sets).
        m_.stack.resize(m_.cells.size());
    }

    Shape Kind() const override { return Shape::Hex; }
    int Width() const override { return m_.columns; }
    int Height() const override { return m_.rows; }
    unsigned Slots() const override { return HexGrid::Slots; }

    CellId Neighbour(CellId cell, unsigned slot) const override {
        const int r = Row(cell);
        const int c = Column(cell);
        const bool odd = r % 2 != 0;
        static constexpr int Rows[6] = {0, 1, 1, 0, -1, -1};
        static constexpr int EvenColumns[6] = {1, 0, -1, -1, -1, 0};
        static constexpr int OddColumns[6] = {1, 1, 0, -1, 0, 1};
        const int nr = r + Rows[slot];
        const int nc = c + (odd ? OddColumns : EvenColumns)[slot];
        if (nr < 0 || nr >= m_.rows || nc < 0 || nc >= m_.columns) return NoCell;
        return static_cast<CellId>(nr * m_.columns + nc);
    }

    bool Open(CellId cell, unsigned slot) const override {
        const CellId next = Neighbour(cell, slot);
        if (next == NoCell) return false;
        const CellId holder = slot < 3 ? cell : next;
        return (m_.cells[Padded(holder)] & (1u << (slot % 3))) == 0;
    }

    void Carve(const Carving& carving, TRandom& source) override {
        HexGrid::Fill(m_);
        HexGrid g(m_);
        CarveDescription(g, carving, source);
    }

    PictureSize Size() const override { return HexPictureSize(m_.columns, m_.rows); }
    double CorridorWidth() const override { return std::sqrt(3.0) * HexRadius; }
    CellId Cells() const override { return static_cast<CellId>(m_.columns * m_.rows); }

    PicturePoint Centre(CellId cell) const override {
        const double w = std::sqrt(3.0) * HexRadius;
        const int r = Row(cell);
        return {Margin + w / 2 + Column(cell) * w + (r % 2 != 0 ? w / 2 : 0), Margin + HexRadius + r * 1.5 * HexRadius};
    }

    void Walls(StrokeSink& sink) const override {
        const CellId cells = Cells();
        const CellId exit = cells - 1;
        for (CellId cell = 0; cell < cells; ++cell) {
            for (unsigned slot = 0; slot < 6; ++slot) {
                const CellId next = Neighbour(cell, slot);
                if (next != NoCell) {
                    if (slot >= 3 || (m_.cells[Padded(cell)] & (1u << slot)) == 0) continue;
                } else if ((cell == 0 && slot == 3) || (cell == exit && slot == 0)) {
                    continue;
                }
                sink.Add(Side(cell, slot));
            }
        }
    }
    std::size_t MaxWalls() const override { return 3 * static_cast<std::size_t>(Cells()) + 2 * static_cast<std::size_t>(m_.columns + m_.rows) + 4; }

    // Points (i, j) at i half widths across the flats and j quarter-corner
    // heights (half the corner radius) from the margin's corner.
    WallLattice Lattice() const override {
        WallLattice lattice;
        const double h = std::sqrt(3.0) * HexRadius / 2;
        for (int i = 0; i <= 2 * m_.columns + 1; ++i) lattice.xs.push_back(Margin + i * h);
        for (int j = 0; j <= 3 * m_.rows + 1; ++j) lattice.ys.push_back(Margin + j * HexRadius / 2);
        return lattice;
    }

    // Each line between two rows zigzags across the grid: its runs of sides
    // that stand are a chain each, and each upright side that stands
    // between them is a chain of its own. Which sides stand is random, so
    // every point is written and kept or not by what stands, unbranched.
    void WallChains(ChainSink& sink) const override {
        ChainBatch batch(sink);
        const auto columns = static_cast<std::uint32_t>(m_.columns);
        const auto rows = static_cast<std::uint32_t>(m_.rows);
        const std::uint32_t last = 2 * columns;
        // The outline over row 0 and under the last row, whole: their points
        // from i = first, at j = high where i + parity is even, else high + 1.
        const auto whole = [&](std::uint32_t first, std::uint32_t high, std::uint32_t parity) {
            ChainPoint* q = batch.Reserve(last + 1);
            for (std::uint32_t i = first; i <= first + last; ++i)
                *q++ = {i, high + ((i + parity) & 1u), ChainPoint::Line};
            q[-static_cast<std::ptrdiff_t>(last) - 1].kind = ChainPoint::Move;
            batch.Commit(q);
        };
        whole(0, 0, 1);
        for (std::uint32_t r = 1; r < rows; ++r) {
            // The sides between row r - 1 and row r, segment t from point t
            // to t + 1: the upper row's south-west and south-east sides (bits
            // 4 and 2), and past its shorter end a padding cell's, which
            // stands for the outline. Points at j = 3r where i + the upper
            // row's parity is even, else 3r + 1.
            batch.Break();
            const std::uint32_t upperOdd = (r - 1) & 1u;
            const std::uint8_t* upper = m_.cells.data() + HexGrid::Index(m_, static_cast<int>(r - 1), 0);
            ChainPoint* q = batch.Reserve(2 * (last + 1));
            std::uint32_t before = 0;  // whether the segment before stands
            for (std::uint32_t t = 0; t <= last; ++t) {
                const int k = static_cast<int>(t) - static_cast<int>(upperOdd);
                const unsigned cell = upper[k >> 1];
                const std::uint32_t stands = ((cell >> (2 - (k & 1))) | (cell >> 3)) & 1u;
                *q = {t, 3 * r + ((t + upperOdd) & 1u), ChainPoint::Move};
                q += stands & ~before;
                *q = {t + 1, 3 * r + ((t + 1 + upperOdd) & 1u), ChainPoint::Line};
                q += stands;
                before = stands;
            }
            batch.Commit(q);
        }
        batch.Break();
        whole((rows - 1) & 1u, 3 * rows, (rows - 1) & 1u);
        // The upright sides of each row: the west side of each cell (the
        // first's on the outline, a padding cell's bits telling) and the
        // east side of the last, but for the entrance's and the exit's.
        for (std::uint32_t r = 0; r < rows; ++r) {
            batch.Break();
            const std::uint8_t* row = m_.cells.data() + HexGrid::Index(m_, static_cast<int>(r), 0);
            const std::uint32_t odd = r & 1u;
            ChainPoint* q = batch.Reserve(2 * (columns + 1));
            for (std::uint32_t c = 0; c <= columns; ++c) {
                const unsigned west = row[static_cast<std::ptrdiff_t>(c) - 1];
                std::uint32_t stands = (west | west >> 3) & 1u;
                if (c == 0) stands &= r != 0 ? 1u : 0u;
                if (c == columns) stands &= r != rows - 1 ? 1u : 0u;
                q[0] = {2 * c + odd, 3 * r + 1, ChainPoint::Move};
                q[1] = {2 * c + odd, 3 * r + 3, ChainPoint::Line};
                q += 2 * stands;
            }
            batch.Commit(q);
        }
        batch.Finish();
    }
    std::size_t MaxChainPoints() const override {
        const auto columns = static_cast<std::size_t>(m_.columns);
        const auto rows = static_cast<std::size_t>(m_.rows);
        return 2 * (rows + 1) * (2 * columns + 1) + 2 * rows * (columns + 1);
    }

    Doorway Entrance() const override { return {Middle(Side(0, 3)), {1, 0}, 0}; }
    Doorway Exit() const override { return {Middle(Side(Cells() - 1, 0)), {1, 0}, Cells() - 1}; }

private:
    int Row(CellId cell) const { return static_cast<int>(cell) / m_.columns; }
    int Column(CellId cell) const { return static_cast<int>(cell) % m_.columns; }
    CellId Padded(CellId cell) const { return HexGrid::Index(m_, Row(cell), Column(cell)); }

    static PicturePoint Middle(const Stroke& s) { return {(s.from.x + s.to.x) / 2, (s.from.y + s.to.y) / 2}; }

    // The side of the slot: from corner slot to corner slot + 1, the corners
    // clockwise from the upper right.
    Stroke Side(CellId cell, unsigned slot) const {
        const double h = std::sqrt(3.0) * HexRadius / 2;
        static constexpr double Y[6] = {-0.5, 0.5, 1, 0.5, -0.5, -1};
        const double x[6] = {h, h, 0, -h, -h, 0};
        const PicturePoint c = Centre(cell);
        const unsigned a = slot;
        const unsigned b = (slot + 1) % 6;
        Stroke s;
        s.from = {c.x + x[a], c.y + Y[a] * HexRadius};
        s.to = {c.x + x[b], c.y + Y[b] * HexRadius};
        return s;
    }

    HexCells m_;
};

}  // namespace

std::unique_ptr<ShapedMaze> MakeHexMaze(int columns, int rows) { return std::make_unique<HexMaze>(columns, rows); }

PictureSize HexPictureSize(int columns, int rows) {
    const double w = std::sqrt(3.0) * HexRadius;
    return {static_cast<int>(std::ceil(2 * Margin + columns * w + w / 2)),
            static_cast<int>(std::ceil(2 * Margin + 2 * HexRadius + (rows - 1) * 1.5 * HexRadius))};
}

}  // namespace maze
