// Arrays whose elements are left unset until written, for buffers that are
// filled before they are read.
#pragma once

#include <cstddef>
#include <memory>

namespace maze {

// An array of count elements of T, default-initialised: for bytes and other
// plain types nothing is written first. Not every standard library has
// std::make_unique_for_overwrite yet (emscripten's libc++ lacks it).
template <class T>
std::unique_ptr<T[]> MakeUnsetArray(std::size_t count) {
    return std::unique_ptr<T[]>(new T[count]);
}

}  // namespace maze
