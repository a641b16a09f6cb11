// The shot generator's draws: fixed vectors, since every client must draw the same numbers from
// the same seed.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "framework/util/XRandom.h"

namespace kestrow::framework {
namespace {

TEST(XRandomTest, KnownSeedsDrawKnownFloats) {
    struct Case {
        std::int64_t seed;
        std::array<float, 3> first;
    };
    const Case cases[] = {
        {0, {0.73096776f, 0.8314410f, 0.24053639f}},
        {42, {0.7275637f, 0.054665208f, 0.68322343f}},
    };
    for (const Case& c : cases) {
        XRandom random(c.seed);
        for (float expected : c.first) {
            EXPECT_EQ(random.nextFloat(), expected) << "seed " << c.seed;
        }
    }
    // All bits set: only the low 48 take part.
    EXPECT_EQ(XRandom(-1).nextFloat(), 0.2689426f);
    EXPECT_EQ(XRandom(-1).nextFloat(), XRandom(0xFFFFFFFFFFFFLL).nextFloat());
}

TEST(XRandomTest, SeedingAgainRestartsTheSequence) {
    XRandom random(7);
    const float a = random.nextFloat();
    const float b = random.nextFloat();
    random.nextFloat();
    random.setSeed(7);
    EXPECT_EQ(random.nextFloat(), a);
    EXPECT_EQ(random.nextFloat(), b);
}

TEST(XRandomTest, DrawsStayBelowOneAndTakeTheStatesTopBits) {
    // The largest 24-bit draw times 2^-24 rounds below 1 only with the exact factor.
    EXPECT_LT(static_cast<float>((1 << 24) - 1) * 5.9604645e-08f, 1.0f);
    XRandom random(0);
    XRandom copy(0);
    for (int i = 0; i < 1000; ++i) {
        const float draw = random.nextFloat();
        ASSERT_GE(draw, 0.0f);
        ASSERT_LT(draw, 1.0f);
        // A float draw is the top 24 bits of the same step a 32-bit draw reads.
        ASSERT_EQ(static_cast<std::uint32_t>(copy.next(32)) >> 8,
                  static_cast<std::uint32_t>(draw * 16777216.0f));
    }
}

TEST(XRandomTest, UnseededGeneratorsDiffer) {
    XRandom a;
    XRandom b;
    EXPECT_NE(a.seed(), b.seed());
}

}  // namespace
}  // namespace kestrow::framework
