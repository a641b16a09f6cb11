// The summoned kinds on real players in a world: the factory's class for each row, mines (their
// flight behind the playback delay, their beeps and warnings, their pop-up and visibility),
// grenades' and rockets' contacts and flight time, turret robots and drones following the
// server's frames, and seeker mines' launch, forecast frames and caution marks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SCP_BatteryRobotMoveSync.pb.h"
#include "app/util/Utility.h"
#include "battle/combat/BatteryRobotBehaviour.h"
#include "battle/combat/BatteryRobotMoveFrameManager.h"
#include "battle/combat/GrenadeBehaviour.h"
#include "battle/combat/InstructmentBehaviour.h"
#include "battle/combat/MineBehaviour.h"
#include "battle/combat/PathfindingMineBehaviour.h"
#include "battle/combat/RPGBehaviour.h"
#include "battle/combat/SC_BatteryRobotMoveSync.h"
#include "battle/combat/SummonedFactory.h"
#include "battle/combat/SummonedWorld.h"
#include "battle/player/PlayerFactory.h"
#include "battle/session/ReplayManager.h"
#include "battle/session/RoomFrameMgr.h"
#include "engine/Engine.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Renderer.h"
#include "tests/battle/BattleFakes.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/support/FixedFrameTime.h"

namespace kestrow::battle::testing {
namespace {

using data::battle::ESummoned;
using data::battle::ESummonedState;
using engine::Vector3;

// The first three are player ids, the rest summoned rows. Row uses an id for the motion row too
// and builds the prefab path from it, as in summoned/101, so changing one means changing the
// matching template in SetUp.
constexpr int kKindsOwner = 7;
constexpr int kKindsEnemy = 8;
constexpr int kKindsFriend = 9;
constexpr int kKindsGrenade = 101;
constexpr int kKindsStickyGrenade = 102;
constexpr int kKindsMine = 201;
constexpr int kKindsRocket = 401;
constexpr int kKindsInstrument = 501;
constexpr int kKindsRobot = 601;
constexpr int kKindsSeeker = 701;
constexpr int kKindsDrone = 901;

// Builds a battle on fake assets and records its effects and sounds. Several clocks matter:
// serverTime drives flights, pop-ups and frame playback, realtime drives beeps and the rocket's
// flight time, and the engine clock moves in Frame. A test that moves one by hand leaves the
// others where they are.
class SummonedKindsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No playback delay unless a test sets one.
        serverTime = 20;
        p.clockEdge->delay = 0.0f;
        // The reduce factors are the share of speed lost: 0.6 against a player leaves 0.4, and 0.4
        // against anything else leaves 0.6.
        Row(kKindsGrenade, ESummoned::Grenade, [](auto& s, auto& m) {
            s.stayTime = 3000;
            m.type = 1;
            m.speedReduceFactorHitPlayer = 0.6f;
            m.speedReduceFactorHitOther = 0.4f;
            m.gravityFactor = 1;
        });
        Row(kKindsStickyGrenade, ESummoned::Grenade, [](auto&, auto& m) { m.type = 2; });
        // Equal shortest and longest flight times fix the flight at 1 s whatever the distance. The
        // work radius of 5 enters the gap between beeps, and the trigger time of 500 ms is the
        // length of the pop-up.
        Row(kKindsMine, ESummoned::Mine, [](auto& s, auto&) {
            s.installMinFlyTime = 1000;
            s.installMaxFlyTime = 1000;
            s.workRadius = 5;
            s.triggerTime = 500;
        });
        Row(kKindsRocket, ESummoned::RPG, [](auto& s, auto& m) {
            s.stayTime = 3000;
            m.type = 2;
        });
        Row(kKindsInstrument, ESummoned::Instrument, [](auto& s, auto&) {
            s.installMinFlyTime = 1000;
            s.installMaxFlyTime = 1000;
        });
        Row(kKindsRobot, ESummoned::BatteryRobot, [](auto& s, auto&) { s.workRadius = 15; });
        Row(kKindsSeeker, ESummoned::PathfindingMine, [](auto& s, auto&) {
            s.createPosOffset = {0, 1, 0};
            s.installMinFlyTime = 300;
            s.installMaxFlyTime = 300;
        });
        Row(kKindsDrone, ESummoned::UAV, [](auto& s, auto&) {
            s.flySpeed = 6;
            s.workRadius = 12;
        });

