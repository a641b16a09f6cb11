// Depth and sorting, rows of copies and size following.

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/rendering/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"
#include "ui/UIComponents.h"

namespace kestrow::ui {
namespace {

using engine::GameObject;

// Adds nothing to the engine's renderer base: the depth test needs a concrete component whose
// sortingOrder it can read.
struct TestRenderer : engine::Cloneable<TestRenderer, engine::rendering::Renderer> {};

// A particle item whose effect counts as not loaded for as long as it lives. The callback handed
// to it is parked in pending, so the test decides when loading ends.
class StubParticle : public engine::Cloneable<StubParticle>, public IUIParticleItem {
public:
    std::function<void()> pending;
    bool effectLoaded() const override { return false; }
    // Only the latest callback is kept; a second registration replaces the first.
    void OnEffectLoaded(std::function<void()> loaded) override { pending = std::move(loaded); }
};

TEST(UIDepth, ParticlesSortInHierarchyOrderAndWaitForTheirEffect) {
    testing::EngineHarness harness;
    GameObject& root = GameObject::Create("Fx");
    StubParticle& particle = root.AddComponent<StubParticle>();
    std::vector<TestRenderer*> renderers;
    for (int i = 0; i < 3; ++i) {
        // The three renderers are siblings created in order, and that order is the one the
        // expected values 10, 11 and 12 follow.
        renderers.push_back(&GameObject::Create("R", &root.transform()).AddComponent<TestRenderer>());
    }
    UIDepth& depth = root.AddComponent<UIDepth>();
    depth.depth = 10;
    harness.Step();
    EXPECT_EQ(renderers[2]->sortingOrder, 0);  // the effect has not loaded
    // An assertion that stops the test, because calling an empty std::function would throw.
    ASSERT_TRUE(particle.pending);
    // No harness step follows this call, so the sorting has to be finished inside the callback
    // itself.
    particle.pending();
    EXPECT_EQ(renderers[0]->sortingOrder, 10);
    EXPECT_EQ(renderers[1]->sortingOrder, 11);
    EXPECT_EQ(renderers[2]->sortingOrder, 12);
}

TEST(UIDepth, ACanvasElementOverridesSortingAndResetsToItsWakingDepth) {
    testing::EngineHarness harness;
    GameObject& element = GameObject::Create("Panel");
    auto& depth = element.AddComponent<UIDepth>();  // woke with depth 1
    depth.isParticle = false;
    depth.SetDepth(50);
    // The test adds no Canvas, so finding one here shows that the depth component supplied it.
    auto* canvas = element.GetComponent<engine::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting());
    EXPECT_EQ(canvas->sortingOrder(), 50);
    // Depth goes back to the 1 it had on waking, not to the 50 set in between.
    depth.ResetDepth();
    EXPECT_EQ(canvas->sortingOrder(), 1);
}

TEST(UIRepeat, CopiesArePlacedByAlignmentAndOnlyHiddenWhenTheCountDrops) {
    testing::EngineHarness harness;
    testing::RegistryScope registry;
    GameObject& row = GameObject::Create("Stars");
    GameObject& star = GameObject::Create("Star", &row.transform());
    auto& repeat = row.AddComponent<UIRepeat>();
    // Awake ran already: wire the template the way a loaded template would have it.
    repeat.templateObject = &star;
    repeat.space = {40, 0};
    repeat.align = UIRepeat::ChildAlignment::Center;
    // Three copies 40 apart span 80, so centring puts the first at -40, the second at 0 and the
    // third at 40.
    repeat.SetRepeatCount(3);
    ASSERT_EQ(repeat.items().size(), 3u);
    EXPECT_FLOAT_EQ(repeat.items()[0]->transform().localPosition().x, -40.0f);
    EXPECT_FLOAT_EQ(repeat.items()[1]->transform().localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(repeat.items()[2]->transform().localPosition().x, 40.0f);
    repeat.align = UIRepeat::ChildAlignment::Right;
    // Going from 3 to 1 must keep all three copies in items() and only deactivate the surplus.
    repeat.SetRepeatCount(1);
    EXPECT_EQ(repeat.items().size(), 3u);
    EXPECT_TRUE(repeat.items()[0]->activeSelf());
    EXPECT_FALSE(repeat.items()[2]->activeSelf());
}

TEST(UIRepeat, TheTemplateIsTheFirstCopyOnlyWhenItIsAChild) {
    testing::EngineHarness harness;
    testing::RegistryScope registry;
    for (const bool child : {true, false}) {
        GameObject& holder = GameObject::Create("Holder");
        GameObject& templ = GameObject::CreateTemplate("Pip");
        if (child) {
            templ.transform().SetParent(&holder.transform());
        }
        GameObject& made = GameObject::Create("Row", &holder.transform());
        (void)made;
        // Deactivated before the component is added, so that waking is put off until
        // templateObject and useTemplate are set.
        holder.SetActive(false);
        auto& repeat = holder.AddComponent<UIRepeat>();
        repeat.templateObject = &templ;
        repeat.useTemplate = true;
        holder.SetActive(true);  // wakes with its settings
        repeat.SetRepeatCount(2);
        // With the template under the holder, item 0 must be the template itself; in the second
        // pass, where it has no such parent, item 0 must be another object.
        EXPECT_EQ(repeat.items()[0].Get() == &templ, child);
    }
}

TEST(ResizeByRectTransform, FollowsTheTargetsSizeAndPosition) {
    testing::EngineHarness harness;
    auto& target = engine::ui::RectTransform::Create("Target");
    // All four numbers differ, so mixing up axes, or size with position, would fail the checks.
    target.SetSizeDelta({30, 40});
    target.SetAnchoredPosition({5, 6});
    auto& follower = engine::ui::RectTransform::Create("Follower");
    auto& resize = follower.gameObject().AddComponent<ResizeByRectTransform>();
    resize.targetRectTransform = &target;
    resize.isResetPos = true;
    // The follower is compared only after a step, which gives the component its turn to copy the
    // values.
    harness.Step();
    EXPECT_EQ(follower.sizeDelta(), (engine::Vector2{30, 40}));
    EXPECT_EQ(follower.anchoredPosition(), (engine::Vector2{5, 6}));
}

}  // namespace
}  // namespace kestrow::ui
