// The battle state and the drops over scripted packet streams: pooled packets fed to the battle
// connection, dispatched through the router and the packet operators, the queued ones run by
// the server-time queue on the manual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "battle/session/AttackDefenceModeData.h"
#include "battle/session/BattleDropProxy.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleOperators.h"
#include "battle/session/BattleSession.h"
#include "battle/session/GamePlayProxy.h"
#include "config/table/TableManager.h"
#include "engine/physics/Collider.h"
#include "framework/events/CommonEventObserver.h"
#include "tests/battle/NetFixture.h"
#include "tests/battle/session/DropColumns.h"
#include "tests/data/DataFixture.h"

namespace kestrow::battle {
namespace {

namespace ids = protocol::ids;
using data::ECamp;
using data::EGameMode;

// A room's battle state and its drops are run here over packets, with the tables, room rule and
// models each test needs already in place. A test feeds a packet and calls Frame to have it
// dispatched, or calls Run to also move the battle clock and work off the packets waiting for
// their server time. The two proxies under test share one room selection and one battle handle, so
// changing the rule or serverTime in a test reaches both without registering them again. Models
// and table rows must exist before the drops are preloaded, and both proxies are taken out before
// the session is cleaned up.
class BattleStateTest : public ::testing::Test, protected testing::NetFixture {
protected:
    BattleStateTest() {
        // The table manager is one per process and this fixture does not destroy it, so a later
        // test finds it already there and must not create it again.
        if (config::TableManager::instance() == nullptr) {
            config::TableManager::CreateInstance();
        }
        // Row 1 names row 9 as the pedestal it stands on, and row 2 is the super drop. Tests use
        // keys 77 and 5 as missing rows, so adding either here would break them.
        data::testing::DataFixture::Load<config::TableBattleDrop>(testing::kTableBattleDrop, R"(
            {"id": 1, "type": 1, "modelPath": "Box", "itemFoundation": 9},
            {"id": 2, "type": 2, "modelPath": "Super", "effectId": 33},
            {"id": 9, "modelPath": "Pedestal"})");
        data::testing::SelectRoomRule(*selection, EGameMode::None, kRule);
        assets->AddTemplate("Box");
        assets->AddTemplate("Super");
        assets->AddTemplate("Pedestal");
        session.Install(*network, worldShared);
        BattleInfoServices info;
        // The time data takes its timer from this fixture's own manual clock, while the drops and
        // the queue follow serverTime through the battle handle. Setting serverTime is therefore
        // what moves the cool-downs and the queued packets.
        info.timeData = std::make_unique<data::BattleTimeData>(clock.timer);
        info.selection = selection;
        info.battle = battle->Handle();
        info.modeContext.players = players;
        info.inGameplayState = [] { return true; };
        facade->RegisterProxy(std::make_shared<BattleInfoProxy>(std::move(info)));
        state = facade->GetProxy<BattleInfoProxy>();
        BattleDropServices drops;
        drops.assets = assets;
        drops.selection = selection;
        drops.replay = session.replay();
        drops.battle = battle->Handle();
        facade->RegisterProxy(std::make_shared<BattleDropProxy>(std::move(drops)));
        dropProxy = facade->GetProxy<BattleDropProxy>();
        // The pool counts in the tests start from this call: it leaves two Box models, so one live
        // Box drop makes the count 1 and its removal makes it 2 again. kRule lists no fixed drops,
        // so no pedestal is made yet.
        dropProxy->PreloadAllItemDrop(nullptr);
    }
    // Reverse order of set-up: the drop proxy holds the session's replay, so it leaves before the
    // session is cleaned up. The raw pointers state and dropProxy are not to be used past this
    // point.
    ~BattleStateTest() override {
        facade->UnRegisterProxy<BattleDropProxy>();
        facade->UnRegisterProxy<BattleInfoProxy>();
        session.CleanUp();
    }
    // The key is the row in the drop table, and state 1 is shown while 0 is hidden. The server
    // time stays unset, so a test of the queue sets it on the returned message.
    static message::SCP_ItemDropped Dropped(int id, int key, int state, float x = 0, float created = 0) {
        message::SCP_ItemDropped d;
        d.set_dropid(id);
        d.set_dropitemid(key);
        d.set_dropstate(static_cast<message::CustomEnum::DropItemState>(state));
        d.mutable_itempos()->set_x(x);
        d.set_createtime(created);
        return d;
    }
    // Gives null once the drop is gone, so tests look it up again after each step instead of
    // keeping a pointer.
    SuppliesItem* DropOf(int id) { return world->suppliesManager().Get(id); }
    // Frames on the manual clock; the world's walk runs the queue with the battle clock.
    void Run(float time) {
        serverTime = time;
        // Frame comes before the world's walk, so a packet fed just before Run is already queued
        // when the walk looks for due ones. A packet stamped 5 runs in Run(5), not first in a
        // later one.
        Frame();
        world->UpdateEntities();
    }

