#include "maze/grids/circle_grid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "maze/grid.h"

namespace maze {

void CircleGrid::Fill(CircleCells& m) {
    m.cells.assign(m.ring.size(), WallAlong | WallIn);
}

void CircleCells::Link(std::vector<Ring>& rings) {
    for (std::size_t r = 0; r < rings.size(); ++r) {
        Ring& ring = rings[r];
        ring.slots = 0b00101;
        ring.inStart = ring.start;
        ring.inShift = 0;
        if (r > 0) {
            ring.slots |= 0b01000;
            ring.inStart = rings[r - 1].start;
            ring.inShift = ring.count > rings[r - 1].count ? 1 : 0;
        }
        ring.outStart = ring.start;
        ring.outShift = 0;
        if (r + 1 < rings.size()) {
            ring.outStart = rings[r + 1].start;
            ring.outShift = rings[r + 1].count > ring.count ? 1 : 0;
            ring.slots |= ring.outShift != 0 ? 0b10010 : 0b00010;
        }
    }
}

std::vector<CellId> CircleRingCells(int innermost, int rings) {
    const double inner = CircleInnerRadius(innermost);
    std::vector<CellId> counts;
    CellId n = static_cast<CellId>(innermost);
    for (int r = 0; r < rings; ++r) {
        // A cell of the ring at its middle, were the ring not split.
        const double wide = 2 * std::numbers::pi * (inner + (r + 0.5) * RingDepth) / n;
        if (r > 0 && wide > 1.5 * RingDepth) n *= 2;
        counts.push_back(n);
    }
    return counts;
}

namespace {

constexpr double Pi = std::numbers::pi;
constexpr std::uint32_t NoRun = 0xFFFFFFFFu;

class CircleMaze final : public ShapedMaze {
public:
    CircleMaze(int innermost, int rings) : innermost_(innermost) {
        if (innermost < 3 || rings < 3) throw InvalidMazeSize(rings, innermost);
        inner_ = CircleInnerRadius(innermost);
        CellId start = 0;
        for (const CellId count : CircleRingCells(innermost, rings)) {
            if (count > (1u << 28)) throw InvalidMazeSize(rings, innermost);
            m_.rings.push_back({start, count});
            start += count;
        }
        CircleCells::Link(m_.rings);
        m_.ring.resize(start);
        for (std::size_t r = 0; r < m_.rings.size(); ++r)
            for (CellId i = 0; i < m_.rings[r].count; ++i) m_.ring[m_.rings[r].start + i] = static_cast<std::uint16_t>(r);
        m_.stack.resize(start);
        CircleGrid::Fill(m_);
        outer_ = inner_ + static_cast<double>(rings) * RingDepth;
        centre_ = ShapeMargin + outer_;
        turn_ = -Pi / m_.rings.back().count;
    }

    Shape Kind() const override { return Shape::Circle; }
    int Width() const override { return innermost_; }
    int Height() const override { return static_cast<int>(m_.rings.size()); }
    unsigned Slots() const override { return CircleGrid::Slots; }

    CellId Neighbour(CellId cell, unsigned slot) const override {
        const unsigned have = CircleGrid(const_cast<CircleCells&>(m_)).NeighbourSlots(cell);
        if ((have >> slot & 1u) == 0) return NoCell;
        return CircleGrid(const_cast<CircleCells&>(m_)).Neighbour(cell, slot);
    }

    bool Open(CellId cell, unsigned slot) const override {
        const CellId next = Neighbour(cell, slot);
        if (next == NoCell) return false;
        switch (slot) {
            case 0: return (m_.cells[cell] & CircleGrid::WallAlong) == 0;
            case 2: return (m_.cells[next] & CircleGrid::WallAlong) == 0;
            case 3: return (m_.cells[cell] & CircleGrid::WallIn) == 0;
            default: return (m_.cells[next] & CircleGrid::WallIn) == 0;
        }
    }

    void Carve(const Carving& carving, TRandom& source) override {
        CircleGrid::Fill(m_);
        CircleGrid g(m_);
        CarveDescription(g, carving, source);
    }

    PictureSize Size() const override { return CirclePictureSize(innermost_, Height()); }
    double CorridorWidth() const override { return RingDepth; }
    CellId Cells() const override { return static_cast<CellId>(m_.cells.size()); }

