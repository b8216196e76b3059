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

EFCreateError::EFCreateError(const std::string& fileName, const std::string& reason)
    : std::runtime_error(Format("ファイル %s を作成できません", fileName)), fileName_(fileName), reason_(reason) {}

EWriteError::EWriteError(const std::string& fileName, const std::string& reason)
    : std::runtime_error("ストリームへの書き込みエラー"), fileName_(fileName), reason_(reason) {}

EMazeTooLarge::EMazeTooLarge(int rows, int columns)
    : std::length_error(std::to_string(rows) + " 行 × " + std::to_string(columns) +
                        " 列の迷路はメタファイルの 16 ビットの座標に収まりません") {}

EMazeTooLarge::EMazeTooLarge(int rows, int columns, const std::string& reason)
    : std::length_error(std::to_string(rows) + " 行 × " + std::to_string(columns) + " 列の迷路は大きすぎます: " +
                        reason) {}

EMazeOutOfMemory::EMazeOutOfMemory(int rows, int columns)
    : std::runtime_error("メモリが足りないため " + std::to_string(rows) + " 行 × " + std::to_string(columns) +
                         " 列の迷路を作成できません"),
      rows_(rows),
      columns_(columns) {}

EExecutableFolderUnknown::EExecutableFolderUnknown()
    : std::runtime_error("実行ファイルのフォルダが分からないため、迷路を保存できません") {}

}  // namespace maze
