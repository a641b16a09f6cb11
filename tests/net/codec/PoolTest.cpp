// Pooled messages: reuse, reference counting by id, holders that outlive the dispatch, and
// allocation-free decoding of a pooled battle-sized packet.
#include <google/protobuf/dynamic_message.h>
#include <gtest/gtest.h>

#include <thread>

#include "TestMovePacket.pb.h"
#include "framework/pool/PoolDiagnostics.h"
#include "net/codec/Config.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/connection/ConnectionManager.h"
#include "net/manager/InstallNetworking.h"
#include "net/pool/ProtoPoolManager.h"
#include "net/stream/NetMsgStreamPool.h"
#include "tests/net/codec/CodecTestSupport.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::net {
namespace {

using kestrow::testing::TestMovePacket;
using kestrow::testing::TestPing;
using testing::FromHex;
using testing::TestRegistry;
namespace ids = kestrow::testing::ids;

// A network service of the test's own, whose pools serve the pool calls and the codec, with
// fresh pools of the test types and counting on.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_codec.SetPools(ConnectionManager::instance()->Pools());
        m_pingPool = std::make_shared<ProtoPool<TestPing>>();
        ProtoPoolManager<TestPing>::SetPool(m_pools, m_pingPool);
        m_movePool = std::make_shared<ProtoPool<TestMovePacket>>();
        ProtoPoolManager<TestMovePacket>::SetPool(m_pools, m_movePool);
        ProtoPoolManager<TestPing>::setUseSharedPtr(m_pools, true);
        ProtoPoolManager<TestMovePacket>::setUseSharedPtr(m_pools, true);
    }

    // Decodes one framed TestPing the way a transport thread does.
    NetworkMessage ReceivePing(int seq) {
        TestPing ping;
        ping.set_seq(seq);
        NetOutMessage out;
        out.stream = std::make_unique<NetMsgOutStream>();
        out.stream->SetBigEndian(false);
        m_codec.Encode(out, ids::TestPing, ping, Config::HAS_HEAD, 0, false);
        NetStream in(false);
        in.Add(out.stream->Bytes());
        NetInMessage decoded;
        EXPECT_TRUE(m_codec.Decode(in, Config::HAS_HEAD, decoded));
        return std::move(*decoded.message);
    }

    kestrow::testing::RegistryScope m_registry{InstallNetworking()};
    MessagePools* m_pools = ConnectionManager::instance()->Pools().get();
    ProtobufMsgSerializer m_codec{TestRegistry()};
    std::shared_ptr<ProtoPool<TestPing>> m_pingPool;
    std::shared_ptr<ProtoPool<TestMovePacket>> m_movePool;
};

TEST_F(PoolTest, ADecodedMessageIsReusedClearedAfterItsRelease) {
    const TestPing* first = nullptr;
    {
        NetworkMessage m = ReceivePing(7);
        first = m.As<TestPing>();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->seq(), 7);
        EXPECT_EQ(m_pingPool->IdleCount(), 0u);
    }
    EXPECT_EQ(m_pingPool->IdleCount(), 1u);
    NetworkMessage again = ReceivePing(0);
    EXPECT_EQ(again.As<TestPing>(), first);
    EXPECT_EQ(again.As<TestPing>()->seq(), 0);  // nothing of the earlier use is left
}

TEST_F(PoolTest, AKeptMessageSurvivesItsDispatchAndReturnsAfterTheLastRelease) {
    using Manager = ProtoPoolManager<>;
    NetworkMessage m = ReceivePing(3);
    const MessagePtr body = *m.Body();

    // The dispatcher's reference for a push, then the death replay's own under the same id.
    const int id = Manager::AddReference(m_pools, body, 0);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(Manager::AddReference(m_pools, body, id), id);
    EXPECT_EQ(ProtoPoolManager<TestPing>::UseCount(m_pools, id), 2);

    std::weak_ptr<google::protobuf::Message> watch = body;
    m = NetworkMessage();  // the dispatch is over
    Manager::Release(m_pools, body, id);
    EXPECT_EQ(ProtoPoolManager<TestPing>::UseCount(m_pools, id), 1);
    EXPECT_EQ(m_pingPool->IdleCount(), 0u);

    const_cast<MessagePtr&>(body).reset();
    EXPECT_FALSE(watch.expired());  // still held by the replay's reference
    EXPECT_EQ(static_cast<TestPing&>(*watch.lock()).seq(), 3);
    Manager::Release(m_pools, watch.lock(), id);
    EXPECT_TRUE(watch.expired());
    watch.reset();  // an observer keeps the slot (its counter lives there) until it goes too
    EXPECT_EQ(m_pingPool->IdleCount(), 1u);
}

