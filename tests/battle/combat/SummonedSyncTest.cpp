// The summoned objects on real players in a world: the server's creations (queued at their time,
// also the local player's own), statuses cached before a model and applied after, ends and
// explosions with their effects, events, damage and removal, the death replay's records, the
// self-moving objects' frames, and the faults a server or a race can bring (ends before
// creations, clashing owners, floods, values that are not finite).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SCP_BatteryRobotMoveSync.pb.h"
#include "SCP_MotionStatusUpdate.pb.h"
#include "SCP_SummonedCreate.pb.h"
#include "SCP_SummonedDead.pb.h"
#include "SCP_SummonedExplode.pb.h"
#include "battle/combat/SC_BatteryRobotMoveSync.h"
#include "battle/combat/SC_MotionExplode.h"
#include "battle/combat/SC_SummonedCreatecs.h"
#include "battle/combat/SC_SummonedDead.h"
#include "battle/combat/SummonedBehaviourBase.h"
#include "battle/combat/SummonedFactory.h"
#include "battle/combat/SummonedWorld.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerFactory.h"
#include "battle/player/PlayerInternal.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/ReplayManager.h"
#include "battle/session/RoomFrameMgr.h"
#include "framework/events/CommonEventObserver.h"
#include "net/manager/NetworkManager.h"
#include "tests/battle/BattleFakes.h"
#include "tests/battle/player/PlayerFixture.h"

namespace kestrow::battle::testing {
namespace {

using data::battle::ESummoned;
using data::battle::ESummonedState;
using engine::Vector3;

// Player 7 is entered in the registry by SetUp but gets no entity in the world, while player 8 has
// one. A test that needs a live object therefore gives it to player 8, and a creation owned by
// player 7 finds no owner to be made for.
constexpr int kSyncOwnId = 7;
constexpr int kSyncOtherId = 8;
// Summoned rows: a grenade, a mine and a turret robot, each with its motion row of the same id.
constexpr int kGrenadeRow = 101;
constexpr int kMineRow = 201;
constexpr int kRobotRow = 601;
// The two effect ids differ so that the recorded effects tell an explosion (71) from a quiet end
// (72).
constexpr int kExplosionEffect = 71;
constexpr int kDeadEffect = 72;

// Builds the joined row that the table would give: the motion record takes the same id, since
// `motionId` is what ties the two together. A nonzero `installType` marks an object that stands at
// its install pose, and 0 leaves it a thrown one. The shake numbers here are the ones the shake
// test computes with, so changing them changes its expected ratios.
SummonedRow SyncRow(int id, ESummoned type, int installType = 0) {
    auto summoned = std::make_shared<config::TableSummoned>();
    summoned->id = id;
    summoned->itemType = static_cast<int>(type);
    summoned->motionId = id;
    summoned->installType = installType;
    summoned->stayTime = 5000;
    summoned->workRadius = 3;
    auto motion = std::make_shared<config::TableMotion>();
    motion->id = id;
    motion->prefabPath = "summoned/" + std::to_string(id);
    motion->explosionEffect = kExplosionEffect;
    motion->deadEffect = kDeadEffect;
    motion->maxShakeRatio = 1;
    motion->minShakeRatio = 0.2f;
    motion->maxShakeRange = 9;
    return SummonedRow::From(std::move(summoned), std::move(motion));
}

// The motion record that both creations and status updates carry. Status tests pass row 0, so the
// object's kind has to come from the record the world already holds.
message::MotionInfo Motion(int uid, int row, int owner,
                           message::CustomEnum::MotionStateEnum state = message::CustomEnum::notActive) {
    message::MotionInfo motion;
    motion.set_id(row);
    motion.set_uid(uid);
    motion.set_ownerplayeruid(owner);
    // Hit points travel in thousandths: 50000 here is 50 in the client's record, just as a status
    // with 12000 is read back as 12.
    motion.set_hp(50000);
    motion.set_maxhp(50000);
    motion.set_state(state);
    motion.set_lifetime(5000);
    // The start pose is set on x alone and the install pose on z alone, so a position of (0, 0, 4)
    // can have come from nothing but the install pose.
    motion.mutable_startposition()->set_x(2);
    motion.mutable_installposition()->set_z(4);
    return motion;
}

message::SCP_SummonedCreate Create(int uid, int row, int owner, float at = 10) {
    message::SCP_SummonedCreate create;
    create.set_servertime(at);
    *create.mutable_motioninfo() = Motion(uid, row, owner);
    return create;
}

// `tableID` matters for a blast that names no object: with uid -1 it is what gives the row, and so
// the effect and the kind of hurt.
message::SCP_SummonedExplode Explode(int uid, message::CustomEnum::SummonedDeadTypeEnum type,
                                     int tableID = 0) {
    message::SCP_SummonedExplode explode;
    explode.set_servertime(10);
    explode.set_motionuid(uid);
    explode.set_type(type);
    explode.set_motiontableid(tableID);
    explode.set_triggerplayeruid(kSyncOtherId);
    // The height of 1 shows up as "@1" in the recorded effects, which proves that the effect
    // played at the packet's position and not at the object's.
    explode.mutable_position()->set_y(1);
    return explode;
}

// An end carries no position, unlike an explosion, so the tests expect its effect at height 0.
message::SCP_SummonedDead Dead(int uid, message::CustomEnum::SummonedDeadTypeEnum type, int owner) {
    message::SCP_SummonedDead dead;
    dead.set_servertime(10);
    dead.set_summoneduid(uid);
    dead.set_type(type);
    dead.set_ownerplayeruid(owner);
    return dead;
}

// `type` decides what `uid` means: a player's id or a summoned object's. `hp` is in thousandths,
// so 20000 takes 20 hit points away.
void AddDamage(message::SCP_SummonedExplode& explode, message::CustomEnum::HitTypeEnum type, int uid,
               int hp) {
    auto* entry = explode.add_damageinfolist();
    entry->set_type(type);
    entry->set_objectuid(uid);
    entry->mutable_damageinfo()->set_damagehp(hp);
}

// Joins a world, replay, frame queue and network around the player fixture, and records what comes
// out as effects, events and hurts. Packets go in by two ways: `Arrive` takes the full path, where
// a part may wait in the queue until `serverTime` is reached and `updateFrame` is called, while
// `Run` executes the packet on the spot. A test about timing needs the first; the second suits
// tests about the result alone.
class SummonedSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No playback delay: objects show at their own times.
        f.clockEdge->delay = 0.0f;
        for (const SummonedRow& row :
             {SyncRow(kGrenadeRow, ESummoned::Grenade), SyncRow(kMineRow, ESummoned::Mine, 1),
              SyncRow(kRobotRow, ESummoned::BatteryRobot, 1)}) {
            // The row goes into the table and its prefab path into the fake assets together,
            // because making an object needs both the row and a model to load.
            f.tables->summoned[row.id] = row;
            assets->AddTemplate(row.motionPrefabPath);
        }
        auto services = std::make_shared<SummonedServices>();
        services->client = Client();
        services->tables = f.tables;
        services->battle = f.battle->Handle();
        // Stands in for the effect player and writes "id@height", with the height cut to a whole
        // number. The callback that would receive the effect's object is dropped, so nothing that
        // depends on it runs in these tests.
        services->playEffectAt = [this](int id, const Vector3& at, const Vector3&,
                                        std::function<void(engine::GameObject*)>) {
            effects.push_back(std::to_string(id) + "@" + std::to_string(static_cast<int>(at.y)));
        };
        summoned = services;
        // The world and the replay are passed as getters, not pointers: `world` is still null at
        // this point and is made further down, so it has to be looked up at the time of the call.
        f.setup->summoned = std::make_shared<SummonedWorld>([this] { return world.get(); }, assets, summoned,
                                                            [this] { return replay.get(); });

