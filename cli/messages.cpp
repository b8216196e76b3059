/*
 * Turns the Japanese texts of the code into the user's language through gettext catalogues held in
 * memory. ChooseLanguage settles on a name, SetLanguage maps it to a reader kept in active, and
 * Text looks originals up there, also on behalf of FormatText and ErrorText. A text with no
 * translation comes out as written. The current language is process-wide state without a lock, so
 * it has to be set before other threads ask for texts.
 */
#include "messages.h"

#include <algorithm>
#include <cstdlib>

#include "maze/errors.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace mazegen {

namespace {

constexpr std::uint32_t MoMagic = 0x950412de;
// Magic, revision, count, the offsets of the two string tables.
constexpr std::size_t MoHeaderSize = 5 * 4;

std::uint32_t Get32(std::span<const unsigned char> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Whether each string of the table lies within the bytes with its closing NUL.
bool TableFits(std::span<const unsigned char> mo, std::uint32_t table, std::uint32_t count) {
    // Divides what is left by the 8 bytes of an entry, since multiplying the count could overflow:
    // a table at 28 of 100 bytes has room for 72 / 8 = 9 entries. The first test keeps the
    // subtraction from wrapping.
    if (table > mo.size() || (mo.size() - table) / 8 < count) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t length = Get32(mo, table + 8 * std::size_t{i});
        const std::uint64_t offset = Get32(mo, table + 8 * std::size_t{i} + 4);
        // The sum is made in 64 bits and so cannot wrap. Five bytes at 95 of 100 are refused,
        // because their NUL would lie at index 100.
        if (offset + length >= mo.size() || mo[static_cast<std::size_t>(offset + length)] != 0) return false;
    }
    return true;
}

bool IsPlainLocale(std::string_view locale) {
    return locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

// The language mazegen speaks that a locale or LANGUAGE entry names:
// "en_GB.UTF-8@euro" as en_GB, else as en; empty for none.
std::string_view SpokenLanguage(std::string_view entry) {
    const std::string_view territory = entry.substr(0, entry.find_first_of(".@"));
    const std::string_view language = territory.substr(0, territory.find('_'));
    // Returns the name out of the list and not a piece of the entry, so the result does not depend
    // on the environment's memory.
    for (const std::string_view name : LanguageNames()) {
        if (name == territory || name == language) return name;
    }
    return {};
}

const Translations* active = nullptr;
std::string_view activeLanguage = OwnLanguage;

const Translations* TranslationsOf(std::string_view language) {
    // One reader for each catalogue, made on first use.
    static const std::vector<Translations> readers = [] {
        std::vector<Translations> list;
        for (const Catalogue& catalogue : Catalogues()) list.emplace_back(catalogue.bytes);
        return list;
    }();
    const std::span<const Catalogue> catalogues = Catalogues();
    for (std::size_t i = 0; i < catalogues.size(); ++i) {
        // The readers were made in the order of Catalogues(), so the same index serves both. The
        // static list does not change afterwards, and the pointer stays good.
        if (catalogues[i].language == language) return &readers[i];
    }
    return nullptr;
}

#ifdef _WIN32
// The user's interface language as a locale name in the POSIX form, "en_US".
std::string UserInterfaceLanguage() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    // Failure gives an empty name, which ChooseLanguage takes as no locale.
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) == 0)
        return {};
    std::string text;
    // Locale names are ASCII.
    for (const wchar_t* c = name; *c != L'\0'; ++c) text += *c == L'-' ? '_' : static_cast<char>(*c);
    return text;
}
#endif

}  // namespace

// Sets the members after the last check, so refused bytes leave count_ at 0 and nothing is read
// from them later. The span is kept, not copied: the bytes must outlive the object.
Translations::Translations(std::span<const unsigned char> mo) {
    if (mo.size() < MoHeaderSize || Get32(mo, 0) != MoMagic) return;
    const std::uint32_t count = Get32(mo, 8);
    const std::uint32_t originals = Get32(mo, 12);
    const std::uint32_t translations = Get32(mo, 16);
    if (!TableFits(mo, originals, count) || !TableFits(mo, translations, count)) return;
    mo_ = mo;
    count_ = count;
    originals_ = originals;
    translations_ = translations;
}

