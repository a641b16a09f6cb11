/*
 * Small value types for game maths: scalar helpers at the bottom, then vectors, quaternions and
 * matrices, then colours, rectangles, planes and rays built from them. Each type is plain data
 * with public fields, and most operations return a new value instead of changing their input. The
 * vector and colour interpolators share the clamped and unclamped pairing that the scalar helpers
 * set up. Short operations are defined inline, and longer ones are only declared. Types that
 * convert into each other are forward-declared first, so the order of the definitions matters.
 */
#pragma once
// Math types of the game layer. Conventions: left-handed coordinates, Y up, Z forward, angles in
// degrees at the API, Euler angles applied in the order Z, X, Y. Vector equality is approximate
// (squared distance below 1e-10), as the game code expects.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kestrow::engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive subnormal float, not the machine epsilon: 1.0f + Epsilon is still
    // 1.0f. It only helps as a floor for comparisons at zero, as in Approximately.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Abs(float f) { return std::fabs(f); }
    // The lowest int has no positive counterpart, so v must be above it.
    static int Abs(int v) { return v < 0 ? -v : v; }
    // With a NaN in either argument the comparison is false and b comes back, so the result
    // depends on the argument order. Max behaves the same way.
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float p) { return std::exp(p); }
    static float Log(float f) { return std::log(f); }
    // Logarithm of f to base p by change of base: Log(8, 2) is ln 8 / ln 2, about 3. Rounding can
    // leave the result slightly off a whole number, so don't truncate it to an int.
    static float Log(float f, float p) { return std::log(f) / std::log(p); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // The floor comes before the cast because a cast alone truncates towards zero: -1.5 gives -2
    // here, but -1 with a bare cast. The result must fit in an int.
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    // Rounds half to even: 0.5 and -0.5 give 0, 1.5 and 2.5 give 2.
    static float Round(float f) { return std::nearbyint(f); }
    // nearbyint follows the current floating-point rounding mode, and half-to-even is the default
    // one. 2.5 gives 2 and 3.5 gives 4.
    static int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
    // 1 for zero and positive values.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    // Expects lo <= hi. The lower bound is tested first, so it wins for a small v if the bounds
    // are swapped. A NaN fails both tests and passes through unchanged.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    // t outside 0 to 1 stops at an end: Lerp(10, 20, 1.5) gives 20, where LerpUnclamped gives 25.
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends return 0 rather than divide by zero. The ends may run downwards: InverseLerp(10,
    // 0, 2.5) is -7.5 / -10 = 0.75.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    // Wraps t into 0 to length, using floor so that negative values wrap upwards: Repeat(-30, 360)
    // is -30 + 360 = 330, where fmod would keep -30. length must be positive.
    static float Repeat(float t, float length) {
        // The clamp catches rounding in the division and product that would leave the result just
        // outside the range, so a result equal to length is possible.
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // Triangle wave between 0 and length. Time wraps over a full there-and-back trip, then is
    // folded around the midpoint: PingPong(5, 3) wraps to 5 and gives 3 - |5 - 3| = 1.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    // Shortest signed difference between two angles, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        // Repeat gives the upward turn from 0 to 360, and anything over half a circle is shorter
        // the other way. From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
        // Exactly 180 stays positive.
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) {
            delta -= 360.0f;
        }
        return delta;
    }
    // Takes the short way round and does not wrap the result: LerpAngle(350, 10, 0.5) is 350 + 20
    // * 0.5 = 360, not 0.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    // Steps by at most maxDelta and lands exactly on target, since the distance is checked before
    // stepping. A negative maxDelta moves away from the target.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) {
            return target;
        }
        return current + Sign(target - current) * maxDelta;
    }
    // Turns the short way round. The result may leave 0 to 360: from 350 to 10 with a step of 15
    // it is 365.
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        const float delta = DeltaAngle(current, target);
        // The test is strict, so a step that exactly equals the gap falls through and returns
        // current + delta: from 350 to 10 with a step of 20 gives 370, the same direction as 10
        // but a different number.
        if (-maxDelta < delta && delta < maxDelta) {
            return target;
        }
        return MoveTowards(current, current + delta, maxDelta);
    }
    // Here t is a fraction, not a value lying between from and to. The curve 3t^2 - 2t^3 is flat
    // at both ends: SmoothStep(0, 10, 0.25) has weight 0.1875 - 0.03125 = 0.15625 and gives about
    // 1.56.
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // Smooth two-dimensional gradient noise, about 0 to 1, the same for the same point.
    static float PerlinNoise(float x, float y);
    // The tolerance is a millionth of the larger magnitude, so at 1000 it is about 0.001. The
    // Epsilon floor matters at zero: without it 0 would not match 0, because 0 < 0 is false.
    // Against exact zero the tolerance all but vanishes, and 0 and 1e-10 do not match.
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    // Critically damped spring towards target; deltaTime defaults to the frame's Time::deltaTime().
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    // maxSpeed has a default only in this overload. A call that passes deltaTime must give
    // maxSpeed too, and the sixth argument selects the other overload.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed = Infinity);
    // Subtracting 1 flips the lowest set bit and all those below it, so the AND is zero only when
    // a single bit was set: 8 & 7 is 0, 12 & 11 is 8. The value > 0 test runs first and rules out
    // zero and negatives.
    static bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    static int NextPowerOfTwo(int value);
    static int ClosestPowerOfTwo(int value);
};

