#include "maze/grids/square_mask.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace maze {

namespace {

constexpr std::uint32_t Far = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint8_t NoStep = 4;

// The cells of a mask by index, row by row, and their neighbours.
class MaskCells {
public:
    explicit MaskCells(const CellMask& mask) : columns_(mask.columns), rows_(mask.rows) {}
    std::size_t Size() const { return static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_); }
    // The neighbour of the cell in direction d (east, south, west, north), or
    // Far off the grid.
    std::uint32_t Neighbour(std::uint32_t c, unsigned d) const {
        const auto columns = static_cast<std::uint32_t>(columns_);
        const std::uint32_t column = c % columns;
        switch (d) {
            case 0: return column + 1 < columns ? c + 1 : Far;
            case 1: return c / columns + 1 < static_cast<std::uint32_t>(rows_) ? c + columns : Far;
            case 2: return column > 0 ? c - 1 : Far;
            default: return c >= columns ? c - columns : Far;
        }
    }

private:
    int columns_;
    int rows_;
};

}  // namespace

std::size_t CellMask::Count() const { return static_cast<std::size_t>(std::count(cells.begin(), cells.end(), 1)); }

CellMask MaskFromImage(const RgbaImage& image, int columns, int rows) {
    if (image.width < 1 || image.height < 1 || columns < 1 || rows < 1 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        throw std::invalid_argument("a mask needs an image and cells");
    const std::uint8_t* const pixels = image.pixels.data();
    bool translucent = false;
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) translucent |= pixels[i] != 255;
    CellMask mask{columns, rows, std::vector<std::uint8_t>(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))};
    for (int row = 0; row < rows; ++row) {
        // The pixel under the cell's centre.
        const auto y = static_cast<std::size_t>((2 * static_cast<long long>(row) + 1) * image.height / (2LL * rows));
        for (int column = 0; column < columns; ++column) {
            const auto x = static_cast<std::size_t>((2 * static_cast<long long>(column) + 1) * image.width / (2LL * columns));
            const std::uint8_t* p = pixels + (y * static_cast<std::size_t>(image.width) + x) * 4;
            // Rec. 709's weights, in ten-thousandths.
            const long luminance = 2126L * p[0] + 7152L * p[1] + 722L * p[2];
            const bool in = translucent ? p[3] >= 128 : 2 * luminance < 10000L * 255;
            mask.cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)] = in;
        }
    }
    return mask;
}

// Dijkstra's search with the costs 0 (a mask cell) and 1 (a cell outside it)
// in buckets by distance from the joined part, which starts as the first
// cell's piece. The first cell of another piece the search meets is the
// nearest: the way to it joins the mask, and it, its piece and the way join
// the joined part at distance 0, from which the search starts again; cells
// whose distance then falls are searched again, their old entries skipped.
std::size_t JoinMaskPieces(CellMask& mask) {
    const MaskCells grid(mask);
    const std::size_t size = grid.Size();
    const auto first = std::find(mask.cells.begin(), mask.cells.end(), 1);
    if (first == mask.cells.end()) return 0;
    std::vector<std::uint32_t> distance(size, Far);
    std::vector<std::uint8_t> cameBy(size, NoStep);  // the direction back towards the joined part
    std::vector<std::vector<std::uint32_t>> buckets(1);
    std::vector<std::uint32_t> piece;
    // Joins the mask cell's piece at distance 0.
    const auto joinPiece = [&](std::uint32_t start) {
        piece.assign(1, start);
        distance[start] = 0;
        while (!piece.empty()) {
            const std::uint32_t c = piece.back();
            piece.pop_back();
            buckets[0].push_back(c);
            for (unsigned d = 0; d < 4; ++d) {
                const std::uint32_t n = grid.Neighbour(c, d);
                if (n == Far || mask.cells[n] != 1 || distance[n] == 0) continue;
                distance[n] = 0;
                piece.push_back(n);
            }
        }
    };
    joinPiece(static_cast<std::uint32_t>(first - mask.cells.begin()));
    std::size_t added = 0;
    for (std::size_t level = 0; level < buckets.size();) {
        if (buckets[level].empty()) {
            ++level;
            continue;
        }
        const std::uint32_t c = buckets[level].back();
        buckets[level].pop_back();
        if (distance[c] != level) continue;  // reached by a shorter way since
        for (unsigned d = 0; d < 4; ++d) {
            const std::uint32_t n = grid.Neighbour(c, d);
            if (n == Far) continue;
            if (mask.cells[n] == 1 && distance[n] != 0) {
                // Another piece, the nearest: the way back from c joins the
                // mask, and the search starts again from distance 0.
                for (std::uint32_t w = c; distance[w] != 0;) {
                    const std::uint32_t next = grid.Neighbour(w, cameBy[w]);
                    mask.cells[w] = 1;
                    ++added;
                    distance[w] = 0;
                    buckets[0].push_back(w);
                    w = next;
                }
                buckets[0].push_back(c);
                joinPiece(n);
                level = 0;
                break;
            }
            if (mask.cells[n] == 0 && level + 1 < distance[n]) {
                distance[n] = static_cast<std::uint32_t>(level + 1);
                cameBy[n] = static_cast<std::uint8_t>(d ^ 2u);
                if (buckets.size() <= level + 1) buckets.emplace_back();
                buckets[level + 1].push_back(n);
            }
        }
    }
    return added;
}

