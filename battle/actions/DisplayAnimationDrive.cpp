/*
 * Turns what a player's entity reports into animation calls on the model's view. Velocity, stick,
 * aim and roll are stored by setters; once per frame Update works out the aim pose, then speed and
 * aim mode, then the movement blend, whose speed also decides the stop phase, and last the turn
 * lean. The play methods skip that path and go straight to the view, some of them also telling the
 * rig. Whether this is the local player matters throughout: its aim is read off the screen, and
 * stick, stop phase and lean count for it alone.
 */
#include "battle/actions/DisplayAnimationDrive.h"

#include <algorithm>
#include <cmath>

#include "battle/actions/Aim.h"
#include "battle/actions/DisplayModelSlots.h"
#include "battle/actions/DisplayRig.h"
#include "battle/actions/PlayerModelController.h"
#include "battle/actions/PlayerViewBase.h"
#include "battle/player/BattlePlayer.h"
#include "config/constants/CommonConfig.h"
#include "engine/Device.h"
#include "engine/Transform.h"
#include "framework/registry/GameFacade.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/audio/PlayerAudios.h"

namespace kestrow::battle {

using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// NaN and both infinities become 0. This has to run before std::clamp, which lets a NaN through
// because every comparison with it is false.
float Finite(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

}  // namespace

// All three are held by reference, so they must outlive the drive.
DisplayAnimationDrive::DisplayAnimationDrive(DisplayBasis& basis, DisplayRig& rig, DisplayModelSlots& slots)
    : m_basis(basis), m_rig(rig), m_slots(slots) {}

void DisplayAnimationDrive::FollowCameraAim() {
    // Without a camera the helper returns the stored angle, so the last known aim stays.
    m_aimDirectionForAinmation = GetMainPlayerAimDirectionForAnimation();
}

void DisplayAnimationDrive::Update() {
    // Runs before the block below so that SetAimPose sends this frame's aim and not the last
    // one's.
    UpdateAimPose();
    if (!m_basis.ReviveProtect() && m_basis.view) {
        // Each call closes half the gap: from rest with a target of 4 the value goes 2, 3, 3.5.
        // The rate goes by calls and not by seconds, so a higher frame rate catches up sooner.
        m_smoothSpeed += (m_targetSpeed - m_smoothSpeed) * 0.5f;
        m_basis.view->SetSpeed(m_smoothSpeed, m_rig.squatting());
        // Until the first SetPlayerState nothing is stored, and the mode counts as normal.
        const auto mode =
            m_playerStateForAnimation ? m_playerStateForAnimation->aimMode : data::EAimMode::NormalMode;
        m_basis.view->SetAimMode(mode == data::EAimMode::SightFadeIn || mode == data::EAimMode::SightMode);
        const PlayerData* data = m_basis.playerData();
        const auto* gun = data != nullptr ? data->GetCurrentWeaponData() : nullptr;
        // Reads the player record directly, while the aim mode above comes from the last state
        // handed in, so the two can differ for a while. A sniper gun in hand counts as zoomed in
        // whatever the aim mode is.
        const bool zoom = (gun != nullptr && gun->isSniper()) ||
                          (data != nullptr && (data->aimMode == data::EAimMode::SightFadeIn ||
                                               data->aimMode == data::EAimMode::SightMode));
        m_basis.view->SetZoomIn(zoom);
        m_basis.view->SetAimPose(m_aimPoseX, m_aimPoseY);
    }
    // These two sit outside the block above, so they also run under revive protection; each checks
    // for the view itself.
    UpdateAnimatorMove();
    UpdateTurnLean();
}

float DisplayAnimationDrive::GetMainPlayerAimDirectionForAnimation() const {
    const Transform* camera = m_basis.services.mainCamera ? m_basis.services.mainCamera() : nullptr;
    if (camera == nullptr) {
        return m_aimDirectionForAinmation;
    }
    // Measures the angle between the camera's forward and its level projection. A forward of (0,
    // 0.5, 0.866) flattens to (0, 0, 1) and gives 30 degrees; the cross product then points along
    // the camera's right, so the result is -30. Looking up is negative, looking down positive.
    const Vector3 f = camera->forward();
    const Vector3 p = Vector3(f.x, 0, f.z).normalized();
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
    // return NaN; the clamp prevents that.
    const float angle = std::acos(std::clamp(Vector3::Dot(f, p), -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
    return Vector3::Dot(Vector3::Cross(f, p), camera->right()) > 0 ? -angle : angle;
}

void DisplayAnimationDrive::UpdateAimPose() {
    // The local player's target is replaced every frame by its aim point on the screen, overriding
    // what SetPlayerState or SetAimTargetPose stored. Other players keep the stored target.
    if (m_basis.IsMain()) {
        const auto* aim = m_basis.services.client.get<Aim>();
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        if (aim != nullptr && w > 0 && h > 0) {
            const Vector2 point = aim->aimScreenPoint();
            // Maps the screen to -1..1 with 0 in the middle: at a width of 1920, x = 1440 gives
            // 480 / 1920 * 2 = 0.5. The size check above keeps the division off zero.
            m_aimTargetPoseX = (point.x - w / 2) / w * 0.5f * 4;
            m_aimTargetPoseY = (point.y - h / 2) / h * 0.5f * 4;
        }
    }
    // The pose takes the target at once, with no easing, unlike the speed.
    m_aimPoseX = m_aimTargetPoseX;
    m_aimPoseY = m_aimTargetPoseY;
}

void DisplayAnimationDrive::UpdateAnimatorMove() {
    if (!m_basis.view) {
        return;
    }
    float speed = 0;
    // During a roll the velocity is ignored and targetMoveDirX and targetMoveDirZ keep their
    // values from before it. The local player's stick steers the roll, doubled so that a full push
    // reaches maxValueOfRunAniInController; without stick input, or for another player, the
    // direction is zero.
    if (m_isRoll) {
        if (m_basis.IsMain() && m_joystickValue.sqrMagnitude() > 0) {
            m_basis.view->SetMoveDirImmediately(m_joystickValue.x * 2, m_joystickValue.y * 2, 1);
            speed = 1;
        } else {
            m_basis.view->SetMoveDirImmediately(0, 0, 0);
        }
    } else {
        speed = m_moveVelocity.magnitude();
        // Scales speed to the blend range: the factor is the speed itself in aim mode and half of
        // it otherwise. A speed of 2 therefore gives 2 while aiming and 1 when not, and a speed of
        // 4 without aiming already reaches the limit of 2.
        const float k = m_basis.view->GetAnimationIsAimMode() ? 2 * speed / 2 : 2 * speed / 4;
        const Vector3 v = m_moveVelocity.normalized();
        const Transform* root = m_basis.player.Get();
        const Vector3 forward = root != nullptr ? root->forward() : Vector3::forward();
        const Vector3 right = root != nullptr ? root->right() : Vector3::right();
        // The velocity is in world space, so it is projected on the root's own axes to tell
        // forward from sideways. If the root is gone, the world axes stand in.
        const float forwardValue = std::clamp(k * Vector3::Dot(v, forward), -maxValueOfRunAniInController,
                                              maxValueOfRunAniInController);
        const float sideValue = std::clamp(k * Vector3::Dot(v, right), -maxValueOfRunAniInController,
                                           maxValueOfRunAniInController);
        // Changes of up to 0.05 are dropped to keep the blend from jittering: with a target of
        // 1.00, 1.03 is ignored and 1.06 is taken. Exactly 0 always passes, otherwise a small
        // leftover such as 0.04 would stay after the player stops.
        if (sideValue == 0 || std::abs(sideValue - targetMoveDirX) > moveDirPrecision) {
            targetMoveDirX = sideValue;
        }
        if (forwardValue == 0 || std::abs(forwardValue - targetMoveDirZ) > moveDirPrecision) {
            targetMoveDirZ = forwardValue;
        }
        // When moving backwards but more to the side, the backward part is raised to the size of
        // the sideways one: side 1.5 with back -0.5 is sent as 1.5 and -1.5.
        if (targetMoveDirZ < 0 && std::abs(targetMoveDirX) > std::abs(targetMoveDirZ)) {
            targetMoveDirZ = -std::abs(targetMoveDirX);
        }
        m_basis.view->SetMoveDir(targetMoveDirX, targetMoveDirZ, speed);
    }
    UpdateStopMove(speed);
}

// Tracks the phase in which the local player has let go of the stick but the body is still moving.
// It starts when speed is above 0.01 with the stick at zero, and ends when the speed drops or the
// stick moves again. The view is told only at those two changes, not on every frame.
void DisplayAnimationDrive::UpdateStopMove(float speed) {
    if (!m_basis.IsMain() || !m_basis.view) {
        m_stopMoving = false;
        return;
    }
    const bool atRest = m_joystickValue.x == 0 && m_joystickValue.y == 0;
    if (!m_stopMoving) {
        if (speed > 0.01f && atRest) {
            m_stopMoving = true;
            m_basis.view->SetStopMoveDir(m_stopMoveDir.x, m_stopMoveDir.y, true);
        }
    } else if (speed <= 0.01f || !atRest) {
        m_stopMoving = false;
        m_basis.view->SetStopMoveDir(m_stopMoveDir.x, m_stopMoveDir.y, false);
    }
    // Stored after the checks on purpose of order: the calls above then use the blend of the
    // previous frame, the one from before the stick was released.
    m_stopMoveDir = Vector2(targetMoveDirX, targetMoveDirZ);
}

void DisplayAnimationDrive::UpdateTurnLean() {
    if (!m_basis.IsMain() || !m_basis.view) {
        return;
    }
    float lean = 0;
    if (m_basis.view->IsCurrentStateNormalMotion()) {
        // A view rotation of 3 or more either way gives full lean, and 1.5 gives 0.5.
        lean = std::clamp(m_viewRotate / 3, -1.0f, 1.0f);
    } else {
        // Rotation that arrives outside normal motion is thrown away, so it cannot cause a lean
        // once normal motion returns.
        m_viewRotate = 0;
    }
    m_basis.view->SetTurnLeanFactor(lean);
}

void DisplayAnimationDrive::SetPlayerState(const PlayerStateForAnimation& playerState) {
    // States that arrive for a dead player are dropped whole, so the values from its last living
    // state remain.
    if (!m_basis.IsAlive()) {
        return;
    }
    m_playerStateForAnimation = playerState;
    m_aimTargetPoseX = playerState.aimX;
    m_aimTargetPoseY = playerState.aimY;
    m_targetSpeed = playerState.moveSpeed;
    // The move speed drives the shield-aim blend: the record's shield-aim flag is set only by the
    // local player and read by nothing else.
    const float towards = playerState.moveSpeed > 0.001f ? 1.0f : 0.0f;
    const float step = 5 * m_basis.FrameTime();
    m_currentShieldAim =
        std::clamp(m_currentShieldAim + (towards > m_currentShieldAim ? step : -step), 0.0f, 1.0f);
    m_basis.view->SetWithShield(static_cast<float>(playerState.holdShield), m_currentShieldAim);
}

// The velocity is expected in world space. The stick is read only for the local player, by the
// roll and the stop phase.
void DisplayAnimationDrive::SetMoveDirection(const Vector3& velocity, const Vector2& joystick) {
    m_moveVelocity = velocity;
    m_joystickValue = joystick;
}

void DisplayAnimationDrive::SetAimTargetPose(float aimPoseX, float aimPoseY) {
    m_aimTargetPoseX = aimPoseX;
    m_aimTargetPoseY = aimPoseY;
}

void DisplayAnimationDrive::SetIsSquat(bool isSquat) {
    m_rig.SetSquat(isSquat);
}

// Only switches how UpdateAnimatorMove picks the direction; the roll clip itself is started by
// PlayRoll.
void DisplayAnimationDrive::SetIsRoll(bool isRoll) {
    m_isRoll = isRoll;
}

void DisplayAnimationDrive::SetIsReadyForBattle(bool isReadyForBattle) {
    m_basis.view->SetNormalIdleType(static_cast<int>(isReadyForBattle ? EPlayerNormalIdleType::ReadyForBattle
                                                                      : EPlayerNormalIdleType::Normal),
                                    true);
}

void DisplayAnimationDrive::SetNeedHandleIK(bool needHandle) {
    m_basis.view->SetIkHandleFlag(needHandle);
}

void DisplayAnimationDrive::PlayReload(float t) {
    m_basis.view->PlayReload(t);
}

void DisplayAnimationDrive::PlayJump(float t) {
    m_rig.OnJump();
    m_basis.view->PlayJump(t);
}

void DisplayAnimationDrive::PlayFreeFall(int fallState, float t) {
    m_basis.view->PlayFreeFall(fallState, t);
}

void DisplayAnimationDrive::PlayLand(float t) {
    m_rig.OnLand();
    m_basis.view->PlayLand(t);
}

void DisplayAnimationDrive::PlaySpeedVault(float t, float type) {
    // The cast cuts the fraction off, so 2.9 becomes 2.
    m_basis.view->PlayCrossOver(t, static_cast<int>(type));
}

void DisplayAnimationDrive::PlayMelee(float t) {
    m_basis.view->PlayMelee(t);
}

void DisplayAnimationDrive::PlayRush(bool isRush) {
    m_basis.view->PlaySprint(isRush);
}

void DisplayAnimationDrive::PlayRoll() {
    m_basis.view->PlayRoll();
}

// Not part of IDisplayDrive, so it cannot count on the model being there and checks the view.
// PlayChangeGun, PlayAnim_Bool, StopAnimation and PlayAnimation do so for the same reason.
void DisplayAnimationDrive::PlayRoll(const Vector3& dir) {
    if (m_basis.view) {
        m_basis.view->PlayRoll(dir);
    }
}

float DisplayAnimationDrive::GetRollSpeedFactor() const {
    return m_basis.view->GetRollSpeedFactor();
}

void DisplayAnimationDrive::PlayChangeGun(float t) {
    if (m_basis.view) {
        m_basis.view->PlayChangeGun(t);
    }
}

void DisplayAnimationDrive::PlayStepReloadBegin(float t) {
    m_basis.view->PlayStepReloadBegin(t);
}

void DisplayAnimationDrive::PlayStepReloadNormal(float t) {
    m_basis.view->PlayStepReloadNormal(t);
}

void DisplayAnimationDrive::PlayStepReloadEnd(float t) {
    m_basis.view->PlayStepReloadEnd(t);
}

void DisplayAnimationDrive::PlayChambering(float t) {
    m_basis.view->PlayChambering(t);
}

void DisplayAnimationDrive::PlayWeaponTakeOut(int weaponType, float t) {
    m_basis.view->PlayTakeOutWeapon(weaponType, t);
}

void DisplayAnimationDrive::PlayPreCastSkill(int skillID, float t, bool playAnimation) {
    m_basis.view->ChangeSkillItemAnimation(skillID, t, playAnimation);
}

void DisplayAnimationDrive::LoadSkilAnimation(int skillID) {
    m_basis.view->LoadSkillAnimation(skillID);
}

void DisplayAnimationDrive::PlayHoldSkill(int skillID) {
    // A skill without a summoned row does nothing here. The id serves only for this lookup; the
    // view gets -1 in every case.
    if (m_basis.SkillSummoned(skillID)) {
        m_basis.view->PlayHoldSkill(-1);
    }
}

void DisplayAnimationDrive::PlayCastSkill(int skillID, bool needUpdateAnimation, float t) {
    // A time of practically zero is handed on as -1 and not as a zero duration.
    m_basis.view->PlayFireSkill(skillID, t < 0.0001f ? -1.0f : t, needUpdateAnimation);
    // Only skills that summon something make a sound here, played where the current fire point is;
    // without a fire point the cast stays silent.
    if (m_basis.SkillSummoned(skillID)) {
        if (const Transform* fire = m_slots.GetFireTransform()) {
            if (auto* audio = m_basis.services.client.get<presentation::AudioManager>()) {
                audio->PlayAudio(kSkillCastSound, fire->position());
            }
        }
    }
}

void DisplayAnimationDrive::PlayCancelSkill() {
    m_basis.view->CancelSkill();
}

void DisplayAnimationDrive::PlaySaving() {
    m_basis.view->PlaySaving(config::CommonConfig::playerSavingStateTime());
}

void DisplayAnimationDrive::PlayExecute() {
    m_basis.view->PlayExecute(config::CommonConfig::playerExecuteStateTime());
}

void DisplayAnimationDrive::PlayAssault(bool play) {
    m_basis.view->PlayAssault(play);
}

void DisplayAnimationDrive::PlayHunt() {
    m_basis.view->PlayHunt();
}

void DisplayAnimationDrive::PlayHook(bool play) {
    m_basis.view->PlayHook(play);
}

void DisplayAnimationDrive::PlayAnim_Bool(int paramHash, bool value) {
    if (m_basis.view) {
        m_basis.view->PlayAnim_Bool(paramHash, value);
    }
}

// The stagger state lives in the animation controller alone. IsStagger reads the same parameter
// back, so there is no second copy here to keep in step.
void DisplayAnimationDrive::PlayStagger(bool on) {
    PlayerAnimationController& animation = m_basis.view->playerAnimationController();
    animation.PlayAnim_Bool(animation.StaggerHash(), on);
}

bool DisplayAnimationDrive::IsStagger() const {
    const PlayerAnimationController& animation = m_basis.view->playerAnimationController();
    return animation.GetAnimBool(animation.StaggerHash());
}

void DisplayAnimationDrive::TriggerStaggerAgain() {
    PlayerAnimationController& animation = m_basis.view->playerAnimationController();
    animation.PlayAnim_Trigger(animation.StaggerAgainHash());
}

bool DisplayAnimationDrive::IsStaggerAgainPending() const {
    const PlayerAnimationController& animation = m_basis.view->playerAnimationController();
    return animation.GetAnimBool(animation.StaggerAgainHash());
}

void DisplayAnimationDrive::StopAnimation() {
    if (m_basis.view) {
        m_basis.view->StopAnimation();
    }
}

void DisplayAnimationDrive::PlayAnimation() {
    if (m_basis.view) {
        m_basis.view->Play();
    }
}

// Compares the hit with the player's right axis. With right at (1, 0, 0), a hit along (1, 0, 1)
// gives 0.71 and returns 3, its mirror image returns 2, and (0.05, 0, 1) stays within 0.1 and
// returns 0. Hits along the forward axis, either way, return 0 too. A steep vertical part shrinks
// the sideways share.
int DisplayAnimationDrive::HurtDirection(const Vector3& hitDirection) const {
    // A hit without a direction (or one the server sent broken) counts as one from the front.
    if (!std::isfinite(hitDirection.x) || !std::isfinite(hitDirection.y) || !std::isfinite(hitDirection.z) ||
        hitDirection.sqrMagnitude() < 1e-12f) {
        return 0;
    }
    const Vector3 right = m_basis.player ? m_basis.player->right() : Vector3::right();
    const float d = Vector3::Dot(right, hitDirection.normalized());
    if (d > 0.1f) {
        return 3;
    }
    return d < -0.1f ? 2 : 0;
}

void DisplayAnimationDrive::PlayHurt(const Vector3& hitDirection) {
    const int direction = HurtDirection(hitDirection);
    m_basis.view->PlayHurt(direction);
}

DisplayAnimationDrive::DeathChoice DisplayAnimationDrive::ChooseDeath(int killType, float repulseRatio) {
    // A broken ratio (a maximum of 0 hit points, a non-finite damage) throws nobody.
    const float r = std::clamp(Finite(repulseRatio), 0.0f, 1.0f);
    // Starts from the ratio alone: 0.05 gives Level1DeadB without a turn, 0.4 gives
    // Level2DeadFront with one. The switch then overrides this for special kills; a head shot or
    // explosion turns the body even at ratio 0, while Hunt keeps the turn the ratio decided.
    DeathChoice choice{r < 0.1f ? data::KillType::Level1DeadB : data::KillType::Level2DeadFront, r >= 0.1f,
                       r};
    switch (static_cast<data::KillType>(killType)) {
        case data::KillType::HeadShot:
            choice.killWay = data::KillType::HeadShot;
            choice.turn = true;
            break;
        case data::KillType::Explode:
            choice.killWay = data::KillType::FrontKillFly;
            choice.turn = true;
            break;
        case data::KillType::Hunt:
            choice.killWay = data::KillType::Hunt;
            break;
        default:
            break;
    }
    return choice;
}

void DisplayAnimationDrive::PlayDie(bool bDie, const Vector3& fireDir, int killType, float repulseRatio) {
    const DeathChoice choice = ChooseDeath(killType, repulseRatio);
    if (choice.turn && m_basis.player) {
        // The height is dropped so that the body turns but stays level. A direction with no level
        // part would give LookRotation nothing to face, so the current forward is used.
        Vector3 d(Finite(fireDir.x), 0, Finite(fireDir.z));
        d = d.magnitude() < 0.000001f ? m_basis.player->forward() : d.normalized();
        m_basis.player->SetRotation(Quaternion::LookRotation(d, Vector3::up()));
    }
    m_rig.ShowShadow(!bDie);
    // The kill way's own death clip plays; the ragdoll on the model is content's to switch.
    PlayDie(bDie, choice.killWay, choice.ratio);
}

// Shared end of both overloads. A skill in progress is cancelled before the death call, and with
// bDie false the view is reset afterwards, which brings the player back out of the death.
void DisplayAnimationDrive::PlayDie(bool bDie, data::KillType killWay, float repulseRatio) {
    if (!m_basis.view) {
        return;
    }
    m_basis.view->CancelSkill();
    m_basis.view->PlayDie(bDie, killWay, repulseRatio, false);
    if (!bDie) {
        m_basis.view->Reset();
    }
}

// Counterpart of PlayNeardeathStandUp: movement is cleared first in both, this one hides the
// shadow and the other brings it back.
void DisplayAnimationDrive::PlayNeardeathNullForce() {
    ResetMove();
    m_basis.view->PlayNeardeathNullForce();
    m_rig.ShowShadow(false);
}

void DisplayAnimationDrive::PlayNeardeathStandUp() {
    ResetMove();
    m_basis.view->PlayNeardeathStandUp();
    m_rig.ShowShadow(true);
}

void DisplayAnimationDrive::ResetMove() {
    // With the animator inactive nothing is cleared, not even the stored blend.
    if (!m_basis.view->animatorIsActive()) {
        return;
    }
    // The stored blend is zeroed together with the view's, because UpdateAnimatorMove measures its
    // 0.05 threshold against these values.
    targetMoveDirX = 0;
    targetMoveDirZ = 0;
    m_basis.view->SetMoveDirImmediately(0, 0, 0);
    m_basis.view->PlaySprint(false);
    m_basis.view->SetNormalRunTurn(0, 0);
}

// Keeping the last gun and standing up happen with or without a model. Velocity, stick and the
// roll flag are left alone, so the next Update blends from them unless the setters bring new
// values.
void DisplayAnimationDrive::Reset() {
    m_slots.KeepEquipAsLast();
    if (m_basis.view) {
        m_basis.view->Reset();
        if (m_basis.view->animatorIsActive()) {
            m_basis.view->SetNormalRunTurn(0, 0);
            m_basis.view->SetMoveDirImmediately(0, 0, 0);
            targetMoveDirX = 0;
            targetMoveDirZ = 0;
            m_viewRotate = 0;
            m_basis.view->SetNormalIdleType(static_cast<int>(EPlayerNormalIdleType::Normal), false);
        }
    }
    m_rig.SetSquat(false);
}

void DisplayAnimationDrive::SetAnimationAimMode(bool aim) {
    // Lasts only until the next Update, which sets the aim mode again from the player state,
    // except under revive protection.
    m_basis.view->SetAimMode(aim);
}

void DisplayAnimationDrive::SetAniPlaySpeed(float speed) {
    m_basis.view->playerAnimationController().SetAniPlaySpeed(speed);
}

void DisplayAnimationDrive::BattleEndAni() {
    m_basis.view->playerAnimationController().BattleEndAni();
}

// The sounds go through the entity, so they need no model, only playerCtrl.
void DisplayAnimationDrive::PlayJumpSound() {
    if (m_basis.playerCtrl != nullptr) {
        m_basis.playerCtrl->audios().PlayJumpBegin();
    }
}

void DisplayAnimationDrive::PlayLandSound() {
    if (m_basis.playerCtrl != nullptr) {
        m_basis.playerCtrl->audios().PlayJumpLanded();
    }
}

void DisplayAnimationDrive::PlayMeleeSound() {
    if (m_basis.playerCtrl != nullptr) {
        m_basis.playerCtrl->audios().PlayMelee();
    }
}

void DisplayAnimationDrive::PlayDeathSound() {
    if (m_basis.playerCtrl != nullptr) {
        m_basis.playerCtrl->audios().PlayDead();
    }
}

float DisplayAnimationDrive::flySpeed() const {
    return m_basis.viewType == PlayerViewType::PVT_3P ? m_basis.view->flySpeed() : 0.0f;
}

}  // namespace kestrow::battle
