/*
 * Turns an elapsed time into an eased value for a curve chosen by number. Evaluate is the guarded
 * way in: it settles unusable durations, looks the number up in a table of function pointers,
 * clamps the time and calls the curve. The curves are stateless and may be called directly, but
 * they divide by the duration and check neither it nor the time, so a direct caller must pass d
 * above 0 and t within 0..d. Several curves are built from others by running them at double speed
 * over half the change, so altering a basic curve also alters its combinations.
 */
#include "app/ui/TweenMethodLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "scripting/PatchSlot.h"

namespace kestrow::app {

namespace {

// A quarter turn in radians: scaling a 0..1 progress by it sweeps sine from 0 to 1 and cosine from
// 1 to 0.
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
// Sets how far the Back curves swing past their ends: with this value the excursion is about 10%
// of the change.
constexpr float kBack = 1.70158f;
// BackEaseInOut plays each half over only c / 2, where kBack would give an excursion of about 5%
// of c. The larger factor brings it back to about 10% of the whole change.
constexpr float kBackInOut = 2.5949094f;  // kBack x 1.525

using Curve = float (*)(float, float, float, float);

// In the order of the numbers.
constexpr std::array<Curve, 41> kCurves = {
    &TweenMethodLibrary::Linear,           &TweenMethodLibrary::QuadEaseOut,
    &TweenMethodLibrary::QuadEaseIn,       &TweenMethodLibrary::QuadEaseInOut,
    &TweenMethodLibrary::QuadEaseOutIn,    &TweenMethodLibrary::ExpoEaseOut,
    &TweenMethodLibrary::ExpoEaseIn,       &TweenMethodLibrary::ExpoEaseInOut,
    &TweenMethodLibrary::ExpoEaseOutIn,    &TweenMethodLibrary::CubicEaseOut,
    &TweenMethodLibrary::CubicEaseIn,      &TweenMethodLibrary::CubicEaseInOut,
    &TweenMethodLibrary::CubicEaseOutIn,   &TweenMethodLibrary::QuartEaseOut,
    &TweenMethodLibrary::QuartEaseIn,      &TweenMethodLibrary::QuartEaseInOut,
    &TweenMethodLibrary::QuartEaseOutIn,   &TweenMethodLibrary::QuintEaseOut,
    &TweenMethodLibrary::QuintEaseIn,      &TweenMethodLibrary::QuintEaseInOut,
    &TweenMethodLibrary::QuintEaseOutIn,   &TweenMethodLibrary::CircEaseOut,
    &TweenMethodLibrary::CircEaseIn,       &TweenMethodLibrary::CircEaseInOut,
    &TweenMethodLibrary::CircEaseOutIn,    &TweenMethodLibrary::SineEaseOut,
    &TweenMethodLibrary::SineEaseIn,       &TweenMethodLibrary::SineEaseInOut,
    &TweenMethodLibrary::SineEaseOutIn,    &TweenMethodLibrary::ElasticEaseOut,
    &TweenMethodLibrary::ElasticEaseIn,    &TweenMethodLibrary::ElasticEaseInOut,
    &TweenMethodLibrary::ElasticEaseOutIn, &TweenMethodLibrary::BounceEaseOut,
    &TweenMethodLibrary::BounceEaseIn,     &TweenMethodLibrary::BounceEaseInOut,
    &TweenMethodLibrary::BounceEaseOutIn,  &TweenMethodLibrary::BackEaseOut,
    &TweenMethodLibrary::BackEaseIn,       &TweenMethodLibrary::BackEaseInOut,
    &TweenMethodLibrary::BackEaseOutIn,
};

}  // namespace

// The enum value is used directly as an index into kCurves, so the table must keep the enum's
// order and have an entry for each number. The array's size is written out, so an entry left off
// the end would still compile and leave a null pointer that this check accepts.
bool TweenMethodLibrary::IsKnown(TweenerMethod method) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, IsKnown, method);
    // The signed type keeps a negative number negative, so that the lower bound can reject it.
    const auto index = static_cast<std::int32_t>(method);
    return index >= 0 && index < static_cast<std::int32_t>(kCurves.size());
}