        for (const char* path : {"summoned/101", "summoned/102", "summoned/401"}) {
            engine::GameObject& body = assets->AddTemplate(path);
            body.AddComponent<engine::physics::Rigidbody>();
            body.AddComponent<engine::physics::SphereCollider>();
        }
        engine::GameObject& mine = assets->AddTemplate("summoned/201");
        mine.AddComponent<engine::rendering::MeshRenderer>();
        mine.AddComponent<engine::physics::BoxCollider>();
        assets->AddTemplate("summoned/501").AddComponent<engine::physics::BoxCollider>();
        // The nesting matters: turning the plate carries the barrel and the muzzle point with it.
        // The muzzle sits 1 above the barrel's origin in the barrel's own space.
        for (const char* path : {"summoned/601", "summoned/901"}) {
            engine::GameObject& robot = assets->AddTemplate(path);
            engine::GameObject& plate = engine::GameObject::Create("Bone_plate", &robot.transform());
            engine::GameObject& barrel = engine::GameObject::Create("Bone_barrel", &plate.transform());
            engine::GameObject::Create("fire_trans", &barrel.transform())
                .transform()
                .SetLocalPosition({0, 1, 0});
        }
        engine::GameObject& seeker = assets->AddTemplate("summoned/701");
        engine::GameObject::Create("root", &seeker.transform());

        auto services = std::make_shared<SummonedServices>();
        services->client = framework::GameFacade::instance()->context();
        services->tables = p.tables;
        services->battle = p.battle->Handle();
        // The frame times read realtime through this pointer, so a test moves that clock by
        // writing the member. realtime is declared before frameTimes and therefore outlives it.
        frameTimes.times().realtime = &realtime;
        // Delivers the effect inside the call, so a behaviour has its particle object as soon as
        // it asks and tests can check it without waiting for a load.
        services->playEffect = [this](int id, engine::Transform& parent,
                                      std::function<void(engine::GameObject*)> delivered) {
            engine::GameObject& effect = engine::GameObject::Create("Effect" + std::to_string(id), &parent);
            effect.AddComponent<engine::effects::ParticleSystem>();
            effects.push_back(id);
            delivered(&effect);
        };
        services->releaseEffect = [this](int id, engine::GameObject&) { released.push_back(id); };
        services->playSound = [this](int id, const Vector3&) { sounds.emplace_back(id, realtime); };
        // The world is fetched through a lambda because it does not exist yet at this point; a
        // copy of the pointer taken now would stay null.
        p.setup->summoned = std::make_shared<SummonedWorld>([this] { return world.get(); }, assets, services);

        BattleSceneServices worldServices;
        worldServices.playerFactory = std::make_unique<PlayerFactory>(assets, p.services);
        worldServices.playerData = p.registry;
        worldServices.assets = assets;
        world = std::make_shared<BattleSceneProxy>(std::move(worldServices));
        framework::GameFacade::instance()->RegisterProxy(world);
        // The queue and the world refer to each other, and the maker is what lets the queue create
        // frame managers for items; the manager counts in the tests depend on it.
        queue->SetWorld(world);
        world->SetRoomFrameMgr(queue);
        queue->SetItemFrameManagerMaker(&MakeItemFrameManager);
    }
    // The facade outlives the fixture, so a proxy left registered would carry this battle into the
    // next test.
    void TearDown() override { framework::GameFacade::instance()->UnRegisterProxy<BattleSceneProxy>(); }

    template <class Fill>
    void Row(int id, ESummoned type, Fill fill) {
        auto summoned = std::make_shared<config::TableSummoned>();
        summoned->id = id;
        summoned->itemType = static_cast<int>(type);
        summoned->motionId = id;
        auto motion = std::make_shared<config::TableMotion>();
        motion->id = id;
        motion->prefabPath = "summoned/" + std::to_string(id);
        // Has to run before From, since the two pointers are moved away there. Fields that fill
        // does not set keep their defaults.
        fill(*summoned, *motion);
        p.tables->summoned[id] = SummonedRow::From(std::move(summoned), std::move(motion));
    }
    NetPlayerCtrl& Player(int id, data::ECamp camp, bool main = false) {
        NetPlayerCtrl& player = p.Make(id, camp, main);
        // Being in the world is what lets objects find the player: the beep test ends the enemy's
        // effect by taking it out of the world again.
        world->AddPlayer(id, &player);
        return player;
    }
    // The object `uid` of `owner` as its creation makes it: the owner's own throw for the local
    // player, the positioned throw from the start pose for anyone else.
    template <class T>
    T* Make(PlayerCtrlBase& owner, int row, int uid, const Vector3& start = {}, const Vector3& install = {},
            ESummonedState state = ESummonedState::notActive) {
        // The object is created at the current serverTime, so a test measures its flight from this
        // call. The cast gives null both when no controller is found under uid and when it has
        // another class, so callers assert on the result before using it.
        SummonedPlacement placement;
        placement.startPosition = start;
        placement.installPosition = install;
        owner.summonedItems().InstantiateSummonedItem(serverTime, 10000, true, row, uid, 100.0f, placement, 1,
                                                      2, state, false);
        return dynamic_cast<T*>(world->GetSummonedController(uid));
    }
    // All clocks move before anything updates, so the engine's frame and the world see the same
    // moment. The entities come last, after the engine's own frame.
    void Frame(float seconds) {
        serverTime += seconds;
        realtime += seconds;
        p.fixture.engine().clock().Advance(seconds);
        engine::Engine::Current().Frame();
        world->UpdateEntities();
    }
    // Plays a state update from the server in which time, state, position and visibility can vary
    // and the rotation is the identity. The tests leave force at false, so repeating a state
    // counts as no change of state.
    static void Status(MotionItemBehaviour& object, float at, ESummonedState state,
                       const Vector3& position = {}, bool visible = true, bool force = false) {
        object.UpdateState(at, visible, 10000, position, engine::Quaternion::identity(), state, 100000,
                           100000, 0, 0, true, force);
    }
    std::vector<float> BeepTimes() const {
        std::vector<float> times;
        for (const auto& [id, at] : sounds) {
            if (id == 10) {
                times.push_back(at);
            }
        }
        return times;
    }

