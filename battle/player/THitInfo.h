#pragma once
// One resolved bullet of the local player's shot, as the fire state hands it to the fire sender.
// The server computes damage: `damage`, `isCrit` and `fromPos` stay on the client.

#include <cstdint>

#include "data/battle/PlayerRecords.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace kestrow::battle {

struct THitInfo {
    data::HitTypeEnum objectType = data::HitTypeEnum::hitNone;
    std::int32_t hitObjectId = 0;
    engine::Vector3 hitPos;
    engine::Vector3 hitNormal;
    data::EHitPart hitPart = data::EHitPart::None;
    float damage = 0;
    bool isCrit = false;
    engine::Vector3 fromPos;
    // The object hit: the collider's own, or the root of a body-part collider; empty when no
    // hittable entity was hit.
    engine::Handle<engine::GameObject> hitObject;

    bool isHited() const { return objectType != data::HitTypeEnum::hitNone; }
    float totalDamage() const { return damage; }
};

}  // namespace kestrow::battle
