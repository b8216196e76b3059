// Errors that a creation run can meet. Their texts are shown to the user as
// they stand.
#pragma once

#include <stdexcept>
#include <string>

namespace maze {

// A file could not be created; the text names the file. The system's reason
// is kept apart, so that the text stays the same whatever the system says.
class EFCreateError : public std::runtime_error {
public:
    explicit EFCreateError(const std::string& fileName, const std::string& reason = {});

    // The file that could not be created, for a text of another language.
    const char* FileName() const noexcept { return fileName_.what(); }
    // Why the system refused, e.g. "No such file or directory"; empty when
    // no reason is known.
    const char* Reason() const noexcept { return reason_.what(); }

private:
    std::runtime_error fileName_;  // copied without throwing, unlike a std::string
    std::runtime_error reason_;
};

// A write to an open file failed (a full disk, say), or the file could not
// be closed or found at its name afterwards. The text is the same for every
// file; the file's name and the system's reason are kept apart.
class EWriteError : public std::runtime_error {
public:
    explicit EWriteError(const std::string& fileName, const std::string& reason = {});

    // The file being written; empty when not known.
    const char* FileName() const noexcept { return fileName_.what(); }
    // Why the system refused, e.g. "No space left on device"; empty when no
    // reason is known.
    const char* Reason() const noexcept { return reason_.what(); }

private:
    std::runtime_error fileName_;  // copied without throwing, unlike a std::string
    std::runtime_error reason_;
};

// A maze too large for the file format: by default for the metafile's
// 16-bit coordinates, else for the reason given ("3000 × 3000 の迷路は 1 辺が
// 2184 セルを超えます").
class EMazeTooLarge : public std::length_error {
public:
    EMazeTooLarge(int rows, int columns);
    EMazeTooLarge(int rows, int columns, const std::string& reason);
};

// The memory for a maze of this size could not be had.
class EMazeOutOfMemory : public std::runtime_error {
public:
    EMazeOutOfMemory(int rows, int columns);

    // The maze's size, for a text of another language.
    int Rows() const noexcept { return rows_; }
    int Columns() const noexcept { return columns_; }

private:
    int rows_;
    int columns_;
};

// The system cannot say where the running executable is, so the folder
// beside it, where the window writes its mazes, is unknown.
class EExecutableFolderUnknown : public std::runtime_error {
public:
    EExecutableFolderUnknown();
};

}  // namespace maze
