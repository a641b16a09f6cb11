// The battle HUD's movement joystick and buttons from the sample templates, over a world with a
// local player; with KESTROW_SNAPSHOT_DIR set each state writes a picture of the UI there
// ("BattleHud.png" at rest, "BattleHud-moving.png" with the stick held).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/player/HudButtons.h"
#include "battle/player/JoystickModule.h"
#include "battle/player/PlayerHudClasses.h"
#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSnapshot.h"
#include "engine/ui/UiTemplateTypes.h"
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

bool HudRectsOverlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class HudScreenGallery : public HudWorldFixture {
protected:
    HudScreenGallery() {
        auto& types = engine::Engine::Current().templateTypes();
        engine::ui::RegisterUiTemplateTypes(types);
        ui::RegisterUiKitTemplateTypes(types);
        RegisterPlayerHudTemplateTypes(types);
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
    // The joystick module over its template and the buttons beside it, as a battle shows them.
    void OpenHud() {
        engine::GameObject& stick = Place("UI/Prefabs/Battle/JoystickView");
        view = stick.GetComponent<JoystickView>();
        ASSERT_NE(view, nullptr);
        module = framework::MediatorBase::Create<JoystickModule>(view);
        framework::GameFacade::instance()->RegisterLogicController("Joystick", module, 0);
        module->Open();
        buttons = &Place("UI/Prefabs/Battle/BattleButtons");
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
    EXPECT_TRUE(Button("AimButton").activeSelf()) << "a gun with a sight, not aiming";
    EXPECT_FALSE(Button("AimCancelButton").activeSelf());
    EXPECT_TRUE(Button("SquatButton/Squat").activeSelf());
    // Every control on the screen, none over another; the stick on the left half, the buttons on
    // the right one.
    const engine::Rect screen(0, 0, 1920, 1080);
    const engine::Rect zone = HudOnScreen(view->joystick->zone->gameObject());
    std::vector<engine::Rect> controls = {zone};
    for (const char* name : {"JumpButton", "SquatButton", "AimButton"}) {
        controls.push_back(HudOnScreen(Button(name)));
        EXPECT_GE(controls.back().x, screen.width / 2) << name;
    }
    EXPECT_LE(zone.x + zone.width, screen.width / 2);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        EXPECT_TRUE(controls[i].x >= 0 && controls[i].y >= 0 &&
                    controls[i].x + controls[i].width <= screen.width &&
                    controls[i].y + controls[i].height <= screen.height)
            << i;
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            EXPECT_FALSE(HudRectsOverlap(controls[i], controls[j])) << i << " over " << j;
        }
    }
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
