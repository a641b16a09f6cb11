/*
 * Drives a player's animator by turning gameplay calls into animator parameters and by swapping
 * the clips behind fixed slot names. Parameter calls act at once and are dropped when the animator
 * cannot take them. Clip changes take a longer path: a table row gives paths, those not cached are
 * loaded as a group, and the differences from the current clips are collected in a map. Applying a
 * weapon or skill map also measures the clip lengths that the Play methods use to fit a requested
 * time. Init has to come first, because clips are swapped through the override controller it
 * creates.
 */
#include "battle/actions/PlayerAnimationController.h"

#include <algorithm>
#include <utility>

#include "battle/actions/PlayerViewBase.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/PlayerServices.h"
#include "config/rows/ArsenalRows.h"
#include "config/rows/BattleRows.h"
#include "data/battle/BattleGunData.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace kestrow::battle {

namespace {

using engine::animation::Animator;

// The animator addresses layers by number, so these indices must match the layer order in the
// controller asset.
constexpr int kAnimLocomotionLayer = 0;
constexpr int kAnimUpperBodyLayer = 1;
constexpr int kAnimReloadLayer = 2;
constexpr int kAnimReviveLayer = 9;
constexpr int kAnimShotgunSilencedLayer = 10;
constexpr float kAnimPoseRestoreStep = 0.02f;  // seconds the animator runs before the pose is saved
// Replaces a play time of exactly 0, so that TimedSpeed has something to divide by.
constexpr float kAnimShortestPlayTime = 0.01f;
// The take-out and cross-over speeds are worked out from these fixed lengths, whereas fire, reload
// and skill speeds use lengths read from the clips in place.
constexpr float kAnimTakeOutClipLength = 0.433f;
constexpr float kAnimCrossOverClipLength = 1.567f;
constexpr float kAnimMoveDirDampTime = 0.1f;

using ClipPathColumn = std::string config::TablePlayerAnimation::*;

// The weapon set's slots in load order, each with the column that fills it.
struct WeaponClipSlot {
    const char* slot;
    ClipPathColumn column;
};
// The member pointers let one loop read the columns of a row, first to collect paths and then to
// fill slots. The size is written out, so an extra row without a larger size does not compile,
// while a larger size without a row leaves an entry with a null name.
const std::array<WeaponClipSlot, 45> kAnimWeaponSet = {{
    {"AimCenterCenter", &config::TablePlayerAnimation::aimCenterCenterPath},
    {"AimCenterDown", &config::TablePlayerAnimation::aimCenterDownPath},
    {"AimCenterUp", &config::TablePlayerAnimation::aimCenterUpPath},
    {"AimReload", &config::TablePlayerAnimation::aimReloadPath},
    {"ReloadBegin", &config::TablePlayerAnimation::reloadBeginPath},
    {"ReloadNormal", &config::TablePlayerAnimation::reloadNormalPath},
    {"ReloadEnd", &config::TablePlayerAnimation::reloadEndPath},
    {"AimShooting", &config::TablePlayerAnimation::normalShootPath},
    {"NormalIdle", &config::TablePlayerAnimation::normalIdle},
    {"NormalRun", &config::TablePlayerAnimation::normalRun},
    {"NormalRunBack", &config::TablePlayerAnimation::normalRunBack},
    {"NormalRunLeft", &config::TablePlayerAnimation::normalRunLeft},
    {"NormalRunRight", &config::TablePlayerAnimation::normalRunRight},
    {"NormalRunBackLeft", &config::TablePlayerAnimation::normalRunBackLeft},
    {"NormalRunBackRight", &config::TablePlayerAnimation::normalRunBackRight},
    {"Walk", &config::TablePlayerAnimation::walk},
    {"WalkBack", &config::TablePlayerAnimation::walkBack},
    {"WalkLeft", &config::TablePlayerAnimation::walkLeft},
    {"WalkRight", &config::TablePlayerAnimation::walkRight},
    {"WalkBackLeft", &config::TablePlayerAnimation::walkBackLeft},
    {"WalkBackRight", &config::TablePlayerAnimation::walkBackRight},
    {"Chambering", &config::TablePlayerAnimation::chambering},
    {"AimWalkFrontDown", &config::TablePlayerAnimation::aimWalkFrontDown},
    {"AimWalkLeftDown", &config::TablePlayerAnimation::aimWalkLeftDown},
    {"AimWalkRightDown", &config::TablePlayerAnimation::aimWalkRightDown},
    {"CrouchAimAddPose", &config::TablePlayerAnimation::CrouchAimAddPose},
    {"CrouchBack", &config::TablePlayerAnimation::CrouchBack},
    {"CrouchBackLeft", &config::TablePlayerAnimation::CrouchBackLeft},
    {"CrouchBackRight", &config::TablePlayerAnimation::CrouchBackRight},
    {"CrouchForward", &config::TablePlayerAnimation::CrouchForward},
    {"CrouchForwardLeft", &config::TablePlayerAnimation::CrouchForwardLeft},
    {"CrouchForwardRight", &config::TablePlayerAnimation::CrouchForwardRight},
    {"CrouchIdle", &config::TablePlayerAnimation::CrouchIdle},
    {"CrouchLeft", &config::TablePlayerAnimation::CrouchLeft},
    {"CrouchRight", &config::TablePlayerAnimation::CrouchRight},
    {"AimReloadRun", &config::TablePlayerAnimation::aimReloadRunPath},
    {"ReloadBeginRun", &config::TablePlayerAnimation::reloadBeginRunPath},
    {"ReloadNormalRun", &config::TablePlayerAnimation::reloadNormalRunPath},
    {"ReloadEndRun", &config::TablePlayerAnimation::reloadEndRunPath},
    {"ChamberingRun", &config::TablePlayerAnimation::chamberingRun},
    {"Sprint", &config::TablePlayerAnimation::sprint},
    {"Roll", &config::TablePlayerAnimation::Roll},
    {"NormalFirePoseCenter", &config::TablePlayerAnimation::NormalFirePoseCenterPath},
    {"NormalFirePoseDown", &config::TablePlayerAnimation::NormalFirePoseDownPath},
    {"NormalFirePoseUp", &config::TablePlayerAnimation::NormalFirePoseUpPath},
}};

// The skill set's slots with the suffix each adds to its path (pre-cast, hold, cast).
struct SkillClipSlot {
    const char* slot;
    int source;  // 0 pre-cast, 1 hold, 2 cast
    const char* suffix;
};
// The source number indexes the base paths in the order pre-cast, hold, cast. The cast slots must
// stay together at the end, because PlayFireSkill reloads everything from kAnimFirstCastSlot
// onwards.
constexpr std::array<SkillClipSlot, 6> kAnimSkillSet = {{
    {"TakeOutSkill", 0, ""},
    {"HoldSkill", 1, ""},
    {"HoldSkillMove", 1, "Move"},
    {"FireSkill", 2, ""},
    {"FireSkillLow", 2, "Low"},
    {"FireSkillHigh", 2, "High"},
}};
// Must be the index of FireSkill above: TakeOutSkill, HoldSkill and HoldSkillMove take 0 to 2. It
// has to move if a slot is added before the cast clips.
constexpr std::size_t kAnimFirstCastSlot = 3;

// The hero model's lean slots with their columns.
struct LeanClipSlot {
    const char* slot;
    std::string config::TableProfessionModel::*column;
};
const std::array<LeanClipSlot, 4> kAnimLeanSet = {{
    {"WalkLeanLeft", &config::TableProfessionModel::walkLeanLeft},
    {"WalkLeanRight", &config::TableProfessionModel::walkLeanRight},
    {"NormalRunLeanLeft", &config::TableProfessionModel::runLeanLeft},
    {"NormalRunLeanRight", &config::TableProfessionModel::runLeanRight},
}};

// A cast path of "a/throw" becomes "a/throw", "a/throwLow" and "a/throwHigh" for the three cast
// slots. LoadSkillAnimations builds its paths by the same rule, and the two must agree for the
// loaded clips to be found again.
std::string SkillClipPath(const config::TableSkill& row, const SkillClipSlot& slot) {
    const std::string* base[] = {&row.preCastAnimation, &row.holdAnimation, &row.castAnimation};
    return *base[slot.source] + slot.suffix;
}

}  // namespace