// Vector2 names Vector3 in a constructor before that type is defined.
struct Vector3;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Explicit, so dropping z has to be asked for, while the opposite conversion to Vector3 is
    // implicit. The body has to wait until Vector3 is complete.
    explicit constexpr Vector2(const Vector3& v);

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // A vector of length 1e-5 or less gives zero instead of a division by a tiny number, so
    // callers can get a result of length 0 rather than 1. (3, 4) gives (0.6, 0.8).
    Vector2 normalized() const {
        const float m = magnitude();
        return m > 1e-5f ? Vector2(x / m, y / m) : zero();
    }
    void Normalize() { *this = normalized(); }
    // There is no range check: every index other than 0 selects y.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    static Vector2 Reflect(Vector2 direction, Vector2 normal);
    // A quarter turn anticlockwise with X right and Y up, keeping the length: (1, 0) becomes (0,
    // 1).
    static Vector2 Perpendicular(Vector2 d) { return {-d.y, d.x}; }
    // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(Vector2 from, Vector2 to);
    static float SignedAngle(Vector2 from, Vector2 to);
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // z may be left out, so a two-value initialiser gives a point on the z = 0 plane.
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit; z is 0

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Follows the same short-vector rule as Vector2: a length of 1e-5 or less yields zero. Ray and
    // Plane inherit that result when they are built from a degenerate direction or normal.
    Vector3 normalized() const {
        const float m = magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : zero();
    }
    void Normalize() { *this = normalized(); }
    // There is no range check: every index other than 0 and 1 selects z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // right x up gives forward, (0, 0, 1). Swapping the arguments negates the result, and parallel
    // inputs give zero.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude();
    }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // The turn limit is in radians, unlike the degrees taken by Quaternion::RotateTowards.
    static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);
    // Unlike the scalar version this has no defaults, so the caller passes maxSpeed and deltaTime
    // every time.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
    // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle from `from` to `to`, negative when the turn is clockwise about `axis` seen from its tip.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
};

// Placed after Vector3 because it reads the members of v. constexpr makes it implicitly inline, so
// the header can be included in many sources.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    // w defaults to 0, which suits directions. Under a Matrix4x4 product the fourth column is
    // multiplied by w, so a point needs w = 1 to pick up the translation.
    constexpr Vector4(float x_, float y_, float z_, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}  // NOLINT

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const {
        const float m = magnitude();
        return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : zero();
    }
    // There is no range check: every index other than 0, 1 and 2 selects w.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    // Drops w without dividing by it, so a projected point must be divided by w separately.
    explicit operator Vector3() const { return {x, y, z}; }

    static float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
};

