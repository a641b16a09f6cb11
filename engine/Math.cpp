/*
 * Implements the engine's float maths: scalar smoothing, vectors, quaternions, 4x4 matrices,
 * colours and gradient noise. The functions keep no state between calls; the SmoothDamp family
 * hands its velocity back through a reference that the caller must keep from one step to the next.
 * Matrices multiply column vectors, so in a product the right-hand factor acts first, and
 * translation sits in the last column. Quaternions feed the matrices through Rotate and TRS, and
 * rotation() leads back through LookRotation. Degenerate input such as zero-length vectors or a
 * singular matrix mostly gets a fixed fallback result instead of a division by zero.
 */
#include "engine/Math.h"

#include "engine/Time.h"

namespace kestrow::engine {

// ---------------------------------------------------------------- Mathf

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Critically damped spring, integrated with a rational approximation of exp(-x).
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // With smoothTime 0.5 and a step of 0.1, omega is 4 and x is 0.4; this gives about 0.670, very
    // close to exp(-0.4).
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    // A change cut to maxChange moves the working target closer to current, which is how maxSpeed
    // takes effect. The real target is kept in originalTarget for the overshoot test.
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Both sides agree when the step has passed or reached the real target, whichever side it
    // started from; the result then snaps to the target instead of swinging past it.
    if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
        result = originalTarget;
        currentVelocity = (result - originalTarget) / deltaTime;
    }
    return result;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed) {
    // Takes the step length from the engine's frame time, so this overload suits code that runs
    // once a frame.
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::deltaTime());
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 1) {
        return 1;
    }
    // Copies the highest set bit into every lower place, then adds one: 5 becomes 4, then 7, then
    // 8. Subtracting one first keeps exact powers, so 8 gives 8. The value must not exceed 2^30,
    // the largest power of two an int holds.
    unsigned v = static_cast<unsigned>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value) {
    const int next = NextPowerOfTwo(value);
    const int previous = next >> 1;
    // A tie goes up: 6 lies 2 from both 4 and 8 and gives 8, while 5 gives 4.
    return (next - value) <= (value - previous) ? next : previous;
}

