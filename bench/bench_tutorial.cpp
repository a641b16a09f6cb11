// The tutorial driver's frame on the whole client, a new account logged in at the loopback hall
// server on a manual clock and led along its road to the sample graph's mask step (home's reward
// row highlighted, the tip shown, the click and the reward awaited): BM_TutorialGraphUpdate, one driver
// update, beside BM_EmptyProxyUpdate, the update of a proxy that does nothing. Each reports the heap
// allocations per frame ("allocs"); once warm there should be none.

#include <memory>

#include <benchmark/benchmark.h>

#include "app/base/Proxy.h"
#include "framework/registry/GameFacade.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/run/PlayNewAccount.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LoopbackHallClient.h"
#include "tutorial/BattleTutorialProxy.h"
#include "tutorial/graph/Segment.h"

namespace {

using namespace kestrow;
using kestrow::testing::LoopbackHallClient;

class IdleTutorialBenchProxy final : public app::Proxy {};

void ReportAllocations(benchmark::State& state, std::int64_t allocations) {
    state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// The running segment 2 is at its mask step.
bool AtMaskStep(const tutorial::BattleTutorialProxy& driver) {
    const tutorial::TutorialObjectNode* graph = driver.tutorialObjNode();
    if (graph == nullptr) {
        return false;
    }
    for (const tutorial::Segment* segment : graph->curSegments) {
        if (segment->ID == 2) {
            for (const tutorial::StepNodeBase* step : segment->curSteps) {
                if (step->ID == 2) {
                    return true;
                }
            }
        }
    }
    return false;
}

void BM_TutorialGraphUpdate(benchmark::State& state) {
    LoopbackHallClient loopback;
    app::Client& client =
        loopback.Start({.boot = LoopbackHallClient::Boot::WholeClient,
                        .snapshot = kestrow::testing::HallTestServer::NamedSnapshot("first-steps"),
                        .contentFolder = KESTROW_SAMPLE_CONTENT_DIR});
    // The road a new account takes, as the run drivers take it, up to the mask step: it stops
    // before the road presses the control the mask opens.
    app::PlayNewAccount road(client.registry().context(), client.entry().gameObject(),
                             {.character = 0, .teachingBattle = false, .name = "Bench"}, nullptr);
    const bool there = loopback.Until([&] {
        const auto* driver = client.registry().GetProxy<tutorial::BattleTutorialProxy>();
        if (driver != nullptr && loopback.InHall() && AtMaskStep(*driver)) {
            return true;
        }
        const app::Client::CurrentScope current(client);
        road.Step();
        return road.failure().has_value() || road.done();
    });
    auto* driver = client.registry().GetProxy<tutorial::BattleTutorialProxy>();
    if (!there || driver == nullptr || !AtMaskStep(*driver)) {
        state.SkipWithError(road.failure() ? road.failure()->c_str()
                                           : "the client did not reach the tutorial's mask step");
        return;
    }
    loopback.Frames(60);
    for (int i = 0; i < 10; ++i) {
        driver->Update();
    }
    const kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        driver->Update();
    }
    ReportAllocations(state, allocations.Count());
    if (!AtMaskStep(*driver)) {
        state.SkipWithError("the mask step ended while measured");
    }
}
BENCHMARK(BM_TutorialGraphUpdate);

void BM_EmptyProxyUpdate(benchmark::State& state) {
    kestrow::testing::EngineHarness harness;
    framework::GameFacade::CreateInstance();
    auto idle = std::make_shared<IdleTutorialBenchProxy>();
    framework::GameFacade::instance()->RegisterProxy(idle);
    idle->Update();
    const kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        idle->Update();
    }
    ReportAllocations(state, allocations.Count());
    framework::GameFacade::DestroyInstance();
}
BENCHMARK(BM_EmptyProxyUpdate);

}  // namespace
