/*
 * Matches a language's name exactly, case included; any other text gives nullopt.
 */
#include "maze/language.h"

namespace maze {

std::optional<Language> LanguageByName(std::string_view name) {
    if (name == "ja") return Language::Japanese;
    if (name == "en") return Language::English;
    return std::nullopt;
}

}  // namespace maze
