#pragma once

// A player display that records what its parts were asked: one recorder per part face, all
// writing to the display's record (`calls` in the order asked, and the last value of each
// setting), so a test reads one log whatever part a caller reached.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/player/IPlayerDisplayObject.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace kestrow::battle::testing {

// What the recorders write and what the points and the rig answer.
struct DisplayRecord {
    // The recorded calls from `from` on.
    std::vector<std::string> Since(std::size_t from) const {
        return {calls.begin() + static_cast<long>(from), calls.end()};
    }
    void SetWeaponItem(int slot, int skillID) { weaponsBySlot[slot] = skillID; }

    std::vector<std::string> calls;
    bool readyForBattle = false;
    bool visor = false;
    bool squatting = false;
    bool stagger = false;
    float rollSpeedFactor = 1;
    int updates = 0;      // per-frame updates
    int deathSounds = 0;  // the death sounds asked of the display
    engine::Vector3 velocity;
    engine::Vector3 head;
    std::optional<PivotalPoints> points;
    std::map<int, int> weaponsBySlot;
    std::map<int, engine::Handle<engine::GameObject>> weaponObjects;
    // Where the gun models it is handed hang, as the model's hands hold them: set, they go with
    // the player, as they do in the client; unset, they stay where they were made.
    engine::Transform* holder = nullptr;
    int shownSlot = -1;
    float aimDirection = 0;
    bool needIK = false;
    PlayerStateForAnimation animation;
    std::optional<engine::Vector3> firePoint;
    engine::Vector3 position;
    // The aim assist's lock node.
    engine::Handle<engine::Transform> lock;
};

class RecordingDrive final : public IDisplayDrive {
public:
    explicit RecordingDrive(DisplayRecord& r) : m_r(r) {}

    void SetIsReadyForBattle(bool ready) override { m_r.readyForBattle = ready; }
    void SetVelocity(const engine::Vector3& v) override { m_r.velocity = v; }
    void SetMoveDirection(const engine::Vector3&, const engine::Vector2&) override {}
    void SetPlayerState(const PlayerStateForAnimation& state) override { m_r.animation = state; }
    void SetViewRotate(float) override {}
    void SetAimDirection(float value) override { m_r.aimDirection = value; }
    float aimDirectionForAnimation() const override { return m_r.aimDirection; }
    void SetIsSquat(bool squat) override { m_r.squatting = squat; }
    void SetIsRoll(bool) override {}
    void SetNeedHandleIK(bool need) override { m_r.needIK = need; }
    void ResetMove() override { Call("resetMove"); }
    void SetAnimationAimMode(bool aim) override { Call(aim ? "aimAnimation" : "normalAnimation"); }
    void SetAniPlaySpeed(float speed) override { Call("speed " + std::to_string(speed)); }
    void BattleEndAni() override { Call("battleEnd"); }

    void PlayJump(float) override { Call("jump"); }
    void PlayLand(float) override { Call("land"); }
    void PlayFreeFall(int kind, float) override { Call("fall " + std::to_string(kind)); }
    void PlayRush(bool on) override { Call(on ? "rush" : "rushEnd"); }
    void PlayRoll() override { Call("roll"); }
    float GetRollSpeedFactor() const override { return m_r.rollSpeedFactor; }
    void PlaySpeedVault(float, float) override {}
    void PlayAssault(bool) override {}
    void PlaySaving() override {}
    void PlayExecute() override {}
    void PlayMelee(float) override {}
    void PlayStagger(bool on) override { m_r.stagger = on; }
    bool IsStagger() const override { return m_r.stagger; }
    void TriggerStaggerAgain() override { Call("staggerAgain"); }
    bool IsStaggerAgainPending() const override { return false; }
    void PlayJumpSound() override {}
    void PlayLandSound() override {}
    void PlayMeleeSound() override {}

    void PlayHurt(const engine::Vector3&) override { Call("hurt"); }
    void PlayNeardeathNullForce() override { Call("nearDeathRelease"); }
    void PlayNeardeathStandUp() override { Call("standUp"); }
    void PlayDie(bool dead, const engine::Vector3&, int, float) override { Call(dead ? "die" : "stand"); }
    float flySpeed() const override { return 0; }
    void PlayDeathSound() override { ++m_r.deathSounds; }

    void PlayReload(float) override { Call("reload"); }
    void PlayStepReloadBegin(float) override { Call("reloadBegin"); }
    void PlayStepReloadNormal(float) override { Call("reloadNormal"); }
    void PlayStepReloadEnd(float) override { Call("reloadEnd"); }
    void PlayChambering(float) override {}
    void PlayWeaponTakeOut(int, float) override {}

    void LoadSkilAnimation(int) override {}
    void PlayPreCastSkill(int skill, float, bool) override { Call("preCast " + std::to_string(skill)); }
    void PlayHoldSkill(int skill) override { Call("hold " + std::to_string(skill)); }
    void PlayCastSkill(int skill, bool, float) override { Call("cast " + std::to_string(skill)); }
    void PlayCancelSkill() override { Call("cancelSkill"); }
    void PlayHook(bool) override {}
    void PlayHunt() override { Call("hunt"); }

private:
    void Call(std::string call) { m_r.calls.push_back(std::move(call)); }
    DisplayRecord& m_r;
};

class RecordingSlots final : public IDisplaySlots {
public:
    explicit RecordingSlots(DisplayRecord& r) : m_r(r) {}

