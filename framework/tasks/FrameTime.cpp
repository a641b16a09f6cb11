/*
 * Reads the frame delta through TryCurrent on each call, so nothing is cached between frames.
 */
#include "framework/tasks/FrameTime.h"

#include "engine/Engine.h"

namespace kestrow::framework {

float FrameTime::DeltaTime() {
    if (engine::Engine* current = engine::Engine::TryCurrent()) {
        return current->time().deltaTime();
    }
    return 0.0f;
}

}  // namespace kestrow::framework