// Hashes the member's own name, so each member must be spelled exactly like the animator parameter
// or state it addresses, case included. Roll and rollRun are separate ids, and renaming a member
// changes what it refers to.
#define KESTROW_ANIMATION_ID(name) name(Animator::StringToHash(#name))
// Hashing once here lets the setters pass integers instead of strings. The last two entries are
// written out because their members end in Tag while the hashed strings do not; they differ from
// the lower-case reload and chambering triggers.
PlayerAnimationController::Ids::Ids()
    : KESTROW_ANIMATION_ID(moveDirectionX),
      KESTROW_ANIMATION_ID(moveDirectionZ),
      KESTROW_ANIMATION_ID(stopMoveDirectionX),
      KESTROW_ANIMATION_ID(stopMoveDirectionZ),
      KESTROW_ANIMATION_ID(moveSpeed),
      KESTROW_ANIMATION_ID(runSpeedModify),
      KESTROW_ANIMATION_ID(walkRunLerp),
      KESTROW_ANIMATION_ID(AimPoseX),
      KESTROW_ANIMATION_ID(fireGrenadeWeight),
      KESTROW_ANIMATION_ID(fireAnimationSpeed),
      KESTROW_ANIMATION_ID(reloadAnimationSpeed),
      KESTROW_ANIMATION_ID(reloadRunAnimationSpeed),
      KESTROW_ANIMATION_ID(chamberingSpeed),
      KESTROW_ANIMATION_ID(takeOutSkillSpeed),
      KESTROW_ANIMATION_ID(fireSkillSpeed),
      KESTROW_ANIMATION_ID(weaponTakeSpeed),
      KESTROW_ANIMATION_ID(crossOverSpeed),
      KESTROW_ANIMATION_ID(shield),
      KESTROW_ANIMATION_ID(shieldAim),
      KESTROW_ANIMATION_ID(normalTurnAngleFactor),
      KESTROW_ANIMATION_ID(normalTurnAngle),
      KESTROW_ANIMATION_ID(normalIdleType),
      KESTROW_ANIMATION_ID(rollDirX),
      KESTROW_ANIMATION_ID(rollDirY),
      KESTROW_ANIMATION_ID(landSpeed),
      KESTROW_ANIMATION_ID(leftHandCurve),
      KESTROW_ANIMATION_ID(rollSpeedFactor),
      KESTROW_ANIMATION_ID(weaponType),
      KESTROW_ANIMATION_ID(professionType),
      KESTROW_ANIMATION_ID(randomDie),
      KESTROW_ANIMATION_ID(hitDirection),
      KESTROW_ANIMATION_ID(crossOverType),
      KESTROW_ANIMATION_ID(jumpLevel),
      KESTROW_ANIMATION_ID(putUpGun),
      KESTROW_ANIMATION_ID(zoomIn),
      KESTROW_ANIMATION_ID(crouch),
      KESTROW_ANIMATION_ID(sprint),
      KESTROW_ANIMATION_ID(alive),
      KESTROW_ANIMATION_ID(stopMoving),
      KESTROW_ANIMATION_ID(cancelSkill),
      KESTROW_ANIMATION_ID(assault),
      KESTROW_ANIMATION_ID(hook),
      KESTROW_ANIMATION_ID(stagger),
      KESTROW_ANIMATION_ID(jumpDown),
      KESTROW_ANIMATION_ID(jumpBack),
      KESTROW_ANIMATION_ID(fire),
      KESTROW_ANIMATION_ID(fireRocket),
      KESTROW_ANIMATION_ID(reload),
      KESTROW_ANIMATION_ID(reloadNormal),
      KESTROW_ANIMATION_ID(reloadEnd),
      KESTROW_ANIMATION_ID(chambering),
      KESTROW_ANIMATION_ID(jump),
      KESTROW_ANIMATION_ID(falling),
      KESTROW_ANIMATION_ID(falling2),
      KESTROW_ANIMATION_ID(land),
      KESTROW_ANIMATION_ID(die),
      KESTROW_ANIMATION_ID(hurt),
      KESTROW_ANIMATION_ID(hurtShake),
      KESTROW_ANIMATION_ID(rollRun),
      KESTROW_ANIMATION_ID(Roll),
      KESTROW_ANIMATION_ID(melee),
      KESTROW_ANIMATION_ID(changeGun),
      KESTROW_ANIMATION_ID(weaponTakeOut),
      KESTROW_ANIMATION_ID(crossOver),
      KESTROW_ANIMATION_ID(takeOutSkill),
      KESTROW_ANIMATION_ID(holdSkill),
      KESTROW_ANIMATION_ID(fireSkill),
      KESTROW_ANIMATION_ID(hunt),
      KESTROW_ANIMATION_ID(staggerAgain),
      KESTROW_ANIMATION_ID(playBattleEndAni),
      KESTROW_ANIMATION_ID(NormalMotion),
      KESTROW_ANIMATION_ID(Idle),
      ReloadTag(Animator::StringToHash("Reload")),
      ChamberingTag(Animator::StringToHash("Chambering")) {}
