/*
 * Stateless helpers for throwing and placing summoned objects: where a throw starts, which way it
 * faces, what point the crosshair means, how far a placement flight has run and the message that
 * describes it.
 */
#include "battle/combat/SummonedAim.h"

#include <algorithm>
#include <cmath>

#include "app/util/Utility.h"
#include "battle/session/BattleEntity.h"
#include "engine/physics/Physics.h"

namespace kestrow::battle {

engine::Vector3 SummonedAim::SpawnPoint(const IBattlePlayer& owner, const SummonedRow& row) {
    return owner.transform().TransformPoint(owner.isSquat() ? row.createPosOffsetForSquat
                                                            : row.createPosOffset);
}

engine::Quaternion SummonedAim::AimRotation(const engine::Vector3& forward, float throwAngle) {
    // The pitch is the right-hand factor, so it turns about the already aimed object's own right
    // axis rather than the world's.
    return engine::Quaternion::LookRotation(forward) *
           engine::Quaternion::AngleAxis(throwAngle, engine::Vector3::right());
}

engine::Vector3 SummonedAim::PointPastOwner(const engine::Ray& ray, const IBattlePlayer& owner,
                                            float distance, int mask) {
    // A body can be made of several boxes, so up to 16 are stepped over, with one more cast after
    // the last.
    constexpr int kMostOwnBoxes = 16;
    constexpr float kPastBox = 0.01f;
    const engine::GameObject* own = &owner.transform().root().gameObject();
    engine::Ray rest = ray;
    float travelled = 0;
    for (int i = 0; i <= kMostOwnBoxes && travelled < distance; ++i) {
        engine::physics::RaycastHit hit;
        if (!engine::physics::Physics::Raycast(rest, hit, distance - travelled, mask)) {
            break;
        }
        const engine::GameObject* root = hit.rootObject();
        const BattleEntity* entity = root != nullptr ? root->GetComponent<BattleEntity>() : nullptr;
        // A hit counts as the owner's by either test, the same root object or the owner's entity
        // on the root. Anything else ends the search.
        if (root != own && entity != &owner) {
            return hit.point;
        }
        // Restarts just behind the box, so the next cast does not meet the same surface. With a
        // hit at 2 and a distance of 50, the next ray starts at 2.01 and reaches 47.99 further.
        travelled += hit.distance + kPastBox;
        rest = engine::Ray(ray.GetPoint(travelled), ray.direction);
    }
    // Nothing foreign was hit, so the aim is the point at full distance on the original ray.
    return ray.GetPoint(distance);
}

float SummonedAim::SignedAngle(float degrees) {
    // fmod keeps the sign, leaving a value between -360 and 360 that one turn can correct: 350
    // becomes -10, -190 becomes 170, and -180 becomes 180.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) {
        a -= 360.0f;
    } else if (a <= -180.0f) {
        a += 360.0f;
    }
    return a;
}

float SummonedAim::PassedTime(float now, float createTime, bool own, float delay) {
    // Created at 12.0 and seen at 12.5 with a delay of 0.2, an own object has flown 0.5 seconds
    // and another player's 0.3. The floor at 0 covers objects whose delayed start is still ahead.
    return std::max(0.0f, now - createTime - (own ? 0.0f : delay));
}

message::MotionInfo SummonedAim::PlacementRecord(const data::battle::SummonedDataBase& record,
                                                 const engine::Vector3& beginPosition,
                                                 const engine::Quaternion& beginRotation,
                                                 const engine::Vector3& endPosition,
                                                 const engine::Quaternion& endRotation) {
    message::MotionInfo motion;
    motion.set_id(record.summonedTableID);
    motion.set_ownerplayeruid(record.ownerPlayerID);
    motion.set_uid(record.id);
    *motion.mutable_startposition() = app::Utility::ToMessageVector3(beginPosition);
    *motion.mutable_startrotation() = app::Utility::ToMessageRotation(beginRotation);
    *motion.mutable_startvelocity() = app::Utility::ToMessageVector3(engine::Vector3::zero());
    *motion.mutable_installposition() = app::Utility::ToMessageVector3(endPosition);
    *motion.mutable_installrotation() = app::Utility::ToMessageRotation(endRotation);
    return motion;
}

}  // namespace kestrow::battle