// Vector operators (component-wise; equality is approximate).
inline constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline constexpr Vector2 operator-(Vector2 a) {
    return {-a.x, -a.y};
}
inline constexpr Vector2 operator*(Vector2 a, float d) {
    return {a.x * d, a.y * d};
}
inline constexpr Vector2 operator*(float d, Vector2 a) {
    return {a.x * d, a.y * d};
}
// Component-wise product, not a dot product: (2, 3) * (4, 5) is (8, 15).
inline constexpr Vector2 operator*(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
// There is no zero check: dividing by 0 gives infinities or NaN in the components.
inline constexpr Vector2 operator/(Vector2 a, float d) {
    return {a.x / d, a.y / d};
}
inline constexpr Vector2 operator/(Vector2 a, Vector2 b) {
    return {a.x / b.x, a.y / b.y};
}
inline Vector2& operator+=(Vector2& a, Vector2 b) {
    return a = a + b;
}
inline Vector2& operator-=(Vector2& a, Vector2 b) {
    return a = a - b;
}
inline Vector2& operator*=(Vector2& a, float d) {
    return a = a * d;
}
inline Vector2& operator/=(Vector2& a, float d) {
    return a = a / d;
}
// Not transitive: x values of 0, 6e-6 and 1.2e-5 match their neighbours, but the first and last do
// not match. This makes it unsuitable as the equality of a hashed or sorted container. A NaN
// component makes the vectors unequal.
inline bool operator==(Vector2 a, Vector2 b) {
    return (a - b).sqrMagnitude() < 9.99999944e-11f;
}
inline bool operator!=(Vector2 a, Vector2 b) {
    return !(a == b);
}

inline constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline constexpr Vector3 operator-(const Vector3& a) {
    return {-a.x, -a.y, -a.z};
}
inline constexpr Vector3 operator*(const Vector3& a, float d) {
    return {a.x * d, a.y * d, a.z * d};
}
inline constexpr Vector3 operator*(float d, const Vector3& a) {
    return {a.x * d, a.y * d, a.z * d};
}
inline constexpr Vector3 operator/(const Vector3& a, float d) {
    return {a.x / d, a.y / d, a.z / d};
}
inline Vector3& operator+=(Vector3& a, const Vector3& b) {
    return a = a + b;
}
inline Vector3& operator-=(Vector3& a, const Vector3& b) {
    return a = a - b;
}
inline Vector3& operator*=(Vector3& a, float d) {
    return a = a * d;
}
inline Vector3& operator/=(Vector3& a, float d) {
    return a = a / d;
}
// The tolerance is absolute, about 1e-5 in length. From 128 upwards neighbouring floats lie
// further apart than that, so at such coordinates the test is in effect exact.
inline bool operator==(const Vector3& a, const Vector3& b) {
    return (a - b).sqrMagnitude() < 9.99999944e-11f;
}
inline bool operator!=(const Vector3& a, const Vector3& b) {
    return !(a == b);
}

inline constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline constexpr Vector4 operator-(const Vector4& a) {
    return {-a.x, -a.y, -a.z, -a.w};
}
inline constexpr Vector4 operator*(const Vector4& a, float d) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
inline constexpr Vector4 operator*(float d, const Vector4& a) {
    return a * d;
}
inline constexpr Vector4 operator/(const Vector4& a, float d) {
    return {a.x / d, a.y / d, a.z / d, a.w / d};
}
// w counts like the other components, so a point and a direction with the same x, y and z differ.
inline bool operator==(const Vector4& a, const Vector4& b) {
    return (a - b).sqrMagnitude() < 9.99999944e-11f;
}
inline bool operator!=(const Vector4& a, const Vector4& b) {
    return !(a == b);
}

// A default-constructed value is the identity rotation, as w starts at 1, unlike the vectors,
// which start at zero. The rotation operations assume unit length, but the constructor stores its
// arguments as given.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Rotation by z degrees about Z, then x about X, then y about Y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Z axis along forward, Y axis as close to upwards as possible. Zero forward gives identity.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Negates the vector part only, which is the inverse just for a unit quaternion. Normalise
    // first if the length may have drifted.
    static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    static Quaternion Normalize(const Quaternion& q);
    // For unit quaternions the magnitude is the cosine of half the angle between the rotations.
    // The sign depends on which of q and -q is stored, though both describe the same rotation.
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // Euler angles (degrees, each in [0, 360)) that Euler() turns back into this rotation.
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& euler) { *this = Euler(euler); }
    Quaternion normalized() const { return Normalize(*this); }
    void ToAngleAxis(float& degrees, Vector3& axis) const;
};

