/*
 * Drives the body of a remote player from move frames and battle messages. OnMoveSync queues
 * frames in the mover and UpdateNetMove advances it. UpdateState takes a pair of frames, runs the
 * action handlers, moves the transform and then hands the gathered animation state to the display.
 * Handlers with a stored flag compare it with the frame's, so that a clip starts on the change and
 * not on each update. Shots, hits, death and revival have their own methods, which share the
 * flags, the fire time and the display with the handlers. The handlers rely on UpdateState to test
 * that a display exists.
 */
#include "battle/player/NetPlayerCtrl.h"

#include <algorithm>
#include <cmath>

#include "app/util/Utility.h"

#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "framework/log/LogComponent.h"

namespace kestrow::battle {

namespace {

// An effect at a world position facing `forward`, kept its own time.
PlayerEffectRequest NetEffectAt(int id, const engine::Vector3& position, const engine::Vector3& forward) {
    PlayerEffectRequest effect;
    effect.id = id;
    effect.position = position;
    effect.forward = forward;
    return effect;
}

// The server's points reach transforms and effects only when finite.
bool NetFinite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// A player without data counts as dead, so UpdateState and OnDisplayInBattleEndView stop early for
// it.
bool NetPlayerCtrl::IsDead() const {
    const auto* own = playerData();
    return own == nullptr || !own->isAlive();
}

void NetPlayerCtrl::Instantiate(int clientID, const PlayerResources& allRes,
                                std::function<void(int)> callBack) {
    // A player whose data went meanwhile is not reported.
    auto wrapped = [this, callBack = std::move(callBack)](int id) {
        // Looked up when the callback runs, not when it is wrapped, so an expired registry also
        // silences the report. An empty callBack is allowed.
        auto registry = services().playerData.lock();
        if (callBack && registry && registry->GetPlayerData(id) != nullptr) {
            callBack(id);
        }
    };
    // Created before the base starts its work, because OnMoveSync drops frames while there is no
    // mover.
    m_netPlayerMove = std::make_unique<NetPlayerMove>(*this);
    PlayerCtrlBase::Instantiate(clientID, allRes, wrapped);
}

void NetPlayerCtrl::OnUpdate() {
    // Stands before the data test, so a vanishing body goes on vanishing even when the player's
    // data is gone.
    Hits().StepBodyVanish(engine::Time::deltaTime());
    PlayerCtrlBase::OnUpdate();
    auto* own = playerData();
    if (own == nullptr) {
        return;
    }
    // The line runs from the camera to the head and tests only what the environment mask lets in.
    // Without a camera position the former answer stays.
    if (services().camera) {
        if (auto camera = services().camera->Position()) {
            engine::physics::RaycastHit hit;
            own->isBlockedByCamera =
                engine::physics::Physics::Linecast(*camera, GetHeadPosition(), hit, kEnvironmentMask);
        }
    }
    if (m_playerDisplayObject && services().world) {
        if (auto main = services().world->MainPlayerPosition()) {
            // Only height above the main player takes the shadow away. A player far below keeps
            // it, because the difference is then negative.
            m_playerDisplayObject->rig().SetCastShadow(transform().position().y - main->y <= kShadowHeight);
        }
    }
}

void NetPlayerCtrl::OnMoveSync(const PlayerMoveFrame& playerFrame) {
    if (!m_netPlayerMove) {
        return;
    }
    m_netPlayerMove->addMoveFrame(playerFrame);
    // A stale or dropped frame says nothing about the skill in use.
    const std::size_t count = m_netPlayerMove->frameCount();
    // The id of the newest queued frame tells whether the mover took this frame in as its latest.
    if (count > 0 && m_netPlayerMove->frameAt(count - 1).clientFrameId == playerFrame.clientFrameId) {
        m_lastFrameUsingSkill = playerFrame.isUsingSkill();
    }
}

void NetPlayerCtrl::UpdateNetMove(float deltaTime) {
    if (m_netPlayerMove) {
        m_netPlayerMove->updateFrame(deltaTime);
    }
}

void NetPlayerCtrl::FreezeMotion(bool isFreezed) {
    if (auto* own = playerData()) {
        own->freezeMotion = isFreezed;
    }
}

// The skill and slot ids are taken first because the handlers look up items and clips by them. The
// handlers run before UpdateDisplay, which passes on the animation state they have changed.
void NetPlayerCtrl::UpdateState(bool init, const PlayerMoveFrame& last, PlayerMoveFrame& next, float fraction,
                                float t) {
    // A dead body gets no handlers and no movement, so nothing from a late frame plays over the
    // death animation.
    if (!isInit() || IsDead() || services().battle.BattleEnded()) {
        return;
    }
    // Keeps the former skill for one more update, because the frame that ends a skill fire may
    // already name another skill. Ids 7 and then 0 leave 7 here and 0 as current; a further 0
    // makes both 0.
    m_lastUsedSkill = m_currentUsingSkill;
    m_currentUsingSkill = next.currentUsingSkill;
    m_currentUsingSlot = next.currentUsingSlot;
    if (m_playerDisplayObject) {
        ApplyActions(next);
    }
    // With init the body is put straight onto the `last` frame, with no walking or velocity.
    if (init) {
        SetMove(last);
    } else {
        UpdateMove(last, next, fraction, t);
    }
    if (m_playerDisplayObject) {
        UpdateDisplay(next);
    }
}

// The order matters. When a pre-cast goes straight into a cast, OnPreCastSkill brings the gun back
// first, and OnCastSkill then shows the item and plays its clip. The other way round, the
// PlayCancelSkill in ChangeGun would come after the cast clip.
const NetPlayerCtrl::Handler NetPlayerCtrl::kActionHandlers[] = {
    &NetPlayerCtrl::OnIdle,         &NetPlayerCtrl::OnReload,
    &NetPlayerCtrl::OnReloadBegin,  &NetPlayerCtrl::OnReloadNormal,
    &NetPlayerCtrl::OnReloadEnd,    &NetPlayerCtrl::OnRush,
    &NetPlayerCtrl::OnSquat,        &NetPlayerCtrl::OnRoll,
    &NetPlayerCtrl::OnSpeedVault,   &NetPlayerCtrl::OnJump,
    &NetPlayerCtrl::OnPreCastSkill, &NetPlayerCtrl::OnHoldSkill,
    &NetPlayerCtrl::OnCastSkill,    &NetPlayerCtrl::OnPressRemoteControl,
    &NetPlayerCtrl::OnPreCastRiot,  &NetPlayerCtrl::OnHoldRiot,
    &NetPlayerCtrl::OnDropRiot,     &NetPlayerCtrl::OnSkillFire,
    &NetPlayerCtrl::OnAimMode,      &NetPlayerCtrl::OnSaving,
    &NetPlayerCtrl::OnExecute,      &NetPlayerCtrl::OnAssault,
    &NetPlayerCtrl::OnStagger,
};

void NetPlayerCtrl::ApplyActions(const PlayerMoveFrame& frame) {
    for (Handler handler : kActionHandlers) {
        (this->*handler)(frame);
    }
    // Runs after OnAimMode has judged the old fire time, so a frame with this flag ends the update
    // in sight mode even if the hold time had run out.
    if (frame.EnterAimMode()) {
        m_stateForAnimation.aimMode = data::EAimMode::SightMode;
        m_lastFireTime = engine::Time::time();
    }
    // IK is off while a skill is in use. The flag comes from the newest queued frame, which can be
    // ahead of the frame shown here.
    m_playerDisplayObject->drive().SetNeedHandleIK(!m_lastFrameUsingSkill);
}

// Fills in the rest of the animation state; its aimMode was settled in ApplyActions. The display
// gets the state before its own update runs.
void NetPlayerCtrl::UpdateDisplay(const PlayerMoveFrame& frame) {
    m_stateForAnimation.lastMoveSpeed = frame.lastMoveSpeed;
    m_stateForAnimation.nextMoveDirectionType = static_cast<int>(frame.nextMoveDirectionType);
    m_stateForAnimation.holdShield = frame.IsHoldRiot() ? 1 : 0;
    m_stateForAnimation.sheldAim = 0;
    m_stateForAnimation.isRotating = isRotating();
    m_playerDisplayObject->drive().SetPlayerState(m_stateForAnimation);
    m_playerDisplayObject->Update();
}

// --- helpers of the handlers ---

void NetPlayerCtrl::RestoreHeldGun() {
    // An id of -1 means no gun in use, and the last used one is taken instead: (-1, 12) brings
    // back 12, (7, 12) brings back 7. ChangeGun also cancels the skill animation.
    if (const auto* own = playerData()) {
        ChangeGun(own->currentUseGunID != -1 ? own->currentUseGunID : own->lastUsedGunID);
    }
}

// The caller must have tested the display. Without data or a matching slot nothing is shown.
void NetPlayerCtrl::ShowSlotItem() {
    const auto* own = playerData();
    if (const auto* slot = own != nullptr ? own->GetSlotInfo(m_currentUsingSlot) : nullptr) {
        m_playerDisplayObject->slots().ShowItem(slot->modelSlot());
    }
}

void NetPlayerCtrl::HideCurrentWeaponModel() {
    if (WeaponBehaviour* weapon = currentWeapon()) {
        weapon->ShowWeaponRender(false);
    }
}

std::optional<SkillLook> NetPlayerCtrl::CurrentSkill() const {
    return services().tables ? services().tables->Skill(m_currentUsingSkill) : std::nullopt;
}

// Judges by the gun id in the battle data, not by the weapon model in hand. Missing data or tables
// give false.
bool NetPlayerCtrl::IsCurrentGunSniper() const {
    const auto* own = playerData();
    if (own == nullptr || !services().tables) {
        return false;
    }
    const int type = services().tables->WeaponType(own->currentUseGunID);
    return type == kSniperWeaponType || type == kAutoSniperWeaponType;
}

bool NetPlayerCtrl::IsFriendOfMainPlayer() const {
    const auto* main = MainPlayerData();
    return main != nullptr && data && main->camp() == data->camp();
}

// The precondition text picks the clip, and its case matters. Hunt and hook have clips of their
// own, and any other text plays the cast clip of the skill id. The hook is switched on here, and
// OnCastSkill switches it off when a frame has no cast.
void NetPlayerCtrl::PlayCast(const SkillLook& skill) {
    if (skill.precondition == "Hunt") {
        m_playerDisplayObject->drive().PlayHunt();
    } else if (skill.precondition == "hook") {
        m_playerDisplayObject->drive().PlayHook(true);
    } else {
        m_playerDisplayObject->drive().PlayCastSkill(skill.id, skill.buttonType == 1,
                                                     skill.castAnimationTime);
    }
}

// --- the action handlers ---

void NetPlayerCtrl::OnIdle(const PlayerMoveFrame& frame) {
    const bool idle = frame.isIdle();
    // Only the change into idle sets the time, so a long idle keeps the moment it began.
    if (idle && !m_isIdle) {
        SetEnterRedyForBattleTime(engine::Time::time());
    }
    m_isIdle = idle;
}

void NetPlayerCtrl::OnReload(const PlayerMoveFrame& frame) {
    // This comparison recurs in the handlers below: flags 0, 1, 1, 0, 1 start the clip twice, at
    // the second and fifth update. The flag must be stored on each call, or a later start would be
    // missed.
    const bool on = frame.IsReload();
    if (on && !m_reload) {
        m_playerDisplayObject->drive().PlayReload(-1);
    }
    m_reload = on;
}

void NetPlayerCtrl::OnReloadBegin(const PlayerMoveFrame& frame) {
    const bool on = frame.IsReloadBegin();
    if (on && !m_reloadBegin) {
        m_playerDisplayObject->drive().PlayStepReloadBegin(-1);
    }
    m_reloadBegin = on;
}

void NetPlayerCtrl::OnReloadNormal(const PlayerMoveFrame& frame) {
    const float now = engine::Time::time();
    if (!frame.IsReloadNormal()) {
        // Outside the phase the start time moves along with the clock, so the duration counts from
        // the last update before the phase began.
        m_reloadNormalBeginTime = now;
        m_reloadNormal = false;
        return;
    }
    if (!m_reloadNormal) {
        m_playerDisplayObject->drive().PlayStepReloadNormal(-1);
        m_reloadNormal = true;
    }
    // A step held longer than one reload plays again on the next update.
    if (now - m_reloadNormalBeginTime > kReloadNormalDuration) {
        m_reloadNormalBeginTime = now;
        m_reloadNormal = false;
    }
}

void NetPlayerCtrl::OnReloadEnd(const PlayerMoveFrame& frame) {
    const bool on = frame.IsReloadEnd();
    if (on && !m_reloadEnd) {
        m_playerDisplayObject->drive().PlayStepReloadEnd(-1);
    }
    m_reloadEnd = on;
}

void NetPlayerCtrl::OnRush(const PlayerMoveFrame& frame) {
    const bool on = frame.IsRush();
    // Plays on both changes, since the rush has to be ended as well as started.
    if (on != m_isRush) {
        m_playerDisplayObject->drive().PlayRush(on);
    }
    m_isRush = on;
}

void NetPlayerCtrl::OnSquat(const PlayerMoveFrame& frame) {
    m_isSquat = frame.IsSquat();
    m_playerDisplayObject->drive().SetIsSquat(m_isSquat);
}

void NetPlayerCtrl::OnRoll(const PlayerMoveFrame& frame) {
    const bool on = frame.IsRoll();
    // The roll state is sent on each update, while the clip below plays only at the start.
    m_playerDisplayObject->drive().SetIsRoll(on);
    if (on && !m_isRoll) {
        m_playerDisplayObject->drive().PlayRoll();
    }
    m_isRoll = on;
}

void NetPlayerCtrl::OnSpeedVault(const PlayerMoveFrame& frame) {
    const bool on = frame.IsSpeedVault();
    if (on && !m_speedVault) {
        m_playerDisplayObject->drive().PlaySpeedVault(-1, 0);
    }
    m_speedVault = on;
}

void NetPlayerCtrl::OnJump(const PlayerMoveFrame& frame) {
    const bool jump = frame.IsJump();
    const bool falling = frame.IsFreeFall();
    const bool falling2 = frame.IsFreeFall2();
    // At most one branch runs: the start of a jump goes before a landing, and a landing before a
    // fall.
    if (jump && !m_jump) {
        m_playerDisplayObject->drive().PlayJump(-1);
        m_playerDisplayObject->drive().PlayJumpSound();
    } else if ((m_falling && !falling) || (m_jump && !jump)) {
        m_playerDisplayObject->drive().PlayLand(-1);
        m_playerDisplayObject->drive().PlayLandSound();
    } else if (falling) {
        // The second kind of fall can take over in mid-air because it is compared with its own
        // flag. The first kind starts only when no fall was on, so going back from the second to
        // the first plays nothing.
        if (falling2 && !m_falling2) {
            m_playerDisplayObject->drive().PlayFreeFall(2, -1);
        } else if (!falling2 && !m_falling) {
            m_playerDisplayObject->drive().PlayFreeFall(1, -1);
        }
    }
    // Stored after all the comparisons, since the branches above read the former values of several
    // flags.
    m_jump = jump;
    m_falling = falling;
    m_falling2 = falling2;
}

void NetPlayerCtrl::OnPreCastSkill(const PlayerMoveFrame& frame) {
    if (m_currentUsingSkill == 0) {
        return;
    }
    if (!frame.IsPreCastSkill()) {
        // A pre-cast that goes on into a hold keeps the item in hand; ending in any other way
        // brings the gun back.
        if (m_preCastSkill && !frame.isHoldSkill()) {
            RestoreHeldGun();
        }
        m_preCastSkill = false;
        return;
    }
    if (m_preCastSkill) {
        return;
    }
    // This part runs once per pre-cast. The gun's model is hidden first, so that it is not seen
    // together with the slot item.
    HideCurrentWeaponModel();
    m_preCastSkill = true;
    const auto skill = CurrentSkill();
    if (skill && skill->hasItem) {
        ShowSlotItem();
    }
    m_playerDisplayObject->drive().PlayPreCastSkill(m_currentUsingSkill,
                                                    skill ? skill->preCastAnimationTime : -1, true);
}

void NetPlayerCtrl::OnHoldSkill(const PlayerMoveFrame& frame) {
    if (!frame.isHoldSkill()) {
        // A hold that leads into a cast leaves the gun away, and OnCastSkill brings it back when
        // the cast ends.
        if (m_holdSkill && !frame.IsCastSkill()) {
            RestoreHeldGun();
        }
        m_holdSkill = false;
        return;
    }
    if (m_holdSkill) {
        return;
    }
    m_holdSkill = true;
    // The text "null" marks a skill without a model. A skill missing from the tables still shows
    // its slot's item here, whereas OnCastSkill shows nothing for it.
    if (const auto skill = CurrentSkill(); !skill || skill->modelPath != "null") {
        ShowSlotItem();
    }
    m_playerDisplayObject->drive().PlayHoldSkill(m_currentUsingSkill);
}

void NetPlayerCtrl::OnCastSkill(const PlayerMoveFrame& frame) {
    if (!frame.IsCastSkill()) {
        m_playerDisplayObject->drive().PlayHook(false);
        if (m_castSkill) {
            RestoreHeldGun();
        }
        m_castSkill = false;
        return;
    }
    if (m_castSkill) {
        return;
    }
    // Set before the lookup, so a skill missing from the tables is looked up once per cast and not
    // on each update.
    m_castSkill = true;
    const auto skill = CurrentSkill();
    if (!skill) {
        return;
    }
    if (skill->modelPath != "null") {
        ShowSlotItem();
    }
    PlayCast(*skill);
}

void NetPlayerCtrl::OnPressRemoteControl(const PlayerMoveFrame& frame) {
    // The remote control shows on its summoned object: the body plays no clip of its own for it.
    const bool on = frame.IsPressC4Control();
    // Only the end of the press needs work, which is to take the gun out again.
    if (!on && m_pressC4Control) {
        RestoreHeldGun();
    }
    m_pressC4Control = on;
}

void NetPlayerCtrl::OnPreCastRiot(const PlayerMoveFrame& frame) {
    const bool on = frame.IsPreCastRiot();
    // Unlike OnPreCastSkill, this neither hides the gun nor shows an item. The flag stored below
    // is also read by ChangeGun, which then leaves out the timed draw.
    if (on && !m_preCastRiot) {
        const auto skill = CurrentSkill();
        m_playerDisplayObject->drive().PlayPreCastSkill(m_currentUsingSkill,
                                                        skill ? skill->preCastAnimationTime : -1, true);
    }
    m_preCastRiot = on;
}

void NetPlayerCtrl::OnHoldRiot(const PlayerMoveFrame& frame) {
    const bool on = frame.IsHoldRiot();
    if (on && !m_holdRiot) {
        m_playerDisplayObject->drive().PlayHoldSkill(m_currentUsingSkill);
    }
    m_holdRiot = on;
}

void NetPlayerCtrl::OnDropRiot(const PlayerMoveFrame& frame) {
    const bool on = frame.IsDropRiot();
    if (on && !m_dropRiot) {
        const auto skill = CurrentSkill();
        m_playerDisplayObject->drive().PlayCastSkill(m_currentUsingSkill, false,
                                                     skill ? skill->castAnimationTime : -1);
    }
    m_dropRiot = on;
}

void NetPlayerCtrl::OnSkillFire(const PlayerMoveFrame& frame) {
    if (!frame.isSkillFire()) {
        const auto last = services().tables ? services().tables->Skill(m_lastUsedSkill) : std::nullopt;
        if (!last) {
            return;
        }
        // Mirrors the start below: only a skill with a model had hidden the gun, so only then is
        // it brought back.
        if (m_SkillFire && last->modelPath != "null") {
            RestoreHeldGun();
        }
        m_SkillFire = false;
        return;
    }
    if (m_SkillFire) {
        return;
    }
    const auto skill = CurrentSkill();
    if (!skill) {
        return;
    }
    // Set only once the skill is found, so a failed lookup is tried again on the next update.
    m_SkillFire = true;
    if (skill->modelPath != "null") {
        HideCurrentWeaponModel();
        ShowSlotItem();
    }
    PlayCast(*skill);
}

void NetPlayerCtrl::OnAimMode(const PlayerMoveFrame& frame) {
    // Sight mode ends by time. Shots and frames with the EnterAimMode flag renew m_lastFireTime,
    // and normal mode returns once more than kSightHoldTime has passed since.
    if (engine::Time::time() - m_lastFireTime > kSightHoldTime) {
        m_stateForAnimation.aimMode = data::EAimMode::NormalMode;
    }
    auto* own = playerData();
    if (own == nullptr) {
        return;
    }
    // With a sniper gun a recent shot overrules the frame: the player stays in sight mode even
    // when IsZoomIn is false. With other guns the zoom flag alone decides.
    if (IsCurrentGunSniper() && m_stateForAnimation.aimMode == data::EAimMode::SightMode) {
        own->aimMode = data::EAimMode::SightMode;
    } else {
        own->aimMode = frame.IsZoomIn() ? data::EAimMode::SightMode : data::EAimMode::NormalMode;
    }
    // Robots use the angle that FireSync worked out; for other players the frame carries it.
    m_playerDisplayObject->drive().SetAimDirection(own->isRobot() ? m_aimDirectionForAnimationForRobot
                                                                  : frame.aimDirectionForAnimation);
}

void NetPlayerCtrl::OnSaving(const PlayerMoveFrame& frame) {
    const bool on = frame.IsPlaySaving();
    if (on && !m_isPlaySaving) {
        m_playerDisplayObject->drive().PlaySaving();
    }
    m_isPlaySaving = on;
}

void NetPlayerCtrl::OnExecute(const PlayerMoveFrame& frame) {
    const bool on = frame.IsExecute();
    if (on && !m_isPlayExecute) {
        m_playerDisplayObject->drive().PlayExecute();
    }
    m_isPlayExecute = on;
}

void NetPlayerCtrl::OnAssault(const PlayerMoveFrame& frame) {
    const bool on = frame.isAssault();
    // Switching off is repeated on each update without the flag, while switching on happens once
    // per assault.
    if (!on) {
        m_playerDisplayObject->drive().PlayAssault(false);
    } else if (!m_isAssault) {
        m_playerDisplayObject->drive().PlayAssault(true);
    }
    m_isAssault = on;
}

void NetPlayerCtrl::OnStagger(const PlayerMoveFrame& frame) {
    if (!frame.isStagger()) {
        m_playerDisplayObject->drive().PlayStagger(false);
        return;
    }
    auto* own = playerData();
    // Each stagger played uses up one of the count. With 2 left and the flag held, two updates
    // play it and the third does nothing.
    if (own == nullptr || own->stagger_Num < 1) {
        return;
    }
    if (m_playerDisplayObject->drive().IsStagger()) {
        m_playerDisplayObject->drive().TriggerStaggerAgain();
    } else {
        m_playerDisplayObject->drive().PlayStagger(true);
    }
    own->stagger_Num = std::max(0, own->stagger_Num - 1);
}

// Not one of the table's handlers, so it tests the display itself. The flag is stored even without
// a display, and a melee that began then does not start its clip later.
void NetPlayerCtrl::OnMelee(bool melee) {
    if (m_playerDisplayObject && melee && !m_melee) {
        m_playerDisplayObject->drive().PlayMelee(-1);
        m_playerDisplayObject->drive().PlayMeleeSound();
    }
    m_melee = melee;
}

void NetPlayerCtrl::SetMove(const PlayerMoveFrame& frame) {
    // Without a position the body stays where it is and only turns.
    if (!frame.hasPosition) {
        transform().SetRotation(frame.rotation);
        return;
    }
    transform().SetPositionAndRotation(frame.position, frame.rotation);
}

void NetPlayerCtrl::UpdateMove(const PlayerMoveFrame& last, PlayerMoveFrame& next, float fraction, float t) {
    // A frame without a position moves nobody: only the rotation follows.
    if (!last.hasPosition || !next.hasPosition) {
        transform().SetRotation(engine::Quaternion::Slerp(transform().rotation(), next.rotation,
                                                          std::clamp(fraction, 0.0f, 1.0f)));
        return;
    }
    const float span = next.serverTime - last.serverTime;
    // With x going from 2 to 4, a fraction of 0.25 aims at 2.5. The fraction is not clamped here
    // as it is for the rotation, so a value above 1 aims past the next frame.
    const engine::Vector3 target = last.position + (next.position - last.position) * fraction;
    // Frames with almost the same time would divide by nearly zero, so the former speeds stay. The
    // run speed leaves out the height and counts x and z only.
    if (span > 0.001f) {
        m_lastFrameMoveSpeed = (next.position - last.position) / span;
        m_aniRunSpeed = std::sqrt(m_lastFrameMoveSpeed.x * m_lastFrameMoveSpeed.x +
                                  m_lastFrameMoveSpeed.z * m_lastFrameMoveSpeed.z);
    }
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 current = transform().position();
    const engine::Vector3 delta = target - current;
    // The step is limited to walking speed and cut to the distance left, so it does not overshoot:
    // with 0.05 to go and a step of 0.1, the body moves 0.05.
    engine::Vector3 step = delta.normalized() * (kWalkSpeed * dt);
    if (step.magnitude() > delta.magnitude()) {
        step = delta;
    }
    const engine::Vector3 newPosition = current + step;
    // Too far away to walk, the body jumps to the next frame at once. This returns before the
    // display velocity is worked out, so that keeps its former value.
    if (delta.magnitude() > kSnapDistance) {
        SetMove(next);
        return;
    }
    engine::Vector3 velocity = engine::Vector3::zero();
    // Takes the first source that fits: the speed between the frames, the step just computed, or
    // the last velocity while kVelocityHoldTime lasts. One unit in 0.1 seconds gives 10. When none
    // fits, the velocity is zero.
    if (span > 0.01f) {
        velocity = (next.position - last.position) / span;
    } else if (last.serverTime != m_lastFrameTime || (newPosition - current).sqrMagnitude() > 0.001f) {
        velocity = dt > 0 ? (newPosition - current) / dt : engine::Vector3::zero();
    } else if (t - m_lastFrameTime <= kVelocityHoldTime) {
        velocity = m_lastFrameVeocity;
    }
    m_lastFrameTime = last.serverTime;
    m_lastFrameVeocity = velocity;
    const auto* own = playerData();
    // Only the animation sees a hooked or stunned player as standing; the position below still
    // follows the frames.
    m_displayVelocity =
        next.isHooked() || (own != nullptr && own->isStun) ? engine::Vector3::zero() : velocity;
    if (m_playerDisplayObject) {
        m_playerDisplayObject->drive().SetVelocity(m_displayVelocity);
    }
    // Outside a vault, an offset of 0.00001 or less leaves the position alone. The rotation is
    // applied either way.
    const bool applyPosition = next.IsSpeedVault() || (delta.magnitude() > 0.00001f && !IsDead());
    const engine::Quaternion rotation =
        engine::Quaternion::Slerp(transform().rotation(), next.rotation, std::clamp(fraction, 0.0f, 1.0f));
    if (applyPosition) {
        transform().SetPositionAndRotation(newPosition, rotation);
    } else {
        transform().SetRotation(rotation);
    }
}

void NetPlayerCtrl::ChangeGun(int weaponKey) {
    PlayerCtrlBase::ChangeGun(weaponKey);
    if (m_playerDisplayObject) {
        m_playerDisplayObject->drive().PlayCancelSkill();
    }
    auto* own = playerData();
    if (own != nullptr) {
        own->ChangeGun(weaponKey);
    }
    if (WeaponBehaviour* weapon = currentWeapon()) {
        weapon->TakeOut();
    }
    if (m_playerDisplayObject) {
        m_playerDisplayObject->slots().ChangeAnimation(weaponKey, -1, true, true);
    }
    const auto* gun = own != nullptr ? own->GetWeaponData(own->currentUseGunID) : nullptr;
    WeaponBehaviour* weapon = currentWeapon();
    const bool skillGun = gun != nullptr && gun->weaponCreateType() == data::WeaponCreateType::skill;
    // The timed draw is left out for a gun created by a skill, during a riot pre-cast or hold, and
    // after the battle has ended.
    if (gun != nullptr && weapon != nullptr && !skillGun && !m_preCastRiot && !m_holdRiot &&
        !services().battle.BattleEnded()) {
        weapon->TakeOut(PlayerConfig::drawnOutTime);
    }
}

void NetPlayerCtrl::BeHited(int hurtFromId, bool isHitShield, EHitPart hurtPart,
                            const engine::Vector3& fireDir, float reduceSpeed, float poundSpeed,
                            float reduceAccuracy, const engine::Vector3& hitPos,
                            const engine::Vector3& hitNormal, HitTypeEnum hitSourceType) {
    auto registry = services().playerData.lock();
    const data::PlayerDataFace* source = registry ? registry->GetPlayerData(hurtFromId) : nullptr;
    // A hit from the player's own camp is dropped whole, with neither an effect nor the base
    // handling. A source that is no longer registered passes this test.
    if (source != nullptr && data && source->camp() == data->camp()) {
        return;
    }
    if (services().effects) {
        PlayerEffectRequest effect;
        if (services().enableShield && isHitShield) {
            effect.id = IsFriendOfMainPlayer() ? kFriendShieldHitEffectID : kEnemyShieldHitEffectID;
            effect.root = &transform();
            // The shield effect hangs on the body, so its position is in the body's local space,
            // 0.4 back along the shot from the hit point. The hurt effect below stays in world
            // space instead.
            effect.position = transform().InverseTransformPoint(hitPos - fireDir * 0.4f);
            effect.forward = -fireDir;
        } else {
            effect.id = kHurtEffectID;
            effect.position = hitPos + hitNormal * services().hurtEffectOffset;
            effect.forward = hitNormal;
            effect.keepTime = kHurtEffectKeepTime;
        }
        services().effects->Play(effect);
    }
    PlayerCtrlBase::BeHited(hurtFromId, isHitShield, hurtPart, fireDir, reduceSpeed, poundSpeed,
                            reduceAccuracy, hitPos, hitNormal, hitSourceType);
}

void NetPlayerCtrl::BeDead(KillType killType, KillWay killWay, const engine::Vector3& fireDir,
                           const PlayerCtrlBase* firePlayer, const engine::Vector3& firePos,
                           float repulseRatio, int summonedID, int useItemID) {
    if (!IsTeachBattleOver(services().battle)) {
        Hits().StartBodyVanish();
    }
    // Its shots still queued are shown before it falls.
    if (services().world && data) {
        services().world->PlayBufferedFire(data->id);
    }
    if (m_playerDisplayObject) {
        const auto* own = playerData();
        // The push of the death is scaled by maximum health: a ratio of 50 at 100 health gives
        // 0.5. The 1 stands in for missing data or a maximum of zero or less, which could not be
        // divided by.
        const float maxHp = own != nullptr && own->maxHP() > 0 ? own->maxHP() : 1.0f;
        m_playerDisplayObject->drive().PlayDie(true, fireDir, static_cast<int>(killType),
                                               repulseRatio / maxHp);
        m_playerDisplayObject->effects().StopAllBuffEffect();
        m_playerDisplayObject->drive().PlayDeathSound();
    }
    // Shots pass through the body.
    if (auto* capsule = gameObject().GetComponent<engine::physics::CapsuleCollider>()) {
        capsule->SetEnabled(false);
    }
    // Queued frames belong to the life that has ended. Revive clears the queue again, for frames
    // that came in while the player was dead.
    if (m_netPlayerMove) {
        m_netPlayerMove->ClearFrame();
    }
    PlayerCtrlBase::BeDead(killType, killWay, fireDir, firePlayer, firePos, repulseRatio, summonedID,
                           useItemID);
}

void NetPlayerCtrl::Revive(const ::message::SCP_PlayerRevive& msg) {
    if (!isInit()) {
        return;
    }
    if (m_netPlayerMove) {
        m_netPlayerMove->ClearFrame();
    }
    // The death turned it off; a living player blocks again.
    if (auto* capsule = gameObject().GetComponent<engine::physics::CapsuleCollider>()) {
        capsule->SetEnabled(true);
    }
    PlayerCtrlBase::Revive(msg);
    Life().PlayRespawnParticles();
}

void NetPlayerCtrl::Reset(const engine::Vector3& bornPos, const engine::Vector3& bornDirection,
                          float currentHp, float maxHp, float currentShield, float maxShield,
                          float currentArmor, int weaponKey, bool isDead, bool isSubmitingResource) {
    // PlayDie works both ways: its first argument is the death state to show, so a living player
    // passes false.
    if (m_playerDisplayObject) {
        m_playerDisplayObject->drive().PlayDie(isDead, engine::Vector3::zero(),
                                               static_cast<int>(KillType::Body), 0.5f);
    }
    // A flag left on would make the next frame look like the end or the middle of an old skill or
    // roll, and a new start would play no clip.
    m_castSkill = false;
    m_preCastSkill = false;
    m_holdSkill = false;
    m_isRoll = false;
    Life().ShieldChange(currentShield);
    if (auto* own = playerData()) {
        own->Reset(bornPos, bornDirection, currentHp, maxHp, currentShield, maxShield, currentArmor,
                   weaponKey, isDead, isSubmitingResource);
    }
    ChangeGun(weaponKey);
    transform().SetPosition(bornPos);
    // A zero vector has no direction to face, so the former facing is kept.
    if (bornDirection.magnitude() > 1e-6f) {
        transform().SetForward(bornDirection);
    }
    looks().CheckTurnOffTacticalVisor();
    PlayerCtrlBase::Reset(bornPos, bornDirection, currentHp, maxHp, currentShield, maxShield, currentArmor,
                          weaponKey, isDead, isSubmitingResource);
}

// --- remote shots ---

void NetPlayerCtrl::FireSync(const ::message::SCP_FireSync& msg) {
    WeaponBehaviour* weapon = currentWeapon();
    auto* own = playerData();
    if (weapon == nullptr || !m_playerDisplayObject || own == nullptr) {
        return;
    }
    weapon->FireOneShot(0);
    if (services().tables && services().tables->WeaponType(own->currentUseGunID) == kSniperWeaponType) {
        ShowSniperWarningLine(msg);
    }
    // A shot puts sight mode on and restarts the hold time that OnAimMode checks.
    m_stateForAnimation.aimMode = data::EAimMode::SightMode;
    m_lastFireTime = engine::Time::time();
    m_playerDisplayObject->effects().PlayFire(-1);

    // The trail starts at the displayed fire point, so that it fits the model on screen. The
    // position in the message is used only when the model has no such point.
    const engine::Vector3 start =
        m_playerDisplayObject->slots().FirePointPosition().value_or(app::Utility::ToVec3(msg.firepos()));
    const bool friendly = IsFriendOfMainPlayer();
    const int decal = services().tables ? services().tables->ShellDecalParticle(own->currentUseGunID) : 0;
    const bool hasGun = own->GetWeaponData(own->currentUseGunID) != nullptr;
    std::optional<engine::Vector3> lastEnd;
    if (!NetFinite(start)) {
        framework::LogComponent::LogException(nullptr, "Fire packet of player {0} has no finite position",
                                              msg.fireobjectuid());
        return;
    }
    for (const auto& hit : msg.hitinfolst()) {
        const auto hitEnd = HitEnd(hit);
        if (!hitEnd) {
            continue;
        }
        const engine::Vector3 end = *hitEnd;
        if (hit.type() == message::CustomEnum::player) {
            if (services().effects) {
                services().effects->BulletTrail(start, end, friendly);
            }
            if (own->isUsingGasBullet && services().effects) {
                services().effects->Play(
                    NetEffectAt(kGasBulletEffectID, end, app::Utility::ToVec3(hit.normal())));
            }
        } else {
            if (services().effects) {
                services().effects->BulletTrail(start, end, friendly);
            }
            const int impact = own->isUsingGasBullet ? kGasBulletEffectID : decal;
            // A shot that hit nothing, a missing gun or an impact id of 0 or less leaves only the
            // trail. The impact is lifted 0.05 along the normal, so that it does not sink into the
            // surface.
            if (hit.type() != message::CustomEnum::hitNone && hasGun && impact > 0 && services().effects) {
                const engine::Vector3 normal = app::Utility::ToVec3(hit.normal());
                services().effects->Play(NetEffectAt(impact, end + normal * 0.05f, normal));
            }
        }
        lastEnd = end;
    }
    // The robots' vertical aim follows their last shot.
    const engine::Vector3 v = lastEnd.value_or(engine::Vector3::zero()) - start;
    const engine::Vector3 flat{v.x, 0, v.z};
    // The angle between the shot and its horizontal part, cut to a tenth: 30 gives 3. The cross
    // product below supplies the sign.
    const float a = engine::Vector3::Angle(v, flat) * 0.1f;
    const bool below = engine::Vector3::Dot(engine::Vector3::Cross(v, flat), transform().right()) > 0;
    m_aimDirectionForAnimationForRobot = below ? -a : a;
}

// A hit on a player comes as a point local to the target and is placed by the target's present
// transform, so the trail ends on the body as it stands now. An unknown target or a point that is
// not finite gives no value, and callers skip that hit.
std::optional<engine::Vector3> NetPlayerCtrl::HitEnd(const ::message::HitInfo& hit) const {
    engine::Vector3 end;
    if (hit.type() == message::CustomEnum::player) {
        const IBattlePlayer* target = services().world ? services().world->Player(hit.objectuid()) : nullptr;
        if (target == nullptr) {
            return std::nullopt;
        }
        end = target->transform().TransformPoint(app::Utility::ToVec3(hit.localpos()));
    } else {
        end = app::Utility::ToVec3(hit.worldpos());
    }
    if (!NetFinite(end)) {
        return std::nullopt;
    }
    return end;
}

void NetPlayerCtrl::ShowSniperWarningLine(const ::message::SCP_FireSync& msg) {
    const auto firePoint =
        m_playerDisplayObject ? m_playerDisplayObject->slots().FirePointPosition() : std::nullopt;
    // Without a fire point there is no warning line at all; the position in the message is not
    // used in its place.
    if (!firePoint || !services().effects) {
        return;
    }
    const engine::Vector3 start = *firePoint;
    const auto* main = MainPlayerData();
    const bool enemy = main != nullptr && data && main->camp() != data->camp();
    for (const auto& hit : msg.hitinfolst()) {
        const auto hitEnd = HitEnd(hit);
        if (!hitEnd) {
            continue;
        }
        const engine::Vector3 end = *hitEnd;
        if ((end - start).magnitude() < kSniperWarningMinDistance) {
            continue;
        }
        PlayerEffectRequest effect = NetEffectAt(kSniperWarningEffectID, start, (end - start).normalized());
        // Copies what it needs and does not capture this object, because the effect may call back
        // after the method has returned. The line can be null and is tested for that.
        effect.onPlayed = [effects = services().effects, start, end, enemy](engine::GameObject* line) {
            if (line != nullptr) {
                effects->InitSniperWarning(*line, start, end, 1.0f, enemy);
            }
        };
        services().effects->Play(effect);
    }
}

void NetPlayerCtrl::FireRpgSync(const ::message::SCP_RpgFire& msg) {
    WeaponBehaviour* weapon = currentWeapon();
    if (weapon == nullptr || !m_playerDisplayObject) {
        return;
    }
    const auto& motion = msg.motioninfo();
    // The shell's path comes from the message and not from the local model's fire point. A missing
    // start rotation becomes the identity.
    summonedItems().InstantiateRpgShell(
        msg.servertime(), msg.weaponid(), motion.uid(),
        motion.has_startrotation() ? app::Utility::ToRotation(motion.startrotation())
                                   : engine::Quaternion::identity(),
        app::Utility::ToVec3(motion.startposition()), app::Utility::ToVec3(motion.startvelocity()),
        static_cast<data::battle::EMotionType>(motion.type()));
    weapon->FireOneShot(0);
    m_playerDisplayObject->effects().PlayFire(-1);
    PlayerCtrlBase::FireRpgSync(msg);
}

// --- the remaining overrides ---

void NetPlayerCtrl::OnDisplayInBattleEndView() {
    if (IsDead()) {
        return;
    }
    // UpdateState does nothing once the battle has ended, so no further frame would end a skill,
    // riot or rush; that is done here by hand.
    RestoreHeldGun();
    m_preCastRiot = false;
    m_holdRiot = false;
    if (m_playerDisplayObject) {
        m_playerDisplayObject->drive().PlayRush(false);
    }
    m_isRush = false;
}

void NetPlayerCtrl::ResetReplayBegin() {
    m_stateForAnimation.aimMode = data::EAimMode::NormalMode;
    // Clears the flags without playing clips or changing the gun, so a skill or roll in the first
    // replayed frame counts as a new start.
    m_castSkill = false;
    m_preCastSkill = false;
    m_holdSkill = false;
    m_isRoll = false;
}

// Restores the standing pose, the alive flag and the collider, each on its own, so a missing
// display or missing data does not hold up the rest. It leaves the mover's queue and the transform
// alone, and the base Revive is not run.
void NetPlayerCtrl::ShowAliveForReplay() {
    if (m_playerDisplayObject) {
        m_playerDisplayObject->drive().PlayDie(false, engine::Vector3::zero(),
                                               static_cast<int>(KillType::Body), 0.5f);
    }
    if (auto* own = playerData()) {
        own->SetIsAlive(true);
    }
    if (auto* capsule = gameObject().GetComponent<engine::physics::CapsuleCollider>()) {
        capsule->SetEnabled(true);
    }
}

void NetPlayerCtrl::Destroy() {
    // The weapons point into the display object: they go first, and no later event reaches a gun
    // of a display that is gone.
    Arms().DropAll();
    m_playerDisplayObject.reset();
    PlayerCtrlBase::Destroy();
}

}  // namespace kestrow::battle