// ---------------------------------------------------------------- Vector2 / Vector3

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 d = target - current;
    const float sq = d.sqrMagnitude();
    // Comparing squares saves the root, but squaring loses the sign, so a negative delta is kept
    // out and moves away from the target instead. Equal points return early because the division
    // below needs a length. From (0,0) to (3,4), a delta of 1 gives (0.6,0.8) and a delta of 5 or
    // more gives the target itself.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    const float sq = v.sqrMagnitude();
    // The root is taken only for vectors that are too long, and such a vector cannot have zero
    // length, so the division is defined.
    if (sq > maxLength * maxLength) {
        return v / std::sqrt(sq) * maxLength;
    }
    return v;
}

Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
    // The normal must have unit length, or the reflection is scaled wrongly. Direction (1,-1) off
    // normal (0,1) gives (1,1).
    return direction - 2.0f * Dot(normal, direction) * normal;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // A zero-length vector has no direction; the angle is then reported as 0.
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the quotient slightly past 1, where acos would return NaN, hence the
    // clamp.
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The two-dimensional cross product is positive when the turn from +X goes towards +Y, so
    // (1,0) to (0,1) gives +90.
    const float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
    return Angle(from, to) * sign;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 d = target - current;
    const float sq = d.sqrMagnitude();
    // Same rule as in Vector2: arrive exactly when within reach, never divide by zero, and let a
    // negative delta move away.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) {
        return v / std::sqrt(sq) * maxLength;
    }
    return v;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sq = Dot(onNormal, onNormal);
    if (sq < Mathf::Epsilon) {
        return zero();
    }
    // Dividing by the squared length lets onNormal have any length: (2,3,0) onto (2,0,0) has the
    // factor 4/4 and gives (2,0,0).
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    // A planeNormal near zero projects to zero, so v comes back unchanged.
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float angle = Angle(from, to);
    const Vector3 c = Cross(from, to);
    // The angle is negative only when the cross product points against axis. An axis lying in the
    // plane of both vectors gives a dot product of zero and leaves the angle positive.
    return Dot(axis, c) < 0.0f ? -angle : angle;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    const float lengthA = a.magnitude();
    const float lengthB = b.magnitude();
    // Without a direction there is nothing to turn, so the blend is a straight line.
    if (lengthA < 1e-6f || lengthB < 1e-6f) {
        return LerpUnclamped(a, b, t);
    }
    const Vector3 da = a / lengthA;
    const Vector3 db = b / lengthB;
    const float dot = Mathf::Clamp(Dot(da, db), -1.0f, 1.0f);
    const float theta = std::acos(dot) * t;
    // What is left of db after removing its part along da. Once normalised, it spans with da the
    // plane in which the cosine and sine below turn.
    Vector3 relative = db - da * dot;
    // For parallel vectors theta is 0 and the substitute has no effect; for opposite ones it
    // decides which way the half turn goes. The test on da.x avoids crossing da with an axis it
    // nearly lies on.
    if (relative.sqrMagnitude() < 1e-12f) {
        // Parallel or opposite: any perpendicular axis will do.
        relative = Cross(da, std::fabs(da.x) < 0.9f ? right() : up());
    }
    relative.Normalize();
    const Vector3 direction = da * std::cos(theta) + relative * std::sin(theta);
    // Length is blended apart from direction: lengths 1 and 3 halfway give 2, where a straight
    // blend would cut the corner.
    return direction * Mathf::LerpUnclamped(lengthA, lengthB, t);
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float lengthC = current.magnitude();
    const float lengthT = target.magnitude();
    if (lengthC < 1e-6f || lengthT < 1e-6f) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    const float angle = std::acos(Mathf::Clamp(Dot(current / lengthC, target / lengthT), -1.0f, 1.0f));
    // Converts the allowed angle into a share of the whole: 0.5 of 2.0 radians gives 0.25. A zero
    // angle avoids the division, and a negative delta makes no turn because Slerp clamps t at 0.
    const float t = angle > 0.0f ? Mathf::Min(1.0f, maxRadiansDelta / angle) : 1.0f;
    const Vector3 direction = Slerp(current / lengthC, target / lengthT, t).normalized();
    // The length approaches its goal by its own limit, independent of how far the direction has
    // turned.
    return direction * Mathf::MoveTowards(lengthC, lengthT, maxMagnitudeDelta);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // Each axis is damped on its own, so maxSpeed limits each component rather than the length of
    // the velocity.
    return {Mathf::SmoothDamp(current.x, target.x, currentVelocity.x, smoothTime, maxSpeed, deltaTime),
            Mathf::SmoothDamp(current.y, target.y, currentVelocity.y, smoothTime, maxSpeed, deltaTime),
            Mathf::SmoothDamp(current.z, target.z, currentVelocity.z, smoothTime, maxSpeed, deltaTime)};
}

// ---------------------------------------------------------------- Quaternion

