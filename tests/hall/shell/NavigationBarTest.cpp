// The top bar: what it shows of the account and the quota, and how it follows the stack.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/modules/Modules.h"
#include "data/mission/ActivityData.h"
#include "data/mission/MissionServices.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/registry/GameFacade.h"
#include "framework/ui/StackProxy.h"
#include "hall/shell/NavigationModule.h"
#include "tests/hall/shell/ShellFixture.h"
#include "ui/Fade.h"

namespace kestrow::hall {
namespace {

// Tests set left and cap. The refill figures are fixed, with 3725 seconds to go, so a countdown
// that is written would show some time text.
struct FakeQuota : data::IMetalQuota {
    std::int64_t left = 0;
    std::int32_t cap = 0;
    std::int64_t curMetalQuota() const override { return left; }
    std::int32_t metalMaxLimit() const override { return cap; }
    std::int32_t metalRecoveryCount() const override { return 5; }
    float refreshRemain() const override { return 3725.0f; }
    const data::ChallengeData& challenge() const override { return chest; }
    data::ChallengeData chest;
};

class NavigationBarTest : public ::testing::Test {
protected:
    // The view's fields are filled before the module is created and opened over it. fadeGroup is
    // left unset here; the test about hiding the bar adds it.
    NavigationBarTest() {
        facade().RegisterProxy(std::make_shared<framework::StackProxy>());
        data::SetMetalQuota(quota);
        auto& root = engine::ui::RectTransform::Create("NavigationView");
        view = &root.gameObject().AddComponent<NavigationView>();
        view->playerName = Text("Name", root);
        view->metalQuota = Text("Quota", root);
        view->metalTips = Text("Tips", root);
        tipsBlock = &engine::ui::RectTransform::Create("TipsBlock", &root).gameObject();
        view->metalTipsObj = tipsBlock;
        module = framework::MediatorBase::Create<NavigationModule>(view);
        facade().RegisterLogicController("Navigation", module, 0);
        module->Open();
    }

    static framework::GameFacade& facade() { return *framework::GameFacade::instance(); }
    // The object tree owns the component, so the pointer is good only while the parent lives.
    // Inside this class the bare name Text means this helper, which is why the component type is
    // written out in full.
    static engine::ui::Text* Text(const std::string& name, engine::ui::RectTransform& parent) {
        return &engine::ui::RectTransform::Create(name, &parent)
                    .gameObject()
                    .AddComponent<engine::ui::Text>();
    }
    // Puts a module on top of the stack by name alone; no such screen has to exist, since the bar
    // just follows the name.
    void Top(const std::string& module) {
        facade().GetProxy<framework::StackProxy>()->PushModule(module, framework::Body(), false, false);
    }

    testing::ShellFixture fx;
    std::shared_ptr<FakeQuota> quota = std::make_shared<FakeQuota>();
    NavigationView* view = nullptr;
    engine::GameObject* tipsBlock = nullptr;
    std::shared_ptr<NavigationModule> module;
};

TEST_F(NavigationBarTest, ThePlayersNameReachesTheBarAsTextNotMarkup) {
    fx.account().Set(1001, 3, 0, "<color=red>boss</color>");
    // Redraws at once, so the check needs no frame step.
    view->InvalidateNow();
    EXPECT_EQ(view->playerName->text().find("<color"), std::string::npos);
    // The tag must lose its effect without the name being lost: dropping the whole text would pass
    // the check above but fail here.
    EXPECT_NE(view->playerName->text().find("boss"), std::string::npos);
}

TEST_F(NavigationBarTest, TheQuotaShowsLeftOverCapWithTheRefillTipOnlyOnHomeBelowTheCap) {
    struct Case {
        const char* top;
        std::int64_t left;
        bool tipShown;
    };
    // Each case differs from the first in one thing. At 499 of 500 on Home the tip shows; at 500
    // nothing is left to refill, and on Shop the tip stays hidden even below the cap.
    const Case cases[] = {{"Home", 499, true}, {"Home", 500, false}, {"Shop", 499, false}};
    quota->cap = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.top) + " " + std::to_string(c.left));
        Top(c.top);
        quota->left = c.left;
        view->InvalidateNow();
        EXPECT_EQ(view->metalQuota->text(), std::to_string(c.left) + "/500");
        EXPECT_EQ(tipsBlock->activeSelf(), c.tipShown);
    }
}

TEST_F(NavigationBarTest, TheRefillCountdownIsLeftAloneAtTheCap) {
    quota->cap = 500;
    quota->left = 500;
    // A marker text: if the frame step wrote the countdown, it would replace this.
    view->metalTips->SetText("kept");
    fx.engine().Step();
    EXPECT_EQ(view->metalTips->text(), "kept");
}

TEST_F(NavigationBarTest, TheBarHidesOnTheFullScreenScreensAndComesBackOnHome) {
    auto& bar = engine::ui::RectTransform::Create("Bar", view->GetComponent<engine::ui::RectTransform>());
    // The bar hides through this group, so the test watches a member under it and not the view
    // itself.
    view->fadeGroup = &bar.gameObject().AddComponent<kestrow::ui::FadeGroup>();
    engine::GameObject& member = engine::ui::RectTransform::Create("Member", &bar).gameObject();
    member.AddComponent<kestrow::ui::FadeAlpha>();
    fx.engine().Step();
    using app::Modules;
    for (std::string_view screen :
         {Modules::BattleResultRank, Modules::BattleResultReward, Modules::OpenChest, Modules::ProfessionNew,
          Modules::Team, Modules::SeasonRewards, Modules::ChangeName, Modules::CustomUI}) {
        SCOPED_TRACE(screen);
        // Going back to Home first makes each hiding a real change, and from the second pass on it
        // also proves that the bar returns after the previous screen.
        Top(std::string(Modules::Home));
        view->InvalidateNow();
        // The fade takes several frames, and the member is switched on or off by it, so the check
        // waits for it to end.
        fx.engine().StepFrames(10);
        EXPECT_TRUE(member.activeSelf());
        Top(std::string(screen));
        view->InvalidateNow();
        fx.engine().StepFrames(10);
        EXPECT_FALSE(member.activeSelf());
    }
    // The other screens keep it.
    Top("Shop");
    view->InvalidateNow();
    fx.engine().StepFrames(10);
    EXPECT_TRUE(member.activeSelf());
}

}  // namespace
}  // namespace kestrow::hall
