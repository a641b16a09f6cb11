// The battle HUD's templates together as the battle shows them, on two phone screens and one with a
// notch: every control a player can touch lies inside the safe area and none lies over another.
// The modules are those the battle state opens that the catalogue has, so a new HUD module is
// checked too.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/text/GameText.h"
#include "battle/hud/HudClasses.h"
#include "battle/player/HudButtons.h"
#include "battle/player/PlayerHudClasses.h"
#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Object.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTemplateTypes.h"
#include "shell/BattleStates.h"
#include "tests/battle/player/HudFixture.h"
#include "ui/Button.h"
#include "ui/Joystick.h"
#include "ui/UiKitTemplateTypes.h"

namespace kestrow::battle::testing {
namespace {

// Turns an object's world corners into a rectangle from two opposite ones, the first and the
// third. That describes the object fully only while it is not rotated.
engine::Rect PlacedOnScreen(const engine::GameObject& object) {
    const auto corners = engine::ui::RectTransformOf(object)->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

// The comparisons are strict, so controls that merely share an edge do not overlap: 0 to 100 and
// 100 to 200 are apart.
bool PlacedOverlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool PlacedInside(const engine::Rect& inner, const engine::Rect& outer) {
    // Half a pixel is allowed on each side for rounding: with a left edge of 88, a control at 87.6
    // passes and one at 87.4 fails.
    constexpr float kSlack = 0.5f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

bool PlacedBelow(const engine::GameObject& object, const engine::GameObject& top) {
    // Starts at the parent, so an object is not below itself, and climbs until it meets `top` or
    // runs out of parents.
    for (const engine::Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
        if (&t->gameObject() == &top) {
            return true;
        }
    }
    return false;
}

// The name, view and object joined by a slash, serves the failure messages. The object is borrowed
// from a placed view.
struct PlacedControl {
    std::string name;
    const engine::GameObject* object;
};

class HudPlacementTest : public HudWorldFixture {
protected:
    HudPlacementTest() {
        // The component types have to be known to the engine before PlaceHud reads the first
        // template that uses them.
        auto& types = engine::Engine::Current().templateTypes();
        engine::ui::RegisterUiTemplateTypes(types);
        ui::RegisterUiKitTemplateTypes(types);
        app::RegisterGameTextTemplateType(types);
        RegisterPlayerHudTemplateTypes(types);
        RegisterBattleHudTemplateTypes(types);
        auto& scaler = canvas.gameObject().AddComponent<engine::ui::CanvasScaler>();
        scaler.uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1920, 1080};
        scaler.screenMatchMode = engine::ui::CanvasScaler::ScreenMatchMode::Expand;
    }

    // The templates of the modules the battle state opens, in its order.
    std::vector<std::string> HudTemplatePaths() {
        const auto bytes = content.ReadBytes("Preload/ModuleInfo.json");
        // A plain expectation, because ASSERT cannot be used in a function that returns a value.
        // The empty list returned below then stops the test at its check for placed views.
        EXPECT_TRUE(bytes);
        std::vector<std::string> paths;
        if (!bytes) {
            return paths;
        }
        const auto catalogue = nlohmann::json::parse(bytes->begin(), bytes->end());
        // The ids form the outer loop, so the paths follow the battle state's order and not the
        // catalogue's. An id without a fitting row is passed over.
        for (const std::string& id : app::GameplayState::HudModules()) {
            for (const auto& row : catalogue.at("moduleInfoList")) {
                // A row without a type falls back to -1 and is left out, while one without the
                // isLUA flag counts as false and is kept.
                if (row.value("eModule", "") == id && row.value("type", -1) == 1 &&
                    !row.value("isLUA", false)) {
                    paths.push_back("UI/Prefabs/" + row.at("path").get<std::string>());
                }
            }
        }
        return paths;
    }
    void PlaceHud() {
        for (const std::string& path : HudTemplatePaths()) {
            const auto bytes = content.ReadBytes(path);
            // On failure this leaves PlaceHud only; the test body goes on to its own check of the
            // number of views.
            ASSERT_TRUE(bytes) << path << " is not in the sample content";
            const engine::Asset asset(path, engine::AssetKind::Template, *bytes);
            const engine::GameObject& templ =
                engine::templates::ReadTemplateAsset(asset, path, engine::Engine::Current().templateTypes());
            engine::GameObject& view = engine::Object::Instantiate(templ, &canvas.transform());
            view.SetActive(true);
            views.push_back(&view);
        }
        Frame();
        Frame();
    }
    // What a player can touch: the battle buttons, the kit's buttons and the joystick's zone, as
    // shown now.
    std::vector<PlacedControl> Controls() const {
        std::vector<PlacedControl> found;
        for (const engine::GameObject* view : views) {
            // With false the search passes over inactive objects, and isShow then drops buttons
            // that are active but not shown.
            for (const ButtonBase* button : view->GetComponentsInChildren<ButtonBase>(false)) {
                if (button->isShow()) {
                    found.push_back(
                        {view->name() + "/" + button->gameObject().name(), &button->gameObject()});
                }
            }
            for (const ui::Button* button : view->GetComponentsInChildren<ui::Button>(false)) {
                found.push_back({view->name() + "/" + button->gameObject().name(), &button->gameObject()});
            }
            for (const ui::Joystick* stick : view->GetComponentsInChildren<ui::Joystick>(false)) {
                // The zone, not the stick's own object, is the area measured; a joystick without
                // one adds nothing.
                if (stick->zone.Get() != nullptr) {
                    found.push_back(
                        {view->name() + "/" + stick->gameObject().name(), &stick->zone->gameObject()});
                }
            }
        }
        return found;
    }

    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
    // Filled once by PlaceHud and then measured on each screen; the views hang under the canvas.
    std::vector<engine::GameObject*> views;
};

TEST_F(HudPlacementTest, EveryControlIsInsideTheSafeAreaAndNoneCoversAnother) {
    struct Screen {
        int width;
        int height;
        engine::Rect safeArea;  // empty: the whole screen
    };
    // In the last entry 88 + 2224 + 88 makes up the full width of 2400.
    const Screen screens[] = {
        {2400, 1080, {}},
        {1280, 720, {}},
        // A notch on each short side.
        {2400, 1080, {88, 0, 2224, 1080}},
    };
    PlaceHud();
    // Together with the minimum number of controls below, this keeps the test from passing because
    // nothing was there to check.
    ASSERT_GE(views.size(), 2u);
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        engine::Screen::SetResolution(s.width, s.height);
        engine::Screen::SetSafeArea(s.safeArea);
        // Frames run after the change, so that the layout has followed the new size before any
        // corner is read.
        Frame();
        Frame();
        // Read back from the engine, because an empty entry in the table stands for the whole
        // screen and has no size of its own.
        const engine::Rect safe = engine::Screen::safeArea();
        const std::vector<PlacedControl> controls = Controls();
        EXPECT_GE(controls.size(), 3u);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const engine::Rect at = PlacedOnScreen(*controls[i].object);
            EXPECT_TRUE(PlacedInside(at, safe))
                << controls[i].name << " at " << at.x << "," << at.y << " " << at.width << "x" << at.height;
            // Starting behind i compares each pair once and no control with itself.
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                // A control nested in another lies over it by design, so such pairs are left out
                // in both directions.
                if (PlacedBelow(*controls[i].object, *controls[j].object) ||
                    PlacedBelow(*controls[j].object, *controls[i].object)) {
                    continue;
                }
                EXPECT_FALSE(PlacedOverlap(at, PlacedOnScreen(*controls[j].object)))
                    << controls[i].name << " over " << controls[j].name;
            }
        }
    }
}

}  // namespace
}  // namespace kestrow::battle::testing
