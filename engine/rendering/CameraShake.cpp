/*
 * Plays a keyed clip over time and hands out its scaled pose. Play borrows a clip and restarts the
 * clock, Update advances that clock, Current samples the clip at it, and Stop drops the clip so
 * that Current gives rest.
 */
#include "engine/rendering/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace kestrow::engine::rendering {

CameraShakeClip::CameraShakeClip(std::vector<CameraShakeKey> keys) : m_keys(std::move(keys)) {
    // A NaN time would break the strict ordering that the sort and the search in Sample rely on,
    // so these keys go first.
    std::erase_if(m_keys, [](const CameraShakeKey& k) { return !std::isfinite(k.time); });
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const CameraShakeKey& a, const CameraShakeKey& b) { return a.time < b.time; });
}

void CameraShakeClip::Sample(float time, Quaternion& rotation, Vector3& offset) const {
    rotation = Quaternion::identity();
    offset = Vector3::zero();
    if (m_keys.empty()) {
        return;
    }
    // Finds the first key strictly later than time, so a time right on a key starts from that key.
    // With keys at 1 and 3, time 1.5 gives t = 0.25.
    const auto after = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                        [](float t, const CameraShakeKey& k) { return t < k.time; });
    if (after == m_keys.begin() || after == m_keys.end()) {
        const CameraShakeKey& key = after == m_keys.begin() ? m_keys.front() : m_keys.back();
        rotation = Quaternion::Euler(key.euler);
        offset = key.offset;
        return;
    }
    const CameraShakeKey& b = *after;
    const CameraShakeKey& a = *(after - 1);
    const float span = b.time - a.time;
    const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    rotation = Quaternion::Euler(Vector3::Lerp(a.euler, b.euler, t));
    offset = Vector3::Lerp(a.offset, b.offset, t);
}

void CameraShake::Play(const CameraShakeClip& clip, float ratio) {
    m_clip = &clip;
    m_ratio = std::isfinite(ratio) ? ratio : 0.0f;
    m_time = 0;
}

void CameraShake::Stop() {
    m_clip = nullptr;
    m_time = 0;
}

void CameraShake::Update() {
    if (m_clip == nullptr) {
        return;
    }
    m_time += Time::deltaTime();
    // Strictly greater, so the last key still shows when the clock lands on it.
    if (m_time > m_clip->length()) {
        Stop();
    }
}

void CameraShake::Current(Quaternion& rotation, Vector3& offset) const {
    rotation = Quaternion::identity();
    offset = Vector3::zero();
    if (m_clip == nullptr) {
        return;
    }
    Quaternion full;
    m_clip->Sample(m_time, full, offset);
    // Unclamped, so a ratio above 1 enlarges the turn: 10 degrees at 1.5 become 15.
    rotation = Quaternion::SlerpUnclamped(Quaternion::identity(), full, m_ratio);
    offset = offset * m_ratio;
}

}  // namespace kestrow::engine::rendering