        BattleSceneServices worldServices;
        worldServices.playerFactory = std::make_unique<PlayerFactory>(assets, f.services);
        worldServices.playerData = f.registry;
        worldServices.assets = assets;
        world = std::make_shared<BattleSceneProxy>(std::move(worldServices));
        // The facade is one instance for the whole process, so this registration outlives the
        // fixture unless TearDown takes it back.
        framework::GameFacade::instance()->RegisterProxy(world);
        replay->SetWorld(world);
        queue->SetWorld(world);
        replay->SetQueue(queue);
        network->SetFrameQueue(queue);

        f.registry->Add(kSyncOwnId, data::ECamp::TeamA, true);
        world->AddPlayer(kSyncOtherId, &f.Make(kSyncOtherId, data::ECamp::TeamB));
        // Events are kept as text in the order they come, so one comparison checks the kind, the
        // object and the number of events. The cast throws if the body holds another type, which
        // fails the test.
        observer.RegisterT<framework::Body>(
            framework::DispatchableKey(MessageDefine::summonedDead),
            framework::Callback<const framework::Body&>([this](const framework::Body& b) {
                events.push_back("dead " + std::to_string(std::any_cast<SummonedDeadInfo>(b).summonedUID));
            }));
        observer.RegisterT<framework::Body>(
            framework::DispatchableKey(MessageDefine::summonedExplode),
            framework::Callback<const framework::Body&>([this](const framework::Body& b) {
                events.push_back("explode " +
                                 std::to_string(std::any_cast<SummonedExplodeInfo>(b).summonedUID));
            }));
        // The key holds player 8's id, so `hurts` counts hits on that player alone; damage to a
        // summoned object is checked on its own hit points instead.
        observer.RegisterT<framework::Body>(
            PlayerInternal::HURT.At(1, kSyncOtherId),
            framework::Callback<const framework::Body&>([this](const framework::Body& body) {
                if (const auto* hurt = PlayerInternal::From(body)) {
                    hurts.push_back(hurt->hitInfo);
                }
            }));
    }
    void TearDown() override {
        // Undoes what SetUp tied to objects with a longer or shared life: the queue given to the
        // network, and the world in the process-wide facade. Without the second step the next test
        // would start with this one's world still registered.
        network->SetFrameQueue({});
        framework::GameFacade::instance()->UnRegisterProxy<BattleSceneProxy>();
    }

