// Loopback TCP through the whole client path: proxy send, router, socket, the loopback peer,
// socket thread decode, receive queue, main-thread dispatch and the reply wait. Allocation
// counters beside each: on the main thread, and in the whole process (socket threads and the
// peer included).
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

#include "Common.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "app/base/Proxy.h"
#include "framework/registry/GameFacade.h"
#include "net/manager/InstallNetworking.h"
#include "protocol/MessageNamespace.h"
#include "tests/net/support/LoopbackPeer.h"
#include "tests/support/CountingAllocator.h"

namespace {

using kestrow::net::EConnection;
// A client and a peer in the same process exchange a small message over real sockets. Client sets
// up the facade, the networking and the connection, and takes them down again in its destructor.
// BM_RoundTrip sends through a proxy with the peer echoing and pumps the facade until the reply
// handler has run; BM_OneWay sends batches straight through the network manager and waits for the
// peer's count. The main thread must call Update() for replies to be dispatched.
constexpr int kRequest = kestrow::protocol::ids::ChangeNameRequest;  // echoed back by the peer

// Adds nothing to Proxy; it is the concrete type under which the facade registers and finds the
// proxy.
class BenchProxy : public kestrow::app::Proxy {};

// The facade is created before the network manager and destroyed after it. The peer is a member,
// so it outlives the destructor body and is still there while the connection is torn down.
struct Client {
    explicit Client(bool echo) {
        kestrow::framework::GameFacade::CreateInstance(kestrow::net::InstallNetworking());
        facade = kestrow::framework::GameFacade::instance();
        network = kestrow::net::NetworkManager::CreateInstance();
        facade->RegisterProxy<BenchProxy>(std::make_shared<BenchProxy>());
        proxy = facade->GetProxy<BenchProxy>();
        // Echoing is switched on before connecting, so the first request already gets its answer.
        if (echo) {
            peer.EchoAll();
        }
        network->Connect(EConnection::Gateway, peer.Address(), peer.Port());
        // Waiting here keeps connection set-up out of the timed loops.
        kestrow::testing::PumpUntil([&] { facade->Update(); },
                                    [&] { return network->IsConnected(EConnection::Gateway); });
    }
    ~Client() {
        kestrow::net::NetworkManager::DestroyInstance();
        kestrow::framework::GameFacade::DestroyInstance();
    }

    kestrow::testing::LoopbackPeer peer;
    // Plain pointers to the facade and its proxy; neither may be used after DestroyInstance().
    kestrow::framework::GameFacade* facade = nullptr;
    std::shared_ptr<kestrow::net::NetworkManager> network;
    BenchProxy* proxy = nullptr;
};

void BM_RoundTrip(benchmark::State& state) {
    Client client(true);
    message::ChangeNameRequest request;
    request.set_name("kes");
    // A plain bool is enough: the handler runs inside Update() on this same thread.
    bool answered = false;
    std::function<void(std::shared_ptr<message::ChangeNameRequest>)> onReply = [&](auto) { answered = true; };
    // Both counters start after the client is connected. The first covers this thread, the second
    // the whole process, so the difference is the share of the socket threads and the peer.
    kestrow::testing::AllocationCounter mainThread;
    kestrow::testing::AllocationCounter process(kestrow::testing::AllocationCounter::Scope::AllThreads);
    for (auto _ : state) {
        // Without this reset, the previous reply would end the wait below at once.
        answered = false;
        // The peer sends the message back unchanged, so request and response share one id and one
        // type.
        client.proxy->SendNetworkMessage(
            kestrow::app::Proxy::Request<message::ChangeNameRequest>{.serverType = EConnection::Gateway,
                                                                     .requestProto = kRequest,
                                                                     .msg = request,
                                                                     .responseProto = kRequest,
                                                                     .handler = onReply,
                                                                     .showTimeout = false,
                                                                     .timeout = 10.0f,
                                                                     .timeOutHandler = nullptr,
                                                                     .refusalHandler = nullptr});
        // Polls without sleeping, so no sleep interval is added to the measured round trip.
        while (!answered) {
            client.facade->Update();
        }
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["round_trips/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["allocs_main/op"] = static_cast<double>(mainThread.Count()) / n;
    state.counters["allocs_all/op"] = static_cast<double>(process.Count()) / n;
}
// Wall time matters because part of the work happens on other threads, which this thread's CPU
// time would miss.
BENCHMARK(BM_RoundTrip)->UseRealTime();

void BM_OneWay(benchmark::State& state) {
    Client client(false);
    message::ChangeNameRequest request;
    request.set_name("kes");
    constexpr int kBatch = 1000;
    // A running total, as the peer's count carries on between iterations: the second batch waits
    // for 2000.
    std::size_t expected = 0;
    kestrow::testing::AllocationCounter mainThread;
    kestrow::testing::AllocationCounter process(kestrow::testing::AllocationCounter::Scope::AllThreads);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            client.network->SendMsg(EConnection::Gateway, kRequest, request);
        }
        expected += kBatch;
        client.peer.WaitForReceived(expected, std::chrono::seconds(30));
        client.facade->Update();
    }
    // Counts messages, not iterations: 10 iterations make 10,000, so the allocation figures are
    // per message.
    const auto n = static_cast<double>(state.iterations()) * kBatch;
    state.counters["messages/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["allocs_main/msg"] = static_cast<double>(mainThread.Count()) / n;
    state.counters["allocs_all/msg"] = static_cast<double>(process.Count()) / n;
}
BENCHMARK(BM_OneWay)->UseRealTime();

}  // namespace
