// The PNG rasters: the scanlines packed as the format packs them, the same
// image whatever the band's height, the palette's choice of colours and
// bits, and a shaped grid's smoothed lines and dashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "maze/answer_path.h"
#include "maze/drawing.h"
#include "maze/grids/shaped_maze.h"
#include "maze/grids/square_mask.h"
#include "maze/png_raster.h"
#include "random_maze.h"

namespace {

using maze::PngBand;

TEST(PngRasterTest, ScanlinesPackedFromTheHighBitEachAfterItsFilterByte) {
    // Two rows of five pixels.
    std::vector<std::uint8_t> indices = {1, 0, 1, 1, 0, 0, 1, 0, 0, 1};
    const PngBand band{indices.data(), 5, 0, 2};
    std::vector<std::uint8_t> out(2 * maze::PngScanlineBytes(5, 1));
    maze::PackPngScanlines(band, 1, out.data());
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0b10110000, 0, 0b01001000}));

    indices = {2, 1, 0, 3, 1, 0, 2, 1, 3, 0};
    out.assign(2 * maze::PngScanlineBytes(5, 2), 0xFF);
    maze::PackPngScanlines(band, 2, out.data());
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0b10010011, 0b01000000, 0, 0b00100111, 0b00000000}));

    indices = {15, 1, 0, 9, 4, 3, 12, 5, 0, 7};
    out.assign(2 * maze::PngScanlineBytes(5, 4), 0xFF);
    maze::PackPngScanlines(band, 4, out.data());
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0xF1, 0x09, 0x40, 0, 0x3C, 0x50, 0x70}));
}

// The whole image drawn in one band and in bands of a few rows: the rows
// of cells each band draws are chosen from its pixels, so a wrong choice
// leaves a seam.
TEST(PngRasterTest, TheSameImageInBandsOfAnyHeight) {
    const maze::TMaze grid = test::RandomMaze(13, 17, 5);
    const std::vector<maze::PicturePoint> answer = maze::AnswerPolyline(grid, maze::FindAnswerPath(grid));
    for (const int wallWidth : {1, 2, 3, 4, 5, 6, 7}) {
        for (const int dpi : {10, 72, 96, 137, 300}) {
            for (const maze::AnswerStyle style : {maze::AnswerStyle::Solid, maze::AnswerStyle::Dashed}) {
                SCOPED_TRACE(testing::Message() << "wall " << wallWidth << ", " << dpi << " dpi");
                maze::PictureStyle pictureStyle;
                pictureStyle.wallWidth = wallWidth;
                pictureStyle.answerStyle = style;
                const maze::MazePicture picture{grid, pictureStyle, &answer, {}, true};
                const maze::PngPalette palette = maze::PngPaletteOf(picture, false);
                const maze::SquarePngRaster raster(picture, dpi);
                std::vector<maze::PngMarkCover> marks;
                for (const maze::MarkPolygon& mark : maze::EntranceExitMarks(grid))
                    marks.push_back(maze::SampledMarkCover(mark, dpi / 96.0, palette.levels));
                const maze::PictureSize size = raster.Pixels();
                std::vector<std::uint8_t> whole(static_cast<std::size_t>(size.width * size.height));
                raster.Draw({whole.data(), size.width, 0, size.height}, marks, palette);
                std::vector<std::uint8_t> banded(whole.size(), 0xEE);
                for (int top = 0; top < size.height; top += 3)
                    raster.Draw({banded.data() + top * size.width, size.width, top, std::min(3, size.height - top)},
                                marks, palette);
                ASSERT_EQ(banded, whole);
                // Walls, answer and arrows all drawn.
                for (const int index : {maze::PngBackground, maze::PngWall, maze::PngAnswer})
                    EXPECT_NE(std::count(whole.begin(), whole.end(), index), 0) << index;
            }
        }
    }
}

