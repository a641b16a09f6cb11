// The local player's real machines on a manual clock: the road from a fire press to the shots and
// their reports, the entry rules' order, the stagger and roll, the reloads in one piece and shell
// by shell, the weapon switch, and the summoned-object uids.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CSP_ExecutePlayer.pb.h"
#include "CSP_SavePlayer.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "battle/actions/Aim.h"
#include "battle/actions/Assist.h"
#include "battle/actions/LocalWeaponModel.h"
#include "battle/actions/PlayerActionMachine.h"
#include "battle/actions/PlayerSightMachine.h"
#include "battle/combat/WeaponControlHandlers.h"
#include "battle/player/InputManager.h"
#include "battle/player/LocalPlayerCtrl.h"
#include "battle/player/LocalPlayerServices.h"
#include "battle/player/PlayerConfig.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/GamePlayProxy.h"
#include "config/constants/CommonConfig.h"
#include "config/rows/SharedRows.h"
#include "data/battle/BattleProfessionData.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "framework/events/EventManager.h"
#include "framework/pool/RecycleObjectPool.h"
#include "shell/BattleWorld.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/support/CountingAllocator.h"

namespace kestrow::battle::testing {
namespace {

namespace actionIds = ::kestrow::protocol::ids;

constexpr int kActionPlayerID = 7;
constexpr int kActionRifle = 301;
constexpr int kActionShotgun = 302;
constexpr int kActionSniper = 303;
constexpr float kActionStep = 0.02f;

data::TGunInfo ActionGunInfo(int gunID, int magazine, int capacity, int reserve, float fireRate,
                             float rechargeCd) {
    data::TGunInfo info = Gun(gunID, magazine, reserve);
    info.magazineCapacity = capacity;
    info.fireRate = fireRate;
    info.rechargeCd = rechargeCd;
    info.oneShotBulletNumber = 1;
    info.weaponCreateType = data::WeaponCreateType::priority;
    return info;
}

// The local player 7 with a rifle (10 shots a second, 30 rounds, a one-piece reload of 1 s) and a
// shotgun (6 shells loaded one at a time, 0.6 s each), built with the machines the battle world
// hands out, in the world with the battle's aim and assist.
class ActionMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace cols = data::testing::columns;
        data::testing::DataFixture::Load<config::TableGun>(
            cols::kTableGun,
            R"({"id": 301, "maxMoveSpeed": 4}, {"id": 302, "maxMoveSpeed": 4}, {"id": 303, "maxMoveSpeed": 4})");
        data::testing::DataFixture::Load<config::TableGunData>(
            cols::kTableGunData,
            R"({"id": 301, "gunTypeID": 1, "loadBulletNumOnce": -1}, {"id": 302, "gunTypeID": 4, "loadBulletNumOnce": 1},)"
            R"({"id": 303, "gunTypeID": 5, "loadBulletNumOnce": -1})");
        InputManager::CreateInstance();
        f.players.SetMainPlayerFromHall(1, "me");
        f.players.MoveMainPlayerTo(kActionPlayerID);
        own().SetIsAlive(true);
        own().SetCamp(data::ECamp::TeamA);
        own().SetMaxHP(1000);
        own().SetHp(1000);
        own().SetProfessionData(std::make_unique<data::battle::ProfessionData>());
        own().movePreset.moveFrictionAccleration = 10;
        own().SetCarriedWeaponsInfo({ActionGunInfo(kActionRifle, 30, 30, 90, 10, 1.0f),
                                     ActionGunInfo(kActionShotgun, 3, 6, 10, 10, 0.6f)},
                                    kActionRifle);
        resources->AddGun(kActionRifle);
        resources->AddGun(kActionShotgun);
        resources->AddGun(kActionSniper);

