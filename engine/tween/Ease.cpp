/*
 * Turns a normalised progress into an eased fraction with small stateless functions, one per
 * curve, reached through a table. Evaluate and EaseName both go through Row, which uses the
 * enumerator's integer value as the table index, so table and enumeration must stay in the same
 * order. The in-out curves run an accelerating half and a decelerating half that meet at 0.5. No
 * curve clamps its input, so keeping t in range is up to the caller.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace kestrow::engine::tween {

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
// Sets the depth of the overshoot: InBack falls to about -0.1 near t = 0.42 before it rises to 1.
constexpr float kBack = 1.70158f;
// Larger than kBack because InOutBack halves each part; with the factor 1.525 the dip is still
// about -0.1 after halving.
constexpr float kBackInOut = kBack * 1.525f;

float Linear(float t) {
    return t;
}
float InSine(float t) {
    return 1.0f - std::cos(t * kHalfPi);
}
float OutSine(float t) {
    return std::sin(t * kHalfPi);
}
float InOutSine(float t) {
    return -0.5f * (std::cos(2.0f * kHalfPi * t) - 1.0f);
}
float InQuad(float t) {
    return t * t;
}
float OutQuad(float t) {
    return -t * (t - 2.0f);
}
// Both halves give 0.5 at s = 1, so there is no jump. For t = 0.75, s is 1.5 and the second half
// gives -0.5 * (0.5 * -1.5 - 1) = 0.875.
float InOutQuad(float t) {
    const float s = t * 2.0f;
    return s < 1.0f ? 0.5f * s * s : -0.5f * ((s - 1.0f) * (s - 3.0f) - 1.0f);
}
float InCubic(float t) {
    return t * t * t;
}
float OutCubic(float t) {
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
}
float InOutCubic(float t) {
    const float s = t * 2.0f;
    if (s < 1.0f) {
        return 0.5f * s * s * s;
    }
    // Runs from -1 to 0 over the second half, so the cube climbs from -1 to 0 and the result from
    // 0.5 to 1.
    const float u = s - 2.0f;
    return 0.5f * (u * u * u + 2.0f);
}
float InQuart(float t) {
    return t * t * t * t;
}
float OutQuart(float t) {
    const float u = t - 1.0f;
    // An even power loses the sign of u, hence the negation that the cubic and quintic versions do
    // without.
    return -(u * u * u * u - 1.0f);
}
float InOutQuart(float t) {
    const float s = t * 2.0f;
    if (s < 1.0f) {
        return 0.5f * s * s * s * s;
    }
    const float u = s - 2.0f;
    return -0.5f * (u * u * u * u - 2.0f);
}
float InQuint(float t) {
    return t * t * t * t * t;
}
float OutQuint(float t) {
    const float u = t - 1.0f;
    return u * u * u * u * u + 1.0f;
}
float InOutQuint(float t) {
    const float s = t * 2.0f;
    if (s < 1.0f) {
        return 0.5f * s * s * s * s * s;
    }
    const float u = s - 2.0f;
    return 0.5f * (u * u * u * u * u + 2.0f);
}
float InExpo(float t) {
    // The power never reaches zero: at t = 0 it would give 2^-10, about 0.001, and the tween would
    // start with a small step. OutExpo has the same gap at t = 1.
    return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
}
float OutExpo(float t) {
    return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}
float InOutExpo(float t) {
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    const float s = t * 2.0f;
    return s < 1.0f ? 0.5f * std::pow(2.0f, 10.0f * (s - 1.0f))
                    : 0.5f * (2.0f - std::pow(2.0f, -10.0f * (s - 1.0f)));
}
float InCirc(float t) {
    // Needs t no greater than 1; past that the root's argument is negative and the result is NaN.
    // The other circular curves have similar limits.
    return -(std::sqrt(1.0f - t * t) - 1.0f);
}
float OutCirc(float t) {
    const float u = t - 1.0f;
    return std::sqrt(1.0f - u * u);
}
float InOutCirc(float t) {
    const float s = t * 2.0f;
    if (s < 1.0f) {
        return -0.5f * (std::sqrt(1.0f - s * s) - 1.0f);
    }
    const float u = s - 2.0f;
    return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
}
// Elastic: period 0.3 (0.45 for in-out) of the run, amplitude 1.
float InElastic(float t) {
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    constexpr float p = 0.3f;
    const float v = t - 1.0f;
    // The quarter-period shift p / 4 puts the sine at -1 when v = 0, so the curve arrives at
    // exactly 1. At t = 0 the formula would leave about -0.0005, which the early return removes.
    return -std::pow(2.0f, 10.0f * v) * std::sin((v - p / 4.0f) * kTwoPi / p);
}
float OutElastic(float t) {
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    constexpr float p = 0.3f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - p / 4.0f) * kTwoPi / p) + 1.0f;
}
float InOutElastic(float t) {
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    constexpr float p = 0.45f;
    const float v = t * 2.0f - 1.0f;
    if (v < 0.0f) {
        return -0.5f * std::pow(2.0f, 10.0f * v) * std::sin((v - p / 4.0f) * kTwoPi / p);
    }
    return 0.5f * std::pow(2.0f, -10.0f * v) * std::sin((v - p / 4.0f) * kTwoPi / p) + 1.0f;
}
float InBack(float t) {
    return t * t * ((kBack + 1.0f) * t - kBack);
}
float OutBack(float t) {
    const float u = t - 1.0f;
    return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
}
float InOutBack(float t) {
    const float s = t * 2.0f;
    if (s < 1.0f) {
        return 0.5f * s * s * ((kBackInOut + 1.0f) * s - kBackInOut);
    }
    const float u = s - 2.0f;
    return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
}
// Four parabolas of equal steepness, where 7.5625 is 2.75 squared, so each arc touches 1 at its
// boundary. The added constants are the low points of the rebounds: 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) {
        return 7.5625f * t * t;
    }
    if (t < 2.0f / 2.75f) {
        const float u = t - 1.5f / 2.75f;
        return 7.5625f * u * u + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        const float u = t - 2.25f / 2.75f;
        return 7.5625f * u * u + 0.9375f;
    }
    const float u = t - 2.625f / 2.75f;
    return 7.5625f * u * u + 0.984375f;
}
float InBounce(float t) {
    // Plays OutBounce backwards and upside down, so InBounce(0.5) is 1 - 0.765625 = 0.234375.
    return 1.0f - OutBounce(1.0f - t);
}
float InOutBounce(float t) {
    return t < 0.5f ? InBounce(t * 2.0f) * 0.5f : OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
}

struct EaseRow {
    const char* name;
    float (*curve)(float);
};

// In the order of the enumeration.
constexpr EaseRow kEases[kEaseCount] = {
    {"Unset", OutQuad},         {"Linear", Linear},
    {"InSine", InSine},         {"OutSine", OutSine},
    {"InOutSine", InOutSine},   {"InQuad", InQuad},
    {"OutQuad", OutQuad},       {"InOutQuad", InOutQuad},
    {"InCubic", InCubic},       {"OutCubic", OutCubic},
    {"InOutCubic", InOutCubic}, {"InQuart", InQuart},
    {"OutQuart", OutQuart},     {"InOutQuart", InOutQuart},
    {"InQuint", InQuint},       {"OutQuint", OutQuint},
    {"InOutQuint", InOutQuint}, {"InExpo", InExpo},
    {"OutExpo", OutExpo},       {"InOutExpo", InOutExpo},
    {"InCirc", InCirc},         {"OutCirc", OutCirc},
    {"InOutCirc", InOutCirc},   {"InElastic", InElastic},
    {"OutElastic", OutElastic}, {"InOutElastic", InOutElastic},
    {"InBack", InBack},         {"OutBack", OutBack},
    {"InOutBack", InOutBack},   {"InBounce", InBounce},
    {"OutBounce", OutBounce},   {"InOutBounce", InOutBounce},
};

const EaseRow& Row(Ease ease) {
    const int i = static_cast<int>(ease);
    // A value outside the enumeration, such as one cast from an integer, falls back to row 0
    // instead of reading past the table.
    return kEases[i >= 0 && i < kEaseCount ? i : 0];
}

}  // namespace

float Evaluate(Ease ease, float t) {
    return Row(ease).curve(t);
}

// The pointer refers to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* EaseName(Ease ease) {
    return Row(ease).name;
}

}  // namespace kestrow::engine::tween
