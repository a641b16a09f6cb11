// The battle HUD from the sample templates of the modules the battle state opens, over a world with
// a local player; with KESTROW_SNAPSHOT_DIR set each state writes a picture of the UI there
// ("BattleHud.png" at rest, "BattleHud-aiming.png" in the sight, "BattleHud-moving.png" with the
// stick held).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/text/GameText.h"
#include "battle/hud/HudClasses.h"
#include "battle/player/HudButtons.h"
#include "battle/player/JoystickModule.h"
#include "battle/player/PlayerHudClasses.h"
#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSnapshot.h"
#include "engine/ui/UiTemplateTypes.h"
#include "shell/BattleStates.h"
#include "tests/battle/player/HudFixture.h"
#include "tests/data/ArsenalColumns.h"
#include "ui/UiKitTemplateTypes.h"

namespace kestrow::battle::testing {
namespace {

using engine::ui::RectTransform;

// Where a control is drawn, in screen pixels.
engine::Rect HudOnScreen(const engine::GameObject& object) {
    const auto corners = engine::ui::RectTransformOf(object)->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

class HudScreenGallery : public HudWorldFixture {
protected:
    HudScreenGallery() {
        auto& types = engine::Engine::Current().templateTypes();
        engine::ui::RegisterUiTemplateTypes(types);
        ui::RegisterUiKitTemplateTypes(types);
        app::RegisterGameTextTemplateType(types);
        RegisterPlayerHudTemplateTypes(types);
        RegisterBattleHudTemplateTypes(types);
        // A gun with a sight, so the aim button has something to offer.
        data::testing::DataFixture::LoadBattleGuns(R"({"id": 101, "hasAimMode": true})");
        data::TGunInfo gun;
        gun.gunID = 101;
        gun.fireRate = 10;
        main->rig.data.SetCarriedWeaponsInfo({gun}, 101);
        main->rig.player.data = &main->rig.data;
    }

    // A copy of the sample template at `path` on the canvas.
    engine::GameObject& Place(const std::string& path) {
        const auto bytes = content.ReadBytes(path);
        EXPECT_TRUE(bytes) << path << " is not in the sample content";
        const engine::Asset asset(path, engine::AssetKind::Template,
                                  bytes ? *bytes : std::vector<std::uint8_t>{});
        const engine::GameObject& templ =
            engine::templates::ReadTemplateAsset(asset, path, engine::Engine::Current().templateTypes());
        return engine::Object::Instantiate(templ, &canvas.transform());
    }
    // The templates of the modules the battle state opens, made in the catalogue's battle order (the
    // touch pad's drag area first, behind the rest); the joystick through its module.
    void OpenHud() {
        const auto bytes = content.ReadBytes("Preload/ModuleInfo.json");
        ASSERT_TRUE(bytes);
        const auto catalogue = nlohmann::json::parse(bytes->begin(), bytes->end());
        std::vector<std::pair<int, nlohmann::json>> rows;
        const auto& opened = app::GameplayState::HudModules();
        for (const auto& row : catalogue.at("moduleInfoList")) {
            if (row.value("type", -1) == 1 && !row.value("isLUA", false) &&
                std::find(opened.begin(), opened.end(), row.value("eModule", "")) != opened.end()) {
                rows.emplace_back(row.value("indexHUD", 0), row);
            }
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [index, row] : rows) {
            const std::string id = row.at("eModule").get<std::string>();
            engine::GameObject& placed = Place("UI/Prefabs/" + row.at("path").get<std::string>());
            placed.SetActive(true);
            if (id == "Joystick") {
                view = placed.GetComponent<JoystickView>();
                ASSERT_NE(view, nullptr);
                module = framework::MediatorBase::Create<JoystickModule>(view);
                framework::GameFacade::instance()->RegisterLogicController("Joystick", module, 0);
                module->Open();
            } else if (id == "GamePlayButton") {
                buttons = &placed;
            }
        }
        ASSERT_NE(buttons, nullptr);
        Frame();
    }
    engine::GameObject& Button(const std::string& name) const {
        engine::Transform* found = buttons->transform().Find(name);
        EXPECT_NE(found, nullptr) << name;
        return found != nullptr ? found->gameObject() : *buttons;
    }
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

    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
    JoystickView* view = nullptr;
    std::shared_ptr<JoystickModule> module;
    engine::GameObject* buttons = nullptr;
};

TEST_F(HudScreenGallery, BattleHud) {
    OpenHud();
    ASSERT_NE(view, nullptr);
    Snapshot("BattleHud");
    EXPECT_TRUE(Button("AimButton").GetComponent<AimButton>()->isShow()) << "a gun with a sight, not aiming";
    EXPECT_FALSE(Button("AimCancelButton").GetComponent<AimCancelButton>()->isShow());
    EXPECT_TRUE(Button("SquatButton/Squat").activeSelf());
    // The stick rests on the left, the buttons lie to its right (HudPlacementTest checks every
    // control against the screen and the others).
    const engine::Rect zone = HudOnScreen(view->joystick->zone->gameObject());
    for (const char* name : {"JumpButton", "SquatButton", "AimButton"}) {
        EXPECT_GE(HudOnScreen(Button(name)).x, zone.x + zone.width) << name;
    }
}

TEST_F(HudScreenGallery, BattleHudWhileAiming) {
    OpenHud();
    ASSERT_NE(view, nullptr);
    main->rig.sight.aimMode = true;
    Frame();
    Snapshot("BattleHud-aiming");
    EXPECT_FALSE(Button("AimButton").GetComponent<AimButton>()->isShow());
    EXPECT_TRUE(Button("AimCancelButton").GetComponent<AimCancelButton>()->isShow())
        << "in the sight, the cancel button offers the way out";
}

TEST_F(HudScreenGallery, BattleHudWhileMoving) {
    OpenHud();
    ASSERT_NE(view, nullptr);
    // A press low on the left, away from the stick's rest, then a push to the right.
    const engine::Vector2 press{-560, -250};
    Touch(1, press);
    Drag(1, press + engine::Vector2{60, 20});
    Frame();
    Snapshot("BattleHud-moving");
    const engine::Rect zone = HudOnScreen(view->joystick->zone->gameObject());
    const engine::Rect knob = HudOnScreen(view->joystick->knob->gameObject());
    EXPECT_NEAR(zone.x + zone.width / 2, kHudScreenCentre.x + press.x, 0.5f) << "the zone comes to the press";
    EXPECT_NEAR(zone.y + zone.height / 2, kHudScreenCentre.y + press.y, 0.5f);
    EXPECT_NEAR(knob.x + knob.width / 2 - (zone.x + zone.width / 2), 60, 0.5f)
        << "the knob stays with the finger";
    EXPECT_GT(view->joystick->value().x, 0.7f);
    EXPECT_TRUE(Button("SquatButton/Roll").activeSelf()) << "moving, the squat button rolls";
    EXPECT_FALSE(Button("SquatButton/Squat").activeSelf());
}

}  // namespace
}  // namespace kestrow::battle::testing