    PicturePoint Centre(CellId cell) const override {
        const unsigned r = m_.ring[cell];
        const CellId i = cell - m_.rings[r].start;
        return At(Radius(r) + RingDepth / 2, Angle(r, i + 0.5));
    }

    void Walls(StrokeSink& sink) const override {
        const unsigned last = static_cast<unsigned>(m_.rings.size() - 1);
        const CellId entrance = EntranceCell();
        const CellId exit = ExitCell();
        for (CellId cell = 0; cell < Cells(); ++cell) {
            const unsigned r = m_.ring[cell];
            const CellId i = cell - m_.rings[r].start;
            const double a = Radius(r);
            if ((m_.cells[cell] & CircleGrid::WallAlong) != 0) {
                const double angle = Angle(r, i + 1.0);
                Stroke s;
                s.from = At(a, angle);
                s.to = At(a + RingDepth, angle);
                sink.Add(s);
            }
            if ((m_.cells[cell] & CircleGrid::WallIn) != 0 || r == 0) sink.Add(Arc(a, Angle(r, i), Angle(r, i + 1.0)));
            if (r == last && cell != entrance && cell != exit) sink.Add(Arc(outer_, Angle(r, i), Angle(r, i + 1.0)));
        }
    }
    std::size_t MaxWalls() const override { return 3 * static_cast<std::size_t>(Cells()); }

    // Points (i, j) at the angle of i outer ring's cells from the angle 0
    // on the circle between rings j - 1 and j (j = 0 the centre's, j the
    // rings' count the outline).
    WallLattice Lattice() const override {
        WallLattice lattice;
        lattice.polar = true;
        const CellId outer = m_.rings.back().count;
        for (CellId i = 0; i <= outer; ++i) lattice.xs.push_back(turn_ + 2 * Pi * i / outer);
        for (unsigned j = 0; j <= Last() + 1; ++j) lattice.ys.push_back(Radius(j));
        lattice.centre = {centre_, centre_};
        return lattice;
    }

    // The walls across the rings lie on lines from the centre: a run of
    // them through rings one after another is one straight piece, kept open
    // from ring to ring in a table by angle. The walls along a ring's inner
    // circle, and the outline, join into arcs of as many cells as a quarter
    // turn holds, at least one.
    void WallChains(ChainSink& sink) const override {
        ChainBatch batch(sink);
        const CellId outer = m_.rings.back().count;
        const auto rings = static_cast<std::uint32_t>(m_.rings.size());
        std::vector<std::uint32_t> open(outer, NoRun);  // by angle, the ring its run starts at
        // The arcs along circle j of a ring of count cells, step points
        // apart, the cells whose side stands as stands(i) says: a move where
        // a run starts, an arc's end where it ends or has turned most cells
        // since its last point. Which sides stand is random, so each point is
        // written and kept or not, unbranched.
        const auto arcs = [&](std::uint32_t j, CellId count, CellId step, const auto& stands) {
            const CellId most = std::max<CellId>(1, count / 4);
            ChainPoint* q = batch.Reserve(2 * static_cast<std::size_t>(count));
            std::uint32_t before = 0, on = stands(0);
            CellId run = 0;  // cells since the run's last point
            for (CellId i = 0; i < count; ++i) {
                const std::uint32_t next = i + 1 < count ? stands(i + 1) : 0u;
                *q = {i * step, j, ChainPoint::Move};
                q += on & ~before;
                run = (run + 1) & (0u - on);
                const std::uint32_t end = on & ((next ^ 1u) | static_cast<std::uint32_t>(run == most));
                *q = {(i + 1) * step, j, ChainPoint::Clockwise};
                q += end;
                run &= end - 1u;
                before = on;  // a run that ends at a split goes on in the same chain
                on = next;
            }
            batch.Commit(q);
            batch.Break();
        };
        for (std::uint32_t r = 0; r < rings; ++r) {
            const CircleCells::Ring ring = m_.rings[r];
            const CellId step = outer / ring.count;
            const std::uint8_t* cells = m_.cells.data() + ring.start;
            arcs(r, ring.count, step, [&](CellId i) { return r == 0 ? 1u : (cells[i] >> 1) & 1u; });
            // The walls across: a run at the angle closes where the ring's
            // wall there is open.
            ChainPoint* q = batch.Reserve(2 * static_cast<std::size_t>(ring.count));
            for (CellId i = 0; i < ring.count; ++i) {
                const CellId at = i + 1 < ring.count ? (i + 1) * step : 0;
                const std::uint32_t from = open[at];
                const std::uint32_t stands = cells[i] & CircleGrid::WallAlong;
                const std::uint32_t running = from != NoRun ? 1u : 0u;
                q[0] = {at, from, ChainPoint::Move};
                q[1] = {at, r, ChainPoint::Line};
                q += 2 * (running & (stands ^ 1u));
                const std::uint32_t kept = running != 0 ? from : r;
                open[at] = stands != 0 ? kept : NoRun;
            }
            batch.Commit(q);
            batch.Break();
        }
        for (CellId at = 0; at < outer; ++at) {
            if (open[at] == NoRun) continue;
            batch.Move(at, open[at]);
            batch.Line(at, rings);
        }
        const CellId entrance = EntranceCell() - m_.rings.back().start;
        arcs(rings, outer, 1, [entrance](CellId i) { return i != 0 && i != entrance ? 1u : 0u; });
        batch.Finish();
    }
    std::size_t MaxChainPoints() const override { return 4 * static_cast<std::size_t>(Cells()) + 2 * m_.rings.back().count; }

