/*
 * Drives the battle camera through one mode at a time, stepped by UpdateFollow. TracePlayer starts
 * a death in LookSelfDeath, the timer there moves the mode on to FollowKiller, and ShowWinTeam and
 * None are entered through SetFollowMode. The killer, the summoned object and the follow node flag
 * are shared by the steps, so a summoned killer has to be set after TracePlayer, which clears it.
 * World lookups go through IFollowWorld and may come back empty, in which case the camera stays
 * where it is.
 */
#include "battle/player/PlayerCameraFollowCtrl.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "presentation/camera/CameraConfig.h"

namespace kestrow::battle {

namespace {
using engine::Vector3;
using presentation::CameraConfigExt;
}  // namespace

PlayerCameraFollowCtrl::PlayerCameraFollowCtrl(CameraController& camCtrl, IFollowWorld& world)
    : m_camCtrl(camCtrl), m_world(world) {}

void PlayerCameraFollowCtrl::TracePlayer(std::optional<int> killerID) {
    m_isTraceSummonedItem = false;
    m_tracePlayer = killerID;
    m_selfDeathTime = 0;
    m_followMode = CameraFollowMode::LookSelfDeath;
    m_camCtrl.BackToAngle(0, 0, 0);
    m_camCtrl.MainCameraFov(CameraConfigExt::SafeBaseFov());
    // Without a killer the short circuit asks for no node and leaves the flag false, which makes
    // FollowKiller return before it moves the camera.
    m_hasFollowNode = killerID && m_world.EnsureDeathFollowNode(*killerID);
}

void PlayerCameraFollowCtrl::ClearTracePlayer() {
    m_isTraceSummonedItem = false;
    m_tracePlayer.reset();
    m_hasFollowNode = false;
}

void PlayerCameraFollowCtrl::SetTraceSummonedItem(const Vector3& pos, int uuid) {
    m_isTraceSummonedItem = true;
    m_traceSumonedItemUUID = uuid;
    m_tracePos = pos;
}

void PlayerCameraFollowCtrl::UpdateFollow() {
    switch (m_followMode) {
        case CameraFollowMode::LookSelfDeath:
            LookSelfDeath();
            break;
        case CameraFollowMode::FollowKiller:
            FollowKiller();
            break;
        case CameraFollowMode::ShowWinTeam:
            ShowWinTeam();
            break;
        case CameraFollowMode::None:
            break;
    }
}

void PlayerCameraFollowCtrl::LookSelfDeath() {
    m_selfDeathTime += engine::Time::deltaTime();
    // The limit itself still counts as looking: with steps of 0.5 the sum 3.0 stays in this mode
    // and 3.5 leaves it. The mode changes in the same step, so the replay is begun once per death.
    if (m_selfDeathTime > c_lookSelfDeathTime) {
        m_followMode = CameraFollowMode::FollowKiller;
        m_world.BeginDeathReplay(m_tracePlayer);
    }
    m_camCtrl.UpdatePlayerDead();
}

void PlayerCameraFollowCtrl::FollowKiller() {
    engine::Transform* cam = m_camCtrl.cameraTransfrom();
    if (cam == nullptr || !m_tracePlayer || *m_tracePlayer == 0 || !m_hasFollowNode ||
        !m_world.HasDeathFollowNode(*m_tracePlayer)) {
        return;
    }
    const float distance = CameraConfigExt::distanceBase();
    const auto copy = m_world.Player(0, *cam);
    if (copy) {
        // Turning comes before placing: the positions below step back along forward(), which must
        // already point at the victim for the camera to end up behind the killer.
        cam->LookAt(copy->centerHead);
        // The local player killed itself, so the replay copy is both victim and killer and the
        // camera stays behind the copy.
        if (*m_tracePlayer == m_world.mainPlayerID()) {
            cam->SetPosition(copy->head - cam->forward() * distance);
            ApplyPhysicBlock(copy->centerHead, *cam);
            return;
        }
    }
    if (m_isTraceSummonedItem) {
        Vector3 start = m_tracePos;
        // A live object gives its current position; a negative uuid, or an object that is gone,
        // falls back to the point recorded by SetTraceSummonedItem.
        if (m_traceSumonedItemUUID >= 0) {
            if (auto at = m_world.SummonedPosition(m_traceSumonedItemUUID)) {
                start = *at;
            }
        }
        Vector3 away = copy ? start - copy->position : Vector3::zero();
        // Flattened so that height does not tilt the offset. With the copy at (0,0,0) and the
        // object at (4,1,0), the direction is (1,0,0) and the camera goes to x = 4 + distance, y =
        // 2.6, beyond the object as seen from the victim.
        away.y = 0;
        cam->SetPosition(start + Vector3::up() * kSummonedCameraRise + away.normalized() * distance);
        ApplyPhysicBlock(start, *cam);
        return;
    }
    if (const auto killer = m_world.Player(*m_tracePlayer, *cam)) {
        cam->SetPosition(killer->head - cam->forward() * distance);
        ApplyPhysicBlock(killer->centerHead, *cam);
    }
}

void PlayerCameraFollowCtrl::ShowWinTeam() {
    engine::Transform* cam = m_camCtrl.cameraTransfrom();
    const auto pose = m_world.WinTeamCamera();
    if (cam != nullptr && pose) {
        cam->SetPositionAndRotation(pose->first, engine::Quaternion::Euler(pose->second));
    }
}

void PlayerCameraFollowCtrl::ApplyPhysicBlock(const Vector3& startPos, engine::Transform& cameraTrans) {
    // The offset from the anchor to the wanted camera place gives both the cast direction and the
    // limit. If it is 3 long, a hit at 2 pulls the camera in to 2, while a hit at 3.5 lies behind
    // the camera and changes nothing.
    const Vector3 v = cameraTrans.position() - startPos;
    engine::physics::RaycastHit hit;
    if (engine::physics::Physics::SphereCast(startPos, CameraConfigExt::cameraCollideRadius(), v, hit,
                                             CameraConfigExt::distanceBase(),
                                             CameraController::kEnvironmentIgnoreRaycast) &&
        hit.distance < v.magnitude()) {
        cameraTrans.SetPosition(startPos + v.normalized() * hit.distance);
    }
}

}  // namespace kestrow::battle