#undef KESTROW_ANIMATION_ID

// Only stores its arguments. The animator arrives with Init, which also replaces the view given
// here.
PlayerAnimationController::PlayerAnimationController(PlayerViewBase& playerView,
                                                     PlayerAnimationServices services)
    : m_playerView(&playerView), m_services(std::move(services)) {}

PlayerAnimationController::~PlayerAnimationController() = default;

void PlayerAnimationController::Init(
    PlayerViewBase& playerView, Animator* animator,
    std::shared_ptr<const engine::animation::RuntimeAnimatorController> runtimeAnimatorController) {
    m_playerView = &playerView;
    m_animator = animator;
    // Dropped before the early return, so a call without an animator or controller leaves no
    // override controller from an earlier model, and later clip changes end without effect.
    m_animatorOverride.reset();
    if (animator == nullptr || !runtimeAnimatorController) {
        return;
    }
    m_animatorOverride =
        std::make_shared<engine::animation::AnimatorOverrideController>(std::move(runtimeAnimatorController));
    // The animator runs on the override wrapper rather than on the plain controller, which is what
    // lets later changes to the wrapper show up in what it plays.
    animator->SetRuntimeAnimatorController(m_animatorOverride);
    m_clipOverrides = engine::animation::AnimationClipOverrides(m_animatorOverride->overridesCount());
    // An inactive model skips this write; Reset writes the same parameter again once the animator
    // is ready.
    if (ModelActive()) {
        animator->SetInteger(m_ids.professionType, playerView.professionType);
    }
    if (playerView.isMain) {
        // The main player's animator is to keep running whatever culling would decide; other
        // players keep the mode they came with.
        animator->cullingMode = engine::animation::AnimatorCullingMode::AlwaysAnimate;
    }
}

// Null covers both a missing animator and one that is not initialized, so callers need a single
// test. A parameter written too early is therefore dropped, not queued for later.
Animator* PlayerAnimationController::Ready() const {
    Animator* animator = m_animator.Get();
    return animator != nullptr && animator->isInitialized() ? animator : nullptr;
}

bool PlayerAnimationController::ModelActive() const {
    Animator* animator = m_animator.Get();
    return animator != nullptr && animator->gameObject().activeInHierarchy();
}

// Gives the playback rate that fits a clip of `length` into `playTime`: 1.2 over 0.6 is 2. A
// negative play time asks for the natural speed, since the length is then divided by itself. A
// play time of 0 becomes 0.01, so the same clip would get 120. A length of 0 with a negative play
// time gives 0, not a division by zero.
float PlayerAnimationController::TimedSpeed(float length, float playTime) {
    float t = (length < 0 || playTime < 0) ? length : playTime;
    if (t == 0) {
        t = kAnimShortestPlayTime;
    }
    return length / t;
}

void PlayerAnimationController::SetWeaponType(int weaponType) {
    if (Animator* animator = Ready()) {
        // Remembered for the shotgun test in LateUpdate. A call made while the animator is not
        // ready changes neither this copy nor the parameter.
        m_weaponType = weaponType;
        animator->SetInteger(m_ids.weaponType, weaponType);
    }
}

void PlayerAnimationController::SetAimMode(bool aimMode) {
    if (Animator* animator = Ready()) {
        animator->SetBool(m_ids.putUpGun, aimMode);
    }
}

// Reads the animator's parameter, not the view's isAimMode, so it answers false while the animator
// is not ready even if the player is aiming.
bool PlayerAnimationController::GetAnimationIsAimMode() const {
    Animator* animator = Ready();
    return animator != nullptr && animator->GetBool(m_ids.putUpGun);
}

void PlayerAnimationController::SetZoomIn(bool zoomIn) {
    if (Animator* animator = Ready()) {
        animator->SetBool(m_ids.zoomIn, zoomIn);
    }
}

void PlayerAnimationController::SetSpeed(float moveSpeed, bool isCrouch) {
    Animator* animator = Ready();
    if (animator == nullptr) {
        return;
    }
    animator->SetBool(m_ids.crouch, isCrouch);
    const float v = moveSpeed;
    // While aiming, the speed scales playback between 1 and 1.5 and the walk/run blend keeps its
    // last value, because this branch returns before the blend is written.
    if (m_playerView->isAimMode) {
        animator->SetFloat(m_ids.runSpeedModify, std::clamp(v / walkAniSpeed, 1.0f, 1.5f));
        return;
    }
    // The blend is 0 below the begin speed, 1 from the end speed upwards and linear between them.
    // With limits of 2 and 4, for example, a speed of 3 would give 0.5.
    float lerp = 1;
    if (v < beginLerpRunSpeed) {
        lerp = 0;
    } else if (v < endLerpRunSpeed) {
        lerp = (v - beginLerpRunSpeed) / (endLerpRunSpeed - beginLerpRunSpeed);
    }
    animator->SetFloat(m_ids.walkRunLerp, lerp);
    animator->SetFloat(m_ids.runSpeedModify,
                       v > walkAniSpeed ? 1.0f : std::clamp(v / runAniSpeed, 0.9f, 1.0f));
}

// Moves the two direction parameters towards their targets over the damp time, so it has to be
// called repeatedly for them to arrive. The speed is written directly. SetMoveDirImmediately
// writes all three without damping.
void PlayerAnimationController::SetMoveDir(float moveDirX, float moveDirZ, float moveSpeed) {
    if (Animator* animator = Ready()) {
        const float dt = engine::Time::deltaTime();
        animator->SetFloat("moveDirectionX", moveDirX, kAnimMoveDirDampTime, dt);
        animator->SetFloat("moveDirectionZ", moveDirZ, kAnimMoveDirDampTime, dt);
        animator->SetFloat(m_ids.moveSpeed, moveSpeed);
    }
}

void PlayerAnimationController::SetMoveDirImmediately(float moveDirX, float moveDirZ, float moveSpeed) {
    if (Animator* animator = Ready()) {
        animator->SetFloat(m_ids.moveDirectionX, moveDirX);
        animator->SetFloat(m_ids.moveDirectionZ, moveDirZ);
        animator->SetFloat(m_ids.moveSpeed, moveSpeed);
    }
}

void PlayerAnimationController::SetStopMoveDir(float moveDirX, float moveDirZ, bool isStopMoving) {
    if (Animator* animator = Ready()) {
        animator->SetFloat(m_ids.stopMoveDirectionX, moveDirX);
        animator->SetFloat(m_ids.stopMoveDirectionZ, moveDirZ);
        animator->SetBool(m_ids.stopMoving, isStopMoving);
    }
}

