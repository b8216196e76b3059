// The page layout of a print booklet, in points from the page's top left:
// the papers, the margins, the grid of slots a page holds, and where each
// maze and its caption go in its slot. Drawing code of any kind (cairo's
// PDF, a web page's print view) places its mazes from this alone.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "maze/drawing.h"
#include "maze/language.h"
#include "maze/message.h"

namespace maze {

// A sheet of paper, portrait, in points (1/72 inch).
struct Paper {
    std::string_view name;  // as --paper names it
    double width = 0;
    double height = 0;
};

// The papers a booklet can be printed on, the first the default.
std::span<const Paper> Papers();
// The paper of that name, or nothing.
std::optional<Paper> FindPaper(std::string_view name);
// The paper turned on its side: its width and height swapped.
Paper Landscape(const Paper& paper);

inline constexpr double BookletMarginMm = 15;
// Between the slots of a page, and between a maze and its caption.
inline constexpr double SlotGapMm = 8;
inline constexpr double CaptionGapPoints = 6;
// The captions' font size in points.
inline constexpr double CaptionPoints = 11;
// The title's and the name line's, over the mazes.
inline constexpr double TitlePoints = 18;
inline constexpr double NameLinePoints = 12;
// The width of the name line's rules.
inline constexpr double NameRulePoints = 0.6;
// Between the lines over the mazes, and between the title and the mazes.
inline constexpr double HeadingGapPoints = 8;
// Between the name line and the mazes: its rule, a quarter of its height
// under its baseline, stands well clear of the first row's wall, so that a
// child does not take it for the maze's edge.
inline constexpr double NameLineGapPoints = 18;
// The page number's, centred in the bottom margin.
inline constexpr double PageNumberPoints = 10;
// Cells drawn smaller than this are too small to trace with a pencil.
inline constexpr double MinCellMm = 1;
// Lines thinner than these a school's laser printer drops or greys: the
// walls and the answer are drawn at least this wide unless the walls' width
// is asked for (--wall-mm), and the arrows at least this long.
inline constexpr double MinPrintedWallMm = 0.2;
inline constexpr double MinPrintedAnswerMm = 0.4;
inline constexpr double MinArrowMm = 4;
// The codes of a maze page's mazes, in small print in its bottom margin
// over the page number.
inline constexpr double FootCodePoints = 6;

// How many mazes a page holds, and in what grid.
struct SlotGrid {
    int perPage = 1;
    int columns = 1;
    int rows = 1;
};

// The grids a booklet offers: 1, 2, 4 and 6 a page, in 1 x 1, 1 x 2, 2 x 2
// and 2 x 3 (columns x rows) on upright paper.
std::span<const SlotGrid> SlotGrids();
// The grid of perPage mazes a page, or nothing when none holds that many.
std::optional<SlotGrid> FindSlotGrid(int perPage);
// The grids of answer pages: the same and 9 a page in 3 x 3, answers
// being looked up rather than solved.
std::span<const SlotGrid> AnswerSlotGrids();
std::optional<SlotGrid> FindAnswerSlotGrid(int perPage);
// The grid as it is laid on the paper: across on a paper on its side (its
// columns and rows swapped: 2 x 1, 3 x 2), as given on upright paper. Every
// function below lays its slots out so.
SlotGrid GridOnPaper(const Paper& paper, const SlotGrid& grid);

// The height the heading takes over the mazes: a title line, a name line,
// either or both, with their gaps; 0 for none.
double HeadingPoints(bool title, bool nameLine);

// How a maze is sized in its slot, beyond the defaults.
struct SlotOptions {
    // Taken off the top of the printable area, for the heading.
    double headingPoints = 0;
    // Each cell this wide; 0 scales the maze to fill its slot.
    double cellPoints = 0;
    // The walls this wide on the page; 0 draws them wallWidth units wide,
    // scaled with the maze.
    double wallPoints = 0;
    // Room beside the maze for the arrows in the blank cells left of the
    // entrance and right of the exit, or beyond them where the cells are too
    // small for arrows MinArrowMm long.
    bool marks = false;
    // The doorways face up and down (the triangles' grid): the arrows' room
    // above and below the maze instead of beside it.
    bool marksUpright = false;
    // The answer's line, on answer pages.
    AnswerStyle answerStyle = AnswerStyle::Solid;
};

// The paper of a booklet and its grid of slots.
struct BookletLayout {
    Paper paper = Papers().front();
    SlotGrid grid;
    // The answer pages' grid, when it differs from the mazes'.
    std::optional<SlotGrid> answerGrid = {};
    // Printed at the top of every page when not empty.
    std::string title = {};
    // A line for the name and the date under the title, on maze pages.
    bool nameLine = false;
    // The language of the printed words.
    Language language = Language::Japanese;
    // Cells and walls of a fixed width in points; 0 for the defaults.
    double cellPoints = 0;
    double wallPoints = 0;
    // The address of a page that plays a maze from its code, told at the
    // foot of every answer page (BookletPlayLine); none when empty.
    std::string playUrl = {};
};

// A rectangle on the page, in points from its top left.
struct PageRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// One maze placed in its slot.
struct SlotPlacement {
    PageRect slot;  // the share of the printable area the maze has
    PageRect maze;  // its walls, half a wall beyond the outline on every side
    // Picture units to points: a point (x, y) of the maze's picture goes to
    // (originX + scale * x, originY + scale * y).
    double scale = 0;
    double originX = 0;
    double originY = 0;
    // The caption's baseline, and the middle of the slot it is centred on.
    double captionCentreX = 0;
    double captionBaseline = 0;
    // The walls' width to draw with, in picture units: wallWidth scaled, or
    // the walls' width asked for, never under MinPrintedWallMm unless asked.
    double wallUnits = 1;
    // The answer's line, in picture units: at least MinPrintedAnswerMm (or
    // twice the walls asked for, where that is less) and AnswerWallRatio
    // times the walls.
    AnswerLine answer;
    // The arrows' stretch (EntranceExitMarks): 1, or more where the cells are
    // too small for arrows MinArrowMm long.
    double markStretch = 1;
    // Whether the maze fits its slot; only cells of a fixed size can fail to.
    bool fits = true;
};

// Where the maze of rows x columns cells (border ring included), drawn with
// walls wallWidth units wide, goes in slot number slot (0 at the top left,
// across, then down) of a page of paper laid out in grid: scaled to fill
// the slot above its caption, keeping its proportions, and centred in it.
// With options, the slots start below the heading, and a maze of fixed
// cells is centred in its slot at that size.
SlotPlacement PlaceInSlot(const Paper& paper, const SlotGrid& grid, int slot, int rows, int columns, double wallWidth,
                          const SlotOptions& options = {});

// The same for a picture of the size, its outline a cell in from each edge
// (a grid of another shape, whose margin is a cell's width).
SlotPlacement PlaceInSlot(const Paper& paper, const SlotGrid& grid, int slot, const PictureSize& picture,
                          double wallWidth, const SlotOptions& options = {});

// Whether both of the grid's doorways face up or down, where a booklet sets
// its arrows above and below the maze (the triangles' grid).
bool DoorwaysUpright(const GridGeometry& shape);

// The same for a grid of another shape, by its picture's size: the arrows'
// room above and below it where its doorways face so, else beside it, and
// the answer's line within the grid's own corridors. Every drawing code of a
// booklet places a shaped maze with this.
SlotPlacement PlaceShapeInSlot(const Paper& paper, const SlotGrid& grid, int slot, const GridGeometry& shape,
                               double wallWidth, SlotOptions options = {});

// The same for an outline so many picture units wide and high, a cell in
// from the picture's top left.
SlotPlacement PlaceOutlineInSlot(const Paper& paper, const SlotGrid& grid, int slot, double unitsWide,
                                 double unitsHigh, double wallWidth, const SlotOptions& options = {});

// The widest cells, in points, with which the maze fits its slot: the cells
// of the maze scaled to fill it.
double LargestCellPoints(const Paper& paper, const SlotGrid& grid, int rows, int columns, double wallWidth,
                         const SlotOptions& options = {});
// The same for a picture of the size, placed as PlaceInSlot's.
double LargestCellPoints(const Paper& paper, const SlotGrid& grid, const PictureSize& picture, double wallWidth,
                         const SlotOptions& options = {});

// A maze's size in columns and rows, border ring included.
struct MazeSide {
    int columns = 0;
    int rows = 0;
};

// The largest maze whose cells, scaled to fill the slot, are at least
// cellPoints wide: the most columns with that many rows ever fitting, and
// the most rows likewise.
MazeSide LargestMazeWithCells(const Paper& paper, const SlotGrid& grid, double cellPoints, double wallWidth,
                              const SlotOptions& options = {});

// The page number's baseline, in the middle of the bottom margin; it is
// centred across the page.
double PageNumberBaseline(const Paper& paper);

// The baseline of the line of codes in small print on maze pages, in the
// bottom margin over the page number; it is centred across the page.
double FootCodeBaseline(const Paper& paper);

// The words a booklet prints, for any drawing code.
// The caption of maze number: under the maze what a child needs, its number
// and its rating (not 0) named, "No. 1  むずかしさ ★★★☆☆" ("No. 1
// Difficulty ★★★☆☆"); under its answer also what a teacher needs to make it
// again, the run's stamp and the maze's code when given, "No. 1 こたえ
// むずかしさ ★★★☆☆  20240203160506  02M0-E082-0B8" ("No. 1 Answer ...").
std::string BookletCaption(int number, int rating, const std::string& stamp, const std::string& code, bool answer,
                           Language language);
// Why a title cannot be printed: its characters that no font of the system
// draws (missing, not empty), named "U+1F431", for any drawing code that
// can tell them.
Message TitleFontRefusal(std::span<const char32_t> missing);
// A maze page's line of codes in small print, its mazes' numbers and codes:
// "1: 02M0-E082-0B8   2: ...".
std::string BookletFootCodes(std::span<const std::pair<int, std::string>> codes);
// The address that opens the maze of the code ready to play: the page's
// address with code=CODE&play added to its query.
std::string PlayAddress(const std::string& url, const std::string& code);
// An answer page's line in small print at its foot, where its mazes can be
// played: with one maze its own address, "この迷路は https://…?code=…&play
// で遊べます" ("Play this maze at https://…?code=…&play"); with several the
// page's and their codes, "これらの迷路は https://… でコードを入れて遊べます"
// ("Play these mazes at https://… with their codes"). Empty without an
// address or a code.
std::string BookletPlayLine(const std::string& url, std::span<const std::pair<int, std::string>> codes,
                            Language language);
// The number at the foot of page of pages, the maze pages numbered among
// themselves, "1 / 2", and the answer pages among themselves, "こたえ 1 / 2"
// ("Answers 1 / 2"); without the total when it is not known (0).
std::string BookletPageNumber(int page, int pages, Language language, bool answerPage = false);
// The title of the answers' booklet of its own, the mazes' booklet's title
// and the answer pages' word, "めいろ — こたえ" ("Mazes — Answers").
std::string AnswersBookletTitle(const std::string& title, Language language);
// The name line's words: なまえ and 月 日, or Name and Date.
struct NameLineWords {
    std::string name;
    std::string month;  // empty where the date is one blank
    std::string day;
};
NameLineWords BookletNameLineWords(Language language);

// Where the name line's words and rules go on its baseline, across the
// printable width of a page paperWidth points wide: the name, its rule, and
// the date in the last third, its blanks ruled. advance gives a word's
// width at NameLinePoints in the font that draws it.
struct NameLinePlaces {
    // In the order they are drawn: a word, its left end at x, or, with no
    // text, a rule from x to to.
    struct Piece {
        std::string text;
        double x = 0;
        double to = 0;
    };
    std::vector<Piece> pieces;
    double under = 0;  // the rules' height, under the baseline
};
NameLinePlaces PlaceNameLine(double paperWidth, double baseline, const NameLineWords& words,
                             const std::function<double(const std::string&)>& advance);

}  // namespace maze
