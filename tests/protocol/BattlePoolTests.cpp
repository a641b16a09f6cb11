// The battle's pooled packets: received move packets, status updates and pings come from
// their pools and go back only after their last holder; outgoing move frames are reused without
// allocating.

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CSP_MoveSync.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_BattleScorePanel.pb.h"
#include "SCP_FrameSync.pb.h"
#include "SCP_MoveSync.pb.h"
#include "SCP_Ping.pb.h"
#include "SCP_PlayerAddBullet.pb.h"
#include "SCP_PlayerDead.pb.h"
#include "SCP_PlayerRevive.pb.h"
#include "SCP_PlayerStatusUpdate.pb.h"
#include "SCP_PlayerWeaponInfo.pb.h"
#include "SCP_RpgFire.pb.h"
#include "SCP_SkillSynchronization.pb.h"
#include "SCP_SummonedExplode.pb.h"
#include "framework/pool/RecycleObjectPool.h"
#include "net/codec/Config.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/connection/ConnectionManager.h"
#include "net/manager/InstallNetworking.h"
#include "net/pool/BattlePools.h"
#include "net/pool/ProtoPoolManager.h"
#include "net/registry/MessageRegistry.h"
#include "net/stream/NetMsgStreamPool.h"
#include "protocol/MessageNamespace.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/MoveFrames.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::net {
namespace {

namespace ids = kestrow::protocol::ids;

// The battle proxies' pools installed in a network service of the test's own, whose codec the
// test decodes with.
class BattlePoolTest : public ::testing::Test {
protected:
    // The network service's pools, which the battle's are installed in.
    static MessagePools* Messages() { return ConnectionManager::instance()->Pools().get(); }

    void SetUp() override {
        m_codec.SetPools(ConnectionManager::instance()->Pools());
        m_pools = InstallBattlePlayerPools(Messages());
        m_pingPool = InstallBattlePingPool(Messages());
    }

    // Frames a message the way the server sends it and decodes it the way a transport
    // thread does, through the real message registry.
    void Frame(int msgType, const google::protobuf::Message& body) { FrameInto(m_in, msgType, body); }
    void FrameInto(NetStream& in, int msgType, const google::protobuf::Message& body) {
        NetOutMessage out;
        out.stream = std::make_unique<NetMsgOutStream>();
        out.stream->SetBigEndian(false);
        ASSERT_TRUE(m_codec.Encode(out, msgType, body, Config::HAS_HEAD, 0, false));
        in.Clear();
        in.ReadSeek(0);
        in.Add(out.stream->Bytes());
    }
    NetworkMessage Decode() { return DecodeFrom(m_in); }
    NetworkMessage DecodeFrom(NetStream& in) {
        in.ReadSeek(0);
        NetInMessage decoded;
        EXPECT_TRUE(m_codec.Decode(in, Config::HAS_HEAD, decoded));
        return std::move(*decoded.message);
    }

