// Raising, firing and lowering the gun: the turn to the aim point, the raise with its fire delay,
// the raised gun, the shots with their hits, events and reports, the bolt or pump, and the blend
// back after the gun is lowered.

#include "battle/actions/ActionGun.h"
#include "battle/actions/LocalWeaponModel.h"
#include "battle/actions/PlayerActionFaces.h"
#include "battle/actions/PlayerActionStateFactory.h"
#include "battle/actions/PlayerActionStates.h"
#include "battle/actions/PlayerActionTriggers.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerArms.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerFaces.h"
#include "battle/player/PlayerSummonedItems.h"
#include "battle/player/WeaponBehaviour.h"

namespace kestrow::battle {

namespace {

constexpr int kGasBulletDecalEffectID = 91;
constexpr int kSniperWarningLineEffectID = 38;
constexpr float kSniperWarningLineMinDistance = 5;
constexpr float kSniperWarningLineDuration = 1;
// A gun whose cool-down never holds a shot back would repeat without end: a step lets this many
// shots leave at most.
constexpr int kMaxShotsPerStep = 64;

// Does nothing for an actor without a main player, so the states can ask for a mode without
// checking first.
void AskAimMode(const IActionPlayer& actor, data::EAimMode mode) {
    if (ILocalPlayer* player = actor.mainPlayer()) {
        player->UIChangeAimMode(mode);
    }
}

bool IsAutoSniper(const IActionPlayer& actor) {
    return action_gun::WeaponType(actor.currentWeaponData()) == action_gun::kAutoSniper;
}

// The exit-fire blend starts with the gun's fire delay as its length.
void StartExitFire(IActionEntry& entry) {
    // The blend goes into the entry's second slot, so it is held apart from the state being
    // entered; PlayerActionExitFireState::Process empties the slot again. The cast is unchecked,
    // so the factory has to answer ExitFire with exactly that class.
    entry.SetSecondState(
        static_cast<PlayerActionExitFireState*>(entry.stateFactory().GetState(EActionState::ExitFire)));
}

}  // namespace

// --- the turn to the aim point ---

void PlayerActionAimRotate::Enter() {
    const ILocalPlayer* player = actor().mainPlayer();
    SetKeepTime(player != nullptr ? player->playerState().TurnToAimPosTime() : 0.0f);
    ResetBeginTime();
    // A gun that goes into its sight by itself counts as if aim had been asked for. The trigger
    // has to be set here, because PlayerActionPutUpGunState::Enter reads it to ask for the sight
    // mode.
    if (actor().isSpinerAutoEnterSight()) {
        triggers().aim = true;
    }
    // Written on each entry, true or false, so no value from an earlier turn is left. The raise
    // reads it to end in Aim instead of Fire.
    triggers().isChangingToSightAim = triggers().aim || actor().isSpinerAutoEnterSight();
}

void PlayerActionAimRotate::Process() {
    if (GetProcessValue() == 1.0f) {
        SwitchTo(EActionState::PutupGun);
    }
}

// --- raising the gun ---

void PlayerActionPutUpGunState::Enter() {
    // Exist reads this member, so a choice left from the previous raise must not survive into this
    // one.
    nextState = EActionState::None;
    SetKeepTime(action_gun::FireDelayTime(actor().currentWeaponData()));
    if (triggers().aim) {
        AskAimMode(actor(), data::EAimMode::SightMode);
    }
    // Guns that fire on release skip the delay here: their raise ends in Aim, not in a shot.
    if (!actor().isCurrentWeaponPressHoldReleaseFire()) {
        if (LocalWeaponModel* weapon = actor().currentWeapon()) {
            weapon->BeginDelay();
        }
    }
}

void PlayerActionPutUpGunState::Process() {
    // These states are asked for on every step, before the end of the raise is looked at, so any
    // of them can cut the raise short.
    nextState = entry().CheckEnterState({EActionState::Aim, EActionState::Drawout, EActionState::HoldSkill,
                                         EActionState::DetonateC4, EActionState::Reload, EActionState::Jump,
                                         EActionState::FreeFall});
    // With no interruption, both the time and isDone must be satisfied. A plain gun then goes on
    // to Fire; a gun that fires on release, or one changing to its sight, stops in Aim and waits
    // there.
    if (nextState == EActionState::None && IsProcessFinished() && isDone()) {
        if (actor().isCurrentWeaponPressHoldReleaseFire() || triggers().isChangingToSightAim) {
            nextState = EActionState::Aim;
        } else {
            nextState = EActionState::Fire;
        }
    }
    if (nextState != EActionState::None) {
        SwitchTo(nextState);
    }
}

void PlayerActionPutUpGunState::Exist() {
    // A gun that fires on release needs its held request only if it reaches Aim. When the raise is
    // cut short for another state, both requests are dropped so that they do not outlive it.
    if (actor().isCurrentWeaponPressHoldReleaseFire() && nextState != EActionState::Aim) {
        entry().TryHoldFire(false);
        entry().TryFire(false);
    }
    // The sight survives only a move to Aim with the aim trigger still set. With aim set and Fire
    // next, normal mode is asked for; with aim set and Aim next, nothing changes. While the riot
    // item is in use the mode is left alone.
    if (!entry().isUsingRiot() && (!triggers().aim || nextState != EActionState::Aim)) {
        AskAimMode(actor(), data::EAimMode::NormalMode);
    }
    PlayerActionTimeStateBase::Exist();
}

// --- the raised gun ---

void PlayerActionAim::Enter() {
    m_nextState = EActionState::None;
    if (action_gun::IsRpg(actor().currentWeaponData())) {
        if (LocalWeaponModel* weapon = actor().currentWeapon()) {
            weapon->BeginDelay();
        }
    }
}

void PlayerActionAim::Process() {
    m_nextState = entry().CheckEnterState({EActionState::Fire, EActionState::Idle, EActionState::HoldSkill,
                                           EActionState::ChargeSkill, EActionState::Drawout});
    if (m_nextState != EActionState::None) {
        SwitchTo(m_nextState);
    }
}

void PlayerActionAim::Exist() {
    // Going on to Fire keeps the gun up, so neither the mode nor the blend is touched;
    // PlayerActionFireState::Exist starts the blend when the shooting ends.
    if (m_nextState == EActionState::Fire) {
        return;
    }
    if (!triggers().aim && !entry().isUsingRiot()) {
        AskAimMode(actor(), data::EAimMode::NormalMode);
    }
    StartExitFire(entry());
}

// --- the shots ---

void PlayerActionFireState::Enter() {
    // False until the firing loop has made a pass. It is what grants a tap its one shot and what
    // lets Process move on to the KeepFire phase.
    m_fireOnece = false;
    m_fireSubState = EFireSubState::Firiing;
    m_nextState = EActionState::None;
    if (LocalWeaponModel* weapon = actor().currentWeapon()) {
        weapon->EnterFire();
    }
}

// The next state is stored before Exist runs, because Exist compares it with Aim. In the other
// order Exist would still see None and take a self-sighting gun out of its sight even on the way
// to Aim.
void PlayerActionFireState::EnterNextState(EActionState next) {
    m_nextState = next;
    Exist();
    entry().EnterState(next);
}

// Only these moves may break into the shooting at any step. Reload needs its trigger as well as
// the entry's consent; Chambering, Aim and Idle are left to Process, which tries them at its own
// points.
EActionState PlayerActionFireState::CheckInterrupState() {
    const EActionState next = entry().CheckEnterState({EActionState::Drawout, EActionState::HoldSkill,
                                                       EActionState::DetonateC4, EActionState::ChargeSkill});
    if (next != EActionState::None) {
        return next;
    }
    if (triggers().reloadTrigger && entry().CheckEnterState(EActionState::Reload)) {
        return EActionState::Reload;
    }
    return EActionState::None;
}

// A held trigger always allows a shot. Without it the first one is still allowed, so a tap
// released before the first step fires once; after that the answer is no, except for an auto
// sniper with its own flag still set.
bool PlayerActionFireState::playerCanFire() const {
    if (triggers().firingFlag) {
        return true;
    }
    if (IsAutoSniper(actor()) && m_fireOnece) {
        return triggers().autoSniperFringFlag;
    }
    return !m_fireOnece;
}

// Works in two phases. Firiing lets shots leave until the trigger is released or the magazine is
// empty; KeepFire then holds the gun for a short time before choosing where to go, or returns to
// Firiing if the trigger is pulled again. Interruptions are tested first in both.
void PlayerActionFireState::Process() {
    if (const EActionState interruption = CheckInterrupState(); interruption != EActionState::None) {
        EnterNextState(interruption);
        return;
    }
    const data::battle::GunData* gun = actor().currentWeaponData();
    if (m_fireSubState == EFireSubState::KeepFire) {
        if (triggers().firingFlag && !actor().magazineEmpty()) {
            m_fireSubState = EFireSubState::Firiing;
            // Clearing this makes the new burst count from its own first shot. The shot itself
            // leaves on the next step, since this one returns.
            m_fireOnece = false;
            return;
        }
        // With a keep time of 0.2 and firing ended at 10.0, steps before 10.2 return here. An auto
        // sniper uses 0 and so moves on at the first step after its shot.
        const float keep = IsAutoSniper(actor()) ? 0.0f : action_gun::FireReduceSpeedKeepTime2(gun);
        if (clock().realtime() - m_endFireTime < keep) {
            return;
        }
        // The order is the priority: the bolt or pump first, then the raised gun, then Idle. An
        // RPG is never sent to Aim from here. If all are refused, the state stays and asks again
        // on the next step.
        EActionState next = EActionState::None;
        if (entry().CheckEnterState(EActionState::Chambering)) {
            next = EActionState::Chambering;
        } else if (!action_gun::IsRpg(gun) && entry().CheckEnterState(EActionState::Aim)) {
            next = EActionState::Aim;
        } else if (entry().CheckEnterState(EActionState::Idle)) {
            next = EActionState::Idle;
        }
        if (next != EActionState::None) {
            EnterNextState(next);
        }
        return;
    }
    LocalWeaponModel* weapon = actor().currentWeapon();
    const bool autoSniper = IsAutoSniper(actor());
    const bool oneShot = action_gun::IsFireOneShot(gun);
    // More than one shot can leave in a step while canFire stays true. The conditions are tested
    // again before each pass, so a tap, with firingFlag off, ends after one: the first pass sets
    // m_fireOnece and playerCanFire then says no.
    for (int shots = 0; weapon != nullptr && shots < kMaxShotsPerStep && weapon->canFire() && playerCanFire();
         ++shots) {
        // Set for the pass, not for the shot: an auto sniper whose flag is off gets here without
        // firing.
        m_fireOnece = true;
        if (action_gun::IsRpg(gun)) {
            RPGFire();
        } else if (!autoSniper || triggers().autoSniperFringFlag) {
            Fire();
            triggers().autoSniperFringFlag = false;
        }
        if (autoSniper || oneShot) {
            break;
        }
    }
    // Nothing has left yet, for example because canFire is still false. The state stays in Firiing
    // and tries again on the next step.
    if (!m_fireOnece) {
        return;
    }
    // A one-shot gun gives up its fire requests after the shot, so holding the trigger does not
    // repeat it. This comes before the trigger is read again below.
    if (oneShot) {
        entry().TryHoldFire(false);
        entry().TryFire(false);
    }
    if (!triggers().firingFlag || actor().magazineEmpty()) {
        m_fireSubState = EFireSubState::KeepFire;
        // The trigger is still held and rounds remain, so a gun that has to work its bolt or pump
        // does so between shots; otherwise the next step carries on firing.
        m_endFireTime = clock().realtime();
    } else if (entry().CheckEnterState(EActionState::Chambering)) {
        EnterNextState(EActionState::Chambering);
    }
}

void PlayerActionFireState::Exist() {
    // This also lowers the sight on the way to Chambering. It comes back when Chambering leads to
    // AimRotate, whose Enter sets the aim trigger again for such a gun.
    if (m_nextState != EActionState::Aim && !entry().isUsingRiot() && actor().isSpinerAutoEnterSight()) {
        AskAimMode(actor(), data::EAimMode::NormalMode);
        entry().TryAim(false);
    }
    if (IsAutoSniper(actor())) {
        entry().TryFire(false);
    }
    // ExitDelay closes what Enter opened with EnterFire. The lowering blend starts for whichever
    // state follows, Aim included, but not without a gun.
    if (LocalWeaponModel* weapon = actor().currentWeapon()) {
        weapon->ExitDelay();
        StartExitFire(entry());
    }
}

// Runs in two passes over the shot's records. The first applies and reports the hits, after which
// the shot is counted and sent; the second only draws effects. A missing muzzle therefore costs
// the effects but not the hits.
void PlayerActionFireState::Fire() {
    ILocalPlayer* player = actor().mainPlayer();
    LocalWeaponModel* weapon = actor().currentWeapon();
    if (player == nullptr || weapon == nullptr) {
        return;
    }
    const data::battle::GunData* gun = actor().currentWeaponData();
    const engine::Vector3 headPos = player->GetHeadPosition();
    const AimShot shot = reports().FireBullet();
    const std::int32_t ownID = player->playerData() != nullptr ? player->playerData()->id : 0;
    for (int i = 0; i < shot.count; ++i) {
        const THitInfo& record = shot.records[static_cast<std::size_t>(i)];
        if (record.objectType == data::HitTypeEnum::player) {
            // The hit player gets the direction from the shooter's head, not from the muzzle. An
            // id that finds no player is skipped here, but its record is still reported below.
            if (IBattlePlayer* hit = reports().HitPlayer(record.hitObjectId)) {
                hit->BeHited(ownID, false, record.hitPart, (record.hitPos - headPos).normalized(),
                             action_gun::ReduceSpeed(gun), action_gun::PoundSpeed(gun),
                             action_gun::ReduceAccuracy(gun), record.hitPos, record.hitNormal,
                             data::HitTypeEnum::player);
            }
        }
        reports().ReportBullet(record);
    }
    weapon->FireOneShot(0);
    reports().ReportFiredOnce();
    reports().SendFire(weapon->gunID, shot, headPos);
    IPlayerDisplayObject* display = actor().displayObject();
    const std::optional<engine::Vector3> muzzle =
        display != nullptr ? display->slots().FirePointPosition() : std::nullopt;
    if (!muzzle) {
        return;
    }
    const IPlayerEffects* effects = player->battlePlayer().effects();
    const bool sniper = action_gun::WeaponType(gun) == action_gun::kSniper;
    const data::PlayerData* own = player->playerData();
    for (int i = 0; i < shot.count; ++i) {
        const THitInfo& record = shot.records[static_cast<std::size_t>(i)];
        // The distance runs from the muzzle to the hit: at 4.9 there is no line, at 5 there is
        // one.
        if (sniper && (*muzzle - record.hitPos).magnitude() >= kSniperWarningLineMinDistance && effects) {
            PlayerEffectRequest line;
            line.id = kSniperWarningLineEffectID;
            line.position = engine::Vector3::zero();
            line.forward = engine::Vector3::forward();
            // Start and end are captured by value, so the callback does not depend on the loop's
            // locals. The effects object is held by bare pointer and must still exist when the
            // callback runs.
            line.onPlayed = [effects, start = *muzzle, end = record.hitPos](engine::GameObject* object) {
                if (object != nullptr) {
                    effects->InitSniperWarning(*object, start, end, kSniperWarningLineDuration, false);
                }
            };
            effects->Play(line);
        }
        if (effects) {
            effects->BulletTrail(*muzzle, record.hitPos, true);
        }
        // Decals are for the world only: a record that hit nothing or belongs to a player entity
        // leaves none, though it still gets its trail.
        const bool hitPlayer = reports().IsPlayerEntity(record.hitObjectId);
        if (!hitPlayer && record.objectType != data::HitTypeEnum::hitNone && effects) {
            PlayerEffectRequest decal;
            decal.id = own != nullptr && own->isUsingGasBullet ? kGasBulletDecalEffectID
                                                               : action_gun::ShellDecalParticle(gun);
            // Lifted slightly off the surface so the two do not flicker through each other: on a
            // floor at height 0 with its normal pointing up, the decal sits at 0.01.
            decal.position = record.hitPos + record.hitNormal * 0.01f;
            decal.forward = record.hitNormal;
            // An id of 0 or less means there is no decal to play.
            if (decal.id > 0) {
                effects->Play(decal);
            }
        }
    }
}

// An RPG shot has no hit records and does not go through SendFire. It creates a shell among the
// summoned items under a new uid, and only the gun's own count and the fired-once report match
// Fire.
void PlayerActionFireState::RPGFire() {
    ILocalPlayer* player = actor().mainPlayer();
    LocalWeaponModel* weapon = actor().currentWeapon();
    if (player == nullptr || weapon == nullptr) {
        return;
    }
    player->battlePlayer().summonedItems().InstantiateRpgShell(
        reports().serverTime(), weapon->gunID, skills().generateMotionItemUID(),
        engine::Quaternion::identity(), engine::Vector3::zero(), engine::Vector3::zero(),
        data::battle::EMotionType::straight);
    weapon->FireOneShot(0);
    reports().ReportFiredOnce();
}

// --- the blend after the gun is lowered ---

void PlayerActionExitFireState::Process() {
    if (IsProcessFinished() && isDone()) {
        entry().SetSecondState(nullptr);
    }
}

// --- the bolt or pump ---

void PlayerActionChamBeringState::Enter() {
    const data::battle::GunData* gun = actor().currentWeaponData();
    const std::int32_t type = action_gun::WeaponType(gun);
    // Other guns still wait out this state, just without the animation.
    if (action_gun::IsSpiner(gun) || type == action_gun::kShotgun) {
        if (IPlayerDisplayObject* display = actor().displayObject()) {
            display->drive().PlayChambering(action_gun::FireCdTime(gun));
        }
    }
}

void PlayerActionChamBeringState::Process() {
    const data::battle::GunData* gun = actor().currentWeaponData();
    // Worked out again on each step from the gun now in hand. A cool-down of 1.2 with a keep time
    // of 0.3 leaves 0.9 to wait; 0.3 with 0.5 would be negative and becomes 0.
    SetKeepTime(std::max(0.0f, action_gun::FireCdTime(gun) - action_gun::FireReduceSpeedKeepTime(gun)));
    EActionState next =
        entry().CheckEnterState({EActionState::HoldSkill, EActionState::DetonateC4, EActionState::Drawout});
    if (next == EActionState::None && IsProcessFinished()) {
        const LocalWeaponModel* weapon = actor().currentWeapon();
        const bool reserveLeft = weapon != nullptr && !weapon->isBulletEmpty();
        // With an empty magazine and rounds in reserve only Reload is tried. If it is refused the
        // state stays and asks again, without falling through to AimRotate or Idle.
        if (actor().magazineEmpty() && reserveLeft) {
            if (entry().CheckEnterState(EActionState::Reload)) {
                next = EActionState::Reload;
            }
        } else if (entry().CheckEnterState(EActionState::AimRotate)) {
            next = EActionState::AimRotate;
        } else if (entry().CheckEnterState(EActionState::Idle)) {
            next = EActionState::Idle;
        }
    }
    if (next != EActionState::None) {
        SwitchTo(next);
    }
}

}  // namespace kestrow::battle
