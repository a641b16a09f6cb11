// The local player's controller on a manual clock with recording machines: creation, the frame
// and physics steps and what each step sends, frame numbering across reconnects, the server's
// pull and hook corrections, respawn poses, hits during the replay; and its guns, held skills,
// summoned hit points, pick-weapon drops, outline counting and hurt camera shakes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CSP_MoveSync.pb.h"
#include "CSP_Ping.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "app/net/BattlePingProxy.h"
#include "battle/combat/SC_ChangeWeapon.h"
#include "battle/player/InputManager.h"
#include "battle/player/LocalPlayerCtrl.h"
#include "battle/player/NetPlayerCtrl.h"
#include "battle/player/PackMsgOffset.h"
#include "config/rows/SharedRows.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "framework/events/CommonEventObserver.h"
#include "framework/pool/RecycleObjectPool.h"
#include "shell/BattleWorld.h"
#include "tests/battle/player/MainPlayerFakes.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/ArsenalColumns.h"

namespace kestrow::battle::testing {
namespace {

namespace localIds = protocol::ids;

// The same id keys the player's values in the registry, addresses the relayed frames and is
// expected back from the creation callback.
constexpr int kLocalPlayerId = 7;
// Both ids need a row in the battle gun table and a gun in the fake resources. SetUp provides
// them.
constexpr int kLocalGunA = 101;
constexpr int kLocalGunB = 102;

// Hands out recording machines and weapons and keeps a view of each.
class RecordingLocalMachines final : public ILocalPlayerMachines {
public:
    // Ownership goes to the caller and only a raw view stays here. The view is good while the
    // controller keeps the machine, and a second controller made from the same factory overwrites
    // it, so it shows the latest one.
    std::unique_ptr<PlayerActionBehaviour> MakeActionBehaviour(engine::Transform&) override {
        auto made = std::make_unique<RecordingActionMachine>();
        action = made.get();
        return made;
    }
    std::unique_ptr<PlayerSightBehaviour> MakeSightBehaviour(engine::Transform&) override {
        auto made = std::make_unique<RecordingSightMachine>();
        sight = made.get();
        return made;
    }
    std::unique_ptr<LocalWeapon> MakeWeapon() override {
        auto made = std::make_unique<ScriptedLocalWeapon>();
        // Views are appended and never dropped. After several controllers, the early entries
        // belong to weapons of the earlier ones.
        weapons.push_back(made.get());
        return made;
    }

    RecordingActionMachine* action = nullptr;
    RecordingSightMachine* sight = nullptr;
    std::vector<ScriptedLocalWeapon*> weapons;
};

// The world and replay faces as settable answers; each empty answer is "nothing there".
class SettableLocalWorld final : public ILocalPlayerWorld, public ILocalPlayerReplay {
public:
    // Adds nothing when no answer is set, which the caller sees as a world without drops.
    void WeaponDrops(std::vector<WeaponDropSpot>& out) const override {
        if (weaponDrops) {
            weaponDrops(out);
        }
    }
    int Neighbours(MoveNeighbour*, int) const override { return 0; }
    std::optional<LocalCameraView> Camera() const override { return camera; }
    PickWeaponReach PickReach(std::int32_t) const override { return pickReach; }
    // No value means that no buff applies and the caller keeps its own number.
    std::optional<float> BuffResult(const std::string& effectName, float value) const override {
        return buffResult ? buffResult(effectName, value) : std::nullopt;
    }
    void SetOutlineRenderer(bool enabled) override {
        if (outlineRenderer) {
            outlineRenderer(enabled);
        }
    }
    // Looks through the pointer on every call, so a copy that a test creates after the controller
    // exists is found at once.
    NetPlayerCtrl* ReplayCopy() const override { return copy != nullptr ? *copy : nullptr; }
    void StartSummonedReplay(std::int32_t, const engine::Vector3&) override {}
    void EndSummonedReplay() override {}
    bool PlayReplay() override {
        ++replaysPlayed;
        return true;
    }
    void ShowAliveForReplay(std::optional<std::int32_t> killerID) override { shownAlive.push_back(killerID); }
    void StopReplay() override { ++replaysStopped; }

    std::function<void(std::vector<WeaponDropSpot>&)> weaponDrops;
    std::optional<LocalCameraView> camera;
    PickWeaponReach pickReach;
    std::function<std::optional<float>(const std::string&, float)> buffResult;
    std::function<void(bool)> outlineRenderer;
    // Points at the fixture's copy variable and not at a copy itself. That variable is null until
    // a test fills it.
    NetPlayerCtrl* const* copy = nullptr;
    int replaysPlayed = 0;
    int replaysStopped = 0;
    std::vector<std::optional<std::int32_t>> shownAlive;
};

// Reduces the sent messages to their type ids in sending order, so a test can compare a whole
// sequence at once.
std::vector<int> LocalSentIds(const std::vector<kestrow::testing::FakeConnection::Sent>& sent) {
    std::vector<int> out;
    for (const auto& s : sent) {
        out.push_back(s.msgType);
    }
    return out;
}

// The local player 7 carrying guns 101 and 102 on a ground box, a camera looking along +z, the
// real players proxy and ping service on a socketless battle connection.
// Keeps the ids of the effects played, and where each was placed.
class PlayedEffects final : public IPlayerEffects {
public:
    PlayedEffects(std::vector<int>& played, std::vector<engine::Vector3>& places)
        : m_played(played), m_places(places) {}
    // The interface makes this const, so the records go into vectors held by reference outside the
    // object. Both get one entry per effect, which keeps ids and places at matching indexes.
    void Play(const PlayerEffectRequest& effect) const override {
        m_played.push_back(effect.id);
        m_places.push_back(effect.position);
    }
    void Get(int, std::function<void(engine::GameObject*)>) const override {}
    void Preload(int) const override {}
    void BulletTrail(const engine::Vector3&, const engine::Vector3&, bool) const override {}
    void InitSniperWarning(engine::GameObject&, const engine::Vector3&, const engine::Vector3&, float,
                           bool) const override {}

private:
    // Owned by the fixture, which has to keep both vectors alive for as long as an effect may be
    // played.
    std::vector<int>& m_played;
    std::vector<engine::Vector3>& m_places;
};

// SetUp prepares the tables, values and services but no player. A test adjusts those, calls Make
// to create the controller, then drives it with Step and reads the messages, the machines' calls
// and the values. The machine and display views are null until Make has run.
class LocalPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The maximum of 4 is the walk speed the cast test expects when moving is allowed.
        data::testing::DataFixture::LoadBattleGuns(
            R"({"id": 101, "maxMoveSpeed": 4}, {"id": 102, "maxMoveSpeed": 4})");
        // The body hit's distance off the body, which the client's player services read.
        data::testing::DataFixture::Load<config::TableConst>(
            data::testing::columns::kTableConst, R"([14002, "hurtEffectOffset", "float", "0.25"])");
        // The tests push input through the static instance, so it has to exist before the first of
        // them does.
        InputManager::CreateInstance();
        ping = std::make_shared<app::BattlePingProxy>();
        f.facade->RegisterProxy(ping);