void PlayerAnimationController::SetNormalRunTurn(float turnAngleFactor, float turnAngleInFrame) {
    if (Animator* animator = Ready()) {
        animator->SetFloat(m_ids.normalTurnAngleFactor, turnAngleFactor);
        animator->SetFloat(m_ids.normalTurnAngle, turnAngleInFrame);
    }
}

// Both arguments are ignored: the parameter becomes 1 whatever the caller passes.
void PlayerAnimationController::SetNormalIdleType(int /*type*/, bool /*lerp*/) {
    if (Animator* animator = Present()) {
        animator->SetFloat(m_ids.normalIdleType, 1.0f);
    }
}

void PlayerAnimationController::SetWithShield(float shield, float shieldAim) {
    if (Animator* animator = Ready()) {
        animator->SetFloat(m_ids.shield, shield);
        animator->SetFloat(m_ids.shieldAim, shieldAim);
    }
}

// Answers 0 without an animator, the same value an animator reports when the shield parameter has
// been set to 0.
float PlayerAnimationController::GetHoldShieldValue() const {
    Animator* animator = Present();
    return animator != nullptr ? animator->GetFloat(m_ids.shield) : 0.0f;
}

void PlayerAnimationController::SetAimPoseX(float finalLerp) {
    if (Animator* animator = Present()) {
        animator->SetFloat(m_ids.AimPoseX, finalLerp);
    }
}

void PlayerAnimationController::SetGrenadeWeight(float weight) {
    if (Animator* animator = Present()) {
        animator->SetFloat(m_ids.fireGrenadeWeight, weight);
    }
}

// The length belongs to the AimShooting clip as GetAllAnimLength last measured it, so the time is
// met only if that ran after the clip was put in place.
void PlayerAnimationController::PlayFire(float playTime) {
    if (Animator* animator = Ready()) {
        animator->SetFloat(m_ids.fireAnimationSpeed, TimedSpeed(m_fireAnimationLength, playTime));
        animator->SetTrigger(m_ids.fire);
    }
}

// The play time is ignored and no speed parameter is written, so the length of the rocket shot is
// left to the animator's own content.
void PlayerAnimationController::PlayFireRocket(float /*playTime*/) {
    if (Animator* animator = Ready()) {
        animator->SetTrigger(m_ids.fireRocket);
    }
}

// The standing and running clips get separate rates because their lengths can differ. For a play
// time of 2, clips of 2 and 2.4 get 1 and 1.2, so both end together whichever one the animator
// shows.
void PlayerAnimationController::PlayReload(float playTime) {
    if (Animator* animator = Ready()) {
        animator->SetFloat(m_ids.reloadAnimationSpeed, TimedSpeed(m_reloadAnimationLength, playTime));
        animator->SetFloat(m_ids.reloadRunAnimationSpeed, TimedSpeed(m_reloadRunAnimationLength, playTime));
        animator->SetTrigger(m_ids.reload);
    }
}

void PlayerAnimationController::PlayStepReloadBegin(float playTime) {
    // The content enters the step-reload begin through "reloadNormal"; there is no begin trigger.
    if (Animator* animator = Ready()) {
        animator->SetFloat(m_ids.reloadAnimationSpeed, TimedSpeed(m_reloadBeginAnimationLength, playTime));
        animator->SetTrigger(m_ids.reloadNormal);
    }
}

// Begin, normal and end share reloadAnimationSpeed, so each step overwrites the rate of the step
// before it. Calling one early would change the speed of the step still playing.
void PlayerAnimationController::PlayStepReloadNormal(float playTime) {
    if (Animator* animator = Ready()) {
        animator->SetFloat(m_ids.reloadAnimationSpeed, TimedSpeed(m_reloadNormalAnimationLength, playTime));
        animator->SetTrigger(m_ids.reloadNormal);
    }
}

void PlayerAnimationController::PlayStepReloadEnd(float playTime) {
    if (Animator* animator = Ready()) {
        animator->SetFloat(m_ids.reloadAnimationSpeed, TimedSpeed(m_reloadEndAnimationLength, playTime));
        animator->SetTrigger(m_ids.reloadEnd);
    }
}

void PlayerAnimationController::PlayChambering(float playTime) {
    if (Animator* animator = Ready()) {
        animator->SetFloat(m_ids.chamberingSpeed, TimedSpeed(m_chamberingAnimationLength, playTime));
        animator->SetTrigger(m_ids.chambering);
    }
}

void PlayerAnimationController::PlayTakeOutWeapon(int weaponType, float time) {
    if (Animator* animator = Ready()) {
        SetWeaponType(weaponType);
        animator->SetTrigger(m_ids.weaponTakeOut);
        // The upper limit of 1 means the clip can be slowed but not hurried: a time of 0.866 gives
        // 0.5, while 0.2 would need 2.165 and gets 1.
        animator->SetFloat(m_ids.weaponTakeSpeed, std::clamp(kAnimTakeOutClipLength / time, 0.0f, 1.0f));
    }
}

void PlayerAnimationController::PlayChangeGun(float /*playTime*/) {
    if (Animator* animator = Ready()) {
        animator->SetTrigger(m_ids.changeGun);
    }
}

void PlayerAnimationController::PlayTakeOutSkill(float playTime) {
    if (Animator* animator = Ready()) {
        animator->SetFloat(m_ids.takeOutSkillSpeed, TimedSpeed(m_takeOutSkillAnimationLength, playTime));
        // cancelSkill is a bool, not a trigger, so a CancelSkill from an earlier skill stays in
        // force until it is written again. The hold and fire calls clear it for the same reason.
        animator->SetBool(m_ids.cancelSkill, false);
        animator->SetTrigger(m_ids.takeOutSkill);
    }
}

void PlayerAnimationController::PlayHoldSkill(float /*playTime*/) {
    if (Animator* animator = Ready()) {
        animator->SetBool(m_ids.cancelSkill, false);
        animator->SetTrigger(m_ids.holdSkill);
    }
}

void PlayerAnimationController::PlayFireSkillAnimation(float playTime) {
    if (Animator* animator = Ready()) {
        animator->SetFloat(m_ids.fireSkillSpeed, TimedSpeed(m_fireSkillAnimationLength, playTime));
        animator->SetBool(m_ids.cancelSkill, false);
        animator->SetTrigger(m_ids.fireSkill);
    }
}

// Sets a lasting flag rather than a one-time trigger; the next take-out, hold or fire call lowers
// it.
void PlayerAnimationController::CancelSkill() {
    if (Animator* animator = Ready()) {
        animator->SetBool(m_ids.cancelSkill, true);
    }
}

void PlayerAnimationController::PlayJump(float /*playTime*/) {
    if (Animator* animator = Ready()) {
        animator->SetTrigger(m_ids.jump);
    }
}

