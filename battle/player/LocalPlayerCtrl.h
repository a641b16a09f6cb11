#pragma once
// The player entity of the player on this device: builds and owns its movement, action and sight
// machines, the state facade over them and the input handler controller; drives them once per
// frame, physics step and late step; sends one move frame per physics step; takes the server's
// pull and hook corrections; and shows respawn, death, revival and hits. Its guns, skills and
// pickups are its weapons part (LocalPlayerWeapons), which sees it only through a host face; its
// move frames' numbering and sending are its move reports part (LocalMoveReports), and what a hit
// shows is its hit effects part (LocalHitEffects). The client is authoritative for this player's
// position, so a correction that is not finite or lies far off is refused by the movement part
// and never placed.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "battle/player/LocalHitEffects.h"
#include "battle/player/LocalMoveReports.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/LocalPlayerServices.h"
#include "battle/player/LocalPlayerWeapons.h"
#include "battle/player/MainPlayerInputHandlerController.h"
#include "battle/player/MainPlayerParts.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerCtrlBase.h"
#include "battle/player/PlayerMoveBehaviour.h"
#include "engine/Handle.h"
#include "framework/base/Callback.h"
#include "framework/base/LifetimeToken.h"
#include "framework/tasks/IRoutine.h"

namespace kestrow::battle {

class InputManager;
class JumpTriggerManager;

class LocalPlayerCtrl : public PlayerCtrlBase, public ILocalPlayer {
public:
    // Layers 0, 4 and 8: what blocks the free-fall probe.
    static constexpr int kEnvironmentMask = 273;
    static constexpr int kPhysicHistoryFill = 10;

    LocalPlayerCtrl(std::shared_ptr<const PlayerServices> services,
                    std::shared_ptr<const LocalPlayerServices> local);
    ~LocalPlayerCtrl() override;

    // --- creation ---
    // The capsule the movement moves (it carries the character controller); before Instantiate.
    void SetPhysicPlayer(engine::GameObject& physicPlayer);
    using PlayerCtrlBase::Instantiate;
    void Instantiate(int clientID, const PlayerResources& allRes, std::function<void(int)> callBack) override;

    // --- steps ---
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnLateUpdate() override;
    void HandleInput(const std::vector<InputState>& inputs);
    void SendMoveFrame();
    void SendStopMoveFrame();
    void UISpeedVault();
    std::int32_t GetMsgActionMark() const;

    // --- the entity's overrides ---
    void Destroy() override;
    void OnDisplayInBattleEndView() override;
    void FreezeMotion(bool isFreezed) override;
    void FireSync(const ::message::SCP_FireSync& msg) override;
    using PlayerCtrlBase::BeDead;
    void BeDead(KillType killType, KillWay killWay, const engine::Vector3& fireDir,
                const PlayerCtrlBase* firePlayer, const engine::Vector3& firePos, float repulseRatio,
                int summonedID, int useItemID) override;
    void Revive(const ::message::SCP_PlayerRevive& msg) override;
    void Reset(const engine::Vector3& bornPos, const engine::Vector3& bornDirection, float currentHp,
               float maxHp, float currentShield, float maxShield, float currentArmor, int weaponKey,
               bool isDead, bool isSubmitingResource) override;
    void BeHited(int hurtFromId, bool isHitShield, EHitPart hurtPart, const engine::Vector3& fireDir,
                 float reduceSpeed, float poundSpeed, float reduceAccuracy, const engine::Vector3& hitPos,
                 const engine::Vector3& hitNormal, HitTypeEnum hitSourceType) override;
    void SetPlayerStateUpdate(EPlayerState newState) override;
    bool isSquat() const override;

    // --- guns, skills, riot shield, rescue: the weapons part's, through the entity's hooks ---
    void ChangeGun(int weaponKey) override;
    using PlayerCtrlBase::DelGun;
    void DelGun(int weaponKey, int changeToWeaponKey) override;
    void UpdateGunInfo(const TGunInfo& gunInfo) override;
    void UpdateSlot(const ::message::SlotInfo& slotInfo, float serverTime) override;
    void ClearSummonedAssistShadow() override;
    void PreloadRiotShield(ISummonedBehaviour& riot) override;
    void ChangeToHoldRiot(int currentHoldRiotUID) override;
    void ChangeToRiotIdle() override;
    void TryPlaySaving(std::int32_t playerID) override;
    void TryExecute(std::int32_t playerID) override;
    void EnergyChange(float currentEnergy) override;
    void PlayHurtCameraShake(int hurtCameraShake, const engine::Vector3& fireDir, float shakeRatio) override;
    LocalPlayerWeapons& weapons() const override { return *m_weaponsPart; }
    // The world it acts in as handed, or the stand-in that answers "nothing there".
    const ILocalPlayerWorld& localWorld() const { return *m_world; }

    // --- what handlers, states and the HUD call ---
    void UIJump() override;
    void UIChangeAimMode(data::EAimMode mode) override;
    void ChangeStandStype() override;
    void SetStandMove() override;
    void MoveTo(const engine::Vector3& destination, bool mute, float duration,
                std::function<void()> callback) override;
    void ResetMoveTo() override;
    void SightRotate() override;
    void Blink(const engine::Vector3& position, const engine::Quaternion& rotation) override;