    Doorway Entrance() const override {
        const double angle = Angle(Last(), EntranceCell() - m_.rings.back().start + 0.5);
        return {At(outer_, angle), {-std::cos(angle), -std::sin(angle)}, EntranceCell()};
    }
    Doorway Exit() const override {
        const double angle = Angle(Last(), 0.5);
        return {At(outer_, angle), {std::cos(angle), std::sin(angle)}, ExitCell()};
    }

    // Along a ring the answer follows the ring, an arc through the cells'
    // centres; between rings it is straight.
    std::vector<Stroke> AnswerStrokes(std::span<const CellId> path) const override {
        std::vector<Stroke> strokes;
        if (path.empty()) return strokes;
        strokes.reserve(path.size() + 1);
        Stroke in;
        in.from = Entrance().point;
        in.to = Centre(path.front());
        strokes.push_back(in);
        for (std::size_t k = 1; k < path.size(); ++k) {
            Stroke s;
            s.from = Centre(path[k - 1]);
            s.to = Centre(path[k]);
            const unsigned r = m_.ring[path[k - 1]];
            if (m_.ring[path[k]] == r) {
                s.arc = true;
                s.centre = {centre_, centre_};
                s.radius = Radius(r) + RingDepth / 2;
                s.clockwise = Neighbour(path[k - 1], 0) == path[k];
            }
            strokes.push_back(s);
        }
        Stroke out;
        out.from = Centre(path.back());
        out.to = Exit().point;
        strokes.push_back(out);
        return strokes;
    }

private:
    unsigned Last() const { return static_cast<unsigned>(m_.rings.size() - 1); }
    CellId EntranceCell() const { return m_.rings.back().start + m_.rings.back().count / 2; }
    CellId ExitCell() const { return m_.rings.back().start; }
    double Radius(unsigned ring) const { return inner_ + ring * RingDepth; }
    double Angle(unsigned ring, double at) const { return turn_ + 2 * Pi * at / m_.rings[ring].count; }
    PicturePoint At(double radius, double angle) const {
        return {centre_ + radius * std::cos(angle), centre_ + radius * std::sin(angle)};
    }
    Stroke Arc(double radius, double from, double to) const {
        Stroke s;
        s.arc = true;
        s.from = At(radius, from);
        s.to = At(radius, to);
        s.centre = {centre_, centre_};
        s.radius = radius;
        s.clockwise = true;
        return s;
    }

    int innermost_;
    CircleCells m_;
    double inner_ = 0;
    double outer_ = 0;
    double centre_ = 0;
    double turn_ = 0;
};

}  // namespace

double CircleInnerRadius(int innermost) { return RingDepth * std::max(1.0, innermost / (2 * Pi) - 0.5); }

PictureSize CirclePictureSize(int innermost, int rings) {
    const int side = static_cast<int>(std::ceil(2 * (ShapeMargin + CircleInnerRadius(innermost) + rings * RingDepth)));
    return {side, side};
}

std::unique_ptr<ShapedMaze> MakeCircleMaze(int innermost, int rings) {
    return std::make_unique<CircleMaze>(innermost, rings);
}

}  // namespace maze