Quaternion Quaternion::Euler(float x, float y, float z) {
    // A unit quaternion holds the sine and cosine of half the turn. A turn of 90 about Y alone
    // gives (0, 0.7071, 0, 0.7071).
    const float hx = x * Mathf::Deg2Rad * 0.5f;
    const float hy = y * Mathf::Deg2Rad * 0.5f;
    const float hz = z * Mathf::Deg2Rad * 0.5f;
    const float cx = std::cos(hx), sx = std::sin(hx);
    const float cy = std::cos(hy), sy = std::sin(hy);
    const float cz = std::cos(hz), sz = std::sin(hz);
    // qY * qX * qZ: Z applied first, then X, then Y.
    return {sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz, cx * cy * sz - sx * sy * cz,
            cx * cy * cz + sx * sy * sz};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    // The axis may have any length because it is normalised first; one without a direction means
    // no rotation.
    if (n.sqrMagnitude() == 0.0f) {
        return identity();
    }
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

namespace {

// Rotation whose matrix has the given orthonormal columns.
Quaternion FromBasis(const Vector3& x, const Vector3& y, const Vector3& z) {
    const float m00 = x.x, m01 = y.x, m02 = z.x;
    const float m10 = x.y, m11 = y.y, m12 = z.y;
    const float m20 = x.z, m21 = y.z, m22 = z.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes the root for a component that is sure to be large, so that dividing by s
    // (four times that component) stays accurate. The identity has trace 3, giving s = 4 and w =
    // 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    // Takes out the rounding left in the basis and in the root.
    return Quaternion::Normalize(q);
}

}  // namespace

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 z = forward.normalized();
    if (z.sqrMagnitude() == 0.0f) {
        return identity();
    }
    // With up (0,1,0) and forward (0,0,1) this gives (1,0,0). The order of the factors matters:
    // swapping them would mirror the basis, which no quaternion can represent.
    Vector3 x = Vector3::Cross(upwards, z);
    if (x.sqrMagnitude() < 1e-12f) {
        // Up parallel to forward: rotate the shortest way from +Z instead.
        return FromToRotation(Vector3::forward(), z);
    }
    x.Normalize();
    // Computed anew from z and x because upwards need not be perpendicular to forward; forward is
    // kept exactly and upwards only as nearly as possible.
    const Vector3 y = Vector3::Cross(z, x);
    return FromBasis(x, y, z);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) {
        return identity();
    }
    const float dot = Vector3::Dot(a, b);
    // For opposite vectors both the cross product and 1 + dot vanish, so a half turn about some
    // axis perpendicular to the start is used.
    if (dot < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // The start lies along X, so crossing it with X gave almost nothing; Y is then a sound
        // choice.
        if (axis.sqrMagnitude() < 1e-6f) {
            axis = Vector3::Cross(Vector3::up(), a);
        }
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which are in the ratio of
    // the half-angle sine and cosine, so normalising yields the rotation. From +X to +Y, (0,0,1,1)
    // becomes (0, 0, 0.7071, 0.7071).
    return Normalize({c.x, c.y, c.z, 1.0f + dot});
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float m = std::sqrt(Dot(q, q));
    // A quaternion of nearly zero length stands for no rotation and cannot be divided by its
    // length.
    if (m < Mathf::Epsilon) {
        return identity();
    }
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign is dropped; the upper bound keeps acos in its
    // domain.
    const float dot = std::min(std::fabs(Dot(a, b)), 1.0f);
    // Angles below about 0.16 degrees count as exactly 0, which RotateTowards relies on to arrive
    // at its target.
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float dot = Dot(a, b);
    Quaternion end = b;
    if (dot < 0.0f) {  // take the short way round
        dot = -dot;
        end = {-b.x, -b.y, -b.z, -b.w};
    }
    // For nearly equal rotations sinTheta approaches zero and the weights lose their accuracy; the
    // straight blend hardly differs there.
    if (dot > 0.9995f) {
        return LerpUnclamped(a, end, t);
    }
    const float theta = std::acos(dot);
    const float sinTheta = std::sin(theta);
    // At t = 0 the weights are 1 and 0, at t = 1 they are 0 and 1. A t outside that range carries
    // the turn on past the ends.
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Normalize(
        {a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb, a.w * wa + end.w * wb});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // Flips b when it lies in the other half of the sphere, so the blend takes the shorter way.
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    // A straight line between two unit quaternions runs inside the sphere, so the result is
    // brought back to unit length.
    return Normalize({a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
                      a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    // With 90 degrees to go and 30 allowed, t is 1/3. A negative delta gives a negative t and,
    // since this slerp is not clamped, turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix of R = Ry * Rx * Rz; read the angles back in that order.
    const float m12 = 2.0f * (y * z - w * x);
    // In this order of rotations m12 is minus the sine of X. The formulas expect a unit
    // quaternion; the clamp only absorbs rounding before asin.
    const float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about 0.08 degrees of straight up or down, the values given to atan2 below shrink
    // towards zero and no longer tell Y from Z.
    if (std::fabs(sx) < 0.999999f) {
        const float m02 = 2.0f * (x * z + w * y);
        const float m22 = 1.0f - 2.0f * (x * x + y * y);
        const float m10 = 2.0f * (x * y + w * z);
        const float m11 = 1.0f - 2.0f * (x * x + z * z);
        ex = std::asin(sx);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: Z and Y turn about the same axis; put it all in Y.
        const float m20 = 2.0f * (x * z - w * y);
        const float m00 = 1.0f - 2.0f * (y * y + z * z);
        ex = sx > 0.0f ? Mathf::PI / 2.0f : -Mathf::PI / 2.0f;
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    auto wrap = [](float radians) {
        float d = radians * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0.0f) {
            d += 360.0f;
        }
        // Adding 360 to a tiny negative angle can round to 360 itself, so the result stays from 0
        // up to but not including 360; -90 comes out as 270.
        return d >= 360.0f ? 0.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    const Quaternion q = Normalize(*this);
    degrees = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    // The sine of half the angle, which scales the vector part. With almost no turn the axis
    // cannot be recovered, and +X is given instead.
    const float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
    axis = s > 1e-6f ? Vector3(q.x / s, q.y / s, q.z / s) : Vector3::right();
}

Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // Applies the rotation matrix of q term by term, doubling once and sharing the products. The
    // matrix is a pure rotation only when q has unit length.
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

// ---------------------------------------------------------------- Matrix4x4

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 m;
    m.m00 = m.m11 = m.m22 = m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    Matrix4x4 m = identity();
    // The columns of a rotation matrix are the images of the three axes, so turning each axis
    // gives the matrix directly.
    const Vector3 x = q * Vector3::right();
    const Vector3 y = q * Vector3::up();
    const Vector3 z = q * Vector3::forward();
    m.SetColumn(0, Vector4(x, 0.0f));
    m.SetColumn(1, Vector4(y, 0.0f));
    m.SetColumn(2, Vector4(z, 0.0f));
    return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 m = identity();
    m.m03 = v.x;
    m.m13 = v.y;
    m.m23 = v.z;
    return m;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
    // Only the diagonal is written, so this counts on a default Matrix4x4 being all zeros;
    // Perspective does too.
    Matrix4x4 m;
    m.m00 = v.x;
    m.m11 = v.y;
    m.m22 = v.z;
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 m = Rotate(rotation);
    // Scaling the columns equals multiplying by a scale matrix on the right, so a point is scaled,
    // then rotated, then moved. Without rotation, scale 2 and position (1,0,0) take (1,0,0) to
    // (3,0,0).
    m.SetColumn(0, m.GetColumn(0) * scale.x);
    m.SetColumn(1, m.GetColumn(1) * scale.y);
    m.SetColumn(2, m.GetColumn(2) * scale.z);
    m.m03 = position.x;
    m.m13 = position.y;
    m.m23 = position.z;
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    // The field of view is the vertical one: at 90 degrees this is 1, and aspect narrows only the
    // X term.
    const float cotangent = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 m;
    m.m00 = cotangent / aspect;
    m.m11 = cotangent;
    // The camera looks along -Z, and depth maps to -1 at zNear and +1 at zFar after the division
    // by w. With planes 1 and 3 these terms are -2 and -3, so z = -3 gives 3 over w = 3.
    m.m22 = (zFar + zNear) / (zNear - zFar);
    m.m23 = 2.0f * zFar * zNear / (zNear - zFar);
    m.m32 = -1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m = identity();
    // Maps each range onto -1..1. For left 0 and right 800 the factor is 0.0025 and the offset -1,
    // so 0 goes to -1 and 800 to 1. Each pair of bounds must differ.
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

void Matrix4x4::SetColumn(int i, const Vector4& v) {
    (*this)(0, i) = v.x;
    (*this)(1, i) = v.y;
    (*this)(2, i) = v.z;
    (*this)(3, i) = v.w;
}

void Matrix4x4::SetRow(int i, const Vector4& v) {
    (*this)(i, 0) = v.x;
    (*this)(i, 1) = v.y;
    (*this)(i, 2) = v.z;
    (*this)(i, 3) = v.w;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            t(r, c) = (*this)(c, r);
        }
    }
    return t;
}

namespace {
// Cofactor expansion; a[r][c] row-major copy.
void ToRows(const Matrix4x4& m, double a[4][4]) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Widened to double so that the differences of products below lose less to rounding.
            a[r][c] = m(r, c);
        }
    }
}
// The 2x2 minors of the upper and lower row pairs; the determinant and the inverse share them.
struct Minors {
    double a[4][4];
    // inverse() unpacks these members by position, so their order here must match its list of
    // names; swapping two would compile and give wrong results.
    double s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;

