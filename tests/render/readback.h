// Reading the formats back with programs that nobody here wrote: the
// runner of the build machine's readers (rsvg-convert, pdfinfo, pdftoppm,
// pdftotext, pdffonts), cairo's PNG reader, and the check that an image's
// pixels show a maze's walls and its answer. Shared by the suite of the
// writers called in-process and the one of mazegen's files.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "maze/drawing.h"
#include "maze/grid.h"
#include "maze_walls.h"
#include "temp_dir.h"

namespace test {

inline std::string Quote(const std::string& text) { return "'" + text + "'"; }

// Runs a program, its standard output into a file; fails the test on an
// exit status other than 0 or any complaint on standard error.
inline testing::AssertionResult RunTool(const std::string& program, const std::string& arguments, const std::filesystem::path& output) {
    if (!std::filesystem::is_regular_file(program))
        return testing::AssertionFailure() << "program not found: '" << program << "'; scripts/setup.sh installs it";
    const std::filesystem::path errors = output.parent_path() / "errors.txt";
    const std::string command =
        Quote(program) + " " + arguments + " >" + Quote(output.string()) + " 2>" + Quote(errors.string());
    const int status = std::system(command.c_str());
    const std::string complaints = ReadText(errors);
    if (status != 0 || !complaints.empty())
        return testing::AssertionFailure() << command << " exited with " << status << ": " << complaints;
    return testing::AssertionSuccess();
}

// ---------------------------------------------------------------- images

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// A decoded image, its pixels unpremultiplied.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
    Rgba At(int x, int y) const { return pixels.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)); }
};

inline Image DecodePng(const std::filesystem::path& file) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create_from_png(file.c_str()), cairo_surface_destroy);
    Image image;
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        ADD_FAILURE() << "cannot decode " << file << ": " << cairo_status_to_string(cairo_surface_status(surface.get()));
        return image;
    }
    cairo_surface_t* s = cairo_surface_map_to_image(surface.get(), nullptr);
    image.width = cairo_image_surface_get_width(s);
    image.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const cairo_format_t format = cairo_image_surface_get_format(s);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t v = 0;
            std::memcpy(&v, data + y * stride + 4 * x, 4);
            const int a = format == CAIRO_FORMAT_ARGB32 ? static_cast<int>(v >> 24) : 255;
            const auto channel = [&](int shift) {
                const int c = static_cast<int>((v >> shift) & 0xFFu);
                return a == 0 ? 0 : std::min(255, (c * 255 + a / 2) / a);
            };
            image.pixels.push_back({channel(16), channel(8), channel(0), a});
        }
    }
    cairo_surface_unmap_image(surface.get(), s);
    return image;
}

inline Rgba FromBgr(std::uint32_t bgr) {
    return {static_cast<int>(bgr & 0xFFu), static_cast<int>((bgr >> 8) & 0xFFu), static_cast<int>((bgr >> 16) & 0xFFu), 255};
}

inline bool Near(const Rgba& p, const Rgba& q) {
    return p.a > 200 && std::abs(p.r - q.r) <= 40 && std::abs(p.g - q.g) <= 40 && std::abs(p.b - q.b) <= 40;
}

inline std::string Text(const Rgba& p) {
    return "rgba(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ", " +
           std::to_string(p.a) + ")";
}

// How picture units map to the image's pixels: x pixels = x units * scale + offset.
struct Mapping {
    double scale = 1;
    double offset = 0;
    int Pixel(double units) const { return static_cast<int>(std::floor(units * scale + offset)); }
};

