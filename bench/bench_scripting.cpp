// Cost of the hot-patch prologue: the same method with and without it while no patch is installed
// (the goal is within a few percent), and a call that goes through an installed Lua patch. Then a
// host-to-script call with two arguments and a result, through a script table and through a kept
// function, next to the same call made with the bare Lua API; host heap allocations per call.

#include <benchmark/benchmark.h>

#include <memory>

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

void BM_CallWithoutPrologue(benchmark::State& state) {
    BenchProxy proxy;
    int x = 0;
    for (auto _ : state) {
        x = proxy.Plain(x) & 0xFFFF;
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_CallWithoutPrologue);

void BM_CallWithPrologueNoPatch(benchmark::State& state) {
    BenchProxy proxy;
    int x = 0;
    for (auto _ : state) {
        x = proxy.Patchable(x) & 0xFFFF;
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_CallWithPrologueNoPatch);

void BM_CallThroughLuaPatch(benchmark::State& state) {
    auto env = std::make_shared<kestrow::scripting::LuaEnv>();
    env->RunChunk("HotPatch.Install('BenchProxy', 'Patched', function(self, x) return x * 3 + 1 end)",
                  "bench");
    BenchProxy proxy;
    int x = 0;
    for (auto _ : state) {
        x = proxy.Patched(x) & 0xFFFF;
        benchmark::DoNotOptimize(x);
    }
    env->Close();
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

}  // namespace