        engine::GameObject& ground = engine::GameObject::Create("ground");
        // The box is 1 high and centred at −0.5, so its top is at y = 0, just under the body that
        // Make places at 0.02.
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::physics::BoxCollider>().size = {40, 1, 40};
        engine::GameObject& cam = engine::GameObject::Create("camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>();

        auto values = registry->Add(kLocalPlayerId, data::ECamp::TeamA, true);
        // Carries both guns with the first in use, so creation makes two weapons and the gun tests
        // have another one to change to.
        values->SetCarriedWeaponsInfo({Gun(kLocalGunA), Gun(kLocalGunB)}, kLocalGunA);
        values->SetProfessionData(std::make_unique<data::battle::ProfessionData>());
        values->movePreset.moveFrictionAccleration = 10;
        // The resources answer only when AnswerAll is called, so Make decides when creation can
        // finish.
        resources->AddGun(kLocalGunA);
        resources->AddGun(kLocalGunB);

        // The client's own player services over the fixture's values, content, display and effects.
        auto made = app::MakePlayerServices(f.facade->context(), {.battle = f.battle->Handle()}, nullptr);
        // The real services are built first and then have these parts replaced. This has to happen
        // before they are stored below as a pointer to const.
        made->playerData = registry;
        made->resources = resources;
        made->tables = tables;
        // Keeps a view of the display and gives the display itself away. Each new controller
        // replaces the view.
        made->makeDisplay = [this](IBattlePlayer&, const PlayerResources&) {
            auto display = std::make_unique<RecordingDisplay>();
            shown = display.get();
            return display;
        };
        made->effects = std::make_shared<PlayedEffects>(effects, effectPlaces);
        services = made;
        local->machines = machines;
        local->senders = f.proxy;
        local->ping = ping;
        // Passes the address of the variable, so a test can set copy at any later time.
        world->copy = &copy;
        // One object answers as both the world and the replay, so a test sets all its answers in
        // one place.
        local->world = world;
        local->replay = world;
        local->client = f.facade->context();
    }
    // Takes back the ping service that SetUp registered with the facade.
    void TearDown() override { f.facade->UnRegisterProxy<app::BattlePingProxy>(); }

    // The body comes first, since the controller is given it before Instantiate. Answering the
    // resources last lets creation finish, so the returned player is ready to step. Each call
    // makes a new body and controller and moves the fixture's pointers to them; a test that loops
    // destroys the old controller itself.
    LocalPlayerCtrl& Make() {
        physic = &engine::GameObject::Create("physic");
        physic->transform().SetPosition({0, 0.02f, 0});
        physic->SetLayer(PlayerCtrlBase::kMainPlayerLayer);
        auto& capsule = physic->AddComponent<engine::physics::CharacterController>();
        capsule.radius = 0.3f;
        // Half the height is 0.9, the same as the centre's offset, so the bottom of the capsule is
        // at the body's own position.
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
        capsule.collisionMask = 1;
        player = &engine::GameObject::Create("Player7").AddComponent<LocalPlayerCtrl>(services, local);
        player->SetPhysicPlayer(*physic);
        // The callback only notes the id, so a test can see both that creation finished and how
        // often it was reported.
        player->Instantiate(kLocalPlayerId, [this](int id) { created.push_back(id); });
        resources->AnswerAll();
        return *player;
    }
    // Uses at(), so it throws if a test has erased the player's values.
    PlayerData& values() { return *registry->players.at(kLocalPlayerId); }
    // Valid only after Make, because the machine is made during creation.
    RecordingActionMachine& action() { return *machines->action; }
    RecordingSightMachine& sight() { return *machines->sight; }
    // One frame update then `steps` physics steps, as the world walks them.
    void Step(int steps = 1) {
        // The clock moves by one thirtieth of a second per call, however many physics steps
        // follow. The frame update comes first, as the controller sends nothing from a physics
        // step that no update has preceded.
        f.clock.Advance(1.0 / 30.0);
        engine::Engine::Current().Frame();
        player->EntityUpdate();
        for (int i = 0; i < steps; ++i) {
            player->EntityFixedUpdate();
        }
    }
    std::vector<int> SentIds() const { return LocalSentIds(f.Sent()); }
    // Parses every move sent so far into the same message. Each parse replaces the one before, so
    // the last move remains, and a default message comes back if none was sent.
    message::CSP_MoveSync LastMove() const {
        message::CSP_MoveSync move;
        for (const auto& sent : f.Sent()) {
            if (sent.msgType == localIds::CSP_MoveSync) {
                EXPECT_TRUE(move.ParseFromString(sent.body));
            }
        }
        return move;
    }
    PooledMoveFrame ServerFrame(std::int32_t bits, engine::Vector3 position, engine::Quaternion rotation) {
        PooledMoveFrame frame = f.frames->Create();
        frame->actMark = bits;
        // The position is always marked as present. The test for a missing position therefore
        // builds its frame by hand.
        frame->hasPosition = true;
        frame->position = position;
        frame->rotation = rotation;
        return frame;
    }
    // Delivers a copy of the frame as the player's move event. The event and the frame it points
    // to live on this stack, so a listener may use them only during the call.
    void Relay(const PlayerMoveFrame& frame) {
        PooledMoveFrame held = f.frames->Create();
        *held = frame;
        MoveSyncEvent event{kLocalPlayerId, &held};
        player->SendEntityEventT<framework::Body>(PlayerInternal::MOVE_SYNC, framework::Body(&event));
    }

