// The language of the words a run prints on its pages, and its choice from
// the locale.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace maze {

enum class Language { Japanese, English };

// "ja" or "en", or nothing for another text.
std::optional<Language> LanguageByName(std::string_view name);

// The language of messages as gettext finds it: the locale from LC_ALL,
// LC_MESSAGES or LANG, the first one set; when that is C or POSIX (or none
// is set), Japanese, the tool's own language, and LANGUAGE is not read, as
// gettext does not read it then. Otherwise the first entry of LANGUAGE's
// list that is Japanese or English, else the locale's own language:
// Japanese for "ja...", English for any other. variable(name) gives an
// environment variable, nullptr when it is not set.
Language LanguageFromLocale(const std::function<const char*(const char*)>& variable);

// The same from this process's environment.
Language LanguageFromEnvironment();

}  // namespace maze
