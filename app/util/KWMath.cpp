#include "app/util/KWMath.h"

#include <cmath>
#include <stdexcept>

namespace kestrow::app {

namespace {
constexpr double kPowersOf10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Beyond this every double is a whole number: scaling could only lose digits.
constexpr double kNoFraction = 1e16;
}  // namespace

float KWMath::Round(float f, int digits) {
    if (digits < 0 || digits > 15) {
        throw std::out_of_range("Rounding digits must be between 0 and 15, inclusive.");
    }
    double value = f;
    if (std::fabs(value) < kNoFraction) {
        const double power = kPowersOf10[digits];
        // nearbyint rounds in the default mode: to nearest, halves to even.
        value = std::nearbyint(value * power) / power;
    }
    return static_cast<float>(value);
}

}  // namespace kestrow::app
