#pragma once
// A colour's four channels checked one by one, so a failure names the channel that is off.

#include <gtest/gtest.h>

#include "engine/Math.h"

namespace kestrow::testing {

inline void ExpectColor(const engine::Color& c, float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

}  // namespace kestrow::testing
