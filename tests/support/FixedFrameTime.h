#pragma once
// Frame times a test moves, for a registry it steps by hand rather than through its engine's
// frames: each time the test points at reads the test's own number where it keeps it (moving time
// is setting it); the others read the registry's engine.

#include <memory>

#include "framework/registry/FrameTime.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::testing {

class TestFrameTime final : public framework::IFrameTime {
public:
    explicit TestFrameTime(engine::Engine* base) : m_base(base) {}

    float DeltaTime() const override { return deltaTime ? *deltaTime : m_base.DeltaTime(); }
    float FixedDeltaTime() const override {
        return fixedDeltaTime ? *fixedDeltaTime : m_base.FixedDeltaTime();
    }
    float GameTime() const override { return gameTime ? *gameTime : m_base.GameTime(); }
    float Realtime() const override { return realtime ? *realtime : m_base.Realtime(); }

    // Each must outlive the times.
    const float* deltaTime = nullptr;
    const float* fixedDeltaTime = nullptr;
    const float* gameTime = nullptr;
    const float* realtime = nullptr;

private:
    framework::EngineFrameTime m_base;
};

// The registry reads the scope's times while it lasts, its engine's again after.
class FrameTimeScope {
public:
    explicit FrameTimeScope(framework::GameFacade& registry)
        : m_registry(registry), m_times(std::make_shared<TestFrameTime>(registry.engine())) {
        m_registry.SetFrameTime(m_times);
    }
    ~FrameTimeScope() { m_registry.SetFrameTime(nullptr); }
    FrameTimeScope(const FrameTimeScope&) = delete;
    FrameTimeScope& operator=(const FrameTimeScope&) = delete;

    TestFrameTime& times() { return *m_times; }

private:
    framework::GameFacade& m_registry;
    std::shared_ptr<TestFrameTime> m_times;
};

}  // namespace kestrow::testing