    explicit Minors(const Matrix4x4& m) {
        ToRows(m, a);
        // The s values take rows 0 and 1, the c values rows 2 and 3, both over the column pairs
        // 01, 02, 03, 12, 13, 23 in order of index.
        s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
        s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
        s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
        s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
        s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
        s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
        c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
        c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
        c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
        c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
        c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
        c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    }
    // Multiplies each upper minor by the lower one over the other two columns. For the diagonal 2,
    // 3, 4, 1 only s0 = 6 and c5 = 4 count, giving 24.
    double Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};
}  // namespace

float Matrix4x4::determinant() const {
    return static_cast<float>(Minors(*this).Determinant());
}

Matrix4x4 Matrix4x4::inverse() const {
    const Minors mi(*this);
    const auto& [a, s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5] = mi;
    const double det = mi.Determinant();
    // A singular matrix yields zero() instead of an error. The bound is tiny because small scales
    // are legitimate: a uniform scale of 1e-6 has a determinant of 1e-18 and is still inverted.
    if (std::fabs(det) < 1e-30) {
        return zero();
    }
    const double k = 1.0 / det;
    double b[4][4];
    // The entries are the transposed cofactors over the determinant. For the diagonal 2, 3, 4, 1
    // this one is 3 * 4 / 24 = 0.5, the inverse of 2.
    b[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k;
    b[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k;
    b[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k;
    b[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k;
    b[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k;
    b[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k;
    b[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k;
    b[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k;
    b[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k;
    b[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k;
    b[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k;
    b[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k;
    b[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k;
    b[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k;
    b[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k;
    b[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k;
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out(r, c) = static_cast<float>(b[r][c]);
        }
    }
    return out;
}

bool Matrix4x4::isIdentity() const {
    return *this == identity();
}

Quaternion Matrix4x4::rotation() const {
    // Uses the Z column as forward and the Y column as up; LookRotation normalises them, so
    // positive scale drops out. The X column is not read.
    return Quaternion::LookRotation(Vector3(GetColumn(2)), Vector3(GetColumn(1)));
}

Vector3 Matrix4x4::lossyScale() const {
    // The column lengths undo what TRS multiplied in, but a length has no sign, so a negative
    // scale comes back positive.
    return {Vector3(GetColumn(0)).magnitude(), Vector3(GetColumn(1)).magnitude(),
            Vector3(GetColumn(2)).magnitude()};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const float x = m00 * p.x + m01 * p.y + m02 * p.z + m03;
    const float y = m10 * p.x + m11 * p.y + m12 * p.z + m13;
    const float z = m20 * p.x + m21 * p.y + m22 * p.z + m23;
    float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
    // The division by w is what makes a perspective matrix foreshorten. A point with w = 0 has no
    // finite image and comes out as the zero vector.
    w = w != 0.0f ? 1.0f / w : 0.0f;
    return {x * w, y * w, z * w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    // Leaves out the bottom row, so it equals MultiplyPoint only when that row is 0, 0, 0, 1, as
    // it is for TRS.
    return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    // Leaves out the last column, so directions are rotated and scaled but not moved.
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
            m20 * v.x + m21 * v.y + m22 * v.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Applied to a vector, the product acts as b first and then a, so the order of the
            // factors matters.
            out(r, c) = a(r, 0) * b(0, c) + a(r, 1) * b(1, c) + a(r, 2) * b(2, c) + a(r, 3) * b(3, c);
        }
    }
    return out;
}

Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z + m(0, 3) * v.w,
            m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z + m(1, 3) * v.w,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z + m(2, 3) * v.w,
            m(3, 0) * v.x + m(3, 1) * v.y + m(3, 2) * v.z + m(3, 3) * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 4; ++i) {
        if (a.GetColumn(i) != b.GetColumn(i)) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- Color

Color::Color(const Color32& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color32::Color32(const Color& c) {
    // Clamping first keeps the cast within 0..255, and rounding goes to the nearest step: 0.5
    // becomes 127.5 and then 128.
    auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    r = channel(c.r);
    g = channel(c.g);
    b = channel(c.b);
    a = channel(c.a);
}

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

bool operator==(const Color& a, const Color& b) {
    // Goes through Vector4, so colours are equal under the same rule as vectors.
    return Vector4(a.r, a.g, a.b, a.a) == Vector4(b.r, b.g, b.b, b.a);
}

Color Color::HSVToRGB(float h, float s, float v) {
    // Without saturation the colour is a grey of brightness v, whatever the hue.
    if (s <= 0.0f) {
        return {v, v, v, 1.0f};
    }
    const float hh = Mathf::Repeat(h, 1.0f) * 6.0f;
    // The remainder brings a product that rounds up to 6 back to sector 0.
    const int sector = static_cast<int>(std::floor(hh)) % 6;
    const float f = hh - std::floor(hh);
    // In every sector one channel is at v, one at the floor p, and one moves between them, falling
    // as q or rising as t. Hue 0.25 at full s and v gives sector 1 with f = 0.5, so (0.5, 1, 0).
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float maxC = rgb.maxColorComponent();
    const float minC = std::min(std::min(rgb.r, rgb.g), rgb.b);
    const float delta = maxC - minC;
    v = maxC;
    // Black has no largest channel to divide by, so its saturation is 0.
    s = maxC > 0.0f ? delta / maxC : 0.0f;
    // For greys the hue is undefined; 0 is returned and the division by delta avoided.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float hue;
    // The largest channel picks the base: 0 for red, 2 for green, 4 for blue, plus an offset from
    // -1 to 1. On a tie red is taken before green: cyan (0,1,1) gives 2 + 1 = 3, a hue of 0.5.
    if (maxC == rgb.r) {
        hue = (rgb.g - rgb.b) / delta;
    } else if (maxC == rgb.g) {
        hue = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        hue = 4.0f + (rgb.r - rgb.g) / delta;
    }
    hue /= 6.0f;
    // Hues just below red are negative and move up one turn: magenta (1,0,1) gives -1/6 and then
    // 5/6.
    h = hue < 0.0f ? hue + 1.0f : hue;
}

}  // namespace kestrow::engine

namespace kestrow::engine {

namespace {
// Ken Perlin's improved-noise permutation, repeated to avoid wrapping indices.
constexpr unsigned char kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

int Perm(int i) {
    // The mask keeps any index within the 256 entries, including negative ones and sums up to 255
    // + 255 + 1.
    return kPermutation[i & 255];
}
float Fade(float t) {
    // Runs from 0 to 1 through 0.5 at the middle, with zero slope at both ends, so neighbouring
    // cells join without a visible crease.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}
float Grad(int hash, float x, float y) {
    // The low three bits pick one of eight gradients in which one coordinate counts once and the
    // other twice, each with its own sign. Hash 5 gives 2x - y.
    const int h = hash & 7;
    const float u = h < 4 ? x : y;
    const float v = h < 4 ? y : x;
    return ((h & 1) != 0 ? -u : u) + ((h & 2) != 0 ? -2.0f * v : 2.0f * v);
}
}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // Taking the floor first makes negative coordinates work: -0.5 falls in cell -1, which masks
    // to 255. The pattern repeats every 256 units.
    const int xi = static_cast<int>(fx) & 255;
    const int yi = static_cast<int>(fy) & 255;
    const float xf = x - fx;
    const float yf = y - fy;
    const float u = Fade(xf);
    const float v = Fade(yf);
    // Hashes the four corners of the cell, the first letter standing for x and the second for y.
    // Neighbouring cells get the same hash for a shared corner, which keeps the noise continuous.
    const int aa = Perm(Perm(xi) + yi);
    const int ab = Perm(Perm(xi) + yi + 1);
    const int ba = Perm(Perm(xi + 1) + yi);
    const int bb = Perm(Perm(xi + 1) + yi + 1);
    // Each gradient is applied to the offset from its own corner, so it contributes nothing there.
    // At whole-number coordinates the sum is 0 and the result 0.5.
    const float x1 = Lerp(Grad(aa, xf, yf), Grad(ba, xf - 1.0f, yf), u);
    const float x2 = Lerp(Grad(ab, xf, yf - 1.0f), Grad(bb, xf - 1.0f, yf - 1.0f), u);
    // The gradient sum lies within about ±2; map it to 0..1.
    return Clamp01((Lerp(x1, x2, v) + 2.0f) * 0.25f);
}

}  // namespace kestrow::engine