TEST_F(PoolTest, ReferenceIdsAndUnbalancedReleases) {
    using Manager = ProtoPoolManager<TestPing>;
    auto ping = Manager::Create(m_pools);
    EXPECT_EQ(Manager::IncReference(m_pools, ping, 0), 1);
    EXPECT_EQ(Manager::IncReference(m_pools, ping, 0), 2);

    EXPECT_THROW(
        {
            try {
                Manager::Release(m_pools, ping, 0);
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "request id can't be 0!!!");
                throw;
            }
        },
        std::invalid_argument);

    const int before = ProtoPoolManager<>::UnbalancedReleases(m_pools);
    Manager::Release(m_pools, ping, 1);
    Manager::Release(m_pools, ping, 1);  // a second release of id 1 matches nothing
    EXPECT_EQ(ProtoPoolManager<>::UnbalancedReleases(m_pools), before + 1);
    EXPECT_EQ(Manager::UseCount(m_pools, 2), 1);

    // Switching counting restarts the ids and forgets the old ones.
    Manager::setUseSharedPtr(m_pools, false);
    EXPECT_EQ(Manager::IncReference(m_pools, ping, 0), 1);
    Manager::Release(m_pools, ping, 2);
    EXPECT_EQ(ProtoPoolManager<>::UnbalancedReleases(m_pools), before + 2);

    ping.reset();
    EXPECT_EQ(m_pingPool->IdleCount(), 0u);  // id 1 still holds it
    Manager::Release(m_pools, nullptr, 1);
    EXPECT_EQ(m_pingPool->IdleCount(), 1u);  // returned once
}

TEST_F(PoolTest, UnpooledTypesTakeNoReferences) {
    TestRegistry();
    MessagePtr entry = std::make_shared<kestrow::testing::TestMoveEntry>();
    EXPECT_EQ(ProtoPoolManager<>::AddReference(m_pools, entry, 0), 0);
    ProtoPoolManager<>::Release(m_pools, entry, 5);  // nothing happens
    EXPECT_EQ(ProtoPoolManager<>::AddReference(m_pools, nullptr, 0), 0);

    // A message of the pooled type's schema but of another class is not taken for a TestPing.
    google::protobuf::DynamicMessageFactory factory;
    const MessagePtr dynamic(factory.GetPrototype(TestPing::descriptor())->New());
    const int before = ProtoPoolManager<>::UnbalancedReleases(m_pools);
    EXPECT_EQ(ProtoPoolManager<>::AddReference(m_pools, dynamic, 0), 0);
    ProtoPoolManager<>::Release(m_pools, dynamic, 1);
    EXPECT_EQ(ProtoPoolManager<TestPing>::ReferenceCount(m_pools), 0u);
    EXPECT_EQ(ProtoPoolManager<>::UnbalancedReleases(m_pools), before);
}

// Without a network service there is nothing to pool in: messages are new, and the reference calls
// act as for a type without a pool.
TEST(PoolsWithoutANetworkService, CreateMakesNewMessagesAndNoReferenceIsRecorded) {
    using Manager = ProtoPoolManager<TestPing>;
    ASSERT_EQ(ConnectionManager::instance(), nullptr);
    MessagePools* const none = nullptr;
    Manager::SetPool(none, std::make_shared<ProtoPool<TestPing>>());
    Manager::setUseSharedPtr(none, true);
    EXPECT_EQ(Manager::Pool(none), nullptr);
    EXPECT_FALSE(Manager::useSharedPtr(none));

    auto ping = Manager::Create(none);
    ASSERT_NE(ping, nullptr);
    EXPECT_EQ(Manager::IncReference(none, ping, 0), 0) << "no id is given";
    EXPECT_EQ(Manager::IncReference(none, ping, 4), 4);
    EXPECT_EQ(ProtoPoolManager<>::AddReference(none, ping, 0), 0);
    EXPECT_EQ(Manager::UseCount(none, 4), 0);
    EXPECT_EQ(Manager::ReferenceCount(none), 0u);
    Manager::Release(none, ping, 4);
    ProtoPoolManager<>::Release(none, ping, 4);
    EXPECT_EQ(ProtoPoolManager<>::UnbalancedReleases(none), 0);
    EXPECT_THROW(Manager::Release(none, ping, 0), std::invalid_argument) << "id 0 is refused as always";
    EXPECT_EQ(ping.use_count(), 1) << "nothing kept the message";
}

