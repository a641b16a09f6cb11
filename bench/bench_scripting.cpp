// Cost of the hot-patch prologue: the same method with and without it while no patch is installed
// (the goal is within a few percent), and a call that goes through an installed Lua patch.

#include <benchmark/benchmark.h>

#include <memory>

#include "scripting/LuaEnv.h"
#include "scripting/PatchSlot.h"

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

}  // namespace
