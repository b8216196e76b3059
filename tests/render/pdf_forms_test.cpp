// The forms' splicer between cairo's PDF and its file: a stand-in's form
// gets the content given for it, the file stays one that poppler reads
// without a complaint (every cross-reference entry at its object, every
// length right), and a stand-in whose form never came is an error.
#include "pdf_forms.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "readback.h"
#include "temp_dir.h"

namespace {

using maze::cairo::DeflateContent;
using maze::cairo::FormSplicer;
using maze::cairo::StandIn;

// A page of 100 x 100 points, each stand-in painted on it as a recording of
// one stroke across it in the stand-in's colour, as the booklet paints
// them, written through the splicer into out.
void WritePage(FormSplicer& splicer, const std::vector<StandIn>& standIns) {
    const auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<FormSplicer*>(closure)->Write(data, length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(write, &splicer, 100, 100);
    cairo_t* page = cairo_create(pdf);
    for (const StandIn& standIn : standIns) {
        const cairo_rectangle_t extents{0, 0, 100, 100};
        cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
        cairo_t* cr = cairo_create(recording);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 100, 100);
        cairo_set_source_rgb(cr, (standIn.colour & 0xFF) / 255.0, ((standIn.colour >> 8) & 0xFF) / 255.0,
                             ((standIn.colour >> 16) & 0xFF) / 255.0);
        cairo_stroke(cr);
        cairo_destroy(cr);
        cairo_set_source_surface(page, recording, 0, 0);
        cairo_paint(page);
        cairo_surface_destroy(recording);
    }
    cairo_destroy(page);
    cairo_surface_finish(pdf);
    EXPECT_EQ(cairo_surface_status(pdf), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(pdf);
}

std::string Inflate(const std::string& data) {
    std::string text(1 << 16, '\0');
    uLongf size = text.size();
    if (uncompress(reinterpret_cast<Bytef*>(text.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                   data.size()) != Z_OK)
        return "(not inflated)";
    text.resize(size);
    return text;
}

TEST(PdfFormsTest, ContentInTheStandInsPlaceAndTheFileWhole) {
    std::string file;
    FormSplicer splicer([&file](const unsigned char* data, std::size_t length) {
        file.append(reinterpret_cast<const char*>(data), length);
    });
    // A black square at the top left, a red one at the bottom right.
    const std::vector<std::string> contents{"q\n0 0 0 rg\n10 10 30 30 re\nf\nQ\n", "q\n1 0 0 rg\n60 60 30 30 re\nf\nQ\n"};
    std::vector<StandIn> standIns;
    for (const std::string& content : contents) standIns.push_back(splicer.Add(DeflateContent(content)));
    EXPECT_EQ(splicer.Waiting(), 2u);
    WritePage(splicer, standIns);
    EXPECT_EQ(splicer.Waiting(), 0u);
    ASSERT_NO_THROW(splicer.Finish());

    // Each form's stream, inflated, in the file's order; each stream's
    // length object names its bytes.
    std::vector<std::string> forms;
    for (std::size_t at = file.find(">>\nstream\n"); at != std::string::npos; at = file.find(">>\nstream\n", at + 1)) {
        const std::size_t object = file.rfind(" 0 obj\n", at);
        ASSERT_NE(object, std::string::npos);
        const std::string dictionary = file.substr(object, at - object);
        const std::size_t start = at + 10;
        const std::size_t length = dictionary.find("/Length ");
        ASSERT_NE(length, std::string::npos);
        std::istringstream value(dictionary.substr(length + 8));
        std::size_t bytes = 0;
        std::string generation, reference;
        value >> bytes >> generation >> reference;
        if (reference == "R") {
            const std::size_t lengthObject = file.find("\n" + std::to_string(bytes) + " 0 obj\n");
            ASSERT_NE(lengthObject, std::string::npos);
            bytes = std::stoul(file.substr(file.find('\n', lengthObject + 1) + 1));
        }
        EXPECT_EQ(file.compare(start + bytes, 10, "\nendstream"), 0) << dictionary;
        if (dictionary.find("/Subtype /Form") != std::string::npos) forms.push_back(Inflate(file.substr(start, bytes)));
    }
    EXPECT_EQ(forms, contents);

    // startxref at the table, each entry at its object.
    const std::size_t start = file.rfind("startxref\n");
    ASSERT_NE(start, std::string::npos);
    const std::size_t xref = std::stoul(file.substr(start + 10));
    ASSERT_EQ(file.compare(xref, 5, "xref\n"), 0);
    std::istringstream table(file.substr(xref + 5));
    int first = 0, count = 0;
    table >> first >> count;
    ASSERT_GT(count, 4);
    for (int i = 0; i < count; ++i) {
        std::string offset, generation, kind;
        table >> offset >> generation >> kind;
        if (i == 0) continue;
        EXPECT_EQ(file.compare(std::stoul(offset), std::to_string(i).size() + 6, std::to_string(i) + " 0 obj"), 0)
            << "entry " << i;
    }

    // Rendered by poppler, which says nothing of the file: the squares
    // where the content puts them, the stand-ins' strokes nowhere.
    test::TempDir dir;
    const auto pdf = dir.Path() / "forms.pdf";
    std::ofstream(pdf, std::ios::binary) << file;
    const auto png = dir.Path() / "forms.png";
    ASSERT_TRUE(test::RunTool(MAZE_PDFTOPPM, "-r 72 -png -singlefile " + test::Quote(pdf.string()), png));
    const test::Image image = test::DecodePng(png);
    ASSERT_EQ(image.width, 100);
    const auto colour = [&](int x, int y) {
        const test::Rgba p = image.At(x, y);
        return std::vector<int>{p.r, p.g, p.b};
    };
    EXPECT_EQ(colour(25, 25), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(colour(75, 75), (std::vector<int>{255, 0, 0}));
    for (const int along : {5, 50, 95}) EXPECT_EQ(colour(along, along), (std::vector<int>{255, 255, 255})) << along;
}

TEST(PdfFormsTest, AStandInWhoseFormNeverCameIsAnError) {
    FormSplicer splicer([](const unsigned char*, std::size_t) {});
    splicer.Add(DeflateContent("q\nQ\n"));
    WritePage(splicer, {});
    EXPECT_THROW(splicer.Finish(), std::logic_error);

    // Nor is a file that cairo has not finished a whole one.
    FormSplicer early([](const unsigned char*, std::size_t) {});
    const unsigned char header[] = "%PDF-1.5\n1 0 obj\n";
    early.Write(header, sizeof header - 1);
    EXPECT_THROW(early.Finish(), std::logic_error);
}

}  // namespace
