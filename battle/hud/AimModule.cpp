/*
 * Shows the crosshair, hit marker and sniper overlay by polling state each update and reacting to
 * battle events. AimModule subscribes to the events and forwards them to its view if there is one;
 * AimView then drives the crosshair, marker and scope widgets through handles that may be empty.
 * Hits and kills share one marker, and the time of the last kill decides whether a hit may replace
 * what it shows. Visibility is worked out anew on each update, so no event has to restore it.
 */
#include "battle/hud/AimModule.h"

#include <cmath>

#include "app/ui/UIShowQueue.h"
#include "battle/actions/Aim.h"
#include "battle/actions/Assist.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerInternal.h"
#include "battle/player/THitInfo.h"
#include "data/battle/GameDataManager.h"
#include "engine/Time.h"

namespace kestrow::battle {

// --- the view ---

void AimView::OnEnable() {
    // The setup runs on the first enable only; later enables leave the widgets as they are, and
    // the next update refreshes them.
    if (m_started) {
        return;
    }
    m_started = true;
    if (FrontSight* sight = frontSight.Get()) {
        sight->Init();
    }
    if (AimSniperUI* sniper = sniperUI.Get()) {
        sniper->Hide();
    }
    // An update is run at once so the first state shown already matches the player instead of
    // waiting for the next frame.
    OnUpdate();
}

void AimView::OnUpdate() {
    if (FrontSight* sight = frontSight.Get()) {
        sight->ActiveUpdate();
    }
    UpdateSniper();
    CheckShow();
}

void AimView::UpdateSniper() {
    KESTROW_PATCHABLE(AimView, UpdateSniper);
    AimSniperUI* sniper = sniperUI.Get();
    if (sniper == nullptr) {
        return;
    }
    const auto* aim = context().get<Aim>();
    // A missing Aim counts as the scope being closed. Hide is called only on an active overlay, so
    // the closed state costs one check per update.
    if (aim == nullptr || !aim->isShowSniperUI()) {
        if (sniper->gameObject().activeSelf()) {
            sniper->Hide();
        }
        return;
    }
    sniper->ActiveUpdate();
    sniper->Show();
}

void AimView::CheckShow() {
    KESTROW_PATCHABLE(AimView, CheckShow);
    engine::Transform* root = cachedTransform.Get();
    if (root == nullptr) {
        return;
    }
    const auto* assist = context().get<Assist>();
    const data::PlayerData* main = assist != nullptr ? assist->mainPlayerData() : nullptr;
    // The short circuit matters: assist is dereferenced only after main is known to be set, which
    // implies assist is too. Without main player data the whole HUD root is hidden.
    const bool show = main != nullptr && main->isAlive() && !assist->isFrozen();
    app::UIShowQueue::ShowTransform(*root, show);
}

void AimView::OnFireOneBullet() {
    KESTROW_PATCHABLE(AimView, OnFireOneBullet);
    if (FrontSight* sight = frontSight.Get()) {
        sight->OnFireOneBullet();
    }
}

void AimView::OnPlayerRevive() {
    KESTROW_PATCHABLE(AimView, OnPlayerRevive);
    if (FrontSight* sight = frontSight.Get()) {
        sight->SetCurGunAim();
    }
}

void AimView::OnSwitchWeaponFinished() {
    KESTROW_PATCHABLE(AimView, OnSwitchWeaponFinished);
    if (FrontSight* sight = frontSight.Get()) {
        sight->SetCurGunAim();
    }
}

void AimView::OnHoldSkill() {
    KESTROW_PATCHABLE(AimView, OnHoldSkill);
    if (FrontSight* sight = frontSight.Get()) {
        sight->SetCurSkillAim();
    }
}

void AimView::OnPlayerBeHit(const data::PlayerHurtInfo& info) {
    KESTROW_PATCHABLE(AimView, OnPlayerBeHit, info);
    const float damage = info.damage();
    // NaN would pass a plain `damage <= 0` test, so finiteness is checked first. Zero damage gives
    // no mark.
    if (!std::isfinite(damage) || damage <= 0.0f) {
        return;
    }
    const auto* players = context().get<data::GameDataManager>();
    // Hurts of every player arrive here, so the mark depends on who dealt the damage. The attacker
    // must be the main player and still have a data record.
    if (players == nullptr || players->GetPlayerData(info.hurtFromId) == nullptr ||
        info.hurtFromId != players->mainPlayerBattleUID) {
        return;
    }
    // With a kill at 10.0 s, a hit at 10.1 s is dropped and one at 10.3 s plays. m_killTime starts
    // far in the past so that the first hit is not held back.
    if (engine::Time::time() - m_killTime < kKillMarkHold) {
        return;
    }
    if (FrontSightHit* marker = frontSightHit.Get()) {
        marker->Play(false);
    }
}

// The attacker is not checked here; AimModule::OnPlayerDead passes on only the main player's
// kills. A new kill restarts the marker and the hold, even within the hold of the one before.
void AimView::OnPlayerBeKilled(const data::PlayerDeadInfo& info) {
    KESTROW_PATCHABLE(AimView, OnPlayerBeKilled, info);
    m_killTime = engine::Time::time();
    if (FrontSightHit* marker = frontSightHit.Get()) {
        marker->Play(true);
    }
}

// --- the module ---

void AimModule::OnInit() {
    KESTROW_PATCHABLE(AimModule, OnInit);
    HUDMediator::OnInit();
    using Handler = framework::Callback<const framework::Body&>;
    // This goes through the mediator's own registration, so it takes place even if the observer
    // below is null.
    RegisterMainPlayerEvent(PlayerInternal::REVIVE, Handler::Bind<&AimModule::OnPlayerRevive>(this));
    framework::IEventObserver* observer = eventObserver();
    if (observer == nullptr) {
        return;
    }
    // Every player's hurts and deaths: the marker shows the main player's hits and kills.
    observer->Register(PlayerInternal::HURT, Handler::Bind<&AimModule::OnPlayerHurt>(this));
    observer->Register(PlayerInternal::DEAD, Handler::Bind<&AimModule::OnPlayerDead>(this));
    observer->Register(MessageDefine::switchWeaponFinished,
                       framework::Callback<>::Bind<&AimModule::OnSwitchWeaponFinished>(this));
    observer->Register(MessageDefine::holdSkill, framework::Callback<>::Bind<&AimModule::OnHoldSkill>(this));
    observer->RegisterT<THitInfo>(
        MessageDefine::mainPlayerFireOneBullet,
        framework::Callback<const THitInfo&>::Bind<&AimModule::OnFireOneBullet>(this));
}

void AimModule::OnFireOneBullet(const THitInfo& hit) {
    KESTROW_PATCHABLE(AimModule, OnFireOneBullet, hit);
    if (AimView* view = innerView()) {
        view->OnFireOneBullet();
    }
}

void AimModule::OnPlayerRevive(const framework::Body& payload) {
    KESTROW_PATCHABLE(AimModule, OnPlayerRevive, payload);
    if (AimView* view = innerView()) {
        view->OnPlayerRevive();
    }
}

// Hurts go to the view unfiltered, as it checks the attacker and the damage itself. A payload that
// is not a PlayerInternal is ignored.
void AimModule::OnPlayerHurt(const framework::Body& payload) {
    KESTROW_PATCHABLE(AimModule, OnPlayerHurt, payload);
    const PlayerInternal* event = PlayerInternal::From(payload);
    AimView* view = innerView();
    if (event != nullptr && view != nullptr) {
        view->OnPlayerBeHit(event->hitInfo);
    }
}

void AimModule::OnPlayerDead(const framework::Body& payload) {
    KESTROW_PATCHABLE(AimModule, OnPlayerDead, payload);
    const PlayerInternal* event = PlayerInternal::From(payload);
    AimView* view = innerView();
    if (event != nullptr && view != nullptr && event->deadInfo.hurtFromId == mainPlayerId()) {
        view->OnPlayerBeKilled(event->deadInfo);
    }
}

void AimModule::OnSwitchWeaponFinished() {
    KESTROW_PATCHABLE(AimModule, OnSwitchWeaponFinished);
    if (AimView* view = innerView()) {
        view->OnSwitchWeaponFinished();
    }
}

void AimModule::OnHoldSkill() {
    KESTROW_PATCHABLE(AimModule, OnHoldSkill);
    if (AimView* view = innerView()) {
        view->OnHoldSkill();
    }
}

}  // namespace kestrow::battle
