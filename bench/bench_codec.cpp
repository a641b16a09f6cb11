// Frame codec against plain protobuf on the same bytes, so the ratio shows the codec's own
// overhead: decode of a framed battle-sized packet (ten move entries, pooled) next to parsing
// the body alone from a buffer, and encode next to serialising the body alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "TestMovePacket.pb.h"
#include "TestMsgType.pb.h"
#include "net/codec/Config.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/pool/ProtoPoolManager.h"
#include "net/stream/NetMsgStreamPool.h"
#include "tests/support/MoveFrames.h"
#include "tests/support/TestRegistry.h"

namespace {

using namespace kestrow::net;
using kestrow::testing::TestMovePacket;

struct Fixture {
    Fixture() {
        ProtoPoolManager<TestMovePacket>::SetPool(std::make_shared<ProtoPool<TestMovePacket>>());
        packet = kestrow::testing::TenPlayerMovePacket<TestMovePacket>();
        body = packet.SerializeAsString();
        NetOutMessage out;
        out.stream = std::make_unique<NetMsgOutStream>();
        out.stream->SetBigEndian(false);
        codec.Encode(out, kestrow::testing::ids::TestMovePacket, packet, Config::HAS_HEAD, 0, false);
        frame.SetBigEndian(false);
        frame.Add(out.stream->Bytes());
    }
    ProtobufMsgSerializer codec{kestrow::testing::TestRegistry()};
    TestMovePacket packet;
    std::string body;
    NetStream frame;
};

Fixture& Get() {
    static Fixture s_fixture;
    return s_fixture;
}

void BM_DecodeFrame(benchmark::State& state) {
    auto& f = Get();
    for (auto _ : state) {
        f.frame.ReadSeek(0);
        NetInMessage in;
        f.codec.Decode(f.frame, Config::HAS_HEAD, in);
        benchmark::DoNotOptimize(in.message);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(f.frame.GetLength()));
}
BENCHMARK(BM_DecodeFrame);

void BM_ProtobufParseBody(benchmark::State& state) {
    auto& f = Get();
    for (auto _ : state) {
        TestMovePacket packet;
        packet.ParseFromArray(f.body.data(), static_cast<int>(f.body.size()));
        benchmark::DoNotOptimize(packet);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(f.body.size()));
}
BENCHMARK(BM_ProtobufParseBody);

void BM_EncodeFrame(benchmark::State& state) {
    auto& f = Get();
    NetOutMessage out;
    out.stream = std::make_unique<NetMsgOutStream>();
    out.stream->SetBigEndian(false);
    for (auto _ : state) {
        f.codec.Encode(out, kestrow::testing::ids::TestMovePacket, f.packet, Config::HAS_HEAD, 1, false);
        benchmark::DoNotOptimize(out.stream->Bytes().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(f.frame.GetLength()));
}
BENCHMARK(BM_EncodeFrame);

void BM_ProtobufSerializeBody(benchmark::State& state) {
    auto& f = Get();
    std::string buffer;
    for (auto _ : state) {
        f.packet.SerializeToString(&buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(f.body.size()));
}
BENCHMARK(BM_ProtobufSerializeBody);

}  // namespace
