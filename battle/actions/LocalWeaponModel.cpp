/*
 * Runs one gun on two clocks: PhysicsStep refreshes the spread bounds and the wind-up on the
 * physics step, while FrameStep shrinks the spread and the kick on the frame. FireOneShot ties
 * them together, since canFire reads the cool-down and wind-up, and a shot that leaves widens the
 * spread and adds the kick that FrameStep later takes back. All of it hangs on weaponData, a
 * borrowed pointer that both steps look up again and that may be null, so methods test it first or
 * are called only after such a test. The bounds must have been refreshed before a shot or a frame
 * clamps against them, which Init sees to.
 */
#include "battle/actions/LocalWeaponModel.h"

#include <algorithm>
#include <cmath>

#include "app/base/BattleEntryFaces.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/MainPlayerParts.h"
#include "battle/player/MainPlayerState.h"
#include "battle/session/BattleSceneProxy.h"
#include "data/battle/GameDataManager.h"
#include "engine/Time.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

namespace {

// Bounds that a content row may give the wrong way round still bound from below first.
float ClampToBounds(float value, float min, float max) {
    // The outer max lets the lower bound win: value 5 with min 4 and max 2 gives 2, then 4.
    // std::clamp is undefined for such bounds.
    return std::max(min, std::min(value, max));
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

LocalWeaponModel::LocalWeaponModel(LocalWeaponServices services) : m_services(std::move(services)) {}

// --- links ---

data::PlayerData* LocalWeaponModel::PlayerData() const {
    const auto* players = m_services.client.get<data::GameDataManager>();
    return players != nullptr ? players->mainPlayerData() : nullptr;
}

const MainPlayerState* LocalWeaponModel::PlayerState() const {
    // A supplied getter has the last word: if it returns null, the world's main player is not
    // tried instead.
    if (m_services.playerState) {
        return m_services.playerState();
    }
    const auto* world = m_services.client.get<BattleSceneProxy>();
    // The cast also yields null for a main player of another type, so callers see the same "no
    // state" as without a world.
    const auto* player =
        world != nullptr ? dynamic_cast<const IMainPlayerCtrl*>(world->mainPlayer()) : nullptr;
    return player != nullptr ? player->mainPlayerState() : nullptr;
}

bool LocalWeaponModel::isAimingMode() const {
    const MainPlayerState* state = PlayerState();
    return state != nullptr && state->isAimFiring();
}

bool LocalWeaponModel::IsFiring() const {
    const MainPlayerState* state = PlayerState();
    if (state == nullptr) {
        return false;
    }
    const EActionState action = state->actionStateType();
    // Aim counts as firing too, so FrameStep keeps the slow recoil recovery while the player is in
    // that state between shots.
    return action == EActionState::Aim || action == EActionState::Fire;
}

bool LocalWeaponModel::IsTeachBattle() const {
    return !app::IsOverTeachBattle(m_services.client.registryOrNull());
}

float LocalWeaponModel::frameDetalTime() const {
    return engine::Time::fixedDeltaTime();
}

float LocalWeaponModel::frameBeginRealTimeSinceStartup() const {
    return engine::Time::fixedTime();
}

// --- lifecycle ---

void LocalWeaponModel::Init(int id, IPlayerDisplayObject* playerDisplayObject) {
    WeaponBehaviour::Init(id, playerDisplayObject);
    // The lookup goes by gunID, so it follows the base Init, which receives the id.
    ResetWeaponData();
    fireCDPercent = 1;
    fireDelayPercent = 0;
    m_fireState = EnumWeaponFireState::Idle;
    RefreshAccuracyParams();
    // Set after the refresh, so the gun starts at the tightest spread of the current aim mode.
    curAccuracy = curAccuracyMin;
}

void LocalWeaponModel::ResetWeaponData() {
    const data::PlayerData* own = PlayerData();
    weaponData = own != nullptr ? own->GetWeaponData(gunID) : nullptr;
}

void LocalWeaponModel::Reset() {
    StopAll();
    m_fireState = EnumWeaponFireState::Idle;
}

void LocalWeaponModel::StopAll() {
    // This is the cool-down's physics clock, not m_lastFireTime, the game clock of the recoil.
    // Spread, kick and shot count are left as they are.
    lastFireTime = 0;
    m_isFireDelay = false;
    fireCDPercent = 1;
    fireDelayPercent = 0;
    m_delayState = EnumDelayState::Idle;
}

// --- steps ---

void LocalWeaponModel::RefreshAccuracyParams() {
    // Without a record the previous bounds and the remembered aim mode stay in place.
    if (weaponData == nullptr) {
        return;
    }
    const auto& gun = weaponData->currentGunAttribute();
    const bool aiming = isAimingMode();
    curAccuracyMin = aiming ? gun.accuracyMinSight : gun.accuracyMinNormal;
    curAccuracyMax = aiming ? gun.accuracyMaxSight : gun.accuracyMaxNormal;
    curRecoilForce = aiming ? gun.recoilForceSight : gun.recoilForceNormal;
    curRecoilDamping = aiming ? gun.recoilDampingSight : gun.recoilDampingNormal;
    // Raising the sight starts from the tightest spread.
    if (!m_lastFrameIsAimingMode && aiming) {
        curAccuracy = curAccuracyMin;
    }
    // Stored last, because the test above needs the mode of the previous refresh to notice the
    // moment the sight goes up.
    m_lastFrameIsAimingMode = aiming;
}

void LocalWeaponModel::PhysicsStep() {
    // The gun's record is looked up each step: a server's gun change may have replaced or removed it.
    ResetWeaponData();
    RefreshAccuracyParams();
    StepFireDelay();
}

void LocalWeaponModel::StepFireDelay() {
    const float delay = weaponData != nullptr ? weaponData->currentGunAttribute().fireDelayTime : 0.0f;
    const float step = engine::Time::fixedDeltaTime();
    if (m_delayState == EnumDelayState::Idle) {
        // The state changes here but the filling starts with the next step, so this step still
        // drains. Even a gun with no delay therefore needs two steps before the flag clears.
        if (m_isFireDelay) {
            m_delayState = EnumDelayState::Delay;
        }
        // The progress of an earlier wind-up drains back while the gun is down.
        fireDelayPercent = delay > 0 ? Clamp01(fireDelayPercent - step / delay) : 0.0f;
        return;
    }
    // With a delay of 0.5 s and a step of 0.02 s each step adds 0.04, about 25 steps to full.
    fireDelayPercent = delay > 0 ? Clamp01(fireDelayPercent + step / delay) : 1.0f;
    if (fireDelayPercent >= 1) {
        // Clearing the flag is what lets canFire pass. The state stays Delay until ExitDelay,
        // which keeps the progress at 1 instead of draining it.
        m_isFireDelay = false;
        m_lastIdleTime = engine::Time::realtimeSinceStartup();
    }
}

void LocalWeaponModel::FrameStep() {
    ResetWeaponData();
    if (const data::PlayerData* own = PlayerData()) {
        m_lastAimMode = own->aimMode;
    }
    if (weaponData == nullptr) {
        return;
    }
    const auto& gun = weaponData->currentGunAttribute();
    const float dt = engine::Time::deltaTime();
    const float t = engine::Time::time() - m_lastFireTime;
    // Raising the factor to dt makes the shrink independent of frame rate: with 0.25 per second,
    // two frames of 0.5 s halve the spread twice, the same as one frame of 1 s.
    curAccuracy = ClampToBounds(curAccuracy * std::pow(curRecoilDamping, dt), curAccuracyMin, curAccuracyMax);
    // The recovery grows with the square of the time since the last shot: with dec 10 and t 0.2 it
    // is 0.4 this frame, or 0.04 while firing.
    const float dec = m_currentFireCount > gun.recoilChangeBullet ? gun.recoilDecSecond : gun.recoilDec;
    // The kick barely recovers during continuous fire and snaps back soon after it stops.
    float d = t * t * (IsFiring() ? 0.1f : 1.0f) * dec;
    if (isAimingMode()) {
        // FireOneShot divides the aimed kick by the same factor, so recovery keeps its proportion
        // to the kick.
        d /= gun.aimFovFactor2;
    }
    m_recoil.x = std::max(0.0f, m_recoil.x - d);
    m_recoil.y = std::max(0.0f, m_recoil.y - d);
    // A kick equal to recoilUpSecond is gone in the fourth frame, after 0.33 of it is taken off
    // three times.
    m_recoil.z = std::max(0.0f, m_recoil.z - 0.33f * gun.recoilUpSecond);
    if (weaponData->gunSkillData && m_services.battle) {
        weaponData->gunSkillData->Update(m_services.battle.ServerTime());
    }
}

void LocalWeaponModel::BeginDelay() {
    // canFire refuses from this moment, before the next PhysicsStep has moved the state to Delay.
    m_isFireDelay = true;
    m_lastFireDelayTime = engine::Time::realtimeSinceStartup();
}

void LocalWeaponModel::ExitDelay() {
    // Only the state changes; from the next step on the progress drains instead of filling.
    m_delayState = EnumDelayState::Idle;
}

void LocalWeaponModel::EnterFire() {
    // A new burst starts again with the first set of recoil values.
    m_currentFireCount = 0;
}

// --- shots ---

bool LocalWeaponModel::isFireCD() const {
    if (weaponData == nullptr) {
        // A missing record counts as cooling down, which makes canFire and canReload refuse.
        return true;
    }
    // A shot may leave as soon as its due time falls within the current step.
    const float d = (engine::Time::fixedTime() + engine::Time::fixedDeltaTime()) - lastFireTime;
    // With a cool-down of 0.25, a step of 0.125 and the last shot at 1.0, the next may leave at
    // 1.125, where d reaches 0.25. A start at or past the end of this step gives d <= 0 and also
    // waits.
    return d <= 0 || d < weaponData->currentGunAttribute().fireCdTime;
}

void LocalWeaponModel::AdvanceCoolDown() {
    const float now = engine::Time::fixedTime();
    // weaponData must not be null here; FireOneShot calls this only after canFire has passed.
    const float cd = weaponData->currentGunAttribute().fireCdTime;
    // An idle gun restarts its cadence now; continuous fire keeps exact spacing, also inside a step.
    if (now - lastFireTime >= cd) {
        lastFireTime = now;
    } else {
        // With cd 0.01, a step of 0.02, now 1.0 and the last start at 0.995, one shot moves it to
        // 1.005 and a second to 1.015, where isFireCD stops a third. Using now instead would lose
        // the second.
        lastFireTime += cd;
    }
}

bool LocalWeaponModel::canFire() const {
    return weaponData != nullptr && !isFireCD() && !isFireDelay() && !weaponData->isCurrentMagazineIsEmpty();
}

void LocalWeaponModel::FireOneShot(float audioPlayBackTime) {
    // Counted before the check, so refused shots also bring the second set of recoil values
    // closer.
    ++m_currentFireCount;
    if (canFire()) {
        const auto& gun = weaponData->currentGunAttribute();
        AdvanceCoolDown();
        fireCDPercent = 0;
        if (weaponData->fireReduceBullet) {
            const std::int32_t inMagazine = weaponData->remainMagazineBullets();
            // The teaching battle never lets the magazine drop below two.
            if (!IsTeachBattle() || inMagazine >= 3) {
                // In the teaching battle 3 goes to 2, and a shot at 2 still fires but leaves 2.
                weaponData->SetMagazineBullet(inMagazine - 1);
            }
        }
        if (m_playerDisplayObject != nullptr) {
            m_playerDisplayObject->effects().PlayFire(-1);
        }
        // Restarts the quadratic recovery in FrameStep from zero.
        m_lastFireTime = engine::Time::time();
        curAccuracy = ClampToBounds(curAccuracy + curRecoilForce, curAccuracyMin, curAccuracyMax);
        // The count already includes this shot: with recoilChangeBullet 3, shots 1 to 3 use the
        // first set and shot 4 the second.
        const bool second = m_currentFireCount > gun.recoilChangeBullet;
        float up = second ? gun.recoilUpSecond : gun.recoilUp;
        const float left = second ? gun.recoilLeftSecond : gun.recoilLeft;
        const float right = second ? gun.recoilRightSecond : gun.recoilRight;
        float h = m_services.randomRange ? m_services.randomRange(-left, right) : 0.0f;
        // Assigned, not added, and before the aim division, so the distance kick neither piles up
        // nor shrinks with the sight raised.
        m_recoil.z = up;
        if (isAimingMode()) {
            h /= gun.aimFovFactor2;
            up /= gun.aimFovFactor2;
        }
        m_recoil.x += h;
        m_recoil.y += up;
    }
    WeaponBehaviour::FireOneShot(audioPlayBackTime);
}

void LocalWeaponModel::RechargeComplete() {
    if (weaponData != nullptr) {
        const auto& gun = weaponData->currentGunAttribute();
        const std::int32_t capacity = weaponData->magazineCapacity();
        const std::int32_t inMagazine = weaponData->remainMagazineBullets();
        const std::int32_t reserve = weaponData->bulletNumInBag();
        // A negative loadBulletNumOnce asks for a full refill. With capacity 30, 12 in the
        // magazine and 10 in the bag, 18 are wanted, 10 are added, and the gun ends at 22 and 0.
        const std::int32_t once = gun.loadBulletNumOnce >= 0 ? gun.loadBulletNumOnce : capacity;
        std::int32_t added = std::min(once, capacity - inMagazine);
        if (!gun.infiniteBullets) {
            added = std::min(added, reserve);
        }
        weaponData->SetMagazineBullet(inMagazine + added);
        weaponData->SetBagBullet(reserve - added);
    }
    if (auto* events = m_services.client.events()) {
        events->Send(kReloadCompleteOnceEvent);
    }
}

float LocalWeaponModel::AffectRecoil(float vRecoil) {
    const float r = m_recoil.y;
    // The pending kick absorbs a downward pull first, and the caller gets back the rest: kick 3
    // and pull 5 leave kick 0 and return 2. A negative pull cannot raise the kick and comes back
    // whole.
    const float kept = std::min(std::max(r - vRecoil, 0.0f), r);
    m_recoil.y = kept;
    return vRecoil - (r - kept);
}

void LocalWeaponModel::BeHited(float reduceAccuracy, float reduceFactor) {
    // Not clamped here: the next frame's recovery brings it back within bounds.
    curAccuracy += reduceAccuracy * reduceFactor;
}

void LocalWeaponModel::ChangeToSight() {
    // Uses the bound of the last refresh, so the sight's own bound applies only once
    // RefreshAccuracyParams has seen the aim mode.
    curAccuracy = curAccuracyMin;
}

// --- queries ---

bool LocalWeaponModel::canReload() const {
    return weaponData != nullptr && !weaponData->isMagazineFull() && !weaponData->isBulletEmpty() &&
           !isFireCD();
}

bool LocalWeaponModel::isMagazineFull() const {
    return weaponData != nullptr && weaponData->isMagazineFull();
}

bool LocalWeaponModel::isBulletEmpty() const {
    // Without a record the emptiness queries answer true and the others false, so a missing gun
    // never looks loaded.
    return weaponData == nullptr || weaponData->isBulletEmpty();
}

bool LocalWeaponModel::isCurrentMagazineIsEmpty() const {
    return weaponData == nullptr || weaponData->isCurrentMagazineIsEmpty();
}

bool LocalWeaponModel::isStepReload() const {
    return weaponData != nullptr && weaponData->isStepReload();
}

bool LocalWeaponModel::isFireOneShot() const {
    return weaponData != nullptr && weaponData->isFireOneShot();
}

bool LocalWeaponModel::isRpg() const {
    return weaponData != nullptr && weaponData->isRpg();
}

bool LocalWeaponModel::isGrenade() const {
    return weaponData != nullptr && weaponData->isGrenade();
}

bool LocalWeaponModel::isSpiner() const {
    return weaponData != nullptr && weaponData->isSniper();
}

bool LocalWeaponModel::isShotgun() const {
    return weaponData != nullptr && weaponData->isShotgun();
}

bool LocalWeaponModel::isPressHoldReleaseFire(bool sniperAutoEnterSight) const {
    return weaponData != nullptr &&
           data::battle::GunData::NeedPressHoldRelaseFire(weaponData->weaponType(), sniperAutoEnterSight);
}

}  // namespace kestrow::battle
