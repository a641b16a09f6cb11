/*
 * Lets the facade MainPlayerState run against parts that a test steers by hand. A test sets public
 * fields, drives the facade, then reads the strings and values the parts logged, in call order.
 * Answers and triggers are mostly unconnected: asking for a reload or for sight mode logs the
 * request but changes no readout, so the test moves the fields itself. Each part keeps its own
 * log, so order across two parts cannot be read from them. Pointers held here are borrowed, and
 * the test keeps their targets alive.
 */
#pragma once

// The local player's parts as doubles: an action machine and a sight machine that hold the
// answers a test sets and record the triggers they get, a weapon with a scripted recoil, a
// movement with settable readouts, and a controller that records its calls.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/player/LocalWeapon.h"
#include "battle/player/MainPlayerParts.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "battle/player/PlayerSightBehaviour.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::battle::testing {

class RecordingActionMachine final : public PlayerActionBehaviour {
public:
    // The base is built on a null pointer. None of the overrides below calls into the base, so
    // keep it that way when adding one.
    RecordingActionMachine() : PlayerActionBehaviour(nullptr) {}

    EActionState actionState() const override { return state; }
    bool canAction() const override { return canActionFlag; }
    // Stored rather than logged: the value comes straight back through canAction(), and a test
    // checks canActionFlag, not calls.
    void SetCanAction(bool value) override { canActionFlag = value; }
    bool firing() const override { return firingFlag; }
    bool isUsingRiot() const override { return usingRiot; }
    bool isUsingSkill() const override { return usingSkill; }
    bool isRollMove() const override { return rollMove; }
    bool isRollStand() const override { return rollStand; }
    bool isAssault() const override { return assault; }
    bool canFreeFall() const override { return false; }
    bool canReload() const override { return canReloadFlag; }
    bool canUseSkill() const override { return false; }
    bool canSpeedValut() const override { return false; }
    bool canHoldSkill() const override { return false; }
    bool canCastSkill() const override { return false; }
    bool canHoldRiot() const override { return false; }
    bool canDropRiot() const override { return false; }
    bool canRoll() const override { return canRollFlag; }
    bool canEnterPutUpGun() const override { return false; }
    bool canEnterFire() const override { return false; }
    bool canDrawout() const override { return false; }
    bool isMoveLimit4SpeedValut() const override { return false; }
    bool isInExistFire() const override { return false; }
    float existFirePercent() const override { return 0; }
    float processPercent() const override { return 0; }
    bool isRiotPreCast() const override { return riotPreCast; }
    bool isRiotHold() const override { return riotHold; }
    bool isRiotDrop() const override { return riotDrop; }
    bool isReloading() const override { return false; }
    bool isChambering() const override { return false; }
    std::int32_t currentUsingSkillID() const override { return skillID; }
    // Stays -1 even when a test sets skillID, so code that needs a matching slot cannot be driven
    // through this double as it stands.
    std::int32_t currentUsingSlotID() const override { return -1; }
    std::int32_t currentUsedSummonedUID() const override { return usedSummonedUID; }
    EHoldSkillSubState holdSkillSubState() const override { return holdPhase; }
    EStepReload reloadSubState() const override { return reloadPhase; }
    bool speedVaultBeginTrigger() const override { return vaultBegun; }

