// The death replay over the network manager's dispatch: what is recorded and trimmed, the back
// time, playback behind the clock while live packets wait, the catch-up at its end, and the
// pool holdings given back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_ChangeWeapon.pb.h"
#include "SCP_ItemDropDelete.pb.h"
#include "SCP_PlayerDead.pb.h"
#include "SCP_PlayerRevive.pb.h"
#include "SCP_PlayerStatusUpdate.pb.h"
#include "SCP_SpoutFlames.pb.h"
#include "battle/session/BattleSession.h"
#include "net/pool/ProtoPoolManager.h"
#include "tests/battle/NetFixture.h"

namespace kestrow::battle {
namespace {

namespace ids = protocol::ids;
using data::ECamp;

class ReplayManagerTest : public ::testing::Test, protected testing::NetFixture {
protected:
    ReplayManagerTest() {
        session.Install(*network, worldShared);
        for (int id : {ids::SCP_ItemDropDelete, ids::SCP_PlayerDead, ids::SCP_SpoutFlames,
                       ids::SCP_PlayerStatusUpdate, ids::SCP_PlayerWeaponInfo, ids::SCP_Ping}) {
            network->RegisterHandler(
                net::EConnection::Gameplay, id,
                net::NetworkManager::MsgHandler(
                    [this](net::NetMsgRouter&, net::NetworkMessage& m) { handled.push_back(Name(m)); }));
        }
    }
    static std::string Name(const net::NetworkMessage& m) {
        if (const auto* drop = m.As<message::SCP_ItemDropDelete>()) {
            return "drop " + std::to_string(drop->dropid());
        }
        return std::to_string(m.msgType);
    }
    void Drop(int id) {
        message::SCP_ItemDropDelete m;
        m.set_dropid(id);
        Feed(ids::SCP_ItemDropDelete, m);
    }
    void At(float time) { serverTime = time; }
    ReplayManager& replay() { return *session.replay(); }