    // Declared first and so destroyed last, after the services and pointers that were built on it.
    PlayersFixture f;
    std::shared_ptr<app::BattlePingProxy> ping;
    std::shared_ptr<PlayerValuesRegistry> registry = std::make_shared<PlayerValuesRegistry>();
    std::shared_ptr<FakePlayerResources> resources = std::make_shared<FakePlayerResources>();
    std::shared_ptr<FakePlayerTables> tables = std::make_shared<FakePlayerTables>();
    std::shared_ptr<RecordingLocalMachines> machines = std::make_shared<RecordingLocalMachines>();
    std::shared_ptr<SettableLocalWorld> world = std::make_shared<SettableLocalWorld>();
    std::shared_ptr<LocalPlayerServices> local = std::make_shared<LocalPlayerServices>();
    std::shared_ptr<const PlayerServices> services;
    engine::GameObject* physic = nullptr;
    LocalPlayerCtrl* player = nullptr;
    RecordingDisplay* shown = nullptr;
    NetPlayerCtrl* copy = nullptr;
    std::vector<int> created;
    std::vector<int> effects;
    std::vector<engine::Vector3> effectPlaces;
};

// --- creation and the steps ---

TEST_F(LocalPlayerTest, CreationBindsTheMachinesAndCallsBackOnce) {
    // Both the state and the controller have to refer to the same machines that the factory handed
    // out, since two sets would drift apart.
    auto& p = Make();
    EXPECT_EQ(created, std::vector<int>{kLocalPlayerId});
    ASSERT_NE(machines->action, nullptr);
    ASSERT_NE(p.moveBehaviour(), nullptr);
    EXPECT_EQ(p.playerState().actionBehaviour(), machines->action);
    EXPECT_EQ(p.playerState().moveBehaviour(), p.moveBehaviour());
    EXPECT_EQ(p.mainPlayerState(), &p.playerState());
    ASSERT_NE(p.input(), nullptr);
    // The machine was handed the gun in use, which is the local player's own kind.
    EXPECT_EQ(action().initWeapon, p.guns().currentLocalWeapon());
    EXPECT_NE(p.guns().currentLocalWeapon(), nullptr);
}

TEST_F(LocalPlayerTest, CreationWithoutTheDataNeverCallsBack) {
    // Without values there is nothing to create from. Instantiate reports this by returning false,
    // and the callback must stay silent.
    registry->players.erase(kLocalPlayerId);
    physic = &engine::GameObject::Create("physic");
    physic->AddComponent<engine::physics::CharacterController>();
    auto& p = engine::GameObject::Create("Player7").AddComponent<LocalPlayerCtrl>(services, local);
    p.SetPhysicPlayer(*physic);
    EXPECT_FALSE(p.Instantiate(kLocalPlayerId, [this](int id) { created.push_back(id); }));
    EXPECT_TRUE(created.empty());
}

TEST_F(LocalPlayerTest, TheSharedEventsReachTheGunsTheMachineAndTheData) {
    Make();
    f.facade->SendEvent(data::PlayerData::kResetGunDataEvent);
    // One weapon for each carried gun. The reset has to reach both of them, not only the gun in
    // use.
    ASSERT_EQ(machines->weapons.size(), 2u);
    for (const auto* weapon : machines->weapons) {
        EXPECT_EQ(weapon->calls, std::vector<std::string>{"resetData"});
    }
    f.facade->SendEvent(MessageDefine::startAssault);
    f.facade->SendEvent(MessageDefine::endAssault);
    // Only the last two calls are compared, because creation has already left calls of its own on
    // the machine.
    EXPECT_EQ(std::vector<std::string>(action().calls.end() - 2, action().calls.end()),
              (std::vector<std::string>{"assault", "assaultOff"}));
    f.facade->SendEvent(MessageDefine::sightModeChanged, framework::Body(data::EAimMode::SightMode));
    EXPECT_EQ(values().aimMode, data::EAimMode::SightMode);
    values().freezeMotion = true;  // a frozen player keeps its aim mode
    f.facade->SendEvent(MessageDefine::sightModeChanged, framework::Body(data::EAimMode::NormalMode));
    EXPECT_EQ(values().aimMode, data::EAimMode::SightMode);
}

TEST_F(LocalPlayerTest, APhysicsStepBeforeAnyFrameUpdateSendsNothing) {
    auto& p = Make();
    // Calls the physics step directly, since Step would run a frame update first. The frame id
    // stays at 0 and the action machine is not updated either.
    p.EntityFixedUpdate();
    EXPECT_TRUE(f.Sent().empty());
    EXPECT_EQ(p.moveReports().frameId(), 0);
    EXPECT_TRUE(std::find(action().calls.begin(), action().calls.end(), "update") == action().calls.end());
}

TEST_F(LocalPlayerTest, AStepWithTwoShotsSendsThePingTheMoveThenBothShots) {
    Make();
    // Fires from inside the machine's update, in the middle of the physics step. The shots still
    // go out after the ping and the move, so they are held back until the move has been sent.
    action().onUpdate = [this] {
        const THitInfo none[1]{};
        f.proxy->SendFire(kLocalGunA, none, 1, {0, 1, 0}, 0);
        f.proxy->SendFire(kLocalGunA, none, 1, {0, 1, 0}, 0);
    };
    Step();
    EXPECT_EQ(SentIds(), (std::vector<int>{localIds::CSP_Ping, localIds::CSP_MoveSync, localIds::CSP_FireSync,
                                           localIds::CSP_FireSync}));
    message::CSP_Ping probe;
    ASSERT_TRUE(probe.ParseFromString(f.Sent().front().body));
    // The probe carries the same number as the move that follows it, frame 1.
    EXPECT_EQ(probe.frame(), 1);
    EXPECT_EQ(LastMove().clientframeid(), 1u);
}

TEST_F(LocalPlayerTest, TwoPhysicsStepsInOneFrameSendConsecutiveFrames) {
    auto& p = Make();
    // Pushed once for two steps. The frame update empties the queue, and the second step still
    // sends a move of its own.
    InputManager::instance()->Push(
        InputState(EInputType::JoystickChanged, TJoystickValue{engine::Vector2(0, 1)}));
    Step(2);
    EXPECT_EQ(SentIds(), (std::vector<int>{localIds::CSP_Ping, localIds::CSP_MoveSync, localIds::CSP_Ping,
                                           localIds::CSP_MoveSync}));
    // Ids rise by one per physics step and not per frame, so the second step sends frame 2.
    EXPECT_EQ(LastMove().clientframeid(), 2u);
    EXPECT_EQ(InputManager::instance()->Count(), 0);
    EXPECT_EQ(p.moveReports().frameId(), 2);
}

TEST_F(LocalPlayerTest, TheModelIsDrawnOnePhysicsStepBehindTheCapsule) {
    auto& p = Make();
    // Six frames of steady walking first, so the capsule is well under way when the two positions
    // are compared.
    for (int i = 0; i < 6; ++i) {
        InputManager::instance()->Push(
            InputState(EInputType::JoystickChanged, TJoystickValue{engine::Vector2(0, 1)}));
        Step(2);
    }
    const engine::Vector3 lastStep = physic->transform().position();
    // The stick has to be pushed again for every frame, because each frame takes the queue's
    // records out.
    InputManager::instance()->Push(
        InputState(EInputType::JoystickChanged, TJoystickValue{engine::Vector2(0, 1)}));
    // The frame update runs before the two physics steps. It therefore places the model at
    // lastStep, and the capsule then moves on without it.
    Step(2);
    EXPECT_GT(physic->transform().position().z, lastStep.z + 0.05f) << "the capsule walked on";
    EXPECT_NEAR(engine::Vector3::Distance(p.transform().position(), lastStep), 0, 1e-3f)
        << "the model shows where the capsule was before this frame's steps";
}

TEST_F(LocalPlayerTest, FrozenMotionSendsNothingAndKeepsTheFrameId) {
    auto& p = Make();
    // An ordinary step first, so the id stands at 1 and the test can tell a kept id from one that
    // never started.
    Step();
    const std::size_t sent = f.Sent().size();
    p.FreezeMotion(true);
    EXPECT_TRUE(values().freezeMotion);
    // A place the capsule could not be in. Any display update during the freeze would pull the
    // model back from it.
    p.transform().SetPosition({9, 9, 9});
    Step(2);
    EXPECT_EQ(f.Sent().size(), sent);
    EXPECT_EQ(p.moveReports().frameId(), 1);
    EXPECT_FALSE(p.moveBehaviour()->canMove());
    EXPECT_EQ(p.transform().position(), engine::Vector3(9, 9, 9)) << "the display is not placed while frozen";
}

TEST_F(LocalPlayerTest, ADeadPlayerSendsStopFramesOnlyWhileItHasHitPoints) {
    // The ids run through the whole test: 1 for the living step, 2 and 3 for the two silent steps
    // at 0 hit points, and 4 for the stop frame.
    auto& p = Make();
    Step();
    values().SetIsAlive(false);
    values().SetHp(0);
    f.Sent();
    const std::size_t before = f.Sent().size();
    Step(2);
    EXPECT_EQ(f.Sent().size(), before) << "no message at 0 hit points";
    EXPECT_EQ(p.moveReports().frameId(), 3) << "but each step uses a frame id";
    values().SetHp(5);
    // The player is still dead here. Only the hit points have changed, and that alone brings the
    // messages back.
    Step();
    EXPECT_EQ(LocalSentIds(f.Sent()).back(), localIds::CSP_MoveSync) << "a stop frame, without a ping";
    const auto stop = LastMove();
    EXPECT_EQ(stop.clientframeid(), 4u);
    // A stop frame carries no action bits, no skill, no offset and no blink, so nothing from
    // before the death is repeated.
    EXPECT_EQ(stop.actmark(), 0);
    EXPECT_EQ(stop.currentusingskillid(), 0);
    EXPECT_FLOAT_EQ(stop.offset().x(), 0);
    EXPECT_FALSE(stop.isblink());
}

TEST_F(LocalPlayerTest, ReconnectNumberingNeverGoesBack) {
    struct Case {
        std::int64_t serverLast;
        std::int64_t wantNext;
    };
    // The first move sent carries the accepted id plus two. From a local 119 the next is 121. A
    // server value of 500 is ahead and gives 502, while 100 is behind and changes nothing. The
    // largest 64-bit value is refused as out of range, so the local count goes on to 121.
    const Case cases[] = {{500, 502}, {100, 121}, {std::numeric_limits<std::int64_t>::max(), 121}};
    for (const Case& c : cases) {
        LocalPlayerCtrl& p = Make();
        // Puts the local count at 119 before the server's value arrives, so each case starts from
        // the same number.
        p.moveReports().OnUpdateFrameID(119);
        f.facade->SendEventT<std::int64_t>(app::event::names::Battle::Player::FRAME_UPDATE, c.serverLast);
        Step();
        EXPECT_EQ(LastMove().clientframeid(), static_cast<std::uint32_t>(c.wantNext)) << c.serverLast;
        // Ends this case's controller before the next one is made, so that only one is there for
        // the next case's event.
        p.Destroy();
    }
    // Of the three values only the last is refused. The one that is merely behind is ignored
    // without this line.
    EXPECT_EQ(f.log.CountContaining("out of range"), 1);
}

// The join snapshot of a battle re-entered at login comes before the world makes the controller.
TEST_F(LocalPlayerTest, ASnapshotsFrameIdFromBeforeTheControllerStillCounts) {
    // Set before Make, so no event can deliver it. The controller has to pick the number up from
    // the values, and 500 again leads to 502.
    values().lastClientFrameId = 500;
    Make();
    Step();
    EXPECT_EQ(LastMove().clientframeid(), 502u);
}

TEST_F(LocalPlayerTest, LateUpdateRunsTheSightAfterTheDisplay) {
    auto& p = Make();
    p.EntityLateUpdate();
    // The sight's call has to be the last one on its machine, after those from creation.
    EXPECT_EQ(sight().calls.back(), "late");
}

TEST_F(LocalPlayerTest, WalkingIsBarredByRescuesExecutionsAndRobotCasts) {
    SkillLook robot;
    robot.summonedId = 6;
    SkillLook grenade;
    grenade.summonedId = 1;
    // The answer is found in steps, from the skill to its summoned id and from there to the item
    // type. Skill 60 leads to row 6, a battery robot, and bars walking. Skill 61 leads to row 1, a
    // grenade, and allows it.
    tables->skills = {{60, robot}, {61, grenade}, {62, SkillLook{}}};
    SummonedRow robotRow;
    robotRow.itemType = data::battle::ESummoned::BatteryRobot;
    SummonedRow grenadeRow;
    grenadeRow.itemType = data::battle::ESummoned::Grenade;
    tables->summoned = {{6, robotRow}, {1, grenadeRow}};
    struct Case {
        EActionState state;
        int skill;
        bool canMove;
    };
    const Case cases[] = {
        {EActionState::PlaySaving, 0, false}, {EActionState::Execute, 0, false},
        {EActionState::CastSkill, 60, false}, {EActionState::CastSkill, 61, true},
        {EActionState::CastSkill, 62, true},  // a skill without a summoned row
        {EActionState::Idle, 0, true},
    };
    auto& p = Make();
    for (const Case& c : cases) {
        // The state is set directly on the machine and the controller is asked straight away, so
        // no step is needed.
        action().state = c.state;
        action().skillID = c.skill;
        EXPECT_EQ(p.currentActionCanMove(), c.canMove) << int(c.state) << " " << c.skill;
    }
}

TEST_F(LocalPlayerTest, ACastThatForbidsMovingHoldsTheWalkSpeedAtZero) {
    // Here the permission comes from the skill table's own column and not from the summoned item's
    // type as in the test above.
    data::testing::DataFixture::Load<config::TableSkill>(
        data::testing::columns::kTableSkill, R"({"id": 70, "castCanMove": 0}, {"id": 71, "castCanMove": 1})");
    struct Case {
        int skill;
        float wantSpeed;
    };
    const Case cases[] = {{70, 0.0f}, {71, 4.0f}};
    // One controller serves both cases, so the second also shows that the speed returns from 0 to
    // the gun's 4 once the cast allows moving.
    auto& p = Make();
    for (const Case& c : cases) {
        action().state = EActionState::CastSkill;
        action().usingSkill = true;
        action().skillID = c.skill;
        Step();
        EXPECT_FLOAT_EQ(p.moveBehaviour()->moveData().moveMaxSpeed, c.wantSpeed) << c.skill;
    }
}

// The roll's clip paces its speed: the roll speed times the clip's factor, which falls to 0.
TEST_F(LocalPlayerTest, ARollRunsAtTheRollSpeedTimesItsClipsFactor) {
    auto& p = Make();
    p.moveBehaviour()->SetRollDirection(engine::Vector2(0, 1));
    action().rollMove = true;
    // One step per factor has to be enough: the speed follows the clip at once, down to a full
    // stop at 0, and does not ease towards it.
    for (const float factor : {1.0f, 0.4f, 0.0f}) {
        shown->rollSpeedFactor = factor;
        Step();
        EXPECT_NEAR(p.moveBehaviour()->moveSpeed(), PlayerConfig::playerRollSpeed * factor, 1e-3f) << factor;
    }
}
TEST_F(LocalPlayerTest, AimModeRequestsGoToTheSightMachine) {
    auto& p = Make();
    p.UIChangeAimMode(data::EAimMode::None);
    p.UIChangeAimMode(data::EAimMode::NormalMode);
    p.UIChangeAimMode(data::EAimMode::SightMode);
    p.UIChangeAimMode(data::EAimMode::Keep);
    // Creation leaves "init". None cancels a change, the normal mode exits the sight and the sight
    // mode enters it. Keep adds nothing, so four requests give three calls.
    const std::vector<std::string> want{"init", "cancelChange", "exitSight", "enterSight"};
    EXPECT_EQ(sight().calls, want);
}

TEST_F(LocalPlayerTest, TheStatesMovesWaitForTheMovementAndStandOnlyASquattingPlayer) {
    // Not made yet: no movement, so nothing for the states and handlers to move.
    auto& waiting = engine::GameObject::Create("Waiting").AddComponent<LocalPlayerCtrl>(services, local);
    EXPECT_EQ(waiting.moves(), nullptr);
    // Neither call may fail or do anything while there is no movement to act on.
    waiting.ChangeStandStype();
    waiting.UIJump();

    auto& p = Make();
    ASSERT_NE(p.moves(), nullptr);
    // This asks for standing and is not a toggle. On a standing player it must change nothing,
    // while ChangeStandStype switches between the two.
    p.moves()->SetStandMove();
    EXPECT_FALSE(p.isSquat()) << "a standing player stays standing";
    p.ChangeStandStype();
    ASSERT_TRUE(p.isSquat());
    p.moves()->SetStandMove();
    EXPECT_FALSE(p.isSquat());
}

// --- server corrections ---

TEST_F(LocalPlayerTest, PullThenHookPlaceTheCapsuleAndMarkItHooked) {
    auto& p = Make();
    Step();
    const engine::Quaternion before = physic->transform().rotation();
    const engine::Quaternion turned = engine::Quaternion::Euler(0, 90, 0);
    // Both bits travel in one frame. The pull places the body, and the hook turns it and marks the
    // player as hooked.
    auto frame = ServerFrame(PackMsgOffset::PullPlayer | PackMsgOffset::HookPlayer, {2, 0.02f, 3}, turned);
    Relay(*frame);
    EXPECT_NEAR(engine::Vector3::Distance(physic->transform().position(), {2, 0.02f, 3}), 0, 0.05f);
    EXPECT_TRUE(values().isHooked);
    EXPECT_NEAR(engine::Quaternion::Angle(physic->transform().rotation(), turned), 0, 0.1f);
    // Makes sure that the body did not already face the target direction, which would let the
    // check above pass without any turn.
    EXPECT_GT(engine::Quaternion::Angle(before, turned), 1);
    // The walking ban is checked after another step, with the hooked flag already set by the
    // relayed frame.
    Step();
    EXPECT_FALSE(p.moveBehaviour()->canMove()) << "hooked players do not walk";

    Relay(*ServerFrame(0, {2, 0.02f, 3}, turned));
    EXPECT_FALSE(values().isHooked) << "a frame without the hook bit clears it";
}

// Three bad targets, two kinds of log line: a position that is not a number and one that is too
// far away are refused, while a frame without a position gets its own line. None of them may move
// the body.
TEST_F(LocalPlayerTest, BadServerTargetsAreRefusedAndNeverPlaced) {
    Make();
    Step();
    const engine::Vector3 at = physic->transform().position();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Relay(*ServerFrame(PackMsgOffset::PullPlayer, {nan, 0, 0}, engine::Quaternion::identity()));
    Relay(*ServerFrame(PackMsgOffset::PullPlayer, {5000, 0, 0}, engine::Quaternion::identity()));
    PlayerMoveFrame noPosition;
    noPosition.actMark = PackMsgOffset::PullPlayer;
    Relay(noPosition);
    // Compared exactly and with no tolerance, since even a slight shift would mean a target was
    // partly applied.
    EXPECT_EQ(physic->transform().position(), at);
    EXPECT_EQ(f.log.CountContaining("refused"), 2);
    EXPECT_EQ(f.log.CountContaining("without a position"), 1);
}

// --- respawn, death, hits ---

TEST_F(LocalPlayerTest, ResetPlaysThePoseTheDeathFlagAndTheDataCallFor) {
    struct Case {
        bool resetDead;
        bool dataAlive;
        std::vector<std::string> poses;
    };
    // Without the death flag the player stands. With the flag, the death pose plays only if the
    // data still says alive; data that already says dead needs no pose at all.
    const Case cases[] = {{false, true, {"stand"}}, {true, false, {}}, {true, true, {"die"}}};
    float x = 0;
    for (const Case& c : cases) {
        auto& p = Make();
        values().SetIsAlive(c.dataAlive);
        // Remembers where the display's calls stood, so that poses from creation are not counted
        // for the reset.
        const std::size_t from = shown->calls.size();
        // Each case is born apart: the capsules of the cases before are not destroyed yet.
        x += 3;
        const engine::Vector3 born(x, 0.02f, 4);
        p.Reset(born, {0, 0, -1}, 100, 100, 0, 0, 0, kLocalGunB, c.resetDead, false);
        std::vector<std::string> poses;
        for (const auto& call : shown->Since(from)) {
            if (call == "stand" || call == "die") {
                poses.push_back(call);
            }
        }
        EXPECT_EQ(poses, c.poses) << c.resetDead << c.dataAlive;
        // A small tolerance is allowed because the controller may settle the body slightly against
        // the ground.
        EXPECT_NEAR(engine::Vector3::Distance(physic->transform().position(), born), 0, 0.05f);
        // The whole history is the born pose: the display does not glide from the place of death.
        engine::Vector3 position;
        engine::Quaternion rotation;
        engine::Vector3 velocity;
        p.moveBehaviour()->GetDisplayState(position, rotation, velocity, 0);
        EXPECT_NEAR(engine::Vector3::Distance(position, born), 0, 0.05f);
        // The reset also takes the gun it is given, so the second gun is in use although the
        // values started with the first.
        EXPECT_EQ(values().currentUseGunID, kLocalGunB);
        EXPECT_EQ(action().calls.back(), "reset");
        p.Destroy();
    }
}

TEST_F(LocalPlayerTest, AHitDuringTheReplayGoesToTheCopyOnly) {
    auto& p = Make();
    // Created after the controller, which finds it anyway because the world looks through the
    // fixture's pointer each time.
    copy = &engine::GameObject::Create("copy").AddComponent<NetPlayerCtrl>(services);
    f.session.replay()->Play();
    const std::size_t displayCalls = shown->calls.size();
    const std::size_t actionCalls = action().calls.size();
    // While the replay runs, the hit is noted in lastFrameBeHited, but the display, the action
    // machine and the hurt effect stay untouched.
    p.BeHited(8, false, EHitPart::Body, {1, 0, 0}, 1, 1, 0, {0, 1, 0}, {0, 0, -1}, HitTypeEnum::player);
    EXPECT_TRUE(p.lastFrameBeHited);
    EXPECT_EQ(shown->calls.size(), displayCalls);
    EXPECT_EQ(action().calls.size(), actionCalls);
    EXPECT_TRUE(std::find(effects.begin(), effects.end(), LocalHitEffects::kHurtEffectID) == effects.end());

    f.session.replay()->Stop();
    // The same hit once more, so the only difference is that the replay has stopped. Now the
    // machine, the sight, the effect and the shake all respond.
    p.BeHited(8, false, EHitPart::Body, {1, 0, 0}, 1, 1, 0, {0, 1, 0}, {0, 0, -1}, HitTypeEnum::player);
    EXPECT_EQ(action().calls.back(), "hit 2");
    EXPECT_EQ(sight().calls.back(), "hit 8");
    EXPECT_EQ(effects.back(), LocalHitEffects::kHurtEffectID);
    // Off the body along the hit normal by the constant table's distance.
    EXPECT_EQ(effectPlaces.back(), engine::Vector3(0, 1, -0.25f));
    EXPECT_EQ(shown->calls.back(), "shake 8");
}

TEST_F(LocalPlayerTest, DeathTracesTheKillerAndReviveClearsTheQueue) {
    auto& p = Make();
    // No killer object is passed, and the sight then traces the player itself.
    p.BeDead(KillType::Body, KillWay::killByGun, {0, 0, 1}, nullptr, {}, 0, -1, -1);
    EXPECT_EQ(sight().calls.back(), "trace self");
    EXPECT_EQ(action().calls.back(), "hideShadow");
    // Queued after the death, so the revive has to drop it. Otherwise the revived player would act
    // on a stale stick.
    InputManager::instance()->Push(
        InputState(EInputType::JoystickChanged, TJoystickValue{engine::Vector2(0, 1)}));
    message::SCP_PlayerRevive revive;
    revive.set_playerid(kLocalPlayerId);
    p.Revive(revive);
    EXPECT_EQ(InputManager::instance()->Count(), 0);
    // Searched for anywhere in the list, because the revive may leave other sight calls after it.
    EXPECT_NE(std::find(sight().calls.begin(), sight().calls.end(), "clearTrace"), sight().calls.end());
}

// --- guns and skills ---

TEST_F(LocalPlayerTest, DeletingTheGunInUseWhileAimingForcesIdleThenDrawsTheOther) {
    auto& p = Make();
    action().state = EActionState::Aim;
    p.DelGun(kLocalGunA, kLocalGunB);
    const auto& calls = action().calls;
    const auto idle =
        std::find(calls.begin(), calls.end(), "force " + std::to_string(int(EActionState::Idle)));
    ASSERT_NE(idle, calls.end());
    // The search starts from the forced idle, so a draw-out that came before it would not count.
    // The order is part of the test.
    EXPECT_NE(std::find(idle, calls.end(), "drawout"), calls.end());
    EXPECT_EQ(p.guns().nextWeaponKey, kLocalGunB);
    // Deleting the gun only names the next one. The gun in use changes with this call, which the
    // test makes itself in place of the draw-out.
    p.guns().ChangeGunModelAndData(kLocalGunB);
    EXPECT_EQ(values().currentUseGunID, kLocalGunB);
}

TEST_F(LocalPlayerTest, OnlyAHeldSkillLeavingItsCastTypeIsCancelled) {
    using data::battle::SkillCastType;
    SkillLook held;
    held.id = 40;
    held.buttonType = 2;
    SkillLook tapped = held;
    tapped.id = 41;
    tapped.buttonType = 1;
    tables->skills = {{40, held}, {41, tapped}};
    struct Case {
        int skill;
        SkillCastType from;
        SkillCastType to;
        bool cancels;
    };
    // A cancel needs all three: a held skill, a cast type that is continuous or active, and a
    // different type to go to. Leaving the normal type cancels nothing, nor does staying in the
    // same type or a tapped skill.
    const Case cases[] = {
        {40, SkillCastType::skill_continuous, SkillCastType::skill_normal, true},
        {40, SkillCastType::skill_active, SkillCastType::skill_normal, true},
        {40, SkillCastType::skill_normal, SkillCastType::skill_active, false},
        {40, SkillCastType::skill_continuous, SkillCastType::skill_continuous, false},
        {41, SkillCastType::skill_continuous, SkillCastType::skill_normal, false},
    };
    auto& p = Make();
    for (const Case& c : cases) {
        message::SlotInfo slot;
        slot.set_slotid(1);
        slot.set_skillid(c.skill);
        values().SetSlotInfo(slot, 0);
        // Sets the starting type directly on the slot, so that only the call under test can
        // trigger a cancel.
        values().GetSlotInfo(1)->SetCdSkillCastType(c.from);
        action().state = EActionState::HoldSkill;
        action().skillID = c.skill;
        action().usingSkill = true;
        // Clears what earlier cases recorded, since the check looks for a draw-out anywhere in the
        // list.
        action().calls.clear();
        p.weapons().SetSkillCastType(1, c.to, 0, 0);
        const bool cancelled =
            std::find(action().calls.begin(), action().calls.end(), "drawout") != action().calls.end();
        EXPECT_EQ(cancelled, c.cancels) << c.skill << " " << int(c.from) << "->" << int(c.to);
        // The slot takes the new type in every case, whether or not the skill was cancelled.
        EXPECT_EQ(values().GetSlotInfo(1)->skillCastType(), c.to);
    }
}

TEST_F(LocalPlayerTest, SummonedHitPointsGrowWithTheNamedAttribute) {
    auto& p = Make();
    values().SetMaxHP(1000);
    values().SetMaxShield(200);
    struct Case {
        const char* base;
        float want;
    };
    // The fixed 100 grows by half of the named attribute: 100 + 0.5 × 1000 = 600, 100 + 0.5 × 200
    // = 200, and for both together 100 + 0.5 × 1200 = 700. A name that is not known adds nothing,
    // the same as "none".
    const Case cases[] = {{"heroMaxHp", 600},
                          {"heroMaxShield", 200},
                          {"heroMaxHpAndShield", 700},
                          {"none", 100},
                          {"unknown", 100}};
    for (const Case& c : cases) {
        SummonedRow row;
        row.maxHpFixed = 100;
        row.maxHpMultiplier = 0.5f;
        row.maxHpBaseAttribute = c.base;
        EXPECT_FLOAT_EQ(p.weapons().GetSummonedMaxHp(row), c.want) << c.base;
    }
    // Answers only for the install effect's name, so the doubled result also proves which effect
    // was asked for.
    world->buffResult = [](const std::string& name, float value) -> std::optional<float> {
        return name == LocalPlayerWeapons::kSummonedInstallHpEffect ? std::optional<float>(value * 2)
                                                                    : std::nullopt;
    };
    SummonedRow row;
    row.maxHpFixed = 100;
    // No attribute is named in this row, so the base is the fixed 100 and the buff doubles it.
    EXPECT_FLOAT_EQ(p.weapons().GetSummonedMaxHp(row), 200);
}

TEST_F(LocalPlayerTest, ThrowExplodeEndsAtOnceWithoutItsRows) {
    auto& p = Make();
    // Skill 99 has no row, so the task is over at its first step and never reaches the delay.
    auto task = p.weapons().ThrowExplode(99, 1, 0.5f);
    EXPECT_FALSE(task->Step());
    SkillLook skill;
    skill.summonedId = 5;
    tables->skills[50] = skill;
    SummonedRow mine;
    mine.id = 5;
    mine.itemType = data::battle::ESummoned::Mine;
    tables->summoned[5] = mine;
    // The same call with both rows present. Its first step reports that there is more to do, as
    // half a second has not passed.
    auto waiting = p.weapons().ThrowExplode(50, 1, 0.5f);
    EXPECT_TRUE(waiting->Step()) << "waits the delay";
    EXPECT_EQ(p.weapons().GetSkillSummonedType(50), static_cast<int>(data::battle::ESummoned::Mine));
    // An unknown skill gives 0 and not an error.
    EXPECT_EQ(p.weapons().GetSkillSummonedType(99), 0);
}

// --- pick-weapon drops, outlines, energy, shakes ---

TEST_F(LocalPlayerTest, ThePickRadiusIsInclusiveAndTheHeightStrict) {
    auto& p = Make();
    p.transform().SetPosition({0, 0, 0});
    // A reach of 2 across and 1 in height. A drop at distance 2 is still in, one at 2.01 is out,
    // and one at height 1 is already out while 0.9 is in.
    world->pickReach = PickWeaponReach{2, 1};
    // The camera stands half a metre behind the player and looks along +z. The drop at z = −1 is
    // within the radius but behind the camera, so it is out.
    world->camera = LocalCameraView{{0, 1, -0.5f}, {0, 0, 1}, 60};
    shown->head = {0, 1.7f, 0};
    struct Case {
        engine::Vector3 at;
        bool in;
    };
    const Case cases[] = {
        {{0, 0, 2}, true},                            // exactly the radius
        {{0, 0, 2.01f}, false},                       // just outside
        {{0, 1, 1}, false},                           // exactly the height offset above
        {{0, 0.9f, 1}, true},   {{0, 0, -1}, false},  // behind the camera
    };
    for (const Case& c : cases) {
        EXPECT_EQ(p.weapons().SuppliesItemInRadius({1, LocalPlayerWeapons::kWeaponDropType, c.at}), c.in)
            << c.at.x << "," << c.at.y << "," << c.at.z;
    }
    // The nearest item, at 0.5, is not a weapon and must be passed over. Of the two weapons left,
    // the one at 1.2 wins over the one at 1.8, although it comes last in the list.
    world->weaponDrops = [](std::vector<WeaponDropSpot>& out) {
        out.push_back({11, LocalPlayerWeapons::kWeaponDropType, {0, 0.3f, 1.8f}});
        out.push_back({12, 3, {0, 0.3f, 0.5f}});  // not a weapon
        out.push_back({13, LocalPlayerWeapons::kWeaponDropType, {0, 0.3f, 1.2f}});
    };
    EXPECT_EQ(p.weapons().GetPickWeaponDropItemID(), 13);
    world->weaponDrops = nullptr;
    // With no drops around, −1 stands for no item.
    EXPECT_EQ(p.weapons().GetPickWeaponDropItemID(), -1);
}

TEST_F(LocalPlayerTest, TheOutlineRendererFollowsWhetherAnyOutlineIsCounted) {
    auto& p = Make();
    int switches = 0;
    bool rendererOn = false;
    world->outlineRenderer = [&](bool on) {
        ++switches;
        rendererOn = on;
    };
    // The calls take the count through 1, 2, 1, 0 and 1. The renderer and the occluder switch only
    // when the count leaves 0 or returns to it.
    p.weapons().UpdateHighlightNum(true);
    p.weapons().UpdateHighlightNum(true);
    EXPECT_EQ(switches, 1) << "a second outline switches nothing";
    p.weapons().UpdateHighlightNum(false);
    EXPECT_TRUE(rendererOn);
    ASSERT_NE(p.weapons().cacheHighlighterOccluder(), nullptr);
    EXPECT_TRUE(p.weapons().cacheHighlighterOccluder()->enabled());
    p.weapons().UpdateHighlightNum(false);
    EXPECT_FALSE(rendererOn);
    EXPECT_FALSE(p.weapons().cacheHighlighterOccluder()->enabled());
    // Turning an outline on again after the count reached 0 has to enable the occluder as well as
    // the renderer.
    p.weapons().UpdateHighlightNum(true);
    EXPECT_TRUE(rendererOn);
    EXPECT_TRUE(p.weapons().cacheHighlighterOccluder()->enabled());
}

TEST_F(LocalPlayerTest, EnergyIsTakenOnlyWhileTheFlagIsSet) {
    auto& p = Make();
    p.EnergyChange(30);
    p.weapons().SetUpdateEnergyFlag(false);
    // Dropped, not kept for later: the energy is still 30 afterwards.
    p.EnergyChange(80);
    EXPECT_FLOAT_EQ(values().currentEnergy(), 30);
    // The reset sets the flag again. Without that, the player would take no energy after a
    // respawn.
    p.Reset({0, 0.02f, 0}, {0, 0, 1}, 100, 100, 0, 0, 0, kLocalGunA, false, false);
    p.EnergyChange(80);
    EXPECT_FLOAT_EQ(values().currentEnergy(), 80);
}

TEST_F(LocalPlayerTest, TheHurtShakeFollowsTheSideTheShotCameFrom) {
    auto& p = Make();
    // Facing +z puts the player's right at +x, which fixes the sides in the cases below.
    p.transform().SetRotation(engine::Quaternion::identity());
    struct Case {
        int count;
        engine::Vector3 fireDir;
        const char* want;
    };
    // A shot travelling to the right gives shake 1, one to the left gives 0, and one along the
    // view has no side and gives 2. A count of 0 gives no shake at all.
    const Case cases[] = {
        {1, {1, 0, 0}, "shake 1"},
        {1, {-1, 0, 0}, "shake 0"},
        {1, {0, 0, 1}, "shake 2"},  // straight ahead: dot 0
        {0, {1, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        const std::size_t from = shown->calls.size();
        p.PlayHurtCameraShake(c.count, c.fireDir, 1);
        const auto calls = shown->Since(from);
        if (c.want == nullptr) {
            EXPECT_TRUE(calls.empty());
        } else {
            EXPECT_EQ(calls, std::vector<std::string>{c.want});
        }
    }
}

// --- the server's weapon changes ---

TEST_F(LocalPlayerTest, ARiotShieldSwitchTakesTheGunAtOnceAndLaterSwitchesGoToIt) {
    auto& p = Make();
    // The message names the player only by id, so the player has to be in the world for the
    // operation to find it.
    f.world->AddPlayer(kLocalPlayerId, &p);
    int finished = 0;
    framework::CommonEventObserver observer;
    observer.Register(framework::DispatchableKey(MessageDefine::switchWeaponFinished),
                      framework::Callback<>([&finished] { ++finished; }));
    // Marks the end of the calls from creation, so that only those caused by the switch are
    // searched for a draw-out.
    const std::size_t before = action().calls.size();
    message::SCP_ChangeWeapon change;
    change.set_playerid(kLocalPlayerId);
    change.set_changetype(message::CustomEnum::weapon_change_by_riotShield);
    change.set_useweaponkey(kLocalGunB);
    SC_ChangeWeapon op(f.facade->context(), {});
    op.SetMessage(std::make_shared<message::SCP_ChangeWeapon>(change), 0);
    op.ProcessMsg();
    EXPECT_EQ(values().currentUseGunID, kLocalGunB);
    // The next weapon has to follow as well. If it still named the old gun, a later switch would
    // go back to that one.
    EXPECT_EQ(p.guns().nextWeaponKey, kLocalGunB);
    // A shield switch plays no draw-out that could report the end, so the finished event has to
    // come from the switch itself, exactly once.
    EXPECT_EQ(finished, 1);
    const std::vector<std::string> calls(action().calls.begin() + static_cast<long>(before),
                                         action().calls.end());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "drawout"), 0) << "no draw-out for a shield switch";
}

}  // namespace
}  // namespace kestrow::battle::testing