        engine::GameObject& ground = engine::GameObject::Create("ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::physics::BoxCollider>().size = {40, 1, 40};
        // Terrain, as a map's ground is: touching it ends no dash.
        ground.SetLayer(PhysicMessageHandler::kTerrainLayer);
        engine::GameObject& cam = engine::GameObject::Create("camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>();

        f.facade->RegisterProxy(std::make_shared<GamePlayProxy>(f.battle->Handle()));
        Assist::MakeIn(*f.facade);
        Aim::MakeIn(*f.facade).Init();

        // The client's own player services and machines; the content, the display, the clock and
        // the guns' kick are the test's.
        auto made = app::MakePlayerServices(f.facade->context(), f.SteadyLinks(),
                                            [this]() -> BattleSceneProxy* { return f.world.get(); });
        made->resources = resources;
        made->tables = tables;
        made->makeDisplay = [this](IBattlePlayer&, const PlayerResources&) {
            auto display = std::make_unique<RecordingDisplay>();
            shown = display.get();
            return display;
        };
        services = made;
        local = Local(f.SteadyLinks());

        if (auto* events = f.facade->context().events()) {
            events->RegisterT<THitInfo>(framework::DispatchableKey(MessageDefine::mainPlayerFireOneBullet),
                                        m_onBullet);
            events->Register(framework::DispatchableKey(MessageDefine::playerFireOnce), m_onShot);
            events->Register(framework::DispatchableKey(MessageDefine::switchWeaponFinished),
                             m_onSwitchRefused);
        }
    }
    void TearDown() override {
        Aim::RemoveFrom(*f.facade);
        Assist::RemoveFrom(*f.facade);
        f.facade->UnRegisterProxy<GamePlayProxy>();
        f.facade->UnRegisterProxy<BattleInfoProxy>();
    }

    // The client's own local player services over `links`, in the test's world.
    std::shared_ptr<const LocalPlayerServices> Local(const app::LocalPlayerLinks& links) {
        return app::MakeLocalPlayerServices(
            f.facade->context(), links, [this]() -> BattleSceneProxy* { return f.world.get(); }, nullptr);
    }
    // The battle's state proxy says the battle is over, as the room's end has it.
    void EndBattle() {
        f.facade->RegisterProxy(std::make_shared<BattleInfoProxy>(BattleInfoServices{}));
        f.facade->GetProxy<BattleInfoProxy>()->SetBattleEnd();
    }

    LocalPlayerCtrl& Make() {
        physic = &engine::GameObject::Create("physic");
        physic->transform().SetPosition({0, 0.02f, 0});
        physic->SetLayer(PlayerCtrlBase::kMainPlayerLayer);
        auto& capsule = physic->AddComponent<engine::physics::CharacterController>();
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
        // Stopped by the terrain, as the sample body is.
        capsule.collisionMask = 1 | (1 << PhysicMessageHandler::kTerrainLayer);
        player = &engine::GameObject::Create("Player7").AddComponent<LocalPlayerCtrl>(services, local);
        player->SetPhysicPlayer(*physic);
        player->Instantiate(kActionPlayerID, nullptr);
        resources->AnswerAll();
        f.world->AddPlayer(kActionPlayerID, player);
        // The physics clock starts at 0: past the guns' first cool-down the fire controls count.
        for (int i = 0; i < 10; ++i) {
            Step();
        }
        return *player;
    }
    data::PlayerData& own() { return *f.players.mainPlayerData(); }
    PlayerActionMachine& machine() { return dynamic_cast<PlayerActionMachine&>(*player->actionBehaviour()); }
    EActionState state() { return player->actionBehaviour()->actionState(); }
    data::battle::GunData& gun(int gunID) { return *own().GetWeaponData(gunID); }
    // One frame of one physics step, as the battle walks the local player; returns the state after.
    EActionState Step() {
        f.clock.Advance(kActionStep);
        engine::Engine::Current().Frame();
        if (Aim* aim = Aim::In(*f.facade)) {
            aim->Update();
        }
        player->EntityUpdate();
        player->EntityFixedUpdate();
        player->EntityLateUpdate();
        return state();
    }
    // Steps until `until` is current (at most `limit` steps); the states passed through, in order.
    std::vector<EActionState> StepUntil(EActionState until, int limit = 200) {
        std::vector<EActionState> seen{state()};
        for (int i = 0; i < limit && seen.back() != until; ++i) {
            if (const EActionState now = Step(); now != seen.back()) {
                seen.push_back(now);
            }
        }
        return seen;
    }
    void Push(EInputType type) { InputManager::instance()->Push(InputState(type)); }
    int Count(int id) const {
        const auto sent = f.Sent();
        return static_cast<int>(
            std::count_if(sent.begin(), sent.end(), [id](const auto& s) { return s.msgType == id; }));
    }

    PlayersFixture f;
    std::shared_ptr<FakePlayerResources> resources = std::make_shared<FakePlayerResources>();
    std::shared_ptr<FakePlayerTables> tables = std::make_shared<FakePlayerTables>();
    std::shared_ptr<const LocalPlayerServices> local;
    std::shared_ptr<const PlayerServices> services;
    engine::GameObject* physic = nullptr;
    LocalPlayerCtrl* player = nullptr;
    RecordingDisplay* shown = nullptr;
    int bullets = 0;
    int shots = 0;
    int switchRefusals = 0;
    framework::Callback<const THitInfo&> m_onBullet{[this](const THitInfo&) { ++bullets; }};
    framework::Callback<> m_onShot{[this] { ++shots; }};
    framework::Callback<> m_onSwitchRefused{[this] { ++switchRefusals; }};
};

// --- the fire road ---

TEST_F(ActionMachineTest, AFirePressRaisesTheGunAndEveryShotIsHitRecordsEventsAndAReport) {
    Make();
    Push(EInputType::FireButtonPress);
    const std::vector<EActionState> road = StepUntil(EActionState::Fire);
    EXPECT_EQ(road, (std::vector<EActionState>{EActionState::Idle, EActionState::AimRotate,
                                               EActionState::PutupGun, EActionState::Fire}));
    for (int i = 0; i < 25; ++i) {
        Step();
    }
    const int fired = 30 - gun(kActionRifle).remainMagazineBullets();
    // Ten shots a second over the half second of steps in the fire state.
    EXPECT_GE(fired, 5);
    EXPECT_LE(fired, 6);
    EXPECT_EQ(shots, fired);
    EXPECT_EQ(bullets, fired);
    // Each shot's report goes out behind the move frame of its step.
    EXPECT_EQ(Count(actionIds::CSP_FireSync), fired);

    Push(EInputType::FireButtonRelease);
    const std::vector<EActionState> back = StepUntil(EActionState::Idle);
    EXPECT_EQ(back.back(), EActionState::Idle);
    EXPECT_EQ(30 - gun(kActionRifle).remainMagazineBullets(), fired + 0) << "no shot after the release";
    EXPECT_TRUE(machine().isInExistFire());
}

TEST_F(ActionMachineTest, ATapShorterThanAStepFiresExactlyOnce) {
    Make();
    Push(EInputType::FireButtonPress);
    Push(EInputType::FireButtonRelease);
    StepUntil(EActionState::Idle, 5);
    for (int i = 0; i < 60; ++i) {
        Step();
    }
    EXPECT_EQ(gun(kActionRifle).remainMagazineBullets(), 29);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(state(), EActionState::Idle);
}

TEST_F(ActionMachineTest, WithoutServerSyncAShotIsCountedButNotReported) {
    local = Local(f.SteadyLinks(false));
    Make();
    Push(EInputType::FireButtonPress);
    StepUntil(EActionState::Fire);
    Step();
    EXPECT_GE(shots, 1);
    EXPECT_EQ(Count(actionIds::CSP_FireSync), 0);
}

TEST_F(ActionMachineTest, ASniperRaisedByItsPressFiresOnceOnTheReleaseAndStaysRaisedUntilCancelled) {
    own().SetCarriedWeaponsInfo({ActionGunInfo(kActionSniper, 5, 5, 10, 10, 1.0f)}, kActionSniper);
    Make();
    Push(EInputType::FireButtonPress);
    const std::vector<EActionState> raise = StepUntil(EActionState::Aim);
    EXPECT_EQ(raise, (std::vector<EActionState>{EActionState::Idle, EActionState::AimRotate,
                                                EActionState::PutupGun, EActionState::Aim}));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Step(), EActionState::Aim);
    }
    EXPECT_EQ(shots, 0) << "the press only raises the gun";

