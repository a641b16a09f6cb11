#pragma once
// The player entity of every player the device does not steer (other players, robots and the
// local player's replay copy): moves by its interpolated frames, and shows death, revival, hits and
// gun changes of the server.

#include <memory>

#include "battle/player/NetPlayerMove.h"
#include "battle/player/PlayerCtrlBase.h"

namespace kestrow::battle {

class NetPlayerCtrl : public PlayerCtrlBase {
public:
    static constexpr float kWalkSpeed = 9.0f;
    static constexpr float kSnapDistance = 8.0f;
    static constexpr float kVelocityHoldTime = 0.1f;
    // The environment layers (0, 4 and 8) a camera line cast stops at.
    static constexpr int kEnvironmentMask = 273;

    using PlayerCtrlBase::PlayerCtrlBase;

    void Instantiate(int clientID, const PlayerResources& allRes, std::function<void(int)> callBack) override;
    using PlayerCtrlBase::Instantiate;
    void OnUpdate() override;
    void UpdateNetMove(float deltaTime) override;
    void FreezeMotion(bool isFreezed) override;
    void ChangeGun(int weaponKey) override;
    void BeHited(int hurtFromId, bool isHitShield, EHitPart hurtPart, const engine::Vector3& fireDir,
                 float reduceSpeed, float poundSpeed, float reduceAccuracy, const engine::Vector3& hitPos,
                 const engine::Vector3& hitNormal, HitTypeEnum hitSourceType) override;
    using PlayerCtrlBase::BeDead;
    void BeDead(KillType killType, KillWay killWay, const engine::Vector3& fireDir,
                const PlayerCtrlBase* firePlayer, const engine::Vector3& firePos, float repulseRatio,
                int summonedID, int useItemID) override;
    void Revive(const ::message::SCP_PlayerRevive& msg) override;
    void Reset(const engine::Vector3& bornPos, const engine::Vector3& bornDirection, float currentHp,
               float maxHp, float currentShield, float maxShield, float currentArmor, int weaponKey,
               bool isDead, bool isSubmitingResource) override;

    // Called by the mover with the frames around the render time.
    void UpdateState(bool init, const PlayerMoveFrame& last, PlayerMoveFrame& next, float fraction, float t);
    void UpdateMove(const PlayerMoveFrame& last, PlayerMoveFrame& next, float fraction, float t);
    void SetMove(const PlayerMoveFrame& frame);

    bool isSquat() const override { return m_isSquat; }
    NetPlayerMove* netPlayerMove() const { return m_netPlayerMove.get(); }
    float moveSpeed() const { return m_aniRunSpeed; }
    bool IsDead() const;
    // The velocity last handed to the display.
    const engine::Vector3& displayVelocity() const { return m_displayVelocity; }

private:
    void OnMoveSync(const PlayerMoveFrame& playerFrame) override;
    // The action bits of the newer frame: their edges since the last update drive the display.
    void ApplyActions(const PlayerMoveFrame& frame);

    bool m_isIdle = false;
    bool m_reload = false;
    bool m_isRush = false;
    bool m_isSquat = false;
    bool m_jump = false;
    bool m_falling = false;
    bool m_falling2 = false;

    std::unique_ptr<NetPlayerMove> m_netPlayerMove;
    engine::Vector3 m_lastFrameMoveSpeed;
    float m_aniRunSpeed = 0;
    engine::Vector3 m_lastFrameVeocity;
    float m_lastFrameTime = 0;
    engine::Vector3 m_displayVelocity;
};

}  // namespace kestrow::battle
