// The battle's tutorial overlay from its sample template over the room of ten: the tips, the arrow
// and the drag guide the tutorial's operations ask for, the teaching battle's clock, end hint and
// zone progress, and an ordinary battle, where the teaching parts stay hidden and still.
#include <gtest/gtest.h>

#include <string>

#include "app/events/EventNames.h"
#include "battle/player/PlayerInternal.h"
#include "data/battle/TeachModeData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/app/modules/SampleLanguage.h"
#include "tests/battle/hud/BattleTutorialRoom.h"
#include "tutorial/BattleTutorialProxy.h"
#include "tutorial/graph/Segment.h"
#include "tutorial/graph/StepNode.h"

namespace kestrow::battle::testing {
namespace {

using tutorial::BattleTutorialView;
using TutorialEvent = app::event::names::BattleTutorialEvent;

class BattleTutorialScreenTest : public ::testing::Test {
protected:
    static std::string Catalogue() {
        return *engine::ContentFolder(KESTROW_CONTENT_SOURCE_DIR).ReadText("lua/Preload/ModuleInfo.json");
    }
    static bool Shown(const engine::Handle<engine::GameObject>& object) {
        return object.Get() != nullptr && object->activeSelf();
    }
    static std::string TextOf(const engine::Handle<engine::ui::Text>& text) {
        return text.Get() != nullptr ? std::string(text->text()) : std::string("<none>");
    }

    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
};

// Where the arrow stands for each direction: below, above, right of, left of the target by half
// its height and 100, turned to point at it.
TEST_F(BattleTutorialScreenTest, TheArrowStandsOffItsTargetByHalfItsHeightAndTheGap) {
    using app::event::ArrowDir;
    struct Case {
        ArrowDir dir;
        engine::Vector2 position;
        float rotation;
    };
    for (const Case& c : {Case{ArrowDir::left, {130, 0}, 270}, Case{ArrowDir::right, {-130, 0}, 90},
                          Case{ArrowDir::up, {0, -130}, 180}, Case{ArrowDir::down, {0, 130}, 0}}) {
        const auto placed = BattleTutorialView::PlaceArrow({0, 0}, 60, c.dir);
        EXPECT_EQ(placed.position, c.position) << static_cast<int>(c.dir);
        EXPECT_EQ(placed.rotation, c.rotation) << static_cast<int>(c.dir);
    }
    EXPECT_EQ(BattleTutorialView::PlaceArrow({10, 20}, 0, ArrowDir::left).position,
              (engine::Vector2{110, 20}));
}

// The drag arrow turns from up towards its target: to the right is -90, to the left +90.
TEST_F(BattleTutorialScreenTest, TheDragArrowTurnsFromUpTowardsItsTarget) {
    EXPECT_NEAR(BattleTutorialView::DragArrowAngle({300, 0}), -90.0f, 1e-3f);
    EXPECT_NEAR(BattleTutorialView::DragArrowAngle({-300, 0}), 90.0f, 1e-3f);
    EXPECT_NEAR(BattleTutorialView::DragArrowAngle({0, 200}), 0.0f, 1e-3f);
    EXPECT_NEAR(BattleTutorialView::DragArrowAngle({-100, -100}), 135.0f, 1e-3f);
    EXPECT_EQ(BattleTutorialView::DragArrowAngle({0, 0}), 0.0f) << "the centre itself";
}

// A full-screen tip hides the top tip; its click hides it; an empty bottom key clears the line;
// the drag guide and the input block follow their events.
TEST_F(BattleTutorialScreenTest, TipsGuideAndBlockFollowTheirEvents) {
    BattleTutorialRoom room{Catalogue(), content};
    const app::testing::SampleLanguage language;  // the client's texts, loaded once it exists
    BattleTutorialView& view = *room.view;
    room.Send(TutorialEvent::SHOW_TOP_TIP, std::string("TUTORIAL_TEACH_ZONE_TIP"));
    EXPECT_TRUE(Shown(view.topTipGameObj));
    EXPECT_EQ(TextOf(view.topTip), "Stay inside the marked zone until it is yours.");
    room.Send(TutorialEvent::SHOW_FULL_SCREEN_TIP, std::string("MODE_TEACH"));
    EXPECT_FALSE(Shown(view.topTipGameObj));
    EXPECT_TRUE(Shown(view.fullScreenGameObj));
    view.OnEvent("OnClickFullScreenTip", {});
    EXPECT_FALSE(Shown(view.fullScreenGameObj));
    room.Send(TutorialEvent::SHOW_FULL_SCREEN_BOTTOM_TIP, std::string("MODE_TEACH"));
    EXPECT_EQ(TextOf(view.fullScreenBottomTip), "Training");
    room.Send(TutorialEvent::SHOW_FULL_SCREEN_BOTTOM_TIP, std::string());
    EXPECT_EQ(TextOf(view.fullScreenBottomTip), "");

    room.facade->SendEventT<engine::Vector3>(TutorialEvent::SHOW_DRAG_GUIDE, engine::Vector3{3, 0, 9});
    EXPECT_TRUE(view.dragArrow->gameObject().activeSelf());
    EXPECT_EQ(view.dragPosition(), (engine::Vector3{3, 0, 9}));
    room.facade->SendEvent(TutorialEvent::HIDE_DRAG_GUIDE);
    EXPECT_FALSE(view.dragTarget->gameObject().activeSelf());
    room.facade->SendEventT<bool>(TutorialEvent::FORBID_OPERATION, true);
    EXPECT_TRUE(Shown(view.forbidOperationGameObj));
    room.facade->SendEventT<bool>(TutorialEvent::FORBID_OPERATION, false);
    EXPECT_FALSE(Shown(view.forbidOperationGameObj));
}

// The clock counts down in minutes and two-digit seconds; the end hint names the seconds left
// rounded up, once per second through the last 15 only.
TEST_F(BattleTutorialScreenTest, TheEndHintCountsTheLastFifteenSecondsOnce) {
    BattleTutorialRoom room{Catalogue(), content};
    const app::testing::SampleLanguage language;
    BattleTutorialView& view = *room.view;
    room.info->timeData().Init(0.0f, 75.0f, true);
    room.Frames(1, 0.0f);
    EXPECT_EQ(TextOf(view.timeMinute), "1");
    EXPECT_EQ(TextOf(view.timeSecond), "15");
    room.info->timeData().Init(0.0f, 15.0f, true);
    room.Frames(1, 0.0f);
    EXPECT_FALSE(view.battleHint->gameObject().activeSelf()) << "15.0 s left";
    room.Frames(1, 0.8f);
    EXPECT_TRUE(view.battleHint->gameObject().activeSelf());
    EXPECT_EQ(TextOf(view.battleHint), std::string("The battle ends in 15 s")) << "14.2 s left";
    room.Frames(1, 0.3f);
    EXPECT_EQ(TextOf(view.battleHint), std::string("The battle ends in 14 s")) << "13.9 s left";
    EXPECT_EQ(TextOf(view.timeSecond), "14");
}

// Standing in the teaching zone fades its group in once and fills it; the taking fades it out
// once; the zone is taken after 10 s inside.
TEST_F(BattleTutorialScreenTest, TheZoneGroupShowsWhileTheZoneIsBeingTaken) {
    BattleTutorialRoom room{Catalogue(), content};
    BattleTutorialView& view = *room.view;
    auto* teach = view.teachModeData();
    ASSERT_NE(teach, nullptr);
    ASSERT_EQ(teach->pointsInfo().size(), 1u);
    room.Frames(2, 2.5f);
    EXPECT_TRUE(view.isInConflictZone());
    EXPECT_TRUE(Shown(view.zoneTimeAlphaGO));
    EXPECT_FLOAT_EQ(view.zoneTime->fillAmount(), 0.5f);
    room.Frames(3, 2.5f);
    EXPECT_EQ(teach->zoneCamp(), data::ECamp::TeamA);
    EXPECT_FALSE(view.isInConflictZone());
    EXPECT_EQ(view.zoneTime->fillAmount(), 1.0f);
    // The whole group fades, its caption and bar with it, not only its backdrop.
    room.Frames(2, 0.6f);
    ASSERT_TRUE(view.zoneTime);
    EXPECT_EQ(engine::ui::CanvasGroup::GroupAlpha(view.zoneTime->gameObject()), 0.0f);
}

// In an ordinary battle the mode data is of another kind: the teaching parts are hidden and the
// clock, the hint and the zone group never change, whatever the tips do.
TEST_F(BattleTutorialScreenTest, AnOrdinaryBattleHidesAndNeverUpdatesTheTeachingParts) {
    BattleTutorialRoom room{Catalogue(), content, false};
    BattleTutorialView& view = *room.view;
    EXPECT_EQ(view.teachModeData(), nullptr);
    EXPECT_TRUE(view.isOverTeachBattle());
    for (const auto& object : view.hideInCommonBattle) {
        EXPECT_FALSE(Shown(object));
    }
    const std::string minutes = TextOf(view.timeMinute);
    room.info->timeData().Init(0.0f, 10.0f, true);
    room.Frames(4, 1.0f);
    EXPECT_EQ(TextOf(view.timeMinute), minutes);
    EXPECT_FALSE(view.battleHint->gameObject().activeSelf());
    EXPECT_FALSE(view.isInConflictZone());
    room.Send(TutorialEvent::SHOW_TOP_TIP, std::string("TUTORIAL_TEACH_ZONE_TIP"));
    EXPECT_TRUE(Shown(view.topTipGameObj)) << "the tips still show";
}

// While the tutorial runs, the local player's death hides the overlay; a revival brings it back only
// in a battle that allows in-battle tips and is not the teaching battle.
TEST_F(BattleTutorialScreenTest, DeathHidesTheOverlayAndRevivalShowsItOnlyOutsideTheTeachingBattle) {
    for (const bool teaching : {true, false}) {
        BattleTutorialRoom room{Catalogue(), content, teaching};
        room.facade->RegisterProxy(
            std::make_shared<tutorial::BattleTutorialProxy>(tutorial::BattleTutorialProxy::Setup{}));
        auto* driver = room.facade->GetProxy<tutorial::BattleTutorialProxy>();
        // A running segment of its own: the tutorial is not over.
        auto graph = std::make_unique<tutorial::TutorialObjectNode>();
        auto segment = std::make_unique<tutorial::Segment>();
        segment->ID = 5;
        auto step = std::make_unique<tutorial::StepNode>();
        step->ID = 1;
        step->isStart = true;
        step->parSegment = segment.get();
        segment->steps.push_back(std::move(step));
        graph->allSegments.push_back(std::move(segment));
        driver->UseMainGraph(std::move(graph));
        ASSERT_FALSE(driver->isOver());
        message::SCP_PlayerJoinLoadEnd begun;
        begun.set_ismodeteach(true);
        driver->OnPlayerJoinLoadEnd(begun);
        ASSERT_TRUE(room.module->IsActive());

        PlayerInternal::Dead(1, data::PlayerDeadInfo{}).Send(room.facade);
        room.Frames(1, 0.1f);
        EXPECT_FALSE(room.module->IsActive()) << (teaching ? "teaching" : "ordinary");
        // The revival's own handler (the death screen's close may bring the stack back on its own).
        room.module->OnMainPlayerReborn();
        room.Frames(1, 0.1f);
        EXPECT_EQ(room.module->IsActive(), !teaching) << (teaching ? "teaching" : "ordinary");
        room.facade->UnRegisterProxy<tutorial::BattleTutorialProxy>();
    }
}

}  // namespace
}  // namespace kestrow::battle::testing
