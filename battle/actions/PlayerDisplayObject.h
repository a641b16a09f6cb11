#pragma once
// The visible half of one player in battle, as parts it owns: the model and weapon slots, the rig
// (body points, camera anchors and clips, muzzle light, blob shadow), the looks (materials, tints,
// cloak), the effects (buffs, shield bubble, shots) and the animation drive. Callers ask for the
// part they use; the entity's faces (IPlayerDisplayObject and its bases) hand each request to its
// part, and the frame hooks run the parts in the order one update needs. A plain object: its
// player entity calls its frame, physics-step and late hooks.
//
// A player whose hero model or animation controller could not be had keeps its display object
// without a view: every operation is then safe and does nothing visible, and the reason is logged
// once.

#include <memory>
#include <optional>

#include "battle/actions/DisplayAnimationDrive.h"
#include "battle/actions/DisplayBasis.h"
#include "battle/actions/DisplayEffects.h"
#include "battle/actions/DisplayLooks.h"
#include "battle/actions/DisplayModelSlots.h"
#include "battle/actions/DisplayRig.h"
#include "battle/actions/PlayerViewBase.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/PlayerAsset.h"
#include "battle/player/PlayerDataLink.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace kestrow::battle {

class IBattlePlayer;

class PlayerDisplayObject final : public IPlayerDisplayObject, public IPlayerViewOwner {
public:
    PlayerDisplayObject(PlayerViewType viewType, PlayerData& data, engine::GameObject& player,
                        IBattlePlayer& playerCtrl, const PlayerResources& allRes,
                        PlayerDisplayServices services);
    ~PlayerDisplayObject() override;
    PlayerDisplayObject(const PlayerDisplayObject&) = delete;
    PlayerDisplayObject& operator=(const PlayerDisplayObject&) = delete;

    // ---- the parts ----
    DisplayModelSlots& Slots() { return *m_slots; }
    const DisplayModelSlots& Slots() const { return *m_slots; }
    DisplayRig& Rig() { return *m_rig; }
    const DisplayRig& Rig() const { return *m_rig; }
    DisplayLooks& Looks() { return *m_looks; }
    const DisplayLooks& Looks() const { return *m_looks; }
    DisplayEffects& Effects() { return *m_effects; }
    const DisplayEffects& Effects() const { return *m_effects; }
    DisplayAnimationDrive& Drive() { return *m_drive; }
    const DisplayAnimationDrive& Drive() const { return *m_drive; }
    PlayerViewBase* PlayerView() const { return m_basis.view.get(); }

    PlayerData* playerData() const { return m_basis.playerData(); }
    bool startFly() const;
    void Destroy();

    // ---- frame hooks ----
    void Update() override;
    void FixedUpdate() override { m_effects->AllowFireAudio(); }
    void LateUpdate() override;
    void SetPhysicPlayer(engine::GameObject* physicPlayer) override;

    // ---- the entity's face, each request to its part ----
    PlayerViewType viewType() const override { return m_basis.viewType; }
    void SetViewType(PlayerViewType viewType) override;
    float flySpeed() const override;
    void SetHeroModel(const PlayerResources& allRes, bool isFemale) override {
        m_slots->SetHeroModel(allRes, isFemale);
    }
    void SetWeapon(engine::GameObject& instance, int slot, int weaponID, int modelID, bool isItem) override {
        m_slots->SetWeapon(instance, slot, weaponID, modelID, isItem);
    }
    void TakeOutWeapon(int slot) override { m_slots->TakeOutWeapon(slot); }
    void TakeBackWeapon(int slot) override { m_slots->TakeBackWeapon(slot); }
    void ShowItem(int modelSlot) override { m_slots->ShowItem(modelSlot); }
    void DestroyWeapon(int slot) override { m_slots->DestroyWeapon(slot); }
    void DestroyAllWeapons() override { m_slots->DestroyAllWeapons(); }
    void ShowWeaponRender(int slot, bool show) override { m_slots->ShowWeaponRender(slot, show); }
    void SetAllowPlayerChangeWeapon(bool allow) override { m_slots->SetAllowPlayerChangeWeapon(allow); }
    void ChangeAnimation(int gunID, int switchGunTime, bool playAnimation, bool applyAnimation) override {
        m_slots->ChangeAnimation(gunID, switchGunTime, playAnimation, applyAnimation);
    }
    std::optional<engine::Vector3> FirePointPosition() const override { return m_slots->FirePointPosition(); }
    void ShowRenderers(bool show) override { m_slots->ShowRenderer(show); }