float TweenMethodLibrary::Evaluate(TweenerMethod method, float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, Evaluate, method, t, b, c, d);
    // Written as a negation so that a NaN duration also takes this exit. It has to come first: the
    // curves divide by d, and std::clamp below needs an upper bound that is not under 0.
    if (!(d > 0.0f)) {
        return b + c;
    }
    // IsKnown runs before the conversion to size_t, which would turn a negative number into a huge
    // index.
    const Curve curve = IsKnown(method) ? kCurves[static_cast<std::size_t>(method)] : &Linear;
    // At or past the end the clamp returns d itself, so the exact comparisons with d, or of t / d
    // with 1, in the Expo and Elastic curves do hit.
    return curve(std::clamp(t, 0.0f, d), b, c, d);
}

float TweenMethodLibrary::Linear(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, Linear, t, b, c, d);
    return c * t / d + b;
}

float TweenMethodLibrary::QuadEaseOut(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, QuadEaseOut, t, b, c, d);
    const float u = t / d;
    // The parabola u * (2 - u), written with the sign moved onto c: halfway through the time, 0.5
    // * 1.5 gives 0.75 of the change.
    return -c * u * (u - 2.0f) + b;
}

float TweenMethodLibrary::QuadEaseIn(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, QuadEaseIn, t, b, c, d);
    const float u = t / d;
    return c * u * u + b;
}

float TweenMethodLibrary::QuadEaseInOut(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, QuadEaseInOut, t, b, c, d);
    // Progress counted in half durations: s runs from 0 to 2 and the halves meet at s = 1. The
    // other InOut curves that use s count the same way.
    const float s = t / (d / 2.0f);
    if (s < 1.0f) {
        return c / 2.0f * s * s + b;
    }
    // Meets the first half at s = 1, where the bracket is -1 and the result b + c / 2. At s = 2 it
    // is -2, which gives b + c.
    return -c / 2.0f * ((s - 1.0f) * (s - 3.0f) - 1.0f) + b;
}

float TweenMethodLibrary::QuadEaseOutIn(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, QuadEaseOutIn, t, b, c, d);
    if (t < d / 2.0f) {
        return QuadEaseOut(t * 2.0f, b, c / 2.0f, d);
    }
    return QuadEaseIn(t * 2.0f - d, b + c / 2.0f, c / 2.0f, d);
}

float TweenMethodLibrary::ExpoEaseOut(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, ExpoEaseOut, t, b, c, d);
    // The power never reaches 0: at t = d it is still 2^-10, which would leave the value c / 1024
    // short of the end.
    if (t == d) {
        return b + c;
    }
    return c * (1.0f - std::pow(2.0f, -10.0f * t / d)) + b;
}

float TweenMethodLibrary::ExpoEaseIn(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, ExpoEaseIn, t, b, c, d);
    // Mirrors the guard in ExpoEaseOut: without it the curve would start c / 1024 away from b.
    if (t == 0.0f) {
        return b;
    }
    return c * std::pow(2.0f, 10.0f * (t / d - 1.0f)) + b;
}

float TweenMethodLibrary::ExpoEaseInOut(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, ExpoEaseInOut, t, b, c, d);
    // Both ends need an exact exit here, because each half approaches its outer end exponentially
    // and would stop c / 2048 away from it.
    if (t == 0.0f) {
        return b;
    }
    if (t == d) {
        return b + c;
    }
    const float s = t / (d / 2.0f);
    if (s < 1.0f) {
        return c / 2.0f * std::pow(2.0f, 10.0f * (s - 1.0f)) + b;
    }
    return c / 2.0f * (2.0f - std::pow(2.0f, -10.0f * (s - 1.0f))) + b;
}

// At t = d / 2 the second branch passes a time of exactly 0, so the guard in ExpoEaseIn returns
// the midpoint b + c / 2 exactly.
float TweenMethodLibrary::ExpoEaseOutIn(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, ExpoEaseOutIn, t, b, c, d);
    if (t < d / 2.0f) {
        return ExpoEaseOut(t * 2.0f, b, c / 2.0f, d);
    }
    return ExpoEaseIn(t * 2.0f - d, b + c / 2.0f, c / 2.0f, d);
}

float TweenMethodLibrary::CubicEaseOut(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, CubicEaseOut, t, b, c, d);
    // Time measured back from the end, from -1 to 0. The odd power keeps the sign, so v * v * v +
    // 1 climbs from 0 to 1; at half time it is 1 - 0.125 = 0.875.
    const float v = t / d - 1.0f;
    return c * (v * v * v + 1.0f) + b;
}

float TweenMethodLibrary::CubicEaseIn(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, CubicEaseIn, t, b, c, d);
    const float u = t / d;
    return c * u * u * u + b;
}