std::uint32_t MaskDigest(const CellMask& mask) {
    // FNV-1a over the sides and the cells, one bit a cell, folded down.
    std::uint64_t hash = 0xcbf29ce484222325u;
    const auto add = [&hash](std::uint8_t byte) {
        hash ^= byte;
        hash *= 0x100000001b3u;
    };
    for (const int side : {mask.columns, mask.rows})
        for (int shift = 0; shift < 32; shift += 8) add(static_cast<std::uint8_t>(static_cast<std::uint32_t>(side) >> shift));
    std::uint8_t byte = 0;
    for (std::size_t i = 0; i < mask.cells.size(); ++i) {
        byte = static_cast<std::uint8_t>(byte << 1 | (mask.cells[i] != 0));
        if (i % 8 == 7) add(std::exchange(byte, std::uint8_t{0}));
    }
    add(byte);
    constexpr std::uint32_t Low = (1u << MaskDigestBits) - 1;
    const auto folded = static_cast<std::uint32_t>((hash ^ (hash >> 20) ^ (hash >> 40)) & Low);
    return folded != 0 ? folded : 1;
}

void FillMaskedGrid(TMaze& grid, const CellMask& mask) {
    detail::CheckMazeSize(mask.rows + 2, mask.columns + 2);
    grid.Resize(mask.rows + 2, mask.columns + 2);
    detail::FillGrid(grid[0], mask.rows + 2, mask.columns + 2);
    for (int row = 0; row < mask.rows; ++row)
        for (int column = 0; column < mask.columns; ++column)
            if (!mask.At(row, column)) grid[row + 1][column + 1] = BorderCell;
}

// The first and the last cell of the mask column by column, top down.
GridCell MaskEntranceCell(const CellMask& mask) {
    for (int column = 0; column < mask.columns; ++column)
        for (int row = 0; row < mask.rows; ++row)
            if (mask.At(row, column)) return {row + 1, column + 1};
    return {1, 1};
}

GridCell MaskExitCell(const CellMask& mask) {
    for (int column = mask.columns - 1; column >= 0; --column)
        for (int row = mask.rows - 1; row >= 0; --row)
            if (mask.At(row, column)) return {row + 1, column + 1};
    return {1, 1};
}

}  // namespace maze

namespace maze {

namespace {

class MaskedMaze final : public ShapedMaze {
public:
    explicit MaskedMaze(const CellMask& mask)
        : columns_(mask.columns + 2), rows_(mask.rows + 2) {
        if (mask.Count() == 0) throw std::invalid_argument("a mask of no cell");
        entrance_ = MaskEntranceCell(mask);
        exit_ = MaskExitCell(mask);
        FillMaskedGrid(grid_, mask);
        index_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), NoCell);
        for (int row = 1; row < rows_ - 1; ++row)
            for (int column = 1; column < columns_ - 1; ++column)
                if (mask.At(row - 1, column - 1)) {
                    index_[Offset({row, column})] = static_cast<CellId>(offset_.size());
                    offset_.push_back(static_cast<std::uint32_t>(Offset({row, column})));
                }
    }

    Shape Kind() const override { return Shape::Square; }
    int Width() const override { return columns_; }
    int Height() const override { return rows_; }
    unsigned Slots() const override { return RectGrid::Slots; }

    CellId Neighbour(CellId cell, unsigned slot) const override {
        static constexpr int Rows[4] = {0, 1, 0, -1};
        static constexpr int Columns[4] = {1, 0, -1, 0};
        const GridCell c = At(cell);
        return index_[Offset({c.row + Rows[slot], c.column + Columns[slot]})];
    }

    bool Open(CellId cell, unsigned slot) const override {
        if (Neighbour(cell, slot) == NoCell) return false;
        const GridCell c = At(cell);
        return (grid_[c.row + SideWallRow[slot]][c.column + SideWallColumn[slot]] & SideWallBit[slot]) == 0;
    }

    bool OnOutline(CellId cell) const override {
        for (unsigned slot = 0; slot < RectGrid::Slots; ++slot)
            if (Neighbour(cell, slot) == NoCell) return true;
        return false;
    }

    void Carve(const Carving& carving, TRandom& source) override {
        // The cells again as FillMaskedGrid leaves them: closed, unvisited.
        for (std::size_t i = 0; i < index_.size(); ++i)
            grid_[0][i] = index_[i] != NoCell ? ClosedCell : BorderCell;
        MaskedRectGrid g(grid_, Cells(), static_cast<CellId>(Offset(exit_)));
        CarveDescription(g, carving, source);
    }