    Push(EInputType::FireButtonRelease);
    for (int i = 0; i < 20; ++i) {
        Step();
    }
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(gun(kActionSniper).remainMagazineBullets(), 4);
    EXPECT_FALSE(machine().firing());
    EXPECT_FALSE(machine().holdFire());
    EXPECT_EQ(state(), EActionState::Aim);

    Push(EInputType::CancelSniper);
    EXPECT_EQ(Step(), EActionState::Idle);
    EXPECT_EQ(shots, 1);
}

// Steady fire with its reports sent through the players' proxy, as the battle sends them: the
// machines' step queues each shot's report from the proxy's pool and the move frame takes it out
// behind it. Once the pools are warm neither allocates.
TEST_F(ActionMachineTest, SteadyFireTakesNoAllocationInTheMachinesStep) {
    Make();
    Push(EInputType::FireButtonPress);
    StepUntil(EActionState::Fire);
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    const int before = shots;
    // The recording display's list grows with every shot it is told of.
    shown->calls.reserve(shown->calls.size() + 256);
    // The connection only takes what goes out, as a socket does: its recording is no client cost.
    f.RecordSent(false);
    // The send queue carves its nodes from chunks of 64 and a steady stream holds two; how many
    // messages went out before this differs between builds, so the queue is warmed past its
    // second chunk first.
    for (int i = 0; i < 2 * 64 + 8; ++i) {
        player->SendMoveFrame();
        f.Frame();
    }
    std::int64_t allocations = 0;
    // Each frame as the battle runs it: the frame arenas rewind, the world's walk gives its pooled
    // lists back, then the machines' step and the move frame with the step's reports.
    for (int i = 0; i < 20; ++i) {
        f.clock.Advance(kActionStep);
        engine::Engine::Current().Frame();
        framework::RecycleObjectPoolUtility::Reset();
        f.world->UpdateEntities();
        const kestrow::testing::AllocationCounter counter;
        machine().UpdateAction();
        player->SendMoveFrame();
        allocations += counter.Count();
        f.Frame();
    }
    EXPECT_GT(shots, before);
    EXPECT_EQ(f.proxy->queuedFireCount(), 0u) << "every report went out behind its move frame";
    EXPECT_EQ(allocations, 0);
}

