/*
 * Builds a one-player battle world that a test can drive frame by frame. The fixture's constructor
 * loads table rows, hands a factory to the scene proxy, registers that proxy with the global
 * facade and has player 7 built through the factory. Tests then steer the player by writing to its
 * rig, and send touches that each run one engine step. The player registry is shared by the
 * fixture, the factory and the world, so an entry added through one is seen by the others.
 */
#pragma once

// A battle world with a local player for the HUD's controls: the player answers through
// doubles of its parts, a canvas takes touches by finger id on the manual clock, and the input
// queue collects what the controls push.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/ui/UIConfig.h"
#include "battle/player/InputManager.h"
#include "battle/player/MainPlayerParts.h"
#include "battle/session/BattleSceneProxy.h"
#include "config/rows/SharedRows.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "framework/registry/GameFacade.h"
#include "tests/battle/BattleFakes.h"
#include "tests/battle/player/MainPlayerFakes.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/data/AccountColumns.h"
#include "tests/support/FixedFrameTime.h"

namespace kestrow::battle::testing {

// The screen's centre, where a touch at (0, 0) lands.
inline constexpr engine::Vector2 kHudScreenCentre{960, 540};

// The local player as the world holds it: an entity that answers the HUD through its parts.
class HudMainPlayer final : public PlayerEntity, public IMainPlayerCtrl, public ILocalGuns {
public:
    // Tests put a gun in hand through this data, since the weapon getters below answer null.
    data::PlayerData* mainPlayerData() const override { return rig.player.mainPlayerData(); }
    void DisplayInBattleEndView() override {}
    const ILocalGuns& guns() const override { return *this; }
    LocalWeapon* currentLocalWeapon() const override { return nullptr; }
    data::battle::GunData* currentWeaponData() const override { return nullptr; }
    IDisplayMotion* mainPlayerDisplay() const override { return nullptr; }
    const MainPlayerState* mainPlayerState() const override { return &rig.state; }
    void UIJump() override {}
    void ChangeStandStype() override {}
    void UIChangeAimMode(data::EAimMode) override {}
    void TryPlaySaving(std::int32_t) override {}
    void TryExecute(std::int32_t) override {}

    // The state behind the answers above; tests write to it directly, for example to freeze the
    // player or put it in the sight.
    MainPlayerRig rig;
};

class HudPlayerFactory final : public IPlayerFactory {
public:
    explicit HudPlayerFactory(std::shared_ptr<PlayerValuesRegistry> players)
        : m_players(std::move(players)) {}
    void LoadTemplate(std::function<void(bool)> loaded) override { loaded(true); }
    // Calls `done` before returning, so the entity exists as soon as the call ends. The id must
    // already be in the registry, because `at` throws for an unknown one. Main values with id 7
    // give an object "Player7" carrying a HudMainPlayer; other values get a FakePlayer.
    void Build(const data::PlayerDataFace& values,
               std::function<void(engine::Handle<PlayerEntity>)> done) override {
        auto& object = engine::GameObject::Create("Player" + std::to_string(values.id));
        PlayerEntity* entity = nullptr;
        if (values.isMain()) {
            auto& main = object.AddComponent<HudMainPlayer>();
            // A plain pointer into the registry's entry; the shared pointer stored in
            // `entity->data` below refers to the same object.
            main.rig.player.data = m_players->players.at(values.id).get();
            entity = &main;
        } else {
            entity = &object.AddComponent<FakePlayer>();
        }
        entity->data = m_players->players.at(values.id);
        done(engine::Handle<PlayerEntity>(entity));
    }

private:
    std::shared_ptr<PlayerValuesRegistry> m_players;
};

class HudWorldFixture : public ::testing::Test {
protected:
    HudWorldFixture() {
        data::testing::DataFixture::Load<config::TableConst>(data::testing::columns::kTableConst, R"(
            [6124, "joystickRushPower", "float", "0.6"], [6125, "joystickRushAngle", "float", "60"],
            [5006, "tacticalVisorLockTime", "int", "3000"])");
        app::UIConfig::CheckUpdateScreenParameters();
        input = &InputManager::CreateInstance();
        BattleSceneServices services;
        services.playerFactory = std::make_unique<HudPlayerFactory>(players);
        services.playerData = players;
        services.assets = std::make_shared<FakeAssets>();
        // Passes an address, not a value, so `frameSeconds` has to outlive its use here; it is
        // declared before `frameTimes` and so destroyed after it.
        frameTimes.times().deltaTime = &frameSeconds;
        world = std::make_shared<BattleSceneProxy>(std::move(services));
        framework::GameFacade::instance()->RegisterProxy(world);
        // Must come before InstantiatePlayer, as the factory looks the id up. Adding after the
        // services were moved still works because the registry is shared.
        players->Add(7, data::ECamp::TeamA, true);
        world->InstantiatePlayer(7, nullptr);
        // The cast gives null unless the world's main player came from the factory's main branch.
        main = dynamic_cast<HudMainPlayer*>(world->mainPlayer());

        canvas.gameObject().AddComponent<engine::ui::GraphicRaycaster>();
        engine::GameObject& es = engine::GameObject::Create("EventSystem");
        es.AddComponent<engine::ui::StandaloneInputModule>();
        es.AddComponent<engine::ui::EventSystem>();
        Frame();
    }
    // The facade outlives a single test and shares ownership of the world, so the proxy is taken
    // out here, while the engine in `tables` still exists.
    ~HudWorldFixture() override { framework::GameFacade::instance()->UnRegisterProxy<BattleSceneProxy>(); }

    void Frame() { tables.engine().Step(); }
    // Touches by finger id at an offset from the screen's centre, one frame each.
    void Touch(int finger, engine::Vector2 at) {
        // The event is queued first and the step then delivers it, so its effects are visible on
        // return. An offset of {-560, -250} lands at (400, 290).
        tables.engine().input().TouchDown(finger, kHudScreenCentre + at);
        Frame();
    }
    void Drag(int finger, engine::Vector2 at) {
        tables.engine().input().TouchMove(finger, kHudScreenCentre + at);
        Frame();
    }
    void Lift(int finger, engine::Vector2 at) {
        tables.engine().input().TouchUp(finger, kHudScreenCentre + at);
        Frame();
    }

    // Declared first, so the engine is there before the canvas initializer below runs and is
    // destroyed last.
    data::testing::DataFixture tables;
    // The world steps a thirtieth of a second a frame, whatever the clock moved.
    float frameSeconds = 1.0f / 30.0f;
    kestrow::testing::FrameTimeScope frameTimes{*framework::GameFacade::instance()};
    std::shared_ptr<PlayerValuesRegistry> players = std::make_shared<PlayerValuesRegistry>();
    std::shared_ptr<BattleSceneProxy> world;
    HudMainPlayer* main = nullptr;
    InputManager* input = nullptr;
    engine::ui::Canvas& canvas = engine::ui::Canvas::Create("Canvas");
};

}  // namespace kestrow::battle::testing