void PlayerAnimationController::PlayJumpDown(bool down, int level) {
    if (Animator* animator = Ready()) {
        animator->SetInteger(m_ids.jumpLevel, level);
        animator->SetBool(m_ids.jumpDown, down);
    }
}

void PlayerAnimationController::PlayJumpBack(bool back) {
    if (Animator* animator = Ready()) {
        animator->SetBool(m_ids.jumpBack, back);
    }
}

// Type 1 selects the first falling trigger; every other value, 0 included, selects the second.
void PlayerAnimationController::PlayFreeFall(int freeFallType, float /*playTime*/) {
    if (Animator* animator = Ready()) {
        animator->SetTrigger(freeFallType == 1 ? m_ids.falling : m_ids.falling2);
    }
}

void PlayerAnimationController::PlayLand(float /*playTime*/) {
    if (Animator* animator = Ready()) {
        animator->SetFloat(m_ids.landSpeed, 1.0f);
        animator->SetTrigger(m_ids.land);
    }
}

void PlayerAnimationController::PlayCrossOver(float playTime, int crossType) {
    if (Animator* animator = Ready()) {
        animator->SetInteger(m_ids.crossOverType, crossType);
        // Unlike the weapon take-out this is not clamped: a play time of 0.7835 doubles the speed.
        // Zero or less plays the clip at its normal rate and avoids the division.
        animator->SetFloat(m_ids.crossOverSpeed, playTime > 0 ? kAnimCrossOverClipLength / playTime : 1.0f);
        animator->SetTrigger(m_ids.crossOver);
    }
}

// Fires rollRun, a different trigger from the one the overload with a direction uses, and leaves
// the roll direction parameters as they are.
void PlayerAnimationController::PlayRoll() {
    if (Animator* animator = Ready()) {
        animator->SetTrigger(m_ids.rollRun);
    }
}

// Reduces the direction to one of four by keeping only the sign of the larger horizontal axis. A
// direction with x 0.8 and z 0.3 gives 1 and 0. A tie goes to z, so 0.5 and 0.5 give 0 and 1.
void PlayerAnimationController::PlayRoll(const engine::Vector3& dir) {
    Animator* animator = Ready();
    if (animator == nullptr) {
        return;
    }
    animator->SetTrigger(m_ids.Roll);
    // A zero direction rolls backwards.
    if (std::abs(dir.x) > std::abs(dir.z)) {
        animator->SetFloat(m_ids.rollDirX, dir.x > 0 ? 1.0f : -1.0f);
        animator->SetFloat(m_ids.rollDirY, 0.0f);
    } else {
        animator->SetFloat(m_ids.rollDirX, 0.0f);
        animator->SetFloat(m_ids.rollDirY, dir.z > 0 ? 1.0f : -1.0f);
    }
}

// Falls back to 0, not 1, while the animator is not ready, which a caller that scales movement by
// it has to allow for.
float PlayerAnimationController::GetRollSpeedFactor() const {
    Animator* animator = Ready();
    return animator != nullptr ? animator->GetFloat(m_ids.rollSpeedFactor) : 0.0f;
}

void PlayerAnimationController::PlaySprint(bool sprint) {
    if (Animator* animator = Ready()) {
        animator->SetBool(m_ids.sprint, sprint);
    }
}

void PlayerAnimationController::PlayMelee(float /*playTime*/) {
    if (Animator* animator = Ready()) {
        animator->SetTrigger(m_ids.melee);
    }
}

// Fires two triggers, the shake and the hurt reaction. PlayHurtShake fires the shake alone and
// leaves the direction parameter untouched.
void PlayerAnimationController::PlayHurt(int direction) {
    if (Animator* animator = Ready()) {
        animator->SetTrigger(m_ids.hurtShake);
        animator->SetInteger(m_ids.hitDirection, direction);
        animator->SetTrigger(m_ids.hurt);
    }
}

void PlayerAnimationController::PlayHurtShake() {
    if (Animator* animator = Present()) {
        animator->SetTrigger(m_ids.hurtShake);
    }
}

void PlayerAnimationController::PlayAssault(bool play) {
    if (Animator* animator = Ready()) {
        animator->SetBool(m_ids.assault, play);
    }
}

void PlayerAnimationController::PlayHook(bool play) {
    if (Animator* animator = Ready()) {
        animator->SetBool(m_ids.hook, play);
    }
}

void PlayerAnimationController::PlayHunt() {
    if (Animator* animator = Ready()) {
        animator->SetTrigger(m_ids.hunt);
    }
}

// Serves both death and revival: with bDie false the player is stood up again. The random variant
// is written either way, and the last two arguments are ignored.
void PlayerAnimationController::PlayDie(bool bDie, int randomDie, float /*repulseRatio*/,
                                        bool /*isNearDeath*/) {
    Animator* animator = Ready();
    if (animator == nullptr) {
        return;
    }
    animator->SetInteger(m_ids.randomDie, randomDie);
    if (bDie) {
        animator->SetBool(m_ids.alive, false);
        animator->SetTrigger(m_ids.die);
    } else {
        animator->SetBool(m_ids.alive, true);
        // A death shown twice (the clips' reload on a dead player, a second death packet) leaves
        // the die trigger set, since the death state takes no transition to itself: spent here, it
        // would lay the standing body down again on the next step.
        animator->ResetTrigger(m_ids.die);
        // Puts the layer into Idle directly instead of waiting for a transition to lead there.
        animator->Play(m_ids.Idle, kAnimReviveLayer);
    }
}

void PlayerAnimationController::BattleEndAni() {
    if (Animator* animator = Present()) {
        animator->SetTrigger(m_ids.playBattleEndAni);
    }
}

// Takes a hash made with Animator::StringToHash, as the members of Ids are, and not a parameter
// name.
void PlayerAnimationController::PlayAnim_Trigger(int paramHash) {
    if (Animator* animator = Ready()) {
        animator->SetTrigger(paramHash);
    }
}

void PlayerAnimationController::PlayAnim_Bool(int paramHash, bool value) {
    if (Animator* animator = Ready()) {
        animator->SetBool(paramHash, value);
    }
}

bool PlayerAnimationController::GetAnimBool(int paramHash) const {
    Animator* animator = Ready();
    return animator != nullptr && animator->GetBool(paramHash);
}

void PlayerAnimationController::SetAniPlaySpeed(float speed) {
    if (Animator* animator = Present()) {
        animator->SetSpeed(speed);
    }
}

void PlayerAnimationController::SetAnimatorLayerWeight(int layer, float weight) {
    if (Animator* animator = Present()) {
        animator->SetLayerWeight(layer, weight);
    }
}