    static framework::Context Client() { return framework::GameFacade::instance()->context(); }

    // The operator's handling on arrival (queued parts wait in the world's frame queue and run
    // while the operator lives).
    template <class Op, class M>
    void Arrive(const M& m) {
        auto op = std::make_shared<Op>(Client(), replay, SummonedPacketServices{summoned, queue});
        op->SetNetwork(network);
        op->setProto(1);
        op->SetMessage(std::make_shared<M>(m), 0);
        op->ProcessMsg();
        operators.push_back(op);
    }
    template <class Op, class M>
    void Run(const M& m) {
        // The operator lives on the stack and ends with the call, so this way suits work that is
        // finished when `DoExecute` returns. The packet's server time does not hold it back, since
        // the arrival step is skipped.
        Op op(Client(), replay, SummonedPacketServices{summoned, queue});
        op.DoExecute(std::make_shared<M>(m));
    }
    // The server's object `uid` of the other player, made at once.
    SummonedBehaviourBase& Made(int uid, int row) {
        // The owner is player 8 because an object is made only for an owner with an entity in the
        // world.
        Run<SC_SummonedCreatecs>(Create(uid, row, kSyncOtherId));
        auto* behaviour = dynamic_cast<SummonedBehaviourBase*>(world->GetSummonedController(uid));
        // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
        // function that returns a reference.
        EXPECT_NE(behaviour, nullptr);
        return *behaviour;
    }

    // Must stay the first member: the clock reference, the replay and the queue below are
    // initialised from it, and members are built in the order they are declared.
    PlayerFixture f;
    // A reference, so a test that assigns it moves the fixture's own clock.
    float& serverTime = f.serverTime;
    std::shared_ptr<FakeAssets> assets = std::make_shared<FakeAssets>();
    std::shared_ptr<const SummonedServices> summoned;
    std::shared_ptr<BattleSceneProxy> world;
    std::shared_ptr<ReplayManager> replay = f.session.replay();
    std::shared_ptr<RoomFrameMgr> queue = f.session.queue();
    std::shared_ptr<net::NetworkManager> network =
        std::make_shared<net::NetworkManager>(std::make_shared<net::ConnectionManager>());
    std::vector<std::shared_ptr<net::IPacketOP>> operators;
    framework::CommonEventObserver observer;
    std::vector<std::string> effects;
    std::vector<std::string> events;
    std::vector<data::PlayerHurtInfo> hurts;
};

TEST_F(SummonedSyncTest, ACreationWaitsForItsServerTimeEvenForTheLocalPlayersOwn) {
    // One second before the creations' time of 10, so the first `updateFrame` must leave both
    // waiting and the second, at exactly 10, must run them.
    serverTime = 9;
    Arrive<SC_SummonedCreatecs>(Create(501, kGrenadeRow, kSyncOwnId, 10));
    Arrive<SC_SummonedCreatecs>(Create(502, kGrenadeRow, kSyncOtherId, 10));
    queue->updateFrame();
    EXPECT_EQ(world->GetSummonedData(501), nullptr);
    EXPECT_EQ(world->GetSummonedData(502), nullptr);
    serverTime = 10;
    queue->updateFrame();
    // The own one's owner is no entity here: nothing is made for it; the other's is.
    EXPECT_EQ(world->GetSummonedData(501), nullptr);
    ASSERT_NE(world->GetSummonedController(502), nullptr);
    EXPECT_EQ(world->GetSummonedData(502)->ownerPlayerID, kSyncOtherId);
    // The replay keeps its creation for the explosion's effect.
    EXPECT_EQ(replay->GetMotionExplodeSummonedTableID(502), kGrenadeRow);
}