    // On and off get separate words, so one string comparison tells both the trigger and its
    // direction. The state field is left alone, and the same holds for the other Try methods.
    void TryAim(bool on) override { calls.push_back(on ? "aim" : "aimOff"); }
    void TryFire(bool on) override { calls.push_back(on ? "fire" : "fireOff"); }
    void TryHoldFire(bool on) override { calls.push_back(on ? "holdFire" : "holdFireOff"); }
    // The empty triggers from here on leave no trace in calls. Giving one a log entry also
    // lengthens the log for tests that compare the whole list.
    void TryAutoSniperFire(bool) override {}
    void SetAutoFire(bool) override {}
    void TryUseSkill(std::int32_t, std::int32_t) override {}
    void TryHoldSkill(std::int32_t, std::int32_t) override {}
    void TryHoldRiot(std::int32_t, std::int32_t) override {}
    void TryCancelHoldSkillInput() override {}
    void TryCastSkill() override {}
    void TryPressRemote() override {}
    // Finds nobody: the out parameter is overwritten with -1 as well, so a caller that reads it
    // despite the false result does not see its old value.
    bool CheckHuntPlayer(float, std::int32_t& playerID) override {
        playerID = -1;
        return false;
    }
    bool CheckCutterPlayer(float, std::int32_t& playerID) override {
        playerID = -1;
        return false;
    }
    void BeginFreeFall() override {}
    bool holdFire() const override { return false; }
    bool autoFire() const override { return false; }
    bool isCurrentWeaponPressHoldReleaseFire() const override { return false; }
    void TryCancleHoldFire() override { calls.emplace_back("cancelHoldFire"); }
    void TryReload() override { calls.emplace_back("reload"); }
    void TryRoll() override { calls.emplace_back("roll"); }
    void TryRush() override { calls.emplace_back("rush"); }
    void TryEndRush() override { calls.emplace_back("endRush"); }
    void TryAssault(bool on) override { calls.push_back(on ? "assault" : "assaultOff"); }
    void TryPlaySaving(std::int32_t id) override { calls.push_back("save " + std::to_string(id)); }
    void TryExecute(std::int32_t id) override { calls.push_back("execute " + std::to_string(id)); }
    void SetSkillTargetPlayerID(std::int32_t id) override { skillTarget = id; }
    // Only the weapon pointer is kept for inspection; the player data and display arguments are
    // dropped, so this double takes no share in the data's ownership.
    void Init(std::shared_ptr<data::PlayerData>, IPlayerDisplayObject*, LocalWeapon* current) override {
        calls.emplace_back("init");
        initWeapon = current;
    }
    // The entry is logged before the hook runs, so whatever the hook triggers on this machine
    // appears after "update". The check is needed because calling an empty std::function throws.
    void UpdateAction() override {
        calls.emplace_back("update");
        if (onUpdate) {
            onUpdate();
        }
    }
    // Logs only. Flags, state and earlier entries survive, so a test that wants a fresh double
    // must clear them itself.
    void Reset() override { calls.emplace_back("reset"); }
    void SetNeedUpdateState(bool value) override { needUpdateState = value; }
    // The one trigger here that moves state, so actionState() answers with the new value as soon
    // as the call returns. The log holds the enumerator's number, which means reordering
    // EActionState changes the expected strings.
    void ForceChangeState(EActionState to) override {
        calls.push_back("force " + std::to_string(static_cast<int>(to)));
        state = to;
    }
    void TryDrawout() override { calls.emplace_back("drawout"); }
    void TrySpeedVault() override { calls.emplace_back("speedVault"); }
    void TryExistHoldSkillState() override { calls.emplace_back("leaveHoldSkill"); }
    // The entry lists uid, slot, skill in that order: uid 5, slot 1, skill 300 gives "holdRiot 5 1
    // 300". The riotHold flag is not raised.
    void ChangeToHoldRiot(std::int32_t uid, std::int32_t slot, std::int32_t skill) override {
        calls.push_back("holdRiot " + std::to_string(uid) + " " + std::to_string(slot) + " " +
                        std::to_string(skill));
    }
    void ChangeToRiotIdle() override { calls.emplace_back("riotIdle"); }
    void TryCancleHoldRiot() override { calls.emplace_back("cancelHoldRiot"); }
    void BeHited(data::EHitPart part, float) override {
        calls.push_back("hit " + std::to_string(static_cast<int>(part)));
    }
    bool isParallelFreeFalling() const override { return parallelFalling; }
    void UpdateAssistShadow() override {}
    void HideAssistShadow() override { calls.emplace_back("hideShadow"); }
    void ClearAssistShadow() override { calls.emplace_back("clearShadow"); }
    engine::Vector3 assistShadowPosition() const override { return shadowPosition; }
    engine::Quaternion assistShadowRotataion() const override { return engine::Quaternion::identity(); }
    // Increments before returning, so a fresh machine hands out 1, 2, 3. Setting lastUID to 41
    // makes the next result 42.
    std::int32_t generateMotionItemUID() override { return ++lastUID; }

