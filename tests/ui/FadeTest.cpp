// Fades of one property in and out, their completion events, and groups that call back once
// every member has finished.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineHarness.h"
#include "ui/Fade.h"

namespace kestrow::ui {
namespace {

using engine::GameObject;

class FadeTest : public ::testing::Test {
protected:
    testing::EngineHarness harness;
};

TEST_F(FadeTest, AlphaFadesInFromZeroAndOutToAnInactiveObject) {
    GameObject& panel = GameObject::Create("Panel");
    auto& fade = panel.AddComponent<FadeAlpha>();
    std::vector<std::string> events;
    fade.onFadeInComplete.Add(framework::Callback<>([&] { events.push_back("in"); }));
    fade.onFadeOutComplete.Add(framework::Callback<>([&] { events.push_back("out"); }));
    harness.Step();
    // The component does not add a CanvasGroup just by being on the object, so adding a fade
    // leaves the panel as it was until it is used.
    ASSERT_EQ(panel.GetComponent<engine::ui::CanvasGroup>(), nullptr);
    fade.FadeIn();
    auto* group = panel.GetComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr) << "added on the first fade";
    // No frame has run since FadeIn, so the starting alpha is set by the call itself and the panel
    // does not flash at full alpha first.
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    harness.StepSeconds(0.05);
    // A third of the 0.15 s has passed: a third of a quarter turn is 0.524, and 1 - cos(0.524) is
    // about 0.134. A linear fade would be at 0.333, far outside the tolerance.
    EXPECT_NEAR(group->alpha(), 1.0f - std::cos(0.05f / 0.15f * 1.5707964f), 0.02f);  // sine ease-in
    harness.StepSeconds(0.12);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(fade.isIn());
    fade.FadeOut();
    harness.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    // The fade-out ends by deactivating the object, and the order of events confirms one
    // completion for each direction.
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"in", "out"}));
}

TEST_F(FadeTest, ImmediateOperationsAndAutoFadeOut) {
    GameObject& hint = GameObject::Create("Hint");
    auto& fade = hint.AddComponent<FadeScale>();
    fade.to = {1.0f, 2.0f};
    std::vector<std::string> events;
    // The listener looks at the transform's tweens while the event is being raised, which is the
    // only way to see whether the automatic fade-out has already begun.
    fade.onFadeInComplete.Add(framework::Callback<>([&] {
        events.push_back(std::string("in, ") +
                         (engine::tween::IsTweening(hint.transform()) ? "fading out" : "still"));
    }));
    harness.Step();
    hint.SetActive(false);
    // Called on an inactive object: the scale is set and the event raised at once, with no frame
    // needed.
    fade.FadeInImmediately();
    EXPECT_FALSE(hint.activeSelf()) << "the immediate fade-in does not activate";
    EXPECT_EQ(hint.transform().localScale(), (engine::Vector3{1.0f, 2.0f, 0.0f})) << "z is 0";
    EXPECT_EQ(events, std::vector<std::string>{"in, still"});

    hint.SetActive(true);
    // Set only now, so the immediate fade-in above reported "still" and the two cases stay apart.
    fade.autoFadeOut = true;
    fade.FadeIn();
    harness.StepSeconds(0.2);
    EXPECT_EQ(events.back(), "in, fading out") << "the fade-out starts before the listeners hear";
    harness.StepSeconds(0.2);
    EXPECT_FALSE(hint.activeSelf());
}

TEST_F(FadeTest, EnablingWithOnEnableFadeInRaisesOneCompletion) {
    GameObject& panel = GameObject::Create("Panel");
    auto& fade = panel.AddComponent<FadeSize>();
    fade.onEnableFadeIn = true;
    int completions = 0;
    fade.onFadeInComplete.Add(framework::Callback<>([&] { ++completions; }));
    harness.Step();
    harness.StepSeconds(0.3);
    // Cleared after 0.3 s, so that a completion raised during the set-up is not counted below.
    completions = 0;
    panel.SetActive(false);
    // FadeIn activates the panel, and onEnableFadeIn starts a fade of its own during that
    // activation. If both fades ran to their end, the count would be 2.
    fade.FadeIn();  // the activation starts a fade-in that this call replaces
    harness.StepSeconds(0.3);
    EXPECT_EQ(completions, 1);
}

class FadeGroupTest : public FadeTest {
protected:
    FadeGroupTest() {
        root = &GameObject::Create("Group");
        group = &root->AddComponent<FadeGroup>();
        for (int i = 0; i < 3; ++i) {
            GameObject& child = GameObject::Create("Member", &root->transform());
            members.push_back(&child.AddComponent<FadeAlpha>());
            // The members take 0.1, 0.2 and 0.3 s, so the time of the group's callback tells which
            // member it waited for.
            members.back()->fadeInDuration = 0.1f * static_cast<float>(i + 1);
        }
        harness.Step();
    }

    GameObject* root = nullptr;
    FadeGroup* group = nullptr;
    std::vector<FadeAlpha*> members;
};

TEST_F(FadeGroupTest, CallsBackOnceAfterEveryAllowedMember) {
    // The slowest member is barred from fading in. If the group waited for it, the callback would
    // come at 0.3 s instead of 0.2 s, or not at all.
    members[2]->enableFadeIn = false;
    int calls = 0;
    float at = 0.0f;
    group->FadeIn([&] {
        ++calls;
        at = engine::Time::time();
    });
    const float start = engine::Time::time();
    harness.StepSeconds(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(at - start, 0.2f, 0.04f) << "after the second member, not waiting for the disabled one";
    // Both are true at once: two members are in and the third is still out, so neither can be read
    // as the opposite of the other.
    EXPECT_TRUE(group->hasIn());
    EXPECT_TRUE(group->hasOut()) << "the disabled member was never faded in";
}

TEST_F(FadeGroupTest, AMemberTweenKilledFromOutsideCountsAsFinished) {
    int calls = 0;
    group->FadeIn([&] { ++calls; });
    harness.Step();
    // One frame has run, so the tween is under way when it is killed. It will not finish by
    // itself, and a group that counted only normal endings would never call back.
    engine::tween::Kill(*members[1]->GetComponent<engine::ui::CanvasGroup>());
    harness.StepSeconds(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(FadeGroupTest, ImmediateOutActivatesTheGroupAndDropsThePendingCallback) {
    int calls = 0;
    group->FadeOut([&] { ++calls; });
    root->SetActive(false);
    // The pending fade-out and its callback are dropped here, and the group's object, switched off
    // by hand above, is active again while its members end up inactive.
    group->FadeOutImmediately();
    EXPECT_TRUE(root->activeSelf()) << "the group's object carries no fade";
    for (FadeAlpha* member : members) {
        EXPECT_FALSE(member->gameObject().activeSelf());
    }
    // Long enough for the replaced fade-out to have finished, so a callback that was still
    // attached would show.
    harness.StepSeconds(0.5);
    EXPECT_EQ(calls, 0);
    // This one switches off the group's own object, which the immediate fade-out leaves active.
    group->HideImmidiately();
    EXPECT_FALSE(root->activeSelf());
}

}  // namespace
}  // namespace kestrow::ui
