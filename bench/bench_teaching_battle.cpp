// The teaching battle's frame: the room of ten players (the local one a local controller) with the
// battle's tutorial overlay opened from its sample template in the teaching battle, its clock, end
// hint and zone progress updated each frame, the drag guide drawn towards a point, the tutorial
// driver running the sample tip graph and the teaching mode data taking its zone:
// BM_TeachingBattleFrame, beside BM_TeachingRoomFrame, the same room of ten without the overlay
// and the driver. Each reports the heap allocations per frame; once warm there should be none.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/events/EventNames.h"
#include "tests/battle/hud/BattleTutorialRoom.h"
#include "tests/support/CountingAllocator.h"
#include "tools/graphwriter/GraphWriter.h"
#include "tutorial/BattleTutorialProxy.h"

namespace {

using namespace kestrow;
namespace kb = kestrow::battle;

std::string TeachingCatalogue() {
    return *engine::ContentFolder(KESTROW_CONTENT_SOURCE_DIR).ReadText("lua/Preload/ModuleInfo.json");
}

// The room with the overlay, the driver on the sample tip graph and a drag guide shown.
struct TeachingBench {
    TeachingBench() {
        room.facade->RegisterProxy(
            std::make_shared<tutorial::BattleTutorialProxy>(tutorial::BattleTutorialProxy::Setup{}));
        driver = room.facade->GetProxy<tutorial::BattleTutorialProxy>();
        const auto tips = engine::ContentFolder(KESTROW_CONTENT_SOURCE_DIR).ReadText("TutorialTip/TutorialTip.json");
        driver->SetTipGraph(tools::WriteGraphText(*tips, tutorial::GraphFile::Tip, "TutorialTip"));
        room.facade->SendEventT<engine::Vector3>(app::event::names::BattleTutorialEvent::SHOW_DRAG_GUIDE,
                                                 room.LocalPosition() + engine::Vector3{8, 0, 6});
        // A zone larger than a frame's draining: the progress keeps moving through the run.
        room.info->timeData().Init(0.0f, 1.0e6f, true);
    }
    void Frame() {
        room.Frames(1, 1.0f / 30.0f);
        driver->Update();
    }

    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
    kb::testing::BattleTutorialRoom room{TeachingCatalogue(), content};
    tutorial::BattleTutorialProxy* driver = nullptr;
};

// The same room of ten without the overlay or the driver.
struct RoomBench {
    void Frame() {
        room.Act(kb::testing::HudValuesRoom::Step, 1.0f / 30.0f);
    }
    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
    kb::testing::HudValuesRoom room{TeachingCatalogue(), content};
};

template <class Bench>
void MeasureTeachingFrame(benchmark::State& state) {
    Bench bench;
    for (int i = 0; i < 120; ++i) {
        bench.Frame();  // warm the pools, the texts and the tip graph's first step
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        bench.Frame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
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