// --- the entry rules ---

TEST_F(ActionMachineTest, PendingDrawoutWinsAndTheReloadRequestWaitsForItsOwnAsk) {
    Make();
    gun(kActionRifle).SetMagazineBullet(10);
    player->guns().nextWeaponKey = kActionShotgun;
    machine().TryDrawout();
    machine().triggers().holdSkillTrigger = true;
    machine().TryReload();
    EXPECT_EQ(Step(), EActionState::Drawout);
    // Idle asked Drawout first and stopped there: the later rules kept their requests.
    EXPECT_FALSE(machine().triggers().drawoutTrigger);
    EXPECT_TRUE(machine().triggers().holdSkillTrigger);
    EXPECT_TRUE(machine().triggers().reloadTrigger);
    // The drawout asks the held skill (refused: no slot) but not the reload, which Idle takes later.
    EXPECT_EQ(Step(), EActionState::Drawout);
    EXPECT_FALSE(machine().triggers().holdSkillTrigger);
    EXPECT_TRUE(machine().triggers().reloadTrigger);
    EXPECT_EQ(StepUntil(EActionState::Reload),
              (std::vector<EActionState>{EActionState::Drawout, EActionState::Idle, EActionState::Reload}));
}

TEST_F(ActionMachineTest, TwoPendingStaggersEnterStaggerTwiceWithoutLeavingIt) {
    Make();
    own().stagger = true;
    own().stagger_Num = 2;
    EXPECT_EQ(Step(), EActionState::Stagger);
    EXPECT_EQ(own().stagger_Num, 1);
    EXPECT_EQ(Step(), EActionState::Stagger);
    EXPECT_EQ(own().stagger_Num, 0);
    // Left in between, the second entry would have found the animation's flag off.
    const auto& calls = shown->calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "staggerAgain"), 1);
    EXPECT_TRUE(player->animationStagger());
    own().stagger = false;
    EXPECT_EQ(Step(), EActionState::Idle);
    EXPECT_FALSE(player->animationStagger());
}