    void SetCastShadows(bool cast) override { m_rig->SetCastShadow(cast); }
    void ShowShadow(bool show) override { m_rig->ShowShadow(show); }
    void ResetShadow(const engine::Vector3& pos, const engine::Quaternion& rot) override {
        m_rig->ResetShadowTransform(pos, rot);
    }
    void PlayCameraShake(int cShake, float shakeRatio) override {
        m_rig->PlayCameraShake(cShake, shakeRatio);
    }
    std::optional<PivotalPoints> PivotalWorldPoints() const override { return m_rig->PivotalWorldPoints(); }
    engine::Vector3 HeadPosition() const override { return m_rig->GetHeadPosition(); }
    engine::Vector3 PelvisPosition() const override { return m_rig->GetPelvisPosition(); }
    engine::Vector3 Position() const override { return m_basis.Position(); }
    engine::Transform* LockTransform() const override { return m_rig->GetLockTransform(); }
    // The shield is held in the left hand, the hook's rope leaves the right, a caught player hangs
    // by the chest.
    engine::Transform* RiotShieldHandNode() const override { return m_rig->GetLeftHandTransform(); }
    engine::Transform* HookRopeHandNode() const override { return m_rig->GetRightHandTransform(); }
    std::optional<engine::Vector3> HookedChestPosition() const override { return m_rig->GetChestPosition(); }

    void SetPlayerState(const PlayerStateForAnimation& playerState) override {
        m_drive->SetPlayerState(playerState);
    }
    void SetVelocity(const engine::Vector3& velocity) override { m_drive->SetVelocity(velocity); }
    void SetMoveDirection(const engine::Vector3& velocity, const engine::Vector2& joystick) override {
        m_drive->SetMoveDirection(velocity, joystick);
    }
    void SetViewRotate(float angle) override { m_drive->SetViewRotate(angle); }
    void SetAimDirection(float angle) override { m_drive->SetAimDirection(angle); }
    void SetIsSquat(bool isSquat) override { m_drive->SetIsSquat(isSquat); }
    void SetIsRoll(bool isRoll) override { m_drive->SetIsRoll(isRoll); }
    void SetIsReadyForBattle(bool isReadyForBattle) override {
        m_drive->SetIsReadyForBattle(isReadyForBattle);
    }
    void SetNeedHandleIK(bool needHandle) override { m_drive->SetNeedHandleIK(needHandle); }
    float aimDirectionForAnimation() const override { return m_drive->aimDirectionForAnimation(); }
    void PlayReload(float t) override { m_drive->PlayReload(t); }
    void PlayJump(float t) override { m_drive->PlayJump(t); }
    void PlayFreeFall(int fallState, float t) override { m_drive->PlayFreeFall(fallState, t); }
    void PlayLand(float t) override { m_drive->PlayLand(t); }
    void PlaySpeedVault(float t, float type) override { m_drive->PlaySpeedVault(t, type); }
    void PlayMelee(float t) override { m_drive->PlayMelee(t); }
    void PlayRush(bool isRush) override { m_drive->PlayRush(isRush); }
    void PlayRoll() override { m_drive->PlayRoll(); }
    float GetRollSpeedFactor() const override { return m_drive->GetRollSpeedFactor(); }
    void PlayStepReloadBegin(float t) override { m_drive->PlayStepReloadBegin(t); }
    void PlayStepReloadNormal(float t) override { m_drive->PlayStepReloadNormal(t); }
    void PlayStepReloadEnd(float t) override { m_drive->PlayStepReloadEnd(t); }
    void PlayChambering(float t) override { m_drive->PlayChambering(t); }
    void PlayWeaponTakeOut(int weaponType, float t) override { m_drive->PlayWeaponTakeOut(weaponType, t); }
    void PlayPreCastSkill(int skillID, float t, bool playAnimation) override {
        m_drive->PlayPreCastSkill(skillID, t, playAnimation);
    }
    void LoadSkilAnimation(int skillID) override { m_drive->LoadSkilAnimation(skillID); }
    void PlayHoldSkill(int skillID) override { m_drive->PlayHoldSkill(skillID); }
    void PlayCastSkill(int skillID, bool needUpdateAnimation, float t) override {
        m_drive->PlayCastSkill(skillID, needUpdateAnimation, t);
    }
    void PlayCancelSkill() override { m_drive->PlayCancelSkill(); }
    void PlaySaving() override { m_drive->PlaySaving(); }
    void PlayExecute() override { m_drive->PlayExecute(); }
    void PlayAssault(bool play) override { m_drive->PlayAssault(play); }
    void PlayHunt() override { m_drive->PlayHunt(); }
    void PlayHook(bool play) override { m_drive->PlayHook(play); }
    void PlayStagger(bool on) override { m_drive->PlayStagger(on); }
    bool IsStagger() const override { return m_drive->IsStagger(); }
    void TriggerStaggerAgain() override { m_drive->TriggerStaggerAgain(); }
    // The body's sounds are the player's own sound player's (its role row).
    void PlayJumpSound() override;
    void PlayLandSound() override;
    void PlayMeleeSound() override;
    void PlayDeathSound() override;
    // The remote control and the riot shield show on their summoned objects: the body plays no
    // clip of its own for them.
    void ShowCdSkillRemoteControl() override {}
    void PlayPressRemoteControl(float /*time*/) override {}
    void HideRiotShield(int /*skillID*/) override {}
    void PreloadRiotShield(ISummonedBehaviour& /*riot*/) override {}
    void PlayHurt(const engine::Vector3& hitDirection) override { m_drive->PlayHurt(hitDirection); }
    void PlayDie(bool bDie, const engine::Vector3& fireDir, int killType, float repulseRatio) override {
        m_drive->PlayDie(bDie, fireDir, killType, repulseRatio);
    }
    void PlayNeardeathNullForce() override { m_drive->PlayNeardeathNullForce(); }
    void PlayNeardeathStandUp() override { m_drive->PlayNeardeathStandUp(); }
    void ResetMove() override { m_drive->ResetMove(); }
    void SetAnimationAimMode(bool aim) override { m_drive->SetAnimationAimMode(aim); }
    void SetAniPlaySpeed(float speed) override { m_drive->SetAniPlaySpeed(speed); }
    void BattleEndAni() override { m_drive->BattleEndAni(); }