float TweenMethodLibrary::CubicEaseInOut(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, CubicEaseInOut, t, b, c, d);
    const float s = t / (d / 2.0f);
    if (s < 1.0f) {
        return c / 2.0f * s * s * s + b;
    }
    // Shifts the second half to -1..0 so that it ends flat at b + c. At t = 0.75 d, s is 1.5 and v
    // is -0.5, which gives (2 - 0.125) / 2 = 0.9375 of the change.
    const float v = s - 2.0f;
    return c / 2.0f * (v * v * v + 2.0f) + b;
}

float TweenMethodLibrary::CubicEaseOutIn(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, CubicEaseOutIn, t, b, c, d);
    if (t < d / 2.0f) {
        return CubicEaseOut(t * 2.0f, b, c / 2.0f, d);
    }
    return CubicEaseIn(t * 2.0f - d, b + c / 2.0f, c / 2.0f, d);
}

float TweenMethodLibrary::QuartEaseOut(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, QuartEaseOut, t, b, c, d);
    const float v = t / d - 1.0f;
    // An even power loses the sign of v, so here 1 is subtracted and c negated, unlike in the
    // cubic and quintic forms. At half time this gives 1 - 0.0625 = 0.9375 of the change.
    return -c * (v * v * v * v - 1.0f) + b;
}

float TweenMethodLibrary::QuartEaseIn(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, QuartEaseIn, t, b, c, d);
    const float u = t / d;
    return c * u * u * u * u + b;
}

float TweenMethodLibrary::QuartEaseInOut(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, QuartEaseInOut, t, b, c, d);
    const float s = t / (d / 2.0f);
    if (s < 1.0f) {
        return c / 2.0f * s * s * s * s + b;
    }
    const float v = s - 2.0f;
    // The same sign change as in QuartEaseOut: at s = 1 the bracket is 1 - 2 = -1, which joins the
    // first half at b + c / 2.
    return -c / 2.0f * (v * v * v * v - 2.0f) + b;
}

float TweenMethodLibrary::QuartEaseOutIn(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, QuartEaseOutIn, t, b, c, d);
    if (t < d / 2.0f) {
        return QuartEaseOut(t * 2.0f, b, c / 2.0f, d);
    }
    return QuartEaseIn(t * 2.0f - d, b + c / 2.0f, c / 2.0f, d);
}

float TweenMethodLibrary::QuintEaseOut(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, QuintEaseOut, t, b, c, d);
    const float v = t / d - 1.0f;
    // The steepest start of the polynomial ease-outs: half the time already covers 1 - 0.03125 =
    // 0.96875 of the change.
    return c * (v * v * v * v * v + 1.0f) + b;
}

float TweenMethodLibrary::QuintEaseIn(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, QuintEaseIn, t, b, c, d);
    const float u = t / d;
    return c * u * u * u * u * u + b;
}

float TweenMethodLibrary::QuintEaseInOut(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, QuintEaseInOut, t, b, c, d);
    const float s = t / (d / 2.0f);
    if (s < 1.0f) {
        return c / 2.0f * s * s * s * s * s + b;
    }
    const float v = s - 2.0f;
    // At s = 1, v is -1 and the bracket 1, so both halves meet at b + c / 2; at s = 2 the bracket
    // is 2 and the value b + c.
    return c / 2.0f * (v * v * v * v * v + 2.0f) + b;
}

float TweenMethodLibrary::QuintEaseOutIn(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, QuintEaseOutIn, t, b, c, d);
    if (t < d / 2.0f) {
        return QuintEaseOut(t * 2.0f, b, c / 2.0f, d);
    }
    return QuintEaseIn(t * 2.0f - d, b + c / 2.0f, c / 2.0f, d);
}

float TweenMethodLibrary::CircEaseOut(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, CircEaseOut, t, b, c, d);
    const float v = t / d - 1.0f;
    // A quarter circle. The root is real only while v stays within -1..1, so a time outside 0..2d
    // gives NaN. Half the time gives sqrt(0.75), about 0.866 of the change.
    return c * std::sqrt(1.0f - v * v) + b;
}

float TweenMethodLibrary::CircEaseIn(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, CircEaseIn, t, b, c, d);
    const float u = t / d;
    // Here the root needs t within -d..d, so a time even slightly past the end gives NaN.
    return -c * (std::sqrt(1.0f - u * u) - 1.0f) + b;
}

