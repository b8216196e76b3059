/*
 * Supplies the spinner arithmetic, title text, error text and screen measures that the windows
 * share, without calling a toolkit. The title path runs from the executable's path through
 * DeriveTitle, which decodes each character, lowers it and encodes it again only when it changed.
 * Spinner reads go through ParseWholeDecimal and then a range check, while steps work on the
 * position alone. The functions here keep no state between calls.
 */
#include "windowrules.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <utility>

#include "maze/platform.h"
#include "maze/run.h"

namespace {

// Decodes one UTF-8 sequence at text[i], advancing i; a malformed byte stands
// for itself, so that no input is lost.
char32_t DecodeUtf8(const std::string& text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // Plain ASCII, a stray continuation byte and a sequence cut off by the end of the text all
    // consume exactly one byte, so the caller's loop moves forward.
    if (length <= 1 || i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return lead;
    }
    // Keeps the lead byte's payload bits. For E3 82 A2 the mask is 0x0F, giving 3, then 0xC2, then
    // U+30A2.
    char32_t c = lead & (0x7Fu >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return lead;
        }
        c = (c << 6) | (next & 0x3Fu);
    }
    i += static_cast<std::size_t>(length);
    return c;
}

void EncodeUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The lower case of the letters a file name is likely to hold: Latin (with
// Latin-1 and Latin Extended-A), Greek, Cyrillic and the full-width Latin
// letters of Japanese text. Everything else, kana and kanji among it, has no
// case and stays.
char32_t ToLower(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x178 &&
        c != 0x17F) {
        // Pairs of capital and small letter; the pairing shifts by one between
        // U+0139 and U+0148 and again from U+0179.
        const bool oddPairs = (c >= 0x139 && c <= 0x148) || c >= 0x179;
        // U+0100 is even outside the shifted ranges and becomes U+0101; U+0139 is odd inside one
        // and becomes U+013A. Small letters fail the test and stay.
        return (c % 2 == 0) != oddPairs ? c + 1 : c;
    }
    // This capital's small letter lies back in Latin-1, so no pairing rule reaches it.
    if (c == 0x178) return 0xFF;
    if ((c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;
    return c;
}

}  // namespace

std::string DeriveTitle(const std::string& executablePath) {
    const std::size_t separator = executablePath.find_last_of(maze::PathSeparator);
    std::string name = separator == std::string::npos ? executablePath : executablePath.substr(separator + 1);
    // Cutting after the directories are gone keeps a dot in a folder name from ending the title:
    // "My.App.exe" gives "My", and ".exe" gives an empty name.
    name = name.substr(0, name.find('.'));
    std::size_t i = 0;
    // The first character stays as it is.
    if (i < name.size()) DecodeUtf8(name, i);
    std::string title = name.substr(0, i);
    while (i < name.size()) {
        const std::size_t start = i;
        const char32_t c = DecodeUtf8(name, i);
        const char32_t lower = ToLower(c);
        if (lower == c)
            title.append(name, start, i - start);  // unchanged, malformed bytes included
        else
            EncodeUtf8(lower, title);
    }
    return title;
}

std::string ApplicationTitle() {
    const std::optional<std::string> path = maze::FindExecutablePath();
    std::string title = path ? DeriveTitle(*path) : std::string();
    return title.empty() ? FallbackTitle : title;
}

std::string FormatErrorText(const std::string& text) {
    // Without the unsigned casts, bytes from 0x80 up would compare as negative where char is
    // signed. "Failed" gains a period, "Failed!" does not, and "Why?" becomes "Why?.".
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) return text + ".";
    return text;
}

// The pointer must hold an exception, since rethrowing a null one is undefined.
std::string ErrorBoxText(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        return FormatErrorText(e.what());
    } catch (...) {
        return FormatErrorText("Unknown error");
    }
}

std::optional<int> ParseWholeDecimal(std::u16string_view text) {
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        // Growth stops once the value passes INT_MAX, so long long cannot overflow, yet the loop
        // still checks the remaining characters for non-digits.
        if (value <= INT_MAX) value = value * 10 + (c - u'0');
    }
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

std::int16_t ReadPosition(std::u16string_view fieldText, std::int16_t position, const SpinnerRange& range) {
    const std::optional<int> typed = ParseWholeDecimal(fieldText);
    // With a range of 10 to 100, "5" leaves the position alone and "042" gives 42. The bounds are
    // 16-bit, so the cast loses nothing.
    if (typed && *typed >= range.min && *typed <= range.max) return static_cast<std::int16_t>(*typed);
    return position;
}

std::int16_t StepPosition(std::int16_t position, int direction, const SpinnerRange& range) {
    // Computed as int, so a step past 32767 is still seen as beyond max. In a wrapping range of 10
    // to 100, 100 steps up to 10 and 10 steps down to 100.
    int to = position + (direction > 0 ? 1 : -1);
    if (to > range.max) to = range.wrap ? range.min : range.max;
    if (to < range.min) to = range.wrap ? range.max : range.min;
    return static_cast<std::int16_t>(to);
}

maze::ReferenceDevice MakeReferenceDevice(int widthMm, int heightMm, int widthPixels, int heightPixels) {
    // One unknown measure discards all four, so real and default values are not mixed.
    if (widthMm <= 0 || heightMm <= 0 || widthPixels <= 0 || heightPixels <= 0) return {};
    return {widthMm, heightMm, widthPixels, heightPixels};
}