    kestrow::testing::RegistryScope m_registry{InstallNetworking()};
    BattlePlayerPools m_pools;
    std::shared_ptr<ProtoPool<message::SCP_Ping>> m_pingPool;
    ProtobufMsgSerializer m_codec{MessageRegistry::Default()};
    NetStream m_in{false};
};

// The dispatch's reference and the death replay's one under the same id: the packet, with
// its entries, outlives the dispatch and returns only after the last release.
TEST_F(BattlePoolTest, AMovePacketHeldByTheReplayReturnsAfterItsLastRelease) {
    Frame(ids::SCP_MoveSync, kestrow::testing::TenPlayerMovePacket<message::SCP_MoveSync>());
    NetworkMessage received = Decode();
    const MessagePtr body = *received.Body();
    received = NetworkMessage();
    ASSERT_EQ(m_pools.moveSync->IdleCount(), 0u);

    const int id = ProtoPoolManager<>::AddReference(Messages(), body, 0);
    ASSERT_NE(id, 0);
    EXPECT_EQ(ProtoPoolManager<>::AddReference(Messages(), body, id), id);  // the replay recorder

    std::weak_ptr<google::protobuf::Message> watch = body;
    const_cast<MessagePtr&>(body).reset();
    ProtoPoolManager<>::Release(Messages(), watch.lock(), id);  // end of the dispatch
    ASSERT_FALSE(watch.expired());
    const auto& kept = static_cast<const message::SCP_MoveSync&>(*watch.lock());
    ASSERT_EQ(kept.moveinfolist_size(), 10);
    EXPECT_EQ(kept.moveinfolist(9).playerid(), 10);
    EXPECT_EQ(kept.moveinfolist(9).position().x(), 20.5f);
    EXPECT_EQ(m_pools.moveSync->IdleCount(), 0u);

    ProtoPoolManager<>::Release(Messages(), watch.lock(), id);  // the replay lets go
    EXPECT_TRUE(watch.expired());
    watch.reset();  // an observer keeps the slot (its counter lives there) until it goes too
    EXPECT_EQ(m_pools.moveSync->IdleCount(), 1u);

    // The next packet reuses the instance and holds only what it carries.
    message::SCP_MoveSync one;
    one.add_moveinfolist()->set_playerid(3);
    Frame(ids::SCP_MoveSync, one);
    NetworkMessage again = Decode();
    const auto* reused = again.As<message::SCP_MoveSync>();
    ASSERT_NE(reused, nullptr);
    ASSERT_EQ(reused->moveinfolist_size(), 1);
    EXPECT_FALSE(reused->moveinfolist(0).has_position());
}

// A reused status update never shows the life values of its previous use: a 108 that
// carries only a state has no ChangeLifeInfo, so its handler cannot apply zeros.
TEST_F(BattlePoolTest, AReusedStatusUpdateCarriesNoStaleLifeValues) {
    message::SCP_PlayerStatusUpdate withLife;
    withLife.set_playerid(4);
    withLife.mutable_changelifeinfo()->set_currenthp(75000);
    Frame(ids::SCP_PlayerStatusUpdate, withLife);
    const message::SCP_PlayerStatusUpdate* first = nullptr;
    {
        NetworkMessage m = Decode();
        first = m.As<message::SCP_PlayerStatusUpdate>();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->changelifeinfo().currenthp(), 75000);
    }
    ASSERT_EQ(m_pools.statusUpdate->IdleCount(), 1u);

    message::SCP_PlayerStatusUpdate stateOnly;
    stateOnly.set_playerid(4);
    stateOnly.set_state(message::CustomEnum::state_dead);
    Frame(ids::SCP_PlayerStatusUpdate, stateOnly);
    NetworkMessage m = Decode();
    const auto* reused = m.As<message::SCP_PlayerStatusUpdate>();
    EXPECT_EQ(reused, first);
    EXPECT_FALSE(reused->has_changelifeinfo());
    EXPECT_EQ(reused->state(), message::CustomEnum::state_dead);

    // A present record of zeros still decodes as present: it sets the values to 0.
    message::SCP_PlayerStatusUpdate zeros;
    zeros.mutable_changelifeinfo();
    EXPECT_EQ(zeros.SerializeAsString(), std::string("\x22\x00", 2));
}

TEST_F(BattlePoolTest, PingsComeFromTheirPoolAndGoBackAfterTheirDispatch) {
    message::SCP_Ping ping;
    ping.set_playeruid(2);
    ping.set_frame(77);
    Frame(ids::SCP_Ping, ping);
    {
        NetworkMessage m = Decode();
        ASSERT_NE(m.As<message::SCP_Ping>(), nullptr);
        EXPECT_EQ(m.As<message::SCP_Ping>()->frame(), 77);
        const int id = ProtoPoolManager<>::AddReference(Messages(), *m.Body(), 0);
        ProtoPoolManager<>::Release(Messages(), *m.Body(), id);
    }
    EXPECT_EQ(m_pingPool->IdleCount(), 1u);
}