    // The defaults describe an idle player who may act, reload and roll, so a test only sets what
    // differs from that.
    EActionState state = EActionState::Idle;
    bool canActionFlag = true;
    bool firingFlag = false;
    bool usingRiot = false;
    bool usingSkill = false;
    bool rollMove = false;
    bool rollStand = false;
    bool assault = false;
    bool canReloadFlag = true;
    bool canRollFlag = true;
    bool riotPreCast = false;
    bool riotHold = false;
    bool riotDrop = false;
    std::int32_t skillID = 0;
    std::int32_t usedSummonedUID = 0;
    EHoldSkillSubState holdPhase = EHoldSkillSubState::preCast;
    EStepReload reloadPhase = EStepReload::ReloadBegin;
    bool vaultBegun = false;
    std::int32_t skillTarget = 0;
    bool needUpdateState = false;
    bool parallelFalling = false;
    LocalWeapon* initWeapon = nullptr;
    engine::Vector3 shadowPosition;
    std::int32_t lastUID = 0;
    // Run inside each step of the states (a fire state queues its reports here).
    std::function<void()> onUpdate;
    std::vector<std::string> calls;
};

class RecordingSightMachine final : public PlayerSightBehaviour {
public:
    RecordingSightMachine() : PlayerSightBehaviour(nullptr) {}

    // One flag feeds both answers, so the two modes can never be reported together or both be
    // absent.
    bool isAimMode() const override { return aimMode; }
    bool isNormalMode() const override { return !aimMode; }
    float GetAimModeFOV() const override { return 30; }
    const data::battle::GunData* weaponData() const override { return gun; }
    // Does not set aimMode. A test that wants the switch to have happened sets the flag after
    // seeing this entry.
    void TryEnterSightMode() override { calls.emplace_back("enterSight"); }
    void TryExitSightMode() override { calls.emplace_back("exitSight"); }
    void TryCancleChangeMode() override { calls.emplace_back("cancelChange"); }
    // Turns go to their own list as (h, v) pairs, so their order relative to the entries in calls
    // is not kept.
    void SightRotate(float h, float v) override { turns.emplace_back(h, v); }
    void Init() override { calls.emplace_back("init"); }
    void Reset() override { calls.emplace_back("reset"); }
    void PlayerLateUpdate() override { calls.emplace_back("late"); }
    // Logs the attacker and drops the body part, the reverse of the action machine, whose "hit"
    // entry carries the part's number.
    void BeHited(std::int32_t attacker, data::EHitPart) override {
        calls.push_back("hit " + std::to_string(attacker));
    }
    std::optional<engine::Ray> cameraRay() const override { return std::nullopt; }
    // Tests whether an id is present, not its value: id 0 logs "trace 0", and only an empty
    // optional logs "trace self".
    void TraceFirePlayer(std::optional<std::int32_t> id) override {
        calls.push_back("trace " + (id ? std::to_string(*id) : std::string("self")));
    }
    void ClearTracePlayer() override { calls.emplace_back("clearTrace"); }

    bool aimMode = false;
    const data::battle::GunData* gun = nullptr;
    std::vector<std::string> calls;
    std::vector<engine::Vector2> turns;
};

// Absorbs up to `recoil` of every downward turn it is given.
class ScriptedLocalWeapon final : public LocalWeapon {
public:
    bool isStepReload() const override { return stepReload; }
    bool isSpiner() const override { return spinner; }
    bool canReload() const override { return reloadable; }
    void Update() override {}
    void StopAll() override { calls.emplace_back("stopAll"); }
    void ResetWeaponData() override { calls.emplace_back("resetData"); }
    // Returns the part of the turn left after recoil is paid off. With recoil 5, a turn of 3
    // leaves recoil 2 and returns 0; a turn of 8 leaves 0 and returns 3. A negative turn of -3
    // passes through whole and recoil stays 5.
    float AffectRecoil(float turn) override {
        recoilAsked.push_back(turn);
        // The upper bound stops a negative turn from adding recoil, the lower one stops a large
        // turn from driving it below zero. std::clamp needs its low bound not above its high one,
        // so recoil must never be set negative.
        const float kept = std::clamp(recoil - turn, 0.0f, recoil);
        // recoil - kept is the amount absorbed, so this must be worked out before recoil is
        // overwritten.
        const float passed = turn - (recoil - kept);
        recoil = kept;
        return passed;
    }

    bool stepReload = false;
    bool spinner = false;
    bool reloadable = true;
    float recoil = 0;
    // Holds each turn as it was asked for, before absorption, including those that passed through
    // unchanged.
    std::vector<float> recoilAsked;
    std::vector<std::string> calls;
};

