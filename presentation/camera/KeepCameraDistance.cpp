#include "presentation/camera/KeepCameraDistance.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"

namespace kestrow::presentation {

void KeepCameraDistance::LateUpdate() {
    if (!m_camera) {
        engine::Camera* main = engine::Camera::main();
        if (main == nullptr) {
            return;
        }
        m_camera = engine::Handle<engine::Transform>(&main->transform());
    }
    // A base distance of 0 (or one that is not a number) would make the scale infinite.
    if (!(std::fabs(baseDistance) > 0.0f) || !std::isfinite(baseDistance) || !std::isfinite(rate)) {
        return;
    }
    const float distance = engine::Vector3::Distance(m_camera->position(), transform().position());
    const float scale = distance / baseDistance * rate;
    transform().SetLocalScale(engine::Vector3(scale, scale, scale));
}

}  // namespace kestrow::presentation
