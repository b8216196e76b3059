#include "maze/random.h"

namespace maze {

void TRandom::Seed(std::uint64_t seed) {
    // splitmix64 spreads the seed over the whole state, never all zero.
    std::uint64_t x = seed;
    for (auto& word : s_) {
        x += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        word = z ^ (z >> 31);
    }
    bits_ = 0;
    left_ = 0;
}

TRandom& ProcessRandom() {
    static TRandom generator;
    return generator;
}

}  // namespace maze