    // Has to stay ahead of the members that use it: serverTime is a reference into it, and replay
    // and queue are taken from its session. Members are initialised in the order they are
    // declared.
    PlayerFixture p;
    std::shared_ptr<FakeAssets> assets = std::make_shared<FakeAssets>();
    // The battle clock of the players and their objects.
    float& serverTime = p.serverTime;
    float realtime = 100;
    kestrow::testing::FrameTimeScope frameTimes{*framework::GameFacade::instance()};
    std::vector<int> effects;
    std::vector<int> released;
    std::vector<std::pair<int, float>> sounds;
    std::shared_ptr<BattleSceneProxy> world;
    std::shared_ptr<ReplayManager> replay = p.session.replay();
    std::shared_ptr<RoomFrameMgr> queue = p.session.queue();
};

// The item type chooses the class, and for a battery robot the work type chooses further: 0 and 4
// both give the plain shooter. The drone's row has work type 2, the discharging robot's, and still
// has to come out as a UAVBehaviour.
TEST_F(SummonedKindsTest, TheFactoryGivesEachRowItsClass) {
    struct Case {
        ESummoned itemType;
        int workType;
        bool (*is)(SummonedBehaviourBase*);
    };
    const Case cases[] = {
        {ESummoned::BatteryRobot, 0,
         [](SummonedBehaviourBase* b) {
             // A dynamic_cast also accepts derived classes, so the second cast is needed to tell
             // the plain shooter from the discharging robot.
             return dynamic_cast<BatteryRobotShootBehaviour*>(b) != nullptr &&
                    dynamic_cast<BatteryRobotDischargingBehaviour*>(b) == nullptr;
         }},
        {ESummoned::BatteryRobot, 4,
         [](SummonedBehaviourBase* b) {
             return dynamic_cast<BatteryRobotShootBehaviour*>(b) != nullptr &&
                    dynamic_cast<BatteryRobotDischargingBehaviour*>(b) == nullptr;
         }},
        {ESummoned::BatteryRobot, 1,
         [](SummonedBehaviourBase* b) { return dynamic_cast<BatteryRobotSpoutFlames*>(b) != nullptr; }},
        {ESummoned::BatteryRobot, 2,
         [](SummonedBehaviourBase* b) {
             return dynamic_cast<BatteryRobotDischargingBehaviour*>(b) != nullptr;
         }},
        {ESummoned::BatteryRobot, 3,
         [](SummonedBehaviourBase* b) { return dynamic_cast<BatteryRobotFireSummoned*>(b) != nullptr; }},
        {ESummoned::UAV, 2,
         [](SummonedBehaviourBase* b) { return dynamic_cast<UAVBehaviour*>(b) != nullptr; }},
        {ESummoned::Grenade, 0,
         [](SummonedBehaviourBase* b) { return dynamic_cast<GrenadeBehaviour*>(b) != nullptr; }},
        {ESummoned::Mine, 0,
         [](SummonedBehaviourBase* b) {
             return dynamic_cast<MineBehaviour*>(b) != nullptr && b->parabolMove.hasData();
         }},
        {ESummoned::RPG, 0,
         [](SummonedBehaviourBase* b) {
             return dynamic_cast<RPGBehaviour*>(b) != nullptr && b->skillID == 0;
         }},
        {ESummoned::FlyKnife, 0,
         [](SummonedBehaviourBase* b) {
             // The 5 passed last to the factory has to reach the knife's skillID, while the
             // rocket's above stays 0.
             return dynamic_cast<FlyKnifeBehaviour*>(b) != nullptr && b->skillID == 5;
         }},
        {ESummoned::FireSea, 0,
         [](SummonedBehaviourBase* b) { return dynamic_cast<FireSeaBehaviour*>(b) != nullptr; }},
        {ESummoned::Instrument, 0,
         [](SummonedBehaviourBase* b) { return dynamic_cast<InstructmentBehaviour*>(b) != nullptr; }},
        {ESummoned::PathfindingMine, 0,
         [](SummonedBehaviourBase* b) { return dynamic_cast<PathfindingMineBehaviour*>(b) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.itemType) * 10 + c.workType);
        auto summoned = std::make_shared<config::TableSummoned>();
        summoned->itemType = static_cast<int>(c.itemType);
        summoned->workType = c.workType;
        const SummonedRow row = SummonedRow::From(summoned, std::make_shared<config::TableMotion>());
        engine::GameObject& model = engine::GameObject::Create("Model");
        SummonedBehaviourBase* made = SummonedFactory::GetSummonedBehaviour(
            row, c.itemType, nullptr, model, engine::Quaternion::identity(), {}, {1, 0, 0},
            engine::Quaternion::identity(), 5);
        // A null result fails here without a crash: the cast gives null, and && stops before a
        // member is read.
        EXPECT_TRUE(c.is(made));
    }
}