TEST_F(ActionMachineTest, ARollLastsItsTimeEachTimeAndEndsInIdle) {
    Make();
    for (int roll = 0; roll < 2; ++roll) {
        machine().TryRoll();
        EXPECT_EQ(Step(), EActionState::Roll);
        int steps = 0;
        while (Step() == EActionState::Roll && steps < 100) {
            ++steps;
        }
        // 0.8 s, then one step more to report it done.
        EXPECT_NEAR(steps * kActionStep, PlayerConfig::playerRollTime, 2 * kActionStep) << "roll " << roll;
        EXPECT_EQ(state(), EActionState::Idle);
    }
}

// A timed state counts on its own client's clock as the client's context reads it, not on
// whichever engine happens to be current: while that clock stands, the roll goes on however far
// the engine's frames move.
TEST_F(ActionMachineTest, ATimedStateCountsOnItsClientsClock) {
    Make();
    float clientClock = 100;
    f.frameTimes.times().realtime = &clientClock;
    machine().TryRoll();
    EXPECT_EQ(Step(), EActionState::Roll);
    for (int i = 0; i < 3 * static_cast<int>(PlayerConfig::playerRollTime / kActionStep); ++i) {
        ASSERT_EQ(Step(), EActionState::Roll) << "step " << i;
    }
    clientClock += PlayerConfig::playerRollTime;
    Step();
    EXPECT_EQ(Step(), EActionState::Idle);
}

TEST_F(ActionMachineTest, AtTheBattleEndAnAssaultReturnsToIdleThoughItsFlagHolds) {
    Make();
    machine().TryAssault(true);
    EXPECT_EQ(Step(), EActionState::Assault);
    EXPECT_EQ(Step(), EActionState::Assault);
    EndBattle();
    EXPECT_EQ(Step(), EActionState::Idle);
}

// The rescue and execution buttons' records: each action lasts its configured time, tells the
// server once (the rescue as it begins, the execution at its event time) with the target the
// button named, and ends in Idle; a second one does the same.
TEST_F(ActionMachineTest, ARescueAndAnExecutionTellTheServerOnceEachAndLastTheirTime) {
    config::TableManager::LoadOneTableByContent<config::TableConst>(tools::WriteTableText(
        R"({"columns": ["id:int", "key:string", "type:string", "value:string"], "rows": [
            [95, "playerSavingStateTime", "float", "0.6"], [100, "playerExecuteStateTime", "float", "0.5"],
            [101, "playerExecuteStateEventTime", "float", "0.3"]]})"));
    ASSERT_FLOAT_EQ(config::CommonConfig::playerExecuteStateTime(), 0.5f);
    Make();
    const auto targets = [this](int id) {
        std::vector<int> out;
        for (const auto& sent : f.Sent()) {
            if (sent.msgType == id && id == actionIds::CSP_SavePlayer) {
                ::message::CSP_SavePlayer msg;
                EXPECT_TRUE(msg.ParseFromString(sent.body));
                out.push_back(msg.targetplayerid());
            } else if (sent.msgType == id) {
                ::message::CSP_ExecutePlayer msg;
                EXPECT_TRUE(msg.ParseFromString(sent.body));
                out.push_back(msg.targetplayerid());
            }
        }
        return out;
    };
    struct Case {
        EInputType input;
        EActionState state;
        int packet;
        float seconds;
    };
    const Case cases[] = {
        {EInputType::Save, EActionState::PlaySaving, actionIds::CSP_SavePlayer,
         config::CommonConfig::playerSavingStateTime()},
        {EInputType::Execute, EActionState::Execute, actionIds::CSP_ExecutePlayer,
         config::CommonConfig::playerExecuteStateTime()},
    };
    for (const Case& c : cases) {
        for (int round = 1; round <= 2; ++round) {
            const int target = 40 + round;
            InputManager::instance()->Push(InputState(c.input, std::int32_t{target}));
            EXPECT_EQ(Step(), c.state) << round;
            int steps = 0;
            while (Step() == c.state && steps < 500) {
                ++steps;
            }
            EXPECT_EQ(state(), EActionState::Idle);
            EXPECT_NEAR(static_cast<float>(steps) * kActionStep, c.seconds, 3 * kActionStep) << round;
            const std::vector<int> told = round == 1 ? std::vector<int>{41} : std::vector<int>{41, 42};
            EXPECT_EQ(targets(c.packet), told);
        }
    }
}