float PlayerAnimationController::GetLeftHandIKCurve() const {
    Animator* animator = Present();
    return animator != nullptr ? animator->GetFloat(m_ids.leftHandCurve) : 0.0f;
}

// Sets how strongly the left hand follows its target; the target itself comes from
// SetLeftHandIKValue, so placing the hand needs both calls.
void PlayerAnimationController::SetLeftHandIKWeight(float positionIK, float rotationIK) {
    if (Animator* animator = Present()) {
        animator->SetIKPositionWeight(engine::animation::AvatarIKGoal::LeftHand, positionIK);
        animator->SetIKRotationWeight(engine::animation::AvatarIKGoal::LeftHand, rotationIK);
    }
}

void PlayerAnimationController::SetLeftHandIKValue(const engine::Vector3& position,
                                                   const engine::Quaternion& rotation) {
    if (Animator* animator = Present()) {
        animator->SetIKPosition(engine::animation::AvatarIKGoal::LeftHand, position);
        animator->SetIKRotation(engine::animation::AvatarIKGoal::LeftHand, rotation);
    }
}

// Looks at the layer's current state alone and does not ask about a transition in progress. An
// animator that is not ready answers false, which a caller cannot tell from being in another
// state.
bool PlayerAnimationController::IsCurrentStateName(int layer, int nameHash) const {
    Animator* animator = Ready();
    return animator != nullptr && animator->GetCurrentAnimatorStateInfo(layer).shortNameHash == nameHash;
}

// Compares the tag instead of the name, so one test can cover several animator states that share a
// tag.
bool PlayerAnimationController::IsCurrentStateTag(int layer, int tagHash) const {
    Animator* animator = Ready();
    return animator != nullptr && animator->GetCurrentAnimatorStateInfo(layer).tagHash == tagHash;
}

bool PlayerAnimationController::IsCurrentStateNormalMotion() const {
    return IsCurrentStateName(kAnimLocomotionLayer, m_ids.NormalMotion);
}

bool PlayerAnimationController::IsCurrentStateReload() const {
    return IsCurrentStateTag(kAnimReloadLayer, m_ids.ReloadTag);
}

// Looks at the same layer as IsCurrentStateReload, so the tag alone tells the two apart, and at
// most one of them is true at a time.
bool PlayerAnimationController::IsCurrentStateChambering() const {
    return IsCurrentStateTag(kAnimReloadLayer, m_ids.ChamberingTag);
}

bool PlayerAnimationController::animatorIsActive() const {
    return ModelActive();
}

// Switches the animator component off. Play, which takes no clip, is its counterpart and switches
// it back on.
void PlayerAnimationController::Stop() {
    if (Animator* animator = Present()) {
        animator->SetEnabled(false);
    }
}

void PlayerAnimationController::Play() {
    if (Animator* animator = Present()) {
        animator->SetEnabled(true);
    }
}

void PlayerAnimationController::Reset() {
    if (Animator* animator = Ready()) {
        animator->Play(m_ids.Idle, kAnimUpperBodyLayer);
        animator->SetInteger(m_ids.professionType, m_playerView->professionType);
        // Clears only the remembered copy; the animator's weaponType parameter keeps its value
        // until the next SetWeaponType.
        m_weaponType = 0;
    }
}

// Gives the silenced layer weight 0 while a shotgun reloads or chambers, and 1 in all other cases,
// other weapons included. The weight is written on every call, so a value set for this layer
// through SetAnimatorLayerWeight lasts only until the next one.
void PlayerAnimationController::LateUpdate() {
    Animator* animator = Present();
    if (animator == nullptr) {
        return;
    }
    const bool shotgun = m_weaponType == static_cast<int>(data::battle::EWeaponType::Shotgun) ||
                         m_weaponType == static_cast<int>(data::battle::EWeaponType::AutoShotgun);
    const bool silenced = shotgun && (IsCurrentStateChambering() || IsCurrentStateReload());
    animator->SetLayerWeight(kAnimShotgunSilencedLayer, silenced ? 0.0f : 1.0f);
}

// ---- clip sets ----

PlayerAnimationController::Clip PlayerAnimationController::SlotClip(std::string_view slot) const {
    return m_animatorOverride ? m_animatorOverride->ResolveClip(slot) : nullptr;
}

// Goes from the gun's row to the animation row for the player's sex, and to the fallback row when
// that id has none. If the gun has no row, or the fallback is missing as well, the current clips
// stay.
void PlayerAnimationController::ChangeAnimation(int gunID, bool /*playAnimation*/, bool applyAnimation) {
    auto gun = config::TableGun::Get(gunID);
    if (!gun) {
        return;
    }
    auto animCfg =
        config::TableAnimationCfg::Get(m_playerView->isFemale ? gun->animationIDFemale : gun->animationID);
    if (!animCfg) {
        animCfg = config::TableAnimationCfg::Get(config::TableAnimationCfg::kFallbackID);
    }
    if (animCfg) {
        DoChangeAnimation(gunID, animCfg->playerAnimationID, applyAnimation);
    }
}

void PlayerAnimationController::DoChangeAnimation(int gunID, int playerAnimationID, bool applyAnimation) {
    auto row = config::TablePlayerAnimation::Get(playerAnimationID);
    if (!row) {
        return;
    }
    std::vector<std::string> paths;
    for (const WeaponClipSlot& slot : kAnimWeaponSet) {
        GetUnloadAnimationPaths(paths, (*row).*slot.column);
    }
    // Has to be read before paths is moved away below. True means that no clip needed loading, in
    // which case LoadThen runs the callback inside this call.
    const bool atOnce = paths.empty();
    // Capturing `this` relies on LoadThen, which drops a delayed callback once the controller is
    // gone.
    LoadThen(SetKind::Weapon, std::move(paths),
             [this, gunID, row, applyAnimation, atOnce](const PlayerResources* loaded) {
                 LoadAnimations(*row, loaded);
                 // Tested when the clips arrive rather than when they were requested, because the
                 // animator may have gone in between.
                 const bool apply = Present() != nullptr && applyAnimation;
                 if (apply) {
                     ChangeAnimation(m_animationNew);
                 }
                 // A set that needed no loading reaches OnAnimationLoaded even with applyAnimation
                 // false, so the weapon type and a dead player's pose are still brought up to
                 // date.
                 if (apply || atOnce) {
                     OnAnimationLoaded(gunID);
                 }
             });
}

