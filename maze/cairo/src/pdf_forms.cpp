#include "pdf_forms.h"

#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <sstream>
#include <stdexcept>

namespace maze::cairo {

// ---------------------------------------------------------------- content

void PdfContent::Separate() {
    if (!text_.empty() && text_.back() != '\n') text_ += ' ';
}

void PdfContent::Int(long long value) {
    Separate();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text_.append(digits, end);
}

void PdfContent::Real(double value, int decimals) {
    // The answer's corners, at the cells' middles half a cell away, are
    // whole numbers.
    if (value == std::trunc(value) && std::abs(value) < 1e15) {
        Int(static_cast<long long>(value));
        return;
    }
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale);
    if (std::fmod(rounded, scale) == 0 && std::abs(rounded) < 1e15) {
        // A whole number once rounded, "-0" as "0".
        Int(static_cast<long long>(rounded / scale));
        return;
    }
    Separate();
    char digits[48];
    int length = std::snprintf(digits, sizeof digits, "%.*f", decimals, rounded / scale);
    while (length > 0 && digits[length - 1] == '0') --length;
    if (length > 0 && digits[length - 1] == '.') --length;
    text_.append(digits, static_cast<std::size_t>(length));
}

void PdfContent::Colour(std::uint32_t bgr, const char* op) {
    for (const int shift : {0, 8, 16}) Real(((bgr >> shift) & 0xFFu) / 255.0, 6);
    Op(op);
}

void PdfContent::Op(const char* op) {
    Separate();
    text_ += op;
    text_ += '\n';
}

// Level 5 keeps the wall coordinates' streams smaller than zlib's default
// of 6 does, in half its time: the default's longer searches find no
// longer matches among short numbers.
constexpr int ContentLevel = 5;

std::vector<unsigned char> DeflateContent(const std::string& content) {
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    std::vector<unsigned char> bytes(size);
    const int status = compress2(bytes.data(), &size, reinterpret_cast<const Bytef*>(content.data()),
                                 static_cast<uLong>(content.size()), ContentLevel);
    if (status == Z_MEM_ERROR) throw std::bad_alloc();
    if (status != Z_OK) throw std::logic_error("zlib: compress2 failed");
    bytes.resize(size);
    return bytes;
}

// ---------------------------------------------------------------- splicer

