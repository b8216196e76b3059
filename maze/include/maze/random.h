// The tool's pseudo-random generator: xoshiro256** seeded through splitmix64.
#pragma once

#include <cstdint>

namespace maze {

class TRandom {
public:
    explicit TRandom(std::uint64_t seed = 0) { Seed(seed); }

    // Resets the state from the seed; equal seeds give equal sequences.
    void Seed(std::uint64_t seed);

    std::uint64_t Next64() {
        const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = Rotl(s_[3], 45);
        return result;
    }

    // A draw from 0 to 3, each equally likely. Draws are taken two bits at a
    // time from one 64-bit output.
    unsigned Draw() {
        if (left_ == 0) {
            bits_ = Next64();
            left_ = 32;
        }
        const unsigned d = static_cast<unsigned>(bits_ & 3u);
        bits_ >>= 2;
        --left_;
        return d;
    }

private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t s_[4] = {};
    std::uint64_t bits_ = 0;
    unsigned left_ = 0;
};

// The one generator of the process, from which MakeMaze draws.
TRandom& ProcessRandom();

}  // namespace maze
