/*
 * Answers questions about the local player by forwarding them to the movement, action and sight
 * parts or to the battle data, and builds combined answers from those simple ones. Init stores the
 * links that the other methods use, and the forwarding methods test their link before following
 * it. The methods at the end join the raw flags into rules, such as canJump, where the battle
 * data, the action state and the movement part all have a say. Because they call the simple
 * methods, changing a fallback in one of those also changes the combined answers.
 */
#include "battle/player/MainPlayerState.h"

#include "config/rows/ArsenalRows.h"

namespace kestrow::battle {

namespace {

// Speeds up to and including this count as standing still: 0.0005 is not moving, 0.002 is.
constexpr float kMovingSpeed = 0.001f;
// The sniper kinds of a gun's type.
constexpr std::int32_t kSniperGunType = 5;
constexpr std::int32_t kAutoSniperGunType = 8;

// Finds the gun's config row by weapon id and matches its type against both sniper kinds. A gun
// without a row counts as no sniper, so canUseAimSight does not refuse it for its type.
bool IsSniperGun(const data::battle::GunData& gun) {
    const auto row = config::TableGunData::Get(gun.weaponID());
    return row && (row->gunTypeID == kSniperGunType || row->gunTypeID == kAutoSniperGunType);
}

}  // namespace

// Stores the pointers unchecked and takes no ownership. It can be called again with other links,
// and the next read follows them.
void MainPlayerState::Init(IMainPlayerCtrl* mainPlayer, PlayerActionBehaviour* actionBehaviour,
                           IMainPlayerMovement* moveBehaviour, PlayerSightBehaviour* sightBehaviour) {
    m_mainPlayer = mainPlayer;
    m_actionBehaviour = actionBehaviour;
    m_moveBehaviour = moveBehaviour;
    m_sightBehaviour = sightBehaviour;
}

// Null has two causes here, no controller or a controller without data, and callers treat both
// alike.
data::PlayerData* MainPlayerState::m_mainPlayerData() const {
    return m_mainPlayer != nullptr ? m_mainPlayer->mainPlayerData() : nullptr;
}

// --- movement ---

bool MainPlayerState::isSquat() const {
    return m_moveBehaviour != nullptr && m_moveBehaviour->isSquat();
}
float MainPlayerState::moveDirectionAngleForAnimation() const {
    return m_moveBehaviour != nullptr ? m_moveBehaviour->moveDirectionAngleForAnimation() : 0.0f;
}
// Without a movement part the player counts as grounded, while the other movement flags fall back
// to false.
bool MainPlayerState::isOnGround() const {
    return m_moveBehaviour == nullptr || m_moveBehaviour->isOnGround();
}
engine::Vector3 MainPlayerState::moveVelocity() const {
    return m_moveBehaviour != nullptr ? m_moveBehaviour->motionVelocity() : engine::Vector3{};
}
float MainPlayerState::moveSpeed() const {
    return m_moveBehaviour != nullptr ? m_moveBehaviour->moveSpeed() : 0.0f;
}
float MainPlayerState::lastMoveSpeed() const {
    return m_moveBehaviour != nullptr ? m_moveBehaviour->lastMoveSpeed() : 0.0f;
}
// Tests the speed of the movement part, whereas isUIMoving tests the joystick, so the two can
// differ.
bool MainPlayerState::isMoving() const {
    return moveSpeed() > kMovingSpeed;
}
bool MainPlayerState::isUIMoving() const {
    return uiMovingValue() != engine::Vector2{};
}
engine::Vector2 MainPlayerState::uiMovingValue() const {
    return m_moveBehaviour != nullptr ? m_moveBehaviour->uiJoystickValue() : engine::Vector2{};
}
float MainPlayerState::maxMoveSpeed() const {
    return m_moveBehaviour != nullptr ? m_moveBehaviour->GetMaxMoveSpeed() : 0.0f;
}
engine::Vector3 MainPlayerState::supposedMotionVelocity() const {
    return m_moveBehaviour != nullptr ? m_moveBehaviour->supposedMotionVelocity() : engine::Vector3{};
}
float MainPlayerState::TurnToAimPosTime() const {
    return m_moveBehaviour != nullptr ? m_moveBehaviour->GetTurnToAimPosTime() : 0.0f;
}
float MainPlayerState::normalRunRotateAngleThisFrame() const {
    return m_moveBehaviour != nullptr ? m_moveBehaviour->normalRunRotateAngleThisFrame() : 0.0f;
}
EMoveDirction MainPlayerState::nextMoveDirectionType() const {
    return m_moveBehaviour != nullptr ? m_moveBehaviour->nextMoveDirection() : EMoveDirction::None;
}
bool MainPlayerState::jumping() const {
    return m_moveBehaviour != nullptr && m_moveBehaviour->jumping();
}
bool MainPlayerState::falling() const {
    return m_moveBehaviour != nullptr && m_moveBehaviour->falling();
}
std::int32_t MainPlayerState::fallingType() const {
    return m_moveBehaviour != nullptr ? m_moveBehaviour->fallingType() : 0;
}

// --- actions ---

#define KESTROW_ACTION_FLAG(name)                                         \
    bool MainPlayerState::name() const {                                  \
        return m_actionBehaviour != nullptr && m_actionBehaviour->name(); \
    }

// Idle is the fallback without an action part, so isFiring, isRush and canSquat then judge as for
// a player who does nothing.
EActionState MainPlayerState::actionStateType() const {
    return m_actionBehaviour != nullptr ? m_actionBehaviour->actionState() : EActionState::Idle;
}
// Gives null without an action part while actionStateType gives Idle, so an Idle answer does not
// promise a state object.
State* MainPlayerState::currentState() const {
    return m_actionBehaviour != nullptr ? m_actionBehaviour->currentState() : nullptr;
}
// Each line expands to a method that is false without an action part and otherwise asks the method
// of the same name there. Renaming one in the action part needs the same rename here and in the
// header.
KESTROW_ACTION_FLAG(isUsingRiot)
KESTROW_ACTION_FLAG(canAction)
KESTROW_ACTION_FLAG(isUsingSkill)
KESTROW_ACTION_FLAG(isRollMove)
KESTROW_ACTION_FLAG(isRollStand)
KESTROW_ACTION_FLAG(canFreeFall)
KESTROW_ACTION_FLAG(canReload)
KESTROW_ACTION_FLAG(canUseSkill)
KESTROW_ACTION_FLAG(canSpeedValut)
KESTROW_ACTION_FLAG(canHoldSkill)
KESTROW_ACTION_FLAG(canCastSkill)
KESTROW_ACTION_FLAG(canHoldRiot)
KESTROW_ACTION_FLAG(canDropRiot)
KESTROW_ACTION_FLAG(canRoll)
KESTROW_ACTION_FLAG(canEnterPutUpGun)
KESTROW_ACTION_FLAG(canEnterFire)
KESTROW_ACTION_FLAG(canDrawout)
KESTROW_ACTION_FLAG(isMoveLimit4SpeedValut)
KESTROW_ACTION_FLAG(isInExistFire)
KESTROW_ACTION_FLAG(isRiotPreCast)
KESTROW_ACTION_FLAG(isRiotHold)
KESTROW_ACTION_FLAG(isRiotDrop)
KESTROW_ACTION_FLAG(isReloading)
KESTROW_ACTION_FLAG(isChambering)

#undef KESTROW_ACTION_FLAG

bool MainPlayerState::useItemMoveParam() const {
    const EActionState state = actionStateType();
    return state == EActionState::HoldSkill || state == EActionState::CastSkill || isUsingRiot();
}
bool MainPlayerState::isRolling() const {
    return isRollMove();
}
float MainPlayerState::existFirePercent() const {
    return m_actionBehaviour != nullptr ? m_actionBehaviour->existFirePercent() : 0.0f;
}
float MainPlayerState::actionProcessPercent() const {
    return m_actionBehaviour != nullptr ? m_actionBehaviour->processPercent() : 0.0f;
}
// The fallback 0 also goes into the table lookup of curSkillCrosshairType.
std::int32_t MainPlayerState::currentCastingSkillID() const {
    return m_actionBehaviour != nullptr ? m_actionBehaviour->currentUsingSkillID() : 0;
}
std::int32_t MainPlayerState::currentUsingSlot() const {
    return m_actionBehaviour != nullptr ? m_actionBehaviour->currentUsingSlotID() : 0;
}
std::int32_t MainPlayerState::lastUsedSummonedUID() const {
    return m_actionBehaviour != nullptr ? m_actionBehaviour->currentUsedSummonedUID() : 0;
}
std::int32_t MainPlayerState::curSkillCrosshairType() const {
    const auto row = config::TableSkill::Get(currentCastingSkillID());
    return row ? row->crosshairType : -1;
}
// Aim counts as firing along with Fire. PutupGun is left out here; isAimFiring adds it, but only
// in aim mode.
bool MainPlayerState::isFiring() const {
    const EActionState state = actionStateType();
    return state == EActionState::Aim || state == EActionState::Fire;
}
bool MainPlayerState::isRush() const {
    return actionStateType() == EActionState::Rush;
}

// --- sight ---

bool MainPlayerState::isAimMode() const {
    return m_sightBehaviour != nullptr && m_sightBehaviour->isAimMode();
}
// Not the opposite of isAimMode: without a sight part both are false.
bool MainPlayerState::isNormalMode() const {
    return m_sightBehaviour != nullptr && m_sightBehaviour->isNormalMode();
}
float MainPlayerState::aimModeFOV() const {
    return m_sightBehaviour != nullptr ? m_sightBehaviour->GetAimModeFOV() : 0.0f;
}
// The time belongs to the gun that the sight part holds, not to the current gun of the battle
// data. A result of 0 also covers a missing sight part or gun.
float MainPlayerState::sightInTime() const {
    const data::battle::GunData* gun = m_sightBehaviour != nullptr ? m_sightBehaviour->weaponData() : nullptr;
    return gun != nullptr ? gun->currentGunAttribute().sightInTime : 0.0f;
}

// --- battle data ---

data::EPlayerState MainPlayerState::playerState() const {
    const data::PlayerData* player = m_mainPlayerData();
    return player != nullptr ? player->playerState : data::EPlayerState::normal;
}
// Reads the mode stored in the battle data, while isAimMode asks the sight part, so the two need
// not agree.
data::EAimMode MainPlayerState::currentAimMode() const {
    const data::PlayerData* player = m_mainPlayerData();
    return player != nullptr ? player->aimMode : data::EAimMode::None;
}
bool MainPlayerState::autoRush() const {
    const data::PlayerData* player = m_mainPlayerData();
    return player != nullptr && player->autoRush;
}
bool MainPlayerState::canBeLocked() const {
    const data::PlayerData* player = m_mainPlayerData();
    return player != nullptr && player->canBeLocked;
}
bool MainPlayerState::isSilent() const {
    const data::PlayerData* player = m_mainPlayerData();
    return player != nullptr && player->isSilent;
}
bool MainPlayerState::isSubmitingResource() const {
    const data::PlayerData* player = m_mainPlayerData();
    return player != nullptr && player->isSubmitingResource;
}
bool MainPlayerState::usingPrecise_Strike() const {
    const data::PlayerData* player = m_mainPlayerData();
    return player != nullptr && player->usingPreciseStrike;
}
bool MainPlayerState::isSkillLimitChangeWeapon() const {
    return false;
}

// --- derived ---

bool MainPlayerState::isWASDMove() const {
    // Needed because actionStateType reports Idle without an action part, which would make the
    // last line return true.
    if (m_actionBehaviour == nullptr) {
        return false;
    }
    const EActionState state = actionStateType();
    // A roll bars this movement unless it is the standing kind: Roll with isRollStand true goes on
    // and gives true.
    if (state == EActionState::Roll && !isRollStand()) {
        return false;
    }
    return state != EActionState::Assault;
}

// Needs a living player as well as the action part's flag, so the flag of a dead player does not
// block canJump or canSquat.
bool MainPlayerState::isAssault() const {
    const data::PlayerData* player = m_mainPlayerData();
    return player != nullptr && m_actionBehaviour != nullptr && player->isAlive() &&
           m_actionBehaviour->isAssault();
}

// The tests here can only refuse; the movement part's own canJump has the last word. Without an
// action part the roll and state tests are skipped.
bool MainPlayerState::canJump() const {
    if (m_moveBehaviour == nullptr || isAssault()) {
        return false;
    }
    if (m_actionBehaviour != nullptr) {
        if (isRollMove()) {
            return false;
        }
        switch (actionStateType()) {
            case EActionState::Aim:
            case EActionState::Idle:
            case EActionState::Drawout:
            case EActionState::Reload:
            case EActionState::Rush:
                break;
            // States are allowed by name, so a newly added one bars jumping until it is listed
            // above. Fire, for example, refuses the jump while Aim lets it through.
            default:
                return false;
        }
    }
    return m_moveBehaviour->canJump();
}

bool MainPlayerState::canSquat() const {
    if (isAssault() || jumping() || falling()) {
        return false;
    }
    // The standing roll bars squatting too, although isWASDMove lets it through.
    return actionStateType() != EActionState::Roll;
}

bool MainPlayerState::isAimFiring() const {
    if (!isAimMode()) {
        return false;
    }
    const EActionState state = actionStateType();
    return isFiring() || state == EActionState::AimRotate || state == EActionState::PutupGun;
}

bool MainPlayerState::canUseAimSight() const {
    const data::PlayerData* player = m_mainPlayerData();
    if (player == nullptr || isUsingSkill() || isUsingRiot()) {
        return false;
    }
    const data::battle::GunData* gun = player->GetCurrentWeaponData();
    if (gun == nullptr) {
        return false;
    }
    // A gun whose attribute allows an aim mode is still refused when its type is 5 or 8. The table
    // is only searched for guns that pass the first test.
    return gun->currentGunAttribute().hasAimMode && !IsSniperGun(*gun);
}

// isAimFiring matters here for AimRotate and PutupGun in aim mode; isFiring already covers Aim and
// Fire.
bool MainPlayerState::isNeedPutUpGunForAnimator() const {
    return isFiring() || isUsingRiot() || isUsingSkill() || isAimFiring();
}

}  // namespace kestrow::battle