    // --- queries ---
    data::PlayerData* mainPlayerData() const override;
    LocalWeapon* currentLocalWeapon() const override;
    IPlayerDisplayObject* mainPlayerDisplay() const override { return playerDisplayObject(); }
    const MainPlayerState* mainPlayerState() const override { return &m_playerState; }
    PlayerActionBehaviour* actionBehaviour() const override { return m_actionBehaviour.get(); }
    PlayerSightBehaviour* sightBehaviour() const override { return m_sightBehaviour.get(); }
    PlayerMoveBehaviour* moveBehaviour() const { return m_moveBehaviour.get(); }
    const MainPlayerState& playerState() const override { return m_playerState; }
    MainPlayerInputHandlerController* inputHandlerController() const {
        return m_inputHandlerController.get();
    }
    engine::GameObject* physicPlayer() const override { return m_physicPlayer.Get(); }
    engine::Vector2 uiJoystickValue() const override;
    data::battle::GunData* currentWeaponData() const override;
    bool currentActionCanMove() const;
    bool onlyVecticalMove() const;
    bool isFreeFall() const;
    std::optional<engine::Ray> GetCameraRay() const;
    const PlayerStateForAnimation& stateForAnimation() const { return m_stateForAnimation; }
    bool lastFrameGround() const { return m_lastFrameGround; }
    bool clientSync() const { return m_clientSync; }
    // The map's vault triggers; none while the map has none.
    JumpTriggerManager* jumpTriggers() const override {
        return m_triggersAlive.Expired() ? nullptr : m_triggers;
    }
    // The animation's stagger flag (the action machine's stagger state switches it).
    bool animationStagger() const override { return m_stateForAnimation.stagger; }
    void SetAnimationStagger(bool on) override { m_stateForAnimation.stagger = on; }

    // --- the face's reads of the entity ---
    PlayerCtrlBase& entity() override { return *this; }
    const PlayerCtrlBase& entity() const override { return *this; }
    data::PlayerData* playerData() const override { return PlayerCtrlBase::playerData(); }
    WeaponBehaviour* currentWeapon() const override { return PlayerCtrlBase::currentWeapon(); }
    IPlayerDisplayObject* playerDisplayObject() const override {
        return PlayerCtrlBase::playerDisplayObject();
    }
    engine::Vector3 GetHeadPosition() const override { return PlayerCtrlBase::GetHeadPosition(); }
    engine::Vector3 GetPosition() const override { return PlayerCtrlBase::GetPosition(); }

    // The move frames' numbering and sending.
    const LocalMoveReports& moveReports() const { return *m_moveReports; }
    LocalMoveReports& moveReports() { return *m_moveReports; }

    bool lastFrameBeHited = false;

protected:
    std::unique_ptr<WeaponBehaviour> MakeWeapon() const override;

private:
    class MoveContext;
    class VaultRunner;
    class WeaponsHost;

    void OnMoveSync(const PlayerMoveFrame& playerFrame) override;
    void OnCreated(int playerID, const std::function<void(int)>& callBack);
    void SetDisplayModelPosition();
    void SetStateForAnimator(const engine::Vector3& velocity);
    void SetGates();
    bool ReplayPlaying() const;
    NetPlayerCtrl* ReplayCopy() const;
    std::shared_ptr<data::PlayerData> SharedData() const;
    // The cast skill summons a battery robot.
    bool CastSkillSummons(data::battle::ESummoned type) const;
    void TakeClient();
    void ReleaseResetGunData();

    std::shared_ptr<const LocalPlayerServices> m_local;
    // The faces of m_local, or stand-ins that answer "nothing there".
    std::shared_ptr<ILocalPlayerWorld> m_world;
    std::shared_ptr<ILocalPlayerReplay> m_replay;
    std::shared_ptr<const ILocalPlayerOptions> m_options;
    // The client's input queue (it lives as long as the client's registry) and the map's vault
    // triggers with their lifetime, both taken once at creation.
    InputManager* m_input = nullptr;
    JumpTriggerManager* m_triggers = nullptr;
    framework::LifetimeWatch m_triggersAlive;
    std::weak_ptr<framework::EventManager> m_events;
    std::unique_ptr<LocalMoveReports> m_moveReports;
    std::unique_ptr<LocalHitEffects> m_hitEffects;
    std::unique_ptr<WeaponsHost> m_weaponsHost;
    std::shared_ptr<LocalPlayerWeapons> m_weaponsPart;
    engine::Handle<engine::GameObject> m_physicPlayer;
    engine::Handle<engine::physics::CharacterController> m_characterController;
    std::shared_ptr<PlayerMoveBehaviour> m_moveBehaviour;
    std::unique_ptr<MoveContext> m_moveContext;
    std::shared_ptr<VaultRunner> m_vaultRunner;
    std::unique_ptr<PlayerActionBehaviour> m_actionBehaviour;
    std::unique_ptr<PlayerSightBehaviour> m_sightBehaviour;
    MainPlayerState m_playerState;
    std::unique_ptr<MainPlayerInputHandlerController> m_inputHandlerController;
    PlayerStateForAnimation m_stateForAnimation;
    bool m_created = false;
    bool m_lastFrameGround = true;
    bool m_clientSync = false;
    bool m_resetGunDataRegistered = false;
    framework::Callback<> m_resetGunDataHandler;
};

}  // namespace kestrow::battle
