// Forms whose content the booklet writes itself. cairo turns every path
// point into text through printf and compresses every stream at zlib's
// default level, and it strokes each path again for its extents each time a
// page paints it: for a maze's thousands of wall runs that is nearly all of
// a booklet's time. So cairo is given, for each maze's walls and answer, a
// recording of one stroke in a colour that names it (a stand-in), and the
// stand-in form's stream is replaced, as cairo writes the file, by content
// written here: whole numbers printed as such, compressed at the level that
// serves these streams best. The cross-reference table is written again for
// the objects' new places.
//
// The splicer reads cairo's file as cairo 1.16 writes it (a classic
// cross-reference table, each stream's length in an object of its own);
// SplicerKnowsThisCairo says, before a booklet writes anything, whether it
// may be used, and where it may not the booklet draws its forms through
// cairo instead.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace maze::cairo {

// A content stream's operators as text, one operator a line.
class PdfContent {
public:
    void Int(long long value);
    // At most the given decimals, trailing zeros dropped ("0.5", "1").
    void Real(double value, int decimals);
    // An RGB colour, each part 0 to 1, for op (RG or rg).
    void Colour(std::uint32_t bgr, const char* op);
    void Op(const char* op);  // ends the line
    void Raw(const char* text) { text_ += text; }  // as it stands

    const std::string& Str() const { return text_; }

private:
    void Separate();
    std::string text_;
};

// The stream's bytes compressed for /FlateDecode.
std::vector<unsigned char> DeflateContent(const std::string& content);

// What stands in for a form: the colour (0xBBGGRR) its recording's one
// stroke is drawn in, which names the content that replaces it.
struct StandIn {
    std::uint32_t colour = 0;
};

// The stand-in's one stroke of the width across the extents, in its colour,
// on a recording's context: the recording is what a page paints where the
// form goes.
void StrokeStandIn(cairo_t* cr, const cairo_rectangle_t& extents, double width, StandIn standIn);

class FormSplicer {
public:
    using Output = std::function<void(const unsigned char* data, std::size_t length)>;
    explicit FormSplicer(Output output) : output_(std::move(output)) {}

    // A stand-in for the compressed content, which is kept until its form
    // passes.
    StandIn Add(std::vector<unsigned char> content);

    // cairo's bytes, in order.
    void Write(const unsigned char* data, std::size_t length);

    // After cairo has finished the file: the cross-reference table for the
    // objects' new places. Throws std::logic_error where cairo's file did
    // not have the expected shape or a stand-in's form never came.
    void Finish();

    // The contents given and not yet placed.
    std::size_t Waiting() const { return contents_.size(); }

private:
    enum class State { Text, Head, Pass, Capture, Tail };
    void Emit(const char* data, std::size_t length);
    void Emit(const std::string& text) { Emit(text.data(), text.size()); }
    bool Step();
    bool TextLine(const std::string& line);
    bool HeadLine(const std::string& line);
    bool Body();
    bool Replace(const std::string& bytes);

    Output output_;
    State state_ = State::Text;
    std::string held_;  // cairo's bytes not yet passed on
    std::string head_;  // the current object's lines up to its stream
    int object_ = 0;
    std::uint64_t written_ = 0;
    std::map<int, std::uint64_t> offsets_;     // where each object now starts
    std::map<int, std::size_t> lengths_;       // length objects to write again, and their values
    std::map<std::uint32_t, std::vector<unsigned char>> contents_;  // by stand-in colour
    std::uint32_t next_ = 1;
};

// Whether this process's cairo writes the file the splicer knows: cairo of
// the 1.16 series (by cairo_version, not the headers built against), whose
// tiny document of one stand-in painted on two pages comes through the
// splicer whole, its content in the form's place and every cross-reference
// entry at its object. Found once a process; throws std::bad_alloc where
// the tiny document's memory cannot be had, and is tried again next time.
bool SplicerKnowsThisCairo();

}  // namespace maze::cairo
