/*
 * Computes a timed flight between two poses in closed form, so a pose depends on the elapsed time
 * alone and not on earlier calls. Each change of an input derives two cached vectors again, the
 * ground velocity and the vertical acceleration. The position query reads these, while the
 * rotation is blended straight from the two end rotations.
 */
#include "battle/combat/ParabolaMove.h"

namespace kestrow::battle {

using engine::Quaternion;
using engine::Vector3;

ParabolaMove::ParabolaMove(const Vector3& beginPosition, const Vector3& endPosition,
                           const Quaternion& beginRotation, const Quaternion& endRotation, float duration) {
    SetData(beginPosition, endPosition, beginRotation, endRotation, duration);
}

void ParabolaMove::SetData(const Vector3& beginPosition, const Vector3& endPosition,
                           const Quaternion& beginRotation, const Quaternion& endRotation, float duration) {
    m_beginPosition = beginPosition;
    m_endPosition = endPosition;
    m_beginRotation = beginRotation;
    m_endRotation = endRotation;
    m_duration = duration;
    // Reads the positions and the duration, so it must follow their assignment. Only this method
    // sets m_hasData: the single setters do not make an empty flight answer with a pose.
    ResetVelocity();
    m_hasData = true;
}

void ParabolaMove::ResetDuration(float duration) {
    m_duration = duration;
    ResetVelocity();
}

void ParabolaMove::SetBeginPosition(const Vector3& value) {
    m_beginPosition = value;
    ResetVelocity();
}

void ParabolaMove::SetEndPosition(const Vector3& value) {
    m_endPosition = value;
    ResetVelocity();
}

void ParabolaMove::SetBeginRotation(const Quaternion& value) {
    m_beginRotation = value;
    ResetVelocity();
}

void ParabolaMove::SetEndRotation(const Quaternion& value) {
    m_endRotation = value;
    ResetVelocity();
}

void ParabolaMove::ResetVelocity() {
    // A flight of no time has no velocities (it is at its end at once): no division by zero.
    if (!(m_duration > 0.0f)) {
        m_hVelocity = Vector3::zero();
        m_vAVelocity = Vector3::zero();
        return;
    }
    const Vector3 d = m_endPosition - m_beginPosition;
    const Vector3 h(d.x, 0.0f, d.z);
    const Vector3 v = d - h;
    m_hVelocity = h / m_duration;
    // Solves v = a * T * T / 2 for a. A drop of 2 over 2 s gives -1, so the height has changed by
    // -0.5 at 1 s and by -2 at 2 s.
    m_vAVelocity = 2.0f * v / (m_duration * m_duration);
}

Vector3 ParabolaMove::GetCurrentPosition(float passedTime) const {
    if (!m_hasData) {
        return Vector3::zero();
    }
    if (!(m_duration > 0.0f) || passedTime > m_duration) {
        return m_endPosition;
    }
    const Vector3 p =
        m_beginPosition + m_hVelocity * passedTime + 0.5f * m_vAVelocity * (passedTime * passedTime);
    // A point that does not lie forward along the way to the end is replaced by the end. At time
    // zero there is no direction to compare yet, so the test is left out.
    if (passedTime > 0.0f && Vector3::Angle(p - m_beginPosition, m_endPosition - m_beginPosition) >= 90.0f) {
        return m_endPosition;
    }
    return p;
}

Quaternion ParabolaMove::GetCurrentRotateion(float passedTime) const {
    if (!m_hasData) {
        return Quaternion::identity();
    }
    if (!(m_duration > 0.0f)) {
        return m_endRotation;
    }
    return Quaternion::Lerp(m_beginRotation, m_endRotation, engine::Mathf::Clamp01(passedTime / m_duration));
}

}  // namespace kestrow::battle
