#include "maze/png_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "maze/grids/shaped_maze.h"
#include "maze/png_size.h"

namespace maze {

namespace {

PngColour FromBgr(std::uint32_t bgr, std::uint8_t alpha = 255) {
    return {static_cast<std::uint8_t>(bgr & 0xFFu), static_cast<std::uint8_t>((bgr >> 8) & 0xFFu),
            static_cast<std::uint8_t>((bgr >> 16) & 0xFFu), alpha};
}

// The rows of samples a pixel of an arrow's cover takes, as cairo's own
// scan converter does.
constexpr int MarkRows = 15;

// Whether the picture's grid is of square cells (the full rectangle or a
// mask), whose lines all fall on whole pixels.
bool OfSquareCells(const MazePicture& picture) {
    const auto* shaped = dynamic_cast<const ShapedMaze*>(picture.shape);
    return !picture.shape || (shaped && shaped->Kind() == Shape::Square);
}

// The walls' width in whole pixels at dpi, at least one.
int WallPixelsAt(const MazePicture& picture, int dpi) {
    return std::max(1, (picture.style.wallWidth * dpi + ReferenceDpi / 2) / ReferenceDpi);
}

}  // namespace

PngPalette PngPaletteOf(const MazePicture& picture, bool transparent) {
    PngPalette palette;
    palette.transparent = transparent;
    std::vector<PngColour>& colours = palette.colours;
    const PngColour wall = FromBgr(picture.style.wallColour);
    const PngColour back = transparent ? wall : PngColour{255, 255, 255, 255};
    colours.push_back(transparent ? PngColour{0, 0, 0, 0} : back);
    colours.push_back(wall);
    if (picture.answer || picture.answerStrokes) colours.push_back(FromBgr(picture.style.answerColour));
    // A shaped grid's walls, which run at every angle, are smoothed as the
    // arrows are.
    if (picture.marks || !OfSquareCells(picture)) {
        // Coverage 0 is the background and the last level the wall.
        palette.firstBlend = static_cast<int>(colours.size());
        palette.levels = PngPaletteLimit - palette.firstBlend + 1;
        const int levels = palette.levels;
        for (int q = 1; q < levels; ++q) {
            if (transparent) {
                colours.push_back({wall.r, wall.g, wall.b, static_cast<std::uint8_t>((q * 255 + levels / 2) / levels)});
                continue;
            }
            const auto mix = [&](unsigned w, unsigned b) {
                return static_cast<std::uint8_t>((w * static_cast<unsigned>(q) + b * static_cast<unsigned>(levels - q) +
                                                  static_cast<unsigned>(levels) / 2) /
                                                 static_cast<unsigned>(levels));
            };
            colours.push_back({mix(wall.r, back.r), mix(wall.g, back.g), mix(wall.b, back.b), 255});
        }
    }
    const std::size_t n = colours.size();
    palette.bits = n <= 2 ? 1 : n <= 4 ? 2 : 4;
    return palette;
}

PngMarkCover MarkCoverBox(const MarkPolygon& mark, double scale) {
    double x0 = mark[0].x, x1 = x0, y0 = mark[0].y, y1 = y0;
    for (const PicturePoint& p : mark) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    PngMarkCover m;
    m.left = static_cast<int>(std::floor(x0 * scale));
    m.top = static_cast<int>(std::floor(y0 * scale));
    m.width = static_cast<int>(std::ceil(x1 * scale)) - m.left + 1;
    m.height = static_cast<int>(std::ceil(y1 * scale)) - m.top + 1;
    return m;
}

PngMarkCover SampledMarkCover(const MarkPolygon& given, double scale, int levels) {
    // The corners in pixels, on the grid of the samples: 1/256 of a pixel
    // across, a sample row down.
    MarkPolygon mark = given;
    for (PicturePoint& p : mark) {
        p.x = std::round(p.x * scale * 256) / 256;
        p.y = std::round(std::round(p.y * scale * 256) / 256 * MarkRows) / MarkRows;
    }
    PngMarkCover m = MarkCoverBox(given, scale);
    std::vector<double> area(static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height));
    std::vector<double> crossings;
    const std::size_t n = mark.size();
    for (int sy = 0; sy < m.height * MarkRows; ++sy) {
        // The middle of the sample row, and where the polygon's sides cross
        // it; between pairs of crossings lies the inside, each pixel
        // covered by the length of it within the pixel.
        const double y = m.top + (sy + 0.5) / MarkRows;
        crossings.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const PicturePoint& a = mark[i];
            const PicturePoint& b = mark[(i + 1) % n];
            if ((a.y <= y) == (b.y <= y)) continue;
            crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x) - m.left);
        }
        std::sort(crossings.begin(), crossings.end());
        double* row = area.data() + static_cast<std::ptrdiff_t>(sy / MarkRows) * m.width;
        for (std::size_t c = 0; c + 1 < crossings.size(); c += 2) {
            const double from = crossings[c], to = crossings[c + 1];
            for (int x = std::max(0, static_cast<int>(std::floor(from))); x < std::min(m.width, static_cast<int>(std::ceil(to)));
                 ++x)
                row[x] += std::min(to, x + 1.0) - std::max(from, static_cast<double>(x));
        }
    }
    // As an 8-bit cover first, then in levels, as cairo's cover is taken.
    m.cover.resize(area.size());
    for (std::size_t i = 0; i < area.size(); ++i) {
        const long alpha = std::min(255L, std::lround(area[i] / MarkRows * 255));
        m.cover[i] = static_cast<std::uint8_t>((alpha * levels + 127) / 255);
    }
    return m;
}