TEST_F(SummonedSyncTest, AStatusBeforeTheModelWaitsAndALiveObjectTakesItAtOnce) {
    const SummonedPacketWorld packets(Client(), replay, SummonedPacketServices{summoned, queue});
    // The mine's record is there, its model not yet: the status waits in the world.
    auto record = std::make_shared<data::battle::SummonedDataBase>();
    // This 601 is an object's uid and has nothing to do with the robot row of the same number; the
    // row is the mine's, set below.
    record->id = 601;
    record->ownerPlayerID = kSyncOtherId;
    record->summonedTableID = kMineRow;
    // Adding the record directly, without a creation packet, gives an object that has data but no
    // controller, which is the state between creation and the model's arrival.
    world->AddSummonedData(record);
    message::SCP_MotionStatusUpdate status;
    status.set_servertime(12);
    *status.mutable_motioninfo() = Motion(601, 0, kSyncOtherId, message::CustomEnum::work);
    packets.DoStatusUpdate(status);
    // The state reaches the record at once; it is the pose and the rest for the model that wait in
    // the cached update.
    EXPECT_EQ(record->summonedState, ESummonedState::working);
    const UpdateInfo* cached = world->GetUpdateInfo(601);
    ASSERT_NE(cached, nullptr);
    EXPECT_TRUE(cached->needUpdate());
    // A row with an install type places the object at the install pose.
    EXPECT_EQ(cached->position, Vector3(0, 0, 4));

    // A live object takes its hit points and state at once.
    auto& grenade = Made(602, kGrenadeRow);
    *status.mutable_motioninfo() = Motion(602, 0, kSyncOtherId, message::CustomEnum::standby);
    status.mutable_motioninfo()->set_hp(12000);
    packets.DoStatusUpdate(status);
    EXPECT_EQ(grenade.itemData()->summonedState, ESummonedState::standby);
    EXPECT_FLOAT_EQ(grenade.itemData()->hp(), 12);
    // The state counts from the status's own server time of 12, not from the moment the client
    // handled it.
    EXPECT_FLOAT_EQ(grenade.currentStateBeginServerTime, 12);
    // A status of an object the client does not hold changes nothing.
    *status.mutable_motioninfo() = Motion(603, 0, kSyncOtherId, message::CustomEnum::work);
    packets.DoStatusUpdate(status);
    // The unknown object leaves no cached update either, so a later creation with that id does not
    // start from an old status.
    EXPECT_EQ(world->GetUpdateInfo(603), nullptr);
}

TEST_F(SummonedSyncTest, EndsPlayTheirEffectAndRemoveTheObject) {
    struct Case {
        const char* name;
        message::CustomEnum::SummonedDeadTypeEnum type;
        std::string effect;
    };
    const std::vector<Case> cases = {
        {"life time over: quiet", message::CustomEnum::dead_time, "72@0"},
        {"replaced: quiet", message::CustomEnum::dead_replace, "72@0"},
        {"destroyed: explosion", message::CustomEnum::dead_damage, "71@0"},
        {"set off: explosion", message::CustomEnum::dead_trigger, "71@0"},
    };
    int uid = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        effects.clear();
        events.clear();
        // Every case takes a fresh uid, because an id that has ended is remembered and would not
        // be made again.
        Made(++uid, kMineRow);
        Run<SC_SummonedDead>(Dead(uid, c.type, kSyncOtherId));
        EXPECT_EQ(effects, std::vector<std::string>{c.effect});
        EXPECT_EQ(events, std::vector<std::string>{"dead " + std::to_string(uid)});
        // The controller and the record are checked apart: they are held separately, and an end
        // has to clear both.
        EXPECT_EQ(world->GetSummonedController(uid), nullptr);
        EXPECT_EQ(world->GetSummonedData(uid), nullptr);
    }
    // An end of an object the client never had still tells the HUD.
    events.clear();
    Run<SC_SummonedDead>(Dead(799, message::CustomEnum::dead_time, kSyncOtherId));
    EXPECT_EQ(events, std::vector<std::string>{"dead 799"});
}

TEST_F(SummonedSyncTest, AnExplosionOnlyExplodingLeavesItsObject) {
    auto& grenade = Made(801, kGrenadeRow);
    Run<SC_MotionExplode>(Explode(801, message::CustomEnum::only_explode));
    // Comparing the address shows that the same object is still there, not one made anew under its
    // id.
    EXPECT_EQ(world->GetSummonedController(801), &grenade);
    EXPECT_EQ(events, std::vector<std::string>{"explode 801"});
    EXPECT_EQ(effects, std::vector<std::string>{"71@1"});
    // The same packet with a type that ends the object: the type alone decides whether the
    // explosion also removes it.
    Run<SC_MotionExplode>(Explode(801, message::CustomEnum::dead_trigger));
    EXPECT_EQ(world->GetSummonedController(801), nullptr);
    EXPECT_EQ(world->GetSummonedData(801), nullptr);
}

