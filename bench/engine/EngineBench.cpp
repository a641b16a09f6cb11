// What the engine layer costs per frame: one frame of 10,000 components that update; and the world
// positions of 1,000 objects six levels deep read as the physics world reads its colliders each
// query, with one root moved between reads, next to composing the same positions level by level
// from the local placements (what each read cost before world matrices were kept); and component
// look-ups by type (on one object of nine components, and over a whole scene) next to the cast on
// every component they did before.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "tests/support/CountingAllocator.h"

namespace {

using namespace kestrow::engine;

class Spinner final : public Component {
public:
    float angle = 0.0f;

protected:
    void Update() override { angle += 90.0f * 0.0333f; }
    void FixedUpdate() override { angle *= 0.999f; }
};

void BM_FrameOfUpdatingComponents(benchmark::State& state) {
    auto clock = std::make_shared<ManualClock>();
    EngineConfig config;
    config.clock = clock;
    Engine engine(config);
    const auto count = static_cast<int>(state.range(0));
    const int perObject = static_cast<int>(state.range(1));
    for (int i = 0; i < count / perObject; ++i) {
        GameObject& go = GameObject::Create("spinner");
        for (int c = 0; c < perObject; ++c) {
            go.AddComponent<Spinner>();
        }
    }
    clock->Advance(1.0 / 30.0);
    engine.Frame();  // Start runs here, outside the measured frames
    for (auto _ : state) {
        clock->Advance(1.0 / 30.0);
        engine.Frame();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
// 10,000 components, one per object and ten per object.
BENCHMARK(BM_FrameOfUpdatingComponents)->Args({10000, 1})->Args({10000, 10})->Unit(benchmark::kMicrosecond);

constexpr int kTrees = 40;
constexpr int kDepth = 6;
constexpr int kLeavesPerTree = 25;

// Forty models of a six-level chain with twenty-five boxes on its last level: 1,000 boxes.
struct Trees {
    std::unique_ptr<Engine> engine;
    std::vector<Transform*> roots;
    std::vector<Transform*> leaves;
    Trees() {
        EngineConfig config;
        config.clock = std::make_shared<ManualClock>();
        config.createMainCamera = false;
        engine = std::make_unique<Engine>(config);
        for (int t = 0; t < kTrees; ++t) {
            Transform* at = &GameObject::Create("model").transform();
            at->SetPosition({static_cast<float>(t), 0, 0});
            roots.push_back(at);
            for (int d = 1; d < kDepth; ++d) {
                at = &GameObject::Create("bone", at).transform();
                at->SetLocalPosition({0, 0.3f, 0.1f});
                at->SetLocalEulerAngles({5, 10, 0});
            }
            for (int l = 0; l < kLeavesPerTree; ++l) {
                Transform& leaf = GameObject::Create("box", at).transform();
                leaf.SetLocalPosition({0.01f * static_cast<float>(l), 0, 0});
                leaves.push_back(&leaf);
            }
        }
    }
};

template <class Read>
void RunReads(benchmark::State& state, Read&& read) {
    Trees trees;
    float step = 0;
    kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        step += 0.01f;
        trees.roots[0]->SetPosition({step, 0, 0});
        Vector3 sum;
        for (const Transform* leaf : trees.leaves) {
            sum += read(*leaf);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(trees.leaves.size()));
    state.counters["allocs/pass"] =
        static_cast<double>(counter.Count()) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_WorldPositionReads(benchmark::State& state) {
    RunReads(state, [](const Transform& leaf) { return leaf.position(); });
}
BENCHMARK(BM_WorldPositionReads)->Unit(benchmark::kMicrosecond);

// The baseline: every read multiplies its way down from the root.
Matrix4x4 ComposedMatrix(const Transform& t) {
    const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() != nullptr ? ComposedMatrix(*t.parent()) * local : local;
}
void BM_WorldPositionComposedEachRead(benchmark::State& state) {
    RunReads(state, [](const Transform& leaf) {
        return ComposedMatrix(*leaf.parent()).MultiplyPoint3x4(leaf.localPosition());
    });
}
BENCHMARK(BM_WorldPositionComposedEachRead)->Unit(benchmark::kMicrosecond);

// ---- component look-ups

class Part : public Component {};
template <int N>
class PartOf final : public Part {};

constexpr int kParts = 8;

template <int... N>
void AddParts(GameObject& go, std::integer_sequence<int, N...>) {
    (go.AddComponent<PartOf<N>>(), ...);
}

// The look-up as it was: a cast of every component until one answers.
template <class T>
T* CastEach(const GameObject& go) {
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
        if (auto* t = dynamic_cast<T*>(&go.GetComponentAt(i))) {
            return t;
        }
    }
    return nullptr;
}

// The scene search as it was: the same walks and lists, a cast of every component.
template <class T>
std::vector<T*> FindEachByCast() {
    std::vector<T*> out;
    for (GameObject* root : kestrow::engine::detail::AllRootObjects()) {
        if (!root->activeInHierarchy()) {
            continue;
        }
        std::vector<T*> below;
        std::vector<const Transform*> stack{&root->transform()};
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            const GameObject& go = t->gameObject();
            if (!go.activeInHierarchy()) {
                continue;
            }
            for (std::size_t i = 0; i < go.componentCount(); ++i) {
                if (auto* typed = dynamic_cast<T*>(&go.GetComponentAt(i))) {
                    below.push_back(typed);
                }
            }
            const auto& children = t->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                stack.push_back(*it);
            }
        }
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

struct PartsScene {
    std::unique_ptr<Engine> engine;
    GameObject* many = nullptr;
    PartsScene() {
        EngineConfig config;
        config.clock = std::make_shared<ManualClock>();
        config.createMainCamera = false;
        engine = std::make_unique<Engine>(config);
        many = &GameObject::Create("parts");
        AddParts(*many, std::make_integer_sequence<int, kParts>());
        // 50 models of 40 objects, each with one of the parts; one object in 40 holds the last.
        for (int m = 0; m < 50; ++m) {
            Transform& root = GameObject::Create("model").transform();
            for (int o = 0; o < 40; ++o) {
                GameObject& go = GameObject::Create("piece", &root);
                if (o == 39) {
                    go.AddComponent<PartOf<kParts - 1>>();
                } else {
                    go.AddComponent<PartOf<0>>();
                }
            }
        }
    }
};

// The last of eight parts and a part by its base class, on an object of nine components.
template <class Find>
void RunFinds(benchmark::State& state, Find&& find) {
    PartsScene scene;
    kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        benchmark::DoNotOptimize(find(*scene.many));
    }
    state.counters["allocs/pass"] =
        static_cast<double>(counter.Count()) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
void BM_GetComponent(benchmark::State& state) {
    RunFinds(state, [](const GameObject& go) {
        return go.GetComponent<PartOf<kParts - 1>>() != nullptr && go.GetComponent<Part>() != nullptr;
    });
}
BENCHMARK(BM_GetComponent);
void BM_GetComponentCastEach(benchmark::State& state) {
    RunFinds(state, [](const GameObject& go) {
        return CastEach<PartOf<kParts - 1>>(go) != nullptr && CastEach<Part>(go) != nullptr;
    });
}
BENCHMARK(BM_GetComponentCastEach);

// Every holder of the last part in a scene of 2,001 objects.
template <class Search>
void RunSearches(benchmark::State& state, Search&& search) {
    PartsScene scene;
    std::size_t found = 0;
    kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        found = search().size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["allocs/pass"] =
        static_cast<double>(counter.Count()) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
void BM_FindObjectsOfType(benchmark::State& state) {
    RunSearches(state, [] { return Object::FindObjectsOfType<PartOf<kParts - 1>>(); });
}
BENCHMARK(BM_FindObjectsOfType)->Unit(benchmark::kMicrosecond);
void BM_FindObjectsOfTypeCastEach(benchmark::State& state) {
    RunSearches(state, [] { return FindEachByCast<PartOf<kParts - 1>>(); });
}
BENCHMARK(BM_FindObjectsOfTypeCastEach)->Unit(benchmark::kMicrosecond);

}  // namespace
