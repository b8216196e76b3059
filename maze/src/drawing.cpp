#include "maze/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <stdexcept>

#include "maze/buffer.h"

namespace maze {

int MulDiv(int a, int m, int d) {
    if (d == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * m;
    const bool negative = (product < 0) != (d < 0);
    const std::uint64_t magnitude = static_cast<std::uint64_t>(product < 0 ? -product : product);
    const std::uint64_t divisor = static_cast<std::uint64_t>(d < 0 ? -static_cast<std::int64_t>(d) : d);
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    if (quotient > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return -1;
    const int result = static_cast<int>(quotient);
    return negative ? -result : result;
}

Frame PictureFrame(int pictureWidth, int pictureHeight, const ReferenceDevice& device) {
    return {MulDiv(pictureWidth, device.horzSizeMm * 100, device.horzRes),
            MulDiv(pictureHeight, device.vertSizeMm * 100, device.vertRes)};
}

std::vector<PicturePoint> AnswerPolyline(const TMaze& grid, const std::vector<GridCell>& path) {

    // Every cell's centre is written, but kept only where the way turns:
    // turns are random, and a branch on them would be mispredicted half the
    // time.
    std::vector<PicturePoint> points(path.size() + 2);
    std::size_t n = 0;
    points[n++] = EntrancePoint();
    // The way comes in and goes out eastwards.
    GridCell heading{0, 1};
    for (std::size_t i = 1; i < path.size(); ++i) {
        const GridCell next{path[i].row - path[i - 1].row, path[i].column - path[i - 1].column};
        points[n] = CellCentre(path[i - 1]);
        n += static_cast<unsigned>((next.row ^ heading.row) | (next.column ^ heading.column)) != 0;
        heading = next;
    }
    points.resize(n);
    if (!path.empty() && heading != GridCell{0, 1}) points.push_back(CellCentre(path.back()));
    points.push_back(ExitPoint(grid));
    return points;
}

std::array<MarkPolygon, 2> EntranceExitMarks(const TMaze& grid, double stretch) {
    // In a cell's own units: a shaft three units high from x 2 to 8, a head
    // from 8 to a tip two units wide at 13, symmetric about the middle 7.5,
    // clear of the walls' square caps at the cell's side even at 7 units.
    static constexpr PicturePoint Arrow[8] = {{2, 6}, {8, 6}, {8, 3}, {13, 7}, {13, 8}, {8, 12}, {8, 9}, {2, 9}};
    // Stretched about the tip going in and about the tail coming out, so
    // that each keeps its gap to the outline.
    const auto at = [stretch](const GridCell& cell, double anchorX) {
        const PicturePoint corner = CellCorner(cell);
        MarkPolygon mark;
        for (std::size_t i = 0; i < mark.size(); ++i)
            mark[i] = {corner.x + anchorX + (Arrow[i].x - anchorX) * stretch,
                       corner.y + 7.5 + (Arrow[i].y - 7.5) * stretch};
        return mark;
    };
    return {at(BeforeEntrance(), CellSize - MarkGap), at(AfterExit(grid), MarkGap)};
}

std::array<MarkPolygon, 2> DoorwayMarks(const GridGeometry& geometry, double stretch) {
    // The square's arrow in a cell's units (EntranceExitMarks): along the
    // way from x 2 to 13, across it about 7.5. Going in, its tip MarkGap
    // before the outline; coming out, its tail MarkGap beyond it.
    static constexpr PicturePoint Arrow[8] = {{2, 6}, {8, 6}, {8, 3}, {13, 7}, {13, 8}, {8, 12}, {8, 9}, {2, 9}};
    const auto at = [stretch](const Doorway& door, double anchor, double offset) {
        const PicturePoint u = door.direction;
        const PicturePoint n{-u.y, u.x};
        MarkPolygon mark;
        for (std::size_t i = 0; i < mark.size(); ++i) {
            const double along = offset + (Arrow[i].x - anchor) * stretch;
            const double across = (Arrow[i].y - 7.5) * stretch;
            mark[i] = {door.point.x + u.x * along + n.x * across, door.point.y + u.y * along + n.y * across};
        }
        return mark;
    };
    return {at(geometry.Entrance(), CellSize - MarkGap, -MarkGap), at(geometry.Exit(), MarkGap, MarkGap)};
}

AnswerLine AnswerLineFor(double wallWidth, double cellWidth, AnswerStyle style, double least) {
    AnswerLine line;
    line.width = std::max(AnswerWallRatio * wallWidth, least);
    const double room = cellWidth - wallWidth - 2 * cellWidth / 20;
    line.dashed = style == AnswerStyle::Dashed || line.width > room + 1e-9;
    if (line.width > room) line.width = std::max(room, wallWidth / 2);
    // Dashes of about half a cell, gaps of a third: never in step with the
    // cells, so no run of the answer looks like a wall.
    line.dash = cellWidth * 8 / CellSize;
    line.gap = cellWidth * 5 / CellSize;
    return line;
}

double RelativeLuminance(std::uint32_t colour) {
    const auto linear = [](unsigned channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour & 0xFFu) + 0.7152 * linear((colour >> 8) & 0xFFu) +
           0.0722 * linear((colour >> 16) & 0xFFu);
}

double ContrastRatio(std::uint32_t a, std::uint32_t b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Message AnswerContrastRefusal(std::uint32_t wallColour, std::uint32_t answerColour) {
    const double ratio = ContrastRatio(wallColour, answerColour);
    if (ratio >= MinAnswerContrast) return {};
    const auto hex = [](std::uint32_t bgr) {
        char text[8];
        std::snprintf(text, sizeof text, "%02x%02x%02x", bgr & 0xFFu, (bgr >> 8) & 0xFFu, (bgr >> 16) & 0xFFu);
        return std::string(text);
    };
    // Two decimals, cut rather than rounded, so that no ratio refused shows as 3.
    char shown[16];
    std::snprintf(shown, sizeof shown, "%.2f", std::floor(ratio * 100) / 100);
    return Message("壁の色 %1$s と答えの色 %2$s のコントラスト比は %3$s:1 で、%4$s:1 に足りません。白黒で複写すると答えが壁と"
                   "見分けられません",
                   {hex(wallColour), hex(answerColour), shown, std::to_string(static_cast<int>(MinAnswerContrast))});
}

}  // namespace maze
