// The local player's sight machine on a manual clock: the road into and out of the sight with the
// field of view it sets, the requests each mode refuses, the automatic sniper's fade-in that
// cannot be left, the keep state between the two fades, and a dead player's pending requests.

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <vector>

#include "battle/actions/Aim.h"
#include "battle/actions/Assist.h"
#include "battle/actions/LocalPlayerMachines.h"
#include "battle/actions/PlayerSightMachine.h"
#include "battle/player/InputManager.h"
#include "battle/player/LocalPlayerCtrl.h"
#include "battle/player/PlayerConfig.h"
#include "battle/session/GamePlayProxy.h"
#include "config/rows/SharedRows.h"
#include "data/battle/BattleProfessionData.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/support/LogCapture.h"

namespace kestrow::battle::testing {
namespace {

using data::EAimMode;

constexpr int kSightPlayerID = 7;
constexpr int kSightRifle = 311;
constexpr int kSightAutoSniper = 312;
constexpr float kSightStep = 0.02f;
// The guns' fades in the sight machine's own (aim-mode) values.
constexpr float kSightIn = 0.2f;
constexpr float kSightOut = 0.3f;
constexpr float kSightKeep = 0.1f;

data::TGunInfo SightGun(int gunID) {
    data::TGunInfo info = Gun(gunID, 30, 90);
    info.oneShotBulletNumber = 1;
    info.rechargeCd = 1;
    info.weaponCreateType = data::WeaponCreateType::priority;
    return info;
}

// The local player 7 with a rifle and an automatic sniper of the same fades, in a world with the
// battle's aim and assist; every "sightModeChanged" is recorded.
class SightMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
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
                [14033, "aimDistanceBase", "float", "1"]]})"));
        InputManager::CreateInstance();
        f.players.SetMainPlayerFromHall(1, "me");
        f.players.MoveMainPlayerTo(kSightPlayerID);
        own().SetIsAlive(true);
        own().SetCamp(data::ECamp::TeamA);
        own().SetMaxHP(1000);
        own().SetHp(1000);
        own().SetProfessionData(std::make_unique<data::battle::ProfessionData>());
        resources->AddGun(kSightRifle);
        resources->AddGun(kSightAutoSniper);

        engine::GameObject& cam = engine::GameObject::Create("camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>();
        f.facade->RegisterProxy(std::make_shared<GamePlayProxy>([this] { return f.serverTime; }));
        Assist::MakeIn(*f.facade);
        Aim::MakeIn(*f.facade).Init();

        if (auto* events = f.facade->context().events()) {
            events->Register(framework::DispatchableKey(MessageDefine::sightModeChanged), m_onMode);
        }
    }
    void TearDown() override {
        Aim::RemoveFrom(*f.facade);
        Assist::RemoveFrom(*f.facade);
        f.facade->UnRegisterProxy<GamePlayProxy>();
    }

    // The local player with `gun` in hand, one frame on.
    void Make(int gun = kSightRifle) {
        own().SetCarriedWeaponsInfo({SightGun(kSightRifle), SightGun(kSightAutoSniper)}, gun);
        auto made = std::make_shared<PlayerServices>();
        made->playerData = f.players.shared_from_this();
        made->sharedPlayerData = [this](int id) { return f.players.SharedPlayerData(id); };
        made->resources = resources;
        made->tables = std::make_shared<FakePlayerTables>();
        made->makeDisplay = [](PlayerCtrlBase&, const PlayerResources&) {
            return std::make_unique<RecordingDisplay>();
        };
        made->battleEnded = [] { return false; };
        made->serverTime = [this] { return f.serverTime; };
        LocalPlayerMachines::Services machines;
        machines.client = f.facade->context();
        machines.senders = f.proxy;
        machines.serverSync = [] { return true; };
        machines.battleEnded = [] { return false; };
        machines.serverTime = [this] { return f.serverTime; };
        machines.randomRange = [](float, float) { return 0.0f; };
        auto local = std::make_shared<LocalPlayerServices>();
        local->machines = std::make_shared<LocalPlayerMachines>(std::move(machines));
        local->senders = f.proxy;
        local->client = f.facade->context();

        engine::GameObject& physic = engine::GameObject::Create("physic");
        physic.SetLayer(PlayerCtrlBase::kMainPlayerLayer);
        auto& capsule = physic.AddComponent<engine::physics::CharacterController>();
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
        player = &engine::GameObject::Create("Player7").AddComponent<LocalPlayerCtrl>(made, local);
        player->SetPhysicPlayer(physic);
        player->Instantiate(kSightPlayerID, nullptr);
        resources->AnswerAll();
        f.world->AddPlayer(kSightPlayerID, player);
        sight = dynamic_cast<PlayerSightMachine*>(player->sightBehaviour());
        ASSERT_NE(sight, nullptr);
        Step();
        announced.clear();
    }

    data::PlayerData& own() { return *f.players.mainPlayerData(); }
    EAimMode mode() const { return sight->currentAimMode(); }
    void Step() {
        f.clock.Advance(kSightStep);
        engine::Engine::Current().Frame();
        player->EntityUpdate();
        player->EntityLateUpdate();
    }
    void StepFor(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kSightStep) {
            Step();
        }
    }
    // Steps until `until` is current (at most `limit` steps); the modes passed through, in order.
    std::vector<EAimMode> StepUntil(EAimMode until, int limit = 100) {
        std::vector<EAimMode> seen{mode()};
        for (int i = 0; i < limit && seen.back() != until; ++i) {
            Step();
            if (mode() != seen.back()) {
                seen.push_back(mode());
            }
        }
        return seen;
    }
    float cameraFov() const { return sight->cameraCtrl()->mainCamera()->fieldOfView; }

    PlayersFixture f;
    std::shared_ptr<FakePlayerResources> resources = std::make_shared<FakePlayerResources>();
    LocalPlayerCtrl* player = nullptr;
    PlayerSightMachine* sight = nullptr;
    std::vector<EAimMode> announced;
    framework::Callback<const framework::Body&> m_onMode{[this](const framework::Body& body) {
        if (const auto* m = std::any_cast<EAimMode>(&body)) {
            announced.push_back(*m);
        }
    }};
};