TEST_F(SummonedKindsTest, AMineFliesBehindThePlaybackDelayUnlessItIsTheLocalPlayersOwn) {
    NetPlayerCtrl& owner = Player(kKindsOwner, data::ECamp::TeamA, true);
    NetPlayerCtrl& other = Player(kKindsEnemy, data::ECamp::TeamB);
    // Both fly 10 m in 1 s, evenly over the ground.
    auto* own = Make<MineBehaviour>(owner, kKindsMine, 2001, {0, 0, 0}, {10, 0, 0});
    auto* remote = Make<MineBehaviour>(other, kKindsMine, 2002, {0, 0, 0}, {10, 0, 0});
    ASSERT_NE(own, nullptr);
    ASSERT_NE(remote, nullptr);
    // Set after both throws, so the mines start at the same time and differ just in the delay.
    // After 0.5 s the remote mine is shown at 0.5 - 0.3 = 0.2 s of its flight, or 2 m, and the own
    // one at 5 m.
    p.clockEdge->delay = 0.3f;
    serverTime += 0.5f;
    world->UpdateEntities();
    EXPECT_NEAR(remote->transform().position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(own->transform().position().x, 5.0f, 1e-3f);
    // Working: at its install pose whatever the clock says.
    Status(*remote, serverTime, ESummonedState::working, {10, 0, 0});
    // Time 0 lies before the throw at 20, so following the flight would take the mine away from
    // its install pose; staying at 10 shows that the flight is no longer read.
    serverTime = 0;
    world->UpdateEntities();
    EXPECT_NEAR(remote->transform().position().x, 10.0f, 1e-3f);
}

TEST_F(SummonedKindsTest, ATriggeredMineBeepsFasterTheNearerTheEnemy) {
    NetPlayerCtrl& owner = Player(kKindsOwner, data::ECamp::TeamA, true);
    Player(kKindsEnemy, data::ECamp::TeamB);
    auto* mine = Make<MineBehaviour>(owner, kKindsMine, 2003);
    ASSERT_NE(mine, nullptr);
    Status(*mine, serverTime, ESummonedState::working);
    // Armed: the friendly warning pair and one beep.
    EXPECT_EQ(effects, (std::vector<int>{MineBehaviour::kFriendWarningEffect,
                                         MineBehaviour::kFriendExplosionWarningEffect}));
    ASSERT_EQ(BeepTimes().size(), 1u);
    Status(*mine, serverTime, ESummonedState::trigger);
    p.display(kKindsEnemy).position = mine->transform().position() + Vector3(2.5f, 0, 0);
    sounds.clear();
    // 1.2 s in steps of 0.01 s. The server clock stands still, so the pop-up does not advance and
    // the enemy stays 2.5 m away. Three beeps fit when the first comes within 0.1 s: 0.1 + 2 ×
    // 0.55 = 1.2.
    for (int i = 0; i < 120; ++i) {
        realtime += 0.01f;
        mine->OnFixedUpdate();
    }
    // 0.1 + 2.5 × 0.9 / 5 = 0.55 s apart; the explosion warning shows while the enemy is near.
    auto beeps = BeepTimes();
    ASSERT_GE(beeps.size(), 3u);
    // A beep can fall on a step but not between two, so a gap may be off by one step of 0.01 s;
    // the tolerance is a little more than that.
    EXPECT_NEAR(beeps[2] - beeps[1], 0.55f, 0.011f);
    EXPECT_TRUE(mine->explosionWarningParticle()->activeSelf());
    EXPECT_FALSE(mine->warningParticle()->activeSelf());

    // No enemy in the battle: a beep a second, and the plain warning.
    world->RemovePlayer(kKindsEnemy, false);
    sounds.clear();
    // 2.5 s leave room for two beeps a second apart even when the first still has to wait out an
    // earlier gap.
    for (int i = 0; i < 250; ++i) {
        realtime += 0.01f;
        mine->OnFixedUpdate();
    }
    beeps = BeepTimes();
    ASSERT_GE(beeps.size(), 2u);
    EXPECT_NEAR(beeps[1] - beeps[0], 1.0f, 0.011f);
    EXPECT_TRUE(mine->warningParticle()->activeSelf());
    EXPECT_FALSE(mine->explosionWarningParticle()->activeSelf());
}

TEST_F(SummonedKindsTest, AMinePopsUpOnceAndAtOnceWithoutAPopUpTime) {
    NetPlayerCtrl& owner = Player(kKindsOwner, data::ECamp::TeamA, true);
    auto* mine = Make<MineBehaviour>(owner, kKindsMine, 2004);
    ASSERT_NE(mine, nullptr);
    Status(*mine, serverTime, ESummonedState::working);
    const Vector3 from = mine->transform().position();
    Status(*mine, serverTime, ESummonedState::trigger, from + Vector3(0, 1, 0));
    // Half the pop-up time: the quintic ease-out is 1 − 0.5⁵ of the way.
    serverTime += 0.25f;
    world->UpdateEntities();
    // With a rise of 1 m this is 1 - 0.03125 = 0.96875 m after 0.25 of the row's 0.5 s.
    EXPECT_NEAR(mine->transform().position().y - from.y, 1.0f - std::pow(0.5f, 5.0f), 1e-4f);
    serverTime += 0.25f;
    world->UpdateEntities();
    EXPECT_TRUE(mine->popUpFinished());
    // The same state again starts nothing.
    Status(*mine, serverTime, ESummonedState::trigger, from + Vector3(0, 5, 0));
    serverTime += 1;
    world->UpdateEntities();
    // Still 1 m up: the repeated trigger asked for 5 m, and following it would have moved the mine
    // within the second that passed.
    EXPECT_NEAR(mine->transform().position().y - from.y, 1.0f, 1e-4f);

    // A row without a pop-up time: the trigger pose at once, nothing that is not a number.
    p.tables->summoned[kKindsMine].summoned = [] {
        // triggerTime is left unset, which makes a pop-up of no length; dividing the time passed
        // by it would give 0 / 0.
        auto row = std::make_shared<config::TableSummoned>();
        row->id = kKindsMine;
        row->itemType = 2;
        row->motionId = kKindsMine;
        return row;
    }();
    auto* quick = Make<MineBehaviour>(owner, kKindsMine, 2005);
    ASSERT_NE(quick, nullptr);
    Status(*quick, serverTime, ESummonedState::trigger, {3, 2, 1});
    world->UpdateEntities();
    EXPECT_EQ(quick->transform().position(), Vector3(3, 2, 1));
    EXPECT_TRUE(quick->popUpFinished());
}

TEST_F(SummonedKindsTest, AnEnemyMineStaysUnseenUntilTheServerShowsIt) {
    Player(kKindsOwner, data::ECamp::TeamA, true);
    NetPlayerCtrl& enemy = Player(kKindsEnemy, data::ECamp::TeamB);
    auto* mine = Make<MineBehaviour>(enemy, kKindsMine, 2006);
    ASSERT_NE(mine, nullptr);
    auto* renderer = mine->gameObject().GetComponent<engine::rendering::MeshRenderer>();
    auto* collider = mine->gameObject().GetComponent<engine::physics::BoxCollider>();
    // Both updates carry the state working and differ in visibility alone, so the visibility has
    // to be applied even when the state has not changed.
    Status(*mine, serverTime, ESummonedState::working, {}, false);
    EXPECT_FALSE(renderer->enabled());
    EXPECT_FALSE(collider->enabled());
    Status(*mine, serverTime, ESummonedState::working, {}, true);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_TRUE(collider->enabled());
}

TEST_F(SummonedKindsTest, AGrenadesContactsSlowItByWhatItStrikes) {
    Player(kKindsOwner, data::ECamp::TeamA, true);
    NetPlayerCtrl& other = Player(kKindsEnemy, data::ECamp::TeamB);
    engine::GameObject& body = engine::GameObject::Create("Body");
    body.SetLayer(GrenadeBehaviour::kPlayerLayer);
    engine::GameObject& wall = engine::GameObject::Create("Wall");
    struct Case {
        const char* what;
        bool lasting;
        engine::GameObject* other;
        Vector3 normal;
        float kept;
    };
    const float step = engine::Time::fixedDeltaTime();
    // A first contact takes its share at once, from 10 to 4 at a player or to 6 at a wall. A
    // lasting contact takes its share per second, so one step of 0.02 s leaves 1 - 0.4 × 0.02 =
    // 0.992. The floor's normal has length 2, so recognising a floor must not rest on unit length.
    // A wall's sideways normal or a player's body costs no speed while the contact lasts.
    const Case cases[] = {
        {"a player's body", false, &body, {}, 0.4f},
        {"a wall", false, &wall, {}, 0.6f},
        {"rolling on the floor", true, &wall, {0, 2, 0}, 1.0f - 0.4f * step},
        {"rolling along a wall", true, &wall, {1, 0, 0}, 1.0f},
        {"leaning on a player", true, &body, {0, 1, 0}, 1.0f},
    };
    int uid = 2100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* grenade = Make<GrenadeBehaviour>(other, kKindsGrenade, ++uid);
        ASSERT_NE(grenade, nullptr);
        auto* rigid = grenade->gameObject().GetComponent<engine::physics::Rigidbody>();
        rigid->SetVelocity({10, 0, 0});
        engine::physics::Collision contact{nullptr, c.other, c.normal, {}};
        c.lasting ? grenade->OnCollisionStay(contact) : grenade->OnCollisionEnter(contact);
        EXPECT_NEAR(rigid->velocity().x, 10.0f * c.kept, 1e-4f);
    }
    // A grenade hidden on contact stays shown against the local player's own body.
    engine::GameObject& self = engine::GameObject::Create("Self");
    // The local player's body is marked by its tag here, not by a layer. Its contact is tried
    // first, because the wall's hides the grenade and would leave nothing to tell apart.
    self.SetTag("MainPlayer");
    auto* sticky = Make<GrenadeBehaviour>(other, kKindsStickyGrenade, 2200);
    ASSERT_NE(sticky, nullptr);
    sticky->OnCollisionEnter({nullptr, &self, {}, {}});
    EXPECT_TRUE(sticky->isShow);
    sticky->OnCollisionEnter({nullptr, &wall, {}, {}});
    EXPECT_FALSE(sticky->isShow);
}

