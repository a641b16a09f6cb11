#pragma once
// Camera shake clips: keyed rotations (Euler degrees) and offsets (along the camera's own axes)
// over time, sampled linearly between keys. A `CameraShake` on the camera plays one clip at a time
// scaled by a ratio; the camera step reads its current rotation and offset.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace kestrow::engine::rendering {

struct CameraShakeKey {
    float time = 0;
    Vector3 euler;
    Vector3 offset;
};

class CameraShakeClip {
public:
    CameraShakeClip() = default;
    // Keys out of time order are sorted; keys with a time that is not finite are dropped.
    explicit CameraShakeClip(std::vector<CameraShakeKey> keys);

    float length() const { return m_keys.empty() ? 0.0f : m_keys.back().time; }
    const std::vector<CameraShakeKey>& keys() const { return m_keys; }
    // The first key before its time, the last after it; rest (no turn, no offset) without keys.
    void Sample(float time, Quaternion& rotation, Vector3& offset) const;

private:
    std::vector<CameraShakeKey> m_keys;
};

class CameraShake final : public Cloneable<CameraShake> {
public:
    // Starts `clip` from its beginning scaled by `ratio`, replacing a running one.
    void Play(const CameraShakeClip& clip, float ratio);
    void Stop();
    bool isPlaying() const { return m_clip != nullptr; }
    // The current turn and offset; identity and zero while nothing plays.
    void Current(Quaternion& rotation, Vector3& offset) const;

protected:
    void Update() override;

private:
    // The clip is the caller's content and outlives the shake (clips live as long as their set).
    const CameraShakeClip* m_clip = nullptr;
    float m_ratio = 1;
    float m_time = 0;
};

}  // namespace kestrow::engine::rendering