    void CacheAllMaterials() override { m_looks->CacheAllMaterials(); }
    void AddCacheWeaponMaterials(int slot) override { m_looks->AddCacheWeaponMaterials(slot); }
    void BecomeRebel() override { m_looks->BecomeRebel(); }
    void BecomeInvisible() override { m_looks->BecomeInvisible(); }
    void BecomeVisible() override { m_looks->BecomeVisible(); }
    void BecomeOriginal() override { m_looks->BecomeOriginal(); }
    void ShowGrenadeCautionEffect(bool isShow) override { m_looks->ShowGrenadeCautionEffect(isShow); }
    void ShowIllusion(bool isSquat) override { m_looks->ShowIllusion(isSquat); }
    void HideIllusion() override { m_looks->HideIllusion(); }

    void PlayFire(float t) override { m_effects->PlayFire(t); }
    void PlayFireAudio(float audioPlayBackTime) override { m_effects->PlayFireAudio(audioPlayBackTime); }
    void PlayBuffEffect(int parID, float playTime) override { m_effects->PlayBuffEffect(parID, playTime); }
    void StopBuffEffect(int parID) override { m_effects->StopBuffEffect(parID); }
    void StopAllBuffEffect() override { m_effects->StopAllBuffEffect(); }
    void ShowTacticalVisorEffect(bool showEffect) override { m_effects->ShowTacticalVisorEffect(showEffect); }
    void PlayShieldInstall() override { m_effects->PlayShieldInstall(); }
    void PlayShieldBroken() override { m_effects->PlayShieldBroken(); }
    void PlayShieldFull() override { m_effects->PlayShieldFull(); }

    // ---- what the view reads of its owner ----
    int PlayerID() const override { return m_basis.PlayerID(); }
    bool IsAlive() const override { return m_basis.IsAlive(); }
    float AimAngleForAnimation() const override { return m_drive->aimDirectionForAnimation(); }
    bool CastSkillNeedsAimPose() const override;
    bool HoldsGunOutsidePutUp() const override;
    void OnAnimationIK(PlayerViewBase& view, int layer) override;

private:
    // First: every part holds it.
    DisplayBasis m_basis;
    std::unique_ptr<DisplayRig> m_rig;
    std::unique_ptr<DisplayLooks> m_looks;
    std::unique_ptr<DisplayModelSlots> m_slots;
    std::unique_ptr<DisplayEffects> m_effects;
    std::unique_ptr<DisplayAnimationDrive> m_drive;
    engine::Handle<engine::GameObject> m_physicPlayer;
};

}  // namespace kestrow::battle
