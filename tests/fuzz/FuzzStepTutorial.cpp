// Feeds arbitrary text to the step list's reader; a list that reads is run a few updates and
// jumped around, so indices the file got wrong meet the runtime's checks. Any input must end in a
// list or a named error: no crash, no leak, no unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tutorial/steps/StepTutorialFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The waits read the frame's time from the engine.
    static kestrow::engine::Engine s_engine;
    static const bool s_ready = [] {
        kestrow::fuzz::SilenceLogs();
        return true;
    }();
    (void)s_ready;
    using namespace kestrow::tutorial::steps;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    StepTutorialLoad load = ReadStepTutorial(text, {}, nullptr);
    if (!load.tutorial) {
        return 0;
    }
    TutorialObject& list = *load.tutorial;
    const auto steps = static_cast<std::int32_t>(list.steps.size());
    for (int i = 0; i < 3; ++i) {
        list.Execute();
    }
    list.GotoStep(steps - 1, 0, false);
    list.GotoStep(static_cast<std::int32_t>(size % 7) - 2, static_cast<std::int32_t>(size % 3), false);
    const std::vector<std::int32_t> keySteps = {static_cast<std::int32_t>(size % 5), 3, 9};
    list.ResetKeySteps(&keySteps, true);
    list.AddKeyStepsOnceFromServerSpecial();
    list.Pause_Resume(true);
    list.Execute();
    return 0;
}
