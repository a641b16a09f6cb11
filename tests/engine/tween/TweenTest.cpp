/*
 * Checks tweens by stepping the engine in fixed slices of time and comparing the animated values
 * along the way with numbers worked out by hand. Eases and curves are tested first as plain
 * functions; the fixture then adds one object for tweens to write to and a log that callbacks
 * append to, so that their order and count can be compared. Tweens run inside the engine's frames
 * and the returned handles merely refer to them: many tests drop the handle and let the tween go
 * on. Later tests cover sequences, shakes, text, allocation and stale handles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
namespace tw = engine::tween;
using tw::Ease;

// Wide enough for the table below, whose values are rounded to six decimals, and for float error
// in the eases.
constexpr float kTolerance = 1e-4f;

// ---------------------------------------------------------------- eases and curves

struct EaseCase {
    Ease ease;
    float at[3];  // at t = 0.25, 0.5, 0.75
};

// Reference values from the closed forms of each curve.
const EaseCase kEaseCases[] = {
    {Ease::Linear, {0.25f, 0.5f, 0.75f}},
    {Ease::InSine, {0.076120f, 0.292893f, 0.617317f}},
    {Ease::OutSine, {0.382683f, 0.707107f, 0.923880f}},
    {Ease::InOutSine, {0.146447f, 0.500000f, 0.853553f}},
    {Ease::InQuad, {0.062500f, 0.250000f, 0.562500f}},
    {Ease::OutQuad, {0.437500f, 0.750000f, 0.937500f}},
    {Ease::InOutQuad, {0.125000f, 0.500000f, 0.875000f}},
    {Ease::InCubic, {0.015625f, 0.125000f, 0.421875f}},
    {Ease::OutCubic, {0.578125f, 0.875000f, 0.984375f}},
    {Ease::InOutCubic, {0.062500f, 0.500000f, 0.937500f}},
    {Ease::InQuart, {0.003906f, 0.062500f, 0.316406f}},
    {Ease::OutQuart, {0.683594f, 0.937500f, 0.996094f}},
    {Ease::InOutQuart, {0.031250f, 0.500000f, 0.968750f}},
    {Ease::InQuint, {0.000977f, 0.031250f, 0.237305f}},
    {Ease::OutQuint, {0.762695f, 0.968750f, 0.999023f}},
    {Ease::InOutQuint, {0.015625f, 0.500000f, 0.984375f}},
    {Ease::InExpo, {0.005524f, 0.031250f, 0.176777f}},
    {Ease::OutExpo, {0.823223f, 0.968750f, 0.994476f}},
    {Ease::InOutExpo, {0.015625f, 0.500000f, 0.984375f}},
    {Ease::InCirc, {0.031754f, 0.133975f, 0.338562f}},
    {Ease::OutCirc, {0.661438f, 0.866025f, 0.968246f}},
    {Ease::InOutCirc, {0.066987f, 0.500000f, 0.933013f}},
    {Ease::InElastic, {-0.005524f, -0.015625f, 0.088388f}},
    {Ease::OutElastic, {0.911612f, 1.015625f, 1.005524f}},
    {Ease::InOutElastic, {0.011969f, 0.500000f, 0.988031f}},
    {Ease::InBack, {-0.064137f, -0.087698f, 0.182590f}},
    {Ease::OutBack, {0.817410f, 1.087697f, 1.064137f}},
    {Ease::InOutBack, {-0.099682f, 0.500000f, 1.099682f}},
    {Ease::InBounce, {0.027344f, 0.234375f, 0.527344f}},
    {Ease::OutBounce, {0.472656f, 0.765625f, 0.972656f}},
    {Ease::InOutBounce, {0.117188f, 0.500000f, 0.882812f}},
};

TEST(EaseTest, EveryCurveAtFixedPoints) {
    // One row for each ease but Unset, so a new ease without a row fails here.
    ASSERT_EQ(std::size(kEaseCases), static_cast<std::size_t>(tw::kEaseCount - 1));
    for (const EaseCase& c : kEaseCases) {
        SCOPED_TRACE(tw::EaseName(c.ease));
        // The ends are pinned: InExpo's closed form 2^(10t - 10) gives 0.000977 at t = 0, which is
        // beyond the tolerance, so the ease has to return 0 there by itself.
        EXPECT_NEAR(tw::Evaluate(c.ease, 0.0f), 0.0f, kTolerance);
        EXPECT_NEAR(tw::Evaluate(c.ease, 0.25f), c.at[0], kTolerance);
        EXPECT_NEAR(tw::Evaluate(c.ease, 0.5f), c.at[1], kTolerance);
        EXPECT_NEAR(tw::Evaluate(c.ease, 0.75f), c.at[2], kTolerance);
        EXPECT_NEAR(tw::Evaluate(c.ease, 1.0f), 1.0f, kTolerance);
    }
    // Unset has no curve of its own and falls back to OutQuad.
    EXPECT_EQ(tw::Evaluate(Ease::Unset, 0.25f), tw::Evaluate(Ease::OutQuad, 0.25f));
}

TEST(AnimationCurveTest, HermiteSegmentsBetweenKeys) {
    const engine::AnimationCurve smooth = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);  // 3s² - 2s³
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    const engine::AnimationCurve line = engine::AnimationCurve::Linear(0.0f, 2.0f, 2.0f, 6.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 3.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(-1.0f), 2.0f);  // held before the first key
    EXPECT_FLOAT_EQ(line.Evaluate(9.0f), 6.0f);   // and after the last

    // Tangents scale with the segment's length: out-slope 4 over a segment of 0.5 s.
    const engine::AnimationCurve sloped{{0.0f, 0.0f, 0.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}};
    // s = 0.5: h00 0.5·0 + h10 0.125·0.5·4 + h01 0.5·1 + h11 (-0.125)·0.5·0
    EXPECT_FLOAT_EQ(sloped.Evaluate(0.25f), 0.75f);

    // An infinite tangent turns its segment into a step: the value of the left key holds right up
    // to the next key's time and jumps there.
    const float inf = std::numeric_limits<float>::infinity();
    const engine::AnimationCurve step{
        {0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, inf, 0.0f}, {2.0f, 7.0f, 0.0f, 0.0f}};
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(engine::AnimationCurve{}.Evaluate(3.0f), 0.0f);
}

// ---------------------------------------------------------------- tweens on the manual clock

class TweenTest : public ::testing::Test {
protected:
    EngineHarness harness;
    GameObject& go = GameObject::Create("box");
    // A reference into go, so it must not be used once a test has destroyed go.
    Transform& t = go.transform();
    std::vector<std::string> log;

    // Frames of 0.25 s: below the engine's cap on one frame's time, and exact in binary.
    void Run(int quarters) { harness.StepFrames(quarters, 0.25); }
    float X() const { return t.localPosition().x; }
};

TEST_F(TweenTest, ValueFollowsTheEaseAndCompletesOnce) {
    tw::Tween tween = tw::LocalMove(t, Vector3(8, 0, 0), 1.0f)
                          .SetEase(Ease::InQuad)
                          .OnStart([&] { log.push_back("start"); })
                          .OnUpdate([&] { log.push_back("update"); })
                          .OnComplete([&] { log.push_back("complete"); });
    EXPECT_EQ(X(), 0.0f);  // nothing moves before the first frame
    Run(1);
    EXPECT_FLOAT_EQ(X(), 8.0f * 0.0625f);
    Run(1);
    EXPECT_FLOAT_EQ(X(), 2.0f);
    Run(2);
    EXPECT_FLOAT_EQ(X(), 8.0f);
    EXPECT_FALSE(tween.IsActive());  // auto-killed
    Run(2);
    // Update also fires on the frame that completes, ahead of complete, and the two extra frames
    // add nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "update", "update", "complete"}));
}

TEST_F(TweenTest, DelayLoopsAndTimeScale) {
    struct Case {
        const char* name;
        int loops;
        tw::LoopType type;
        std::vector<float> xs;  // after each quarter second, linear 0 -> 4 over 0.5 s
    };
    // Two frames make one loop, so three loops end on the sixth frame and the seventh shows that
    // the value rests. On a loop's last frame the end value is written, 4 for restart, and not the
    // start of the next loop. Yoyo runs every second loop backwards; incremental starts each loop
    // where the one before ended, 3 x 4 = 12.
    const Case cases[] = {
        {"restart", 3, tw::LoopType::Restart, {2, 4, 2, 4, 2, 4, 4}},
        {"yoyo", 3, tw::LoopType::Yoyo, {2, 4, 2, 0, 2, 4, 4}},
        {"incremental", 3, tw::LoopType::Incremental, {2, 4, 6, 8, 10, 12, 12}},
        {"for ever", -1, tw::LoopType::Yoyo, {2, 4, 2, 0, 2, 4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.SetLocalPosition(Vector3::zero());
        tw::Tween tween =
            tw::LocalMove(t, Vector3(4, 0, 0), 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        for (float x : c.xs) {
            Run(1);
            EXPECT_FLOAT_EQ(X(), x);
        }
        EXPECT_EQ(tween.IsActive(), c.loops < 0);
        // Without this the endless tween would go on writing to the position in the part below.
        tween.Kill();
    }

    t.SetLocalPosition(Vector3::zero());
    tw::LocalMove(t, Vector3(4, 0, 0), 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(2);
    EXPECT_EQ(X(), 0.0f);
    Run(1);
    // 0.5 s of delay use up two frames; the third is 0.25 of the way from 0 to 4.
    EXPECT_FLOAT_EQ(X(), 1.0f);

    // Time scale 0 holds ordinary tweens; an independent one runs on unscaled time.
    engine::Time::SetTimeScale(0.0f);
    float scaled = 0.0f;
    float unscaled = 0.0f;
    tw::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    tw::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Run(2);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
    tw::Tween tween = tw::Scale(t, 2.0f, 1.0f).OnComplete([&] { log.push_back("complete"); });
    Run(1);
    // The callback must stay silent: the tween ends because its target is gone, not because it
    // reached its end.
    engine::Object::Destroy(&go);
    Run(4);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(log.empty());

    // The same for a tween on plain functions that names its target.
    GameObject& other = GameObject::Create("other");
    float v = 0.0f;
    // The tween cannot tell from two lambdas which object it belongs to, so SetTarget gives it one
    // to watch.
    tw::Tween custom = tw::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                           .SetTarget(other.GetHandle())
                           .OnComplete([&] { log.push_back("complete"); });
    engine::Object::DestroyImmediate(&other);
    Run(4);
    EXPECT_FALSE(custom.IsActive());
    // The object went before the first frame, so the setter has not written once.
    EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenTest, KillAndCompleteByTargetAndId) {
    GameObject& other = GameObject::Create("other");
    // The tweens run on without the handles that the first two calls drop. The callback holds its
    // own copy of name, since it outlives this lambda's argument.
    auto track = [&](tw::Tween tween, std::string name) {
        return tween.SetEase(Ease::Linear).OnComplete([this, name] { log.push_back(name); });
    };
    track(tw::LocalMove(t, Vector3(4, 0, 0), 1.0f), "move");
    track(tw::Scale(t, 3.0f, 1.0f), "scale").SetId("pulse");
    tw::Tween otherMove = track(tw::LocalMove(other.transform(), Vector3(4, 0, 0), 1.0f), "other");
    Run(1);
    EXPECT_TRUE(tw::IsTweening(t));

    EXPECT_EQ(tw::CompleteById("pulse", false), 1);  // end value, no callback
    EXPECT_FLOAT_EQ(t.localScale().x, 3.0f);
    EXPECT_EQ(tw::Kill(t, true), 1);  // the move completes with its callback
    EXPECT_FLOAT_EQ(X(), 4.0f);
    EXPECT_FALSE(tw::IsTweening(t));
    EXPECT_EQ(log, (std::vector<std::string>{"move"}));

    EXPECT_EQ(tw::KillById("nothing"), 0);
    EXPECT_EQ(tw::Kill(other.transform()), 1);  // stays where it was, no callback
    EXPECT_FLOAT_EQ(other.transform().localPosition().x, 1.0f);
    EXPECT_FALSE(otherMove.IsActive());
    Run(4);
    EXPECT_EQ(log, (std::vector<std::string>{"move"}));

    // A looping-for-ever tween is not completed.
    tw::Tween spin = tw::LocalMove(t, Vector3(9, 0, 0), 1.0f).SetLoops(-1);
    // With no last loop there is no end value to jump to.
    spin.Complete();
    EXPECT_TRUE(spin.IsActive());
}

TEST_F(TweenTest, RewindRestartPauseAndGoto) {
    tw::Tween tween = tw::LocalMove(t, Vector3(4, 0, 0), 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    Run(2);
    tween.Pause();
    Run(2);
    EXPECT_FLOAT_EQ(X(), 2.0f);
    tween.Play();
    Run(2);
    EXPECT_FLOAT_EQ(X(), 4.0f);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_TRUE(tween.IsActive());  // kept: auto-kill is off

    // Rewind and Goto write their value at once, without waiting for a frame.
    tween.Rewind();
    EXPECT_FLOAT_EQ(X(), 0.0f);
    Run(1);
    EXPECT_FLOAT_EQ(X(), 0.0f);  // rewound tweens wait, paused
    tween.Restart();
    Run(1);
    EXPECT_FLOAT_EQ(X(), 1.0f);
    // Goto jumps to 0.75 s, 0.75 x 4 = 3, and leaves the tween paused.
    tween.Goto(0.75f);
    EXPECT_FLOAT_EQ(X(), 3.0f);
    EXPECT_FALSE(tween.IsPlaying());
}

TEST_F(TweenTest, RotationTurnsTheShortWayUnlessAskedNot) {
    t.SetLocalEulerAngles(Vector3(0, 350, 0));
    tw::LocalRotate(t, Vector3(0, 10, 0), 1.0f).SetEase(Ease::Linear);
    // 350 to 10 is 20 degrees the short way, across 0, so the middle is 0; the long way would be
    // at 180.
    Run(2);
    EXPECT_NEAR(t.localEulerAngles().y, 0.0f, 1e-3f);

    tw::Kill(t);
    t.SetLocalEulerAngles(Vector3(0, 0, 0));
    tw::LocalRotate(t, Vector3(0, 720, 0), 1.0f, tw::RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Run(1);
    // A quarter of 720 is 180. Taken the short way, 720 would equal 0 and nothing would turn.
    EXPECT_NEAR(t.localEulerAngles().y, 180.0f, 1e-3f);

    const engine::Quaternion target = engine::Quaternion::Euler(0, 90, 0);
    tw::Kill(t);
    t.SetLocalRotation(engine::Quaternion::identity());
    tw::LocalRotate(t, target, 1.0f).SetEase(Ease::Linear);
    Run(2);
    EXPECT_NEAR(t.localEulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(TweenTest, CustomEasesAndValueTypes) {
    float v = 0.0f;
    // A curve as the ease: the value follows it, overshoot and all.
    tw::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
        .SetEase(engine::AnimationCurve{
            {0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    Run(2);
    // The key at 0.5 has the value 1.5, and 1.5 x 10 = 15 goes past the target of 10 without being
    // cut.
    EXPECT_FLOAT_EQ(v, 15.0f);

    engine::Color c = engine::Color::black();
    tw::To([&] { return c; }, [&](engine::Color x) { c = x; }, engine::Color(1, 1, 1, 0), 1.0f)
        .SetEase([](float p) { return p * p; });
    Run(2);
    // p = 0.5 eases to 0.25 for every channel: red rises from 0 to 0.25, while alpha falls from 1
    // towards 0 and stands at 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(c.r, 0.25f);
    EXPECT_FLOAT_EQ(c.a, 0.75f);
}

TEST_F(TweenTest, SequencePlacesTweensIntervalsAndCallbacks) {
    GameObject& other = GameObject::Create("other");
    Transform& o = other.transform();
    // Timeline in seconds: the move fills 0 to 1 and the joined scale 0 to 0.5, the interval 1 to
    // 1.5, the second callback stands at 1.5, and the other object's move fills 1.5 to 2.5. Insert
    // takes a time from the sequence's start, so the turn fills 0.25 to 0.75 and does not lengthen
    // the whole.
    tw::Sequence seq = tw::NewSequence();
    seq.AppendCallback([&] { log.push_back("begin@" + std::to_string(engine::Time::time())); })
        .Append(tw::LocalMove(t, Vector3(4, 0, 0), 1.0f).SetEase(Ease::Linear))
        .Join(tw::Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("after interval"); })
        .Append(tw::LocalMove(o, Vector3(0, 4, 0), 1.0f).SetEase(Ease::Linear))
        .Insert(0.25f, tw::LocalRotate(o, Vector3(0, 0, 90), 0.5f).SetEase(Ease::Linear))
        .OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

    Run(2);  // 0.5 s
    EXPECT_FLOAT_EQ(X(), 2.0f);
    EXPECT_FLOAT_EQ(t.localScale().x, 2.0f);
    EXPECT_NEAR(o.localEulerAngles().z, 45.0f, 1e-3f);
    Run(4);  // 1.5 s: in the interval, the other object not yet moving
    EXPECT_FLOAT_EQ(X(), 4.0f);
    EXPECT_EQ(o.localPosition().y, 0.0f);
    // The callback at 0 runs in the first frame, when the clock already reads 0.25. The one at 1.5
    // runs in the frame that reaches 1.5.
    EXPECT_EQ(log, (std::vector<std::string>{"begin@0.250000", "after interval"}));
    Run(2);  // 2.0 s
    EXPECT_FLOAT_EQ(o.localPosition().y, 2.0f);
    Run(2);
    EXPECT_FLOAT_EQ(o.localPosition().y, 4.0f);
    EXPECT_EQ(log.back(), "done");
    EXPECT_FALSE(seq.IsActive());

    // Placing a running tween, or into a running sequence, is refused and changes nothing.
    tw::Tween running = tw::Scale(o, 5.0f, 1.0f);
    // The tweens placed above were fresh; after a frame of its own this one can no longer be
    // placed.
    Run(1);
    tw::Sequence late = tw::NewSequence();
    late.Append(running);
    EXPECT_FLOAT_EQ(late.Duration(), 0.0f);
    EXPECT_TRUE(running.IsPlaying());
}

TEST_F(TweenTest, SequenceLoopsRewindAndKill) {
    tw::Sequence seq = tw::NewSequence();
    seq.Append(tw::LocalMove(t, Vector3(4, 0, 0), 0.5f).SetEase(Ease::Linear))
        .Append(tw::Scale(t, 3.0f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, tw::LoopType::Yoyo);
    Run(4);  // end of the forward run
    EXPECT_FLOAT_EQ(X(), 4.0f);
    EXPECT_FLOAT_EQ(t.localScale().x, 3.0f);
    Run(1);  // the backward run undoes the scale first
    // Half of the 0.5 s scale is undone, from 3 back to 2, and the move is not yet touched.
    EXPECT_FLOAT_EQ(t.localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(X(), 4.0f);
    Run(3);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);

    int calls = 0;
    tw::Sequence restart = tw::NewSequence();
    restart.Append(tw::LocalMove(t, Vector3(4, 0, 0), 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .SetLoops(3);
    // 0.75 s: one full loop of 0.5 s with its callback, then half of the next move.
    Run(3);  // into the second loop: the move starts over
    EXPECT_FLOAT_EQ(X(), 2.0f);
    EXPECT_EQ(calls, 1);
    restart.Kill();
    Run(4);
    EXPECT_FLOAT_EQ(X(), 2.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ShakeAndPunchComeBackToTheStart) {
    // Shakes draw random numbers; a fixed seed makes the swings repeat from run to run.
    harness.engine().tweens().SetSeed(7);
    t.SetLocalPosition(Vector3(10, 10, 0));
    tw::Tween shake = tw::ShakePosition(t, 1.0f, Vector3(2, 2, 0), {.vibrato = 10, .randomness = 90.0f});
    float largest = 0.0f;
    int sideChanges = 0;
    float lastX = 0.0f;
    for (int frame = 0; frame < 20; ++frame) {
        harness.Step(0.05);
        const Vector3 off = t.localPosition() - Vector3(10, 10, 0);
        largest = std::max(largest, std::max(std::fabs(off.x), std::fabs(off.y)));
        EXPECT_EQ(off.z, 0.0f);  // no strength on z
        if (frame > 0 && off.x * lastX < 0.0f) {
            ++sideChanges;
        }
        lastX = off.x;
    }
    EXPECT_LE(largest, 2.0f + kTolerance);
    EXPECT_GT(largest, 0.5f);
    EXPECT_GE(sideChanges, 5);  // swings alternate side with randomness below 90 degrees
    EXPECT_EQ(t.localPosition(), Vector3(10, 10, 0));
    EXPECT_FALSE(shake.IsActive());

    // Punch: out by the full punch first, past the start by the elasticity, back to rest.
    t.SetLocalScale(Vector3::one());
    tw::PunchScale(t, Vector3(1, 1, 1), 1.1f, {.vibrato = 10, .elasticity = 0.5f});
    // Frames of 0.1 s land on the ends of the swings. The second swing goes the other way, cut by
    // the elasticity of 0.5 and worn down to 0.9 of its strength: 1 - 0.45 = 0.55.
    harness.Step(0.1);
    EXPECT_NEAR(t.localScale().x, 2.0f, kTolerance);
    harness.Step(0.1);
    EXPECT_NEAR(t.localScale().x, 1.0f - 0.5f * 0.9f, kTolerance);
    harness.StepFrames(10, 0.1);
    EXPECT_NEAR(t.localScale().x, 1.0f, kTolerance);

    // Snapping rounds every written value.
    t.SetLocalPosition(Vector3::zero());
    tw::ShakePosition(t, 1.0f, Vector3(5, 5, 5), {.snapping = true});
    harness.Step(0.13);
    const Vector3 p = t.localPosition();
    // A number equals its own rounding just when it is whole.
    EXPECT_EQ(p.x, std::round(p.x));
    EXPECT_EQ(p.y, std::round(p.y));
}

TEST_F(TweenTest, TextRevealsOverTheStartText) {
    std::string shown = "abcdefgh";
    auto get = [&] { return shown; };
    auto set = [&](std::string_view s) { shown = s; };
    tw::Text(get, set, "WXYZ", 1.0f);
    Run(2);
    // Half of the four characters are in place and the old text shows behind them. No ease is set:
    // OutQuad would be at 0.75 and show three, so text runs evenly here.
    EXPECT_EQ(shown, "WXcdefgh");
    Run(2);
    EXPECT_EQ(shown, "WXYZ");

    // Rich text: tags are copied whole and count as no characters; the closing tag comes with the
    // last character before it. Characters are code points, never cut in the middle.
    shown = "";
    tw::Text(get, set, "<b>Ab</b>é", 1.0f, true);
    Run(1);  // 0.75 of a character: nothing yet but the opening tag
    EXPECT_EQ(shown, "<b>");
    Run(2);
    // 0.75 of the three characters A, b and é is 2.25, so two are shown.
    EXPECT_EQ(shown, "<b>Ab</b>");
    Run(1);
    EXPECT_EQ(shown, "<b>Ab</b>é");

    shown = "";
    tw::Text(get, set, "HELLO", 1.0f, false, tw::ScrambleMode::All);
    Run(2);
    // Half of five is 2.5, so two real letters are shown; the other three places hold scrambled
    // characters, of which the test checks just the count.
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown.substr(0, 2), "HE");
    Run(2);
    EXPECT_EQ(shown, "HELLO");
}

TEST_F(TweenTest, SteadyFramesDoNotAllocate) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 200; ++i) {
        GameObject& g = GameObject::Create("t");
        // The loops are endless, so no tween ends while allocations are counted.
        tw::LocalMove(g.transform(), Vector3(1, 2, 3), 0.5f).SetLoops(-1, tw::LoopType::Yoyo);
        tw::ShakeRotation(g.transform(), 1.0f, Vector3(0, 30, 0)).SetLoops(-1);
    }
    tw::Sequence seq = tw::NewSequence();
    seq.Append(tw::Scale(t, 2.0f, 0.3f)).AppendCallback([] {}).SetLoops(-1, tw::LoopType::Yoyo);
    // Buffers may still grow in the first frames, so these run before counting starts.
    Run(2);
    AllocationCounter counter;
    // Two seconds take the tweens across their loop ends at 0.5 s and 1 s, and the sequence across
    // its own at 0.3 s.
    Run(8);
    EXPECT_EQ(counter.Count(), 0);
}

TEST_F(TweenTest, HandlesOutliveTheirSlotAndTheEngine) {
    // Lasts exactly one frame, so it is finished and its slot free before the second tween is
    // made.
    tw::Tween first = tw::Scale(t, 2.0f, 0.25f);
    Run(1);
    EXPECT_FALSE(first.IsActive());
    tw::Tween second = tw::Scale(t, 3.0f, 1.0f);  // takes the freed slot
    first.Kill();                                 // an old handle cannot reach the new tween
    EXPECT_TRUE(second.IsActive());
    harness.Restart();
    EXPECT_FALSE(second.IsActive());
    // Calls on a dead handle do nothing, and the chain still gets a handle back to call Kill on.
    second.SetDelay(1.0f).Kill();
}

}  // namespace
}  // namespace kestrow::testing