void LayMarkCover(const PngMarkCover& mark, const PngPalette& palette, const PngBand& band) {
    const int y0 = std::max(mark.top, band.top);
    const int y1 = std::min(mark.top + mark.height, band.top + band.rows);
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* out = band.pixels + static_cast<std::ptrdiff_t>(y - band.top) * band.width;
        for (int x = std::max(mark.left, 0); x < std::min(mark.left + mark.width, band.width); ++x) {
            const int q = mark.cover[static_cast<std::size_t>((y - mark.top) * mark.width + (x - mark.left))];
            if (q == 0 || out[x] != PngBackground) continue;
            out[x] = palette.OfCover(q);
        }
    }
}

// ---------------------------------------------------------------- the square grid

SquarePngRaster::SquarePngRaster(const MazePicture& picture, int dpi)
    : picture_(picture),
      dpi_(dpi),
      pixels_(picture.shape ? PngPixelSize(picture.shape->Size(), dpi)
                            : PngPixelSize(picture.grid.Rows(), picture.grid.Columns(), dpi)),
      wall_(WallPixelsAt(picture, dpi)) {
    // The answer's width in whole pixels, within the narrowest corridor.
    const int pitch = Pixel(CellSize) - Pixel(0);
    int narrowest = pitch;
    for (int k = 1; k < 64; ++k)
        narrowest = std::min(narrowest, Pixel(static_cast<long long>(k + 1) * CellSize) -
                                            Pixel(static_cast<long long>(k) * CellSize));
    const AnswerLine line = AnswerLineFor(wall_, narrowest, picture_.style.answerStyle);
    answer_ = static_cast<int>(std::ceil(line.width - 1e-9));
    dashed_ = line.dashed;
    if (answer_ > narrowest - wall_ - 2 * std::max(1, narrowest / 20)) {
        answer_ = std::max(1, narrowest - wall_ - 2 * std::max(1, narrowest / 20));
        dashed_ = true;
    }
    dash_ = std::max(1, static_cast<int>(std::lround(line.dash)));
    gap_ = std::max(1, static_cast<int>(std::lround(line.gap)));
    if (picture.shape && picture.answerStrokes && !picture.answerStrokes->empty()) {
        shapeAnswer_.push_back(picture.answerStrokes->front().from);
        for (const Stroke& stroke : *picture.answerStrokes) shapeAnswer_.push_back(stroke.to);
    }
}

// The pixel a line of the picture at units lies on: every line on whole
// pixels, at every dpi.
int SquarePngRaster::Pixel(long long units) const {
    return static_cast<int>((units * dpi_ + ReferenceDpi / 2) / ReferenceDpi);
}

// The first pixel of a line w pixels wide on the picture's line at units.
int SquarePngRaster::LineStart(long long units, int w) const { return Pixel(units) - w / 2; }

// The first pixel of the answer's band in cell k (a row or a column): the
// middle of the room between the cell's walls.
int SquarePngRaster::AnswerStart(int k) const {
    const int from = LineStart(static_cast<long long>(k) * CellSize, wall_) + wall_;
    const int to = LineStart(static_cast<long long>(k + 1) * CellSize, wall_);
    return from + (to - from - answer_) / 2;
}