    std::unique_ptr<ShapedMaze> Blank() const override {
        CellMask mask{columns_ - 2, rows_ - 2, {}};
        mask.cells.reserve(static_cast<std::size_t>(mask.columns) * static_cast<std::size_t>(mask.rows));
        for (int row = 1; row < rows_ - 1; ++row)
            for (int column = 1; column < columns_ - 1; ++column)
                mask.cells.push_back(index_[Offset({row, column})] != NoCell);
        return std::make_unique<MaskedMaze>(mask);
    }

    PictureSize Size() const override { return {columns_ * CellSize, rows_ * CellSize}; }
    double CorridorWidth() const override { return CellSize; }
    CellId Cells() const override { return static_cast<CellId>(offset_.size()); }
    PicturePoint Centre(CellId cell) const override { return CellCentre(At(cell)); }

    // Along each line of the grid, the runs of sides that stand: a side
    // stands where a mask cell meets a cell outside the mask, or two mask
    // cells a closed wall. Cells outside the mask hold both walls, so the
    // bit of the side's holder tells.
    void Walls(StrokeSink& sink) const override {
        const auto at = [](int line) { return static_cast<double>(line * CellSize); };
        Runs([&](int x0, int y0, int x1, int y1) { sink.Add({false, {at(x0), at(y0)}, {at(x1), at(y1)}}); });
    }
    std::size_t MaxWalls() const override {
        // No more runs along a line than every other side of it.
        return static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_ / 2 + 1) +
               static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_ / 2 + 1);
    }

    // Points on the grid's lines, a cell apart.
    WallLattice Lattice() const override {
        WallLattice lattice;
        for (int x = 0; x <= columns_; ++x) lattice.xs.push_back(x * CellSize);
        for (int y = 0; y <= rows_; ++y) lattice.ys.push_back(y * CellSize);
        return lattice;
    }
    // Each run a chain of its own.
    void WallChains(ChainSink& sink) const override {
        ChainBatch batch(sink);
        Runs([&batch](int x0, int y0, int x1, int y1) {
            batch.Move(static_cast<std::uint32_t>(x0), static_cast<std::uint32_t>(y0));
            batch.Line(static_cast<std::uint32_t>(x1), static_cast<std::uint32_t>(y1));
        });
        batch.Finish();
    }
    std::size_t MaxChainPoints() const override { return 2 * MaxWalls(); }

    Doorway Entrance() const override {
        return {{static_cast<double>(entrance_.column * CellSize), (entrance_.row + 0.5) * CellSize}, {1, 0},
                index_[Offset(entrance_)]};
    }
    Doorway Exit() const override {
        return {{static_cast<double>((exit_.column + 1) * CellSize), (exit_.row + 0.5) * CellSize}, {1, 0},
                index_[Offset(exit_)]};
    }

private:
    // The runs, their ends in cells, to run(x0, y0, x1, y1).
    template <class Run>
    void Runs(const Run& run) const {
        const auto in = [this](int row, int column) { return index_[Offset({row, column})] != NoCell; };
        for (int row = 1; row < rows_; ++row) {
            int from = -1;
            for (int column = 1; column <= columns_ - 1; ++column) {
                const bool stands = column < columns_ - 1 && (in(row - 1, column) || in(row, column)) &&
                                    (grid_[row][column] & WallTop) != 0;
                if (stands && from < 0) from = column;
                if (!stands && from >= 0) {
                    run(from, row, column, row);
                    from = -1;
                }
            }
        }
        for (int column = 0; column < columns_ - 1; ++column) {
            int from = -1;
            for (int row = 1; row <= rows_ - 1; ++row) {
                const bool doorway = (row == entrance_.row && column == entrance_.column - 1) ||
                                     (row == exit_.row && column == exit_.column);
                const bool stands = row < rows_ - 1 && !doorway && (in(row, column) || in(row, column + 1)) &&
                                    (grid_[row][column] & WallRight) != 0;
                if (stands && from < 0) from = row;
                if (!stands && from >= 0) {
                    run(column + 1, from, column + 1, row);
                    from = -1;
                }
            }
        }
    }
    std::size_t Offset(GridCell c) const {
        return static_cast<std::size_t>(c.row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c.column);
    }
    GridCell At(CellId cell) const {
        const std::uint32_t offset = offset_[cell];
        return {static_cast<int>(offset / static_cast<std::uint32_t>(columns_)),
                static_cast<int>(offset % static_cast<std::uint32_t>(columns_))};
    }

    int columns_;
    int rows_;
    GridCell entrance_;
    GridCell exit_;
    TMaze grid_;
    std::vector<CellId> index_;          // a cell of the grid's index among the mask's, NoCell outside it
    std::vector<std::uint32_t> offset_;  // a mask cell's offset in the grid
};

}  // namespace

std::unique_ptr<ShapedMaze> MakeMaskedMaze(const CellMask& mask) { return std::make_unique<MaskedMaze>(mask); }

}  // namespace maze