float TweenMethodLibrary::CircEaseInOut(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, CircEaseInOut, t, b, c, d);
    const float s = t / (d / 2.0f);
    // The split also keeps both roots real: s stays below 1 in this branch, and v stays within
    // -1..0 in the other.
    if (s < 1.0f) {
        return -c / 2.0f * (std::sqrt(1.0f - s * s) - 1.0f) + b;
    }
    const float v = s - 2.0f;
    return c / 2.0f * (std::sqrt(1.0f - v * v) + 1.0f) + b;
}

float TweenMethodLibrary::CircEaseOutIn(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, CircEaseOutIn, t, b, c, d);
    if (t < d / 2.0f) {
        return CircEaseOut(t * 2.0f, b, c / 2.0f, d);
    }
    return CircEaseIn(t * 2.0f - d, b + c / 2.0f, c / 2.0f, d);
}

float TweenMethodLibrary::SineEaseOut(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, SineEaseOut, t, b, c, d);
    // The first quarter of a sine wave: a third of the time is 30 degrees and already gives half
    // of the change.
    return c * std::sin(t / d * kHalfPi) + b;
}

float TweenMethodLibrary::SineEaseIn(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, SineEaseIn, t, b, c, d);
    // One minus a cosine, multiplied out: at t = 0 the -c and + c cancel to leave b, and half of
    // the change is reached only after two thirds of the time.
    return -c * std::cos(t / d * kHalfPi) + c + b;
}

float TweenMethodLibrary::SineEaseInOut(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, SineEaseInOut, t, b, c, d);
    const float s = t / (d / 2.0f);
    if (s < 1.0f) {
        return c / 2.0f * std::sin(s * kHalfPi) + b;
    }
    return -c / 2.0f * (std::cos((s - 1.0f) * kHalfPi) - 2.0f) + b;
}

float TweenMethodLibrary::SineEaseOutIn(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, SineEaseOutIn, t, b, c, d);
    if (t < d / 2.0f) {
        return SineEaseOut(t * 2.0f, b, c / 2.0f, d);
    }
    return SineEaseIn(t * 2.0f - d, b + c / 2.0f, c / 2.0f, d);
}

float TweenMethodLibrary::ElasticEaseOut(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, ElasticEaseOut, t, b, c, d);
    const float u = t / d;
    // The decaying wave still has a small amplitude of 2^-10 at the end, so the exact end value is
    // returned instead.
    if (u == 1.0f) {
        return b + c;
    }
    // One oscillation takes 0.3 of the duration. Subtracting p / 4 starts the sine at -1, which
    // cancels the + c and makes the curve begin at b. At t = 0.15 d the sine is 1 and the decay
    // 2^-1.5, so the value peaks near b + 1.354 c.
    const float p = 0.3f * d;
    return c * std::pow(2.0f, -10.0f * u) * std::sin((u * d - p / 4.0f) * kTwoPi / p) + c + b;
}

float TweenMethodLibrary::ElasticEaseIn(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, ElasticEaseIn, t, b, c, d);
    const float u = t / d;
    if (u == 1.0f) {
        return b + c;
    }
    const float p = 0.3f * d;
    // Runs from -1 to 0, so the power grows towards the end and the swings widen. At t = 0.85 d
    // the value is about 0.354 c on the far side of b, just before the final run to b + c.
    const float v = u - 1.0f;
    return -c * std::pow(2.0f, 10.0f * v) * std::sin((v * d - p / 4.0f) * kTwoPi / p) + b;
}

float TweenMethodLibrary::ElasticEaseInOut(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, ElasticEaseInOut, t, b, c, d);
    const float s = t / (d / 2.0f);
    if (s == 2.0f) {
        return b + c;
    }
    // The period is compared with v * d, and v counts half durations, so one oscillation takes
    // 0.225 d of real time.
    const float p = 0.45f * d;
    const float v = s - 1.0f;
    // Shared by both halves. At the join v is 0 and the wave is -1, so either branch gives b + c /
    // 2.
    const float wave = std::sin((v * d - p / 4.0f) * kTwoPi / p);
    if (s < 1.0f) {
        return -0.5f * c * std::pow(2.0f, 10.0f * v) * wave + b;
    }
    return 0.5f * c * std::pow(2.0f, -10.0f * v) * wave + c + b;
}

float TweenMethodLibrary::ElasticEaseOutIn(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, ElasticEaseOutIn, t, b, c, d);
    if (t < d / 2.0f) {
        return ElasticEaseOut(t * 2.0f, b, c / 2.0f, d);
    }
    return ElasticEaseIn(t * 2.0f - d, b + c / 2.0f, c / 2.0f, d);
}

