#pragma once
// The animation drive a display hands out while its player has no model (the hero model or the
// animation controller could not be had): every call is safe and does nothing else, answers are
// those of a body at rest, and the first call logs once that the player's animation is not shown.

#include <functional>
#include <utility>

#include "battle/player/PlayerDisplayFaces.h"

namespace kestrow::battle {

class AbsentDisplayDrive final : public IDisplayDrive {
public:
    // `playerID` names the player in the log line.
    explicit AbsentDisplayDrive(std::function<int()> playerID) : m_playerID(std::move(playerID)) {}

    // ---- what the animation follows ----
    void SetIsReadyForBattle(bool) override { Noted(); }
    void SetVelocity(const engine::Vector3&) override { Noted(); }
    void SetMoveDirection(const engine::Vector3&, const engine::Vector2&) override { Noted(); }
    void SetPlayerState(const PlayerStateForAnimation&) override { Noted(); }
    void SetViewRotate(float) override { Noted(); }
    void SetAimDirection(float) override { Noted(); }
    float aimDirectionForAnimation() const override { return Noted(0.0f); }
    void SetIsSquat(bool) override { Noted(); }
    void SetIsRoll(bool) override { Noted(); }
    void SetNeedHandleIK(bool) override { Noted(); }
    void ResetMove() override { Noted(); }
    void SetAnimationAimMode(bool) override { Noted(); }
    void SetAniPlaySpeed(float) override { Noted(); }
    void BattleEndAni() override { Noted(); }
    // ---- moves ----
    void PlayJump(float) override { Noted(); }
    void PlayLand(float) override { Noted(); }
    void PlayFreeFall(int, float) override { Noted(); }
    void PlayRush(bool) override { Noted(); }
    void PlayRoll() override { Noted(); }
    // A roll without its clip moves at the plain roll speed.
    float GetRollSpeedFactor() const override { return Noted(1.0f); }
    void PlaySpeedVault(float, float) override { Noted(); }
    void PlayAssault(bool) override { Noted(); }
    void PlaySaving() override { Noted(); }
    void PlayExecute() override { Noted(); }
    void PlayMelee(float) override { Noted(); }
    void PlayStagger(bool) override { Noted(); }
    bool IsStagger() const override { return Noted(false); }
    void TriggerStaggerAgain() override { Noted(); }
    bool IsStaggerAgainPending() const override { return Noted(false); }
    void PlayJumpSound() override { Noted(); }
    void PlayLandSound() override { Noted(); }
    void PlayMeleeSound() override { Noted(); }
    // ---- hurt ----
    void PlayHurt(const engine::Vector3&) override { Noted(); }
    void PlayNeardeathNullForce() override { Noted(); }
    void PlayNeardeathStandUp() override { Noted(); }
    void PlayDie(bool, const engine::Vector3&, int, float) override { Noted(); }
    float flySpeed() const override { return Noted(0.0f); }
    void PlayDeathSound() override { Noted(); }
    // ---- reloads ----
    void PlayReload(float) override { Noted(); }
    void PlayStepReloadBegin(float) override { Noted(); }
    void PlayStepReloadNormal(float) override { Noted(); }
    void PlayStepReloadEnd(float) override { Noted(); }
    void PlayChambering(float) override { Noted(); }
    void PlayWeaponTakeOut(int, float) override { Noted(); }
    // ---- skills ----
    void LoadSkilAnimation(int) override { Noted(); }
    void PlayPreCastSkill(int, float, bool) override { Noted(); }
    void PlayHoldSkill(int) override { Noted(); }
    void PlayCastSkill(int, bool, float) override { Noted(); }
    void PlayCancelSkill() override { Noted(); }
    void PlayHook(bool) override { Noted(); }
    void PlayHunt() override { Noted(); }

private:
    // Logs on the first call of all.
    void Noted() const;
    template <class T>
    T Noted(T answer) const {
        Noted();
        return answer;
    }

    std::function<int()> m_playerID;
    mutable bool m_logged = false;
};

}  // namespace kestrow::battle