TEST_F(SummonedSyncTest, ExplosionDamageGoesToPlayersAndObjectsButNotDuringTheDeathReplay) {
    auto& target = Made(901, kRobotRow);
    // Set in the record's own unit, not in thousandths: 50 less the packet's 20000 / 1000 leaves
    // the 30 expected below.
    target.itemData()->SetHp(50);
    Made(902, kGrenadeRow);
    auto blast = Explode(902, message::CustomEnum::dead_trigger);
    AddDamage(blast, message::CustomEnum::summoned, 901, 20000);
    AddDamage(blast, message::CustomEnum::player, kSyncOtherId, 30000);
    Run<SC_MotionExplode>(blast);
    EXPECT_FLOAT_EQ(target.itemData()->hp(), 30);
    ASSERT_EQ(hurts.size(), 1u);
    EXPECT_FLOAT_EQ(hurts[0].hpDamage, 30);
    // The blast names the object and no row, so the kind of hurt comes from the grenade's own row.
    EXPECT_EQ(hurts[0].hitType, data::EHitType::Grenade);
    EXPECT_EQ(hurts[0].hurtFromId, kSyncOtherId);

    // Replayed seconds: the grenade explodes and goes, and hurts nobody again.
    Made(903, kGrenadeRow);
    // From here the replay is in the state in which explosions still play and remove their object
    // but deal no damage.
    replay->StopRecordDiscard();
    auto replayed = Explode(903, message::CustomEnum::dead_trigger);
    AddDamage(replayed, message::CustomEnum::player, kSyncOtherId, 30000);
    Run<SC_MotionExplode>(replayed);
    // Still the one hurt of the first blast; a second entry would mean that damage was dealt again
    // while replaying.
    EXPECT_EQ(hurts.size(), 1u);
    EXPECT_EQ(world->GetSummonedController(903), nullptr);
}

TEST_F(SummonedSyncTest, AnExplosionOfNoObjectHurtsWithItsRowsKindAndRemovesNothing) {
    // A live mine of the very row that the blast names: it has to survive, since removal goes by
    // uid and never by row.
    auto& mine = Made(1001, kMineRow);
    auto blast = Explode(-1, message::CustomEnum::dead_trigger, kMineRow);
    AddDamage(blast, message::CustomEnum::player, kSyncOtherId, 1000);
    Run<SC_MotionExplode>(blast);
    ASSERT_EQ(hurts.size(), 1u);
    // The mine's item type 2 is the hurt record's C4.
    EXPECT_EQ(hurts[0].hitType, data::EHitType::C4);
    // With no object there is no owner to blame, so the id is that of the player who set the blast
    // off.
    EXPECT_EQ(hurts[0].hurtFromId, kSyncOtherId);
    EXPECT_EQ(world->GetSummonedController(1001), &mine);
    EXPECT_EQ(effects, std::vector<std::string>{"71@1"});
    // An explosion without an object sends no event, since there is no uid that a listener could
    // match.
    EXPECT_TRUE(events.empty());
}

// The mapping is many to one: both mines hurt as C4, and oil and the fire sea both as Fire, so an
// item type cannot be read back from a hurt.
TEST_F(SummonedSyncTest, TheHurtKindOfEveryItemType) {
    struct Case {
        ESummoned itemType;
        data::EHitType hitType;
    };
    // A rocket (4) is not the hurt kind 4, which does not exist.
    const std::vector<Case> cases = {
        {ESummoned::Grenade, data::EHitType::Grenade},    {ESummoned::Mine, data::EHitType::C4},
        {ESummoned::PathfindingMine, data::EHitType::C4}, {ESummoned::RPG, data::EHitType::Rpg},
        {ESummoned::Oil, data::EHitType::Fire},           {ESummoned::FireSea, data::EHitType::Fire}};
    for (const Case& c : cases) {
        EXPECT_EQ(SC_MotionExplode::GetHitType(c.itemType), static_cast<int>(c.hitType))
            << static_cast<int>(c.itemType);
    }
}

TEST_F(SummonedSyncTest, AnEndBeforeItsQueuedCreationMakesNothing) {
    serverTime = 9;
    Arrive<SC_SummonedCreatecs>(Create(1101, kGrenadeRow, kSyncOtherId, 10));
    // The end comes while the creation is still queued for time 10. It has nothing to remove yet,
    // but it must have a lasting effect, or the creation would run a second later and leave an
    // object that no further packet ends.
    Run<SC_SummonedDead>(Dead(1101, message::CustomEnum::dead_time, kSyncOtherId));
    serverTime = 10;
    queue->updateFrame();
    EXPECT_EQ(world->GetSummonedData(1101), nullptr);
    EXPECT_EQ(world->GetSummonedController(1101), nullptr);
}