// Every cell side of the maze sampled at its middle: the wall colour where
// a wall stands, something else where it is open. With an answer, the
// centre of every cell of its path in the answer colour; without one, no
// cell centre in it.
inline testing::AssertionResult PixelsShowTheMaze(const Image& image, const maze::TMaze& grid, const Mapping& m,
                                                  std::uint32_t wall, const std::vector<maze::GridCell>* answer, std::uint32_t answerColour) {
    constexpr int S = maze::CellSize;
    const int rows = grid.Rows();
    const int cols = grid.Columns();
    if (image.width < m.Pixel(cols * S) || image.height < m.Pixel(rows * S))
        return testing::AssertionFailure() << "image of " << image.width << " x " << image.height << " is too small";
    const std::set<test::Edge> walls = test::WallsOfGrid(grid);
    const Rgba wallRgba = FromBgr(wall);
    const auto check = [&](test::Point a, test::Point b) -> std::string {
        const double mx = (a.x + b.x) / 2.0;
        const double my = (a.y + b.y) / 2.0;
        const Rgba p = image.At(m.Pixel(mx), m.Pixel(my));
        const bool standing = walls.count(test::MakeEdge(a, b)) != 0;
        if (standing == Near(p, wallRgba)) return {};
        return std::string(standing ? "wall missing" : "wall drawn where it is open") + " at (" + std::to_string(mx) +
               ", " + std::to_string(my) + "): " + Text(p);
    };
    for (int r = 1; r <= rows - 1; ++r) {
        for (int c = 1; c <= cols - 2; ++c) {
            const std::string error = check({c * S, r * S}, {(c + 1) * S, r * S});
            if (!error.empty()) return testing::AssertionFailure() << error;
        }
    }
    for (int r = 1; r <= rows - 2; ++r) {
        for (int c = 1; c <= cols - 1; ++c) {
            const std::string error = check({c * S, r * S}, {c * S, (r + 1) * S});
            if (!error.empty()) return testing::AssertionFailure() << error;
        }
    }
    std::set<std::pair<int, int>> onPath;
    if (answer)
        for (const maze::GridCell& c : *answer) onPath.insert({c.row, c.column});
    const Rgba answerRgba = FromBgr(answerColour);
    for (int r = 1; r <= rows - 2; ++r) {
        for (int c = 1; c <= cols - 2; ++c) {
            // The four pixels around the centre: where the path turns, only
            // the one inside the bend lies wholly under the line.
            const int x = m.Pixel((c + 0.5) * S);
            const int y = m.Pixel((r + 0.5) * S);
            bool shown = false;
            for (const auto& [dx, dy] : {std::pair{-1, -1}, std::pair{0, -1}, std::pair{-1, 0}, std::pair{0, 0}})
                shown = shown || Near(image.At(x + dx, y + dy), answerRgba);
            const bool expected = onPath.count({r, c}) != 0;
            if (expected != shown)
                return testing::AssertionFailure() << "cell (" << r << ", " << c << ") "
                                                   << (expected ? "on" : "off") << " the path shows "
                                                   << Text(image.At(x, y));
        }
    }
    return testing::AssertionSuccess();
}

// "Page size: 135.014 x 90 pts" and the like, per page with -f/-l.
inline std::vector<std::pair<double, double>> PageSizes(const std::filesystem::path& pdf, int pages) {
    const std::filesystem::path out = pdf.parent_path() / "pdfinfo.txt";
    EXPECT_TRUE(RunTool(MAZE_PDFINFO, "-f 1 -l " + std::to_string(pages) + " " + Quote(pdf.string()), out));
    std::vector<std::pair<double, double>> sizes;
    std::istringstream lines(ReadText(out));
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("size:");
        if (line.starts_with("Page") && at != std::string::npos) {
            double w = 0, h = 0;
            if (std::sscanf(line.c_str() + at + 5, " %lf x %lf", &w, &h) == 2) sizes.emplace_back(w, h);
        }
    }
    return sizes;
}

// pdfinfo's line for a field: "Title:           ..." gives "...".
inline std::string PdfInfoField(const std::filesystem::path& pdf, const std::string& field) {
    const std::filesystem::path out = pdf.parent_path() / "pdfinfo.txt";
    EXPECT_TRUE(RunTool(MAZE_PDFINFO, "-isodates " + Quote(pdf.string()), out));
    std::istringstream lines(ReadText(out));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(field + ":")) {
            const std::size_t at = line.find_first_not_of(' ', field.size() + 1);
            return at == std::string::npos ? std::string() : line.substr(at);
        }
    }
    return "(no " + field + ")";
}

inline int PageCount(const std::filesystem::path& pdf) {
    const std::filesystem::path out = pdf.parent_path() / "pdfinfo.txt";
    EXPECT_TRUE(RunTool(MAZE_PDFINFO, Quote(pdf.string()), out));
    std::istringstream lines(ReadText(out));
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("Pages:")) return std::stoi(line.substr(6));
    return -1;
}

// The text of the booklet, one string per page.
inline std::vector<std::string> PageTexts(const std::filesystem::path& pdf) {
    const std::filesystem::path out = pdf.parent_path() / "text.txt";
    EXPECT_TRUE(RunTool(MAZE_PDFTOTEXT, Quote(pdf.string()) + " -", out));
    std::vector<std::string> pages(1);
    for (const char ch : ReadText(out)) {
        if (ch == '\f') {
            pages.emplace_back();
        } else {
            pages.back() += ch;
        }
    }
    if (pages.back().empty()) pages.pop_back();
    return pages;
}

inline int Occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

}  // namespace test