TEST_F(PoolTest, ReplacingThePoolLetsOutstandingMessagesReturnWhereTheyCameFrom) {
    auto ping = ProtoPoolManager<TestPing>::Create(m_pools);
    auto replacement = std::make_shared<ProtoPool<TestPing>>();
    ProtoPoolManager<TestPing>::SetPool(m_pools, replacement);
    ping.reset();
    EXPECT_EQ(m_pingPool->IdleCount(), 1u);
    EXPECT_EQ(replacement->IdleCount(), 0u);
}

TEST_F(PoolTest, ASlotThatHeldAHugeMessageStartsSmallAgainButAnOrdinaryOneKeepsItsBlock) {
    using Slot = PooledMessageSlot<TestMovePacket>;
    for (const int entries : {50, 20000}) {
        SCOPED_TRACE(entries);
        std::size_t used = 0;
        {
            auto packet = ProtoPoolManager<TestMovePacket>::Create(m_pools);
            for (int i = 0; i < entries; ++i) {
                packet->add_moveinfolist()->mutable_position()->set_x(1.0f);
            }
            used = packet->ByteSizeLong();
        }
        auto slot = m_movePool->Get();
        ASSERT_NE(slot, nullptr);
        if (entries == 20000) {
            EXPECT_GT(used, Slot::kMaxRetainedBytes / 4) << "the fixture must really be huge";
            EXPECT_EQ(slot->RetainedBytes(), Slot::kInitialBlockBytes);
        } else {
            EXPECT_GT(slot->RetainedBytes(), Slot::kInitialBlockBytes)
                << "an ordinary message keeps its arena";
        }
        m_movePool->Release(std::move(slot));
        m_movePool->Clear();
    }
}

// The two socket threads take turns with one connection's frames: a slot last filled by the
// other thread is rewound for this one instead of drawing new heap blocks for it.
TEST_F(PoolTest, AMessageFilledOnAnotherThreadThanItsLastUseAllocatesNothingOnceWarm) {
    std::vector<std::int64_t> threadAllocations;
    MessagePools& pools = *ConnectionManager::instance()->Pools();  // what a socket thread holds
    for (int round = 0; round < 4; ++round) {
        ProtoPoolManager<TestMovePacket>::Create(m_pools)->add_moveinfolist()->mutable_position()->set_x(
            1.0f);
        std::thread other([&] {
            kestrow::testing::AllocationCounter counter;
            auto packet = pools.Create<TestMovePacket>();
            for (int i = 0; i < 10; ++i) {
                packet->add_moveinfolist()->mutable_position()->set_x(static_cast<float>(i));
            }
            packet.reset();
            threadAllocations.push_back(counter.Count());
        });
        other.join();
    }
    EXPECT_EQ(m_movePool->IdleCount(), 1u);
    EXPECT_EQ(threadAllocations.back(), 0)
        << "allocations per round: " << ::testing::PrintToString(threadAllocations);
}

TEST_F(PoolTest, SteadyStateDecodeOfAPooledBattlePacketAllocatesNothing) {
    TestMovePacket packet;
    for (int i = 0; i < 10; ++i) {
        auto* entry = packet.add_moveinfolist();
        entry->set_playerid(i);
        entry->set_actmark(0x55);
        entry->mutable_position()->set_x(1.0f + static_cast<float>(i));
        entry->mutable_position()->set_y(2.0f);
        entry->set_rotation(90.0f);
        entry->set_clientservertime(12.5f);
    }
    NetOutMessage out;
    out.stream = std::make_unique<NetMsgOutStream>();
    out.stream->SetBigEndian(false);
    m_codec.Encode(out, ids::TestMovePacket, packet, Config::HAS_HEAD, 0, false);
    NetStream in(false);
    in.Add(out.stream->Bytes());

    auto decodeOnce = [&] {
        in.ReadSeek(0);
        NetInMessage decoded;
        ASSERT_TRUE(m_codec.Decode(in, Config::HAS_HEAD, decoded));
        ASSERT_EQ(decoded.message->As<TestMovePacket>()->moveinfolist_size(), 10);
    };
    for (int i = 0; i < 3; ++i) {
        decodeOnce();  // warm up the pool, its arena and the reference blocks
    }
    kestrow::testing::AllocationCounter counter;
    for (int i = 0; i < 100; ++i) {
        decodeOnce();
    }
    EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
}  // namespace kestrow::net
