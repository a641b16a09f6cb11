#pragma once
// The player entity of the player on this device: builds and owns its movement, action and sight
// machines, the state facade over them and its parts; drives them once per frame, physics step
// and late step; sends one move frame per physics step; takes the server's pull and hook
// corrections; and shows respawn, death, revival and hits. Its parts see it only through host
// faces or take what they drive when made: the guns it holds (LocalPlayerGuns), its skill items
// and pickups (LocalPlayerWeapons), its riot shield and rescue (LocalRiotAndRescue), its input
// (LocalPlayerInput), what its states ask of the movement (LocalPlayerMoves), its move frames
// (LocalMoveReports) and what a hit shows (LocalHitEffects). The client is authoritative for this
// player's position, so a correction that is not finite or lies far off is refused by the
// movement part and never placed.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "battle/player/LocalHitEffects.h"
#include "battle/player/LocalMoveReports.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/LocalPlayerGuns.h"
#include "battle/player/LocalPlayerInput.h"
#include "battle/player/LocalPlayerMoves.h"
#include "battle/player/LocalPlayerServices.h"
#include "battle/player/LocalPlayerWeapons.h"
#include "battle/player/LocalRiotAndRescue.h"
#include "battle/player/MainPlayerParts.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerCtrlBase.h"
#include "battle/player/PlayerMoveBehaviour.h"
#include "engine/Handle.h"
#include "framework/base/Callback.h"
#include "framework/base/LifetimeToken.h"
#include "framework/tasks/IRoutine.h"

namespace kestrow::battle {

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
    void SendMoveFrame();
    void SendStopMoveFrame();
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

    // --- guns, skills, riot shield, rescue: the parts', through the entity's hooks ---
    void ChangeGun(int weaponKey) override;
    using PlayerCtrlBase::DelGun;
    void DelGun(int weaponKey, int changeToWeaponKey) override;
    void UpdateGunInfo(const TGunInfo& gunInfo) override;
    void UpdateSlot(const ::message::SlotInfo& slotInfo, float serverTime) override;
    void ClearSummonedAssistShadow() override;
    void ChangeToHoldRiot(int currentHoldRiotUID) override;
    void ChangeToRiotIdle() override;
    void TryPlaySaving(std::int32_t playerID) override;
    void TryExecute(std::int32_t playerID) override;
    void EnergyChange(float currentEnergy) override;
    void PlayHurtCameraShake(int hurtCameraShake, const engine::Vector3& fireDir, float shakeRatio) override;
    LocalPlayerGuns& guns() const override;
    LocalPlayerWeapons& weapons() const override { return *m_weaponsPart; }
    LocalRiotAndRescue& riotAndRescue() const override { return *m_riotAndRescue; }
    LocalPlayerMoves* moves() const override;
    // None until the player is made.
    LocalPlayerInput* input() const { return m_inputPart.get(); }
    // The world it acts in as handed, or the stand-in that answers "nothing there".
    const ILocalPlayerWorld& localWorld() const { return *m_world; }

    // --- what the handlers and the HUD call: the parts' ---
    void UIJump() override;
    void UIChangeAimMode(data::EAimMode mode) override;
    void ChangeStandStype() override;

    // --- queries ---
    data::PlayerData* mainPlayerData() const override;
    IDisplayMotion* mainPlayerDisplay() const override {
        IPlayerDisplayObject* display = playerDisplayObject();
        return display != nullptr ? &display->drive() : nullptr;
    }
    const MainPlayerState* mainPlayerState() const override { return &m_playerState; }
    PlayerActionBehaviour* actionBehaviour() const override { return m_actionBehaviour.get(); }
    PlayerSightBehaviour* sightBehaviour() const override { return m_sightBehaviour.get(); }
    PlayerMoveBehaviour* moveBehaviour() const { return m_moveBehaviour.get(); }
    const MainPlayerState& playerState() const override;
    engine::GameObject* physicPlayer() const override { return m_physicPlayer.Get(); }
    engine::Vector2 uiJoystickValue() const override;
    bool currentActionCanMove() const;
    bool isFreeFall() const;
    // The map's vault triggers; none while the map has none.
    JumpTriggerManager* jumpTriggers() const override {
        return m_triggersAlive.Expired() ? nullptr : m_triggers;
    }
    // The animation's stagger flag (the action machine's stagger state switches it).
    bool animationStagger() const override;
    void SetAnimationStagger(bool on) override;
    void BeginDeathReplay(std::optional<std::int32_t> killerID) override;

    // --- the face's reads of the entity ---
    IBattlePlayer& battlePlayer() override;
    const IBattlePlayer& battlePlayer() const override;
    data::PlayerData* playerData() const override;
    WeaponBehaviour* currentWeapon() const override { return PlayerCtrlBase::currentWeapon(); }
    IPlayerDisplayObject* playerDisplayObject() const override;
    engine::Vector3 GetHeadPosition() const override;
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
    class PartsHost;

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
    void MakeInput();
    void ReleaseInputAndMoves();
    void ReleaseResetGunData();

    std::shared_ptr<const LocalPlayerServices> m_local;
    // The faces of m_local, or stand-ins that answer "nothing there".
    std::shared_ptr<ILocalPlayerWorld> m_world;
    std::shared_ptr<ILocalPlayerReplay> m_replay;
    std::shared_ptr<const ILocalPlayerOptions> m_options;
    // The map's vault triggers with their lifetime, taken once at creation.
    JumpTriggerManager* m_triggers = nullptr;
    framework::LifetimeWatch m_triggersAlive;
    std::weak_ptr<framework::EventManager> m_events;
    std::unique_ptr<LocalMoveReports> m_moveReports;
    std::unique_ptr<LocalHitEffects> m_hitEffects;
    std::unique_ptr<PartsHost> m_partsHost;
    std::unique_ptr<LocalPlayerGuns> m_guns;
    std::shared_ptr<LocalPlayerWeapons> m_weaponsPart;
    std::unique_ptr<LocalRiotAndRescue> m_riotAndRescue;
    engine::Handle<engine::GameObject> m_physicPlayer;
    engine::Handle<engine::physics::CharacterController> m_characterController;
    std::shared_ptr<PlayerMoveBehaviour> m_moveBehaviour;
    std::unique_ptr<MoveContext> m_moveContext;
    std::shared_ptr<VaultRunner> m_vaultRunner;
    std::unique_ptr<PlayerActionBehaviour> m_actionBehaviour;
    std::unique_ptr<PlayerSightBehaviour> m_sightBehaviour;
    MainPlayerState m_playerState;
    // Both point into the machines and the movement: made after them, gone before them.
    std::unique_ptr<LocalPlayerInput> m_inputPart;
    std::unique_ptr<LocalPlayerMoves> m_moves;
    PlayerStateForAnimation m_stateForAnimation;
    bool m_created = false;
    bool m_clientSync = false;
    bool m_resetGunDataRegistered = false;
    framework::Callback<> m_resetGunDataHandler;
};

}  // namespace kestrow::battle
