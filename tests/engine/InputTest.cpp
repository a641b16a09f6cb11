/*
 * Checks how key, mouse and touch events become the state that the static Input calls report. A
 * test feeds events through harness.input(), runs a frame with Step, and then reads Input. Events
 * wait until the next Step takes them in, so a check made before it sees the old state.
 */
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;

class InputTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no held key or finger carries over from
    // one to the next.
    EngineHarness harness;
};

TEST_F(InputTest, KeyIsPressedHeldAndReleasedInOneFrameEach) {
    struct Expect {
        bool down, held, up;
    };
    auto check = [](Expect e) {
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), e.down);
        EXPECT_EQ(Input::GetKey(KeyCode::Escape), e.held);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Escape), e.up);
    };
    harness.input().PressKey(KeyCode::Escape);
    check({false, false, false});  // nothing before the frame takes it in
    harness.Step();
    check({true, true, false});
    harness.Step();
    check({false, true, false});
    harness.input().ReleaseKey(KeyCode::Escape);
    harness.Step();
    check({false, false, true});
    harness.Step();
    check({false, false, false});

    // A press and release between two frames is still seen, as a press and a release.
    harness.input().PressKey(KeyCode::Escape);
    harness.input().ReleaseKey(KeyCode::Escape);
    harness.Step();
    // Down and up are both true in this frame while held is false, so code that polls only GetKey
    // would miss the tap.
    check({true, false, true});
}

TEST_F(InputTest, MouseButtonsAreKeysToo) {
    harness.input().PressMouseButton(0);
    harness.input().SetMousePosition({3, 4});
    harness.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), engine::Vector2(3, 4));
    EXPECT_FALSE(Input::GetMouseButton(99));  // out of range reads as not pressed
}

TEST_F(InputTest, TouchGoesThroughItsPhases) {
    auto& in = harness.input();
    in.TouchDown(7, {10, 10});
    harness.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);

    harness.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    in.TouchMove(7, {15, 10});
    harness.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the last frame's position, 15 - 10 = 5, while rawPosition stays
    // where the finger came down.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, engine::Vector2(5, 0));
    EXPECT_EQ(Input::GetTouch(0).rawPosition, engine::Vector2(10, 10));

    in.TouchUp(7, {15, 10});
    harness.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The ended touch still counted in its own frame; this one drops it, which leaves index 0 out
    // of range.
    harness.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);

    // A tap shorter than a frame: Began, then Ended, then gone.
    in.TouchDown(1, {0, 0});
    // Unlike a key, a touch shows one phase per frame, so the release waits for the second Step.
    in.TouchUp(1, {0, 0});
    harness.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    harness.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    harness.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace kestrow::testing