TEST_F(SummonedSyncTest, ARepeatedCreationHandsTheLiveObjectTheNewRecord) {
    auto& grenade = Made(1201, kGrenadeRow);
    auto again = Create(1201, kGrenadeRow, kSyncOtherId);
    again.mutable_motioninfo()->set_hp(20000);
    Run<SC_SummonedCreatecs>(again);
    EXPECT_EQ(world->GetSummonedController(1201), &grenade);
    // The object and the world must share one record. If only the world took the new one, later
    // updates would go to a record that the object never reads.
    EXPECT_EQ(grenade.itemData(), world->GetSummonedData(1201));
    EXPECT_FLOAT_EQ(grenade.itemData()->hp(), 20);
}

TEST_F(SummonedSyncTest, AnotherOwnersRecordOfALiveIdIsRefused) {
    Made(1301, kGrenadeRow);
    auto record = std::make_shared<data::battle::SummonedDataBase>();
    record->id = 1301;
    record->ownerPlayerID = kSyncOwnId;
    // The id is what counts here: one uid belongs to one owner while it lives, so the newcomer is
    // refused and the record already held stays as it was.
    EXPECT_EQ(world->AddSummonedData(record), BattleSceneProxy::SummonedAdd::refused);
    EXPECT_EQ(world->GetSummonedData(1301)->ownerPlayerID, kSyncOtherId);
    EXPECT_EQ(f.fixture.log().CountContaining("summoned object 1301 of player 7 is already player 8's"), 1u);
}

TEST_F(SummonedSyncTest, TheWorldHoldsAtMostItsCaps) {
    auto add = [&](int id, int owner) {
        auto record = std::make_shared<data::battle::SummonedDataBase>();
        record->id = id;
        record->ownerPlayerID = owner;
        return world->AddSummonedData(record);
    };
    // Fills owner 1 up to the limit for one owner, so that the next add fails for that reason
    // while the world as a whole still has room.
    for (int i = 0; i < BattleSceneProxy::kMaxSummonedPerOwner; ++i) {
        ASSERT_EQ(add(2000 + i, 1), BattleSceneProxy::SummonedAdd::added);
    }
    EXPECT_EQ(add(2999, 1), BattleSceneProxy::SummonedAdd::refused);
    for (int owner = 2; static_cast<int>(world->summonedDataCount()) < BattleSceneProxy::kMaxSummoned;
         ++owner) {
        for (int i = 0; i < BattleSceneProxy::kMaxSummonedPerOwner &&
                        static_cast<int>(world->summonedDataCount()) < BattleSceneProxy::kMaxSummoned;
             ++i) {
            // The result is not checked: owner 2's ids start at 2000, which owner 1 already holds,
            // so the count grows from owner 3 on. Steps of 1000 keep the later owners' ids apart
            // as long as the limit for one owner is no more than 1000.
            add(owner * 1000 + i, owner);
        }
    }
    // A new id from an owner who holds nothing, so the total limit is what refuses it.
    EXPECT_EQ(add(99999, 50), BattleSceneProxy::SummonedAdd::refused);
    EXPECT_EQ(add(0, 50), BattleSceneProxy::SummonedAdd::refused);
}

TEST_F(SummonedSyncTest, EndedIdsAreRememberedUpToTheirBound) {
    for (int id = 1; id <= BattleSceneProxy::kMaxEndedRemembered + 1; ++id) {
        // Removing an id that was never held still records its end; the case of an end that
        // overtakes its creation rests on this.
        world->RemoveSummoned(id);
    }
    // The oldest end is forgotten first.
    EXPECT_FALSE(world->IsSummonedEnded(1));
    EXPECT_TRUE(world->IsSummonedEnded(2));
    EXPECT_TRUE(world->IsSummonedEnded(BattleSceneProxy::kMaxEndedRemembered + 1));
}

TEST_F(SummonedSyncTest, ForgettingTheEndsLetsEndedIdsBeMadeAgainWithinTheBound) {
    // Goes two past the bound, so ids 1 and 2 have already dropped out, while 5 is still
    // remembered until the line after the loop clears everything.
    for (int id = 1; id <= BattleSceneProxy::kMaxEndedRemembered + 2; ++id) {
        world->RemoveSummoned(id);
    }
    world->ForgetAllSummonedEnded();
    EXPECT_FALSE(world->IsSummonedEnded(5));
    Made(5, kGrenadeRow);
    EXPECT_NE(world->GetSummonedData(5), nullptr);
    // The bound counts from nothing again: the first end after the forgetting is the oldest.
    for (int id = 10001; id <= 10000 + BattleSceneProxy::kMaxEndedRemembered + 1; ++id) {
        world->RemoveSummoned(id);
    }
    EXPECT_FALSE(world->IsSummonedEnded(10001));
    EXPECT_TRUE(world->IsSummonedEnded(10002));
}

