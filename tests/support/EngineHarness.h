#pragma once
// An engine on a manual clock with its own content and persistent folders in a temporary
// directory, stepped frame by frame. Every scene-code test builds on it.

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/Clock.h"
#include "engine/Engine.h"

namespace kestrow::testing {

class EngineHarness {
public:
    static constexpr double kFrame = 1.0 / 30.0;

    // `config` supplies everything but the clock and the two folders, which the harness sets.
    explicit EngineHarness(engine::EngineConfig config = {});
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    engine::Engine& engine() { return *m_engine; }
    engine::ManualClock& clock() { return *m_clock; }
    engine::InputState& input() { return m_engine->input(); }
    const std::filesystem::path& contentDir() const { return m_content; }
    const std::filesystem::path& persistentDir() const { return m_persistent; }

    // Advances the clock by dt, then runs one frame.
    void Step(double dt = kFrame);
    void StepFrames(int frames, double dt = kFrame);
    // Frames of dt until `seconds` have passed; the last frame is shortened to land exactly.
    void StepSeconds(double seconds, double dt = kFrame);

    // Writes a file under the content folder (parents created).
    void WriteContent(std::string_view logicalPath, std::string_view data) const;

    // Shuts the engine down and starts a fresh one on the same folders, as a new run of the client.
    void Restart();

private:
    void Start();

    engine::EngineConfig m_config;
    std::filesystem::path m_root;
    std::filesystem::path m_content;
    std::filesystem::path m_persistent;
    std::shared_ptr<engine::ManualClock> m_clock;
    std::unique_ptr<engine::Engine> m_engine;
};

}  // namespace kestrow::testing
