// A maze's PNG as rows of palette indices, a band of rows at a time: the
// square grid's every line and corner on whole pixels, a shaped grid's
// smoothed lines at every angle. The one raster of mazegen's PNG writer and
// of the page, which has no cairo.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "maze/drawing.h"
#include "maze/writer.h"

namespace maze {

// The palette's first entries; with the arrows (or a shaped grid's walls at
// every angle), the wall colour's blends over the background follow.
enum : std::uint8_t { PngBackground = 0, PngWall = 1, PngAnswer = 2 };
// An image of at most this many colours is one of 4 bits a pixel.
inline constexpr int PngPaletteLimit = 16;

struct PngColour {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// The few colours of a picture and the bits a pixel takes. A coverage q of
// 0 to levels is the background at 0, the wall at levels and a blend
// between.
struct PngPalette {
    std::vector<PngColour> colours;
    int bits = 1;
    int firstBlend = 0;
    int levels = 1;
    bool transparent = false;

    std::uint8_t OfCover(int q) const {
        return q >= levels ? std::uint8_t{PngWall} : static_cast<std::uint8_t>(firstBlend + q - 1);
    }
};
PngPalette PngPaletteOf(const MazePicture& picture, bool transparent);

// An arrow's cover of the pixels of its box, from 0 to the palette's levels.
struct PngMarkCover {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> cover;
};

// An arrow's box in pixels at scale, a pixel more each way than its corners
// reach, the cover left empty.
PngMarkCover MarkCoverBox(const MarkPolygon& mark, double scale);

// An arrow's cover by the core's own fill, for a front end without cairo:
// each pixel 15 rows of samples, each row covered exactly across, the
// corners on a grid of 1/256 of a pixel. A level off cairo's cover on about
// one pixel in a hundred of the arrows', two on one in twenty thousand.
PngMarkCover SampledMarkCover(const MarkPolygon& mark, double scale, int levels);

// Rows top to top + rows of an image width pixels wide, a palette index a
// pixel, one row after another.
struct PngBand {
    std::uint8_t* pixels = nullptr;
    int width = 0;
    int top = 0;
    int rows = 0;
};

// An arrow's cover laid over the band's background; walls and the answer stay.
void LayMarkCover(const PngMarkCover& mark, const PngPalette& palette, const PngBand& band);

// A picture as pixels: its size and its bands.
class PngRaster {
public:
    virtual ~PngRaster() = default;

    virtual PictureSize Pixels() const = 0;
    // The band drawn: the background, the walls, the arrows' covers over
    // the background, the answer over them.
    virtual void Draw(const PngBand& band, std::span<const PngMarkCover> marks, const PngPalette& palette) const = 0;
};

// The raster of the picture at dpi: SquarePngRaster's for a grid of square
// cells (the full rectangle or a mask), ShapedPngRaster's for the others.
std::unique_ptr<PngRaster> MakePngRaster(const MazePicture& picture, int dpi);

// The picture of a grid of square cells at dpi: the full rectangle
// (picture.shape unset), or a shape whose walls all lie on the cells' lines
// and whose answer runs through their centres (a mask); its size in
// pixels, its walls' and its answer's widths in whole pixels, and its bands.
class SquarePngRaster final : public PngRaster {
public:
    SquarePngRaster(const MazePicture& picture, int dpi);

    PictureSize Pixels() const override { return pixels_; }
    int WallPixels() const { return wall_; }

    void Draw(const PngBand& band, std::span<const PngMarkCover> marks, const PngPalette& palette) const override;

private:
    struct Span {
        int from = 0;
        int to = 0;  // excluded
    };
    int Pixel(long long units) const;
    int LineStart(long long units, int w) const;
    int AnswerStart(int k) const;
    Span AnswerSpan(double units) const;
    void Fill(const PngBand& band, int x0, int y0, int x1, int y1, std::uint8_t colour) const;
    void WallLine(const PngBand& band, int x0, int y0, int x1, int y1) const;
    void DrawWalls(const PngBand& band, int firstRow, int lastRow) const;
    void DrawShapeWalls(const PngBand& band) const;
    void DrawAnswer(const PngBand& band) const;

    const MazePicture& picture_;
    std::vector<PicturePoint> shapeAnswer_;  // a shape's answer as a polyline
    int dpi_;
    PictureSize pixels_;
    int wall_;        // the walls' width in pixels
    int answer_ = 1;  // the answer's
    bool dashed_ = false;
    int dash_ = 1, gap_ = 1;
};

// The picture of a grid of another shape at dpi (hexagons, triangles, rings):
// its walls and its answer as lines of their width in pixels at any angle
// and arcs of circles, round at their ends and where they meet. A pixel's
// cover is taken from the distance of its centre to the line, over a ramp
// of one pixel at the line's edge, in the palette's levels; the answer
// takes the pixels it covers at least about two fifths of, in its one
// colour, solid or dashed along its whole path. The strokes are kept in
// pixels, each listed under the tiles of rows it reaches, so that a band
// visits only the strokes that reach it.
class ShapedPngRaster final : public PngRaster {
public:
    ShapedPngRaster(const MazePicture& picture, int dpi);

    // The rows of a tile of strokes: a band of whole tiles from a tile's
    // first row sets up each stroke it reaches once a tile.
    static constexpr int TileRows = 64;

    PictureSize Pixels() const override { return pixels_; }
    int WallPixels() const { return wall_; }
    // Whether any wall is an arc.
    bool Curved() const { return curved_; }

    void Draw(const PngBand& band, std::span<const PngMarkCover> marks, const PngPalette& palette) const override;

    // A stroke in pixels: a line from a to b, or an arc of radius r about c
    // from a to b with the angle growing (y down); along is where it starts
    // on the answer's path, in pixels, and a dot (a equal to b) stands for
    // a round join of the dashes.
    struct Line {
        float ax = 0, ay = 0, bx = 0, by = 0;
        float cx = 0, cy = 0, r = 0;
        float along = 0;
        bool arc = false;
        bool reversed = false;  // an arc given the other way: along runs from b
        bool dot = false;
    };

private:
    // Strokes listed by the tiles of TileRows rows they reach: tile t's
    // are lines[index[first[t]]] to lines[index[first[t + 1] - 1]].
    struct Tiled {
        std::vector<Line> lines;
        std::vector<std::uint32_t> first;
        std::vector<std::uint32_t> index;
        double reach = 1;  // from a line to the farthest pixel centre it covers
    };
    void List(Tiled& tiled) const;
    void DrawWalls(const PngBand& band, const PngPalette& palette) const;
    void DrawAnswer(const PngBand& band) const;

    PictureSize pixels_;
    int wall_;             // the walls' width in pixels
    double answer_ = 1;    // the answer's
    bool dashed_ = false;
    double dash_ = 1, gap_ = 1;
    bool curved_ = false;
    Tiled walls_;
    Tiled answerLines_;
};

// The image's rows as PNG scanlines of the palette's bits: each row its
// filter byte (none) and its indices packed from the high bit down.
// out holds band.rows * PngScanlineBytes(band.width, bits) bytes.
std::size_t PngScanlineBytes(int width, int bits);
void PackPngScanlines(const PngBand& band, int bits, std::uint8_t* out);

}  // namespace maze