// Checks nothing itself; the constructor has proved both tables for indexes below count_.
std::string_view Translations::String(std::uint32_t table, std::uint32_t index) const {
    const std::size_t entry = table + 8 * std::size_t{index};
    return {reinterpret_cast<const char*>(mo_.data()) + Get32(mo_, entry + 4), Get32(mo_, entry)};
}

std::optional<std::string_view> Translations::Find(std::string_view original) const {
    // msgfmt sorts the originals by their bytes.
    std::uint32_t low = 0;
    // The search covers low up to but not including high: with 5 entries it tries 2, then 4 if the
    // text sorts later. string_view compares characters as unsigned bytes, as the sorting did.
    std::uint32_t high = count_;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const std::string_view candidate = String(originals_, middle);
        if (candidate == original) return String(translations_, middle);
        if (candidate < original)
            low = middle + 1;
        else
            high = middle;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string_view, std::string_view>> Translations::Entries() const {
    std::vector<std::pair<std::string_view, std::string_view>> entries;
    for (std::uint32_t i = 0; i < count_; ++i) entries.emplace_back(String(originals_, i), String(translations_, i));
    return entries;
}

std::vector<std::string_view> LanguageNames() {
    std::vector<std::string_view> names{OwnLanguage};
    for (const Catalogue& catalogue : Catalogues()) names.push_back(catalogue.language);
    return names;
}

std::string_view ChooseLanguage(const std::function<const char*(const char*)>& variable,
                                std::string_view systemLanguage) {
    // An unset variable and an empty one come out alike; a string_view must not be made from
    // nullptr.
    const auto value = [&](const char* name) {
        const char* text = variable(name);
        return text ? std::string_view(text) : std::string_view();
    };
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = value(name);
        if (!locale.empty()) break;
    }
    if (locale.empty()) locale = systemLanguage;
    if (IsPlainLocale(locale)) return OwnLanguage;
    std::string_view list = value("LANGUAGE");
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        // Unknown and empty entries are passed over: in "xx::en" the third entry is still tried.
        if (const std::string_view spoken = SpokenLanguage(list.substr(0, colon)); !spoken.empty()) return spoken;
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    const std::string_view spoken = SpokenLanguage(locale);
    return spoken.empty() ? OwnLanguage : spoken;
}

std::string_view LanguageFromEnvironment() {
#ifdef _WIN32
    static const std::string system = UserInterfaceLanguage();
#else
    static const std::string system;
#endif
    return ChooseLanguage([](const char* name) { return std::getenv(name); }, system);
}

void SetLanguage(std::string_view language) {
    active = TranslationsOf(language);
    // Keeps the view itself, so the characters behind language must last as long as the setting.
    // An unknown language sets OwnLanguage.
    activeLanguage = active ? language : OwnLanguage;
}

std::string_view CurrentLanguage() { return activeLanguage; }

const char* Text(const char* original) {
    if (!active) return original;
    // A translation ends in the NUL the catalogue keeps after it.
    const std::optional<std::string_view> translation = active->Find(original);
    // An empty translation counts as missing, or the user would see a blank message.
    return translation && !translation->empty() ? translation->data() : original;
}

std::string FormatText(const char* original, std::initializer_list<std::string_view> arguments) {
    // The catalogue's compiler has checked that each placeholder of a
    // translation names an argument the original has.
    const std::vector<std::string> values(arguments.begin(), arguments.end());
    return maze::FillIn(Text(original), values);
}

std::string Text(const maze::Message& message) {
    return message.Text([](const char* original) { return Text(original); });
}

std::string ErrorText(const std::exception& error) {
    const auto* own = dynamic_cast<const maze::Error*>(&error);
    if (!own) return error.what();
    const std::string text = Text(own->FullMessage());
    return *own->Reason() == '\0' ? text : text + " (" + own->Reason() + ")";
}

}  // namespace mazegen
