/*
 * Drives an engine frame by frame with chosen frame lengths and checks how the clock divides them
 * into physics steps and updates. A component on a live object counts both callbacks and keeps the
 * delta time read in each; the tests compare those counts with what Time reports afterwards.
 */
#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {
namespace {

using engine::Time;

// Counts physics steps and remembers what Time said inside them.
class StepCounter final : public engine::Component {
public:
    int fixedSteps = 0;
    int updates = 0;
    float deltaInFixed = 0.0f;
    float deltaInUpdate = 0.0f;

protected:
    void FixedUpdate() override {
        ++fixedSteps;
        // Inside a physics step deltaTime reads as the fixed step, 0.02 here, not as the frame's
        // length.
        deltaInFixed = Time::deltaTime();
    }
    void Update() override {
        ++updates;
        deltaInUpdate = Time::deltaTime();
    }
};

class TimeTest : public ::testing::Test {
protected:
    EngineHarness harness;
    // Needs the engine that harness sets up, so it is declared after it.
    StepCounter& counter = engine::GameObject::Create("counter").AddComponent<StepCounter>();
};

TEST_F(TimeTest, LongFrameRunsSeveralPhysicsStepsThenOneUpdate) {
    harness.Step(0.1);
    EXPECT_EQ(counter.fixedSteps, 5);
    EXPECT_EQ(counter.updates, 1);
    EXPECT_FLOAT_EQ(counter.deltaInFixed, 0.02f);
    EXPECT_FLOAT_EQ(counter.deltaInUpdate, 0.1f);
}

TEST_F(TimeTest, PhysicsStepsAccumulateAcrossShortFrames) {
    harness.StepFrames(30);  // one second at 30 frames per second
    EXPECT_EQ(counter.fixedSteps, 50);
    EXPECT_EQ(counter.updates, 30);
    EXPECT_EQ(Time::frameCount(), 30);
    EXPECT_NEAR(Time::time(), 1.0, 1e-5);
}

TEST_F(TimeTest, StallIsCappedByMaximumDeltaTime) {
    harness.Step(5.0);  // a five-second stall
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    // 16 steps of 0.02 s take 0.32 s of the capped third of a second; the rest is too short for
    // another.
    EXPECT_EQ(counter.fixedSteps, 16);  // 0.333 s of game time
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 5.0f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 5.0f);
}

TEST_F(TimeTest, TimeScaleAndFixedStepAreSettable) {
    Time::SetFixedDeltaTime(0.05f);
    Time::SetTimeScale(0.5f);
    // Scaled by 0.5 the frame is worth 0.1 s, two physics steps of 0.05 s.
    harness.Step(0.2);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.2f);
    EXPECT_EQ(counter.fixedSteps, 2);

    Time::SetTimeScale(0.0f);  // paused: time stands, no physics
    harness.Step(1.0);
    EXPECT_EQ(counter.fixedSteps, 2);
    // The paused frame still gives an update.
    EXPECT_EQ(counter.updates, 2);
    EXPECT_FLOAT_EQ(Time::time(), 0.1f);

    Time::SetFixedDeltaTime(0.0f);  // refused
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.05f);
}

TEST_F(TimeTest, StepSecondsLandsExactly) {
    harness.StepSeconds(0.25);
    EXPECT_EQ(Time::frameCount(), 8);  // seven frames of 1/30 and a shorter last one
    EXPECT_NEAR(Time::timeAsDouble(), 0.25, 1e-12);
    // 0.25 s holds twelve steps of 0.02 s, with 0.01 s left over.
    EXPECT_EQ(counter.fixedSteps, 12);
}

}  // namespace
}  // namespace kestrow::testing
