#pragma once
// The placement flight of the objects that land on a chosen spot: evenly over the ground, from no
// vertical speed accelerating to the install height, over a fixed time. It is evaluated from the
// time since the object was made, so every client has the object at the same place at the same
// server time.

#include "engine/Math.h"

namespace kestrow::battle {

class ParabolaMove {
public:
    ParabolaMove() = default;
    ParabolaMove(const engine::Vector3& beginPosition, const engine::Vector3& endPosition,
                 const engine::Quaternion& beginRotation, const engine::Quaternion& endRotation,
                 float duration);

    void SetData(const engine::Vector3& beginPosition, const engine::Vector3& endPosition,
                 const engine::Quaternion& beginRotation, const engine::Quaternion& endRotation,
                 float duration);
    void ResetDuration(float duration);

    // The zero vector and the identity without data; the end pose past the flight, and for a
    // flight of no time.
    engine::Vector3 GetCurrentPosition(float passedTime) const;
    engine::Quaternion GetCurrentRotateion(float passedTime) const;

    const engine::Vector3& beginPosition() const { return m_beginPosition; }
    const engine::Vector3& endPosition() const { return m_endPosition; }
    const engine::Quaternion& beginRotation() const { return m_beginRotation; }
    const engine::Quaternion& endRotation() const { return m_endRotation; }
    void SetBeginPosition(const engine::Vector3& value);
    void SetEndPosition(const engine::Vector3& value);
    void SetBeginRotation(const engine::Quaternion& value);
    void SetEndRotation(const engine::Quaternion& value);
    float duration() const { return m_duration; }
    bool hasData() const { return m_hasData; }

private:
    void ResetVelocity();

    engine::Vector3 m_beginPosition;
    engine::Vector3 m_endPosition;
    engine::Quaternion m_beginRotation = engine::Quaternion::identity();
    engine::Quaternion m_endRotation = engine::Quaternion::identity();
    float m_duration = 0.0f;
    engine::Vector3 m_hVelocity;
    engine::Vector3 m_vAVelocity;
    bool m_hasData = false;
};

}  // namespace kestrow::battle