TEST_F(SummonedKindsTest, ARocketHidesAfterItsFlightTimeOrAtItsFirstContact) {
    Player(kKindsOwner, data::ECamp::TeamA, true);
    NetPlayerCtrl& other = Player(kKindsEnemy, data::ECamp::TeamB);
    auto* rocket = Make<RPGBehaviour>(other, kKindsRocket, 2301, {}, {}, ESummonedState::notActive);
    ASSERT_NE(rocket, nullptr);
    // The rocket's body flies freely only when thrown straight.
    rocket->Throw(Vector3::zero(), {0, 0, 40}, data::battle::EMotionType::straight);
    // The row's stayTime of 3000 ms is counted in realtime from the throw: at 2.9 s the rocket is
    // still shown, at 3 s it is gone.
    realtime += 2.9f;
    rocket->OnFixedUpdate();
    EXPECT_TRUE(rocket->isShow);
    realtime += 0.1f;
    rocket->OnFixedUpdate();
    EXPECT_FALSE(rocket->isShow);
    EXPECT_FALSE(rocket->gameObject().activeSelf());

    auto* early = Make<RPGBehaviour>(other, kKindsRocket, 2302);
    ASSERT_NE(early, nullptr);
    early->Throw(Vector3::zero(), {0, 0, 40}, data::battle::EMotionType::straight);
    realtime += 1;
    // Struck after 1 s, well before the 3 s run out. The contact is empty, so hiding the rocket
    // must not depend on what was struck.
    early->OnCollisionEnter({});
    EXPECT_FALSE(early->isShow);
}