    static constexpr std::string_view kRule = R"("superDropCDTime": 40)";

    std::shared_ptr<data::BattleSelection> selection = std::make_shared<data::BattleSelection>();
    data::testing::ManualBattleClock clock;
    // The battle belongs to the base fixture, which is built before this member and destroyed
    // after it, so the reference stays good for the session's whole life.
    BattleSession session{*battle};
    BattleInfoProxy* state = nullptr;
    BattleDropProxy* dropProxy = nullptr;
};

// The snapshot makes its drops at once; a missing row is logged and its half-made drop goes,
// and the drops after it are still made.
TEST_F(BattleStateTest, TheSnapshotsDropsAreMadeAndAMissingRowLosesOnlyItsDrop) {
    // The missing row 77 sits between two good drops on purpose: drop 12 can exist only if the
    // loop goes on after the failure.
    message::SCP_PlayerJoinLoadEnd end;
    *end.add_itemlist() = Dropped(10, 1, 1, 5);
    *end.add_itemlist() = Dropped(11, 77, 1);
    *end.add_itemlist() = Dropped(12, 2, 0);
    Feed(ids::SCP_PlayerJoinLoadEnd, end);
    Frame();
    ASSERT_NE(DropOf(10), nullptr);
    EXPECT_EQ(DropOf(10)->transform().position(), (engine::Vector3{5, 0, 0}));
    EXPECT_EQ(DropOf(11), nullptr);
    ASSERT_NE(DropOf(12), nullptr);
    EXPECT_EQ(DropOf(12)->gameObject().name(), "superItem");
    EXPECT_FALSE(DropOf(12)->gameObject().activeSelf()) << "made hidden";
    EXPECT_EQ(log.CountContaining("Can't find Item in TableBattleDrop 77"), 1u);
    Frame();
    // Drop 12 goes by superItem, so drop 10 is the one object that may answer to this name.
    EXPECT_EQ(engine::GameObject::Find("Drop"), &DropOf(10)->gameObject()) << "no half-made drop is left";
    EXPECT_EQ(dropProxy->PoolSize("Box"), 1u) << "the drop took a pooled model";
}

// Drop messages wait for their server time; one for an existing drop only changes its state;
// a pickup by a player not in the world still removes the drop and tells the game.
TEST_F(BattleStateTest, QueuedDropMessagesRunAtTheirServerTime) {
    Feed(ids::SCP_ItemDropped, [] {
        auto d = Dropped(20, 1, 1, 3);
        d.set_servertime(5);
        return d;
    }());
    // This run dispatches the packet, but its stamp of 5 is still ahead of the clock, so it stays
    // queued.
    Run(4);
    EXPECT_EQ(DropOf(20), nullptr) << "not yet";
    Run(5);
    ASSERT_NE(DropOf(20), nullptr);
    // Row 2 and x 99 differ from the first message, so the unchanged key 1 and x 3 below show that
    // only the state was taken over.
    auto again = Dropped(20, 2, 0, 99);
    again.set_servertime(6);
    Feed(ids::SCP_ItemDropped, again);
    Run(6);
    EXPECT_EQ(DropOf(20)->info()->itemKey, 1);
    EXPECT_EQ(DropOf(20)->transform().position(), (engine::Vector3{3, 0, 0}));
    EXPECT_EQ(DropOf(20)->suppliesState(), ESuppliesState::notActive);

    std::vector<std::string> eaten;
    // The callback writes to eaten by reference, so the observer is declared after it and is
    // destroyed first.
    framework::CommonEventObserver observer;
    observer.Register(framework::DispatchableKey(BattleDropProxy::kEatItemEvent),
                      framework::Callback<const framework::Body&>([&](const framework::Body& b) {
                          // The cast throws unless the body holds exactly this handle type. The
                          // player's id is copied out here because the drop no longer exists after
                          // the run.
                          auto item = std::any_cast<engine::Handle<SuppliesItem>>(b);
                          eaten.push_back(std::to_string(item->eatedByPlayerID));
                      }));
    message::SCP_ItemDropDelete picked;
    picked.set_dropid(20);
    picked.set_playerid(42);
    picked.set_servertime(7);
    Feed(ids::SCP_ItemDropDelete, picked);
    Run(7);
    EXPECT_EQ(eaten, std::vector<std::string>{"42"});
    EXPECT_EQ(DropOf(20), nullptr);
    EXPECT_EQ(dropProxy->PoolSize("Box"), 2u) << "its model is back";
}

// A hidden super drop's share of its cool-down is read from the battle clock: 10 s into 40 s
// leaves 0.75, and it keeps running down while the drop is not updated.
TEST_F(BattleStateTest, AHiddenDropsCoolDownShareRunsOnTheBattleClock) {
    serverTime = 110;
    // The last argument is the creation time: at clock 110 a drop made at 100 has used 10 of its
    // 40 s, so 1 - 10/40 = 0.75 is left.
    dropProxy->CreateItem(30, 2, engine::Vector3::zero(), engine::Vector3::one(), DropWayEnum::drop_normal,
                          ESuppliesState::notActive, 100);
    ASSERT_NE(DropOf(30), nullptr);
    EXPECT_FLOAT_EQ(DropOf(30)->lastPercentage(), 0.75f);
    serverTime = 130;
    EXPECT_FLOAT_EQ(DropOf(30)->lastPercentage(), 0.25f);
    // 100 s after creation the plain sum would give 1 - 100/40 = -1.5, so the share has to stop at
    // 0.
    serverTime = 200;
    EXPECT_FLOAT_EQ(DropOf(30)->lastPercentage(), 0.0f);
    DropOf(30)->ChangeItemState(ESuppliesState::active);
    EXPECT_FLOAT_EQ(DropOf(30)->lastPercentage(), 0.0f);
    EXPECT_TRUE(DropOf(30)->isAirDropedItem());
    EXPECT_TRUE(DropOf(30)->isSuperItem());
}

// Pedestals stand 1.5 above their fixed point, or on the ground a ray finds below.
TEST_F(BattleStateTest, PedestalsStandOnTheGroundBelowTheirPoint) {
    engine::GameObject& ground = engine::GameObject::Create("Ground");
    // The box is 1 high around y -5, so its top is at -4.5, and it reaches only 5 to each side.
    // The point at x 0 finds it, while the one at x 50 misses and falls back to 0 + 1.5.
    ground.transform().SetPosition({0, -5, 0});
    ground.transform().SetLocalScale({10, 1, 10});
    ground.AddComponent<engine::physics::BoxCollider>();
    // Ids and positions pair up by index. Row 1 has a pedestal, and id 5 has no row, so its
    // position goes unused.
    data::testing::SelectRoomRule(
        *selection, EGameMode::None,
        R"("superDropCDTime": 40, "fixedDropId": [1, 1, 5], "fixedDropPos": [[0, 0, 0], [50, 0, 0], [9, 9, 9]])");
    dropProxy->PreloadAllItemDrop(nullptr);
    const auto& pedestals = dropProxy->fixedDrops();
    ASSERT_EQ(pedestals.size(), 2u) << "an id without a row gets none";
    EXPECT_NEAR(pedestals[0]->transform().position().y, -4.5f, 1e-4f);
    EXPECT_EQ(pedestals[1]->transform().position(), (engine::Vector3{50, 1.5f, 0}));
}

// A snapshot without mode information leaves the mode state alone; the scores follow the joins
// and panels; every panel is announced.
TEST_F(BattleStateTest, TheSnapshotFillsScoresClockAndModeState) {
    data::testing::SelectRoomRule(*selection, EGameMode::Kill, kRule);
    state->InitModeData(EGameMode::Kill);
    std::vector<std::string> events;
    framework::CommonEventObserver observer;
    namespace names = app::event::names;
    observer.RegisterT<bool>(framework::DispatchableKey(names::Battle::Info::INIT),
                             framework::Callback<const bool&>(
                                 [&](const bool& b) { events.push_back(b ? "init true" : "init false"); }));
    observer.Register(framework::DispatchableKey(names::Battle::Info::BATTLE_RECORD_REPLY),
                      framework::Callback<>([&] { events.push_back("scores"); }));

    // The 4 kills are set first so that a snapshot wrongly clearing the mode state would show as
    // 0.
    message::SCP_RoomStatusUpdate status;
    status.mutable_battlemodeinfo()->set_teamakills(4);
    Feed(ids::SCP_RoomStatusUpdate, status);
    Frame();
    EXPECT_EQ(state->curModeData()->teamAKills(), 4);

    message::SCP_PlayerJoinLoadEnd end;
    end.set_battlebegintime(10);
    end.set_battleendtime(310);
    end.set_randomseed(99);
    // Player 8 has a score before joining, so the record is made with uid 0.
    auto* score = end.add_playerscores();
    score->set_playeridinroom(8);
    score->set_killcount(2);
    Feed(ids::SCP_PlayerJoinLoadEnd, end);
    Frame();
    EXPECT_EQ(state->curModeData()->teamAKills(), 4) << "no mode information: unchanged";
    EXPECT_EQ(state->timeData().duration(), 300);
    EXPECT_EQ(state->curAimRandomSeed(), 99);
    ASSERT_TRUE(state->scores().Contains(8));
    EXPECT_EQ(state->scores().Find(8)->uid, 0);
    EXPECT_EQ(events, std::vector<std::string>{"scores"}) << "not begun: no init";

    message::SCP_PlayerJoinOther joined;
    joined.set_playerid(8);
    joined.set_playeruid(1234);
    joined.set_playename("Ana");
    Feed(ids::SCP_PlayerJoinOther, joined);
    Feed(ids::SCP_BattleScorePanel, message::SCP_BattleScorePanel());
    // Two reconnect answers are fed but init is raised once: code 2 is refused, code 1 is taken.
    message::SCP_ReconnectBattle refused;
    refused.set_responsecode(2);
    Feed(ids::SCP_ReconnectBattle, refused);
    message::SCP_ReconnectBattle back;
    back.set_responsecode(1);
    // The snapshot lists player 8 without a score and carries no begin or end time, so the 2 kills
    // and the 300 s both fall to 0.
    back.mutable_battleinfo()->add_playerinfolist()->set_playerid(8);
    Feed(ids::SCP_ReconnectBattle, back);
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"scores", "scores", "scores", "init false"}));
    EXPECT_EQ(state->scores().Find(8)->kill, 0) << "the reconnect's snapshot replaced the records";
    EXPECT_EQ(state->timeData().duration(), 0) << "the reconnect's snapshot timed the clock again";
}

