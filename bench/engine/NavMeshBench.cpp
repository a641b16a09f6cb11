// What a path across a battle map costs: A* over the walkable grid and the string pulling of its
// corners, from one corner of a 60 m map to the other (an open map with cover, and a maze that the
// search floods whole), next to the cheapest query of the same mesh (a surface sample), and the
// build of the open map's grid, as a battle's load makes it. Heap allocations per query are
// reported beside the time; the goal is none.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "tests/support/CountingAllocator.h"

namespace {

using namespace kestrow::engine;

void NavBox(const Vector3& centre, const Vector3& size, const Quaternion& rotation = Quaternion::identity()) {
    GameObject& go = GameObject::Create("Box");
    go.transform().SetPositionAndRotation(centre, rotation);
    go.AddComponent<physics::BoxCollider>().size = size;
}

// A 60 m battle map: the ground, cover crates every 8 m, a wall with a gap, a step and a ramp up
// to a platform; or, the worst case, rows of walls whose gaps alternate sides so that a path
// snakes through the whole map and the search floods it.
struct NavMap {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<Engine> engine;
    std::unique_ptr<navigation::NavMesh> mesh;

    explicit NavMap(bool maze) {
        EngineConfig config;
        config.clock = clock;
        engine = std::make_unique<Engine>(config);
        NavBox({0, -0.5f, 0}, {60, 1, 60});
        if (maze) {
            for (int row = 0; row < 5; ++row) {
                const float z = -20.0f + 10.0f * static_cast<float>(row);
                NavBox({row % 2 == 0 ? -5.0f : 5.0f, 1.5f, z}, {44, 3, 0.4f});
            }
        } else {
            for (int i = -3; i <= 3; ++i) {
                for (int j = -3; j <= 3; ++j) {
                    if ((i + j) % 2 == 0) {
                        NavBox({8.0f * static_cast<float>(i) + 2, 0.75f, 8.0f * static_cast<float>(j) + 2},
                               {2, 1.5f, 2});
                    }
                }
            }
            NavBox({-8, 1.5f, 12}, {14, 3, 0.4f});
            NavBox({12, 1.5f, 12}, {18, 3, 0.4f});
        }
        NavBox({0, 0.15f, 25}, {6, 0.3f, 6});
        NavBox({-20, 1, 25}, {4, 2, 4});
        const float rad = 35.0f * Mathf::Deg2Rad;
        NavBox({-22.0f - 1.0f / std::tan(rad) + 0.06f, 0.92f, 25}, {2.0f / std::sin(rad) + 0.2f, 0.2f, 4},
               Quaternion::Euler(0, 0, 35));
        // The battle maps' settings.
        navigation::NavMeshBuildSettings settings;
        settings.layerMask = 273;
        mesh = navigation::NavMesh::Build(engine->physics(), settings);
    }
};

NavMap& Map(bool maze) {
    static NavMap open(false);
    static NavMap snake(true);
    return maze ? snake : open;
}

constexpr std::array<std::array<Vector3, 2>, 4> kNavQueries = {{
    {Vector3(-28, 0, -28), Vector3(28, 0, 28)},
    {Vector3(28, 0, -28), Vector3(-28, 0, 28)},
    {Vector3(-28, 0, 28), Vector3(27, 0.3f, 27)},
    {Vector3(0, 0, -28), Vector3(0, 0.3f, 25)},
}};

void RunNavPaths(benchmark::State& state, NavMap& map) {
    navigation::NavMeshPath path;
    map.mesh->CalculatePath(kNavQueries[0][0], kNavQueries[0][1], path);
    std::size_t next = 0;
    std::int64_t queries = 0;
    int complete = 0;
    kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        const auto& q = kNavQueries[next];
        next = (next + 1) % kNavQueries.size();
        benchmark::DoNotOptimize(map.mesh->CalculatePath(q[0], q[1], path));
        complete += path.status() == navigation::NavMeshPathStatus::PathComplete ? 1 : 0;
        ++queries;
    }
    state.counters["allocs/query"] = benchmark::Counter(
        static_cast<double>(counter.Count()) / static_cast<double>(std::max<std::int64_t>(queries, 1)));
    state.counters["complete"] =
        static_cast<double>(complete) / static_cast<double>(std::max<std::int64_t>(queries, 1));
}

void BM_NavPath(benchmark::State& state) {
    RunNavPaths(state, Map(false));
}
BENCHMARK(BM_NavPath)->Unit(benchmark::kMicrosecond);

void BM_NavPathMaze(benchmark::State& state) {
    RunNavPaths(state, Map(true));
}
BENCHMARK(BM_NavPathMaze)->Unit(benchmark::kMicrosecond);

void BM_NavSample(benchmark::State& state) {
    NavMap& map = Map(false);
    navigation::NavMeshHit hit;
    std::size_t next = 0;
    std::int64_t queries = 0;
    kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        const Vector3& point = kNavQueries[next][1];
        next = (next + 1) % kNavQueries.size();
        benchmark::DoNotOptimize(map.mesh->SamplePosition(point + Vector3(0, 0.5f, 0), hit, 1.0f));
        ++queries;
    }
    state.counters["allocs/query"] = benchmark::Counter(
        static_cast<double>(counter.Count()) / static_cast<double>(std::max<std::int64_t>(queries, 1)));
}
BENCHMARK(BM_NavSample)->Unit(benchmark::kMicrosecond);

void BM_NavBuild(benchmark::State& state) {
    NavMap& map = Map(false);
    navigation::NavMeshBuildSettings settings;
    settings.layerMask = 273;
    int cells = 0;
    for (auto _ : state) {
        const auto mesh = navigation::NavMesh::Build(map.engine->physics(), settings);
        cells = mesh->cellCount();
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["cells"] = cells;
}
BENCHMARK(BM_NavBuild)->Unit(benchmark::kMillisecond);

}  // namespace
