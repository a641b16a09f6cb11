#pragma once
// A curve of keys with in and out tangents, evaluated as cubic Hermite segments between
// neighbouring keys. Before the first key and after the last the curve holds the end value.

#include <initializer_list>
#include <string>
#include <vector>

namespace kestrow::engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per second) on the left and on the right of the key. An infinite slope on
    // either side of a segment makes the segment a step that keeps the left key's value.
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are kept sorted by time.
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // Between keys k0 and k1 with dt = t1 - t0 and s = (t - t0) / dt:
    //   v = (2s³ - 3s² + 1)·v0 + (s³ - 2s² + s)·dt·out0 + (-2s³ + 3s²)·v1 + (s³ - s²)·dt·in1
    float Evaluate(float time) const;

    // Adds a key, keeping the order; returns its index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    const std::vector<Keyframe>& keys() const { return m_keys; }
    int length() const { return static_cast<int>(m_keys.size()); }

    // Straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Smooth start and end (zero tangents at both keys).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Straight lines between the keys (each key's tangents point at its neighbours); the keys
    // must already pass CheckKeys.
    static AnimationCurve PiecewiseLinear(std::vector<Keyframe> keys);

    // Why keys cannot make a curve from outside input: a time or value that is not finite, or a
    // time not after the one before it (unsorted or duplicate). Empty when they can.
    static std::string CheckKeys(const std::vector<Keyframe>& keys);

private:
    std::vector<Keyframe> m_keys;
};

}  // namespace kestrow::engine