TEST_F(BattleStateTest, TheModeDataAndItsHudFollowTheMode) {
    struct Case {
        EGameMode mode;
        const char* module;
    };
    for (const Case& c : {Case{EGameMode::PickWeapon, "TimeMode"}, Case{EGameMode::QuickPlay, "TimeMode"},
                          Case{EGameMode::Teach, ""}, Case{EGameMode::Conquer, "ConquerMode"}}) {
        // The module name is asked right after each rule change with no mode data made in between,
        // so it has to follow the selection at the time of the call.
        data::testing::SelectRoomRule(*selection, c.mode, kRule);
        EXPECT_EQ(state->currentModeModule(), c.module);
    }
    message::BattleStartInfoPush push;
    push.mutable_battleserverinfo()->set_roomtype(
        static_cast<com::vantrell::kestrow::protocol::common::GlobalConst::RoomType>(5));
    state->OnInfoPush(push);
    auto* first = dynamic_cast<AttackDefenceModeData*>(state->curModeData());
    ASSERT_NE(first, nullptr);
    push.mutable_battleserverinfo()->set_roomtype(
        static_cast<com::vantrell::kestrow::protocol::common::GlobalConst::RoomType>(7));
    state->OnInfoPush(push);
    EXPECT_EQ(state->curModeData(), first) << "a second push changes nothing";
    state->SetBattleEnd();
    EXPECT_TRUE(state->timeData().isBattleEnd());
}