void SquarePngRaster::Draw(const PngBand& band, std::span<const PngMarkCover> marks, const PngPalette& palette) const {
    std::memset(band.pixels, PngBackground, static_cast<std::size_t>(band.width) * static_cast<std::size_t>(band.rows));
    // The cell rows whose walls reach the band, a wall's width of room on
    // either side.
    const double scale = static_cast<double>(dpi_) / ReferenceDpi;
    const int firstRow = std::max(0, static_cast<int>(std::floor((band.top - wall_) / scale / CellSize)) - 1);
    const int lastRow = std::min(picture_.grid.Rows() - 1,
                                 static_cast<int>(std::ceil((band.top + band.rows + wall_) / scale / CellSize)) + 1);
    if (picture_.shape) {
        DrawShapeWalls(band);
    } else {
        DrawWalls(band, firstRow, lastRow);
    }
    for (const PngMarkCover& mark : marks) LayMarkCover(mark, palette, band);
    if (picture_.answer || !shapeAnswer_.empty()) DrawAnswer(band);
}

// A shape's walls, each a stroke along the cells' lines.
void SquarePngRaster::DrawShapeWalls(const PngBand& band) const {
    struct Walls : StrokeSink {
        const SquarePngRaster* raster;
        const PngBand* band;
        void Add(const Stroke& s) override {
            const auto cell = [](double units) { return static_cast<int>(std::lround(units / CellSize)); };
            raster->WallLine(*band, cell(std::min(s.from.x, s.to.x)), cell(std::min(s.from.y, s.to.y)),
                             cell(std::max(s.from.x, s.to.x)), cell(std::max(s.from.y, s.to.y)));
        }
    } walls;
    walls.raster = this;
    walls.band = &band;
    picture_.shape->Walls(walls);
}

// Fills pixels x0 to x1 (excluded) of rows y0 to y1 with colour, what lies
// in the band.
void SquarePngRaster::Fill(const PngBand& band, int x0, int y0, int x1, int y1, std::uint8_t colour) const {
    x0 = std::max(x0, 0), x1 = std::min(x1, band.width);
    y0 = std::max(y0, band.top), y1 = std::min(y1, band.top + band.rows);
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y)
        std::memset(band.pixels + static_cast<std::ptrdiff_t>(y - band.top) * band.width + x0, colour,
                    static_cast<std::size_t>(x1 - x0));
}

// A wall from the picture's line (x0, y0) to (x1, y1), in cells, square caps.
void SquarePngRaster::WallLine(const PngBand& band, int x0, int y0, int x1, int y1) const {
    const int left = LineStart(static_cast<long long>(x0) * CellSize, wall_);
    const int top = LineStart(static_cast<long long>(y0) * CellSize, wall_);
    Fill(band, left, top, LineStart(static_cast<long long>(x1) * CellSize, wall_) + wall_,
         LineStart(static_cast<long long>(y1) * CellSize, wall_) + wall_, PngWall);
}

// The walls of the cells of rows firstRow to lastRow: each cell's top and
// right side where they stand, each row's tops joined into runs.
void SquarePngRaster::DrawWalls(const PngBand& band, int firstRow, int lastRow) const {
    const TMaze& grid = picture_.grid;
    const int rows = grid.Rows();
    const int cols = grid.Columns();
    for (int r = std::max(1, firstRow); r <= std::min(rows - 2, lastRow); ++r) {
        const std::uint8_t* row = grid[r];
        int start = -1;
        for (int j = 1; j <= cols - 1; ++j) {
            const bool wall = j <= cols - 2 && (row[j] & WallTop) != 0;
            if (wall && start < 0) start = j;
            if (!wall && start >= 0) {
                WallLine(band, start, r, j, r);
                start = -1;
            }
        }
        for (int j = 1; j <= cols - 2; ++j)
            if ((row[j] & WallRight) != 0) WallLine(band, j + 1, r, j + 1, r + 1);
    }
    // The outline the cells do not hold: the left side below the entrance,
    // and the bottom.
    WallLine(band, 1, 2, 1, rows - 1);
    if (lastRow >= rows - 2) WallLine(band, 1, rows - 1, cols - 1, rows - 1);
}

// A point of the answer's polyline as the pixels it covers: a cell's middle
// band across and down, or the entrance's or the exit's outer edge on the
// outline.
SquarePngRaster::Span SquarePngRaster::AnswerSpan(double units) const {
    const double cells = units / CellSize;
    const int k = static_cast<int>(std::floor(cells));
    if (cells - k > 0.25) {
        const int start = AnswerStart(k);
        return {start, start + answer_};
    }
    // On a line: the outline at the entrance (open to the left) or the exit.
    const int line = LineStart(static_cast<long long>(k) * CellSize, wall_);
    if (k <= 1) return {line, line + 1};
    return {line + wall_ - 1, line + wall_};
}

