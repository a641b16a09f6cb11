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
    // The sight pose holds this long after a shot or an aim entry, seconds.
    static constexpr float kSightHoldTime = 1.0f;
    static constexpr float kReloadNormalDuration = 2.0f;
    // A dead body casts no shadow this far above the local player, metres.
    static constexpr float kShadowHeight = 2.0f;
    static constexpr int kSniperWeaponType = 5;
    static constexpr int kAutoSniperWeaponType = 8;
    static constexpr int kGasBulletEffectID = 91;
    static constexpr int kSniperWarningEffectID = 38;
    static constexpr int kFriendShieldHitEffectID = 51;
    static constexpr int kEnemyShieldHitEffectID = 61;
    static constexpr int kHurtEffectID = 5;
    static constexpr float kHurtEffectKeepTime = 3.0f;
    // Warning lines start no closer than this to the muzzle, metres.
    static constexpr float kSniperWarningMinDistance = 5.0f;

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
    void FireSync(const ::message::SCP_FireSync& msg) override;
    void FireRpgSync(const ::message::SCP_RpgFire& msg) override;
    void ShowSniperWarningLine(const ::message::SCP_FireSync& msg);
    void OnDisplayInBattleEndView() override;
    void ResetReplayBegin() override;
    // Dead in the replayed seconds: the death pose ends and the body blocks again.
    void ShowAliveForReplay() override;
    void Destroy() override;
    // Not run by the frames: the melee packet's own.
    void OnMelee(bool melee);

    // Called by the mover with the frames around the render time.
    void UpdateState(bool init, const PlayerMoveFrame& last, PlayerMoveFrame& next, float fraction, float t);
    void UpdateMove(const PlayerMoveFrame& last, PlayerMoveFrame& next, float fraction, float t);
    void SetMove(const PlayerMoveFrame& frame);

    bool isSquat() const override { return m_isSquat; }
    // Whether the newest received frame shows a skill in use.
    bool isUsingSkill() const { return m_lastFrameUsingSkill; }
    const PlayerStateForAnimation& stateForAnimation() const { return m_stateForAnimation; }
    float aimDirectionForAnimationForRobot() const { return m_aimDirectionForAnimationForRobot; }
    NetPlayerMove* netPlayerMove() const { return m_netPlayerMove.get(); }
    float moveSpeed() const { return m_aniRunSpeed; }
    bool IsDead() const;
    // The velocity last handed to the display.
    const engine::Vector3& displayVelocity() const { return m_displayVelocity; }

private:
    void OnMoveSync(const PlayerMoveFrame& playerFrame) override;
    // The action bits of the newer frame: their edges since the last update drive the display.
    void ApplyActions(const PlayerMoveFrame& frame);
    void UpdateDisplay(const PlayerMoveFrame& frame);
    // ChangeGun with the gun in use, or the last used one when none is.
    void RestoreHeldGun();
    void ShowSlotItem();
    void HideCurrentWeaponModel();
    bool IsCurrentGunSniper() const;
    // Where a hit of a fire packet ends in the world; none for a player gone or a point not finite.
    std::optional<engine::Vector3> HitEnd(const ::message::HitInfo& hit) const;
    bool IsFriendOfMainPlayer() const;
    // The cast of a skill row: its precondition picks the animation.
    void PlayCast(const SkillLook& skill);
    std::optional<SkillLook> CurrentSkill() const;

    // The action handlers, in the order the frames run them.
    void OnIdle(const PlayerMoveFrame& frame);
    void OnReload(const PlayerMoveFrame& frame);
    void OnReloadBegin(const PlayerMoveFrame& frame);
    void OnReloadNormal(const PlayerMoveFrame& frame);
    void OnReloadEnd(const PlayerMoveFrame& frame);
    void OnRush(const PlayerMoveFrame& frame);
    void OnSquat(const PlayerMoveFrame& frame);
    void OnRoll(const PlayerMoveFrame& frame);
    void OnSpeedVault(const PlayerMoveFrame& frame);
    void OnJump(const PlayerMoveFrame& frame);
    void OnPreCastSkill(const PlayerMoveFrame& frame);
    void OnHoldSkill(const PlayerMoveFrame& frame);
    void OnCastSkill(const PlayerMoveFrame& frame);
    void OnPressRemoteControl(const PlayerMoveFrame& frame);
    void OnPreCastRiot(const PlayerMoveFrame& frame);
    void OnHoldRiot(const PlayerMoveFrame& frame);
    void OnDropRiot(const PlayerMoveFrame& frame);
    void OnSkillFire(const PlayerMoveFrame& frame);
    void OnAimMode(const PlayerMoveFrame& frame);
    void OnSaving(const PlayerMoveFrame& frame);
    void OnExecute(const PlayerMoveFrame& frame);
    void OnAssault(const PlayerMoveFrame& frame);
    void OnStagger(const PlayerMoveFrame& frame);

    using Handler = void (NetPlayerCtrl::*)(const PlayerMoveFrame&);
    static const Handler kActionHandlers[];

    float m_lastFireTime = -1000;
    float m_aimDirectionForAnimationForRobot = 0;
    bool m_SkillFire = false;
    bool m_pressC4Control = false;
    bool m_preCastSkill = false;
    bool m_holdSkill = false;
    bool m_castSkill = false;
    bool m_isIdle = false;
    bool m_preCastRiot = false;
    bool m_holdRiot = false;
    bool m_dropRiot = false;
    bool m_reload = false;
    bool m_isSquat = false;
    bool m_isRoll = false;
    bool m_reloadBegin = false;
    bool m_reloadEnd = false;
    bool m_reloadNormal = false;
    bool m_isRush = false;
    bool m_isPlaySaving = false;
    bool m_isPlayExecute = false;
    bool m_isAssault = false;
    bool m_jump = false;
    bool m_falling = false;
    bool m_falling2 = false;
    bool m_melee = false;
    bool m_speedVault = false;
    float m_reloadNormalBeginTime = 0;
    std::int32_t m_currentUsingSkill = 0;
    std::int32_t m_currentUsingSlot = 0;
    std::int32_t m_lastUsedSkill = 0;
    bool m_lastFrameUsingSkill = false;
    PlayerStateForAnimation m_stateForAnimation;

    std::unique_ptr<NetPlayerMove> m_netPlayerMove;
    engine::Vector3 m_lastFrameMoveSpeed;
    float m_aniRunSpeed = 0;
    engine::Vector3 m_lastFrameVeocity;
    float m_lastFrameTime = 0;
    engine::Vector3 m_displayVelocity;
};

}  // namespace kestrow::battle
