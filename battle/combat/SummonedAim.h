#pragma once
// What the owner's throws of several kinds share: the spawn point in the owner's space, the aim
// along the camera with the row's pitch, the placement flight's passed time and its record.

#include <optional>

#include "BattleServerMessageInfos.pb.h"

#include "battle/player/BattlePlayer.h"
#include "battle/player/PlayerSummoned.h"
#include "engine/Math.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

struct SummonedAim {
    // The row's spawn offset (the squat one while the owner squats) in world space.
    static engine::Vector3 SpawnPoint(const IBattlePlayer& owner, const SummonedRow& row);
    // Facing `forward`, turned by `throwAngle` degrees about its own right axis.
    static engine::Quaternion AimRotation(const engine::Vector3& forward, float throwAngle);
    // What the crosshair's ray shows within `distance` on `mask`: the camera sees the thrower's
    // back, so the ray goes on past the thrower's own body (aimed at it, a throw flies backward).
    static engine::Vector3 PointPastOwner(const engine::Ray& ray, const IBattlePlayer& owner, float distance,
                                          int mask);
    // A local Euler angle as a signed angle in (-180, 180].
    static float SignedAngle(float degrees);
    // Seconds of a placement flight passed at `now`; other players' objects are shown `delay`
    // behind.
    static float PassedTime(float now, float createTime, bool own, float delay);
    // The placement record of `record`: its ids, where it sets off and where it is installed, no
    // velocity.
    static message::MotionInfo PlacementRecord(const data::battle::SummonedDataBase& record,
                                               const engine::Vector3& beginPosition,
                                               const engine::Quaternion& beginRotation,
                                               const engine::Vector3& endPosition,
                                               const engine::Quaternion& endRotation);
};

}  // namespace kestrow::battle