// The answer's polyline in the band: each stretch the box of its two
// points, so that its corners are square. Dashed, each stretch is laid
// pixel by pixel from the middle of one point to the next, each on or off
// by its distance along the whole line, and a corner's square with the
// pixel at its middle.
void SquarePngRaster::DrawAnswer(const PngBand& band) const {
    const std::vector<PicturePoint>& points = picture_.shape ? shapeAnswer_ : *picture_.answer;
    if (points.empty()) return;
    const int period = dash_ + gap_;
    const auto on = [&](int along) { return along % period < dash_; };
    const auto middle = [](const Span& s) { return s.from + (s.to - s.from) / 2; };
    int along = 0;  // pixels of the line before the current point's middle
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Span ax = AnswerSpan(points[i].x), ay = AnswerSpan(points[i].y);
        const Span bx = AnswerSpan(points[i + 1].x), by = AnswerSpan(points[i + 1].y);
        if (!dashed_) {
            Fill(band, std::min(ax.from, bx.from), std::min(ay.from, by.from), std::max(ax.to, bx.to),
                 std::max(ay.to, by.to), PngAnswer);
            continue;
        }
        if (i > 0 && on(along)) Fill(band, ax.from, ay.from, ax.to, ay.to, PngAnswer);
        const bool across = points[i].y == points[i + 1].y;
        const int a = across ? middle(ax) : middle(ay);
        const int b = across ? middle(bx) : middle(by);
        const int step = b >= a ? 1 : -1;
        for (int t = a;; t += step) {
            if (on(along + (t - a) * step)) {
                if (across) {
                    Fill(band, t, ay.from, t + 1, ay.to, PngAnswer);
                } else {
                    Fill(band, ax.from, t, ax.to, t + 1, PngAnswer);
                }
            }
            if (t == b) break;
        }
        along += (b - a) * step;
    }
}

// ---------------------------------------------------------------- a shaped grid

std::unique_ptr<PngRaster> MakePngRaster(const MazePicture& picture, int dpi) {
    if (OfSquareCells(picture)) return std::make_unique<SquarePngRaster>(picture, dpi);
    return std::make_unique<ShapedPngRaster>(picture, dpi);
}