// Adds a path only if it is not empty, not cached and not already in the list, so two slots that
// share a clip request it once. If the cache no longer exists, a path counts as not loaded.
void PlayerAnimationController::GetUnloadAnimationPaths(std::vector<std::string>& paths,
                                                        std::string_view animationPath) const {
    auto cache = m_services.clipCache.lock();
    if (!animationPath.empty() && !(cache && cache->Contains(animationPath)) &&
        std::find(paths.begin(), paths.end(), animationPath) == paths.end()) {
        paths.emplace_back(animationPath);
    }
}

// Runs `then` inside this call with null when there is nothing to load or no loader, and otherwise
// later with the loaded group. Serials are counted per kind, so a newer request cancels only older
// ones of its own kind: after weapon requests 1 and 2, only the callback of 2 runs, while a skill
// request is unaffected.
void PlayerAnimationController::LoadThen(SetKind kind, std::vector<std::string> paths,
                                         std::function<void(const PlayerResources*)> then) {
    // Raised before the early return as well, so a set served at once also cancels a slower load
    // requested before it, which would otherwise put the older clips back.
    const std::uint32_t serial = ++m_requestSerial[static_cast<std::size_t>(kind)];
    if (paths.empty() || !m_services.loader) {
        then(nullptr);
        return;
    }
    // A copy, because the loader takes the original by move and the callback still needs the names
    // of paths that did not come back.
    auto requested = paths;
    // The cache is captured on its own and not reached through `this`, since the callback may run
    // after the controller is destroyed. Until the watch has been checked, nothing in it may touch
    // a member.
    m_services.loader->LoadGroup(
        std::move(paths), [this, watch = m_lifetime.Watch(), cache = m_services.clipCache, kind, serial,
                           requested = std::move(requested), then = std::move(then)](PlayerResources loaded) {
            // What came is cached even when nobody waits for it any more.
            if (auto shared = cache.lock()) {
                for (const std::string& path : requested) {
                    auto it = loaded.find(path);
                    // Each requested path is handed to the cache, with null for one that is absent
                    // from the result.
                    shared->Add(path, it != loaded.end() ? it->second.clip : nullptr);
                }
            }
            // The order of the two tests matters: m_requestSerial is a member, so it may be read
            // only once the watch shows that the controller still exists.
            if (watch.Expired() || serial != m_requestSerial[static_cast<std::size_t>(kind)]) {
                return;
            }
            then(&loaded);
        });
}

// Leaves in m_animationNew only the slots whose clip changes, not the whole set. Choosing the
// weapon whose clips are already in place gives an empty map, and applying that does nothing.
void PlayerAnimationController::LoadAnimations(const config::TablePlayerAnimation& row,
                                               const PlayerResources* loaded) {
    m_animationNew.clear();
    for (const WeaponClipSlot& slot : kAnimWeaponSet) {
        LoadAnimation(slot.slot, row.*slot.column, m_animationNew, loaded);
    }
}

// Records a slot only when its clip would differ from the current one. An empty path clears a slot
// that has a clip by mapping it to null. A path found neither in the cache nor in the result
// leaves the clip null, which clears the slot in the same way.
void PlayerAnimationController::LoadAnimation(std::string_view clipName, std::string_view animationPath,
                                              ClipMap& animationOverride, const PlayerResources* loadAssets) {
    const Clip current = m_animatorOverride ? m_animatorOverride->Get(clipName) : nullptr;
    if (animationPath.empty()) {
        if (current) {
            animationOverride[std::string(clipName)] = nullptr;
        }
        return;
    }
    auto cache = m_services.clipCache.lock();
    Clip clip;
    // The cache comes first. When nothing had to be loaded, loadAssets is null and the cache is
    // the only source.
    if (cache && cache->Contains(animationPath)) {
        clip = cache->Get(animationPath);
    } else if (loadAssets != nullptr) {
        auto it = loadAssets->find(std::string(animationPath));
        if (it != loadAssets->end()) {
            clip = it->second.clip;
            if (cache) {
                cache->Add(animationPath, clip);
            }
        }
    }
    if (clip != current) {
        animationOverride[std::string(clipName)] = std::move(clip);
    }
}

// Reads the full list of overrides, replaces the named slots and writes the list back in a single
// Apply, so slots missing from the map keep their clips.
void PlayerAnimationController::ApplyClipMap(const ClipMap& animationInfo) {
    if (!m_animatorOverride) {
        return;
    }
    m_clipOverrides.Read(*m_animatorOverride);
    for (const auto& [name, clip] : animationInfo) {
        m_clipOverrides.Set(name, clip);
    }
    m_clipOverrides.Apply(*m_animatorOverride);
}

// An empty map means nothing changed, so both the apply and the measuring are skipped. The lean
// clips use ApplyClipMap directly, since none of their slots has a measured length.
void PlayerAnimationController::ChangeAnimation(const ClipMap& animationInfo) {
    if (!animationInfo.empty()) {
        ApplyClipMap(animationInfo);
        GetAllAnimLength();
    }
}

// Has to run after the overrides are applied, because it measures the clips it finds in the slots
// at that moment.
void PlayerAnimationController::GetAllAnimLength() {
    const std::pair<const char*, float PlayerAnimationController::*> lengths[] = {
        {"AimReload", &PlayerAnimationController::m_reloadAnimationLength},
        {"AimReloadRun", &PlayerAnimationController::m_reloadRunAnimationLength},
        {"AimShooting", &PlayerAnimationController::m_fireAnimationLength},
        {"ReloadBegin", &PlayerAnimationController::m_reloadBeginAnimationLength},
        {"ReloadNormal", &PlayerAnimationController::m_reloadNormalAnimationLength},
        {"ReloadEnd", &PlayerAnimationController::m_reloadEndAnimationLength},
        {"TakeOutSkill", &PlayerAnimationController::m_takeOutSkillAnimationLength},
        {"FireSkill", &PlayerAnimationController::m_fireSkillAnimationLength},
        {"Chambering", &PlayerAnimationController::m_chamberingAnimationLength},
    };
    for (const auto& [slot, field] : lengths) {
        // A slot without a clip keeps the length of the clip it held before.
        if (Clip clip = SlotClip(slot)) {
            this->*field = clip->length;
        }
    }
}

