// Pooled messages are taken by decoding threads and dropped on the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "TestMovePacket.pb.h"
#include "net/codec/Config.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/connection/ConnectionManager.h"
#include "net/manager/InstallNetworking.h"
#include "net/pool/MessagePools.h"
#include "net/pool/ProtoPoolManager.h"
#include "net/stream/NetMsgStreamPool.h"
#include "tests/net/codec/CodecTestSupport.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::net {
namespace {

using kestrow::testing::TestMovePacket;
namespace ids = kestrow::testing::ids;

std::vector<std::uint8_t> MovePacketFrame(ProtobufMsgSerializer& codec) {
    TestMovePacket packet;
    for (int i = 0; i < 10; ++i) {
        packet.add_moveinfolist()->mutable_position()->set_x(static_cast<float>(i));
    }
    NetOutMessage out;
    out.stream = std::make_unique<NetMsgOutStream>();
    out.stream->SetBigEndian(false);
    codec.Encode(out, ids::TestMovePacket, packet, Config::HAS_HEAD, 0, false);
    return out.stream->ToArray();
}

// Decodes `count` frames on a thread of its own, as a socket thread does.
std::vector<MessagePtr> DecodeOnSocketThread(ProtobufMsgSerializer& codec,
                                             const std::vector<std::uint8_t>& frame, int count) {
    std::vector<MessagePtr> bodies;
    std::thread socket([&] {
        NetStream in(false);
        for (int i = 0; i < count; ++i) {
            in.Clear();
            in.Add(frame);
            NetInMessage message;
            if (codec.Decode(in, Config::HAS_HEAD, message)) {
                bodies.push_back(*message.message->Body());
            }
        }
    });
    socket.join();
    return bodies;
}

// Messages still out when the client is taken down: one held by a script, one by a reference id,
// one by a socket thread whose codec outlives the network service. Each goes back to its pool
// safely, on whichever thread drops it, and the last one out frees the pool.
TEST(PooledMessagesAcrossThreads, MessagesHeldPastTheNetworkServiceReturnSafelyOnAnyThread) {
    std::weak_ptr<ProtoPool<TestMovePacket>> poolWatch;
    std::weak_ptr<google::protobuf::Message> referencedWatch;
    std::vector<MessagePtr> held;
    auto codec = std::make_shared<ProtobufMsgSerializer>(testing::TestRegistry());
    const auto frame = MovePacketFrame(*codec);
    {
        kestrow::testing::RegistryScope registry{InstallNetworking()};
        MessagePools* messages = ConnectionManager::instance()->Pools().get();
        auto pool = std::make_shared<ProtoPool<TestMovePacket>>();
        poolWatch = pool;
        ProtoPoolManager<TestMovePacket>::SetPool(messages, std::move(pool));
        ProtoPoolManager<TestMovePacket>::setUseSharedPtr(messages, true);
        codec->SetPools(ConnectionManager::instance()->Pools());

        held = DecodeOnSocketThread(*codec, frame, 2);
        ASSERT_EQ(held.size(), 2u);
        const int id = ProtoPoolManager<>::AddReference(messages, held[1], 0);
        ASSERT_NE(id, 0);
        referencedWatch = held[1];
        held.pop_back();  // now only its reference id holds it
    }
    EXPECT_TRUE(referencedWatch.expired()) << "the reference ids let their messages go with their pools";
    referencedWatch.reset();  // an observer keeps its message's slot, and so the pool
    ASSERT_FALSE(poolWatch.expired()) << "a message still out keeps its pool";

    // A codec still on a socket thread decodes on, into new messages.
    auto late = DecodeOnSocketThread(*codec, frame, 1);
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(static_cast<TestMovePacket&>(*late[0]).moveinfolist_size(), 10);
    EXPECT_EQ(static_cast<TestMovePacket&>(*held[0]).moveinfolist(9).position().x(), 9.0f);
    std::thread([&] { held.clear(); }).join();
    EXPECT_TRUE(poolWatch.expired()) << "the last pooled message out took its pool with it";
    std::thread([&] {
        late.clear();
        codec.reset();
    }).join();
}

TEST(PooledMessagesAcrossThreads, DecodedOnTransportThreadsReleasedOnTheMainThread) {
    auto pools = std::make_shared<MessagePools>();
    auto pool = std::make_shared<ProtoPool<TestMovePacket>>();
    pools->Of<TestMovePacket>().SetPool(pool);
    ProtobufMsgSerializer codec(testing::TestRegistry());
    codec.SetPools(pools);
    const auto frame = MovePacketFrame(codec);

    constexpr int kThreads = 4;
    constexpr int kFramesEach = 500;
    std::mutex lock;
    std::vector<NetworkMessage> queue;
    std::atomic<int> decoded{0};
    std::vector<std::thread> transports;
    for (int t = 0; t < kThreads; ++t) {
        transports.emplace_back([&] {
            NetStream in(false);
            for (int i = 0; i < kFramesEach; ++i) {
                in.Clear();
                in.Add(frame);
                NetInMessage message;
                if (codec.Decode(in, Config::HAS_HEAD, message)) {
                    std::lock_guard guard(lock);
                    queue.push_back(std::move(*message.message));
                    decoded.fetch_add(1);
                }
            }
        });
    }
    int dispatched = 0;
    while (dispatched < kThreads * kFramesEach) {
        std::vector<NetworkMessage> batch;
        {
            std::lock_guard guard(lock);
            batch.swap(queue);
        }
        for (auto& m : batch) {
            ASSERT_EQ(m.As<TestMovePacket>()->moveinfolist_size(), 10);
            EXPECT_EQ(m.As<TestMovePacket>()->moveinfolist(9).position().x(), 9.0f);
            ++dispatched;
        }
        if (batch.empty()) {
            std::this_thread::yield();
        }
    }
    for (auto& t : transports) {
        t.join();
    }
    EXPECT_EQ(decoded.load(), kThreads * kFramesEach);
    EXPECT_GE(pool->IdleCount(), 1u);
}

}  // namespace
}  // namespace kestrow::net