namespace {

using Line = ShapedPngRaster::Line;

constexpr int TileRows = ShapedPngRaster::TileRows;

// The steps of a wall's cover table, from its line to its reach.
constexpr int CoverSteps = 1024;

constexpr double Pi = 3.141592653589793;

double Cross(double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; }

// Whole pixels below and above v without a call to the library: the
// strokes' every row takes a few.
int Floor(double v) {
    const int i = static_cast<int>(v);
    return i > v ? i - 1 : i;
}
int Ceil(double v) {
    const int i = static_cast<int>(v);
    return i < v ? i + 1 : i;
}

// Whether the direction (x, y) from an arc's centre lies within its sweep
// (less than half a circle) from a to b.
bool InSweep(const Line& l, double x, double y) {
    return Cross(l.ax - l.cx, l.ay - l.cy, x, y) >= 0 && Cross(x, y, l.bx - l.cx, l.by - l.cy) >= 0;
}

// The least and most y a line reaches, its arc's bulge included.
std::pair<double, double> RowsOf(const Line& l) {
    double low = std::min(l.ay, l.by), high = std::max(l.ay, l.by);
    if (l.arc) {
        if (InSweep(l, 0, -1)) low = l.cy - l.r;
        if (InSweep(l, 0, 1)) high = l.cy + l.r;
    }
    return {low, high};
}

// The least and most x an arc reaches.
std::pair<double, double> ColumnsOf(const Line& l) {
    double low = std::min(l.ax, l.bx), high = std::max(l.ax, l.bx);
    if (InSweep(l, -1, 0)) low = l.cx - l.r;
    if (InSweep(l, 1, 0)) high = l.cx + l.r;
    return {low, high};
}

// What a pixel's centre is to a line: the square of its distance, whether
// it lies beside the line (not beyond an end), and how far along the line
// it lies.
struct Near {
    double distance2 = 0;
    bool beside = false;
    double along = 0;
};

// Calls f(x, y, near) for the pixels of rows y0 to y1 (excluded) and
// columns 0 to width - 1 whose centres may lie within reach of the line:
// for a straight line, those within reach across of its part within reach
// of the row; for an arc, those within its ring and its box. Along is had
// only when Along is set, as an arc's takes an arc tangent.
template <bool Along, class F>
void ForNear(const Line& l, double reach, int y0, int y1, int width, F&& f) {
    // Only the rows the line reaches.
    const auto [low, high] = RowsOf(l);
    y0 = std::max(y0, Floor(low - reach));
    y1 = std::min(y1, Ceil(high + reach) + 1);
    const auto columns = [width](double from, double to) {
        return std::pair<int, int>{std::max(0, Ceil(std::max(from, -1.0) - 0.5)),
                                   std::min(width - 1, Floor(std::min(to, width + 1.0) - 0.5))};
    };
    if (!l.arc) {
        // The line's numbers as locals: a store through the band's bytes
        // might, for all the compiler knows, change the line's.
        const double ax = l.ax, ay = l.ay, bx = l.bx;
        const double dx = bx - ax, dy = l.by - ay;
        const double length2 = dx * dx + dy * dy;
        const double length = std::sqrt(length2);
        const double inverse = length2 > 0 ? 1 / length2 : 0;
        const double perRow = std::abs(dy) > 1e-9 ? 1 / dy : 0;
        // Across a row, the strip within reach of the whole line is
        // reach * length / |dy| either side of where the line crosses it;
        // no centre outside it is within reach of the line. Its edges
        // left out: a centre there (beside a line across or upright on
        // whole pixels, two in three of those its rows visit) has no cover.
        constexpr double edge = 1e-6;
        const double strip = (reach - edge) * length * std::abs(perRow);
        for (int y = y0; y < y1; ++y) {
            const double yc = y + 0.5;
            double from = std::min(ax, bx) - reach, to = std::max(ax, bx) + reach;
            if (std::abs(dy) > 1e-9) {
                double t0 = (yc - reach - ay) * perRow, t1 = (yc + reach - ay) * perRow;
                if (t0 > t1) std::swap(t0, t1);
                t0 = std::max(t0, 0.0), t1 = std::min(t1, 1.0);
                if (t0 > t1) continue;
                from = ax + t0 * dx, to = ax + t1 * dx;
                if (from > to) std::swap(from, to);
                const double crossing = ax + (yc - ay) * perRow * dx;
                from = std::max(from - reach, crossing - strip);
                to = std::min(to + reach, crossing + strip);
            } else if (std::abs(yc - ay) >= reach - edge) {
                continue;
            }
            const auto [i0, i1] = columns(from, to);
            const double py = yc - ay;
            // Where the pixel's centre falls along the line (t, 0 to 1
            // beside it) and across it, both linear in x.
            const double tStep = dx * inverse;
            double px = i0 + 0.5 - ax;
            double t = length2 > 0 ? px * tStep + py * dy * inverse : -1;
            // No branch a pixel: which side of an end a centre falls is
            // too often unforeseen.
            for (int x = i0; x <= i1; ++x, px += 1, t += tStep) {
                const double tc = std::min(std::max(t, 0.0), 1.0);
                const double ex = px - tc * dx, ey = py - tc * dy;
                Near near;
                near.distance2 = ex * ex + ey * ey;
                near.beside = (t >= 0) & (t <= 1) & (length2 > 0);
                near.along = tc * length;
                f(x, y, near);
            }
        }
        return;
    }
    const auto [left, right] = ColumnsOf(l);
    const double cx = l.cx, cy = l.cy, radius = l.r;
    const bool reversed = l.reversed;
    const double outer = radius + reach, inner = radius - reach;
    const double ux = l.ax - cx, uy = l.ay - cy, vx = l.bx - cx, vy = l.by - cy;
    for (int y = y0; y < y1; ++y) {
        const double dy = y + 0.5 - cy;
        if (std::abs(dy) > outer) continue;
        const double half = std::sqrt(outer * outer - dy * dy);
        // The pixels from x0 to x1, the square of the distance to the
        // centre and the two tests of the sweep each linear or quadratic
        // in x.
        const auto span = [&](int x0, int x1) {
            double px = x0 + 0.5 - cx;
            double r2 = px * px + dy * dy;
            double fromStart = Cross(ux, uy, px, dy), toEnd = Cross(px, dy, vx, vy);
            // Both tests linear in x: a span beside the arc at both its
            // ends is beside it throughout, its ends' distances not needed.
            const double n = x1 - x0;
            if (!Along && x0 <= x1 && fromStart >= 0 && fromStart - n * uy >= 0 && toEnd >= 0 && toEnd + n * vy >= 0) {
                Near near;
                near.beside = true;
                for (int x = x0; x <= x1; ++x, r2 += 2 * px + 1, px += 1) {
                    const double off = std::sqrt(r2) - radius;
                    near.distance2 = off * off;
                    f(x, y, near);
                }
                return;
            }
            for (int x = x0; x <= x1; ++x, r2 += 2 * px + 1, px += 1, fromStart -= uy, toEnd += vy) {
                // Beside the arc the distance to its circle, beyond its
                // ends to the nearer end; both had, one kept, no branch.
                const double off = std::sqrt(r2) - radius;
                const double ax = px - ux, ay = dy - uy, bx = px - vx, by = dy - vy;
                const double toEnds = std::min(ax * ax + ay * ay, bx * bx + by * by);
                Near near;
                near.beside = (fromStart >= 0) & (toEnd >= 0);
                near.distance2 = near.beside ? off * off : toEnds;
                if constexpr (Along) {
                    near.along = radius * (reversed ? std::atan2(toEnd, px * vx + dy * vy)
                                           : std::atan2(fromStart, ux * px + uy * dy));
                }
                f(x, y, near);
            }
        };
        const auto [i0, i1] = columns(std::max(cx - half, left - reach), std::min(cx + half, right + reach));
        // Within the inner circle no pixel is within reach, ends included.
        if (inner > 0 && std::abs(dy) < inner) {
            const double hole = std::sqrt(inner * inner - dy * dy);
            const int h0 = Floor(cx - hole - 0.5) + 1;  // the first pixel inside
            const int h1 = Ceil(cx + hole - 0.5) - 1;   // the last
            span(i0, std::min(i1, h0 - 1));
            span(std::max(i0, h1 + 1), i1);
        } else {
            span(i0, i1);
        }
    }
}

// A stroke in picture units as a line in pixels at scale, where the
// answer's path has come to along; an arc turning the other way is kept
// turning clockwise from its end.
Line LineOf(const Stroke& s, double scale, double along) {
    Line l;
    l.arc = s.arc;
    l.reversed = s.arc && !s.clockwise;
    const PicturePoint& a = l.reversed ? s.to : s.from;
    const PicturePoint& b = l.reversed ? s.from : s.to;
    l.ax = static_cast<float>(a.x * scale), l.ay = static_cast<float>(a.y * scale);
    l.bx = static_cast<float>(b.x * scale), l.by = static_cast<float>(b.y * scale);
    l.cx = static_cast<float>(s.centre.x * scale), l.cy = static_cast<float>(s.centre.y * scale);
    l.r = static_cast<float>(s.radius * scale);
    l.along = static_cast<float>(along);
    return l;
}

// A stroke's length in pixels at scale.
double LengthOf(const Stroke& s, double scale) {
    if (!s.arc) return std::hypot(s.to.x - s.from.x, s.to.y - s.from.y) * scale;
    const double ux = s.from.x - s.centre.x, uy = s.from.y - s.centre.y;
    const double vx = s.to.x - s.centre.x, vy = s.to.y - s.centre.y;
    const double turned = std::abs(std::atan2(Cross(ux, uy, vx, vy), ux * vx + uy * vy));
    return std::min(turned, Pi) * s.radius * scale;
}

// Calls f(line, y0, y1) for each line listed in the tiles the band reaches,
// with the rows of the band within the tile: each row of a line once.
template <class F>
void ForBand(const std::vector<std::uint32_t>& first, const std::vector<std::uint32_t>& index,
             const std::vector<Line>& lines, const PngBand& band, F&& f) {
    const int end = band.top + band.rows;
    for (int t = band.top / TileRows; t * TileRows < end && static_cast<std::size_t>(t) + 1 < first.size(); ++t) {
        const int y0 = std::max(band.top, t * TileRows), y1 = std::min(end, (t + 1) * TileRows);
        for (std::uint32_t k = first[static_cast<std::size_t>(t)]; k < first[static_cast<std::size_t>(t) + 1]; ++k)
            f(lines[index[k]], y0, y1);
    }
}

}  // namespace

