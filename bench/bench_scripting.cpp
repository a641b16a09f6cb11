// Cost of the hot-patch prologue: the same method with and without it while no patch is installed
// (one benchmark runs both and reports the ratio, in a live registry and with none), with no registry, in a
// registry without patches and while another member is patched; and a call that goes through an installed Lua
// patch. Then a host-to-script call with two arguments and a result, through a script table and through a
// kept function, next to the same call made with the bare Lua API; host heap allocations per call. Last, a
// frame in which a list refreshes 100 Lua list items (each item's script turns a number into its text), next
// to the same list of host items; host heap allocations per frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/modules/LuaModule.h"
#include "app/scripting/LuaScriptProxy.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "framework/registry/GameFacade.h"
#include "scripting/LuaEnv.h"
#include "scripting/PatchSlot.h"
#include "tests/support/CountingAllocator.h"

namespace {

class BenchProxy {
public:
    [[gnu::noinline]] int Plain(int x) { return x * 3 + m_bias; }
    [[gnu::noinline]] int Patchable(int x) {
        KESTROW_PATCHABLE(BenchProxy, Patchable, x);
        return x * 3 + m_bias;
    }
    [[gnu::noinline]] int Patched(int x) {
        KESTROW_PATCHABLE(BenchProxy, Patched, x);
        return x * 3 + m_bias;
    }

private:
    int m_bias = 1;
};

template <int (BenchProxy::*Method)(int)>
void CallInALoop(benchmark::State& state) {
    BenchProxy proxy;
    int x = 0;
    for (auto _ : state) {
        x = (proxy.*Method)(x)&0xFFFF;
        benchmark::DoNotOptimize(x);
    }
}

// A registry for one benchmark; with `patch`, a runtime that installed it on BenchProxy.Patched.
class BenchRegistry {
public:
    explicit BenchRegistry(const char* patch = nullptr) {
        kestrow::framework::GameFacade::CreateInstance();
        if (patch != nullptr) {
            m_env = std::make_shared<kestrow::scripting::LuaEnv>();
            m_env->RunChunk(std::string("HotPatch.Install('BenchProxy', 'Patched', ") + patch + ")", "bench");
        }
    }
    ~BenchRegistry() {
        if (m_env) {
            m_env->Close();
        }
        kestrow::framework::GameFacade::DestroyInstance();
    }
    BenchRegistry(const BenchRegistry&) = delete;
    BenchRegistry& operator=(const BenchRegistry&) = delete;

private:
    std::shared_ptr<kestrow::scripting::LuaEnv> m_env;
};

void BM_CallWithoutPrologue(benchmark::State& state) {
    CallInALoop<&BenchProxy::Plain>(state);
}
BENCHMARK(BM_CallWithoutPrologue);

void BM_CallWithPrologueNoPatch(benchmark::State& state) {
    CallInALoop<&BenchProxy::Patchable>(state);
}
BENCHMARK(BM_CallWithPrologueNoPatch);

// The client's case: a registry lives and holds no patch.
void BM_CallWithPrologueNoPatchInARegistry(benchmark::State& state) {
    BenchRegistry registry;
    CallInALoop<&BenchProxy::Patchable>(state);
}
BENCHMARK(BM_CallWithPrologueNoPatchInARegistry);

// The two calls side by side in one benchmark, alternating batches so both see the same machine
// load; reports slotted time over plain time. In a live registry without patches (the client's
// case) and with no registry at all (code that runs before the client builds one, and bare tests).
template <bool InARegistry>
void SlottedOverPlainCall(benchmark::State& state) {
    std::optional<BenchRegistry> registry;
    if constexpr (InARegistry) {
        registry.emplace();
    }
    BenchProxy proxy;
    constexpr int kBatch = 4096;
    using Clock = std::chrono::steady_clock;
    Clock::duration plain{}, slotted{};
    int x = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            x = proxy.Plain(x) & 0xFFFF;
            benchmark::DoNotOptimize(x);
        }
        const auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            x = proxy.Patchable(x) & 0xFFFF;
            benchmark::DoNotOptimize(x);
        }
        slotted += Clock::now() - middle;
        plain += middle - start;
    }
    state.counters["slotted/plain"] =
        static_cast<double>(slotted.count()) / static_cast<double>(std::max<Clock::rep>(plain.count(), 1));
}
void BM_SlottedOverPlainCall(benchmark::State& state) {
    SlottedOverPlainCall<true>(state);
}
BENCHMARK(BM_SlottedOverPlainCall);
void BM_SlottedOverPlainCallAlone(benchmark::State& state) {
    SlottedOverPlainCall<false>(state);
}
BENCHMARK(BM_SlottedOverPlainCallAlone);

// Another member is patched, this one is not.
void BM_CallWithPrologueOtherMemberPatched(benchmark::State& state) {
    BenchRegistry registry("function(self, x) return x end");
    CallInALoop<&BenchProxy::Patchable>(state);
}
BENCHMARK(BM_CallWithPrologueOtherMemberPatched);

void BM_CallThroughLuaPatch(benchmark::State& state) {
    BenchRegistry registry("function(self, x) return x * 3 + 1 end");
    CallInALoop<&BenchProxy::Patched>(state);
}
BENCHMARK(BM_CallThroughLuaPatch);

constexpr const char* kAddScript = "function Add(a, b) return a + b end";

