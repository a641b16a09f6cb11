/*
 * Checks camera shakes in two stages: a clip sampled directly by time, then a component that plays
 * a clip as the engine steps. Both hand back a rotation and an offset through output arguments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/rendering/CameraShake.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {
namespace {

using engine::Quaternion;
using engine::Vector3;
namespace render = ::kestrow::engine::rendering;

TEST(CameraShakeClipTest, SamplesBetweenKeysAndHoldsTheEnds) {
    // Given out of order, with a key whose time is not a number.
    const render::CameraShakeClip clip(
        {{0.2f, Vector3(10, 0, 0), Vector3(0, 1, 0)},
         {0.0f, Vector3::zero(), Vector3::zero()},
         {std::numeric_limits<float>::quiet_NaN(), Vector3(90, 0, 0), Vector3::zero()}});
    // The key without a valid time is dropped and the other two are sorted, so the length is the
    // time of the last one, 0.2.
    EXPECT_EQ(clip.keys().size(), 2u);
    EXPECT_FLOAT_EQ(clip.length(), 0.2f);
    struct Case {
        float time;
        float pitch;
        float up;
    };
    // Times outside the clip take the nearest end key. At 0.1, half way, the values are half of
    // the last key's: pitch 5 and height 0.5.
    for (const Case& c : {Case{-1, 0, 0}, Case{0.1f, 5, 0.5f}, Case{0.2f, 10, 1}, Case{5, 10, 1}}) {
        SCOPED_TRACE(c.time);
        Quaternion rotation;
        Vector3 offset;
        clip.Sample(c.time, rotation, offset);
        EXPECT_NEAR(Quaternion::Angle(rotation, Quaternion::Euler(c.pitch, 0, 0)), 0.0f, 1e-2f);
        EXPECT_NEAR(offset.y, c.up, 1e-5f);
    }
    Quaternion rotation;
    Vector3 offset;
    render::CameraShakeClip().Sample(0.1f, rotation, offset);
    EXPECT_EQ(offset, Vector3::zero());
}

TEST(CameraShakeClipTest, AShakePlaysScaledByItsRatioAndEndsAfterTheClip) {
    EngineHarness harness;
    const render::CameraShakeClip clip(
        {{0, Vector3::zero(), Vector3::zero()}, {0.5f, Vector3(0, 20, 0), Vector3(0, 0, 2)}});
    auto& shake = engine::GameObject::Create("camera").AddComponent<render::CameraShake>();
    shake.Play(clip, 0.5f);
    harness.Step(0.25);
    Quaternion rotation;
    Vector3 offset;
    shake.Current(rotation, offset);
    EXPECT_NEAR(offset.z, 0.5f, 1e-3f);  // half way, at half strength
    // Half way the clip turns 10 degrees, and the ratio of 0.5 halves that to 5.
    EXPECT_NEAR(Quaternion::Angle(rotation, Quaternion::Euler(0, 5, 0)), 0.0f, 1e-2f);
    harness.StepSeconds(0.5);
    EXPECT_FALSE(shake.isPlaying());
    shake.Current(rotation, offset);
    // A finished shake returns to zero instead of holding the clip's last offset of 2.
    EXPECT_EQ(offset, Vector3::zero());
}

}  // namespace
}  // namespace kestrow::testing