// Hamilton product: the combined rotation applies b first, then a, so the order matters. Two 90
// degree turns about Y, each about (0, 0.707, 0, 0.707), give (0, 1, 0, 0), a 180 degree turn. The
// result is not renormalised, so long chains build up rounding error.
inline Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
Vector3 operator*(const Quaternion& rotation, const Vector3& point);
// Same rotation (dot product close to 1); q and -q are not equal.
inline bool operator==(const Quaternion& a, const Quaternion& b) {
    // For unit quaternions this threshold treats rotations less than about 0.16 degrees apart as
    // equal.
    return Quaternion::Dot(a, b) > 1.0f - 1e-6f;
}
inline bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

// Column-vector 4x4 matrix; mRC is row R, column C.
struct Matrix4x4 {
    // The fields are declared column by column, and operator() computes its index from that
    // layout, so they must not be reordered or have anything inserted between them. A default
    // matrix is all zeros, not the identity.
    float m00 = 0, m10 = 0, m20 = 0, m30 = 0;
    float m01 = 0, m11 = 0, m21 = 0, m31 = 0;
    float m02 = 0, m12 = 0, m22 = 0, m32 = 0;
    float m03 = 0, m13 = 0, m23 = 0, m33 = 0;

    static Matrix4x4 identity();
    static Matrix4x4 zero() { return {}; }
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& v);
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    // Column-major index with row and column both from 0 to 3, unchecked: (1, 3) is 3 * 4 + 1 =
    // 13, which is m13.
    float& operator()(int row, int column) { return (&m00)[column * 4 + row]; }
    float operator()(int row, int column) const { return (&m00)[column * 4 + row]; }
    Vector4 GetColumn(int i) const { return {(*this)(0, i), (*this)(1, i), (*this)(2, i), (*this)(3, i)}; }
    Vector4 GetRow(int i) const { return {(*this)(i, 0), (*this)(i, 1), (*this)(i, 2), (*this)(i, 3)}; }
    void SetColumn(int i, const Vector4& v);
    void SetRow(int i, const Vector4& v);
    // With column vectors the translation sits in the fourth column, not the bottom row.
    Vector3 GetPosition() const { return {m03, m13, m23}; }

    Matrix4x4 inverse() const;  // zero matrix when singular
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;

    Vector3 MultiplyPoint(const Vector3& p) const;     // with perspective divide
    Vector3 MultiplyPoint3x4(const Vector3& p) const;  // affine only
    Vector3 MultiplyVector(const Vector3& v) const;    // no translation
};
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& m, const Vector4& v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