void ReportAllocations(benchmark::State& state, const kestrow::testing::AllocationCounter& allocations) {
    state.counters["allocs/call"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

// Baseline: the function looked up by name and called with the bare API, nothing checked.
void BM_ScriptCallBareApi(benchmark::State& state) {
    auto env = std::make_shared<kestrow::scripting::LuaEnv>();
    kestrow::scripting::ScriptTable table = env->CreateTable(kAddScript, "bench");
    lua_State* L = env->state();
    lua_Integer x = 0;
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        table.Push();
        lua_getfield(L, -1, "Add");
        lua_pushinteger(L, x);
        lua_pushinteger(L, 1);
        lua_pcall(L, 2, 1, 0);
        x = lua_tointeger(L, -1) & 0xFFFF;
        lua_pop(L, 2);
        benchmark::DoNotOptimize(x);
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_ScriptCallBareApi);

void BM_ScriptTableCall(benchmark::State& state) {
    auto env = std::make_shared<kestrow::scripting::LuaEnv>();
    kestrow::scripting::ScriptTable table = env->CreateTable(kAddScript, "bench");
    int x = 0;
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        x = *table.CallForResult<int>("Add", x, 1) & 0xFFFF;
        benchmark::DoNotOptimize(x);
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_ScriptTableCall);

void BM_KeptScriptFunctionCallWithBudget(benchmark::State& state) {
    auto env = std::make_shared<kestrow::scripting::LuaEnv>();
    env->SetCallBudget(1'000'000);
    kestrow::scripting::ScriptTable table = env->CreateTable(kAddScript, "bench");
    kestrow::scripting::ScriptFunction add = table.GetFunction("Add");
    int x = 0;
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        x = *add.CallForResult<int>(x, 1) & 0xFFFF;
        benchmark::DoNotOptimize(x);
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_KeptScriptFunctionCallWithBudget);

constexpr int kItems = 100;

// Scripts that never arrive: the list items carry theirs.
class NoScripts final : public kestrow::scripting::IScriptAssetSource {
public:
    void Load(std::string_view, bool, Done done) override { done(nullptr); }
    void Unload(std::string_view) override {}
};

// A list row written in host code, the baseline of the Lua row.
class HostRow final : public kestrow::engine::Cloneable<HostRow>, public kestrow::app::IListItem {
public:
    void SetContent(int index, const kestrow::framework::Body& data) override {
        text = "left ";
        text += std::to_string(std::any_cast<int>(data) + index);
    }
    std::string text;
};

// An engine on a manual clock with the registry and the script runtime, and a list of rows made
// from one template.
class ListFrame {
public:
    ListFrame() {
        kestrow::engine::EngineConfig config;
        config.clock = m_clock;
        m_engine = std::make_unique<kestrow::engine::Engine>(config);
        kestrow::framework::GameFacade::CreateInstance();
        m_scripts = std::make_shared<kestrow::app::LuaScriptProxy>(std::make_shared<NoScripts>());
        kestrow::framework::GameFacade::instance()->RegisterProxy(m_scripts);
    }
    ~ListFrame() {
        m_rows.clear();
        m_engine->Shutdown();
        kestrow::framework::GameFacade::DestroyInstance();
    }

    template <class Row>
    void MakeRows(const std::function<void(kestrow::engine::GameObject&)>& setUp) {
        auto& templ = kestrow::engine::GameObject::Create("Row");
        templ.SetActive(false);
        setUp(templ);
        for (int i = 0; i < kItems; ++i) {
            auto& copy = kestrow::engine::Object::Instantiate(templ);
            copy.SetActive(true);
            m_rows.push_back(copy.template GetComponent<Row>());
        }
    }
    void Frame(int value) {
        m_clock->Advance(1.0 / 30.0);
        m_engine->Frame();
        const kestrow::framework::Body data(value);
        for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
            m_rows[static_cast<std::size_t>(i)]->SetContent(i, data);
        }
    }

private:
    std::shared_ptr<kestrow::engine::ManualClock> m_clock = std::make_shared<kestrow::engine::ManualClock>();
    std::unique_ptr<kestrow::engine::Engine> m_engine;
    std::shared_ptr<kestrow::app::LuaScriptProxy> m_scripts;
    std::vector<kestrow::app::IListItem*> m_rows;
};

void RunListFrames(benchmark::State& state, ListFrame& list) {
    list.Frame(0);
    int value = 1;
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        list.Frame(value++ & 0xFFFF);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

void BM_FrameOf100HostListItems(benchmark::State& state) {
    ListFrame list;
    list.MakeRows<HostRow>([](kestrow::engine::GameObject& row) { row.AddComponent<HostRow>(); });
    RunListFrames(state, list);
}
BENCHMARK(BM_FrameOf100HostListItems);

void BM_FrameOf100LuaListItems(benchmark::State& state) {
    ListFrame list;
    list.MakeRows<kestrow::app::LuaUIItem>([](kestrow::engine::GameObject& row) {
        row.AddComponent<kestrow::app::LuaUIComponent>();
        const std::string script = "function SetContent(index, value) text = 'left ' .. (value + index) end";
        row.AddComponent<kestrow::app::LuaUIItem>().copiedScript.assign(script.begin(), script.end());
    });
    RunListFrames(state, list);
}
BENCHMARK(BM_FrameOf100LuaListItems);

}  // namespace
