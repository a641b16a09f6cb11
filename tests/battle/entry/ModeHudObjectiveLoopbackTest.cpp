// The attack-defence and resource battles of the mode HUD suite, in the whole client against the
// loopback battle server playing those modes: the sites falling with their hints, badges, overtime
// and state line; the drops, carried points, hand-in button, bar and result of the resource mode.
#include <gtest/gtest.h>

#include <string>

#include "app/text/LT.h"
#include "battle/hud/AttackAndDefenceModeModule.h"
#include "battle/hud/BattleHintItem.h"
#include "battle/hud/ResourceModeModule.h"
#include "battle/hud/ResourceScore.h"
#include "battle/session/BattleDropProxy.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/PlayerData.h"
#include "engine/Time.h"
#include "tests/battle/entry/ModeHudLoopbackFixture.h"

namespace kestrow::testing {
namespace {

// Gives a placeholder for an empty hint handle, so a poll made before the line exists compares
// unequal to the expected text and keeps waiting instead of dereferencing null.
std::string ObjectiveHint(const battle::GameModeViewBase& view) {
    const battle::BattleHintItem* line = view.battleHint.Get();
    return line != nullptr ? line->cachedText() : std::string("<no hint line>");
}

// Null covers two cases, no mediator under `id` and a view of another type, so callers assert on
// the result before using it.
template <class V>
V* ObjectiveView(app::Client& client, const std::string& id) {
    auto* mediator = dynamic_cast<framework::MediatorBase*>(client.registry().GetController(id));
    return mediator != nullptr ? dynamic_cast<V*>(mediator->viewComponent()) : nullptr;
}

std::string ObjectiveText(const engine::Handle<engine::ui::Text>& text) {
    return text.Get() != nullptr ? std::string(text->text()) : std::string("<none>");
}

TEST_F(ModeHudLoopbackTest, AttackAndDefenceSiteAThenSiteBFallForTheDefenders) {
    EnterMode("attack-defence");
    ASSERT_TRUE(UntilModeStates(2)) << battle.Tally();
    auto* view = ObjectiveView<battle::AttackAndDefenceModeView>(*client, "AttackAndDefenceMode");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isDefender()) << "the own camp defends";
    EXPECT_EQ(ObjectiveText(view->stateHintText), app::LT::GetText("AD_DEFENCE_A"));
    // The fill follows the samples smoothed over frames: a slow build sees it a few frames on.
    EXPECT_TRUE(Until([&] { return view->rightTopFill->fillAmount() > 0.0f; })) << "site A being captured";

    // Site A falls: the hint at once, the move to site B two seconds later.
    const std::string lost = app::LT::GetText("AD_CENTER_ZONE_A_LOST");
    // The engine time is read as soon as this wait ends, because the two-second measurement below
    // starts from the fall of site A.
    ASSERT_TRUE(Until([&] { return view->currentHintIndex() == 1; })) << battle.Tally();
    const float fellAt = engine::Time::time();
    bool sawLost = false;
    // The hint is sampled on each poll and remembered, since it may have been replaced by the time
    // the view switches to site B.
    ASSERT_TRUE(Until([&] {
        sawLost = sawLost || ObjectiveHint(*view) == lost;
        return view->isSwitchPos();
    }));
    // The tolerance of 0.2 s is six frames at thirty a second, room for both moments being noticed
    // only when polled.
    EXPECT_NEAR(engine::Time::time() - fellAt, 2.0f, 0.2f) << "site B opens two seconds after A fell";
    // Passes at once if the hint was seen during the switch; otherwise it allows for a line that
    // appears later.
    ASSERT_TRUE(Until([&] { return sawLost || ObjectiveHint(*view) == lost; }))
        << "the defenders are told site A is lost";
    // The baseline for the overtime check, so that the test does not depend on the length of the
    // battle. It has to be read before the extra 20 is added.
    const float before = BattleInfo()->timeData().duration();
    EXPECT_EQ(ObjectiveText(view->rightTopText), "B");
    EXPECT_EQ(ObjectiveText(view->stateHintText), app::LT::GetText("AD_DEFENCE_B"));

    ASSERT_TRUE(Until([&] { return BattleInfo()->timeData().duration() >= before + 20; })) << battle.Tally();
    // A further thirty frames give a second extension time to show: from 300 the duration must
    // stay at 320, and 340 would fail the equality.
    Hold(1.0);
    EXPECT_FLOAT_EQ(BattleInfo()->timeData().duration(), before + 20) << "overtime once";
    ASSERT_TRUE(Until([&] { return ObjectiveText(view->stateHintText).empty(); })) << "both sites fallen";
    EXPECT_TRUE(Logged("Module: open AttackAndDefenceMode"));
}

TEST_F(ModeHudLoopbackTest, ResourceDropsCarriedPointsAndAHandInFromTheButton) {
    EnterMode("resource");
    ASSERT_TRUE(UntilModeStates(2)) << battle.Tally();
    auto* view = ObjectiveView<battle::ResourceModeView>(*client, "ResourceMode");
    ASSERT_NE(view, nullptr);
    auto* widget = view->gameObject().GetComponentInChildren<battle::ResourceScore>(true);
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(Until([&] { return widget->shownScore() == 35; })) << "the carried points (95)";
    EXPECT_EQ(ObjectiveText(widget->score), "35");
    // 35 points filling 0.35 of the bar corresponds to a full bar at 100.
    EXPECT_FLOAT_EQ(widget->progress->fillAmount(), 0.35f);
    auto* drops = client->registry().GetProxy<battle::BattleDropProxy>();
    ASSERT_NE(drops, nullptr);
    ASSERT_TRUE(Until([&] { return drops->allSupplies().empty(); }))
        << "the resource drop was picked up (22)";

    // At the spawn inside the open recovery zone, carrying: the button hands in.
    ASSERT_TRUE(Until([&] { return view->CanSubmit(); }));
    ASSERT_TRUE(loopback.Press("ResourceModeView/SubmitButton"));
    // Equality, not a minimum: one press must send a single hand-in request.
    ASSERT_TRUE(Until([&] { return battle.Count(protocol::ids::CSP_RecoveryResource) == 1; }))
        << battle.Tally();
    const data::PlayerData* own = data::GameDataManager::instance() != nullptr
                                      ? data::GameDataManager::instance()->mainPlayerData()
                                      : nullptr;
    ASSERT_NE(own, nullptr);
    // The flag must be seen set first. It is also clear before the request is accepted, so the
    // later wait for it to clear would otherwise prove nothing.
    ASSERT_TRUE(Until([&] { return own->isSubmitingResource; })) << "accepted (92)";
    EXPECT_TRUE(Until([&] { return view->takeingHintFill->fillAmount() > 0.1f; })) << "the hand-in bar fills";
    EXPECT_EQ(ObjectiveText(view->takingHintText), app::LT::GetText("RESOURCE_SUBMITTING"));
    ASSERT_TRUE(Until([&] { return !own->isSubmitingResource; })) << "handed in (93)";
    // Six frames for the HUD to show the result after the player's data has changed.
    Hold(0.2);
    // The success text names the 35 points carried before the hand-in, although the player's own
    // score is already back to zero.
    EXPECT_EQ(ObjectiveText(view->takingHintText),
              app::LT::GetText("RESOURCE_SUBMIT_SUCCESS", {framework::FormatArg(std::string("35"))}));
    EXPECT_EQ(own->ownResourcesScore(), 0);
    EXPECT_FALSE(widget->root->activeSelf());
    EXPECT_GE(battle.ModeStates(), 2);
}

}  // namespace
}  // namespace kestrow::testing
