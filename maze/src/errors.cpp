#include "maze/errors.h"

#include <string_view>

namespace maze {

namespace {

// Puts the argument in place of the pattern's %s.
std::string Format(std::string_view pattern, const std::string& argument) {
    const auto at = pattern.find("%s");
    std::string text(pattern.substr(0, at));
    text += argument;
    text += pattern.substr(at + 2);
    return text;
}

}  // namespace

EFCreateError::EFCreateError(const std::string& fileName)
    : std::runtime_error(Format("ファイル %s を作成できません", fileName)) {}

EWriteError::EWriteError() : std::runtime_error("ストリームへの書き込みエラー") {}

EMazeTooLarge::EMazeTooLarge(int rows, int columns)
    : std::length_error("maze of " + std::to_string(rows) + " rows and " + std::to_string(columns) +
                        " columns is too large for the metafile's 16-bit coordinates") {}

}  // namespace maze
