// The mode HUDs in the whole client on the sample content against the loopback battle server
// playing each mode: the battle state opens the hint layer, the perception and the mode's module,
// and the server's room statuses reach the HUD's texts, icons, bars and markers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/text/LT.h"
#include "battle/hud/BattleHintItem.h"
#include "battle/hud/ConquerModeModule.h"
#include "battle/hud/KillModeModule.h"
#include "battle/hud/MapOccupyLineMove.h"
#include "battle/hud/OccupationPointModule.h"
#include "battle/hud/PerceptionView.h"
#include "battle/hud/TimeModeModule.h"
#include "data/battle/ZoneModeData.h"
#include "engine/Object.h"
#include "engine/rendering/Material.h"
#include "tests/battle/entry/ModeHudLoopbackFixture.h"

namespace kestrow::testing {
namespace {

std::string ModeHudText(const engine::Handle<engine::ui::Text>& text) {
    return text.Get() != nullptr ? text->text() : "<none>";
}

std::string ModeHudSprite(const engine::Handle<ui::Image>& image) {
    const auto* pooled = image.Get() != nullptr ? image->pooledImage() : nullptr;
    return pooled != nullptr ? pooled->spriteName() : std::string();
}

TEST_F(ModeHudLoopbackTest, TimeModeShowsBothTeamsKillsFromTheRoomStatuses) {
    EnterMode("time");
    EXPECT_EQ(Opened({"GameplayHint", "Perception", "TimeMode"}),
              (std::vector<std::string>{"GameplayHint", "Perception", "TimeMode"}));
    // The hint layer, the perception and the mode's module are built (the line may still name the
    // scoreboard and the buff screen effect, which other areas build).
    for (const char* id : {"GameplayHint", "Perception", "TimeMode"}) {
        for (const std::string& line : capture.AllLines()) {
            if (line.starts_with("Battle: HUD modules not part of this build: ")) {
                EXPECT_EQ(line.find(id), std::string::npos) << line;
            }
        }
    }
    auto* view = ModuleView<battle::TimeModeView>("TimeMode");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(UntilModeStates(6)) << battle.Tally();
    // The script's kills: a third and a quarter of its seconds.
    ASSERT_TRUE(Until([&] {
        return ModeData()->teammateKills() >= 2 &&
               ModeHudText(view->scoreTeammateText) == std::to_string(ModeData()->teammateKills());
    }));
    EXPECT_EQ(ModeHudText(view->scoreEnemyText), std::to_string(ModeData()->enemyKills()));
    EXPECT_FALSE(ModeHudText(view->timeMinutesText).empty());
    EXPECT_NE(view->battleHint.Get(), nullptr);
}

TEST_F(ModeHudLoopbackTest, KillModeFillsTheBarsTowardsTheKillLimitAndShowsTheLeader) {
    EnterMode("kill");
    auto* view = ModuleView<battle::KillModeView>("KillMode");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(UntilModeStates(4)) << battle.Tally();
    // The own camp kills once a second, the enemy every other: the own team leads.
    ASSERT_TRUE(Until([&] { return ModeData()->teammateScore() >= 4; }));
    loopback.Frames(2);
    const int own = ModeData()->teammateScore();
    EXPECT_EQ(ModeHudText(view->scoreTeammateText), std::to_string(own));
    EXPECT_FLOAT_EQ(view->teammateScoreImg->fillAmount(), static_cast<float>(own) / 30.0f)
        << "the sample rule's limit of 30";
    EXPECT_EQ(ModeHudSprite(view->zoneIcon), "occupy_team_icon_teammate");
    EXPECT_EQ(ModeHudSprite(view->zoneColorBg), "occupy_zone_icon_bg_blue");
}

TEST_F(ModeHudLoopbackTest, OccupationModeFollowsTheZoneFromLockedToTakenAndMarksIt) {
    EnterMode("conflict");
    auto* view = ModuleView<battle::OccupationPointView>("OccupationMode");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(ModeMarkers(), 1u) << "the zone's marker";
    auto zone = [&] { return dynamic_cast<const data::OccupationPointData*>(ModeData()); };
    ASSERT_NE(zone(), nullptr);
    EXPECT_EQ(ModeHudSprite(view->occupiedTeamIcon), "occupy_icon_zone_lock")
        << "locked for its first seconds";
    // Taken by the own camp at the script's tenth second.
    ASSERT_TRUE(Until([&] { return zone()->conflictZoneOwnerCamp() == data::ECamp::TeamA; }))
        << battle.Tally();
    loopback.Frames(2);
    EXPECT_EQ(ModeHudSprite(view->occupiedTeamIcon), "occupy_team_icon_teammate");
    EXPECT_EQ(ModeHudText(view->hintText), app::LT::GetText("OCCUPATION_HINT_TEAMMATE_TOOK_ZONE"));
    // Contested, then overtime.
    ASSERT_TRUE(Within(30, [&] { return zone()->isOverTime(); })) << battle.Tally();
    loopback.Frames(2);
    ASSERT_NE(view->battleHint.Get(), nullptr);
    EXPECT_GE(battle.ModeStates(), 16);
}

TEST_F(ModeHudLoopbackTest,
       ConquerModeShowsThreeStrongholdsTheirMarkersTheOwnRouteInBlueAndTheirFullControl) {
    EnterMode("conquer");
    EXPECT_EQ(Opened({"GameplayHint", "Perception", "ConquerMode"}),
              (std::vector<std::string>{"GameplayHint", "Perception", "ConquerMode"}));
    auto* view = ModuleView<battle::ConquerModeView>("ConquerMode");
    ASSERT_NE(view, nullptr);
    const auto* conquer = dynamic_cast<const data::ConquerModeData*>(ModeData());
    ASSERT_NE(conquer, nullptr);
    EXPECT_EQ(conquer->pointsInfo().size(), 3u);
    EXPECT_EQ(ModeMarkers(), 3u) << "one marker per stronghold";
    {
        const app::Client::CurrentScope current(*client);
        auto* line = engine::Object::FindObjectOfType<battle::MapOccupyLineMove>(true);
        ASSERT_NE(line, nullptr) << "the conquer map's route lines";
        EXPECT_TRUE(line->gameObject().activeInHierarchy());
        ASSERT_EQ(line->lineRenders.size(), 2u);
        engine::rendering::MaterialPropertyBlock block;
        line->lineRenders[0]->GetPropertyBlock(block);
        EXPECT_EQ(block.GetTexture(line->texName), line->blueTex) << "the own camp A's route";
    }
    // A is taken by the own camp from the script's ninth second.
    ASSERT_TRUE(Until([&] { return conquer->GetOccupationNumByTeam(true) >= 1; })) << battle.Tally();
    loopback.Frames(2);
    EXPECT_EQ(ModeHudSprite(view->fortA), "perception_occupationpoint_0");
    EXPECT_EQ(ModeHudText(view->scoreTeammateText), std::to_string(conquer->teammateScore()));
    // B taken back from the 44th second: the own camp holds every stronghold and is told so.
    bool toldAll = false;
    ASSERT_TRUE(Until([&] {
        const battle::BattleHintItem* hint = view->battleHint.Get();
        toldAll = toldAll ||
                  (hint != nullptr && hint->cachedText() == app::LT::GetText("BATTLE_INFO_FULL_CONTROL_DES"));
        return conquer->GetOccupationNumByTeam(true) == 3 && toldAll;
    })) << battle.Tally();
}

}  // namespace
}  // namespace kestrow::testing