TEST_F(SummonedKindsTest, AnInstrumentMadeWorkingNeverFollowsItsFlight) {
    Player(kKindsOwner, data::ECamp::TeamA, true);
    NetPlayerCtrl& other = Player(kKindsEnemy, data::ECamp::TeamB);
    auto* instrument = Make<InstructmentBehaviour>(other, kKindsInstrument, 2401, {4, 0, 0}, {10, 0, 0},
                                                   ESummonedState::working);
    ASSERT_NE(instrument, nullptr);
    // Half of the 1 s flight from 4 to 10 would put it at 7; made as working, it stays at its
    // start pose. The update to {9, 9, 9} below repeats the state it already has and does not move
    // it either.
    serverTime += 0.5f;
    world->UpdateEntities();
    EXPECT_EQ(instrument->transform().position(), Vector3(4, 0, 0));
    Status(*instrument, serverTime, ESummonedState::working, {9, 9, 9});
    EXPECT_EQ(instrument->transform().position(), Vector3(4, 0, 0));
}

// Frames of equal time: what the interpolation is handed.
class KindsRecordingFrames final : public RoomItemSyncFrameManager {
public:
    using RoomItemSyncFrameManager::RoomItemSyncFrameManager;
    std::vector<float> factors;

protected:
    // Keeps the factor instead of moving an object, which is why the test can hand the manager an
    // empty lookup.
    void SyncItemPosition(const ItemPositionInfo&, const ItemPositionInfo*, float f) override {
        factors.push_back(f);
    }
};

