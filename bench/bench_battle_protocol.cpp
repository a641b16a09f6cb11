// The battle's move traffic through the frame codec next to plain protobuf on the same bytes:
// decode of a framed ten-player SCP_MoveSync from its pool (with the dispatch's reference
// taken and released, as a frame handles it) against parsing the body into a new message and
// into one reused message, and encode of the same packet against serialising the body alone.
// "allocs_per_frame" is the heap allocations per iteration once the pools are warm (the goal of the pooled
// path is 0).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_MoveSync.pb.h"
#include "framework/registry/GameFacade.h"
#include "net/codec/Config.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/connection/ConnectionManager.h"
#include "net/manager/InstallNetworking.h"
#include "net/pool/BattlePools.h"
#include "net/pool/MessagePools.h"
#include "net/registry/MessageRegistry.h"
#include "net/stream/NetMsgStreamPool.h"
#include "protocol/MessageNamespace.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/MoveFrames.h"

namespace {

using namespace kestrow::net;
using kestrow::testing::AllocationCounter;
constexpr int kMoveSync = kestrow::protocol::ids::SCP_MoveSync;

// A network service of its own (registry and connection manager) with the battle players'
// pools installed, as the battle proxy installs them, and a codec taking from its pools.
struct Fixture {
    Fixture() {
        kestrow::framework::GameFacade::CreateInstance(InstallNetworking());
        messages = ConnectionManager::instance()->Pools();
        codec.SetPools(messages);
        pools = InstallBattlePlayerPools(messages.get());
        packet = kestrow::testing::TenPlayerMovePacket<message::SCP_MoveSync>();
        body = packet.SerializeAsString();
        NetOutMessage out;
        out.stream = std::make_unique<NetMsgOutStream>();
        out.stream->SetBigEndian(false);
        codec.Encode(out, kMoveSync, packet, Config::HAS_HEAD, 0, false);
        frame.SetBigEndian(false);
        frame.Add(out.stream->Bytes());
    }
    ~Fixture() { kestrow::framework::GameFacade::DestroyInstance(); }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    std::shared_ptr<MessagePools> messages;
    BattlePlayerPools pools;
    ProtobufMsgSerializer codec{MessageRegistry::Default()};
    message::SCP_MoveSync packet;
    std::string body;
    NetStream frame;
};

void ReportAllocations(benchmark::State& state, const AllocationCounter& counter) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(counter.Count()) / static_cast<double>(state.iterations());
}

void DecodeOnce(Fixture& f) {
    f.frame.ReadSeek(0);
    NetInMessage in;
    f.codec.Decode(f.frame, Config::HAS_HEAD, in);
    const MessagePtr& body = *in.message->Body();
    const int id = f.messages->AddReference(body, 0);
    benchmark::DoNotOptimize(body.get());
    f.messages->Release(body, id);
}

void BM_MoveSyncDecodePooled(benchmark::State& state) {
    Fixture f;
    for (int i = 0; i < 4; ++i) {
        DecodeOnce(f);  // warm the pool, its arena and the reference blocks
    }
    AllocationCounter counter;
    for (auto _ : state) {
        DecodeOnce(f);
    }
    ReportAllocations(state, counter);
}
BENCHMARK(BM_MoveSyncDecodePooled);

void BM_MoveSyncParsePlainProtobuf(benchmark::State& state) {
    Fixture f;
    AllocationCounter counter;
    for (auto _ : state) {
        message::SCP_MoveSync packet;
        packet.ParseFromArray(f.body.data(), static_cast<int>(f.body.size()));
        benchmark::DoNotOptimize(packet);
    }
    ReportAllocations(state, counter);
}
BENCHMARK(BM_MoveSyncParsePlainProtobuf);

// The cheapest plain parse: one message kept across frames, so its entries are reused.
void BM_MoveSyncParseReusedPlainProtobuf(benchmark::State& state) {
    Fixture f;
    message::SCP_MoveSync packet;
    packet.ParseFromArray(f.body.data(), static_cast<int>(f.body.size()));
    AllocationCounter counter;
    for (auto _ : state) {
        packet.ParseFromArray(f.body.data(), static_cast<int>(f.body.size()));
        benchmark::DoNotOptimize(packet);
    }
    ReportAllocations(state, counter);
}
BENCHMARK(BM_MoveSyncParseReusedPlainProtobuf);

void BM_MoveSyncEncodeFrame(benchmark::State& state) {
    Fixture f;
    NetOutMessage out;
    out.stream = std::make_unique<NetMsgOutStream>();
    out.stream->SetBigEndian(false);
    f.codec.Encode(out, kMoveSync, f.packet, Config::HAS_HEAD, 1, false);
    AllocationCounter counter;
    for (auto _ : state) {
        f.codec.Encode(out, kMoveSync, f.packet, Config::HAS_HEAD, 1, false);
        benchmark::DoNotOptimize(out.stream->Bytes().data());
    }
    ReportAllocations(state, counter);
}
BENCHMARK(BM_MoveSyncEncodeFrame);

void BM_MoveSyncSerializePlainProtobuf(benchmark::State& state) {
    Fixture f;
    std::string buffer;
    f.packet.SerializeToString(&buffer);
    AllocationCounter counter;
    for (auto _ : state) {
        f.packet.SerializeToString(&buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    ReportAllocations(state, counter);
}
BENCHMARK(BM_MoveSyncSerializePlainProtobuf);

}  // namespace
