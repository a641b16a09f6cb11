// One-way battle traffic over loopback UDP through the KCP connection: main-thread send,
// router, KCP instance, the "KCP" thread's output, and the KCP echo peer (echo off) counting
// complete messages.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Common.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "net/connection/KCPConnection.h"
#include "net/manager/NetworkManager.h"
#include "protocol/MessageNamespace.h"
#include "tests/net/support/KcpEchoPeer.h"
#include "tests/net/support/LoopbackPeer.h"

namespace {

using kestrow::net::EConnection;
constexpr int kRequest = kestrow::protocol::ids::ChangeNameRequest;
constexpr int kBatch = 500;      // messages per iteration
constexpr int kNameBytes = 190;  // a frame of about 200 bytes

void BM_KcpLoopbackOneWay(benchmark::State& state) {
    auto connections = std::make_shared<kestrow::net::ConnectionManager>();
    auto network = std::make_shared<kestrow::net::NetworkManager>(connections);
    network->OnInit();
    kestrow::testing::KcpEchoPeer peer;
    peer.SetEcho(false);
    network->Connect<kestrow::net::KCPConnection>(EConnection::Gameplay, peer.Address(), peer.Port());
    if (!network->IsConnected(EConnection::Gameplay)) {
        state.SkipWithError("no KCP connection");
        return;
    }
    message::ChangeNameRequest request;
    request.set_name(std::string(kNameBytes, 'm'));

    std::size_t sent = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            network->SendMsg(EConnection::Gameplay, kRequest, request);
        }
        sent += kBatch;
        const bool arrived = kestrow::testing::PumpUntil([] {}, [&] { return peer.MessageCount() >= sent; },
                                                         std::chrono::seconds(30));
        if (!arrived) {
            state.SkipWithError("messages lost");
            break;
        }
    }
    state.counters["messages_per_second"] =
        benchmark::Counter(static_cast<double>(sent), benchmark::Counter::kIsRate);
    connections->OnDestroy();
}

BENCHMARK(BM_KcpLoopbackOneWay)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
