/*
 * Parses a JSON text into a tree of JsonValue by recursive descent and looks up members in it by
 * key. One cursor moves forward through the text: Value picks a parser by the next character, and
 * the object and array parsers call Value again for what they hold. The first thing that breaks
 * the grammar throws a runtime_error giving the cursor's byte position, so no partial tree is
 * returned.
 */
#include "json_reader.h"

#include <charconv>
#include <cstdint>

namespace test {

// A missing key throws instead of being inserted, as std::map's own operator would do. The
// returned reference lives only as long as this value.
const JsonValue& JsonValue::operator[](std::string_view key) const {
    const auto found = Object().find(key);
    if (found == Object().end()) throw std::out_of_range("no key \"" + std::string(key) + "\"");
    return found->second;
}

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Only white space may follow the value: "1 2" fails at byte 2.
    JsonValue Whole() {
        JsonValue value = Value();
        Space();
        if (at_ != text_.size()) Fail("text after the value");
        return value;
    }

private:
    // The position is the cursor's, which in strings has often already passed the offending
    // character.
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("JSON at byte " + std::to_string(at_) + ": " + what);
    }
    void Space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    // White space is skipped even when the answer is false, so a failed Take can still move the
    // cursor.
    bool Take(char c) {
        Space();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    void Expect(char c) {
        if (!Take(c)) Fail(std::string("expected '") + c + "'");
    }
    // What follows the word is not looked at: "truex" gives true here, and the caller then fails
    // on the x.
    bool Word(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    JsonValue Value() {
        Space();
        if (at_ == text_.size()) Fail("expected a value");
        const char c = text_[at_];
        if (c == '{') return {Object()};
        if (c == '[') return {Array()};
        if (c == '"') return {String()};
        if (Word("true")) return {true};
        if (Word("false")) return {false};
        if (Word("null")) return {nullptr};
        // Whatever starts no other kind of value ends up here, and Number reports it when it finds
        // no digit.
        return {Number()};
    }

    JsonObject Object() {
        Expect('{');
        JsonObject object;
        // The empty object is settled before the loop, so a comma must be followed by another key
        // and {"a":1,} fails.
        if (Take('}')) return object;
        do {
            Space();
            std::string key = String();
            Expect(':');
            // std::move only casts, so the key is still whole while Value() runs; emplace reports
            // false for a key already there.
            if (!object.emplace(std::move(key), Value()).second) Fail("a key twice");
        } while (Take(','));
        Expect('}');
        return object;
    }

    JsonArray Array() {
        Expect('[');
        JsonArray array;
        if (Take(']')) return array;
        // After a comma a value is required, so [1,] fails at the bracket.
        do array.push_back(Value());
        while (Take(','));
        Expect(']');
        return array;
    }

    // Skips no white space itself; the cursor must already stand on the opening quote.
    std::string String() {
        if (at_ >= text_.size() || text_[at_] != '"') Fail("expected a string");
        ++at_;
        std::string out;
        while (true) {
            if (at_ >= text_.size()) Fail("unterminated string");
            const char c = text_[at_++];
            if (c == '"') return out;
            // Where char is signed, UTF-8 bytes from 0x80 up are negative and would count as
            // control characters without the cast.
            if (static_cast<unsigned char>(c) < 0x20) Fail("a control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) Fail("unterminated escape");
            const char e = text_[at_++];
            switch (e) {
                case '"': case '\\': case '/': out += e; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned code = 0;
                    const auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16);
                    if (error != std::errc() || end != text_.data() + at_ + 4) Fail("a bad \\u escape");
                    at_ += 4;
                    // Up to 0x7F a code is a single byte of UTF-8, so 0x41 can be appended
                    // directly as "A".
                    if (code >= 0x80) Fail("a \\u escape beyond ASCII, which the maze's files never need");
                    out += static_cast<char>(code);
                    break;
                }
                default: Fail("a bad escape");
            }
        }
    }

    double Number() {
        // JSON's grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
        const std::size_t start = at_;
        // Returns how many digits it passed, so 0 means that a required digit is absent.
        const auto digits = [&] {
            const std::size_t from = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
            return at_ - from;
        };
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        // A leading zero stands alone: in "012" the number ends after the 0 and the caller fails
        // on the rest.
        if (at_ < text_.size() && text_[at_] == '0') {
            ++at_;
        } else if (digits() == 0) {
            Fail("expected a value");
        }
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            if (digits() == 0) Fail("a number without digits after its point");
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
            if (digits() == 0) Fail("a number without digits in its exponent");
        }
        double value = 0;
        // The grammar is checked first because from_chars would also take "inf" and "nan". A
        // number too large for a double, such as 1e999, is reported as an error and fails.
        const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + at_, value);
        if (error != std::errc() || end != text_.data() + at_) Fail("a bad number");
        return value;
    }

    // Only a view, so the caller's text must stay alive while the reader works.
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

JsonValue ReadJson(std::string_view text) { return Reader(text).Whole(); }

}  // namespace test
