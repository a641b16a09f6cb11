/*
 * Reads the engine's clocks afresh on each call and stores no time itself; the engine pointer is
 * fixed at construction, so changing engines means assigning a new EngineFrameTime.
 */
#include "framework/registry/FrameTime.h"

#include "engine/Engine.h"

namespace kestrow::framework {

float EngineFrameTime::DeltaTime() const {
    return m_engine != nullptr ? m_engine->time().deltaTime() : 0.0f;
}

float EngineFrameTime::FixedDeltaTime() const {
    return m_engine != nullptr ? m_engine->time().fixedDeltaTime() : 0.0f;
}

float EngineFrameTime::GameTime() const {
    return m_engine != nullptr ? m_engine->time().time() : 0.0f;
}

float EngineFrameTime::Realtime() const {
    return m_engine != nullptr ? static_cast<float>(m_engine->realtimeSinceStartup()) : 0.0f;
}

}  // namespace kestrow::framework
