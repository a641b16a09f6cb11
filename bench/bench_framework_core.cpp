// Per-frame costs of the registry and the event bus.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"

namespace {

using namespace kestrow::framework;

// Measures one registry update over many small proxies and managers, and one event sent to ten
// handlers, with and without a body. The proxies and managers only bump a counter, so the time is
// mostly the registry's own dispatch. The registry benchmark creates the global facade, fills it,
// updates it in the loop and destroys it; the bus benchmarks use a local bus and no facade.
class BenchProxy : public ProxyBase {
public:
    void Update() override { benchmark::DoNotOptimize(++m_updates); }

private:
    int m_updates = 0;
};
// Registration names the type, so each N supplies a distinct type with the same behaviour.
template <int N>
class BenchProxyOf : public BenchProxy {};

class BenchManager : public AbstractManager {
public:
    void OnInit() override {}
    void OnDestroy() override {}
    void OnUpdate() override { benchmark::DoNotOptimize(++m_ticks); }

private:
    int m_ticks = 0;
};
template <int N>
class BenchManagerOf : public BenchManager {};

// The fold over the comma operator registers one proxy per N, in rising order.
template <int... N>
void RegisterProxies(GameFacade& facade, std::integer_sequence<int, N...>) {
    (facade.RegisterProxy<BenchProxyOf<N>>(std::make_shared<BenchProxyOf<N>>()), ...);
}
template <int... N>
void RegisterManagers(GameFacade& facade, std::integer_sequence<int, N...>) {
    (facade.RegisterManager<BenchManagerOf<N>>(std::make_shared<BenchManagerOf<N>>()), ...);
}

// 100 proxies; 10 managers with the registry's own task manager and bus among them.
void BM_RegistryUpdate(benchmark::State& state) {
    GameFacade::CreateInstance();
    GameFacade& facade = *GameFacade::instance();
    RegisterProxies(facade, std::make_integer_sequence<int, 100>());
    // Eight here, plus the registry's own two, make the ten.
    RegisterManagers(facade, std::make_integer_sequence<int, 8>());
    for (auto _ : state) {
        facade.Update();
    }
    // The library may run this function several times to settle the iteration count, so each run
    // must leave no instance behind.
    GameFacade::DestroyInstance();
}
BENCHMARK(BM_RegistryUpdate);

void BM_SendParameterless(benchmark::State& state) {
    auto bus = std::make_shared<EventManager>();
    int calls = 0;
    const DispatchableKey key("Event.Bench.Parameterless");
    for (int i = 0; i < 10; ++i) {
        bus->Register(key, Callback<>([&calls] { ++calls; }));
    }
    for (auto _ : state) {
        bus->Send(key);
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_SendParameterless);

void BM_SendTyped(benchmark::State& state) {
    auto bus = std::make_shared<EventManager>();
    long sum = 0;
    const DispatchableKey key("Event.Bench.Typed");
    for (int i = 0; i < 10; ++i) {
        bus->RegisterT<int>(key, Callback<const int&>([&sum](const int& v) { sum += v; }));
    }
    int body = 0;
    for (auto _ : state) {
        // The body changes with each send; the first adds 1 ten times, the second 2 ten times,
        // giving a sum of 30.
        bus->SendT<int>(key, ++body);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SendTyped);

}  // namespace
