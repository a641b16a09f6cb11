#pragma once
// Keeps its object at one on-screen size: every frame its uniform scale is (distance from the main
// camera / baseDistance) × rate.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace kestrow::presentation {

class KeepCameraDistance final : public engine::Cloneable<KeepCameraDistance> {
public:
    float baseDistance = 1.0f;
    float rate = 1.0f;

protected:
    void LateUpdate() override;

private:
    engine::Handle<engine::Transform> m_camera;
};

}  // namespace kestrow::presentation
