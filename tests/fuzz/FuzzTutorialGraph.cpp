// Feeds arbitrary bytes to both tutorial graph readers; a graph that reads is prepared, restored
// and run a few updates, so links and indices the file got wrong meet the graph's checks. Any
// input must end in a graph or a load error: no crash, no leak, no unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Engine.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tutorial/graph/TutorialDeserializer.h"

namespace {

void RunGraph(kestrow::tutorial::GraphFile file, std::span<const std::uint8_t> bytes) {
    using namespace kestrow::tutorial;
    GraphLoad load = LoadTutorialGraph(file, bytes);
    if (load.graph == nullptr) {
        return;
    }
    load.graph->Prepare(file == GraphFile::Main ? ETutorialContextType::TutorialCommon
                                                : ETutorialContextType::TutorialTip);
    const std::vector<kestrow::data::MainPlayerData::SegmentStepInfo> none;
    load.graph->ResetFromServer(&none);
    load.graph->TryEnter_Process(true);
    for (int i = 0; i < 3; ++i) {
        load.graph->Update();
        load.graph->UpdateIgnorePause();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The operations read the frame's time from the engine.
    static kestrow::engine::Engine s_engine;
    static const bool s_ready = [] {
        kestrow::fuzz::SilenceLogs();
        return true;
    }();
    (void)s_ready;
    const std::span<const std::uint8_t> bytes(data, size);
    RunGraph(kestrow::tutorial::GraphFile::Main, bytes);
    RunGraph(kestrow::tutorial::GraphFile::Tip, bytes);
    return 0;
}