TEST_F(SummonedKindsTest, FramesOfOneTimeDivideByThePhysicsStep) {
    KindsRecordingFrames frames({p.battle->Handle(), {}});
    // Two frames of time 5 are 0 s apart, which would make the factor a division by zero. With the
    // step in place of the gap it is (5.31 - 0.3 - 5) / 0.02 = 0.5. The 0.3 s holds here although
    // SetUp sets the clock edge's delay to 0.
    ItemMoveFrame a;
    a.serverTime = 5;
    ItemMoveFrame b = a;
    frames.Add(a);
    frames.Add(b);
    // The playback runs 0.3 s behind: at 5.01 the step of 0.02 s is half gone.
    serverTime = 5.31f;
    frames.UpdateFrame();
    ASSERT_FALSE(frames.factors.empty());
    for (float f : frames.factors) {
        EXPECT_TRUE(std::isfinite(f));
    }
    EXPECT_NEAR(frames.factors.front(), 0.5f, 1e-3f);
}

// One packet for one object. The same facing fills body, turret and gun, the target is a fixed
// point and player, and type is a plain number so that a test can choose it for each packet.
message::SCP_BatteryRobotMoveSync KindsMove(int uid, int type, float at, const Vector3& body,
                                            const Vector3& facing) {
    message::SCP_BatteryRobotMoveSync m;
    m.set_servertime(at);
    m.set_itemuid(uid);
    m.set_summonedtype(static_cast<message::CustomEnum::SummonedTypeEnum>(type));
    *m.mutable_bodyposition() = app::Utility::ToMessageVector3(body);
    *m.mutable_bodydirection() = app::Utility::ToMessageVector3(facing);
    *m.mutable_turretdirection() = app::Utility::ToMessageVector3(facing);
    *m.mutable_gundirection() = app::Utility::ToMessageVector3(facing);
    *m.mutable_targetposition() = app::Utility::ToMessageVector3({7, 0, 7});
    m.set_targetid(kKindsOwner);
    m.set_targettype(message::CustomEnum::targetIsPlayer);
    return m;
}

TEST_F(SummonedKindsTest, MoveFramesDriveDronesLikeRobotsAndSeekerMinesByTheirOwnType) {
    Player(kKindsOwner, data::ECamp::TeamA, true);
    NetPlayerCtrl& other = Player(kKindsEnemy, data::ECamp::TeamB);
    auto* drone = Make<UAVBehaviour>(other, kKindsDrone, 2501);
    auto* seeker = Make<PathfindingMineBehaviour>(other, kKindsSeeker, 2502);
    auto* robot = Make<BatteryRobotShootBehaviour>(other, kKindsRobot, 2503);
    ASSERT_NE(drone, nullptr);
    ASSERT_NE(seeker, nullptr);
    ASSERT_NE(robot, nullptr);
    SC_BatteryRobotMoveSync op(framework::GameFacade::instance()->context(), replay,
                               SummonedPacketServices{nullptr, queue});
    const int managers = queue->ItemFrameManagerCount();
    // Two frames for each object, at 20 and 21, so that the playback time 20.5 - 0.3 = 20.2 lies
    // between a pair. Both carry the same pose, so the expected positions do not depend on the
    // factor.
    for (float at : {serverTime, serverTime + 1}) {
        op.DoExecute(std::make_shared<message::SCP_BatteryRobotMoveSync>(
            KindsMove(2501, 9, at, {1, 0, 1}, {0, 0, 1})));
        op.DoExecute(std::make_shared<message::SCP_BatteryRobotMoveSync>(
            KindsMove(2502, 7, at, {2, 0, 2}, {0, 0, 1})));
        op.DoExecute(std::make_shared<message::SCP_BatteryRobotMoveSync>(
            KindsMove(2503, 8, at, {3, 0, 3}, {0, 0, 1})));
    }
    // The seeker mine has had its manager since its own first frames; the drone gets one, 8 none.
    EXPECT_EQ(queue->ItemFrameManagerCount(), managers + 1);
    serverTime += 0.5f;
    // The queue hands the poses over first and the late update follows, so the objects are checked
    // after both steps, in the order a frame needs them.
    queue->updateFrame();
    world->LateUpdateEntities();
    EXPECT_TRUE(drone->hasServerPose());
    EXPECT_EQ(drone->transform().position(), Vector3(1, 0, 1));
    EXPECT_EQ(seeker->targetPosition(), Vector3(7, 0, 7));
    EXPECT_FALSE(robot->hasServerPose());
}

