// The perception markers from the sample templates over the aim world: the battle HUD's modules as
// battle loading registers them, the perception module's templates handed in, three other players
// ahead of the camera (a teammate, an enemy inside the perception radius and a marked enemy shot by
// the local player) and a hit on the local player. With KESTROW_SNAPSHOT_DIR set it writes
// "Perception.png" there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/text/GameText.h"
#include "app/ui/UIFaces.h"
#include "app/ui/UIScreenSpace.h"
#include "battle/hud/HudClasses.h"
#include "battle/hud/Perception.h"
#include "battle/hud/PerceptionItems.h"
#include "battle/hud/PerceptionModule.h"
#include "battle/player/PlayerHudClasses.h"
#include "battle/player/PlayerInternal.h"
#include "battle/player/THitInfo.h"
#include "config/rows/ArsenalRows.h"
#include "data/battle/BattleProfessionData.h"
#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/ui/UiSnapshot.h"
#include "engine/ui/UiTemplateTypes.h"
#include "framework/registry/GameFacade.h"
#include "tests/battle/hud/HudRig.h"
#include "tests/battle/hud/PerceptionRig.h"
#include "tests/battle/hud/StatusHudFixture.h"
#include "tests/data/AccountColumns.h"
#include "ui/UiKitTemplateTypes.h"

namespace kestrow::battle {
namespace {

// Runs the perception markers over a small scene and checks which level, style and visibility each
// player's marker ends with. The camera class stands in for the battle's: it hands out the
// engine's main camera, reports no wall on any line and gives no pelvis position. The fixture
// registers the template types, loads the constants, gives the local player a perception radius
// and then creates the perception object in the global facade. The test opens the HUD, hands the
// marker templates in, places the players and steps 30 frames, with a shot and a hit on the way.
// That order matters: the types must be known before templates are built from them.
class PerceptionGalleryCamera final : public app::IUIBattleCamera {
public:
    engine::Camera* battleCamera() const override { return engine::Camera::main(); }
    bool Linecast(const engine::Vector3&, const engine::Vector3&, int) const override { return false; }
    std::optional<engine::Vector3> playerPelvisPosition() const override { return std::nullopt; }
};

// The perception object lives in the global facade and not in the fixture, so the destructor
// removes it there, before the camera and the other members go. The next test can then create its
// own.
class PerceptionGallery : public testing::StatusHudFixture {
protected:
    PerceptionGallery() {
        auto& types = engine::Engine::Current().templateTypes();
        engine::ui::RegisterUiTemplateTypes(types);
        ui::RegisterUiKitTemplateTypes(types);
        app::RegisterGameTextTemplateType(types);
        RegisterPlayerHudTemplateTypes(types);
        RegisterBattleHudTemplateTypes(types);
        // The constants the markers read. Of these, the hurt duration of 2 s and the block check
        // interval of 0.1 s bear on how many frames the test has to run.
        data::testing::DataFixture::Load<config::TableConst>(data::testing::columns::kTableConst, R"(
            [6021, "standardDist", "float", "20"], [6033, "teammateNameColor", "Color", "3FA9F5"],
            [6034, "enemyNameColor", "Color", "FF5A4F"], [6036, "hurtPerceptionMaxHitRatio4Fill", "float", "0.3"],
            [6037, "hurtPerceptionMaxFillAmount", "float", "0.5"], [6038, "hurtPerceptionMinFillAmount", "float", "0.1"],
            [6040, "hurtPerceptionDuration", "float", "2"], [6043, "perceptionHideDuration", "float", "0.3"],
            [6044, "perceptionBlockCheckInterval", "float", "0.1"], [6051, "perceptionScreenCenterOffset", "float", "190"],
            [6055, "playerPerceptionMinScale", "float", "0.6"], [6061, "isPlayerPerceptionUseScale", "bool", "true"],
            [6066, "isPlayerPerceptionUseBlockCheck", "bool", "true"], [6078, "playerPerceptionHeight", "float", "0.4"],
            [6072, "perceptionPlayerMargin", "float[]", "40,60,20,30"], [6070, "perceptionHurtMargin", "float[]", "0,0,0,0"],
            [6088, "hpStyleRedShowPercent", "float", "0.3"], [6089, "hpHitShowRedCD", "float", "0.5"])");
        config::TableProfessionData row;
        // All three players stand within this radius of the origin: the farthest is 14 away, the
        // others about 12.4 and 10.8.
        row.perceptionRadius = 30;
        auto profession = std::make_unique<data::battle::ProfessionData>();
        profession->tableProfession = std::make_shared<const config::TableProfessionData>(row);
        own().SetProfessionData(std::move(profession));
        own().SetMaxHP(100);
        app::UIScreenSpace::SetBattleCamera(camera);
        auto& registry = *framework::GameFacade::instance();
        // Created after the constants, the profession and the camera are in place, so Init finds
        // all of them.
        perception = &Perception::MakeIn(registry, MakeBattlePerceptionFacts(registry.context()));
        perception->Init();
    }
    ~PerceptionGallery() override { Perception::RemoveFrom(*framework::GameFacade::instance()); }