// What a kill brings comes from its pool once warm, sub-records included, and a reused score
// panel shows only the rows of its own packet.
TEST_F(BattlePoolTest, AKillsPacketsAreReusedWithoutAllocatingOrStaleRows) {
    message::SCP_BattleScorePanel full;
    for (int p = 1; p <= 10; ++p) {
        auto* row = full.add_playerscores();
        row->set_playeridinroom(p);
        row->set_killcount(p * 2);
    }
    message::SCP_PlayerRevive revive;
    revive.set_playerid(3);
    revive.mutable_bornpos()->set_x(4.0f);
    revive.mutable_borndir()->set_z(1.0f);

    auto receive = [&](int msgType, const google::protobuf::Message& body) {
        Frame(msgType, body);
        NetworkMessage m = Decode();
        const MessagePtr& held = *m.Body();
        const int id = ProtoPoolManager<>::AddReference(Messages(), held, 0);
        ProtoPoolManager<>::Release(Messages(), held, id);
    };
    for (int i = 0; i < 3; ++i) {
        receive(ids::SCP_BattleScorePanel, full);
        receive(ids::SCP_PlayerRevive, revive);
    }
    EXPECT_EQ(m_pools.scorePanel->IdleCount(), 1u);
    EXPECT_EQ(m_pools.revive->IdleCount(), 1u);
    // Framing the packets in allocates; receiving them is what is counted.
    std::int64_t received = 0;
    for (int i = 0; i < 20; ++i) {
        for (const auto& [msgType, body] :
             {std::pair<int, const google::protobuf::Message*>{ids::SCP_BattleScorePanel, &full},
              {ids::SCP_PlayerRevive, &revive}}) {
            Frame(msgType, *body);
            kestrow::testing::AllocationCounter counter;
            {
                NetworkMessage m = Decode();
                const MessagePtr& held = *m.Body();
                const int id = ProtoPoolManager<>::AddReference(Messages(), held, 0);
                ProtoPoolManager<>::Release(Messages(), held, id);
            }
            received += counter.Count();
        }
    }
    EXPECT_EQ(received, 0);

    message::SCP_BattleScorePanel two;
    two.add_playerscores()->set_playeridinroom(7);
    two.add_playerscores()->set_playeridinroom(8);
    Frame(ids::SCP_BattleScorePanel, two);
    NetworkMessage m = Decode();
    const auto* panel = m.As<message::SCP_BattleScorePanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->playerscores_size(), 2);
    EXPECT_EQ(panel->playerscores(0).playeridinroom(), 7);
    EXPECT_EQ(panel->playerscores(1).killcount(), 0);
}

// Pools installed for a room hold every player's death twice over at once, as the death replay
// may, without a receive allocating; a room that sends more still gets every packet.
TEST_F(BattlePoolTest, ARoomsPoolsHoldItsDeathsAtOnceWithoutAllocating) {
    constexpr int kRoom = 10;
    m_pools = InstallBattlePlayerPools(Messages(), kRoom);
    message::SCP_PlayerDead dead;
    dead.set_playeruuid(4);
    dead.mutable_damagesrcposition()->set_x(2.0f);
    // The codec's first receive of the type is not the pools'.
    Frame(ids::SCP_PlayerDead, dead);
    { NetworkMessage warm = Decode(); }

    const int held = kRoom * BattlePoolSlotsPerPlayer::kPerLife;
    std::vector<std::pair<MessagePtr, int>> replay;
    replay.reserve(held + 1);
    std::int64_t allocations = 0;
    for (int i = 0; i < held; ++i) {
        kestrow::testing::AllocationCounter counter;
        NetworkMessage m = Decode();
        const MessagePtr& body = *m.Body();
        replay.emplace_back(body, ProtoPoolManager<>::AddReference(Messages(), body, 0));
        allocations += counter.Count();
    }
    EXPECT_EQ(allocations, 0);
    // One more than the room was filled for comes from a new slot, whole.
    NetworkMessage more = Decode();
    const auto* extra = more.As<message::SCP_PlayerDead>();
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->playeruuid(), 4);
    for (auto& [body, id] : replay) {
        ProtoPoolManager<>::Release(Messages(), body, id);
    }
}

