// The own account's capture of the player record on every gateway message: a message that
// carries the account's record (applied, one update event) beside one of the same size that
// carries none (only the field walk). Time and heap allocations per message.
#include <benchmark/benchmark.h>

#include <memory>

#include "Common.pb.h"
#include "Player.pb.h"
#include "engine/Engine.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/MainPlayerProxy.h"
#include "tests/support/CountingAllocator.h"

namespace {

using namespace kestrow;

constexpr std::int64_t kUid = 4242;

struct Account {
    Account() {
        framework::GameFacade::CreateInstance();
        framework::GameFacade::instance()->RegisterProxy<hall::MainPlayerProxy>(
            std::make_shared<hall::MainPlayerProxy>());
        proxy = framework::GameFacade::instance()->GetProxy<hall::MainPlayerProxy>();
        message::PlayerLoginReply login;
        login.set_playeruid(kUid);
        proxy->OnPlayerLoginReply(login);
    }
    ~Account() { framework::GameFacade::DestroyInstance(); }

    engine::Engine engine;
    hall::MainPlayerProxy* proxy = nullptr;
};

message::CheatReply Carrier(bool withRecord) {
    message::CheatReply reply;
    if (withRecord) {
        auto* info = reply.mutable_playerinfo();
        info->set_playeruid(kUid);
        info->set_playername("Benchmark player");
        info->set_player_level(12);
        info->set_exp_value(340);
        info->set_fund(120000);
        info->set_diamond(800);
        info->set_medal(52);
        info->set_eventticket(3);
        info->set_partexp(900);
        info->set_mission_star(17);
    } else {
        reply.set_result(0);
        reply.add_guninfo();
    }
    return reply;
}

void Measure(benchmark::State& state, bool withRecord) {
    Account account;
    const message::CheatReply reply = Carrier(withRecord);
    account.proxy->OnMessageDispatched(net::EConnection::Gateway, reply);  // warm: currencies made
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        account.proxy->OnMessageDispatched(net::EConnection::Gateway, reply);
        benchmark::DoNotOptimize(account.proxy->data().level());
    }
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

void BM_PlayerInfoCapture(benchmark::State& state) {
    Measure(state, true);
}
void BM_PlayerInfoCaptureWithoutRecord(benchmark::State& state) {
    Measure(state, false);
}

}  // namespace

BENCHMARK(BM_PlayerInfoCapture);
BENCHMARK(BM_PlayerInfoCaptureWithoutRecord);
