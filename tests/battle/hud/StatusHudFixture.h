#pragma once
// The battle's aim world (the local player 7 with a rifle, the aim and the assist) with a canvas
// and the constants the status widgets read, for the top panel, background and crosshair widgets.

#include <string>

#include "app/ui/UIShowQueue.h"
#include "battle/actions/Aim.h"
#include "config/rows/SharedRows.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/battle/actions/AimWorld.h"
#include "tests/data/AccountColumns.h"

namespace kestrow::battle::testing {

class StatusHudFixture : public ::testing::Test {
protected:
    StatusHudFixture() {
        data::testing::DataFixture::Load<config::TableConst>(data::testing::columns::kTableConst, R"(
            [6009, "showLowHpWarningRatio", "float", "0.3"], [6010, "showWarningFadeinTime", "float", "0.2"],
            [6011, "showWarningFadeoutTime", "float", "0.5"], [6014, "lowHpWarnDuration", "float", "0.6"],
            [6015, "lowHpWarnMinAlpha", "float", "0.4"], [6019, "showHpLowHintRatio", "float", "0.3"],
            [6088, "hpStyleRedShowPercent", "float", "0.3"], [6089, "hpHitShowRedCD", "float", "0.5"],
            [6097, "hpBarHurtItemColor", "Color", "FF0000FF"], [6098, "shieldBarHurtItemColor", "Color", "00A0FFFF"],
            [6099, "shieldBarNormalColor", "Color", "3FA9F5FF"], [6100, "shieldBarHighColor", "Color", "FFFFFFFF"],
            [6102, "weaponMagazineLowPercent", "float", "0.1"], [6103, "weaponTotalMagazineLowPercent", "float", "0.1"],
            [6104, "weaponMagazineLowColor", "Color", "FF3030FF"], [6105, "sniperFrontSightMaxDist", "float", "300"],
            [5015, "maxArmor", "int", "100"])");
        world.gunRig.own().SetMaxHP(100);
        world.gunRig.own().SetHp(100);
    }

    data::PlayerData& own() { return world.gunRig.own(); }
    // A frame, with the late frame's scale requests applied as the entry component does.
    void Frame(double dt = 1.0 / 30.0) {
        world.gunRig.engine().Step(dt);
        app::UIShowQueue::UpdateShowTransform();
    }
    void Seconds(double seconds) {
        world.gunRig.engine().StepSeconds(seconds);
        app::UIShowQueue::UpdateShowTransform();
    }

    // An inactive UI object under the canvas (or `parent`): add components, set their fields,
    // then activate it so they wake with them.
    engine::GameObject& Node(const std::string& name, engine::ui::RectTransform* parent = nullptr) {
        auto& rect =
            engine::ui::RectTransform::Create(name, parent != nullptr ? parent : &canvas.rectTransform());
        rect.gameObject().SetActive(false);
        return rect.gameObject();
    }
    static engine::ui::RectTransform& RectOf(engine::GameObject& object) {
        return *object.GetComponent<engine::ui::RectTransform>();
    }

    AimWorld world;
    engine::ui::Canvas& canvas = engine::ui::Canvas::Create("Canvas");
};

}  // namespace kestrow::battle::testing
