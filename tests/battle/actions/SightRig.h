#pragma once
// The local player 7 built with the machines the battle world hands out (its sight machine with
// the battle camera among them), holding a rifle or an automatic sniper of the same fades, in a
// world with the battle's aim, assist and skill locks and a main camera, on a manual clock.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/ui/UIConfig.h"
#include "battle/actions/Aim.h"
#include "battle/actions/Assist.h"
#include "battle/actions/PlayerSightMachine.h"
#include "battle/actions/SkillLockAssist.h"
#include "battle/player/InputManager.h"
#include "battle/player/LocalPlayerCtrl.h"
#include "battle/player/LocalPlayerServices.h"
#include "battle/session/GamePlayProxy.h"
#include "config/rows/SharedRows.h"
#include "data/battle/BattleProfessionData.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "shell/BattleWorld.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/data/ArsenalColumns.h"

namespace kestrow::battle::testing {

struct SightRig {
    static constexpr int kPlayerID = 7;
    static constexpr int kRifle = 311;
    static constexpr int kAutoSniper = 312;
    static constexpr float kStep = 0.02f;
    // Both guns' fades in the sight machine's own (aim-mode) values, seconds.
    static constexpr float kSightIn = 0.2f;
    static constexpr float kSightOut = 0.3f;
    static constexpr float kSightKeep = 0.1f;
    static constexpr float kNeckHeight = 1.5f;

    SightRig() {
        namespace cols = data::testing::columns;
        const std::string fades = R"("aimFovFactor": 1.5, "aimFovFactor2": 2, "sightInTime": 0.5,)"
                                  R"( "sightInTime2": 0.2, "sightOutTime": 0.5, "sightOutTime2": 0.3,)"
                                  R"( "sightKeepTime": 0.1, "maxMoveSpeed": 4)";
        data::testing::DataFixture::Load<config::TableGun>(
            cols::kTableGun, "{\"id\": 311, " + fades + "}, {\"id\": 312, " + fades + "}");
        data::testing::DataFixture::Load<config::TableGunData>(
            cols::kTableGunData, R"({"id": 311, "gunTypeID": 1, "loadBulletNumOnce": -1},)"
                                 R"({"id": 312, "gunTypeID": 8, "loadBulletNumOnce": -1})");
        config::TableManager::LoadOneTableByContent<config::TableConst>(tools::WriteTableText(
            R"({"columns": ["id:int", "key:string", "type:string", "value:string"], "rows": [
                [14036, "baseFOV", "float", "60"], [14029, "distanceBase", "float", "2"],
                [14033, "aimDistanceBase", "float", "1"], [89, "aimLockCritDelayTime", "float", "0.5"]]})"));
        InputManager::CreateInstance();
        f.players.SetMainPlayerFromHall(1, "me");
        f.players.MoveMainPlayerTo(kPlayerID);
        own().SetIsAlive(true);
        own().SetCamp(data::ECamp::TeamA);
        own().SetMaxHP(1000);
        own().SetHp(1000);
        own().SetProfessionData(std::make_unique<data::battle::ProfessionData>());
        resources->AddGun(kRifle);
        resources->AddGun(kAutoSniper);

        app::UIConfig::CheckUpdateScreenParameters();
        engine::GameObject& cam = engine::GameObject::Create("camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>();
        f.facade->RegisterProxy(std::make_shared<GamePlayProxy>(f.battle->Handle()));
        Assist::MakeIn(*f.facade);
        SkillLockAssist::MakeIn(*f.facade);
        Aim::MakeIn(*f.facade).Init();
    }
    ~SightRig() {
        Aim::RemoveFrom(*f.facade);
        SkillLockAssist::RemoveFrom(*f.facade);
        Assist::RemoveFrom(*f.facade);
        f.facade->UnRegisterProxy<GamePlayProxy>();
    }

    // The local player with `gun` in hand, one frame on.
    void Make(int gun = kRifle) {
        own().SetCarriedWeaponsInfo({Carried(kRifle), Carried(kAutoSniper)}, gun);
        // The client's own player services and machines; the content, the display, the clock and
        // the guns' kick are the rig's.
        const app::LocalPlayerLinks links = f.SteadyLinks();
        auto made = app::MakePlayerServices(f.facade->context(), links,
                                            [this]() -> BattleSceneProxy* { return f.world.get(); });
        made->resources = resources;
        made->tables = std::make_shared<FakePlayerTables>();
        made->makeDisplay = [](IBattlePlayer& owner, const PlayerResources&) {
            auto display = std::make_unique<RecordingDisplay>();
            // The neck, where the aim assist measures its line of sight from.
            engine::GameObject& neck = engine::GameObject::Create("Neck", &owner.transform());
            neck.transform().SetLocalPosition({0, kNeckHeight, 0});
            display->lock = engine::Handle<engine::Transform>(&neck.transform());
            return display;
        };
        auto local = app::MakeLocalPlayerServices(
            f.facade->context(), links, [this]() -> BattleSceneProxy* { return f.world.get(); }, nullptr);

        engine::GameObject& physic = engine::GameObject::Create("physic");
        physic.SetLayer(PlayerCtrlBase::kMainPlayerLayer);
        auto& capsule = physic.AddComponent<engine::physics::CharacterController>();
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
        player = &engine::GameObject::Create("Player7").AddComponent<LocalPlayerCtrl>(made, local);
        player->SetPhysicPlayer(physic);
        player->Instantiate(kPlayerID, nullptr);
        resources->AnswerAll();
        // Through the world's factory, so the world knows it as its main player.
        f.factory->build = [this](const data::PlayerDataFace& face) -> PlayerEntity* {
            if (face.id == kPlayerID) {
                return player;
            }
            return others ? others(face) : nullptr;
        };
        f.world->InstantiatePlayer(kPlayerID, nullptr);
        sight = dynamic_cast<PlayerSightMachine*>(player->sightBehaviour());
        if (sight == nullptr) {
            throw std::logic_error("SightRig: the local player has no sight machine");
        }
        Step();
    }

    data::PlayerData& own() { return *f.players.mainPlayerData(); }
    data::EAimMode mode() const { return sight->currentAimMode(); }
    // One frame: the engine, the player's frame, then its late step (the sight and the camera).
    void Step() {
        f.clock.Advance(kStep);
        engine::Engine::Current().Frame();
        player->EntityUpdate();
        player->EntityLateUpdate();
    }
    void StepFor(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kStep) {
            Step();
        }
    }
    float cameraFov() const { return sight->cameraCtrl()->mainCamera()->fieldOfView; }

    static data::TGunInfo Carried(int gunID) {
        data::TGunInfo info = Gun(gunID, 30, 90);
        info.oneShotBulletNumber = 1;
        info.rechargeCd = 1;
        info.weaponCreateType = data::WeaponCreateType::priority;
        // The server's reach and a spread of 2°, so the assist has a lock circle and a range.
        info.maxAimLength = 100;
        info.accuracyMinNormal = info.accuracyMaxNormal = 2;
        info.accuracyMinSight = info.accuracyMaxSight = 2;
        return info;
    }

    PlayersFixture f;
    // Builds the other players the world is asked for (none: recording players).
    std::function<PlayerEntity*(const data::PlayerDataFace&)> others;
    std::shared_ptr<FakePlayerResources> resources = std::make_shared<FakePlayerResources>();
    LocalPlayerCtrl* player = nullptr;
    PlayerSightMachine* sight = nullptr;
};

}  // namespace kestrow::battle::testing
