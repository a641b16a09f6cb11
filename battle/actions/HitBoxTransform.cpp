/*
 * Records a node's box collider and works out the box's bottom, centre and top from that record
 * and the node's current position and forward axis.
 */
#include "battle/actions/HitBoxTransform.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"

namespace kestrow::battle {

std::optional<HitBoxTransform> HitBoxTransform::Of(engine::Transform& node) {
    auto* box = node.gameObject().GetComponent<engine::physics::BoxCollider>();
    if (box == nullptr) {
        return std::nullopt;
    }
    return HitBoxTransform{engine::Handle<engine::Transform>(node), box->center, box->size};
}

engine::Vector3 HitBoxTransform::GetBottomPos() const {
    const engine::Transform* node = bottomTransform.Get();
    return node != nullptr ? node->position() : engine::Vector3::zero();
}

engine::Vector3 HitBoxTransform::GetCenterPos() const {
    const engine::Transform* node = bottomTransform.Get();
    // With the node at the origin facing (0, 0, 1), an offset of (0, 1, 0) and a z size of 2, the
    // centre is (0, 1, 1) and the top (0, 1, 2).
    return node != nullptr ? node->position() + boxCenter + node->forward() * (0.5f * boxSize.z)
                           : engine::Vector3::zero();
}

engine::Vector3 HitBoxTransform::GetTopPos() const {
    const engine::Transform* node = bottomTransform.Get();
    return node != nullptr ? node->position() + boxCenter + node->forward() * boxSize.z
                           : engine::Vector3::zero();
}

}  // namespace kestrow::battle