    void SetHeroModel(const PlayerResources&, bool) override { m_r.calls.emplace_back("heroModel"); }
    engine::GameObject* HeroModel() const override { return nullptr; }
    void ShowRenderers(bool) override {}
    void SetWeapon(engine::GameObject& instance, int slot, int weaponID, int, bool) override {
        m_r.weaponsBySlot[slot] = weaponID;
        m_r.weaponObjects[slot] = instance.GetHandle();
        if (m_r.holder != nullptr) {
            instance.transform().SetParent(m_r.holder, false);
        }
    }
    void TakeOutWeapon(int slot) override { m_r.shownSlot = slot; }
    void TakeBackWeapon(int) override {}
    void ShowItem(int modelSlot) override { m_r.calls.push_back("item " + std::to_string(modelSlot)); }
    bool ItemInHand(int) const override { return false; }
    void ShowWeaponRender(int slot, bool show) override {
        if (!show) {
            m_r.calls.push_back("hideWeapon " + std::to_string(slot));
        }
    }
    void DestroyWeapon(int slot) override { m_r.weaponsBySlot.erase(slot); }
    void DestroyAllWeapons() override { m_r.weaponsBySlot.clear(); }
    void SetAllowPlayerChangeWeapon(bool) override {}
    void ChangeAnimation(int, int, bool, bool) override {}
    std::optional<engine::Vector3> FirePointPosition() const override { return m_r.firePoint; }

private:
    DisplayRecord& m_r;
};

class RecordingLooks final : public IDisplayLooks {
public:
    explicit RecordingLooks(DisplayRecord& r) : m_r(r) {}

    void CacheAllMaterials() override { m_r.calls.emplace_back("cacheMaterials"); }
    void AddCacheWeaponMaterials(int slot) override { m_r.calls.push_back("cache " + std::to_string(slot)); }
    void BecomeOriginal() override { m_r.calls.emplace_back("original"); }
    void BecomeInvisible() override { m_r.calls.emplace_back("invisible"); }
    void BecomeVisible() override { m_r.calls.emplace_back("visible"); }
    void BecomeRebel() override { m_r.calls.emplace_back("rebel"); }
    void ShowIllusion(bool) override { m_r.calls.emplace_back("illusion"); }
    void HideIllusion() override {}
    void ShowGrenadeCautionEffect(bool show) override {
        m_r.calls.push_back(show ? "caution on" : "caution off");
    }

private:
    DisplayRecord& m_r;
};

class RecordingEffects final : public IDisplayEffects {
public:
    explicit RecordingEffects(DisplayRecord& r) : m_r(r) {}

    void PlayShieldBroken() override { m_r.calls.emplace_back("shieldBroken"); }
    void PlayShieldInstall() override { m_r.calls.emplace_back("shieldInstall"); }
    void PlayShieldFull() override { m_r.calls.emplace_back("shieldFull"); }
    void PlayBuffEffect(int id, float) override { m_r.calls.push_back("buff " + std::to_string(id)); }
    void StopBuffEffect(int id) override { m_r.calls.push_back("stopBuff " + std::to_string(id)); }
    void StopAllBuffEffect() override { m_r.calls.emplace_back("stopAllBuffs"); }
    void ShowTacticalVisorEffect(bool on) override { m_r.visor = on; }
    void PlayFire(float) override { m_r.calls.emplace_back("fire"); }
    void PlayFireAudio(float) override {}

private:
    DisplayRecord& m_r;
};

class RecordingRig final : public IDisplayRig {
public:
    explicit RecordingRig(DisplayRecord& r) : m_r(r) {}

    std::optional<PivotalPoints> PivotalWorldPoints() const override { return m_r.points; }
    engine::Vector3 HeadPosition() const override { return m_r.head; }
    engine::Vector3 PelvisPosition() const override { return {}; }
    engine::Vector3 Position() const override { return m_r.position; }
    engine::Transform* LockTransform() const override { return m_r.lock.Get(); }
    engine::Transform* LeftHandNode() const override { return nullptr; }
    engine::Transform* RightHandNode() const override { return nullptr; }
    std::optional<engine::Vector3> ChestPosition() const override { return std::nullopt; }
    engine::Vector3 headPos(const engine::Transform&) override { return m_r.head; }
    engine::Vector3 centerHeadPos(const engine::Transform&) override { return m_r.head; }
    engine::Quaternion GetCameraAnim(engine::Vector3&) const override {
        return engine::Quaternion::identity();
    }
    void PlayCameraShake(int shakeType, float) override {
        m_r.calls.push_back("shake " + std::to_string(shakeType));
    }
    HitBoxReading HitBoxes() const override { return {}; }
    void ShowShadow(bool show) override { m_r.calls.push_back(show ? "shadow" : "noShadow"); }
    void SetCastShadow(bool) override {}
    void ResetShadowTransform(const engine::Vector3&, const engine::Quaternion&) override {}

private:
    DisplayRecord& m_r;
};

class RecordingDisplay final : public IPlayerDisplayObject, public DisplayRecord {
public:
    IDisplayDrive& drive() override { return m_drive; }
    const IDisplayDrive& drive() const override { return m_drive; }
    IDisplaySlots& slots() override { return m_slots; }
    const IDisplaySlots& slots() const override { return m_slots; }
    IDisplayLooks& looks() override { return m_looks; }
    const IDisplayLooks& looks() const override { return m_looks; }
    IDisplayEffects& effects() override { return m_effects; }
    const IDisplayEffects& effects() const override { return m_effects; }
    IDisplayRig& rig() override { return m_rig; }
    const IDisplayRig& rig() const override { return m_rig; }
    PlayerViewType viewType() const override { return PlayerViewType::PVT_3P; }
    void Update() override { ++updates; }

private:
    RecordingDrive m_drive{*this};
    RecordingSlots m_slots{*this};
    RecordingLooks m_looks{*this};
    RecordingEffects m_effects{*this};
    RecordingRig m_rig{*this};
};

}  // namespace kestrow::battle::testing
