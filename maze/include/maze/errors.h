// Errors that a creation run can meet. Their texts are shown to the user as
// they stand.
#pragma once

#include <stdexcept>
#include <string>

namespace maze {

// A file could not be created; the text names the file.
class EFCreateError : public std::runtime_error {
public:
    explicit EFCreateError(const std::string& fileName);
};

// A write to an open file failed (a full disk, say).
class EWriteError : public std::runtime_error {
public:
    EWriteError();
};

// A maze too large for the 16-bit coordinates of the file format.
class EMazeTooLarge : public std::length_error {
public:
    EMazeTooLarge(int rows, int columns);
};

}  // namespace maze
