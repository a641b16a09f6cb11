// Pictures of the mode HUDs from their sample templates in a running battle of each mode; with
// KESTROW_SNAPSHOT_DIR set each writes "<module id>.png" there ("TimeMode.png", "KillMode.png",
// "OccupationMode.png", "ConquerMode.png"). Every text the HUD fills is a sample text, not a key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/text/LT.h"
#include "battle/hud/ConquerModeModule.h"
#include "battle/hud/KillModeModule.h"
#include "battle/hud/OccupationPointModule.h"
#include "battle/hud/TimeModeModule.h"
#include "engine/ui/UiSnapshot.h"
#include "tests/battle/hud/ModeHudFixture.h"

namespace kestrow::battle::testing {
namespace {

// The own side is camp A, because the fixture's local player belongs to it, so the team A numbers
// of a record appear in the teammate texts and icons. Each test opens the battle before its view,
// then sets the clock before the main record, since a record is stamped with the server time at
// which it is sent.
class ModeHudGallery : public ModeHudFixture {
protected:
    // The extra frame lets the last change reach the canvas before it is drawn. With the variable
    // unset or empty the helper returns quietly, so the checks that follow the call still run. A
    // failed assertion here leaves this helper only, not the test that called it.
    void Snapshot(std::string_view name) {
        Frame();
        const char* dir = std::getenv("KESTROW_SNAPSHOT_DIR");
        if (dir == nullptr || *dir == '\0') {
            return;
        }
        std::string error;
        const auto file = std::filesystem::path(dir) / (std::string(name) + ".png");
        ASSERT_TRUE(engine::ui::WriteCanvasSnapshot(canvas, file, &error)) << error;
        EXPECT_GT(std::filesystem::file_size(file), 0u);
    }
    // A text on show that is still a key of the text tables (upper case with underscores).
    static bool LooksLikeKey(const std::string& text) {
        // Both halves are needed: "12" is made of permitted characters but has no underscore, and
        // a sentence with an underscore still holds lower case letters or spaces. An empty text
        // has no underscore and so passes as no key.
        return text.find('_') != std::string::npos &&
               text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos;
    }
    // Checks the node itself and then goes down through its children. It does not ask whether an
    // object is active, so a text need not be showing to be checked.
    static void ExpectNoKeysBelow(const engine::Transform& node) {
        if (const auto* text = node.gameObject().GetComponent<engine::ui::Text>()) {
            EXPECT_FALSE(LooksLikeKey(text->text())) << node.gameObject().name() << ": " << text->text();
        }
        for (int i = 0; i < node.childCount(); ++i) {
            ExpectNoKeysBelow(node.GetChild(i));
        }
    }
    // Scores and kills get the same numbers, so one record serves a mode that reads either pair.
    static message::BattleModeInfo Scores(int own, int enemy) {
        message::BattleModeInfo record;
        record.set_teamascore(own);
        record.set_teambscore(enemy);
        record.set_teamakills(own);
        record.set_teambkills(enemy);
        return record;
    }
};

TEST_F(ModeHudGallery, TimeMode) {
    Battle(data::EGameMode::Time, R"("time": 300)");
    auto* view = Open<TimeModeView>("TimeMode");
    ASSERT_NE(view, nullptr);
    Send(Scores(12, 9));
    At(288);  // the last seconds' countdown on the hint line
    Snapshot("TimeMode");
    EXPECT_EQ(Text(view->scoreTeammateText), "12");
    ExpectNoKeysBelow(view->transform());
}

TEST_F(ModeHudGallery, KillMode) {
    Battle(data::EGameMode::Kill, R"("maxKills": 30)");
    auto* view = Open<KillModeView>("KillMode");
    ASSERT_NE(view, nullptr);
    At(100);
    // The limit is 30, so 24 kills are six short and 25 are five short. Sending both makes the own
    // team cross the warning threshold while the view is watching.
    Send(Scores(24, 17));
    Send(Scores(25, 17));
    Snapshot("KillMode");
    EXPECT_EQ(view->battleHint->cachedText(), app::LT::GetText("KILL_MODE_TEAMMATE_WILL_WIN"));
    ExpectNoKeysBelow(view->transform());
}

TEST_F(ModeHudGallery, OccupationMode) {
    Battle(data::EGameMode::Conflict,
           R"("unlockConflictTime": [30], "scoreTimeForLastPoint": 10,
              "AreaZoneInfo": [[0, 0, 30], [4, 4, 4], [0, 0, 1], [0, 1, 0], [1, 0, 0]])");
    auto* view = Open<OccupationPointView>("OccupationMode");
    ASSERT_NE(view, nullptr);
    At(60);
    message::BattleModeInfo record = Scores(62, 40);
    auto* zone = record.mutable_conflictzoneinfo();
    zone->set_state(message::CustomEnum::occupying);
    // The owner and the camp making progress differ on purpose: A holds the zone while B stands at
    // 45. The icon checked below must follow the owner.
    zone->set_conflictzonecamp(message::CustomEnum::teamA);
    zone->set_occupyingprogresscamp(message::CustomEnum::teamB);
    zone->set_occupyingprogress(45);
    zone->set_teamaplayerinzonecount(2);
    zone->set_teambplayerinzonecount(1);
    zone->set_unlocktime(30);
    Send(record);
    // Fifteen frames pass between the record and the picture, with the server clock moving to
    // 60.5.
    Hold(0.5);
    Snapshot("OccupationMode");
    EXPECT_EQ(Sprite(view->occupiedTeamIcon), "occupy_team_icon_teammate");
    ExpectNoKeysBelow(view->transform());
}

TEST_F(ModeHudGallery, ConquerMode) {
    // The two colour rows are loaded again together with this one, and before the view is opened.
    LoadConstants(R"([5025, "conquerModePointUnlockHintDuration", "int", "15"])");
    Battle(data::EGameMode::Conquer, R"("conquerPoint": 200, "unlockConflictTime": [10, 20],
        "AreaZoneInfo": [[-10, 0, 30], [4, 4, 4], [0, 0, 1], [0, 1, 0], [1, 0, 0],
                         [0, 0, 40], [4, 4, 4], [0, 0, 1], [0, 1, 0], [1, 0, 0],
                         [10, 0, 30], [4, 4, 4], [0, 0, 1], [0, 1, 0], [1, 0, 0]])");
    auto* view = Open<ConquerModeView>("ConquerMode");
    ASSERT_NE(view, nullptr);
    At(90);
    message::BattleModeInfo record = Scores(120, 70);
    // Each tuple is state, owner, camp making progress, progress and unlock time, in the order of
    // the points A, B and C. At 90 s the first two unlock times, 10 and 20, are past, while C's
    // 400 is still ahead, which is why C must show the lock.
    const std::tuple<int, int, int, int, float> points[] = {
        {1, 1, 1, 100, 10}, {2, 0, 1, 100, 20}, {0, 0, 0, 0, 400}};
    for (const auto& [state, owner, progressCamp, progress, unlock] : points) {
        auto* z = record.mutable_conquermodeinfo()->add_conflictinfo();
        z->set_state(static_cast<message::CustomEnum::ConflictZoneStateEnum>(state));
        z->set_conflictzonecamp(static_cast<message::CustomEnum::CampEnum>(owner));
        z->set_occupyingprogresscamp(static_cast<message::CustomEnum::CampEnum>(progressCamp));
        z->set_occupyingprogress(progress);
        z->set_unlocktime(unlock);
    }
    Send(record);
    Hold(0.5);
    Snapshot("ConquerMode");
    // Half a second after the record the line about B must still be up; it is shown for two
    // seconds.
    EXPECT_FALSE(Text(view->fortOccupyText).empty()) << "B just taken";
    EXPECT_EQ(Sprite(view->fortC), "occupy_icon_zone_lock");
    ExpectNoKeysBelow(view->transform());
}

}  // namespace
}  // namespace kestrow::battle::testing
