// Round trips per second over loopback through each battle transport, in one run: the TCP, KCP
// and reliable-UDP (ENet) connections, each sending one frame through the connection manager and
// waiting for its echo to be dispatched on the main thread. Heap allocations per round trip
// beside each (the whole process: transport threads and the peer included). No engine runs, so
// every transport reads the steady clock.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Common.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "net/connection/KCPConnection.h"
#include "net/connection/ReliableUdpConnection.h"
#include "net/connection/TCPAsyncConnection.h"
#include "net/manager/NetworkManager.h"
#include "net/router/NetMsgRouter.h"
#include "protocol/MessageNamespace.h"
#include "tests/net/support/EnetEchoPeer.h"
#include "tests/net/support/KcpEchoPeer.h"
#include "tests/net/support/LoopbackPeer.h"
#include "tests/support/CountingAllocator.h"

namespace {

using kestrow::net::EConnection;
constexpr int kRequest = kestrow::protocol::ids::ChangeNameRequest;
constexpr auto kBattle = EConnection::Gameplay;

template <class Transport, class Peer>
void RoundTrips(benchmark::State& state, Peer& peer) {
    auto connections = std::make_shared<kestrow::net::ConnectionManager>();
    auto network = std::make_shared<kestrow::net::NetworkManager>(connections);
    network->OnInit();
    int answers = 0;
    network->RegisterHandler(
        kBattle, kRequest,
        kestrow::net::NetworkManager::MsgHandler(
            [&answers](kestrow::net::NetMsgRouter&, kestrow::net::NetworkMessage&) { ++answers; }));
    connections->RegisterConnection<Transport>(kestrow::net::Kind(kBattle),
                                               kestrow::net::NetworkFactory::kKeepConfigure);
    network->Connect(kBattle, peer.Address(), peer.Port());
    if (!kestrow::testing::PumpUntil([&] { connections->OnUpdate(); },
                                     [&] { return network->IsConnected(kBattle); })) {
        state.SkipWithError("not connected");
        return;
    }
    message::ChangeNameRequest request;
    request.set_name("kes");
    kestrow::testing::AllocationCounter process(kestrow::testing::AllocationCounter::Scope::AllThreads);
    for (auto _ : state) {
        const int expected = answers + 1;
        network->SendMsg(kBattle, kRequest, request);
        while (answers < expected) {
            connections->OnUpdate();
        }
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["round_trips/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["allocs_all/op"] = static_cast<double>(process.Count()) / n;
    connections->OnDestroy();
}

void BM_TcpRoundTrip(benchmark::State& state) {
    kestrow::testing::LoopbackPeer peer;
    peer.EchoAll();
    RoundTrips<kestrow::net::TCPAsyncConnection>(state, peer);
}
BENCHMARK(BM_TcpRoundTrip)->UseRealTime();

void BM_KcpRoundTrip(benchmark::State& state) {
    kestrow::testing::KcpEchoPeer peer;
    RoundTrips<kestrow::net::KCPConnection>(state, peer);
}
BENCHMARK(BM_KcpRoundTrip)->UseRealTime();

void BM_ReliableUdpRoundTrip(benchmark::State& state) {
    kestrow::testing::EnetEchoPeer peer(kestrow::net::ReliableUdpConnection::ConnectData());
    RoundTrips<kestrow::net::ReliableUdpConnection>(state, peer);
}
BENCHMARK(BM_ReliableUdpRoundTrip)->UseRealTime();

}  // namespace