TEST_F(ActionMachineTest, SummonedUidsOfPlayer100CountFrom101AndWrapAfter9999) {
    engine::GameObject& root = engine::GameObject::Create("root");
    auto data = std::make_shared<data::PlayerData>(kestrow::testing::CurrentContext(), 100,
                                                   data::ECamp::TeamA, true, 0);
    PlayerActionMachine machine(root.transform(), PlayerActionServices{});
    machine.Init(data, nullptr, nullptr);
    std::vector<std::int32_t> uids;
    for (int i = 0; i < 10000; ++i) {
        uids.push_back(machine.generateMotionItemUID());
    }
    EXPECT_EQ(uids.front(), 101);
    EXPECT_EQ(uids[1], 102);
    EXPECT_EQ(uids[9998], 10099);
    EXPECT_EQ(uids[9999], 101);
    EXPECT_EQ(machine.currentUsedSummonedUID(), 101);
}

// --- the reloads ---

TEST_F(ActionMachineTest, AOnePieceReloadRefillsOnceItsTimeIsUpAndTellsTheServerOnce) {
    Make();
    gun(kActionRifle).SetMagazineBullet(10);
    Push(EInputType::Reload);
    EXPECT_EQ(Step(), EActionState::Reload);
    int steps = 0;
    while (Step() == EActionState::Reload && steps < 200) {
        ++steps;
        EXPECT_EQ(gun(kActionRifle).remainMagazineBullets(), 10) << "no refill before the time is up";
    }
    f.Frame();
    EXPECT_EQ(state(), EActionState::Idle);
    EXPECT_NEAR(steps * kActionStep, 1.0f, 2 * kActionStep);
    EXPECT_EQ(gun(kActionRifle).remainMagazineBullets(), 30);
    EXPECT_EQ(gun(kActionRifle).bulletNumInBag(), 70);
    EXPECT_EQ(Count(actionIds::CSP_ReloadWeapon), 1);
}

TEST_F(ActionMachineTest, AShotgunReloadsShellByShellWithItsStartAndEnd) {
    own().SetCarriedWeaponsInfo({ActionGunInfo(kActionShotgun, 3, 6, 10, 10, 0.6f)}, kActionShotgun);
    Make();
    Push(EInputType::Reload);
    EXPECT_EQ(Step(), EActionState::Reload);
    // (seconds since the reload began, shells in the magazine, reload reports) at each change.
    struct Change {
        float at;
        int magazine;
        int reports;
    };
    std::vector<Change> changes;
    int lastMagazine = 3;
    float elapsed = 0;
    while (state() == EActionState::Reload && elapsed < 5) {
        Step();
        elapsed += kActionStep;
        f.Frame();
        if (gun(kActionShotgun).remainMagazineBullets() != lastMagazine) {
            lastMagazine = gun(kActionShotgun).remainMagazineBullets();
            changes.push_back({elapsed, lastMagazine, Count(actionIds::CSP_ReloadWeapon)});
        }
    }
    ASSERT_EQ(changes.size(), 3u);
    const float kLoadEnds[] = {0.5f + 0.6f, 0.5f + 1.2f, 0.5f + 1.8f};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_NEAR(changes[i].at, kLoadEnds[i], 3 * kActionStep) << "shell " << i;
        EXPECT_EQ(changes[i].magazine, 4 + static_cast<int>(i));
        EXPECT_EQ(changes[i].reports, 1 + static_cast<int>(i));
    }
    // The end takes a second after the last shell.
    EXPECT_NEAR(elapsed, 0.5f + 1.8f + 1.0f, 4 * kActionStep);
    EXPECT_EQ(state(), EActionState::Idle);
    EXPECT_EQ(gun(kActionShotgun).bulletNumInBag(), 7);
    const auto& calls = shown->calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "reloadBegin"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "reloadNormal"), 3);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "reloadEnd"), 1);
}

