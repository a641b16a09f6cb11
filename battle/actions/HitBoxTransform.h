#pragma once
// One hit box of a hero model: its node and the box collider's centre and size, copied when the
// record is made. The box runs along the node's forward axis from the node's position (its bottom);
// the centre offset is added in world space, unrotated.

#include <optional>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace kestrow::battle {

struct HitBoxTransform {
    engine::Handle<engine::Transform> bottomTransform;
    engine::Vector3 boxCenter;
    engine::Vector3 boxSize;

    // The record of a node with a box collider; empty without one.
    static std::optional<HitBoxTransform> Of(engine::Transform& node);

    // Zero once the node is gone.
    engine::Vector3 GetBottomPos() const;
    engine::Vector3 GetCenterPos() const;
    engine::Vector3 GetTopPos() const;
};

}  // namespace kestrow::battle
