// The square grid's PNG raster: the scanlines packed as the format packs
// them, the same image whatever the band's height, and the palette's
// choice of colours and bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "maze/answer_path.h"
#include "maze/drawing.h"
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

}  // namespace