TEST_F(SummonedSyncTest, BadMotionRecordsAreRefusedWithALineEach) {
    struct Case {
        const char* name;
        // Breaks one field of a record that is otherwise good, so the refusal can be traced to
        // that field.
        std::function<void(message::MotionInfo&)> spoil;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"no id", [](message::MotionInfo& m) { m.set_uid(0); }, "has no object id"},
        {"not finite", [](message::MotionInfo& m) { m.mutable_startvelocity()->set_y(NAN); },
         "has a value that is not finite"},
        {"unknown row", [](message::MotionInfo& m) { m.set_id(4); }, "has an unknown summoned row"},
        {"life time", [](message::MotionInfo& m) { m.set_lifetime(-1); }, "has an absurd life time"},
        {"hit points", [](message::MotionInfo& m) { m.set_hp(2'000'000'000); }, "has absurd hit points"},
    };
    int uid = 1400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto create = Create(++uid, kGrenadeRow, kSyncOtherId);
        c.spoil(*create.mutable_motioninfo());
        Run<SC_SummonedCreatecs>(create);
        // Zero after every case: a refused creation leaves no half-made record behind for the next
        // one.
        EXPECT_EQ(world->summonedDataCount(), 0u);
        // The log keeps the lines of the earlier cases, so this count works because each case has
        // wording of its own.
        EXPECT_EQ(f.fixture.log().CountContaining(c.line), 1u);
    }
}

TEST_F(SummonedSyncTest, MoveFramesGoOnlyToHeldObjectsAndGoWithThem) {
    auto& robot = Made(1501, kRobotRow);
    message::SCP_BatteryRobotMoveSync frame;
    frame.set_itemuid(1501);
    frame.set_summonedtype(message::CustomEnum::battery);
    frame.mutable_bodydirection()->set_z(1);
    for (int i = 0; i < 2; ++i) {
        // Both frames carry time 10 with x at 0 and then 2, so the span between them is zero, and
        // playing them must not divide by it.
        frame.set_servertime(10);
        frame.mutable_bodyposition()->set_x(static_cast<float>(i * 2));
        Arrive<SC_BatteryRobotMoveSync>(frame);
    }
    frame.set_summonedtype(static_cast<message::CustomEnum::SummonedTypeEnum>(8));
    Arrive<SC_BatteryRobotMoveSync>(frame);  // no kind of frame: dropped
    frame.set_itemuid(4040);
    frame.set_summonedtype(message::CustomEnum::battery);
    Arrive<SC_BatteryRobotMoveSync>(frame);  // an object the battle does not hold
    // One manager, for object 1501. Neither dropped frame may leave one behind, or frames for
    // unknown ids would pile up.
    EXPECT_EQ(queue->ItemFrameManagerCount(), 1);

    // Two frames of one time: the physics step is the span, the object reaches the second.
    serverTime = 10.3f + 0.02f;
    queue->updateFrame();
    EXPECT_FLOAT_EQ(robot.transform().position().x, 2);
    world->RemoveSummoned(1501);
    // The frames are gone once the next `updateFrame` has run, so the count is read after it and
    // not straight after the removal.
    queue->updateFrame();
    EXPECT_EQ(queue->ItemFrameManagerCount(), 0);
}

// The battle clock behind the room's (a slow frame, a clock just set again): the object's first
// move frames come while its creation still waits for its server time, and wait behind it.
TEST_F(SummonedSyncTest, MoveFramesOfAnObjectWhoseCreationWaitsArePlayedOnceItIsMade) {
    serverTime = 9;
    Arrive<SC_SummonedCreatecs>(Create(1551, kRobotRow, kSyncOtherId, 10));
    message::SCP_BatteryRobotMoveSync frame;
    frame.set_itemuid(1551);
    frame.set_summonedtype(message::CustomEnum::battery);
    frame.mutable_bodydirection()->set_z(1);
    // One frame of the creation's own time, one just after it.
    for (const float at : {10.0f, 10.1f}) {
        frame.set_servertime(at);
        // The two frames differ in x, 1 at time 10.0 and 3 at 10.1, so the final position tells
        // which of them was reached.
        frame.mutable_bodyposition()->set_x(at == 10.0f ? 1.0f : 3.0f);
        Arrive<SC_BatteryRobotMoveSync>(frame);
    }
    queue->updateFrame();
    EXPECT_EQ(world->GetSummonedData(1551), nullptr);
    // Two frames have arrived, yet no manager exists: they wait with the creation, because there
    // is no object for them to move.
    EXPECT_EQ(queue->ItemFrameManagerCount(), 0);
    serverTime = 10.3f;
    queue->updateFrame();
    ASSERT_NE(world->GetSummonedData(1551), nullptr);
    EXPECT_EQ(queue->ItemFrameManagerCount(), 1);
    serverTime = 10.5f;
    queue->updateFrame();
    auto* robot = dynamic_cast<SummonedBehaviourBase*>(world->GetSummonedController(1551));
    ASSERT_NE(robot, nullptr);
    EXPECT_FLOAT_EQ(robot->transform().position().x, 3) << "it reached its last frame";
    // The waiting frames must not have passed through the branch for unknown objects, which would
    // have dropped them and logged this line.
    EXPECT_EQ(f.fixture.log().CountContaining("which the battle does not hold"), 0u);

    // A frame of an object neither held nor queued is still dropped with its line.
    frame.set_itemuid(1552);
    Arrive<SC_BatteryRobotMoveSync>(frame);
    EXPECT_EQ(f.fixture.log().CountContaining("summoned object 1552, which the battle does not hold"), 1u);
}

TEST_F(SummonedSyncTest, AnObjectsFramesAreBounded) {
    Made(1601, kRobotRow);
    message::SCP_BatteryRobotMoveSync frame;
    frame.set_itemuid(1601);
    frame.set_summonedtype(message::CustomEnum::seekerBoom);
    // No `updateFrame` runs in between, so nothing uses the frames up: of 512 + 3 sent, the last 3
    // are refused with a line each. The 512 is written out in the expected text, so a change of
    // `kMaxFrames` has to be made there too.
    for (int i = 0; i < RoomItemSyncFrameManager::kMaxFrames + 3; ++i) {
        frame.set_servertime(static_cast<float>(i));
        Arrive<SC_BatteryRobotMoveSync>(frame);
    }
    EXPECT_EQ(f.fixture.log().CountContaining("summoned object 1601 holds 512 move frames"), 3u);
}

TEST_F(SummonedSyncTest, TheShakeAndTheLifeLeftOfAnObject) {
    auto& grenade = Made(1701, kGrenadeRow);
    // Work radius 3, shake range 9, ratios 1 and 0.2.
    EXPECT_FLOAT_EQ(grenade.GetShakeRatio(2), 1);
    // Between the work radius and the shake range the ratio falls in a straight line: 1 - (6 - 3)
    // / (9 - 3) * (1 - 0.2) = 0.6.
    EXPECT_FLOAT_EQ(grenade.GetShakeRatio(6), 0.6f);
    // The end of the range is already outside it, and -1 stands for no shake, which keeps it apart
    // from the smallest real ratio of 0.2.
    EXPECT_FLOAT_EQ(grenade.GetShakeRatio(9), -1);
    // The state begins at second 100 and lasts 5000 milliseconds, so 5 seconds are left at 100 and
    // none at 105.
    grenade.UpdateState(100, true, 5000, Vector3(), engine::Quaternion::identity(), ESummonedState::standby,
                        1000, 1000, 0, 0, true, false);
    EXPECT_FLOAT_EQ(grenade.itemData()->GetLastTime(100), 5);
    EXPECT_FLOAT_EQ(grenade.itemData()->GetLastTime(105), 0);
    // Past the end the time left stays at 0 and does not become -5.
    EXPECT_FLOAT_EQ(grenade.itemData()->GetLastTime(110), 0);
}

TEST(SummonedFactoryTest, KindsByItemTypeAndTheFlightTime) {
    // Oil and types outside the table are the plain object.
    EXPECT_EQ(SummonedFactory::FindKind(ESummoned::Oil, 0), nullptr);
    EXPECT_EQ(SummonedFactory::FindKind(static_cast<ESummoned>(77), 0), nullptr);
    const SummonedKind* shield = SummonedFactory::FindKind(ESummoned::RiotShield, 0);
    ASSERT_NE(shield, nullptr);
    EXPECT_TRUE(shield->hidden);

    SummonedRow row;
    row.installMinFlyTime = 200;
    row.installMaxFlyTime = 1000;
    row.targetAreaCenterLength = 10;
    struct Case {
        float distance;
        float seconds;
    };
    for (const Case& c : std::vector<Case>{{0, 0.2f}, {5, 0.6f}, {10, 1.0f}, {30, 1.0f}}) {
        // The target's height of 3 must not count: a flat distance of 5 out of 10 gives 0.2 + 0.5
        // * (1.0 - 0.2) = 0.6 seconds, while the slanted distance would give more. At 0 the
        // shortest time applies, and beyond 10 the longest one holds.
        EXPECT_FLOAT_EQ(SummonedFactory::GetFlyTime(Vector3(), Vector3(0, 3, c.distance), row), c.seconds)
            << c.distance;
    }
    // A longest time of 0 means no flight at all, even though the shortest time is still 200.
    row.installMaxFlyTime = 0;
    EXPECT_EQ(SummonedFactory::GetFlyTime(Vector3(), Vector3(0, 0, 5), row), 0.0f);
}

}  // namespace
}  // namespace kestrow::battle::testing
