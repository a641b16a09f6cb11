/*
 * Gives each test an engine on a clock that moves only when told to, with folders that outlive a
 * restart but not the harness. The stepping methods set the clock first and then run a frame, so
 * the frame sees the new time.
 */
#include "tests/support/EngineHarness.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace kestrow::testing {

EngineHarness::EngineHarness(engine::EngineConfig config) : m_config(std::move(config)) {
    // mkdtemp replaces the X's in place, so the string holds the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrow-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("EngineHarness: cannot create a temporary directory");
    }
    m_root = pattern;
    m_content = m_root / "content";
    m_persistent = m_root / "persistent";
    std::filesystem::create_directories(m_content);
    std::filesystem::create_directories(m_persistent);
    Start();
}

EngineHarness::~EngineHarness() {
    // The engine goes before the folders it was given.
    m_engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
}

void EngineHarness::Start() {
    // A copy, so that m_config stays intact for the next Restart.
    engine::EngineConfig config = m_config;
    m_clock = std::make_shared<engine::ManualClock>();
    config.clock = m_clock;
    config.contentFolder = m_content;
    config.persistentFolder = m_persistent;
    m_engine = std::make_unique<engine::Engine>(std::move(config));
}

void EngineHarness::Restart() {
    // Without this reset, the old engine would still be alive while Start builds the new one.
    // References taken from engine() or clock() must be fetched again afterwards.
    m_engine.reset();
    Start();
}

void EngineHarness::Step(double dt) {
    m_clock->Advance(dt);
    m_engine->Frame();
}

void EngineHarness::StepFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) {
        Step(dt);
    }
}

void EngineHarness::StepSeconds(double seconds, double dt) {
    const double end = m_clock->Now() + seconds;
    // The tolerance keeps rounding from adding a tiny extra frame. For 0.05 s at 1/30 the steps
    // are about 0.0333 and 0.0167; dt must be positive for the loop to end.
    while (m_clock->Now() < end - 1e-12) {
        const double step = std::min(dt, end - m_clock->Now());
        m_clock->Set(m_clock->Now() + step);
        m_engine->Frame();
    }
}

void EngineHarness::WriteContent(std::string_view logicalPath, std::string_view data) const {
    const auto path = m_content / std::filesystem::path(std::string(logicalPath));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

}  // namespace kestrow::testing