ShapedPngRaster::ShapedPngRaster(const MazePicture& picture, int dpi)
    : wall_(WallPixelsAt(picture, dpi)) {
    const GridGeometry& shape = *picture.shape;
    pixels_ = PngPixelSize(shape.Size(), dpi);
    const double scale = static_cast<double>(dpi) / ReferenceDpi;
    const AnswerLine line = AnswerLineFor(wall_, shape.CorridorWidth() * scale, picture.style.answerStyle);
    answer_ = line.width;
    dashed_ = line.dashed;
    dash_ = line.dash;
    gap_ = line.gap;

    // A wall across or upright moved by less than half a pixel so that its
    // edges fall between pixels, as the square's do: crisp, without blends
    // along it.
    struct Collect : StrokeSink {
        std::vector<Line>* lines;
        double scale;
        double half;
        void Add(const Stroke& s) override {
            Line l = LineOf(s, scale, 0);
            const auto onPixels = [this](float v) { return static_cast<float>(std::round(v - half) + half); };
            if (!l.arc && std::abs(l.ay - l.by) < 1e-4f) l.ay = l.by = onPixels(l.ay);
            if (!l.arc && std::abs(l.ax - l.bx) < 1e-4f) l.ax = l.bx = onPixels(l.ax);
            lines->push_back(l);
        }
    } collect;
    collect.half = wall_ / 2.0;
    walls_.lines.reserve(shape.MaxWalls());
    collect.lines = &walls_.lines;
    collect.scale = scale;
    shape.Walls(collect);
    curved_ = std::any_of(walls_.lines.begin(), walls_.lines.end(), [](const Line& l) { return l.arc; });
    walls_.reach = wall_ / 2.0 + 0.5;
    List(walls_);

    if (picture.answerStrokes) {
        double along = 0;
        bool first = true;
        for (const Stroke& s : *picture.answerStrokes) {
            // Where dashes meet at a corner, a round join.
            const double period = dash_ + gap_;
            if (dashed_ && !first && std::fmod(along, period) < dash_) {
                Line dot = LineOf({false, s.from, s.from}, scale, along);
                dot.dot = true;
                answerLines_.lines.push_back(dot);
            }
            first = false;
            answerLines_.lines.push_back(LineOf(s, scale, along));
            along += LengthOf(s, scale);
        }
        answerLines_.reach = answer_ / 2 + 0.5;
        List(answerLines_);
    }
}

