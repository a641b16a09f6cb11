// One shotgun shot of 12 pellets resolved among nine enemies standing 10 to 14 m ahead, each
// with the sample template's hit boxes: the seeded rolls, the pellet pattern, two rays per pellet
// and each pellet's hit record with its crit and damage. Beside it the bare engine frame of the
// same world. Reports the heap allocations per shot and per frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "tests/battle/actions/AimWorld.h"
#include "tests/support/CountingAllocator.h"

namespace {

namespace kb = ::kestrow::battle;

constexpr int kEnemies = 9;
constexpr int kPellets = 12;

std::unique_ptr<kb::testing::AimWorld> MakeShotWorld() {
    auto generator = std::make_shared<std::minstd_rand>(7);
    auto world = std::make_unique<kb::testing::AimWorld>(4, [generator](float min, float max) {
        return std::uniform_real_distribution<float>(min, max)(*generator);
    });
    auto& gun = world->gunRig.attributes();
    gun.oneShotBulletNumber = kPellets;
    gun.accuracyMinNormal = 4;
    gun.accuracyMaxNormal = 8;
    gun.critRate = 0.2f;
    gun.critDamageRate = 1.5f;
    gun.attack = 30;
    gun.damageBodyFactor = 1;
    gun.damageLegFactor = 0.8f;
    gun.damageRatioReduceByDist = {1.0f, 0.8f, 0.5f};
    world->main->weapon->Init(kb::testing::GunRig::kGunID, nullptr);
    for (int i = 0; i < kEnemies; ++i) {
        const float x = -1.6f + 0.4f * static_cast<float>(i);
        world->AddEnemy(100 + i, {x, 0, 10.0f + static_cast<float>(i % 3) * 2.0f});
    }
    world->aim->Update();
    return world;
}

void BM_BareEngineFrame(benchmark::State& state) {
    auto world = MakeShotWorld();
    for (int i = 0; i < 60; ++i) {
        world->gunRig.engine().Step();
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        world->gunRig.engine().Step();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BareEngineFrame);

void BM_ShotResolution(benchmark::State& state) {
    auto world = MakeShotWorld();
    int hits = 0;
    for (int i = 0; i < 60; ++i) {
        const kb::AimShot shot = world->aim->FireBullet();  // the arrays grow once
        for (int p = 0; p < shot.count; ++p) {
            hits += shot.records[static_cast<std::size_t>(p)].hitObjectId >= 0 ? 1 : 0;
        }
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        const kb::AimShot shot = world->aim->FireBullet();
        benchmark::DoNotOptimize(shot.records.data());
    }
    state.counters["allocs/shot"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["pellets"] = kPellets;
    state.counters["enemies"] = kEnemies;
    state.counters["hits/warm-up shot"] = static_cast<double>(hits) / 60.0;
}
BENCHMARK(BM_ShotResolution);

}  // namespace
