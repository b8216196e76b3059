#include "maze/language.h"

#include <cstdlib>
#include <string>

namespace maze {

namespace {

// The language part of a locale or LANGUAGE entry: "ja" of "ja_JP.UTF-8".
std::string_view LanguagePart(std::string_view locale) {
    return locale.substr(0, locale.find_first_of("_.@"));
}

bool IsPlainLocale(std::string_view locale) {
    return locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

}  // namespace

std::optional<Language> LanguageByName(std::string_view name) {
    if (name == "ja") return Language::Japanese;
    if (name == "en") return Language::English;
    return std::nullopt;
}

Language LanguageFromLocale(const std::function<const char*(const char*)>& variable) {
    const auto value = [&](const char* name) -> std::string_view {
        const char* text = variable(name);
        return text ? std::string_view(text) : std::string_view();
    };
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = value(name);
        if (!locale.empty()) break;
    }
    if (locale.empty() || IsPlainLocale(locale)) return Language::Japanese;
    std::string_view list = value("LANGUAGE");
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::optional<Language> language = LanguageByName(LanguagePart(list.substr(0, colon)));
        if (language) return *language;
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return LanguagePart(locale) == "ja" ? Language::Japanese : Language::English;
}

Language LanguageFromEnvironment() {
    return LanguageFromLocale([](const char* name) { return std::getenv(name); });
}

}  // namespace maze
