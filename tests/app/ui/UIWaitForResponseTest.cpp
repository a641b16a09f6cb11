// The wait indicator: overlapping shows, the deadline that ends every wait at once with one box,
// and a hide that releases only its own show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/events/MessageBox.h"
#include "app/ui/UIWaitForResponse.h"
#include "engine/GameObject.h"
#include "framework/events/EventManager.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::app {
namespace {

// Collects the text of each message box shown, so a test can check both whether a wait timed out
// and how many boxes came of it.
class UIWaitForResponseTest : public ::testing::Test {
protected:
    UIWaitForResponseTest() {
        framework::EventManager::instance()->Register(
            event::MessageBox::EVENT_SHOW,
            framework::Callback<const framework::Body&>([this](const framework::Body& body) {
                // The body has to hold exactly this pointer type, otherwise the cast throws. Title
                // and message are copied into a new string, so the record does not depend on the
                // box living on.
                auto* box = std::any_cast<event::MessageBox*>(body);
                boxes.push_back(box->title + " " + box->message);
            }));
        engine::GameObject& root = engine::GameObject::Create("WaitForResponse");
        spinner = &engine::GameObject::Create("Spinner", &root.transform()).transform();
        indicator = &root.AddComponent<UIWaitForResponse>();
        // Set before the first step, so the component has its spinner from its first frame on.
        indicator->imageTransform = engine::Handle<engine::Transform>(spinner);
        harness.Step();  // its first frame hides it
    }

    // The engine first: the registry made while it runs is its client's, where the box goes.
    testing::EngineHarness harness;
    testing::RegistryScope registry;
    // Both pointers refer to objects owned by the scene; they are filled in by the constructor
    // body, once the harness exists.
    UIWaitForResponse* indicator = nullptr;
    engine::Transform* spinner = nullptr;
    std::vector<std::string> boxes;
};

// Title and message joined by the single space that the recording callback inserts; the comparison
// is exact.
constexpr const char* kTimeoutBox = "MSGBOX_TITLE_OPERATION_FAILURE MSGBOX_MSG_SEVER_RESPONSE_TIMEOUT";

TEST_F(UIWaitForResponseTest, OverlappingShowsHoldUntilBothHideOrTheLaterDeadline) {
    ASSERT_FALSE(indicator->IsShow());
    const auto longWait = indicator->Show(10.0f);
    const auto shortWait = indicator->Show(5.0f);
    EXPECT_NE(longWait, shortWait);
    indicator->Hide(shortWait, false);
    EXPECT_TRUE(indicator->IsShow()) << "the other wait still holds it";
    indicator->Hide(longWait, false);
    EXPECT_FALSE(indicator->IsShow());
    EXPECT_TRUE(boxes.empty()) << "a last hide without time-out shows no box";

    // With both waits started together the later deadline counts: still shown at 9.9 s, gone at
    // 9.9 + 0.2 = 10.1 s.
    indicator->Show(10.0f);
    indicator->Show(5.0f);
    harness.StepSeconds(9.9);
    EXPECT_TRUE(indicator->IsShow()) << "the 5 s deadline did not shorten the 10 s one";
    harness.StepSeconds(0.2);
    EXPECT_FALSE(indicator->IsShow());
}

TEST_F(UIWaitForResponseTest, TheDeadlineEndsEveryWaitWithOneBoxAndTheNextPairWorks) {
    // The longest wait comes first on purpose. The later 3 s and 1 s shows must neither pull the
    // deadline in nor end on their own, so the count is still 3 at 9.9 s and drops straight to 0
    // at 10.1 s.
    const auto stale = indicator->Show(0.0f);  // no time-out given: 10 s
    indicator->Show(3.0f);
    indicator->Show(1.0f);
    harness.StepSeconds(9.9);
    EXPECT_TRUE(indicator->IsShow());
    EXPECT_EQ(indicator->count(), 3);
    harness.StepSeconds(0.2);
    EXPECT_FALSE(indicator->IsShow());
    EXPECT_EQ(indicator->count(), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{kTimeoutBox});

    // Asks for the time-out box, yet adds none, because a token whose wait has already ended is
    // ignored.
    indicator->Hide(stale, true);  // ended by the deadline already
    EXPECT_EQ(boxes.size(), 1u);
    const auto next = indicator->Show(5.0f);
    EXPECT_TRUE(indicator->IsShow());
    indicator->Hide(next, true);
    EXPECT_FALSE(indicator->IsShow());
    EXPECT_EQ(boxes.size(), 2u) << "the last waiter's time-out shows the box too";
}

TEST_F(UIWaitForResponseTest, AHideReleasesOnlyItsOwnShow) {
    const auto first = indicator->Show(10.0f);
    const auto second = indicator->Show(10.0f);
    indicator->Hide(first, false);
    // A plain counter would go from 2 to 0 with the repeated hide and end the second wait too
    // early. Matching on the token keeps the count at 1.
    indicator->Hide(first, false);  // twice: the second show is not released
    indicator->Hide(0, false);      // a hide that names no show
    EXPECT_TRUE(indicator->IsShow());
    EXPECT_EQ(indicator->count(), 1);
    indicator->Hide(second, false);
    EXPECT_FALSE(indicator->IsShow());
}

TEST_F(UIWaitForResponseTest, TheSpinnerTurnsClockwiseOnlyWhileShown) {
    indicator->Show(10.0f);
    // One frame of 0.25 s turns the spinner by 90 degrees, a rate of 360 degrees per second. The
    // negative angle reads back as 360 - 90 = 270.
    harness.Step(0.25);
    EXPECT_NEAR(spinner->localEulerAngles().z, 270.0f, 0.01f);  // -90 degrees
    // Switches off the spinner object only; the wait itself goes on, and 0.25 + 10.0 s takes it
    // past its 10 s deadline.
    indicator->SetShowChrysanthemum(false);
    EXPECT_FALSE(spinner->gameObject().activeSelf());
    harness.StepSeconds(10.0);
    EXPECT_FALSE(indicator->IsShow()) << "the deadline still applies without the spinner";
    EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
}  // namespace kestrow::app