// 2·atan(tan(base / 2) / factor), degrees.
float NarrowedFov(float base, float factor) {
    constexpr float kRad = 0.017453292f;
    return 2 * std::atan(std::tan(base / 2 * kRad) / factor) / kRad;
}

TEST_F(SightMachineTest, ARaisedAndLoweredSightPassesEveryModeOnceAndNarrowsTheView) {
    Make();
    kestrow::testing::LogCapture capture;
    sight->TryEnterSightMode();
    EXPECT_EQ(StepUntil(EAimMode::SightMode),
              (std::vector<EAimMode>{EAimMode::NormalMode, EAimMode::SightFadeIn, EAimMode::SightMode}));
    EXPECT_EQ(capture.CountContaining("Battle: sight mode SightMode"), 1u);
    // Base 60°, factor 2 in the sight: ≈ 32.2°.
    EXPECT_NEAR(sight->GetAimModeFOV(), NarrowedFov(60, 2), 1e-3f);
    EXPECT_NEAR(sight->GetAimModeFOV(), 32.2f, 0.05f);
    EXPECT_NEAR(sight->sightData().sightInLerp, 1.0f, 1e-4f);
    StepFor(0.1f);
    EXPECT_NEAR(cameraFov(), NarrowedFov(60, 2), 0.01f);

    sight->TryExitSightMode();
    EXPECT_EQ(StepUntil(EAimMode::NormalMode),
              (std::vector<EAimMode>{EAimMode::SightMode, EAimMode::Keep, EAimMode::NormalFadeIn,
                                     EAimMode::NormalMode}));
    EXPECT_EQ(announced, (std::vector<EAimMode>{EAimMode::SightFadeIn, EAimMode::SightMode, EAimMode::Keep,
                                                EAimMode::NormalFadeIn, EAimMode::NormalMode}))
        << "one announcement per change, carrying the new mode";
    StepFor(0.1f);
    EXPECT_NEAR(cameraFov(), 60.0f, 0.01f);
    EXPECT_FLOAT_EQ(sight->sightData().normalInLerp, 0.0f);
}

TEST_F(SightMachineTest, RequestsTheModeAlreadyHeadsForChangeNothing) {
    Make();
    sight->TryEnterSightMode();
    Step();
    ASSERT_EQ(mode(), EAimMode::SightFadeIn);
    sight->TryEnterSightMode();
    sight->TryEnterSightMode();
    EXPECT_FALSE(sight->tryEnterSight()) << "enter twice while fading in: no request";
    EXPECT_EQ(StepUntil(EAimMode::SightMode).size(), 2u);
    StepFor(0.5f);
    EXPECT_EQ(mode(), EAimMode::SightMode);
    EXPECT_EQ(announced.size(), 2u);

    sight->TryExitSightMode();
    StepUntil(EAimMode::NormalFadeIn);
    sight->TryExitSightMode();
    EXPECT_FALSE(sight->tryExistSight()) << "leave while fading out: ignored";
    EXPECT_EQ(StepUntil(EAimMode::NormalMode).back(), EAimMode::NormalMode);
    sight->TryExitSightMode();
    EXPECT_FALSE(sight->tryExistSight()) << "leave in the normal mode: ignored";
}