void PlayerAnimationController::OnAnimationLoaded(int gunID) {
    Animator* animator = m_animator.Get();
    if (animator != nullptr && ModelActive()) {
        animator->Update(kAnimPoseRestoreStep);
        // Taken before the weapon type changes, so that the two Play calls below can return both
        // layers to the state and the point in the clip they were at.
        const auto locomotion = animator->GetCurrentAnimatorStateInfo(kAnimLocomotionLayer);
        const auto upper = animator->GetCurrentAnimatorStateInfo(kAnimUpperBodyLayer);
        const bool replay = m_services.battle.ReplayPlaying();
        // During a replay the weapon type is left as it is; otherwise it follows the table row of
        // the gun whose clips were just loaded.
        if (!replay) {
            if (auto gunData = config::TableGunData::Get(gunID)) {
                SetWeaponType(gunData->gunTypeID);
            }
        }
        // A state's short name is unique on its layer, so it finds the state again.
        animator->Play(locomotion.shortNameHash, kAnimLocomotionLayer, locomotion.normalizedTime);
        animator->Play(upper.shortNameHash, kAnimUpperBodyLayer, upper.normalizedTime);
    }
    const IPlayerViewOwner& owner = m_playerView->playerDisplayObject();
    // A dead player is laid down again after the clip change. This is the repeated death that
    // PlayDie guards against when the player revives. A view whose player id is 0 is left alone.
    if (!owner.IsAlive() && owner.PlayerID() != 0) {
        PlayDie(true, 0, 0, false);
    }
}

// Collects the skill's clips in m_animationNew but applies nothing; that is up to `then`. For a
// skill without a row it returns early, and `then` is not called.
void PlayerAnimationController::LoadSkillSet(int skillID, std::function<void()> then) {
    auto row = config::TableSkill::Get(skillID);
    if (!row) {
        return;
    }
    std::vector<std::string> paths;
    for (const SkillClipSlot& slot : kAnimSkillSet) {
        GetUnloadAnimationPaths(paths, SkillClipPath(*row, slot));
    }
    LoadThen(SetKind::Skill, std::move(paths),
             [this, row, then = std::move(then)](const PlayerResources* loaded) {
                 LoadSkillAnimations(row->preCastAnimation, row->holdAnimation, row->castAnimation, loaded);
                 if (then) {
                     then();
                 }
             });
}

// Passes an empty callback, so the clips are loaded and compared while the animator goes on
// playing what it has.
void PlayerAnimationController::LoadSkillAnimation(int skillID) {
    LoadSkillSet(skillID, {});
}

void PlayerAnimationController::ChangeSkillItemAnimation(int skillID, float /*playTime*/,
                                                         bool playAnimation) {
    // With playAnimation false this does the same as LoadSkillAnimation.
    LoadSkillSet(skillID, [this, playAnimation] {
        if (playAnimation) {
            ChangeAnimation(m_animationNew);
            // The -1 asks for the clip's natural speed; the play time given by the caller is not
            // used.
            PlayTakeOutSkill(-1);
        }
    });
}

void PlayerAnimationController::LoadSkillAnimations(std::string_view preCastPath, std::string_view holdPath,
                                                    std::string_view castPath,
                                                    const PlayerResources* loaded) {
    // The order must match the source numbers in kAnimSkillSet and the array in SkillClipPath, or
    // a slot would look for a path that was not requested.
    const std::string_view base[] = {preCastPath, holdPath, castPath};
    m_animationNew.clear();
    for (const SkillClipSlot& slot : kAnimSkillSet) {
        LoadAnimation(slot.slot, std::string(base[slot.source]) + slot.suffix, m_animationNew, loaded);
    }
}

// Plays the cast clip already in place when no update is wanted or the skill has no row. Otherwise
// the trigger waits until the three cast clips have loaded, and a newer request of this kind
// cancels an older one together with its trigger.
void PlayerAnimationController::PlayFireSkill(int skillID, float playTime, bool needUpdateAnimation) {
    auto row = needUpdateAnimation ? config::TableSkill::Get(skillID) : nullptr;
    if (!row) {
        PlayFireSkillAnimation(playTime);
        return;
    }
    std::vector<std::string> paths;
    for (std::size_t i = kAnimFirstCastSlot; i < kAnimSkillSet.size(); ++i) {
        GetUnloadAnimationPaths(paths, SkillClipPath(*row, kAnimSkillSet[i]));
    }
    LoadThen(SetKind::FireSkill, std::move(paths), [this, row, playTime](const PlayerResources* loaded) {
        LoadFireSkill(row->castAnimation, loaded);
        PlayFireSkillAnimation(playTime);
    });
}

void PlayerAnimationController::LoadFireSkill(std::string_view castPath, const PlayerResources* loaded) {
    m_animationNew.clear();
    for (std::size_t i = kAnimFirstCastSlot; i < kAnimSkillSet.size(); ++i) {
        LoadAnimation(kAnimSkillSet[i].slot, std::string(castPath) + kAnimSkillSet[i].suffix, m_animationNew,
                      loaded);
    }
    // Also measures the new cast clip, so the PlayFireSkillAnimation call that follows fits the
    // new clip, not the previous one, into the play time.
    ChangeAnimation(m_animationNew);
}

// Replaces a single slot without going through a map and does nothing when the clip is already
// there. Only the FireSkill length is measured on this path.
void PlayerAnimationController::ChangeAnimation(std::string_view name, Clip clip) {
    if (!m_animatorOverride || m_animatorOverride->Get(name) == clip) {
        return;
    }
    // Has to come before the Set below, which moves the clip away.
    if (name == "FireSkill" && clip) {
        m_fireSkillAnimationLength = clip->length;
    }
    m_animatorOverride->Set(name, std::move(clip));
}

void PlayerAnimationController::ChangeModelAnimation(int professionModelID) {
    auto row = config::TableProfessionModel::Get(professionModelID);
    if (!row) {
        return;
    }
    std::vector<std::string> paths;
    for (const LeanClipSlot& slot : kAnimLeanSet) {
        GetUnloadAnimationPaths(paths, (*row).*slot.column);
    }
    // The callback ignores the loaded group and reads the clips back from the cache, which
    // LoadThen fills before calling it. The id is captured and its row is looked up again there.
    LoadThen(SetKind::Model, std::move(paths), [this, professionModelID](const PlayerResources*) {
        LoadModelOverridAnimations(professionModelID);
    });
}

// Uses a map of its own, so a weapon or skill set waiting in m_animationNew is not disturbed.
// Without the cache it changes nothing, since it has no other source of clips.
void PlayerAnimationController::LoadModelOverridAnimations(int professionModelID) {
    auto row = config::TableProfessionModel::Get(professionModelID);
    auto cache = m_services.clipCache.lock();
    if (!row || !cache) {
        return;
    }
    m_modelAnimations.clear();
    for (const LeanClipSlot& slot : kAnimLeanSet) {
        const std::string& path = (*row).*slot.column;
        // A slot whose path is not cached is left out of the map and keeps its current clip, where
        // LoadAnimation would clear it.
        if (cache->Contains(path)) {
            m_modelAnimations[slot.slot] = cache->Get(path);
        }
    }
    ApplyClipMap(m_modelAnimations);
}

}  // namespace kestrow::battle