// A shaped grid's picture in one band and in bands of a few rows (each
// band visits the strokes of the tiles it reaches, so a stroke missed or
// cut at a tile's edge leaves a seam), of the palette's few colours: the
// walls' blends along their edges, the answer in its one colour, its
// dashes about as long as their gaps allow.
TEST(PngRasterTest, AShapedGridTheSameInBandsOfAnyHeightInItsFewColours) {
    for (const maze::Shape shape : {maze::Shape::Hex, maze::Shape::Triangle, maze::Shape::Circle}) {
        maze::TRandom random(9);
        const auto m = maze::MakeShapedMaze(shape, 9, 7, maze::Carving{}, random);
        const std::vector<maze::Stroke> answer = m->AnswerStrokes(maze::FindShapedAnswer(*m));
        for (const int wallWidth : {1, 2, 5}) {
            for (const int dpi : {50, 96, 300}) {
                SCOPED_TRACE(testing::Message() << maze::ShapeName(shape) << ", wall " << wallWidth << ", " << dpi << " dpi");
                long long answerPixels[2] = {};
                int wallPixels = 0;
                for (const maze::AnswerStyle style : {maze::AnswerStyle::Solid, maze::AnswerStyle::Dashed}) {
                    const maze::TMaze none;
                    maze::MazePicture picture{none, {}, nullptr, {}, true};
                    picture.style.wallWidth = wallWidth;
                    picture.style.answerStyle = style;
                    picture.shape = m.get();
                    picture.answerStrokes = &answer;
                    const maze::PngPalette palette = maze::PngPaletteOf(picture, false);
                    const auto raster = maze::MakePngRaster(picture, dpi);
                    const auto* shaped = dynamic_cast<const maze::ShapedPngRaster*>(raster.get());
                    ASSERT_NE(shaped, nullptr);
                    wallPixels = shaped->WallPixels();
                    std::vector<maze::PngMarkCover> marks;
                    for (const maze::MarkPolygon& mark : maze::DoorwayMarks(*m))
                        marks.push_back(maze::SampledMarkCover(mark, dpi / 96.0, palette.levels));
                    const maze::PictureSize size = raster->Pixels();
                    EXPECT_EQ(size.width, (m->Size().width * dpi + 95) / 96);
                    std::vector<std::uint8_t> whole(static_cast<std::size_t>(size.width * size.height));
                    raster->Draw({whole.data(), size.width, 0, size.height}, marks, palette);
                    std::vector<std::uint8_t> banded(whole.size(), 0xEE);
                    for (int top = 0; top < size.height; top += 7)
                        raster->Draw({banded.data() + top * size.width, size.width, top, std::min(7, size.height - top)},
                                     marks, palette);
                    ASSERT_EQ(banded, whole);
                    const std::set<std::uint8_t> used(whole.begin(), whole.end());
                    EXPECT_LT(static_cast<std::size_t>(*used.rbegin()), palette.colours.size());
                    for (const std::uint8_t index : {maze::PngBackground, maze::PngWall, maze::PngAnswer})
                        EXPECT_TRUE(used.count(index)) << int{index};
                    EXPECT_GE(used.size(), 6u);  // blends at the lines' edges
                    EXPECT_EQ(palette.bits, 4);
                    answerPixels[style == maze::AnswerStyle::Dashed] = std::count(whole.begin(), whole.end(), maze::PngAnswer);
                }
                // Dashes of 8 and gaps of 5 along the whole path, where the
                // solid line is not dashed for want of room.
                if (maze::AnswerLineFor(wallPixels, m->CorridorWidth() * dpi / 96, maze::AnswerStyle::Solid).dashed) continue;
                const double share = static_cast<double>(answerPixels[1]) / static_cast<double>(answerPixels[0]);
                EXPECT_GT(share, 0.45);
                EXPECT_LT(share, 0.8);
            }
        }
    }
}

// Where a line lies, its cover: a wall of whole pixels through pixels'
// centres covers them wholly and no more, a pixel half beyond its round
// end is half covered, one across between two rows of pixels is moved
// onto one of them, an arc's cover follows its curve.
TEST(PngRasterTest, AShapedGridsCoverFromTheDistanceToItsLines) {
    struct Lines : maze::GridGeometry {
        std::vector<maze::Stroke> strokes;
        maze::PictureSize Size() const override { return {40, 40}; }
        double CorridorWidth() const override { return 15; }
        maze::CellId Cells() const override { return 0; }
        maze::PicturePoint Centre(maze::CellId) const override { return {}; }
        void Walls(maze::StrokeSink& sink) const override {
            for (const maze::Stroke& s : strokes) sink.Add(s);
        }
        std::size_t MaxWalls() const override { return strokes.size(); }
        maze::Doorway Entrance() const override { return {}; }
        maze::Doorway Exit() const override { return {}; }
    } lines;
    // Upright through the centres of column 10, across between rows 19
    // and 20, and a quarter of a circle of radius 6 about (26, 32).
    lines.strokes = {{false, {10.5, 2}, {10.5, 15}}, {false, {25, 20}, {38, 20}},
                     {true, {20, 32}, {26, 26}, {26, 32}, 6, true}};
    const maze::TMaze none;
    maze::MazePicture picture{none, {}, nullptr, {}};
    picture.shape = &lines;
    const maze::PngPalette palette = maze::PngPaletteOf(picture, false);
    const maze::ShapedPngRaster raster(picture, 96);
    std::vector<std::uint8_t> image(40 * 40);
    raster.Draw({image.data(), 40, 0, 40}, {}, palette);
    const auto at = [&](int x, int y) { return image[static_cast<std::size_t>(y * 40 + x)]; };
    const std::uint8_t half = palette.OfCover((palette.levels + 1) / 2);
    for (int y = 3; y < 14; ++y) {
        EXPECT_EQ(at(10, y), maze::PngWall) << y;
        EXPECT_EQ(at(9, y), maze::PngBackground) << y;
        EXPECT_EQ(at(11, y), maze::PngBackground) << y;
    }
    // Round ends: the pixel past the line's end half covered.
    EXPECT_EQ(at(10, 1), half);
    EXPECT_EQ(at(10, 0), maze::PngBackground);
    for (int x = 26; x < 37; ++x) {
        EXPECT_EQ(at(x, 19), maze::PngBackground) << x;
        EXPECT_EQ(at(x, 20), maze::PngWall) << x;
        EXPECT_EQ(at(x, 21), maze::PngBackground) << x;
    }
    // The arc: ink where it passes at 45 degrees, none at its centre nor
    // on the quarter it does not turn through.
    const double d = 6 / 1.4142135623730951;
    EXPECT_NE(at(static_cast<int>(26 - d), static_cast<int>(32 - d)), maze::PngBackground);
    EXPECT_EQ(at(26, 32), maze::PngBackground);
    EXPECT_EQ(at(static_cast<int>(26 + d), static_cast<int>(32 + d)), maze::PngBackground);
    EXPECT_EQ(at(26 + 6, 32), maze::PngBackground);
}

