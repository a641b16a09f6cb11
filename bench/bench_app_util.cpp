// The sector and frustum tests over 10,000 objects, next to a plain radius check and a plain
// plane test over the same points.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "app/util/SceneObjectHelper.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"

namespace {

using kestrow::app::SceneObjectHelper;
using kestrow::engine::Plane;
using kestrow::engine::Vector3;

// Points() makes exactly this many points and Measure multiplies passes by it, so the reported
// rate holds only while both use the same constant.
constexpr int kObjects = 10'000;

// Built on the first call and then shared. The fixed seed gives every benchmark here the same
// points, so their hits and rates can be compared.
const std::vector<Vector3>& Points() {
    static const std::vector<Vector3> points = [] {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
        std::vector<Vector3> out;
        out.reserve(kObjects);
        for (int i = 0; i < kObjects; ++i) {
            // The height is a tenth of the drawn value, so the points fill a flat slab: a draw of
            // 30 becomes y = 3, within -5 to 5.
            out.emplace_back(coordinate(random), coordinate(random) * 0.1f, coordinate(random));
        }
        return out;
    }();
    return points;
}

// Six inward planes of a box in front of the origin.
const std::array<Plane, 6> kPlanes{
    Plane({1, 0, 0}, 30.0f),  Plane({-1, 0, 0}, 30.0f), Plane({0, 1, 0}, 20.0f),
    Plane({0, -1, 0}, 20.0f), Plane({0, 0, 1}, 0.0f),   Plane({0, 0, -1}, 60.0f),
};

// One pass tests every point; reports the rate, the allocations per pass and the hits.
template <class Test>
void Measure(benchmark::State& state, Test&& test) {
    // Fetched before the counter starts, so building the points in the first benchmark is not
    // charged to its passes.
    const auto& points = Points();
    int hits = 0;
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        // Reset each pass, so the counter shows one pass's hits rather than a sum that grows with
        // the iteration count.
        hits = 0;
        for (const Vector3& p : points) {
            hits += test(p) ? 1 : 0;
        }
        // Makes the total observable, so the optimiser cannot discard the loop that computes it.
        benchmark::DoNotOptimize(hits);
    }
    state.counters["objects/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kObjects, benchmark::Counter::kIsRate);
    state.counters["allocs/pass"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["hits"] = hits;
}

void BM_PlainRadiusCheck(benchmark::State& state) {
    // Compares squares to avoid a root and ignores height. The bound is strict: x = 12, z = 16
    // gives 400 and misses.
    Measure(state, [](const Vector3& p) { return p.x * p.x + p.z * p.z < 20.0f * 20.0f; });
}
BENCHMARK(BM_PlainRadiusCheck);

void BM_PointInSector(benchmark::State& state) {
    Measure(state, [](const Vector3& p) {
        Vector3 hit;
        return SceneObjectHelper::PointInSector(p, -1.0f, 1.0f, 0.5f, Vector3::zero(), Vector3(0, 0, 1), 0.5f,
                                                20.0f, -2.0f, 2.0f, hit);
    });
}
BENCHMARK(BM_PointInSector);

void BM_PlainPlaneTest(benchmark::State& state) {
    Measure(state, [](const Vector3& p) {
        // Stops at the first plane that fails. The slack of 1 matches the radius passed in
        // BM_CheckSphereInFrustum: x = 30.5 lies 0.5 outside and passes, x = 32 fails.
        return std::all_of(kPlanes.begin(), kPlanes.end(),
                           [&](const Plane& plane) { return plane.GetDistanceToPoint(p) >= -1.0f; });
    });
}
BENCHMARK(BM_PlainPlaneTest);

void BM_CheckSphereInFrustum(benchmark::State& state) {
    // Declared before the camera, so it exists when the object is created and outlives every use
    // in Measure.
    kestrow::testing::EngineHarness harness;
    auto& camera = kestrow::engine::GameObject::Create("camera").AddComponent<kestrow::engine::Camera>();
    Measure(state, [&](const Vector3& p) {
        return SceneObjectHelper::CheckSphereInFrustum(kPlanes, p, 1.0f, camera) > 0.0f;
    });
}
BENCHMARK(BM_CheckSphereInFrustum);

}  // namespace