// --- the weapon switch ---

TEST_F(ActionMachineTest, AWeaponSwitchIsAskedOfTheServerOnlyWhileThePlayerMayAct) {
    Make();
    struct Case {
        const char* name;
        bool submitting;
        int requests;
        int refusals;
    };
    const Case cases[] = {
        {"free to act", false, 1, 0},
        {"submitting a resource", true, 1, 1},
    };
    for (const Case& c : cases) {
        own().isSubmitingResource = c.submitting;
        InputManager::instance()->Push(InputState(EInputType::SwitchWeapon, std::int32_t{kActionShotgun}));
        Step();
        f.Frame();
        EXPECT_EQ(Count(actionIds::CSP_ChangeWeapon), c.requests) << c.name;
        EXPECT_EQ(switchRefusals, c.refusals) << c.name;
    }
}

TEST_F(ActionMachineTest, ADrawoutChangesTheGunInItsFirstStepAndEndsAfterHalfTheDrawTime) {
    Make();
    player->ChangeGun(kActionShotgun);
    EXPECT_EQ(Step(), EActionState::Drawout);
    int steps = 0;
    while (Step() == EActionState::Drawout && steps < 100) {
        ++steps;
        EXPECT_EQ(own().currentUseGunID, kActionShotgun);
    }
    EXPECT_EQ(state(), EActionState::Idle);
    EXPECT_NEAR(steps * kActionStep, own().actionPreset.drawnOutTime * 0.5f, 2 * kActionStep);
}

// --- the sight ---

TEST_F(ActionMachineTest, TheSightMachineRunsTheBattleCameraBehindTheHead) {
    config::TableManager::LoadOneTableByContent<config::TableConst>(tools::WriteTableText(
        R"({"columns": ["id:int", "key:string", "type:string", "value:string"], "rows": [
            [14004, "cameraCollideRadius", "float", "0.2"], [14011, "defaultMinVerticalAngle", "float", "-60"],
            [14012, "defaultMaxVerticalAngle", "float", "60"], [14029, "distanceBase", "float", "2"],
            [14030, "distanceBaseFar", "float", "3"], [14031, "smoothSpeed", "float", "5"],
            [14033, "aimDistanceBase", "float", "1"], [14034, "baseVerticalAngle", "float", "10"],
            [14035, "recoilDistanceFactor", "float", "0.5"], [14036, "baseFOV", "float", "60"]]})"));
    Make();
    auto* sight = dynamic_cast<PlayerSightMachine*>(player->sightBehaviour());
    ASSERT_NE(sight, nullptr);
    ASSERT_NE(sight->cameraCtrl(), nullptr);
    EXPECT_TRUE(sight->isNormalMode());
    for (int i = 0; i < 30; ++i) {
        Step();
    }
    const engine::Transform* camera = sight->cameraCtrl()->cameraTransfrom();
    ASSERT_NE(camera, nullptr);
    const engine::Vector3 head = player->GetHeadPosition();
    EXPECT_GT((camera->position() - head).magnitude(), 0.5f) << "the camera follows at a distance";
    EXPECT_LT((camera->position() - head).magnitude(), 10.0f);
}

}  // namespace
}  // namespace kestrow::battle::testing
