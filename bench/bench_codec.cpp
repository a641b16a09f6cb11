// Frame codec against plain protobuf on the same bytes, so the ratio shows the codec's own
// overhead: decode of a framed battle-sized packet (ten move entries, pooled) next to parsing
// the body alone into a new message and into one reused message, and encode next to
// serialising the body alone. "allocs" is the heap allocations per iteration once warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "TestMovePacket.pb.h"
#include "TestMsgType.pb.h"
#include "net/codec/Config.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/pool/MessagePools.h"
#include "net/stream/NetMsgStreamPool.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/MoveFrames.h"
#include "tests/support/TestRegistry.h"

namespace {

using namespace kestrow::net;
using kestrow::testing::AllocationCounter;
using kestrow::testing::TestMovePacket;

struct Fixture {
    Fixture() {
        // The codec takes the packet from pools as the connection manager hands them to it.
        pools->Of<TestMovePacket>().SetPool(std::make_shared<ProtoPool<TestMovePacket>>());
        codec.SetPools(pools);
        packet = kestrow::testing::TenPlayerMovePacket<TestMovePacket>();
        body = packet.SerializeAsString();
        NetOutMessage out;
        out.stream = std::make_unique<NetMsgOutStream>();
        out.stream->SetBigEndian(false);
        codec.Encode(out, kestrow::testing::ids::TestMovePacket, packet, Config::HAS_HEAD, 0, false);
        frame.SetBigEndian(false);
        frame.Add(out.stream->Bytes());
    }
    std::shared_ptr<MessagePools> pools = std::make_shared<MessagePools>();
    ProtobufMsgSerializer codec{kestrow::testing::TestRegistry()};
    TestMovePacket packet;
    std::string body;
    NetStream frame;
};

Fixture& Get() {
    static Fixture s_fixture;
    return s_fixture;
}

void Report(benchmark::State& state, const AllocationCounter& allocations, std::size_t bytes) {
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void DecodeOnce(Fixture& f) {
    f.frame.ReadSeek(0);
    NetInMessage in;
    f.codec.Decode(f.frame, Config::HAS_HEAD, in);
    benchmark::DoNotOptimize(in.message);
}

void BM_DecodeFrame(benchmark::State& state) {
    auto& f = Get();
    DecodeOnce(f);  // warm the pool and its arena
    AllocationCounter allocations;
    for (auto _ : state) {
        DecodeOnce(f);
    }
    Report(state, allocations, f.frame.GetLength());
}
BENCHMARK(BM_DecodeFrame);

void BM_ProtobufParseBody(benchmark::State& state) {
    auto& f = Get();
    AllocationCounter allocations;
    for (auto _ : state) {
        TestMovePacket packet;
        packet.ParseFromArray(f.body.data(), static_cast<int>(f.body.size()));
        benchmark::DoNotOptimize(packet);
    }
    Report(state, allocations, f.body.size());
}
BENCHMARK(BM_ProtobufParseBody);

// The cheapest plain parse: one message kept across iterations, so its entries are reused.
void BM_ProtobufParseBodyReused(benchmark::State& state) {
    auto& f = Get();
    TestMovePacket packet;
    packet.ParseFromArray(f.body.data(), static_cast<int>(f.body.size()));
    AllocationCounter allocations;
    for (auto _ : state) {
        packet.ParseFromArray(f.body.data(), static_cast<int>(f.body.size()));
        benchmark::DoNotOptimize(packet);
    }
    Report(state, allocations, f.body.size());
}
BENCHMARK(BM_ProtobufParseBodyReused);

void BM_EncodeFrame(benchmark::State& state) {
    auto& f = Get();
    NetOutMessage out;
    out.stream = std::make_unique<NetMsgOutStream>();
    out.stream->SetBigEndian(false);
    f.codec.Encode(out, kestrow::testing::ids::TestMovePacket, f.packet, Config::HAS_HEAD, 1, false);
    AllocationCounter allocations;
    for (auto _ : state) {
        f.codec.Encode(out, kestrow::testing::ids::TestMovePacket, f.packet, Config::HAS_HEAD, 1, false);
        benchmark::DoNotOptimize(out.stream->Bytes().data());
    }
    Report(state, allocations, f.frame.GetLength());
}
BENCHMARK(BM_EncodeFrame);

void BM_ProtobufSerializeBody(benchmark::State& state) {
    auto& f = Get();
    std::string buffer;
    f.packet.SerializeToString(&buffer);
    AllocationCounter allocations;
    for (auto _ : state) {
        f.packet.SerializeToString(&buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    Report(state, allocations, f.body.size());
}
BENCHMARK(BM_ProtobufSerializeBody);

}  // namespace