    // Health of 60 out of 100 and shield of 30 out of 50 leave both bars at 0.6, neither full nor
    // empty, so a picture shows that they are filled by value.
    void Place(int id, data::ECamp camp, const engine::Vector3& at, const std::string& name) {
        // Adds the player to the world first, because the lookup on the next line needs its data
        // to exist. This is used for the teammate too; the camp set afterwards decides the side.
        world.AddEnemy(id, at);
        data::PlayerData& data = *world.gunRig.players->GetPlayerData(id);
        data.SetCamp(camp);
        data.SetName(name);
        data.SetMaxHP(100);
        data.SetHp(60);
        data.SetMaxShield(50);
        data.SetCurrentShield(30);
        // Measured from the origin and set once, so it holds for a local player standing there and
        // for others that do not move.
        data.distToMainPlayer = engine::Vector3::Distance(at, engine::Vector3{});
    }
    void PerceptionFrame() {
        // Levels are updated before the frame, so the markers drawn in it work with this step's
        // result.
        perception->Update();
        Frame();
    }
    void Snapshot(std::string_view name) {
        // Without the variable, or with an empty one, no picture is written and the test still
        // makes all its checks.
        const char* dir = std::getenv("KESTROW_SNAPSHOT_DIR");
        if (dir == nullptr || *dir == '\0') {
            return;
        }
        std::string error;
        const auto file = std::filesystem::path(dir) / (std::string(name) + ".png");
        ASSERT_TRUE(engine::ui::WriteCanvasSnapshot(canvas, file, &error)) << error;
    }

    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
    std::shared_ptr<PerceptionGalleryCamera> camera = std::make_shared<PerceptionGalleryCamera>();
    // A plain pointer for convenience; the object is reached through the facade and is gone after
    // RemoveFrom.
    Perception* perception = nullptr;
};

TEST_F(PerceptionGallery, Perception) {
    const auto catalogue = content.ReadBytes("Preload/ModuleInfo.json");
    ASSERT_TRUE(catalogue);
    // The rig takes the catalogue as text, so the bytes are copied into a string. The modules
    // listed there are then found in the facade by name.
    testing::HudRig hud(*framework::GameFacade::instance(), canvas.transform(),
                        std::string(catalogue->begin(), catalogue->end()), content);
    auto* module =
        dynamic_cast<PerceptionModule*>(framework::GameFacade::instance()->GetController("Perception"));
    ASSERT_NE(module, nullptr) << "the catalogue registers the perception module";
    // The view is asked for after this call, since opening is what brings it up.
    hud.InitAndOpen();
    PerceptionView* view = module->innerView();
    ASSERT_NE(view, nullptr);
    // Done before the players are placed and the first frame runs, so the templates are there when
    // markers are needed.
    ASSERT_TRUE(testing::AdoptPerceptionTemplates(*module, *view, content)) << "every marker template loads";

    Place(31, data::ECamp::TeamA, {-3, 0, 12}, "Teammate");
    // The name carries a markup tag on purpose; a marker that passed it on raw would let a
    // player's name format the text.
    Place(32, data::ECamp::TeamB, {0, 0, 14}, "Enemy <b>");
    Place(33, data::ECamp::TeamB, {4, 0, 10}, "Marked");
    world.gunRig.players->GetPlayerData(33)->spyMarkMine = true;
    // The shot that raises player 32. It names the target by type and id and goes to the
    // perception object itself, not through an event.
    THitInfo hit;
    hit.objectType = data::HitTypeEnum::player;
    hit.hitObjectId = 32;
    // A second of frames: markers that stand still are placed every fifth frame, so their first
    // wall tests (spread over the interval) are done by then.
    for (int i = 0; i < 30; ++i) {
        PerceptionFrame();
        // The shot and the hit come in the 21st frame, after that frame's update. Nine frames,
        // about 0.3 s, remain, enough to raise the level and well within the 2 s for which a hurt
        // marker lasts.
        if (i == 20) {
            perception->OnFireOneBullet(hit);
            // Player 33 hits the local player for 20 of 100 health; this event is what brings up
            // the single hurt marker checked at the end.
            PlayerInternal::Hurt(
                testing::GunRig::kMainID,
                data::PlayerHurtInfo(33, testing::GunRig::kMainID, data::EHitType::Fire, data::EHitPart::None,
                                     {}, 20, 0, 0, data::HitTypeEnum::player, false))
                .Send(framework::GameFacade::instance());
        }
    }
    // The teammate is neither shot nor marked and stays at the low level, which is the contrast
    // for the two enemies below.
    EXPECT_EQ(perception->Find(31)->curLevel(), PerceptionLevel::Low);
    EXPECT_EQ(perception->Find(32)->curLevel(), PerceptionLevel::High) << "shot by the local player";
    EXPECT_EQ(perception->Find(33)->curLevel(), PerceptionLevel::High) << "marked";

    int named = 0;
    for (auto* marker : view->GetComponentsInChildren<UIPlayerPerceptionItem>(true)) {
        // Markers that are not being updated or have no player behind them are skipped, so the
        // checks and the count cover those in use.
        if (!marker->canUpdate() || marker->info() == nullptr) {
            continue;
        }
        ++named;
        EXPECT_TRUE(marker->isShowing()) << marker->belongPlayerID();
        EXPECT_FALSE(marker->isOutOfSight()) << marker->belongPlayerID() << " stands ahead of the camera";
        // The teammate shows the name alone, while the two raised enemies show their bars as well.
        const auto style = marker->belongPlayerID() == 31 ? UIPlayerPerceptionItem::Style::Name
                                                          : UIPlayerPerceptionItem::Style::NameAndBars;
        EXPECT_EQ(marker->style(), style) << marker->belongPlayerID();
        if (marker->belongPlayerID() == 32) {
            EXPECT_EQ(marker->playerName->text().find("<b>"), std::string::npos) << "the name is escaped";
        }
    }
    // Without this count the loop above would also pass if it had found no marker in use.
    EXPECT_EQ(named, 3);
    // Asserted, not merely expected, because the next line reads the first element.
    ASSERT_EQ(view->hurtPerceptions().size(), 1u);
    EXPECT_TRUE(view->hurtPerceptions()[0]->isShowing()) << "the attacker's direction is shown";
    EXPECT_TRUE(hud.AllFinite());
    Snapshot("Perception");
}

}  // namespace
}  // namespace kestrow::battle
