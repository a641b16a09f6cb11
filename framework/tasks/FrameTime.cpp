#include "framework/tasks/FrameTime.h"

#include "engine/Engine.h"

namespace kestrow::framework {

namespace {
std::function<float()>& Source() {
    static std::function<float()> s_source;
    return s_source;
}
}  // namespace

float FrameTime::DeltaTime() {
    if (const auto& source = Source()) {
        return source();
    }
    if (engine::Engine* current = engine::Engine::TryCurrent()) {
        return current->time().deltaTime();
    }
    return 0.0f;
}

void FrameTime::SetSource(std::function<float()> source) {
    Source() = std::move(source);
}

}  // namespace kestrow::framework