// A sample stamped at the clock is not reached; of several already past only the last is shown
// and all go.
TEST_F(BattleStateTest, AttackAndDefenceSamplesAreShownByTheBattleClock) {
    data::ModeDataContext context;
    context.battleClock = battle->clock();
    AttackDefenceModeData mode(context);
    auto sample = [&](float time, int progress) {
        message::BattleModeInfo info;
        info.mutable_atkdefmodeinfo()->set_occupyingprogress(progress);
        mode.SetData(time, info);
    };
    serverTime = 10;
    // Only a sample strictly before the clock is consumed, yet the one stamped 10 already sets the
    // progress at 10.
    sample(10, 40);
    mode.Update();
    EXPECT_EQ(mode.attackDefenceModeInfoBuffer().size(), 1u) << "at the clock: not consumed";
    EXPECT_FLOAT_EQ(mode.currentOccupyingProgress(), 40.0f);
    sample(11, 50);
    sample(12, 60);
    serverTime = 20;
    mode.Update();
    EXPECT_TRUE(mode.attackDefenceModeInfoBuffer().empty());
    EXPECT_FLOAT_EQ(mode.currentOccupyingProgress(), 60.0f);
    // At 35 the sample of 30 is past and that of 40 is ahead, so the progress is 80 + (100 - 80) *
    // 5/10 = 90.
    sample(30, 80);
    sample(40, 100);
    serverTime = 35;
    mode.Update();
    EXPECT_FLOAT_EQ(mode.currentOccupyingProgress(), 90.0f) << "half way to the later sample";
    EXPECT_EQ(mode.GetZoneTeam(3), ECamp::NoTeam);
    EXPECT_EQ(mode.GetTeamInZoneCount(ECamp::NoTeam), 0);
}