TEST_F(SightMachineTest, AnAutomaticSniperFinishesItsFadeInAndNeedsANewRequestToLeave) {
    Make(kSightAutoSniper);
    sight->TryEnterSightMode();
    Step();
    ASSERT_EQ(mode(), EAimMode::SightFadeIn);
    sight->TryExitSightMode();
    EXPECT_EQ(StepUntil(EAimMode::SightMode).back(), EAimMode::SightMode) << "the leave request is dropped";
    StepFor(0.5f);
    EXPECT_EQ(mode(), EAimMode::SightMode);
    sight->TryExitSightMode();
    EXPECT_EQ(StepUntil(EAimMode::NormalMode).back(), EAimMode::NormalMode);
}

TEST_F(SightMachineTest, LeavingDuringTheFadeInHoldsTheViewThenFadesOutTheWholeTime) {
    Make();
    sight->TryEnterSightMode();
    StepFor(kSightIn / 2);
    ASSERT_EQ(mode(), EAimMode::SightFadeIn);
    sight->TryExitSightMode();
    Step();
    ASSERT_EQ(mode(), EAimMode::Keep) << "a rifle leaves its fade-in through the keep state";
    const float held = cameraFov();
    EXPECT_LT(held, 60.0f);
    EXPECT_GT(held, NarrowedFov(60, 2));
    StepFor(kSightKeep / 2);
    EXPECT_EQ(mode(), EAimMode::Keep);
    EXPECT_FLOAT_EQ(cameraFov(), held) << "the keep state holds the field of view";
    StepUntil(EAimMode::NormalFadeIn);
    EXPECT_NEAR(sight->sightOutCoolDown(), kSightOut, kSightStep + 1e-4f) << "the full fade-out time";
    const int fadeSteps = static_cast<int>(StepUntil(EAimMode::NormalMode, 100).size());
    EXPECT_EQ(fadeSteps, 2);
}

TEST_F(SightMachineTest, AnEnterRequestDuringTheKeepGoesBackIntoTheSight) {
    Make();
    sight->TryEnterSightMode();
    StepUntil(EAimMode::SightMode);
    sight->TryExitSightMode();
    Step();
    ASSERT_EQ(mode(), EAimMode::Keep);
    sight->TryEnterSightMode();
    Step();
    EXPECT_EQ(mode(), EAimMode::SightFadeIn);
    EXPECT_FALSE(sight->useLocledPlayer())
        << "the aim ray follows the camera unless entered from the normal mode";
}

TEST_F(SightMachineTest, WhileDeadOnlyTheFollowCameraRunsAndRequestsWait) {
    Make();
    own().SetIsAlive(false);
    sight->TryEnterSightMode();
    StepFor(0.5f);
    EXPECT_EQ(mode(), EAimMode::NormalMode);
    EXPECT_TRUE(sight->tryEnterSight());
    EXPECT_TRUE(announced.empty());
    own().SetIsAlive(true);
    own().SetHp(1000);
    Step();
    EXPECT_EQ(mode(), EAimMode::SightFadeIn);
}

TEST_F(SightMachineTest, AResetGoesBackToTheNormalModeAndSaysSo) {
    Make();
    sight->TryEnterSightMode();
    StepUntil(EAimMode::SightMode);
    announced.clear();
    sight->TryExitSightMode();
    sight->Reset();
    EXPECT_EQ(mode(), EAimMode::NormalMode);
    EXPECT_EQ(announced, std::vector<EAimMode>{EAimMode::NormalMode});
    EXPECT_FALSE(sight->tryExistSight());
    EXPECT_FLOAT_EQ(sight->sightData().aimModeFov, 60.0f);
}

TEST(SightStateFactory, MakesEachModesStateOnceAndNoneForModesWithoutOne) {
    // The factory's table against the modes: each made state carries its own mode.
    PlayersFixture f;
    engine::GameObject& root = engine::GameObject::Create("root");
    PlayerSightMachine machine(root.transform(), f.facade->context());
    PlayerSightStateFactory factory(machine);
    for (const EAimMode m : {EAimMode::NormalMode, EAimMode::NormalFadeIn, EAimMode::SightMode,
                             EAimMode::SightFadeIn, EAimMode::Keep}) {
        PlayerSightStateBase* state = factory.CreateState(m);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->state(), m);
        EXPECT_EQ(factory.CreateState(m), state);
    }
    EXPECT_EQ(factory.CreateState(EAimMode::None), nullptr);
    EXPECT_EQ(factory.CreateState(EAimMode::NormalRecoverRot), nullptr);
    EXPECT_EQ(factory.CreateState(static_cast<EAimMode>(9)), nullptr);
    auto* keep = dynamic_cast<PlayerSightKeepState*>(factory.CreateState(EAimMode::Keep));
    ASSERT_NE(keep, nullptr);
    EXPECT_FLOAT_EQ(keep->keepTime(), PlayerSightStateFactory::kDefaultKeepTime) << "no weapon: 0.2 s";
}

}  // namespace
}  // namespace kestrow::battle::testing