// Color takes a Color32 in a constructor before that type is defined.
struct Color32;

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    // Overrides the member default for a, so Color() is fully transparent black, while Color(r, g,
    // b) is opaque.
    constexpr Color() : a(0.0f) {}
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    Color(const Color32& c);  // NOLINT: implicit: the two colour forms convert freely

    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Not pure (1, 1, 0): the green and blue parts equal 235/255 and 4/255.
    static constexpr Color yellow() { return {1, 0.921568632f, 0.0156862754f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // The weights add up to 1, so white gives 1 and gray() gives 0.5. Alpha is ignored.
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float maxColorComponent() const { return std::max(std::max(r, g), b); }
    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t);
    // Hue, saturation and value in [0, 1].
    static Color HSVToRGB(float h, float s, float v);
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
};
// Alpha is added along with the colour channels, and nothing is clamped: red() + red() is (2, 0,
// 0, 2).
inline constexpr Color operator+(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline constexpr Color operator-(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline constexpr Color operator*(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
// Scales alpha as well, so darkening a colour this way also makes it more transparent. Restore a
// afterwards if only the brightness should change.
inline constexpr Color operator*(const Color& a, float f) {
    return {a.r * f, a.g * f, a.b * f, a.a * f};
}
inline constexpr Color operator*(float f, const Color& a) {
    return a * f;
}
inline constexpr Color operator/(const Color& a, float f) {
    return {a.r / f, a.g / f, a.b / f, a.a / f};
}
bool operator==(const Color& a, const Color& b);
inline bool operator!=(const Color& a, const Color& b) {
    return !(a == b);
}

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    // Alpha has no default here, unlike in Color, so a three-value initialiser does not select
    // this constructor.
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    Color32(const Color& c);  // NOLINT: implicit; clamps and rounds
};
// Exact comparison, since whole bytes carry no rounding error.
inline constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

// width and height may be negative. x and y hold the stored corner, which then isn't the minimum
// corner, so code that needs edges should use xMin to yMax instead of the fields.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    // MinMaxRect(2, 3, 5, 7) stores x 2, y 3, width 3 and height 4. Swapped bounds give a negative
    // size, which the edge accessors still put in order.
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    Vector2 min() const { return {xMin(), yMin()}; }
    Vector2 max() const { return {xMax(), yMax()}; }
    // With x = 10 and width = -4 the edges are 6 and 10, so the minimum never exceeds the maximum
    // for finite values.
    float xMin() const { return std::min(x, x + width); }
    float xMax() const { return std::max(x, x + width); }
    float yMin() const { return std::min(y, y + height); }
    float yMax() const { return std::max(y, y + height); }
    // Moves the rectangle and keeps its size. The half-size offset also works for a negative width
    // or height.
    void SetCenter(Vector2 c) {
        x = c.x - width / 2.0f;
        y = c.y - height / 2.0f;
    }
    void SetMinMax(float xmin, float ymin, float xmax, float ymax) {
        *this = MinMaxRect(xmin, ymin, xmax, ymax);
    }

    // Min edges inclusive, max edges exclusive.
    bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    // The tests are strict, so rectangles that merely share an edge don't overlap: one ending at x
    // = 2 and one starting there give 2 < 2, which is false.
    bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
};
// Compares the stored fields exactly, without the tolerance the vectors use. Two rectangles
// covering the same area are unequal if one has a negative size.
inline constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// A plane as a unit normal and the distance from the origin along it; the signed distance of a
// point is positive on the normal's side.
struct Plane {
    Vector3 normal;
    // The term added to the dot product, which makes it the signed distance of the origin from the
    // plane. A plane facing up through (0, 5, 0) stores -5.
    float distance = 0.0f;

    // Leaves the normal at zero, so every finite point reports distance 0 until a real plane is
    // assigned.
    Plane() = default;
    // Only the normal is rescaled and d is stored as given, so d must be measured for the unit
    // normal: (0, 2, 0) with -5 is the plane y = 5, not y = 2.5.
    Plane(const Vector3& inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    // The dot product reads the member normal, already unit length, because members are
    // initialised in declaration order. Keep normal declared before distance. inPoint may be any
    // point on the plane.
    Plane(const Vector3& inNormal, const Vector3& inPoint)
        : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
    // For the plane y = 5 facing up, the point (3, 7, 1) gives 7 - 5 = 2, and a point below the
    // plane gives a negative value.
    float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal, point) + distance; }
};

struct Ray {
    Vector3 origin;
    Vector3 direction;  // normalised on construction

    Ray() = default;
    // A direction of length 1e-5 or less becomes zero, and GetPoint then returns the origin for
    // any finite distance. Assigning to direction later bypasses the normalisation.
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}
    // Because direction has unit length, distance is in world units: from (1, 0, 0) along (0, 0,
    // 2), GetPoint(3) is (1, 0, 3). Negative distances give points behind the origin.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace kestrow::engine