// The robot takes a player once and gives it back with its name.
TEST_F(BattleStateTest, TheServersRobotTakesAndGivesBackAPlayer) {
    facade->RegisterProxy(std::make_shared<GamePlayProxy>(battle->Handle()));
    Join(6, ECamp::TeamA);
    auto data = players->Shared(6);
    data->SetName("Ana");
    // The name and the robot flag come back in one string, so each check covers both. The
    // message's uid field carries the id the player joined with, here 6.
    auto change = [&](int player, int s) {
        message::SCP_ChangeState m;
        m.set_playeruid(player);
        m.set_playerstate(s);
        Feed(ids::SCP_ChangeState, m);
        Frame();
        return data->name() + (data->isRobot() ? " robot" : "");
    };
    EXPECT_EQ(change(6, 1), "Ana(robot) robot");
    EXPECT_EQ(change(6, 1), "Ana(robot) robot");
    EXPECT_EQ(change(99, 0), "Ana(robot) robot") << "an unknown player changes nothing";
    EXPECT_EQ(change(6, 0), "Ana");
    // The flag is set by hand without the name's suffix. Cutting the 7 characters of "(robot)"
    // unchecked would go wrong on a name of 3.
    data->SetIsRobot(true);
    EXPECT_EQ(change(6, 0), "Ana") << "no suffix to cut: the name stays";
    auto* gameplay = facade->GetProxy<GamePlayProxy>();
    gameplay->SendSkillLock(SkillLockType::precise_strike_lock, nullptr, nullptr);
    auto sent = Sent();
    // Reading the last element of an empty list is undefined, so the test stops here if nothing
    // was sent.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().msgType, ids::CSP_SkillLock);
    // The fixture does not know this proxy, so the test that registered it takes it out itself.
    facade->UnRegisterProxy<GamePlayProxy>();
}

}  // namespace
}  // namespace kestrow::battle
