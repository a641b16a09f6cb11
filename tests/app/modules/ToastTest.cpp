// Toasts on the sample templates: the standalone toast's grow, hold, shrink and shake, a message
// sent before its template arrived, and the stacked toasts' spacing in time and height.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/text/GameText.h"
#include "app/ui/Toast.h"
#include "app/ui/UITemplateTypes.h"
#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiTemplateTypes.h"
#include "tests/app/modules/SampleLanguage.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::app {
namespace {

class ToastTest : public ::testing::Test {
protected:
    // The template types are registered before Init starts the loading, so they are known when the
    // templates arrive. The toast's own transform serves as the item root, which is why the
    // helpers below find the items among its children.
    ToastTest() {
        engine::ui::RegisterUiTemplateTypes(harness.engine().templateTypes());
        RegisterUiRootTemplateTypes(harness.engine().templateTypes());
        RegisterGameTextTemplateType(harness.engine().templateTypes());
        engine::GameObject& object = engine::GameObject::Create("Toast");
        toast = &object.AddComponent<Toast>();
        toast->itemRoot = engine::Handle<engine::Transform>(&object.transform());
        toast->Init(*language.loader);
    }

    // The loader and the engine advance separately; both are needed, as the templates arrive
    // through the loader and the toasts move with the engine.
    void Frame(double dt = ::kestrow::testing::EngineHarness::kFrame) {
        language.loader->Update();
        harness.Step(dt);
    }
    void Seconds(double seconds) {
        // The small margin absorbs rounding: ten steps of 0.01 may add up to just under 0.1 and
        // would otherwise cost an eleventh frame.
        for (double t = 0.0; t < seconds - 1e-6; t += 0.01) {
            Frame(0.01);
        }
    }
    // The flag includes inactive objects; a hidden toast is inactive and would not be found
    // without it.
    ToastItemStandalone* Standalone() const {
        return toast->GetComponentInChildren<ToastItemStandalone>(true);
    }
    std::vector<ToastItem*> Stacked() const {
        return toast->gameObject().GetComponentsInChildren<ToastItem>(true);
    }
    static std::string TextOf(const engine::Component& item) {
        return item.GetComponentInChildren<engine::ui::Text>(true)->text();
    }

    testing::SampleLanguage language;
    ::kestrow::testing::EngineHarness harness;
    Toast* toast = nullptr;
};

TEST_F(ToastTest, AMessageBeforeTheTemplateArrivedIsShownOnArrival) {
    ASSERT_EQ(Standalone(), nullptr);
    // Nothing exists yet to show either message. Only the latest is kept, so "later" appears on
    // arrival and "early" does not.
    toast->ShowStandalone("early", true);
    toast->ShowStandalone("later", true);
    for (int i = 0; i < 10 && !toast->IsLoaded(); ++i) {
        Frame();
    }
    ASSERT_TRUE(toast->IsLoaded());
    ToastItemStandalone* standalone = Standalone();
    EXPECT_TRUE(standalone->gameObject().activeSelf());
    EXPECT_TRUE(standalone->isShow());
    EXPECT_EQ(TextOf(*standalone), "later");
    EXPECT_EQ(Stacked().size(), 5u);
}

TEST_F(ToastTest, TheStandaloneToastGrowsHoldsShrinksAndShakesFromTheThirdMessage) {
    Seconds(0.1);
    ASSERT_TRUE(toast->IsLoaded());
    ToastItemStandalone* standalone = Standalone();
    engine::Transform& shape = standalone->transform();
    toast->ShowStandalone("one", true);
    EXPECT_FLOAT_EQ(shape.localScale().x, 0.0f);
    // Halfway through a grow of about 0.3 s the scale is already past 0.5, so it starts fast and
    // slows down.
    Seconds(0.15);
    EXPECT_GT(shape.localScale().x, 0.5f);
    EXPECT_LT(shape.localScale().x, 1.0f);
    Seconds(0.16);
    EXPECT_FLOAT_EQ(shape.localScale().x, 1.0f);
    toast->ShowStandalone("two", true);
    EXPECT_FALSE(engine::tween::IsTweening(shape));
    toast->ShowStandalone("three", false);
    EXPECT_TRUE(engine::tween::IsTweening(shape)) << "the third message shakes it";
    EXPECT_EQ(TextOf(*standalone), "three");
    Seconds(1.95);
    EXPECT_TRUE(standalone->isShow()) << "2 s from the last message";
    // This makes 2.05 s since "three". The toast stops counting as shown when the shrink begins,
    // and its object is switched off only when the shrink ends, about 0.3 s later.
    Seconds(0.1);
    EXPECT_FALSE(standalone->isShow());
    EXPECT_TRUE(standalone->gameObject().activeSelf()) << "shrinking";
    Seconds(0.31);
    EXPECT_FALSE(standalone->gameObject().activeSelf());

    toast->ShowStandalone("again", true);
    toast->ShowStandalone("again", true);
    EXPECT_FALSE(engine::tween::IsTweening(shape)) << "the count starts again after a hide";
}

TEST_F(ToastTest, StackedToastsFollowEachOtherAndPushTheOlderOnesUp) {
    Seconds(0.1);
    // All six are sent within one frame, one more than the five stacked toasts, so the last has to
    // wait for a toast to be reused.
    for (int i = 1; i <= 6; ++i) {
        toast->ShowWithFailTag("m" + std::to_string(i), i == 1);
    }
    Frame(0.01);
    auto shown = [this] {
        std::size_t count = 0;
        for (ToastItem* item : Stacked()) {
            count += item->isShow() ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(shown(), 1u);
    Seconds(0.09);
    EXPECT_EQ(shown(), 1u);
    Seconds(0.02);
    EXPECT_EQ(shown(), 2u) << "0.1 s later: idle toasts were left";
    // Now at 0.47 s: the messages came at about 0.01, 0.11, 0.21, 0.31 and 0.41 s, which uses up
    // all five toasts.
    Seconds(0.35);
    EXPECT_EQ(shown(), 5u);
    EXPECT_EQ(toast->queued(), 1u);
    // At 0.67 s the sixth still waits, because with no idle toast the gap is 0.3 s from the fifth
    // at 0.41. It comes at about 0.71, before the next check at 0.77.
    Seconds(0.2);
    EXPECT_EQ(toast->queued(), 1u) << "every toast busy: 0.3 s";
    Seconds(0.1);
    EXPECT_EQ(toast->queued(), 0u);
    ToastItem* newest = nullptr;
    ToastItem* first = nullptr;
    for (ToastItem* item : Stacked()) {
        if (TextOf(*item) == "m6") {
            newest = item;
        }
        if (TextOf(*item) == "m1") {
            first = item;
        }
    }
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(first, nullptr) << "m6 reused the toast of m1, the one with least time left";
    // Lets the upward moves finish before heights are compared.
    Seconds(0.5);
    EXPECT_NEAR(newest->transform().localPosition().y, 0.0f, 0.01f);
    float highest = 0.0f;
    for (ToastItem* item : Stacked()) {
        highest = std::max(highest, item->transform().localPosition().y);
    }
    // After m1 was replaced, m2 is the oldest, with four newer messages below it: 240 over four
    // steps is 60 a message, and the newest rests at 0.
    EXPECT_NEAR(highest, 240.0f, 1.0f) << "the oldest visible one is four messages up";
}

}  // namespace
}  // namespace kestrow::app