// Each line under the tiles of the rows its pixels lie in.
void ShapedPngRaster::List(Tiled& tiled) const {
    const int tiles = (pixels_.height + TileRows - 1) / TileRows;
    const auto range = [&](const Line& l) {
        const auto [low, high] = RowsOf(l);
        const int top = std::max(0, static_cast<int>(std::floor(low - tiled.reach)));
        const int bottom = std::min(pixels_.height - 1, static_cast<int>(std::ceil(high + tiled.reach)));
        return std::pair<int, int>{top / TileRows, bottom < top ? -1 : bottom / TileRows};
    };
    tiled.first.assign(static_cast<std::size_t>(tiles) + 1, 0);
    for (const Line& l : tiled.lines) {
        const auto [t0, t1] = range(l);
        for (int t = t0; t <= t1; ++t) ++tiled.first[static_cast<std::size_t>(t) + 1];
    }
    for (int t = 0; t < tiles; ++t) tiled.first[static_cast<std::size_t>(t) + 1] += tiled.first[static_cast<std::size_t>(t)];
    tiled.index.resize(tiled.first.back());
    std::vector<std::uint32_t> next(tiled.first.begin(), tiled.first.end() - 1);
    for (std::size_t i = 0; i < tiled.lines.size(); ++i) {
        const auto [t0, t1] = range(tiled.lines[i]);
        for (int t = t0; t <= t1; ++t) tiled.index[next[static_cast<std::size_t>(t)]++] = static_cast<std::uint32_t>(i);
    }
}

void ShapedPngRaster::Draw(const PngBand& band, std::span<const PngMarkCover> marks, const PngPalette& palette) const {
    std::memset(band.pixels, PngBackground, static_cast<std::size_t>(band.width) * static_cast<std::size_t>(band.rows));
    DrawWalls(band, palette);
    for (const PngMarkCover& mark : marks) LayMarkCover(mark, palette, band);
    if (!answerLines_.lines.empty()) DrawAnswer(band);
}

