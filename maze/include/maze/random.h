// The tool's pseudo-random generator: xoshiro256** seeded through splitmix64.
#pragma once

#include <bit>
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
    // time from one 64-bit output, from the low end up.
    unsigned Draw() {
        if (left_ == 0) Refill();
        const unsigned d = static_cast<unsigned>(bits_ >> std::countr_zero(left_)) & 3u;
        left_ &= left_ - 1;  // that draw is taken
        return d;
    }

    // Makes draws until one lies in the non-empty 4-bit mask (bit d stands
    // for draw d) and returns it. It consumes exactly the draws that repeated
    // Draw() would, discarded ones included, but finds the first acceptable
    // draw in the buffered word at once: which draws would be discarded is
    // random, so testing them one by one costs a mispredicted branch each.
    // The word itself is never shifted; only the set of unread draws shrinks,
    // which keeps the chain from one call to the next short.
    unsigned DrawAmong(unsigned mask) {
        constexpr std::uint64_t lanes = Lanes;
        // All lanes' low bits where the mask holds draw d, else none.
        const std::uint64_t take0 = lanes & (0 - static_cast<std::uint64_t>(mask & 1u));
        const std::uint64_t take1 = lanes & (0 - static_cast<std::uint64_t>((mask >> 1) & 1u));
        const std::uint64_t take2 = lanes & (0 - static_cast<std::uint64_t>((mask >> 2) & 1u));
        const std::uint64_t take3 = lanes & (0 - static_cast<std::uint64_t>((mask >> 3) & 1u));
        for (;;) {
            if (left_ == 0) Refill();
            const std::uint64_t low = bits_ & lanes;
            const std::uint64_t high = (bits_ >> 1) & lanes;
            // Per lane: the mask's bit for the draw, chosen by its low bit,
            // then by its high bit.
            const std::uint64_t even = take0 ^ (low & (take0 ^ take1));
            const std::uint64_t odd = take2 ^ (low & (take2 ^ take3));
            const std::uint64_t accept = (even ^ (high & (even ^ odd))) & left_;
            if (accept != 0) {
                // Taken: the accepted draw and every unread one before it.
                left_ &= ~(accept ^ (accept - 1));
                return static_cast<unsigned>(bits_ >> std::countr_zero(accept)) & 3u;
            }
            left_ = 0;  // every draw left in the word is discarded
        }
    }

    // A whole number from 0 to n - 1, each equally likely, for n of at least
    // 1: the high half of a 64-bit output scaled by n, the few outputs that
    // would favour some values drawn again. It takes whole outputs, apart
    // from the buffered word of 2-bit draws.
    std::uint32_t Below(std::uint32_t n) {
        std::uint64_t product = (Next64() >> 32) * n;
        if (static_cast<std::uint32_t>(product) < n) {
            const std::uint32_t threshold = static_cast<std::uint32_t>(0u - n) % n;
            while (static_cast<std::uint32_t>(product) < threshold) product = (Next64() >> 32) * n;
        }
        return static_cast<std::uint32_t>(product >> 32);
    }

private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    static constexpr std::uint64_t Lanes = 0x5555555555555555ull;  // the low bit of every 2-bit draw

    void Refill() {
        bits_ = Next64();
        left_ = Lanes;
    }

    std::uint64_t s_[4] = {};
    std::uint64_t bits_ = 0;  // the current word of 32 draws
    std::uint64_t left_ = 0;  // the low bit of each draw in bits_ not yet taken
};

// The one generator of the process, from which MakeMaze draws.
TRandom& ProcessRandom();

}  // namespace maze
