#include "maze/grids/hex_grid.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <type_traits>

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

    // Each line between two rows zigzags across the grid, its runs of sides
    // that stand a chain each. Below each of its low points hangs an
    // upright side of the row under it: where a run ends or starts at that
    // point and the side stands, the chain goes on down it or starts at
    // its foot, one move fewer; the upright sides left over are chains of
    // their own after the line. Which sides stand is random, so every
    // point is written and kept or not by what stands, unbranched.
    void WallChains(ChainSink& sink) const override {
        ChainBatch batch(sink);
        const auto columns = static_cast<std::uint32_t>(m_.columns);
        const auto rows = static_cast<std::uint32_t>(m_.rows);
        const std::uint32_t last = 2 * columns;
        std::vector<ChainPoint> alone(2 * (columns + 1));
        for (std::uint32_t r = 0; r < rows; ++r) {
            // The line over row r: segment t from point t to t + 1, points at
            // j = base where i + parity is even, else base + 1 (a low
            // point): the sides between row r - 1 and row r, the upper row's
            // south-west and south-east ones (bits 4 and 2), and past its
            // shorter end a padding cell's, which stands for the outline;
            // over row 0 the outline, of one segment less.
            const std::uint32_t upperOdd = (r + 1) & 1u;  // of row r - 1
            const std::uint32_t base = 3 * r;
            const std::uint32_t parity = upperOdd;
            const std::uint32_t count = r == 0 ? last : last + 1;
            const std::uint8_t* upper = m_.cells.data() + HexGrid::Index(m_, static_cast<int>(r) - 1, 0);
            // The upright sides of row r hang below the low points, at
            // i = 2c + the row's parity: the west side of each cell (the
            // first's on the outline, a padding cell's bits telling) and the
            // east side of the last, but for the entrance's and the exit's.
            const std::uint8_t* row = m_.cells.data() + HexGrid::Index(m_, static_cast<int>(r), 0);
            const std::uint32_t odd = r & 1u;
            const std::uint32_t noFirst = r == 0 ? 0u : 1u;
            const std::uint32_t noLast = r == rows - 1 ? 0u : 1u;
            const std::uint32_t foot = 3 * r + 3;
            batch.Break();
            ChainPoint* q = batch.Reserve(2 * (count + 1) + alone.size());
            ChainPoint* a = alone.data();
            std::uint32_t in = 0;
            // At each point at most two points of chains: the end of the
            // segment before, and on down the upright side where the run
            // ends; or a move to where a run starts, from the upright side's
            // foot where it stands. Both written, the pointer moved once.
            // A high point has no upright side below it: its form of the
            // step leaves that out, the points alternating high and low.
            const auto point = [&]<bool Low>(std::uint32_t i, std::bool_constant<Low>) {
                // Over row 0 the padding's row, every side standing.
                const int k = static_cast<int>(i) - static_cast<int>(upperOdd);
                const unsigned cell = upper[k >> 1];
                const std::uint32_t out = i < count ? ((cell >> (2 - (k & 1))) | (cell >> 3)) & 1u : 0u;
                const std::uint32_t start = ~in & out & 1u;
                if constexpr (Low) {
                    const std::uint32_t c = (i + 1 - odd) >> 1;
                    const unsigned west = row[static_cast<std::ptrdiff_t>(c) - 1];
                    std::uint32_t down = (west | west >> 3) & 1u;
                    down &= c == 0 ? noFirst : c == columns ? noLast : 1u;
                    const std::uint32_t j = base + 1;
                    const std::uint32_t fromFoot = start & down;
                    const std::uint32_t onDown = in & ~out & down;
                    q[0] = {i, fromFoot != 0 ? foot : j, start != 0 ? ChainPoint::Move : ChainPoint::Line};
                    q[1] = {i, onDown != 0 ? foot : j, ChainPoint::Line};
                    q += in + start + onDown + fromFoot;
                    a[0] = {i, j, ChainPoint::Move};
                    a[1] = {i, foot, ChainPoint::Line};
                    a += 2 * (down & ~(in ^ out) & 1u);
                } else {
                    q[0] = {i, base, start != 0 ? ChainPoint::Move : ChainPoint::Line};
                    q += in + start;
                }
                in = out;
            };
            for (std::uint32_t i = 0; i <= count; ++i) {
                if (((i + parity) & 1u) != 0) {
                    point(i, std::true_type{});
                } else {
                    point(i, std::false_type{});
                }
            }
            q = std::copy(alone.data(), a, q);
            batch.Commit(q);
        }
        // The outline under the last row, whole: its points from i = parity,
        // at j = 3 rows where i + parity is even, else one lower.
        batch.Break();
        const std::uint32_t lastOdd = (rows - 1) & 1u;
        ChainPoint* q = batch.Reserve(last + 1);
        for (std::uint32_t i = lastOdd; i <= lastOdd + last; ++i)
            *q++ = {i, 3 * rows + ((i + lastOdd) & 1u), i == lastOdd ? ChainPoint::Move : ChainPoint::Line};
        batch.Commit(q);
        batch.Finish();
    }
    std::size_t MaxChainPoints() const override {
        const auto columns = static_cast<std::size_t>(m_.columns);
        return static_cast<std::size_t>(m_.rows) * (6 * columns + 6) + 2 * columns + 1;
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
