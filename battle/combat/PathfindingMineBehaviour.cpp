/*
 * Drives a rolling mine from the throw to its removal. On the owner's client the plain Throw sets
 * up the flight, sends the placement and hands over to the Throw with a position, which queues the
 * first movement frames. Until the mine is working, OnUpdate places it on the flight by elapsed
 * time; once it is working, OnLateUpdate turns the body by the distance covered. SetTargetPosition
 * remembers the last target so that HandleDelete can take the caution mark off again.
 */
#include "battle/combat/PathfindingMineBehaviour.h"

#include "app/util/SceneObjectHelper.h"
#include "app/util/Utility.h"
#include "battle/combat/ParabolaMove.h"
#include "battle/combat/SummonedAim.h"
#include "battle/player/PlayerLooks.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/RoomFrameMgr.h"
#include "engine/Time.h"

namespace kestrow::battle {

using data::battle::EMotionType;
using data::battle::ESummonedState;

void PathfindingMineBehaviour::Init() {
    SummonedBehaviourBase::Init();
    centerOffset = kCenterOffset;
    m_bone = app::SceneObjectHelper::GetNodeTransform(&gameObject(), kRollNode);
}

void PathfindingMineBehaviour::Throw() {
    IBattlePlayer* owner = OwnerEntity();
    isMainPlayer = owner != nullptr && owner->IsMainPlayer();
    const auto& summoned = row();
    const auto* record = itemData();
    // Only the owner's client goes on, so the placement is sent from one client and not from each
    // one that shows the mine.
    if (!isMainPlayer || !summoned || record == nullptr) {
        return;
    }
    const engine::Vector3 lift = engine::Vector3::up() * centerOffset;
    const engine::Transform& body = owner->transform();
    // The squat offset is taken as it is; the standing one is lifted to the mine's centre.
    const engine::Vector3 start = body.TransformPoint(owner->isSquat() ? summoned->createPosOffsetForSquat
                                                                       : summoned->createPosOffset + lift);
    const engine::Vector3 end = body.TransformPoint(m_endPositionOffset + lift);
    ParabolaMove& flight = parabolMove;
    // The setters replace the poses alone; the flight keeps the duration it already has.
    flight.SetBeginPosition(start);
    flight.SetEndPosition(end);
    transform().SetRotation(body.rotation());
    flight.SetBeginRotation(body.rotation());
    flight.SetEndRotation(body.rotation());
    const auto* mine = dynamic_cast<const data::battle::PathfindingMineData*>(record);
    const message::Vector3Msg target =
        app::Utility::ToMessageVector3(mine != nullptr ? mine->targetPosition : engine::Vector3::zero());
    // The record carries both points lowered by the lift, while the local throw below uses the
    // start as computed. The flight's rotations are read here, so they have to be set before.
    SendUseSlot(SummonedAim::PlacementRecord(*record, start - lift, flight.beginRotation(), end - lift,
                                             flight.endRotation()),
                &target);
    Throw(start, engine::Vector3::zero(), static_cast<EMotionType>(summoned->motionTable().motionType));
}

void PathfindingMineBehaviour::Throw(const engine::Vector3& position, const engine::Vector3& velocity,
                                     EMotionType motionType) {
    SummonedBehaviourBase::Throw(position, velocity, motionType);
    // Gives OnLateUpdate a point to measure from, so its first distance is not taken from an older
    // position.
    m_lastPosition = position;
    const float now = Now();
    const engine::Vector3 here = transform().position();
    // Dated one playback delay back, so a playback running that far behind the clock has a frame
    // due at once. The owner's second frame, dated now, gives it somewhere to move.
    AddForecastFrame(here, now - RoomItemSyncFrameManager::k_playBackDelayTime);
    if (OwnedByMainPlayer()) {
        const auto* mine = dynamic_cast<const data::battle::PathfindingMineData*>(itemData());
        const engine::Vector3 towards =
            mine != nullptr ? (mine->targetPosition - here).normalized() : engine::Vector3::zero();
        AddForecastFrame(here + towards * kForecastLead, now);
    }
}

void PathfindingMineBehaviour::AddForecastFrame(const engine::Vector3& position, float time) {
    const auto* record = itemData();
    BattleSceneProxy* world = World();
    const auto frames = world != nullptr ? world->roomFrameMgr() : nullptr;
    if (record == nullptr || !frames) {
        return;
    }
    ItemMoveFrame frame;
    frame.serverTime = time;
    ItemPositionInfo& info = frame.itemPositionInfo;
    // Callers pass the mine's centre. The frame's position is lowered by the centre offset of
    // 0.15, while its targetPosition keeps the centre.
    info.position = position - engine::Vector3::up() * centerOffset;
    info.rotation = transform().forward();
    info.targetPosition = position;
    info.itemUUID = record->id;
    frames->AddPathfindingMinedMoveFrame(record->id, frame);
}

void PathfindingMineBehaviour::OnUpdate() {
    const auto* record = itemData();
    const SummonedServices* live = services();
    // In other states the flight must not write the transform: past its duration it answers with
    // the end pose and would pull a rolling mine back there.
    if (record == nullptr || live == nullptr ||
        (record->summonedState != ESummonedState::notActive &&
         record->summonedState != ESummonedState::installing)) {
        return;
    }
    const float passed =
        SummonedAim::PassedTime(Now(), record->createTime, OwnedByMainPlayer(), live->battle.DelayTime());
    transform().SetPositionAndRotation(parabolMove.GetCurrentPosition(passed),
                                       parabolMove.GetCurrentRotateion(passed));
}

void PathfindingMineBehaviour::RotateByMoveSpeed(float moveSpeed) {
    engine::Transform* bone = m_bone.Get();
    if (bone == nullptr) {
        return;
    }
    // The value passed in is the distance since the last late update. A move of 0.01 or less adds
    // no roll, so tiny shifts do not turn the body.
    if (moveSpeed > 0.01f) {
        bone->Rotate(engine::Vector3::right(), moveSpeed * k_rotateAngle * engine::Time::deltaTime());
    }
    // Only the roll about its own x axis is kept.
    bone->SetLocalRotation(engine::Quaternion::Euler(bone->eulerAngles().x, 0.0f, 0.0f));
}

void PathfindingMineBehaviour::OnLateUpdate() {
    const auto* record = itemData();
    if (record == nullptr || record->summonedState != ESummonedState::working) {
        return;
    }
    const engine::Vector3 position = transform().position();
    RotateByMoveSpeed(engine::Vector3::Distance(position, m_lastPosition));
    m_lastPosition = position;
}

void PathfindingMineBehaviour::ShowCaution(int playerID, bool show) {
    BattleSceneProxy* world = World();
    if (auto* player = world != nullptr ? AsBattlePlayer(world->GetPlayer(playerID)) : nullptr) {
        player->looks().ShowGrenadeCautionEffect(show);
    }
}

void PathfindingMineBehaviour::SetTargetPosition(const engine::Vector3& pos, int targetID, int targetType) {
    m_targetPosition = pos;
    if (auto* record = itemData()) {
        record->targetID = targetID;
        record->targetType = targetType;
    }
    // The mark is set when the type changes to player, not again on further frames of the same
    // type. The test needs the previous type, so the last values are stored after it.
    if (OwnedByMainPlayer() && targetType == kTargetIsPlayer && targetType != lastTargetType) {
        ShowCaution(targetID, true);
    }
    lastTargetID = targetID;
    lastTargetType = targetType;
}

void PathfindingMineBehaviour::HandleDelete() {
    // Works from the remembered target and runs before the base class handles the deletion, so the
    // mark does not outlast the mine.
    if (OwnedByMainPlayer() && lastTargetType == kTargetIsPlayer) {
        ShowCaution(lastTargetID, false);
    }
    SummonedBehaviourBase::HandleDelete();
}

}  // namespace kestrow::battle
