// The language of the words a run prints on its pages. The console tool
// chooses it together with the language of its messages.
#pragma once

#include <optional>
#include <string_view>

namespace maze {

enum class Language { Japanese, English };

// "ja" or "en", or nothing for another text.
std::optional<Language> LanguageByName(std::string_view name);

}  // namespace maze