    BattleSession session{*battle};
    std::vector<std::string> handled;
};

// While alive the buffer keeps 3 s (flame records however old) and never the packets that
// cannot be replayed.
TEST_F(ReplayManagerTest, WhileAliveTheLastThreeSecondsAreKept) {
    Join(3, ECamp::TeamA, true);
    At(0.0f);
    Feed(ids::SCP_SpoutFlames, message::SCP_SpoutFlames());
    Frame();
    At(0.3f);
    Drop(1);
    Frame();
    At(0.6f);
    Drop(2);
    Frame();
    At(3.5f);
    Drop(3);
    Frame();
    EXPECT_EQ(replay().bufferedCount(), 3u) << "flames, 2.9 s and now; the 3.2 s old one went";

    message::SCP_PlayerRevive own;
    own.set_playerid(3);
    Feed(ids::SCP_PlayerRevive, own);
    Feed(ids::SCP_PlayerWeaponInfo, message::SCP_PlayerDead());
    Feed(ids::SCP_Ping, message::SCP_PlayerDead());
    Frame();
    EXPECT_EQ(replay().bufferedCount(), 3u);
}

// Oldest record at 100.0 and Play at 106.0: 5.5 s back. Live packets then wait (recorded) and
// the recorded ones run at the next dispatch once the replay clock passes them.
TEST_F(ReplayManagerTest, PlaybackRunsBehindTheClockWhileLivePacketsWait) {
    Join(3, ECamp::TeamA, true);
    At(100.0f);
    Drop(1);
    Frame();
    At(100.4f);
    Drop(2);
    Frame();
    At(100.6f);
    Drop(3);
    Frame();
    handled.clear();
    replay().StopRecordDiscard();
    At(106.0f);
    replay().Play();
    EXPECT_FLOAT_EQ(replay().backTime(), 5.5f);
    Drop(4);
    Feed(ids::SCP_PlayerWeaponInfo, message::SCP_PlayerDead());
    Frame();
    EXPECT_EQ(handled, (std::vector<std::string>{"drop 1", "drop 2"})) << "live packets wait";
    EXPECT_EQ(replay().bufferedCount(), 2u) << "drop 3 and the live drop 4; never the weapon info";
    At(111.6f);
    Drop(5);
    Frame();
    EXPECT_EQ(handled, (std::vector<std::string>{"drop 1", "drop 2", "drop 3", "drop 4"}));
}

// At the end a buffered death is not handled again; a packet whose body already waits in the
// queue runs once, from the queue; the replay frames left are dropped.
TEST_F(ReplayManagerTest, TheCatchUpHandlesWhatIsLeftOnce) {
    Join(3, ECamp::TeamA, true);
    Join(5, ECamp::TeamB);
    replay().StopRecordDiscard();
    At(10.0f);
    message::SCP_PlayerDead dead;
    dead.set_playeruuid(5);
    Feed(ids::SCP_PlayerDead, dead);
    Drop(7);
    Frame();
    handled.clear();
    // Drop 7's body also waits in the server-time queue, as a queued operator leaves it.
    std::shared_ptr<const google::protobuf::Message> body;
    network->RegisterHandler(net::EConnection::Gameplay, ids::SCP_ItemDropDelete,
                             net::NetworkManager::MsgHandler([&](net::NetMsgRouter&, net::NetworkMessage& m) {
                                 if (!body) {
                                     body = *m.Body();
                                 }
                             }));
    Drop(8);
    Frame();
    ASSERT_TRUE(body);
    session.queue()->AddPendingFrame([this](const auto&) { handled.push_back("queued"); },
                                     ids::SCP_ItemDropDelete, body, 0, 500.0f, 5, false);
    session.queue()->AddPendingFrame([this](const auto&) { handled.push_back("replay frame"); },
                                     ids::SCP_ItemDropDelete, std::make_shared<message::SCP_ItemDropDelete>(),
                                     0, 500.0f, 5, true);
    replay().Play();
    handled.clear();
    replay().Stop();
    EXPECT_EQ(handled, (std::vector<std::string>{"drop 7", "queued", "replay frame"}));
    EXPECT_EQ(session.queue()->TotalPending(), 0);
    EXPECT_FALSE(replay().IsStart());
}

// A death's record that never played (a revive or the result before the look at the death was
// over) holds only packets handled live already: stopping it lets them go unhandled, the queue's
// frames still run, and the replay ends as ever.
TEST_F(ReplayManagerTest, AStopBeforeThePlayLetsTheRecordGoWithoutHandlingItAgain) {
    Join(3, ECamp::TeamA, true);
    replay().StopRecordDiscard();
    At(10.0f);
    Drop(7);
    Frame();
    session.queue()->AddPendingFrame([this](const auto&) { handled.push_back("queued"); },
                                     ids::SCP_ItemDropDelete, std::make_shared<message::SCP_ItemDropDelete>(),
                                     0, 500.0f, 3, false);
    ASSERT_EQ(replay().bufferedCount(), 1u);
    handled.clear();
    replay().Stop();
    EXPECT_EQ(handled, (std::vector<std::string>{"queued"})) << "drop 7 was handled once, live";
    EXPECT_EQ(replay().bufferedCount(), 0u);
    EXPECT_FALSE(replay().IsStart());
}

// At its start the replay re-handles one weapon change per player: the one in force at the
// replay clock, or, when the next change drops weapon W, the change that added W.
TEST_F(ReplayManagerTest, TheReplayStartsWithTheWeaponInForceAtItsClock) {
    Join(3, ECamp::TeamA, true);
    Join(5, ECamp::TeamB);
    std::vector<std::string> weapons;
    network->RegisterHandler(net::EConnection::Gameplay, ids::SCP_ChangeWeapon,
                             net::NetworkManager::MsgHandler([&](net::NetMsgRouter&, net::NetworkMessage& m) {
                                 std::string name(1, 'w');
                                 name += std::to_string(m.As<message::SCP_ChangeWeapon>()->useweaponkey());
                                 weapons.push_back(name);
                             }));
    auto change = [&](float at, int key, int type, int other) {
        At(at);
        message::SCP_ChangeWeapon m;
        m.set_playerid(5);
        m.set_useweaponkey(key);
        m.set_changetype(static_cast<message::CustomEnum::ChangeWeaponType>(type));
        m.set_otherweaponkey(other);
        Feed(ids::SCP_ChangeWeapon, m);
        Frame();
    };
    replay().StopRecordDiscard();
    change(1, 1, message::CustomEnum::weapon_change, 0);
    change(2, 2, message::CustomEnum::weapon_add_and_change, 9);
    change(2.5f, 3, message::CustomEnum::weapon_change, 0);
    change(5, 4, message::CustomEnum::weapon_delete_and_change, 9);
    At(10);
    replay().Play();  // 8.5 s back: the replay clock reads 3 at 11.5
    weapons.clear();
    At(11.5f);
    Drop(1);
    Frame();
    EXPECT_EQ(weapons, (std::vector<std::string>{"w2", "w1", "w2", "w3"}))
        << "the restore, then the recorded changes before the replay clock";
}

// Every record holds its pooled packet; the battle clean-up gives all the holdings back.
TEST_F(ReplayManagerTest, TheCleanUpGivesEveryHoldingBack) {
    using Pool = net::ProtoPoolManager<message::SCP_PlayerStatusUpdate>;
    net::MessagePools* pools = network->Connections().Pools().get();
    Join(3, ECamp::TeamA, true);
    replay().StopRecordDiscard();
    for (int i = 0; i < 5; ++i) {
        message::SCP_PlayerStatusUpdate status;
        status.set_playerid(5);
        Feed(ids::SCP_PlayerStatusUpdate, status);
    }
    Frame();
    EXPECT_GT(Pool::ReferenceCount(pools), 0u);
    session.CleanUp();
    EXPECT_EQ(Pool::ReferenceCount(pools), 0u);
    EXPECT_EQ(net::ProtoPoolManager<>::UnbalancedReleases(pools), 0);
    EXPECT_EQ(replay().bufferedCount(), 0u);
}

}  // namespace
}  // namespace kestrow::battle
