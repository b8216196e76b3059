/*
 * Builds the exceptions the maze code throws, each turning its arguments into a translatable
 * message with numbered placeholders. The derived constructors hand that message to Error, which
 * keeps both its plain text and the message itself.
 */
#include "maze/errors.h"

namespace maze {

// The base is initialised before details_, so Text() is read before the message is moved from. The
// details are shared and const, so copies of the exception point to one object.
Error::Error(Message message, const std::string& reason)
    : std::runtime_error(message.Text()), details_(std::make_shared<const Details>(Details{std::move(message), reason})) {}

EFCreateError::EFCreateError(const std::string& fileName, const std::string& reason)
    : Error(Message("ファイル %1$s を作成できません", {fileName}), reason), fileName_(fileName) {}

EWriteError::EWriteError(const std::string& fileName, const std::string& reason)
    : Error(Message("ストリームへの書き込みエラー"), reason), fileName_(fileName) {}

// With an empty file name the general stream message stands, as there is no file to name.
Message EWriteError::FullMessage() const {
    if (*FileName() == '\0') return UserMessage();
    return Message("ファイル %1$s に書き込めません", {FileName()});
}

EMazeTooLarge::EMazeTooLarge(int rows, int columns)
    : Error(Message("%1$s 行 × %2$s 列の迷路はメタファイルの 16 ビットの座標に収まりません",
                    {std::to_string(rows), std::to_string(columns)})) {}

EMazeTooLarge::EMazeTooLarge(int rows, int columns, const Message& reason)
    : Error(Message("%1$s 行 × %2$s 列の迷路は大きすぎます: %3$s", {std::to_string(rows), std::to_string(columns)},
                    {reason})) {}

EMazeOutOfMemory::EMazeOutOfMemory(int rows, int columns)
    : Error(Message("メモリが足りないため %1$s 行 × %2$s 列の迷路を作成できません",
                    {std::to_string(rows), std::to_string(columns)})),
      rows_(rows),
      columns_(columns) {}

// Columns come first here: 20 rows and 30 columns read 30 × 20.
ERatingNotFound::ERatingNotFound(int rows, int columns, int rating, int carvings)
    : Error(Message("%1$s × %2$s の迷路を %4$s 回掘っても難しさ %3$s になりませんでした。難しさを変えるか、迷路を大きくしてください",
                    {std::to_string(columns), std::to_string(rows), std::to_string(rating), std::to_string(carvings)})) {}

EExecutableFolderUnknown::EExecutableFolderUnknown()
    : Error(Message("実行ファイルのフォルダが分からないため、迷路を保存できません")) {}

}  // namespace maze