class SettableMovement final : public IMainPlayerMovement {
public:
    bool isSquat() const override { return squat; }
    float moveDirectionAngleForAnimation() const override { return 0; }
    bool isOnGround() const override { return onGround; }
    // Not derived from speed: setting speed changes moveSpeed() and leaves the velocity readouts
    // as they are.
    engine::Vector3 motionVelocity() const override { return {}; }
    float moveSpeed() const override { return speed; }
    float lastMoveSpeed() const override { return 0; }
    engine::Vector2 uiJoystickValue() const override { return joystick; }
    float GetMaxMoveSpeed() const override { return 0; }
    engine::Vector3 supposedMotionVelocity() const override { return {}; }
    float GetTurnToAimPosTime() const override { return 0; }
    float normalRunRotateAngleThisFrame() const override { return 0; }
    EMoveDirction nextMoveDirection() const override { return EMoveDirction::None; }
    bool jumping() const override { return jumpingFlag; }
    bool falling() const override { return fallingFlag; }
    std::int32_t fallingType() const override { return fallKind; }
    bool canJump() const override { return canJumpFlag; }
    // Every call is appended, repeats included, so the list's size also tells how often a
    // direction was sent. The joystick readout is not affected.
    void SetWillMoveDir(const engine::Vector2& d) override { moveDirs.push_back(d); }
    void SetRollDirection(const engine::Vector2& d) override { rollDirs.push_back(d); }

    bool squat = false;
    bool onGround = true;
    float speed = 0;
    engine::Vector2 joystick;
    bool jumpingFlag = false;
    bool fallingFlag = false;
    std::int32_t fallKind = 0;
    bool canJumpFlag = true;
    std::vector<engine::Vector2> moveDirs;
    std::vector<engine::Vector2> rollDirs;
};

class RecordingMainPlayer final : public IMainPlayerCtrl, public ILocalGuns {
public:
    data::PlayerData* mainPlayerData() const override { return data; }
    // The controller acts as its own guns object, so weapon lookups made through guns() read the
    // same fields a test sets on the player.
    const ILocalGuns& guns() const override { return *this; }
    LocalWeapon* currentLocalWeapon() const override { return weapon; }
    // Stays null even when weapon is set, so gun data has to reach a test by another route, such
    // as the sight machine's gun field.
    data::battle::GunData* currentWeaponData() const override { return nullptr; }
    IDisplayMotion* mainPlayerDisplay() const override { return display; }
    void UIJump() override { calls.emplace_back("jump"); }
    // Only logs the request; the squat readout lives in SettableMovement and keeps its value until
    // the test changes it.
    void ChangeStandStype() override { calls.emplace_back("toggleSquat"); }
    void UIChangeAimMode(data::EAimMode mode) override {
        calls.push_back("aimMode " + std::to_string(static_cast<int>(mode)));
    }
    // Writes the same text as the action machine's method of this name, so which log holds "save
    // 12" shows which part received the call.
    void TryPlaySaving(std::int32_t id) override { calls.push_back("save " + std::to_string(id)); }
    void TryExecute(std::int32_t id) override { calls.push_back("execute " + std::to_string(id)); }

    // Shares its name with the data namespace. A name before :: is looked up only among namespaces
    // and types, so data::PlayerData still resolves inside this class.
    data::PlayerData* data = nullptr;
    LocalWeapon* weapon = nullptr;
    IDisplayMotion* display = nullptr;
    std::vector<std::string> calls;
};

// The four parts bound into one facade, as the local player's controller binds them.
struct MainPlayerRig {
    // While Init runs, player.data and player.weapon are still null. A test that needs them points
    // them at this rig's data and weapon afterwards. Init receives addresses inside this object
    // and a copy does not run this constructor, so use a rig where it was built.
    MainPlayerRig() {
        data.SetIsAlive(true);
        state.Init(&player, &action, &move, &sight);
    }

    // CurrentContext() is evaluated as the rig is built, so the context a test wants must already
    // be current by then.
    data::PlayerData data{kestrow::testing::CurrentContext(), 7, data::ECamp::TeamA, true, 0};
    RecordingMainPlayer player;
    RecordingActionMachine action;
    SettableMovement move;
    RecordingSightMachine sight;
    ScriptedLocalWeapon weapon;
    // Declared after the parts it is given, so it is built after them and destroyed before them;
    // keep that order when adding members.
    MainPlayerState state;
    // The player's auto-fire option.
    bool autoFire = false;
};

}  // namespace kestrow::battle::testing