// A fight with a launcher: the others' rockets, their blasts, the staggers, the ammo pick-ups and
// the weapon records come from their pools once warm, and a reused blast lists only the players its own
// packet hurt.
TEST_F(BattlePoolTest, TheArmsPacketsAreReusedWithoutAllocatingOrStaleRows) {
    message::SCP_RpgFire rocket;
    rocket.set_weaponid(4);
    rocket.mutable_motioninfo()->mutable_startposition()->set_x(1.0f);
    message::SCP_SummonedExplode blast;
    blast.set_motionuid(5001);
    blast.mutable_position()->set_y(2.0f);
    for (int p = 2; p <= 4; ++p) {
        auto* row = blast.add_damageinfolist();
        row->set_objectuid(p);
        row->mutable_damageinfo()->set_damagehp(300);
    }
    message::SCP_SkillSynchronization stagger;
    stagger.set_buffid(50101);
    stagger.set_targetplayerid(3);
    message::SCP_PlayerWeaponInfo weapon;
    weapon.set_weaponid(7);
    weapon.set_weaponbulletnum(30);
    message::SCP_PlayerAddBullet rounds;
    rounds.set_gunid(7);
    rounds.set_addbulletnum(60);
    const std::array<std::pair<int, const google::protobuf::Message*>, 5> packets{{
        {ids::SCP_RpgFire, &rocket},
        {ids::SCP_SummonedExplode, &blast},
        {ids::SCP_SkillSynchronization, &stagger},
        {ids::SCP_PlayerWeaponInfo, &weapon},
        {ids::SCP_PlayerAddBullet, &rounds},
    }};
    auto receive = [&] {
        NetworkMessage m = Decode();
        const MessagePtr& held = *m.Body();
        const int id = ProtoPoolManager<>::AddReference(Messages(), held, 0);
        ProtoPoolManager<>::Release(Messages(), held, id);
    };
    for (int i = 0; i < 3; ++i) {
        for (const auto& [msgType, body] : packets) {
            Frame(msgType, *body);
            receive();
        }
    }
    EXPECT_EQ(m_pools.rocketFire->IdleCount(), 1u);
    EXPECT_EQ(m_pools.summonedExplode->IdleCount(), 1u);
    EXPECT_EQ(m_pools.skillSync->IdleCount(), 1u);
    EXPECT_EQ(m_pools.weaponInfo->IdleCount(), 1u);
    EXPECT_EQ(m_pools.addBullet->IdleCount(), 1u);
    std::int64_t received = 0;
    for (int i = 0; i < 20; ++i) {
        for (const auto& [msgType, body] : packets) {
            Frame(msgType, *body);
            kestrow::testing::AllocationCounter counter;
            receive();
            received += counter.Count();
        }
    }
    EXPECT_EQ(received, 0);

    message::SCP_SummonedExplode one;
    one.set_motionuid(5002);
    one.add_damageinfolist()->set_objectuid(9);
    Frame(ids::SCP_SummonedExplode, one);
    NetworkMessage m = Decode();
    const auto* reused = m.As<message::SCP_SummonedExplode>();
    ASSERT_NE(reused, nullptr);
    ASSERT_EQ(reused->damageinfolist_size(), 1);
    EXPECT_EQ(reused->damageinfolist(0).objectuid(), 9);
    EXPECT_FALSE(reused->damageinfolist(0).has_damageinfo());
    EXPECT_FALSE(reused->has_position());
}

// Steady state of one battle frame: a ten-player move packet and the room's frame record in and
// the move frame out, each encoded; nothing is allocated. The fire reports behind the move frame
// are the players' proxy's own pooled messages, measured on its send path with the battle.
TEST_F(BattlePoolTest, SteadyStateBattleFrameAllocatesNothing) {
    Frame(ids::SCP_MoveSync, kestrow::testing::TenPlayerMovePacket<message::SCP_MoveSync>());
    message::SCP_FrameSync record;
    record.set_frametimestamp(12000);
    for (int p = 1; p <= 10; ++p) {
        auto* entry = record.add_framesync();
        entry->set_playerid(p);
        entry->mutable_position()->set_x(static_cast<float>(p));
        entry->set_clientservertime(12.0f);
    }
    NetStream records{false};
    FrameInto(records, ids::SCP_FrameSync, record);
    std::array<std::uint8_t, 1024> wire{};

    auto frame = [&] {
        framework::RecycleObjectPoolUtility::Reset();
        {
            NetworkMessage m = Decode();
            const MessagePtr& body = *m.Body();
            const int id = ProtoPoolManager<>::AddReference(Messages(), body, 0);
            ASSERT_EQ(m.As<message::SCP_MoveSync>()->moveinfolist_size(), 10);
            ProtoPoolManager<>::Release(Messages(), body, id);
        }
        {
            NetworkMessage m = DecodeFrom(records);
            const MessagePtr& body = *m.Body();
            const int id = ProtoPoolManager<>::AddReference(Messages(), body, 0);
            ASSERT_EQ(m.As<message::SCP_FrameSync>()->framesync_size(), 10);
            ProtoPoolManager<>::Release(Messages(), body, id);
        }

        auto& move = framework::RecycleObjectPool<message::CSP_MoveSync>::Get();
        move.set_actmark(3);
        move.mutable_offset()->set_x(0.1f);
        move.mutable_position()->set_z(5.0f);
        move.set_clientframeid(move.clientframeid() + 1);
        ASSERT_TRUE(move.SerializeToArray(wire.data(), static_cast<int>(wire.size())));
    };
    for (int i = 0; i < 3; ++i) {
        frame();  // warm up the pools, arenas and reference blocks
    }
    kestrow::testing::AllocationCounter counter;
    for (int i = 0; i < 100; ++i) {
        frame();
    }
    EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
}  // namespace kestrow::net