namespace {

// The object number of a line "N 0 obj", or -1.
int ObjectStart(const std::string& line) {
    int number = 0;
    const char* end = line.data() + line.size();
    const auto [rest, error] = std::from_chars(line.data(), end, number);
    if (error != std::errc() || rest == line.data() || number <= 0) return -1;
    return std::string_view(rest, static_cast<std::size_t>(end - rest)) == " 0 obj" ? number : -1;
}

// The stand-in colour a form's content strokes in (the operands of its
// first RG), or 0 where it has none.
std::uint32_t StandInColour(const std::string& data) {
    std::string text(4096, '\0');
    uLongf size = text.size();
    if (uncompress(reinterpret_cast<Bytef*>(text.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                   static_cast<uLong>(data.size())) != Z_OK)
        return 0;
    text.resize(size);
    std::istringstream tokens(text);
    std::vector<std::string> operands;
    for (std::string token; tokens >> token;) {
        if (token == "RG") {
            if (operands.size() < 3) return 0;
            std::uint32_t colour = 0;
            for (int part = 0; part < 3; ++part) {
                const double value = std::stod(operands[operands.size() - 3 + static_cast<std::size_t>(part)]);
                colour |= static_cast<std::uint32_t>(std::lround(value * 255)) << (8 * part);
            }
            return colour;
        }
        operands.push_back(token);
    }
    return 0;
}

// The number in "/Length N 0 R" of an object's dictionary, or -1.
int LengthObject(const std::string& head) {
    const std::size_t at = head.find("/Length ");
    if (at == std::string::npos) return -1;
    std::istringstream rest(head.substr(at + 8));
    int number = 0, generation = 0;
    std::string reference;
    if (!(rest >> number >> generation >> reference) || reference != "R") return -1;
    return number;
}

[[noreturn]] void Unexpected(const char* what) { throw std::logic_error(std::string("PDF forms: ") + what); }

}  // namespace

StandIn FormSplicer::Add(std::vector<unsigned char> content) {
    if (next_ > 0xFFFFFFu) Unexpected("too many stand-ins");
    const std::uint32_t colour = next_++;
    contents_.emplace(colour, std::move(content));
    return {colour};
}

void FormSplicer::Emit(const char* data, std::size_t length) {
    if (length == 0) return;
    output_(reinterpret_cast<const unsigned char*>(data), length);
    written_ += length;
}

void FormSplicer::Write(const unsigned char* data, std::size_t length) {
    held_.append(reinterpret_cast<const char*>(data), length);
    while (Step()) {
    }
}

// Takes what it can of held_; false when it needs more bytes.
bool FormSplicer::Step() {
    switch (state_) {
        case State::Tail:
            return false;  // kept whole for Finish
        case State::Pass:
        case State::Capture:
            return Body();
        case State::Text:
        case State::Head: {
            const std::size_t end = held_.find('\n');
            if (end == std::string::npos) return false;
            const std::string line = held_.substr(0, end);
            held_.erase(0, end + 1);
            return state_ == State::Text ? TextLine(line) : HeadLine(line);
        }
    }
    return false;
}

bool FormSplicer::TextLine(const std::string& line) {
    const int number = ObjectStart(line);
    if (number > 0) {
        offsets_[number] = written_;
        object_ = number;
        head_ = line + '\n';
        state_ = State::Head;
        return true;
    }
    if (line == "xref") {
        held_.insert(0, "xref\n");
        state_ = State::Tail;
        return false;
    }
    Emit(line + '\n');
    return true;
}

bool FormSplicer::HeadLine(const std::string& line) {
    if (line == "endobj") {
        const auto length = lengths_.find(object_);
        if (length != lengths_.end()) {
            Emit(std::to_string(object_) + " 0 obj\n   " + std::to_string(length->second) + "\nendobj\n");
            lengths_.erase(length);
        } else {
            Emit(head_ + "endobj\n");
        }
        state_ = State::Text;
        return true;
    }
    if (line == "stream") {
        head_ += "stream\n";
        if (head_.find("/Subtype /Form") != std::string::npos) {
            state_ = State::Capture;
        } else {
            Emit(head_);
            state_ = State::Pass;
        }
        return true;
    }
    head_ += line + '\n';
    return true;
}

// A stream's bytes up to "endstream": passed on, or for a form held whole
// and replaced where it is a stand-in's.
bool FormSplicer::Body() {
    static constexpr char End[] = "endstream";
    constexpr std::size_t EndLength = sizeof End - 1;
    const std::size_t end = held_.find(End);
    if (end == std::string::npos) {
        // Passed on but for what could begin the word.
        if (state_ == State::Pass && held_.size() > EndLength) {
            const std::size_t keep = EndLength - 1;
            Emit(held_.data(), held_.size() - keep);
            held_.erase(0, held_.size() - keep);
        }
        return false;
    }
    if (state_ == State::Capture && Replace(held_.substr(0, end))) {
        // cairo's stream and its line feed before the word have gone.
    } else {
        if (state_ == State::Capture) Emit(head_);
        Emit(held_.data(), end + EndLength);
    }
    held_.erase(0, end + EndLength);
    state_ = State::Text;
    return true;
}

// Writes the stand-in's form with its content in place of the stream's
// bytes (which end with cairo's line feed); false, writing nothing, where
// the form is no stand-in's.
bool FormSplicer::Replace(const std::string& bytes) {
    const std::uint32_t colour = StandInColour(bytes.substr(0, bytes.size() - (bytes.ends_with('\n') ? 1 : 0)));
    const auto content = contents_.find(colour);
    if (colour == 0 || content == contents_.end()) return false;
    const int lengthObject = LengthObject(head_);
    if (lengthObject < 0 || offsets_.count(lengthObject)) Unexpected("a stand-in's length comes before it");
    lengths_[lengthObject] = content->second.size();
    Emit(head_);
    Emit(reinterpret_cast<const char*>(content->second.data()), content->second.size());
    Emit("\nendstream");
    contents_.erase(content);
    return true;
}

void FormSplicer::Finish() {
    if (state_ != State::Tail) Unexpected("no cross-reference table");
    if (!contents_.empty()) Unexpected("a stand-in's form never came");
    if (!lengths_.empty()) Unexpected("a stand-in's length never came");
    // "xref", "0 N", N entries of 20 bytes, then the trailer.
    std::istringstream table(held_);
    std::string word;
    int first = -1, count = -1;
    if (!(table >> word >> first >> count) || word != "xref" || first != 0 || count <= 0) Unexpected("xref");
    std::size_t at = held_.find('\n', held_.find('\n') + 1) + 1;
    constexpr std::size_t EntryLength = 20;
    if (at == 0 || held_.size() < at + EntryLength * static_cast<std::size_t>(count)) Unexpected("xref entries");
    const std::uint64_t xref = written_;
    std::string out = "xref\n0 " + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i, at += EntryLength) {
        const auto offset = offsets_.find(i);
        if (offset == offsets_.end()) {
            out.append(held_, at, EntryLength);  // the free head, or an object never written
        } else {
            char entry[EntryLength + 1];
            std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(offset->second));
            out.append(entry, EntryLength);
        }
    }
    const std::size_t trailer = held_.find("trailer", at);
    const std::size_t start = held_.find("startxref", at);
    if (trailer != at || start == std::string::npos) Unexpected("trailer");
    out.append(held_, trailer, start - trailer);
    out += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
    held_.clear();
    Emit(out);
}

}  // namespace maze::cairo