float TweenMethodLibrary::BounceEaseOut(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, BounceEaseOut, t, b, c, d);
    const float u = t / d;
    // Four parabolas with the factor 7.5625 = 2.75 squared, which makes neighbours meet at exactly
    // the full change: at u = 1 / 2.75 the first gives 1, and the second gives 0.25 + 0.75.
    // Between contacts the value falls back to 0.75, 0.9375 and then 0.984375 of the change.
    if (u < 1.0f / 2.75f) {
        return c * (7.5625f * u * u) + b;
    }
    if (u < 2.0f / 2.75f) {
        const float v = u - 1.5f / 2.75f;
        return c * (7.5625f * v * v + 0.75f) + b;
    }
    if (u < 2.5f / 2.75f) {
        const float v = u - 2.25f / 2.75f;
        return c * (7.5625f * v * v + 0.9375f) + b;
    }
    const float v = u - 2.625f / 2.75f;
    return c * (7.5625f * v * v + 0.984375f) + b;
}

float TweenMethodLibrary::BounceEaseIn(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, BounceEaseIn, t, b, c, d);
    // The ease-out played backwards in time and subtracted from the full change. It is evaluated
    // from a base of 0, so that b is added just once.
    return c - BounceEaseOut(d - t, 0.0f, c, d) + b;
}

float TweenMethodLibrary::BounceEaseInOut(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, BounceEaseInOut, t, b, c, d);
    if (t < d / 2.0f) {
        // The base is 0 because the result is halved: passing b would halve it too. The second
        // half adds c * 0.5 to start where this one ends.
        return BounceEaseIn(t * 2.0f, 0.0f, c, d) * 0.5f + b;
    }
    return BounceEaseOut(t * 2.0f - d, 0.0f, c, d) * 0.5f + c * 0.5f + b;
}

float TweenMethodLibrary::BounceEaseOutIn(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, BounceEaseOutIn, t, b, c, d);
    if (t < d / 2.0f) {
        // The first half bounces against the midpoint b + c / 2, and the second bounces off that
        // same level before leaving for b + c.
        return BounceEaseOut(t * 2.0f, b, c / 2.0f, d);
    }
    return BounceEaseIn(t * 2.0f - d, b + c / 2.0f, c / 2.0f, d);
}

float TweenMethodLibrary::BackEaseOut(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, BackEaseOut, t, b, c, d);
    const float v = t / d - 1.0f;
    // Passes the target and returns: the peak is about 1.1 c, near 0.58 of the duration. Both the
    // value and the slope of the added term are 0 at v = 0, so the curve settles flat on b + c.
    return c * (v * v * ((kBack + 1.0f) * v + kBack) + 1.0f) + b;
}

float TweenMethodLibrary::BackEaseIn(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, BackEaseIn, t, b, c, d);
    const float u = t / d;
    // The bracket is negative until u is about 0.63, so the value first moves away from the
    // target, by up to about 0.1 c near u = 0.42.
    return c * u * u * ((kBack + 1.0f) * u - kBack) + b;
}

float TweenMethodLibrary::BackEaseInOut(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, BackEaseInOut, t, b, c, d);
    const float s = t / (d / 2.0f);
    if (s < 1.0f) {
        return c / 2.0f * (s * s * ((kBackInOut + 1.0f) * s - kBackInOut)) + b;
    }
    const float v = s - 2.0f;
    // With v = -1 the inner bracket is -1, so the sum is 1 and the half starts at b + c / 2; with
    // v = 0 only the 2 remains, giving b + c.
    return c / 2.0f * (v * v * ((kBackInOut + 1.0f) * v + kBackInOut) + 2.0f) + b;
}

float TweenMethodLibrary::BackEaseOutIn(float t, float b, float c, float d) {
    KESTROW_PATCHABLE_STATIC(TweenMethodLibrary, BackEaseOutIn, t, b, c, d);
    if (t < d / 2.0f) {
        // Each part has only c / 2 to travel, so the swing is about 0.05 c: above the midpoint in
        // this half, below it at the start of the next, for a positive c.
        return BackEaseOut(t * 2.0f, b, c / 2.0f, d);
    }
    return BackEaseIn(t * 2.0f - d, b + c / 2.0f, c / 2.0f, d);
}

}  // namespace kestrow::app
