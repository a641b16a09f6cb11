#pragma once
// The seeker mine: dropped beside its owner, it rolls over the ground to the target point chosen
// with its preview. The server moves it; the client plays its frames back behind the server
// clock, rolls the body by the distance it travels and, on the owner's client, marks the player
// it has locked on. The owner's client adds two frames of its own so the mine leaves at once.

#include "battle/combat/SummonedBehaviourBase.h"
#include "battle/session/RoomItemSyncFrameManager.h"
#include "engine/Handle.h"

namespace kestrow::battle {

class PathfindingMineBehaviour final : public SummonedBehaviourBase {
public:
    static constexpr float k_rotateAngle = 1000.0f;
    static constexpr float kCenterOffset = 0.15f;
    static constexpr const char* kRollNode = "root";
    // The owner's second frame runs this far ahead towards the target: 7 frames of 0.067 s.
    static constexpr float kForecastLead = 0.469f;
    static constexpr int kTargetIsPlayer = 1;

    void OnLateUpdate() override;
    void OnUpdate() override;
    void Init() override;
    using SummonedBehaviourBase::Init;
    void Throw() override;
    void Throw(const engine::Vector3& position, const engine::Vector3& velocity,
               data::battle::EMotionType motionType) override;
    using SummonedBehaviourBase::Throw;
    void HandleDelete() override;

    const engine::Vector3& targetPosition() const { return m_targetPosition; }
    void SetTargetPosition(const engine::Vector3& pos) { m_targetPosition = pos; }
    // Queues one predicted frame of this mine, played back like the server's.
    void AddForecastFrame(const engine::Vector3& position, float time);
    void RotateByMoveSpeed(float moveSpeed);
    // The target of a move frame; the owner's client marks a newly locked player.
    void SetTargetPosition(const engine::Vector3& pos, int targetID, int targetType);

    engine::Vector3 m_endPositionOffset{0.4f, 0.0f, 0.4f};
    int lastTargetID = 0;
    int lastTargetType = 0;

private:
    void ShowCaution(int playerID, bool show);

    engine::Vector3 m_targetPosition;
    engine::Vector3 m_lastPosition;
    engine::Handle<engine::Transform> m_bone;
};

}  // namespace kestrow::battle
