// The idle hub and the special moves: free fall, vault, roll, rush, assault, stagger, saving a
// teammate and executing an enemy.

#include "battle/actions/PlayerActionFaces.h"
#include "battle/actions/PlayerActionStates.h"
#include "battle/actions/PlayerActionTriggers.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/JumpTrigger.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/LocalPlayerMoves.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerConfig.h"
#include "config/constants/CommonConfig.h"

namespace kestrow::battle {

namespace {

// On the local player's entity, so that its own listeners (the sight machine) hear it.
void SendMoveEvent(const IActionPlayer& actor, framework::EventId<framework::NoBody> name) {
    // Without a local player the event is dropped silently.
    if (const ILocalPlayer* player = actor.mainPlayer()) {
        player->battlePlayer().SendEntityEvent(name);
    }
}

LocalPlayerMoves* MovesOf(const IActionPlayer& actor) {
    const ILocalPlayer* player = actor.mainPlayer();
    // Null covers both a missing player and missing moves, so a non-null result also proves that
    // mainPlayer() is there.
    return player != nullptr ? player->moves() : nullptr;
}

}  // namespace

// --- idle ---

void PlayerActionIdleState::Enter() {
    if (ILocalPlayer* player = actor().mainPlayer()) {
        player->battlePlayer().SetEnterRedyForBattleTime(clock().gameTime());
    }
}

void PlayerActionIdleState::Process() {
    // The order is the priority: the first rule that passes wins and later ones are not asked.
    // With Reload and Jump both possible, Reload is taken. Rules may consume triggers, so
    // reordering the list can change which request is used up.
    const EActionState next = entry().CheckEnterState(
        {EActionState::Drawout, EActionState::DetonateC4, EActionState::HoldSkill, EActionState::Reload,
         EActionState::Jump, EActionState::SpeedVault, EActionState::FreeFall, EActionState::ChargeSkill,
         EActionState::Rush, EActionState::AimRotate, EActionState::PlaySaving, EActionState::Execute,
         EActionState::Assault, EActionState::Stagger});
    if (next != EActionState::None) {
        SwitchTo(next);
    }
}

// --- free fall (parallel) ---

void PlayerActionFreeFall::BeginFreeFall() {
    ResetBeginTime();
    fallState = EFallState::Fall;
    if (IPlayerDisplayObject* display = actor().displayObject()) {
        display->drive().PlayFreeFall(static_cast<int>(EFallState::Fall), -1);
    }
    // Holds the main slot for the whole fall; Exist has to run to free it again.
    entry().ActionStateControllerSleep();
}

void PlayerActionFreeFall::Process() {
    // The finish test belongs to the Land phase alone, so a long fall cannot end in the air.
    // Touching down and finishing also take two separate calls, because the branches exclude each
    // other.
    if (fallState == EFallState::Fall) {
        const ILocalPlayer* player = actor().mainPlayer();
        if (player != nullptr && player->playerState().isOnGround()) {
            fallState = EFallState::Land;
            if (IPlayerDisplayObject* display = actor().displayObject()) {
                display->drive().PlayLand(-1);
            }
        }
    } else if (fallState == EFallState::Land && IsProcessFinished()) {
        Exist();
    }
}

void PlayerActionFreeFall::Exist() {
    PlayerActionTimeStateBase::Exist();
    // With None neither branch of Process matches, so a further call does nothing until
    // BeginFreeFall starts a new fall.
    fallState = EFallState::None;
    entry().ActionStateControllerWakeUp();
}

// --- speed vault ---

void PlayerActionSpeedVault::Enter() {
    // Keeps Process idle until the walk to the take-off point reports its arrival.
    m_beginTrigger = false;
    // Process counts these copies down, so each vault has to load them afresh.
    m_takeOffDuration = PlayerConfig::takeOffDuration;
    m_speedVaultDuration = PlayerConfig::speedVaultDuration;
    m_landDuration = PlayerConfig::landDuration;
    speedVaultState = ESpeedVaultState::Ready;
    ILocalPlayer* player = actor().mainPlayer();
    const JumpTriggerManager* triggers = player != nullptr ? player->jumpTriggers() : nullptr;
    JumpTriggerComponent* zone = triggers != nullptr ? triggers->ActiveJumpTrigger() : nullptr;
    m_activeJumpTrigger = zone;
    // Returning here also guards the code below: a zone can only come from a player, so player
    // needs no further test.
    if (zone == nullptr) {
        entry().EnterState(EActionState::Idle);
        Exist();
        return;
    }
    // Cleared first so that no point of an earlier vault can remain if the zone leaves one unset.
    m_takeOffPositon = engine::Vector3::zero();
    m_destionPosition = engine::Vector3::zero();
    m_speedVaultForwad = engine::Vector3::zero();
    zone->InitSpeedValutAttribute(m_takeOffPositon, m_destionPosition, m_speedVaultForwad);
    if (LocalPlayerMoves* moves = player->moves()) {
        // The callback captures this, so the state object must outlive the move.
        moves->MoveTo(m_takeOffPositon, false, 0, [this] { BeginSpeedVault(); });
    }
}

void PlayerActionSpeedVault::BeginSpeedVault() {
    // Opens the gate in Process, whose next call then plays the vault from Ready.
    m_beginTrigger = true;
    speedVaultState = ESpeedVaultState::Ready;
}

void PlayerActionSpeedVault::FinishSpeedValut() {
    // Reached through the callback of the vault move. It is the way out of the SpeedVault phase,
    // in which Process only waits.
    speedVaultState = ESpeedVaultState::Land;
}

void PlayerActionSpeedVault::Reset() {
    if (LocalPlayerMoves* moves = MovesOf(actor())) {
        moves->ResetMoveTo();
    }
}

void PlayerActionSpeedVault::Process() {
    if (!m_beginTrigger) {
        return;
    }
    const float dt = clock().fixedDeltaTime();
    switch (speedVaultState) {
        case ESpeedVaultState::Ready: {
            const float height = m_activeJumpTrigger != nullptr ? m_activeJumpTrigger->height : 0.0f;
            // The comparisons are strict, so a height equal to blockHeightLow is already type 1
            // and one equal to blockHeightNormal is type 2.
            const int type = height < PlayerConfig::blockHeightLow      ? 0
                             : height < PlayerConfig::blockHeightNormal ? 1
                                                                        : 2;
            if (IPlayerDisplayObject* display = actor().displayObject()) {
                display->drive().PlaySpeedVault(-1, static_cast<float>(type));
            }
            speedVaultState = ESpeedVaultState::TakeOff;
            // The step that starts the animation already counts towards the take-off time.
            m_takeOffDuration -= dt;
            break;
        }
        case ESpeedVaultState::TakeOff:
            // Tested before this step is taken off: 0.05 s at 0.02 s a step goes to 0.03 in Ready,
            // then 0.01 and -0.01, and the move starts on the fourth call.
            if (m_takeOffDuration < 0) {
                if (LocalPlayerMoves* moves = MovesOf(actor())) {
                    moves->MoveTo(m_destionPosition, true, m_speedVaultDuration,
                                  [this] { FinishSpeedValut(); });
                }
                speedVaultState = ESpeedVaultState::SpeedVault;
            }
            m_takeOffDuration -= dt;
            break;
        case ESpeedVaultState::SpeedVault:
            break;
        case ESpeedVaultState::Land:
            // Counts like the take-off, so the player stays in the landing until the remaining
            // time has gone below zero.
            if (m_landDuration < 0) {
                entry().EnterState(EActionState::Idle);
                Exist();
                return;
            }
            m_landDuration -= dt;
            break;
    }
}

// --- roll ---

void PlayerActionRoll::Enter() {
    if (IPlayerDisplayObject* display = actor().displayObject()) {
        display->drive().PlayRoll();
    }
    // The test of moves comes first because it also vouches for the mainPlayer() read after it. A
    // crouching player is switched to standing movement for the roll.
    if (LocalPlayerMoves* moves = MovesOf(actor()); moves != nullptr && actor().mainPlayer()->isSquat()) {
        moves->SetStandMove();
    }
}

void PlayerActionRoll::Process() {
    // Both conditions must hold; a roll whose time is up still waits for isDone().
    if (IsProcessFinished() && isDone()) {
        SwitchTo(EActionState::Idle);
    }
}

void PlayerActionRoll::Exist() {
    if (IPlayerDisplayObject* display = actor().displayObject()) {
        // A roll leaves the same way as a rush, with the rush animation off and existRushState
        // sent, though its own Enter sent no matching enter event.
        display->drive().PlayRush(false);
    }
    SendMoveEvent(actor(), MessageDefine::existRushState);
    PlayerActionTimeStateBase::Exist();
}

// --- rush ---

void PlayerActionRushState::Enter() {
    // Paired with existRushState in Exist, so listeners can follow the rush from start to end.
    SendMoveEvent(actor(), MessageDefine::enterRushState);
    if (IPlayerDisplayObject* display = actor().displayObject()) {
        display->drive().PlayRush(true);
    }
}

void PlayerActionRushState::Process() {
    // Idle is asked first, so when its rule passes, the other rules are not asked in this call and
    // their triggers stay untouched.
    const EActionState next = entry().CheckEnterState(
        {EActionState::Idle, EActionState::Drawout, EActionState::Reload, EActionState::Aim,
         EActionState::AimRotate, EActionState::HoldRiot, EActionState::HoldSkill, EActionState::PlaySaving,
         EActionState::ChargeSkill, EActionState::Execute, EActionState::Assault});
    if (next != EActionState::None) {
        SwitchTo(next);
    }
}

void PlayerActionRushState::Exist() {
    if (IPlayerDisplayObject* display = actor().displayObject()) {
        display->drive().PlayRush(false);
    }
    SendMoveEvent(actor(), MessageDefine::existRushState);
}

// --- assault ---

void PlayerActionAssault::Enter() {
    if (IPlayerDisplayObject* display = actor().displayObject()) {
        display->drive().PlayAssault(true);
    }
}

void PlayerActionAssault::Process() {
    if (entry().CheckEnterState(EActionState::Idle)) {
        SwitchTo(EActionState::Idle);
    }
}

void PlayerActionAssault::Exist() {
    // The request stays up while the assault runs and is dropped on leaving, whereas saving and
    // executing drop theirs on entry.
    triggers().assault = false;
    if (IPlayerDisplayObject* display = actor().displayObject()) {
        display->drive().PlayAssault(false);
    }
}

// --- stagger ---

void PlayerActionStagger::Enter() {
    ILocalPlayer* player = actor().mainPlayer();
    // With the stagger flag already up, a new hit is shown by a repeat trigger on the display
    // instead of by raising the flag.
    if (player != nullptr && player->animationStagger()) {
        if (IPlayerDisplayObject* display = actor().displayObject()) {
            display->drive().TriggerStaggerAgain();
        }
    } else if (player != nullptr) {
        player->SetAnimationStagger(true);
    }
    if (data::PlayerData* own = actor().playerData()) {
        // Each entry uses up one counted stagger, and the floor keeps the count from going
        // negative: 2 becomes 1, 0 stays 0.
        own->stagger_Num = std::max(0, own->stagger_Num - 1);
    }
}

void PlayerActionStagger::Process() {
    if (entry().CheckEnterState(EActionState::Idle)) {
        SwitchTo(EActionState::Idle);
    }
}

void PlayerActionStagger::Exist() {
    if (ILocalPlayer* player = actor().mainPlayer()) {
        // Lowered on leaving so that the next stagger takes the ordinary path in Enter again.
        player->SetAnimationStagger(false);
    }
}

// --- saving a teammate ---

void PlayerActionPlaySaving::Enter() {
    Init(config::CommonConfig::playerSavingStateTime());
    // Consumed on entry, so one request starts one rescue.
    triggers().playSaving = false;
    // The rescue is reported as it begins, unlike an execution, which Process reports partway
    // through.
    reports().SendSavePlayer(triggers().targetSavePlayerID);
    if (IPlayerDisplayObject* display = actor().displayObject()) {
        display->drive().PlaySaving();
        display->drive().ResetMove();
    }
}

void PlayerActionPlaySaving::Process() {
    if (GetProcessValue() == 1.0f) {
        SwitchTo(EActionState::Idle);
    }
}

// --- executing an enemy ---

void PlayerActionExecute::Enter() {
    Init(config::CommonConfig::playerExecuteStateTime());
    triggers().execute = false;
    // Rearmed on each entry, since Process reports an execution once and then holds this flag up.
    triggerEvent = false;
    if (IPlayerDisplayObject* display = actor().displayObject()) {
        display->drive().PlayExecute();
        display->drive().ResetMove();
    }
}

void PlayerActionExecute::Process() {
    if (IsProcessFinished()) {
        SwitchTo(EActionState::Idle);
        return;
    }
    const float duration = keepTime();
    // Turns the event's time into a share of the whole, to compare with progress(): 0.5 s of a 2 s
    // execution gives 0.25. A zero duration gives share 0 and avoids the division.
    const float eventShare =
        duration > 0 ? config::CommonConfig::playerExecuteStateEventTime() / duration : 0.0f;
    // Progress can step over the exact share between two calls, hence >= together with the flag
    // that stops a second report.
    if (!triggerEvent && progress() >= eventShare) {
        reports().SendExecutePlayer(triggers().executePlayerID);
        triggerEvent = true;
    }
}

}  // namespace kestrow::battle
