// Pooled messages are taken by decoding threads and dropped on the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "TestMovePacket.pb.h"
#include "net/codec/Config.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/pool/ProtoPoolManager.h"
#include "net/stream/NetMsgStreamPool.h"
#include "tests/net/codec/CodecTestSupport.h"

namespace kestrow::net {
namespace {

using kestrow::testing::TestMovePacket;
namespace ids = kestrow::testing::ids;

TEST(PooledMessagesAcrossThreads, DecodedOnTransportThreadsReleasedOnTheMainThread) {
    auto pool = std::make_shared<ProtoPool<TestMovePacket>>();
    ProtoPoolManager<TestMovePacket>::SetPool(pool);
    ProtobufMsgSerializer codec(testing::TestRegistry());

    TestMovePacket packet;
    for (int i = 0; i < 10; ++i) {
        packet.add_moveinfolist()->mutable_position()->set_x(static_cast<float>(i));
    }
    NetOutMessage out;
    out.stream = std::make_unique<NetMsgOutStream>();
    out.stream->SetBigEndian(false);
    codec.Encode(out, ids::TestMovePacket, packet, Config::HAS_HEAD, 0, false);
    const auto frame = out.stream->ToArray();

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
