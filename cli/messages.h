// mazegen's messages in its user's language. The texts in the code are
// Japanese, the tool's own language; each other language is a compiled
// catalogue of translations that the build embeds (cli/po/LANG.po).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "maze/message.h"

namespace mazegen {

// The language of the texts written in the code.
inline constexpr std::string_view OwnLanguage = "ja";

// One compiled catalogue (a GNU .mo file) and the language it translates into.
struct Catalogue {
    std::string_view language;
    std::span<const unsigned char> bytes;
};

// The catalogues the build embedded, from the .po files beside the sources.
std::span<const Catalogue> Catalogues();

// Looks up translations in the bytes of a .mo file, which lists its original
// texts in sorted order. Bytes that are not a whole .mo file make an empty
// catalogue.
class Translations {
public:
    explicit Translations(std::span<const unsigned char> mo);

    // The translation of the text, or nothing where the catalogue has none.
    std::optional<std::string_view> Find(std::string_view original) const;
    // The pairs of original and translation, the catalogue's header (whose
    // original is empty) included.
    std::vector<std::pair<std::string_view, std::string_view>> Entries() const;

private:
    std::string_view String(std::uint32_t table, std::uint32_t index) const;

    std::span<const unsigned char> mo_;
    std::uint32_t count_ = 0;
    std::uint32_t originals_ = 0;
    std::uint32_t translations_ = 0;
};

// The languages mazegen speaks: its own first, then each catalogue's.
std::vector<std::string_view> LanguageNames();

// The language of messages as gettext chooses it. The locale is the first of
// LC_ALL, LC_MESSAGES and LANG that is set, else systemLanguage (on Windows
// the user's interface language, "en-US"). No locale, C or POSIX means the
// texts as written, and LANGUAGE is not read. Otherwise each entry of
// LANGUAGE's colon-separated list in turn, else the locale itself: the first
// that mazegen speaks, tried by language and territory ("en_GB"), then by
// language alone ("en"); none of them gives the texts as written.
// variable(name) gives an environment variable, nullptr when it is not set.
std::string_view ChooseLanguage(const std::function<const char*(const char*)>& variable,
                                std::string_view systemLanguage = {});

// The same from this process's environment and, on Windows, the user's
// interface language.
std::string_view LanguageFromEnvironment();

// Sets the language of Text: OwnLanguage or a catalogue's.
void SetLanguage(std::string_view language);
std::string_view CurrentLanguage();

// The text in the current language.
const char* Text(const char* original);

// The text in the current language with the arguments in place of its
// positional placeholders: %1$s is the first argument, %% a percent sign.
std::string FormatText(const char* original, std::initializer_list<std::string_view> arguments);

// A message of the core in the current language.
std::string Text(const maze::Message& message);

// An error in the current language: a core's error by its full message,
// with the system's reason after it, "... (No such file or directory)";
// any other by its what().
std::string ErrorText(const std::exception& error);

template <class First, class... Rest>
std::string Text(const char* original, const First& first, const Rest&... rest) {
    return FormatText(original, {std::string_view(first), std::string_view(rest)...});
}

}  // namespace mazegen