TEST(PngRasterTest, PaletteOfTheColoursDrawn) {
    const maze::TMaze grid = test::RandomMaze(3, 3, 1);
    const std::vector<maze::PicturePoint> answer = maze::AnswerPolyline(grid, maze::FindAnswerPath(grid));
    maze::PictureStyle style;
    style.wallColour = 0x336699;  // 0x00BBGGRR
    style.answerColour = 0x0000FF;
    struct Case {
        bool answer, marks, transparent;
        int colours, bits;
    };
    for (const Case c : {Case{false, false, false, 2, 1}, Case{true, false, false, 3, 2}, Case{false, true, false, 16, 4},
                         Case{true, true, true, 16, 4}}) {
        SCOPED_TRACE(testing::Message() << c.answer << c.marks << c.transparent);
        const maze::MazePicture picture{grid, style, c.answer ? &answer : nullptr, {}, c.marks};
        const maze::PngPalette palette = maze::PngPaletteOf(picture, c.transparent);
        ASSERT_EQ(static_cast<int>(palette.colours.size()), c.colours);
        EXPECT_EQ(palette.bits, c.bits);
        const maze::PngColour back = palette.colours[maze::PngBackground];
        EXPECT_EQ(back.a, c.transparent ? 0 : 255);
        if (!c.transparent) {
            EXPECT_EQ(back.r + back.g + back.b, 3 * 255);
        }
        const maze::PngColour wall = palette.colours[maze::PngWall];
        EXPECT_EQ((std::vector<int>{wall.r, wall.g, wall.b, wall.a}), (std::vector<int>{0x99, 0x66, 0x33, 255}));
        if (c.answer) {
            EXPECT_EQ(palette.colours[maze::PngAnswer].r, 255);
        }
        // Full cover is the wall, none the background, half a blend between.
        if (c.marks) {
            EXPECT_EQ(palette.OfCover(palette.levels), maze::PngWall);
            const maze::PngColour half = palette.colours[palette.OfCover(palette.levels / 2)];
            if (c.transparent) {
                EXPECT_NEAR(half.a, 128, 20);
            } else {
                EXPECT_NEAR(half.r, (0x99 + 255) / 2, 12);
            }
        }
    }
}

// A mask's lines fall on whole pixels as the rectangle's: its picture has
// no blends to hold, its palette the walls' and the answer's colours alone
// (1 or 2 bits), where a grid of hexagons smooths its walls in 4 bits.
TEST(PngRasterTest, AMaskOnWholePixelsInItsFewColours) {
    maze::CellMask mask{6, 4, {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0}};
    maze::JoinMaskPieces(mask);
    const auto masked = maze::MakeMaskedMaze(mask);
    maze::TRandom random(3);
    masked->Carve(maze::Carving{}, random);
    const auto hex = maze::MakeShapedMaze(maze::Shape::Hex, 6, 4, maze::Carving{}, random);
    for (const bool withAnswer : {false, true}) {
        SCOPED_TRACE(withAnswer);
        const std::vector<maze::Stroke> answer = masked->AnswerStrokes(maze::FindShapedAnswer(*masked));
        const maze::TMaze none;
        maze::MazePicture picture{none, {}, nullptr, {}};
        picture.shape = masked.get();
        picture.answerStrokes = withAnswer ? &answer : nullptr;
        const maze::PngPalette palette = maze::PngPaletteOf(picture, false);
        EXPECT_EQ(palette.colours.size(), withAnswer ? 3u : 2u);
        EXPECT_EQ(palette.bits, withAnswer ? 2 : 1);
        const auto raster = maze::MakePngRaster(picture, 137);
        ASSERT_NE(dynamic_cast<const maze::SquarePngRaster*>(raster.get()), nullptr);
        const maze::PictureSize size = raster->Pixels();
        std::vector<std::uint8_t> image(static_cast<std::size_t>(size.width * size.height));
        raster->Draw({image.data(), size.width, 0, size.height}, {}, palette);
        EXPECT_LT(static_cast<std::size_t>(*std::max_element(image.begin(), image.end())), palette.colours.size());
        picture.shape = hex.get();
        picture.answerStrokes = nullptr;
        EXPECT_EQ(maze::PngPaletteOf(picture, false).bits, 4);
    }
}

}  // namespace
