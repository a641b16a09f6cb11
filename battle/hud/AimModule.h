#pragma once
// The crosshair HUD (module "Aim"): the crosshair of the gun or skill in hand, the magazine arc,
// the reload mark, the hit and kill marker, the buff arc and the sniper scope overlay, hidden while
// the main player is dead or frozen. The module sends nothing.

#include "app/modules/View.h"
#include "battle/hud/FrontSight.h"
#include "battle/hud/HUDMediator.h"
#include "battle/player/THitInfo.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "framework/base/Body.h"
#include "scripting/PatchSlot.h"

namespace kestrow::battle {

class AimView final : public engine::Cloneable<AimView, app::View> {
public:
    // A hit mark never cuts a kill mark short within this time.
    static constexpr float kKillMarkHold = 0.2f;

    AimView() { KESTROW_PATCHABLE_CONSTRUCTOR(AimView); }

    engine::Handle<engine::Transform> cachedTransform;
    engine::Handle<FrontSight> frontSight;
    engine::Handle<FrontSightHit> frontSightHit;
    engine::Handle<AimSniperUI> sniperUI;

    void OnFireOneBullet();
    void OnPlayerRevive();
    void OnSwitchWeaponFinished();
    void OnHoldSkill();
    void OnPlayerBeHit(const data::PlayerHurtInfo& info);
    void OnPlayerBeKilled(const data::PlayerDeadInfo& info);
    void UpdateSniper();
    void CheckShow();

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    float m_killTime{-1e9f};
    bool m_started{false};
};

class AimModule final : public HUDMediator<AimView> {
public:
    explicit AimModule(AimView* view) : HUDMediator(view) { KESTROW_PATCHABLE_CONSTRUCTOR(AimModule, view); }

    void OnInit() override;
    KESTROW_BASE_CALL(HUDMediator<AimView>, OnInit)

    // Sent with the shot's hit record.
    void OnFireOneBullet(const THitInfo& hit);
    void OnPlayerRevive(const framework::Body& payload);
    void OnPlayerHurt(const framework::Body& payload);
    void OnPlayerDead(const framework::Body& payload);
    void OnSwitchWeaponFinished();
    void OnHoldSkill();
};

}  // namespace kestrow::battle