TEST_F(SummonedKindsTest, ARobotTurnedThroughNothingKeepsItsLastFacing) {
    Player(kKindsOwner, data::ECamp::TeamA, true);
    NetPlayerCtrl& other = Player(kKindsEnemy, data::ECamp::TeamB);
    auto* robot = Make<BatteryRobotShootBehaviour>(other, kKindsRobot, 2601);
    ASSERT_NE(robot, nullptr);
    // Fed directly and not through packets, so here the robot does take the frames. The lookup
    // turns the uid in a frame into the robot.
    BatteryRobotMoveFrameManager frames(
        {p.battle->Handle(), [this](int uid) { return world->GetSummonedController(uid); }});
    ItemMoveFrame a;
    a.serverTime = 10;
    a.itemPositionInfo.itemUUID = 2601;
    a.itemPositionInfo.rotation = a.itemPositionInfo.turretRotation =
        a.itemPositionInfo.gunRotation = {1, 0, 0};
    ItemMoveFrame b = a;
    b.serverTime = 11;
    b.itemPositionInfo.rotation = b.itemPositionInfo.turretRotation =
        b.itemPositionInfo.gunRotation = {-1, 0, 0};
    frames.Add(a);
    frames.Add(b);
    // Playback is at 10.2, a fifth of the way: 1 - 0.2 × 2 = 0.6, still along +x. This gives the
    // robot the facing it has to keep at 10.5, where 1 - 0.5 × 2 = 0 has no direction.
    serverTime = 10.5f;
    frames.UpdateFrame();
    // Halfway the two facings cancel out.
    serverTime = 10.8f;
    frames.UpdateFrame();
    robot->OnLateUpdate();
    EXPECT_NEAR(robot->transform().forward().x, 1.0f, 1e-4f);
    EXPECT_NEAR(robot->turretTransform()->forward().x, 1.0f, 1e-4f);
    // Its aim line, hitting nothing, ends the work radius along the muzzle.
    const auto* line = robot->aimLine();
    ASSERT_NE(line, nullptr);
    const engine::Transform* muzzle = robot->fireTransform();
    // 15 is the row's workRadius. Length and direction are checked apart, since an end at the
    // right distance could still point elsewhere.
    EXPECT_NEAR(Vector3::Distance(line->GetPosition(1), line->GetPosition(0)), 15.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Dot((line->GetPosition(1) - line->GetPosition(0)).normalized(), muzzle->forward()),
                1.0f, 1e-4f);
}

TEST_F(SummonedKindsTest, ADroneFliesToItsPlaceAtItsSpeedAndStops) {
    Player(kKindsOwner, data::ECamp::TeamA, true);
    NetPlayerCtrl& other = Player(kKindsEnemy, data::ECamp::TeamB);
    auto* drone = Make<UAVBehaviour>(other, kKindsDrone, 2701, {0, 0, 0}, {0, 0, 3});
    ASSERT_NE(drone, nullptr);
    // 6 m/s for 0.25 s is 1.5 m, and the second frame covers the other 1.5 m. The frame that
    // arrives still reports finishFly as false; the flag turns in the frame after.
    Frame(0.25f);
    EXPECT_NEAR(drone->transform().position().z, 1.5f, 1e-3f);
    Frame(0.25f);
    EXPECT_NEAR(drone->transform().position().z, 3.0f, 1e-3f);
    EXPECT_FALSE(drone->finishFly());
    Frame(0.25f);
    EXPECT_TRUE(drone->finishFly());
}

TEST_F(SummonedKindsTest, ASeekerMineLeavesAtOnceAndMarksOnlyANewlyLockedPlayer) {
    NetPlayerCtrl& owner = Player(kKindsOwner, data::ECamp::TeamA, true);
    Player(kKindsEnemy, data::ECamp::TeamB);
    // On TeamB like the enemy, whatever the constant is called, so the owner on TeamA faces two
    // opponents the mine can lock.
    Player(kKindsFriend, data::ECamp::TeamB);
    const int managers = queue->ItemFrameManagerCount();
    auto* seeker = Make<PathfindingMineBehaviour>(owner, kKindsSeeker, 2801);
    ASSERT_NE(seeker, nullptr);
    // Standing: the spawn offset lifted to the mine's centre, reported without the lift.
    EXPECT_NEAR(seeker->transform().position().y, 1.15f, 1e-4f);
    // Its own two frames wait in its frame manager.
    EXPECT_EQ(queue->ItemFrameManagerCount(), managers + 1);

    // rfind from position 0 tests for a prefix, so "caution off" counts as a call too. That is why
    // the delete comes after the counts.
    const auto callsOf = [this](int id) {
        const auto& calls = p.display(id).calls;
        return std::count_if(calls.begin(), calls.end(),
                             [](const std::string& c) { return c.rfind("caution", 0) == 0; });
    };
    // The first lock marks its player, and moving on to another marks nobody. The count of 1, read
    // after both calls, also shows that the first player got no second caution call when the
    // target changed.
    seeker->SetTargetPosition({}, kKindsEnemy, 1);
    seeker->SetTargetPosition({}, kKindsFriend, 1);
    EXPECT_EQ(callsOf(kKindsEnemy), 1);
    EXPECT_EQ(callsOf(kKindsFriend), 0);
    // Deleting the mine sends "caution off" to the player it targeted last.
    seeker->HandleDelete();
    EXPECT_EQ(p.display(kKindsFriend).calls.back(), "caution off");
}

}  // namespace
}  // namespace kestrow::battle::testing
