// A 64-bit FNV-1a hash of bytes: a golden file held in a test by sixteen hex
// digits, when its bytes are too many to write out.
#pragma once

#include <cstdint>
#include <span>

namespace test {

inline std::uint64_t Fnv1a(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = 0xCBF29CE484222325;
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001B3;
    return hash;
}

}  // namespace test
