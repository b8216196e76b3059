// Errors that a creation run can meet. Each carries its message for the
// user, in the tool's own language with its arguments apart, which a front
// end shows as it stands (what()) or translates; what the system said is
// kept apart from it, in the system's own words.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "maze/message.h"

namespace maze {

// The errors' common part. Copied without throwing, as an exception must
// be: what it holds is shared.
class Error : public std::runtime_error {
public:
    explicit Error(Message message, const std::string& reason = {});

    // The message; what() is its text as written.
    const Message& UserMessage() const noexcept { return details_->message; }
    // The message with everything the error knows, for a front end whose
    // texts are its own; by default the message.
    virtual Message FullMessage() const { return details_->message; }
    // Why the system refused, e.g. "No such file or directory"; empty when
    // no reason is known.
    const char* Reason() const noexcept { return details_->reason.c_str(); }

private:
    struct Details {
        Message message;
        std::string reason;
    };
    std::shared_ptr<const Details> details_;
};

// A file could not be created: "ファイル %1$s を作成できません", the file's
// name in place.
class EFCreateError : public Error {
public:
    explicit EFCreateError(const std::string& fileName, const std::string& reason = {});

    // The file that could not be created.
    const char* FileName() const noexcept { return fileName_.what(); }

private:
    std::runtime_error fileName_;  // copied without throwing, unlike a std::string
};

// A write to an open file failed (a full disk, say), or the file could not
// be closed or found at its name afterwards. The message is the same for
// every file, "ストリームへの書き込みエラー"; the full message names the
// file, "ファイル %1$s に書き込めません", where it is known.
class EWriteError : public Error {
public:
    explicit EWriteError(const std::string& fileName, const std::string& reason = {});

    // The file being written; empty when not known.
    const char* FileName() const noexcept { return fileName_.what(); }
    Message FullMessage() const override;

private:
    std::runtime_error fileName_;
};

// A maze too large for the file format: by default for the metafile's
// 16-bit coordinates, else for the format's reason, whose message the
// error's message holds ("3000 行 × 3000 列の迷路は大きすぎます: 3000 ×
// 3000 の迷路は 1 辺が 2184 セルを超えます").
class EMazeTooLarge : public Error {
public:
    EMazeTooLarge(int rows, int columns);
    EMazeTooLarge(int rows, int columns, const Message& reason);
};

// The memory for a maze of this size could not be had.
class EMazeOutOfMemory : public Error {
public:
    EMazeOutOfMemory(int rows, int columns);

    // The maze's size.
    int Rows() const noexcept { return rows_; }
    int Columns() const noexcept { return columns_; }

private:
    int rows_;
    int columns_;
};

// No maze of the rating came of the carvings a rated maze may take
// (MaxCarvings): "12 × 10 の迷路を 1000 回掘っても難しさ 3 になりませんでした…",
// the size columns × rows as the options give it.
class ERatingNotFound : public Error {
public:
    ERatingNotFound(int rows, int columns, int rating, int carvings);
};

// The system cannot say where the running executable is, so the folder
// beside it, where the window writes its mazes, is unknown.
class EExecutableFolderUnknown : public Error {
public:
    EExecutableFolderUnknown();
};

}  // namespace maze
