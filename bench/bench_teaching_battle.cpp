// The teaching battle's frame: the room of ten players (the local one a local controller) with the
// battle's tutorial overlay opened from its sample template in the teaching battle, its clock, end
// hint and zone progress updated each frame, the drag guide drawn towards a point, a move step's
// arrow line along the walkable path to a point 8 m away (its path refreshed every second), the
// tutorial driver running the sample tip graph and the teaching mode data's zone progress rising
// and falling as the local player steps in and out of the zone every five seconds (never taken:
// taking it is a one-off, logged, and it would stop the progress the frame draws):
// BM_TeachingBattleFrame, beside BM_TeachingRoomFrame, the same room of ten without the overlay
// and the driver. Each reports the heap allocations per frame; once warm there should be none.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/events/EventNames.h"
#include "battle/combat/NavMeshHelper.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Renderer.h"
#include "presentation/PresentationTables.h"
#include "presentation/effects/ParticlesManager.h"
#include "tests/battle/hud/BattleTutorialRoom.h"
#include "tests/support/CountingAllocator.h"
#include "tools/graphwriter/GraphWriter.h"
#include "tools/tablewriter/TableWriter.h"
#include "tutorial/BattleTutorialProxy.h"
#include "tutorial/ops/Guidance.h"

namespace {

using namespace kestrow;
namespace kb = kestrow::battle;

std::string TeachingCatalogue() {
    return *engine::ContentFolder(KESTROW_CONTENT_SOURCE_DIR).ReadText("lua/Preload/ModuleInfo.json");
}

constexpr const char* kTeachingGuideEffects = R"({
  "columns": ["id:int", "name:string", "prefabPath:string", "offsetVector3:vector3", "keepTime:float",
              "AttachPoint:string", "forward:string", "loop:int", "radius:float", "needScale:int",
              "scaleFactor:float", "preloadInBattle:int"],
  "rows": [
    [82, "move arrow", "Fx/arrow", [0, 0, 0], -1, "", "", 1, 1, 0, 1, 1],
    [77, "move circle", "Fx/circle", [0, 0, 0], -1, "", "", 1, 1, 0, 1, 1]
  ]})";

// The room with the overlay, the driver on the sample tip graph, a drag guide and a move guide.
struct TeachingBench {
    TeachingBench() {
        // The move guide's effects and the walkable floor its path runs on.
        config::TableManager::LoadOneTableByContent<presentation::TableEffectCfg>(
            tools::WriteTableText(kTeachingGuideEffects, std::string(presentation::TableEffectCfg::kName)));
        auto* particles = presentation::ParticlesManager::instance();
        if (particles == nullptr) {
            particles = &presentation::ParticlesManager::CreateInstance();
        }
        particles->SetTemplateLoader(
            [](const std::string& path, std::function<void(engine::Handle<engine::GameObject>)> done) {
                engine::GameObject& templ = engine::GameObject::CreateTemplate(path);
                if (path == "Fx/arrow") {
                    templ.AddComponent<engine::rendering::LineRenderer>();
                } else {
                    templ.AddComponent<engine::effects::ParticleSystem>().main.playOnAwake = false;
                }
                done(engine::Handle(&templ));
            });
        particles->Init();
        particles->PreloadParticle(tutorial::MoveGuide::MOVE_ARROW_EFFECT);
        particles->PreloadParticle(tutorial::MoveGuide::MOVE_CIRCLE_EFFECT);
        engine::GameObject& floor = engine::GameObject::Create("TeachingFloor");
        floor.transform().SetPosition(room.LocalPosition() + engine::Vector3{0, -0.5f, 0});
        floor.AddComponent<engine::physics::BoxCollider>().size = {40, 1, 40};
        kb::NavMeshHelper::SetIn(*room.facade,
                                 std::make_shared<kb::NavMeshHelper>(
                                     engine::navigation::NavMesh::Build(room.client.engine().physics(), {})));
        if (kb::PlayerEntity* own = room.world->mainPlayer()) {
            guide.Show(room.facade->context(), *own, room.LocalPosition() + engine::Vector3{8, 0, 0}, true);
        }
        room.facade->RegisterProxy(
            std::make_shared<tutorial::BattleTutorialProxy>(tutorial::BattleTutorialProxy::Setup{}));
        driver = room.facade->GetProxy<tutorial::BattleTutorialProxy>();
        const auto tips =
            engine::ContentFolder(KESTROW_CONTENT_SOURCE_DIR).ReadText("TutorialTip/TutorialTip.json");
        driver->SetTipGraph(tools::WriteGraphText(*tips, tutorial::GraphFile::Tip, "TutorialTip"));
        room.facade->SendEventT<engine::Vector3>(app::event::names::BattleTutorialEvent::SHOW_DRAG_GUIDE,
                                                 room.LocalPosition() + engine::Vector3{8, 0, 6});
        room.info->timeData().Init(0.0f, 1.0e6f, true);
        home = room.LocalPosition();
    }
    ~TeachingBench() {
        guide.Hide(room.facade->context());
        kb::NavMeshHelper::RemoveFrom(*room.facade);
    }
    void Frame() {
        // In the zone for half its taking time, then out until its progress has drained.
        if (++frame % kZoneSwing == 0) {
            // The room's players stand where their displays say.
            auto* own = dynamic_cast<kb::PlayerCtrlBase*>(room.world->mainPlayer());
            if (auto* display = own != nullptr
                                    ? dynamic_cast<kb::testing::RecordingDisplay*>(own->playerDisplayObject())
                                    : nullptr) {
                inZone = !inZone;
                display->position = inZone ? home : home + engine::Vector3{0, 0, -10};
            }
        }
        room.Frames(1, 1.0f / 30.0f);
        guide.Update(room.facade->context(), 1.0f / 30.0f);
        driver->Update();
    }

    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
    kb::testing::BattleTutorialRoom room{TeachingCatalogue(), content};
    tutorial::BattleTutorialProxy* driver = nullptr;
    tutorial::MoveGuide guide;
    static constexpr int kZoneSwing = 150;
    engine::Vector3 home;
    bool inZone = true;
    int frame = 0;
};

// The same room of ten without the overlay or the driver.
struct RoomBench {
    void Frame() { room.Act(kb::testing::HudValuesRoom::Step, 1.0f / 30.0f); }
    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
    kb::testing::HudValuesRoom room{TeachingCatalogue(), content};
};

template <class Bench>
void MeasureTeachingFrame(benchmark::State& state) {
    Bench bench;
    for (int i = 0; i < 660; ++i) {
        bench.Frame();  // warm the pools, the texts, the tip graph's first step and both zone swings
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        bench.Frame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    if constexpr (requires { bench.guide; }) {
        state.counters["arrow points"] = static_cast<double>(bench.guide.arrowPath().size());
    }
}

void BM_TeachingBattleFrame(benchmark::State& state) {
    MeasureTeachingFrame<TeachingBench>(state);
}
BENCHMARK(BM_TeachingBattleFrame);

void BM_TeachingRoomFrame(benchmark::State& state) {
    MeasureTeachingFrame<RoomBench>(state);
}
BENCHMARK(BM_TeachingRoomFrame);

}  // namespace