// The walls' cover, first as levels in the band's own pixels (the most of
// any wall's at each), then as the palette's indices.
void ShapedPngRaster::DrawWalls(const PngBand& band, const PngPalette& palette) const {
    // Full cover within half the width less half a pixel, none beyond
    // half a pixel more (the reach), a level rounded between. The colour
    // is looked up by the square of the distance, in CoverSteps steps to
    // the reach's square, so that no pixel takes a root; where walls meet,
    // a pixel keeps the most cover, each colour's level looked up too.
    const double reach = walls_.reach;
    const double perStep = CoverSteps / (reach * reach);
    // A step's colour and its level in one entry, had by one load.
    std::uint16_t colour[CoverSteps + 1];
    std::uint8_t level[256] = {};
    for (int k = 0; k <= CoverSteps; ++k) {
        const double c = std::min(std::max(reach - std::sqrt(k / perStep), 0.0), 1.0);
        const int q = k == CoverSteps ? 0 : static_cast<int>(c * palette.levels + 0.5);
        const std::uint8_t index = q == 0 ? std::uint8_t{PngBackground} : palette.OfCover(q);
        level[index] = static_cast<std::uint8_t>(q);
        colour[k] = static_cast<std::uint16_t>(q << 8 | index);
    }
    std::uint8_t* const pixels = band.pixels;
    const int width = band.width, top = band.top;
    ForBand(walls_.first, walls_.index, walls_.lines, band, [&, pixels, width, top, perStep](const Line& l, int y0, int y1) {
        ForNear<false>(l, reach, y0, y1, width, [&, pixels, width, top, perStep](int x, int y, const Near& near) {
            // The steps whole in 64 bits, which no distance within the
            // image overflows, then the last: no branch either way.
            const long long k =
                std::min(static_cast<long long>(near.distance2 * perStep), static_cast<long long>(CoverSteps));
            std::uint8_t& out = pixels[static_cast<std::ptrdiff_t>(y - top) * width + x];
            // Stored either way, the choice by a mask: whether a wall's
            // pixel adds to the cover is too often unforeseen to branch on.
            const unsigned c = colour[k], o = out;
            const unsigned more = 0u - static_cast<unsigned>((c >> 8) > level[o]);
            out = static_cast<std::uint8_t>((c & more) | (o & ~more));
        });
    });
}

void ShapedPngRaster::DrawAnswer(const PngBand& band) const {
    // A pixel the line covers at least about two fifths of.
    const double reach = answer_ / 2 + 0.5 - 0.4;
    const double reach2 = reach * reach;
    const double period = dash_ + gap_;
    ForBand(answerLines_.first, answerLines_.index, answerLines_.lines, band, [&](const Line& l, int y0, int y1) {
        const auto lay = [&](int x, int y, const Near& near) {
            if (near.distance2 > reach2) return;
            if (dashed_ && !l.dot && (!near.beside || std::fmod(l.along + near.along, period) >= dash_)) return;
            band.pixels[static_cast<std::ptrdiff_t>(y - band.top) * band.width + x] = PngAnswer;
        };
        if (dashed_) {
            ForNear<true>(l, answerLines_.reach, y0, y1, band.width, lay);
        } else {
            ForNear<false>(l, answerLines_.reach, y0, y1, band.width, lay);
        }
    });
}

// ---------------------------------------------------------------- scanlines

std::size_t PngScanlineBytes(int width, int bits) {
    return 1 + (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 7) / 8;
}

void PackPngScanlines(const PngBand& band, int bits, std::uint8_t* out) {
    const std::size_t bytes = PngScanlineBytes(band.width, bits);
    const int perByte = 8 / bits;
    const int whole = band.width / perByte;  // the bytes of a row that take perByte pixels
    for (int y = 0; y < band.rows; ++y) {
        const std::uint8_t* in = band.pixels + static_cast<std::ptrdiff_t>(y) * band.width;
        std::uint8_t* line = out + static_cast<std::ptrdiff_t>(y) * static_cast<std::ptrdiff_t>(bytes);
        line[0] = 0;  // the filter byte: none
        std::uint8_t* packed = line + 1;
        // A byte from its pixels at once, which the compiler vectorises;
        // the last few pixels of the row one by one.
        if (bits == 4) {
            for (int i = 0; i < whole; ++i) packed[i] = static_cast<std::uint8_t>(in[2 * i] << 4 | in[2 * i + 1]);
        } else if (bits == 2) {
            for (int i = 0; i < whole; ++i)
                packed[i] = static_cast<std::uint8_t>(in[4 * i] << 6 | in[4 * i + 1] << 4 | in[4 * i + 2] << 2 | in[4 * i + 3]);
        } else {
            for (int i = 0; i < whole; ++i) {
                unsigned b = 0;
                for (int k = 0; k < 8; ++k) b = b << 1 | in[8 * i + k];
                packed[i] = static_cast<std::uint8_t>(b);
            }
        }
        if (whole * perByte < band.width) {
            packed[whole] = 0;
            for (int x = whole * perByte; x < band.width; ++x)
                packed[whole] |= static_cast<std::uint8_t>(in[x] << (8 - bits - (x % perByte) * bits));
        }
    }
}

}  // namespace maze
