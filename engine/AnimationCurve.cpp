/*
 * Builds curves from time-sorted keys and samples them. AddKey and the list constructor keep the
 * order themselves, while PiecewiseLinear takes its keys as they come and relies on CheckKeys
 * having passed. Evaluate depends on that order for its binary search.
 */
#include "engine/AnimationCurve.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace kestrow::engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& k : keys) {
        AddKey(k);
    }
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // Finds the first later key, so a key with an equal time goes after those already there:
    // adding time 1 to 0, 1, 1, 2 returns index 3.
    auto it = std::upper_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    it = m_keys.insert(it, key);
    return static_cast<int>(it - m_keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) {
        return 0.0f;
    }
    // Together with the next check this leaves only times strictly inside the curve, so the search
    // below finds a key that has a neighbour on its left. A single key is also fully handled here.
    if (time <= m_keys.front().time) {
        return m_keys.front().value;
    }
    if (time >= m_keys.back().time) {
        return m_keys.back().value;
    }
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float dt = k1.time - k0.time;
    // An infinite slope would turn the sum below into infinity or NaN, so the segment is held as a
    // step instead.
    if (dt <= 0.0f || std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) {
        return k0.value;
    }
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Slopes are per second while s runs from 0 to 1, hence the factor dt. For Linear(0, 0, 2, 10)
    // at time 1: s = 0.5, the slopes are 5, and 0 + 1.25 + 5 - 1.25 = 5.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero, so the slope becomes 0. The outer tangents are 0 because
    // Evaluate never reads them.
    const float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0.0f;
    return AnimationCurve{{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}};
}

// For (0, 0) to (2, 10), time 0.5 gives 1.5625, where a straight line would give 2.5.
AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve{{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}};
}

AnimationCurve AnimationCurve::PiecewiseLinear(std::vector<Keyframe> keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i].inTangent = 0.0f;
        keys[i].outTangent = 0.0f;
    }
    // Kept apart from the clearing loop, which would otherwise wipe the inTangent just set on the
    // next key. Keys (0, 0), (1, 10), (3, 0) have slopes 10 and -5, so the middle key gets 10 in
    // and -5 out.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const float slope = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
        keys[i].outTangent = slope;
        keys[i + 1].inTangent = slope;
    }
    AnimationCurve curve;
    curve.m_keys = std::move(keys);
    return curve;
}

std::string AnimationCurve::CheckKeys(const std::vector<Keyframe>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Keyframe& k = keys[i];
        if (!std::isfinite(k.time) || !std::isfinite(k.value)) {
            return fmt::format("key {} is not a finite number", i);
        }
        // Equal times fail too: 0, 1, 1 is reported at key 2. Strictly rising times are what keep
        // PiecewiseLinear's division away from zero.
        if (i > 0 && !(k.time > keys[i - 1].time)) {
            return fmt::format("key {} at {} s does not come after the key before it ({} s)", i, k.time,
                               keys[i - 1].time);
        }
    }
    return {};
}

}  // namespace kestrow::engine
