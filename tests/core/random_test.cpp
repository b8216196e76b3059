// The generator: its draws, DrawAmong against a plain draw loop, and the
// spread of its draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "maze/grid.h"
#include "maze/random.h"

namespace {

// The reference: Draw() until the draw lies in the mask.
unsigned DrawLoop(maze::TRandom& random, unsigned mask) {
    for (;;) {
        const unsigned d = random.Draw();
        if ((mask >> d) & 1u) return d;
    }
}

// DrawAmong must return what the loop returns and leave the generator where
// the loop leaves it, so that every later draw agrees too.
TEST(RandomTest, DrawAmongTakesTheDrawsOfADrawLoopForEveryMask) {
    for (unsigned mask = 1; mask <= 15; ++mask) {
        SCOPED_TRACE(testing::Message() << "mask " << mask);
        for (std::uint64_t seed : {0ull, 1ull, 0xDEADBEEFull}) {
            maze::TRandom fast(seed);
            maze::TRandom slow(seed);
            // Far more draws than one 64-bit word holds, so that accepted
            // draws fall at every position of a word and across refills.
            for (int i = 0; i < 2000; ++i) {
                const unsigned d = fast.DrawAmong(mask);
                ASSERT_EQ(d, DrawLoop(slow, mask)) << "draw " << i;
                ASSERT_TRUE((mask >> d) & 1u);
            }
            for (int i = 0; i < 40; ++i) ASSERT_EQ(fast.Draw(), slow.Draw()) << "plain draw " << i << " after";
        }
    }
}

// Masks change from one call to the next during carving, and plain draws
// may come in between.
TEST(RandomTest, DrawAmongMixedWithDrawFollowsTheSameSequence) {
    maze::TRandom chooser(7);
    maze::TRandom fast(42);
    maze::TRandom slow(42);
    for (int i = 0; i < 100000; ++i) {
        const auto pick = static_cast<unsigned>(chooser.Next64() % 17);
        if (pick == 16) {
            ASSERT_EQ(fast.Draw(), slow.Draw()) << "step " << i;
        } else {
            const unsigned mask = pick == 0 ? 8u : pick;  // never the empty mask
            ASSERT_EQ(fast.DrawAmong(mask), DrawLoop(slow, mask)) << "step " << i << ", mask " << mask;
        }
    }
    EXPECT_EQ(fast.Next64(), slow.Next64());
}

// Seeding resets everything: a generator that has been used, seeded again,
// draws what a fresh one seeded alike draws, whether it stopped in the middle
// of a buffered word or not, and through either way of drawing.
TEST(RandomTest, SeedingAUsedGeneratorGivesTheDrawsOfAFreshOne) {
    for (int used : {1, 5, 31, 32, 33, 100}) {
        for (bool masked : {false, true}) {
            SCOPED_TRACE(testing::Message() << used << " draws before, " << (masked ? "DrawAmong" : "Draw"));
            maze::TRandom reseeded(3);
            for (int i = 0; i < used; ++i) reseeded.Draw();
            reseeded.Seed(11);
            maze::TRandom fresh(11);
            for (int i = 0; i < 200; ++i) {
                if (masked) {
                    const unsigned mask = 1u + static_cast<unsigned>(i) % 15u;
                    ASSERT_EQ(reseeded.DrawAmong(mask), fresh.DrawAmong(mask)) << "draw " << i;
                } else {
                    ASSERT_EQ(reseeded.Draw(), fresh.Draw()) << "draw " << i;
                }
            }
            EXPECT_EQ(reseeded.Next64(), fresh.Next64());
        }
    }
}

// The carving through DrawAmong gives the maze that the same draws give
// through Draw() alone.
struct PlainDraws {
    maze::TRandom random;
    unsigned Draw() { return random.Draw(); }
};

TEST(RandomTest, MazeIsTheSameThroughDrawAmongAndThroughDraw) {
    const int sizes[][2] = {{3, 3}, {4, 4}, {10, 10}, {3, 40}, {40, 3}, {57, 91}, {100, 100}};
    for (const auto& size : sizes) {
        for (std::uint64_t seed = 0; seed < 5; ++seed) {
            SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1] << ", seed " << seed);
            maze::TRandom masked(seed);
            PlainDraws plain{maze::TRandom(seed)};
            maze::TMaze a;
            maze::TMaze b;
            maze::MakeMazeWith(a, size[0], size[1], masked);
            maze::MakeMazeWith(b, size[0], size[1], plain);
            ASSERT_TRUE(std::ranges::equal(a.Cells(), b.Cells()));
            EXPECT_EQ(masked.Draw(), plain.random.Draw());
        }
    }
}

TEST(TRandomTest, DrawsAreEvenlySpread) {
    maze::TRandom random(123);
    std::size_t counts[4] = {};
    constexpr std::size_t total = 400000;
    for (std::size_t i = 0; i < total; ++i) {
        const unsigned d = random.Draw();
        ASSERT_LT(d, 4u);
        ++counts[d];
    }
    for (unsigned d = 0; d < 4; ++d) {
        // Within about six standard deviations of a quarter.
        EXPECT_NEAR(static_cast<double>(counts[d]), total / 4.0, 1700.0) << "draw " << d;
    }
    // Successive pairs too: every one of the 16 should come up.
    std::size_t pairs[16] = {};
    for (std::size_t i = 0; i < total; ++i) ++pairs[random.Draw() * 4 + random.Draw()];
    for (unsigned p = 0; p < 16; ++p) EXPECT_NEAR(static_cast<double>(pairs[p]), total / 16.0, 900.0) << "pair " << p;
}

}  // namespace
