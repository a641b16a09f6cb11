// The input handler controller, its factory and the handlers of the movement, aim, reload, rush,
// resource, squat, rescue, execution and auto-fire inputs.

#include <fmt/format.h>

#include "battle/player/BattlePlayerProxy.h"
#include "battle/player/InputHandlerFactory.h"
#include "battle/player/LocalWeapon.h"
#include "battle/player/MainPlayerInputHandlerController.h"
#include "battle/player/MainPlayerParts.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "battle/player/PlayerDisplayFaces.h"
#include "battle/player/PlayerSightBehaviour.h"
#include "engine/Log.h"
#include "framework/base/Errors.h"

namespace kestrow::battle {

// --- the handler base ---

IMainPlayerMovement* MainPlayerInputHandler::moveBehaviour() const {
    // The handlers below hold none of these parts themselves: each use asks the controller again,
    // and the pointers may be null, so callers test them first.
    return inputHandlerController.moveBehaviour();
}
PlayerActionBehaviour* MainPlayerInputHandler::actionBehaviour() const {
    return inputHandlerController.actionBehaviour();
}
PlayerSightBehaviour* MainPlayerInputHandler::sightBehaviour() const {
    return inputHandlerController.sightBehaviour();
}
IMainPlayerCtrl* MainPlayerInputHandler::mainPlayer() const {
    return inputHandlerController.mainPlayer();
}
// A reference where the others are pointers: the controller's constructor throws on a missing
// state, so handlers read it without a test.
const MainPlayerState& MainPlayerInputHandler::playerState() const {
    return inputHandlerController.playerState();
}

void MainPlayerInputHandler::ReportWrongPayload(const InputState& input) {
    // The number is logged beside the name because a value outside the enum has only the name
    // "unknown". An AimRotate record with a bool would read "input AimRotate (11) dropped: ...".
    engine::LogError(fmt::format("input {} ({}) dropped: its value is of the wrong type",
                                 InputTypeName(input.inputType), static_cast<int>(input.inputType)));
}

namespace {

// Folds "no player" and "no current weapon" into one null, so a handler tests a single pointer.
LocalWeapon* CurrentLocalWeapon(const IMainPlayerCtrl* player) {
    return player != nullptr ? player->guns().currentLocalWeapon() : nullptr;
}

class JoystickChangedHandler final : public MainPlayerInputHandler {
public:
    using MainPlayerInputHandler::MainPlayerInputHandler;
    void DoInput(const InputState& input) override {
        const auto* value = Payload<TJoystickValue>(input);
        // A zero vector is passed on like any other value: the joystick sends zero to end a
        // movement, so filtering it out here would leave the old direction set.
        if (value != nullptr && moveBehaviour() != nullptr) {
            moveBehaviour()->SetWillMoveDir(value->moveValue);
        }
    }
};

// Without a weapon the vertical turn is dropped; with one, the recoil takes its share first.
class AimRotateHandler final : public MainPlayerInputHandler {
public:
    using MainPlayerInputHandler::MainPlayerInputHandler;
    // Runs at least once per Update, often with a zero turn, so a zero must not return early: the
    // weapon's AffectRecoil still has to be called and its answer given to the sight.
    void DoInput(const InputState& input) override {
        const auto* turn = Payload<engine::Vector2>(input);
        if (turn == nullptr) {
            return;
        }
        LocalWeapon* weapon = CurrentLocalWeapon(mainPlayer());
        // The sign of y is flipped before the recoil sees it. A turn of (3, 2) hands -2 to
        // AffectRecoil, and the sight turns by 3 and whatever that returns.
        const float vertical = weapon != nullptr ? weapon->AffectRecoil(-turn->y) : 0.0f;
        if (sightBehaviour() != nullptr) {
            sightBehaviour()->SightRotate(turn->x, vertical);
        }
        // The display gets the horizontal turn only, and gets it even when there is no sight
        // behaviour.
        if (IDisplayMotion* display = mainPlayer() != nullptr ? mainPlayer()->mainPlayerDisplay() : nullptr) {
            display->SetViewRotate(turn->x);
        }
    }
};

class ReloadHandler final : public MainPlayerInputHandler {
public:
    using MainPlayerInputHandler::MainPlayerInputHandler;
    void DoInput(const InputState&) override {
        LocalWeapon* weapon = CurrentLocalWeapon(mainPlayer());
        PlayerActionBehaviour* action = actionBehaviour();
        // All conditions are tested before anything changes, so a refused reload leaves aim and
        // trigger as they were. The null tests must stay ahead of weapon->canReload(), which
        // relies on them.
        if (action == nullptr || weapon == nullptr || !inputHandlerController.canDoAction() ||
            inputHandlerController.isSubmitingResource() || !playerState().canReload() ||
            !weapon->canReload()) {
            return;
        }
        // Aim, and for a spinner weapon the trigger too, is let go before the reload is tried;
        // other weapons get no TryFire(false) here.
        action->TryAim(false);
        if (weapon->isSpiner()) {
            action->TryFire(false);
        }
        action->TryReload();
    }
};

class CancelSniperHandler final : public MainPlayerInputHandler {
public:
    using MainPlayerInputHandler::MainPlayerInputHandler;
    void DoInput(const InputState&) override {
        PlayerActionBehaviour* action = actionBehaviour();
        // No weapon is required: the hold and the trigger are let go without one, and only the
        // spinner's aim depends on it.
        if (action == nullptr || !inputHandlerController.canDoAction()) {
            return;
        }
        // The cancel is issued while hold and trigger still stand; the two calls that turn them
        // off come last.
        action->TryCancleHoldFire();
        if (const LocalWeapon* weapon = CurrentLocalWeapon(mainPlayer());
            weapon != nullptr && weapon->isSpiner()) {
            action->TryAim(false);
        }
        action->TryHoldFire(false);
        action->TryFire(false);
    }
};

class RecoveryResourceHandler final : public MainPlayerInputHandler {
public:
    using MainPlayerInputHandler::MainPlayerInputHandler;
    void DoInput(const InputState&) override {
        BattlePlayerProxy* senders = inputHandlerController.senders();
        // Starting a recovery needs canDoAction, while the cancel handler below does not ask for
        // it, so a recovery can still be called off once the player may no longer act.
        if (senders != nullptr && inputHandlerController.canDoAction()) {
            senders->SendRecoveryResource();
        }
    }
};

class CancelRecoveryResourceHandler final : public MainPlayerInputHandler {
public:
    using MainPlayerInputHandler::MainPlayerInputHandler;
    void DoInput(const InputState&) override {
        if (BattlePlayerProxy* senders = inputHandlerController.senders()) {
            senders->SendCancleRecoveryResource();
        }
    }
};

class RushPressHandler final : public MainPlayerInputHandler {
public:
    using MainPlayerInputHandler::MainPlayerInputHandler;
    void DoInput(const InputState&) override {
        PlayerActionBehaviour* action = actionBehaviour();
        // Firing is asked of both the player state and the action behaviour; either one blocks the
        // rush. A refused press is not remembered here, but the joystick pushes another on each
        // update while the stick stays in the rush cone and no rush is on.
        if (action == nullptr || !inputHandlerController.canDoAction() || playerState().isFiring() ||
            action->firing()) {
            return;
        }
        action->TryRush();
        // ChangeStandStype is the same call the crouch button uses to toggle, so it must run only
        // while crouched; without the isSquat test a standing player would crouch on starting to
        // rush.
        if (playerState().isSquat() && mainPlayer() != nullptr) {
            mainPlayer()->ChangeStandStype();
        }
    }
};

class RushReleaseHandler final : public MainPlayerInputHandler {
public:
    using MainPlayerInputHandler::MainPlayerInputHandler;
    void DoInput(const InputState&) override {
        // Has no canDoAction test and may arrive with no rush under way: the joystick module
        // pushes a release whenever operation is forbidden.
        if (actionBehaviour() != nullptr) {
            actionBehaviour()->TryEndRush();
        }
    }
};

class JumpHandler final : public MainPlayerInputHandler {
public:
    using MainPlayerInputHandler::MainPlayerInputHandler;
    void DoInput(const InputState&) override {
        // Only canJump and the player decide. The action and sight behaviours are tested one by
        // one further down, so a jump goes ahead without them.
        if (!playerState().canJump() || mainPlayer() == nullptr) {
            return;
        }
        mainPlayer()->UIJump();
        // The jump is requested first, then aim and sight mode are left.
        if (actionBehaviour() != nullptr) {
            actionBehaviour()->TryAim(false);
        }
        if (sightBehaviour() != nullptr) {
            sightBehaviour()->TryExitSightMode();
        }
        // Stands a crouched player up; the test keeps the toggle from crouching one who is
        // standing.
        if (playerState().isSquat()) {
            mainPlayer()->ChangeStandStype();
        }
    }
};

class AimPressHandler final : public MainPlayerInputHandler {
public:
    using MainPlayerInputHandler::MainPlayerInputHandler;
    void DoInput(const InputState&) override {
        // Entering the sight needs canEnterSight on top of canDoAction. The release handler omits
        // it, so a player who is already aiming can leave the sight when entering it is no longer
        // allowed.
        if (actionBehaviour() == nullptr || mainPlayer() == nullptr ||
            !inputHandlerController.canDoAction() || !inputHandlerController.canEnterSight()) {
            return;
        }
        // The action's aim and the player's aim mode change as a pair, here and in the release and
        // roll handlers; changing one alone would leave them disagreeing.
        actionBehaviour()->TryAim(true);
        mainPlayer()->UIChangeAimMode(data::EAimMode::SightMode);
    }
};

class AimReleaseHandler final : public MainPlayerInputHandler {
public:
    using MainPlayerInputHandler::MainPlayerInputHandler;
    void DoInput(const InputState&) override {
        if (actionBehaviour() == nullptr || mainPlayer() == nullptr ||
            !inputHandlerController.canDoAction()) {
            return;
        }
        actionBehaviour()->TryAim(false);
        mainPlayer()->UIChangeAimMode(data::EAimMode::NormalMode);
    }
};

class RollHandler final : public MainPlayerInputHandler {
public:
    using MainPlayerInputHandler::MainPlayerInputHandler;
    void DoInput(const InputState& input) override {
        // Permission comes before the payload, so nothing is read or changed for a roll that
        // cannot happen.
        if (!playerState().canRoll() || actionBehaviour() == nullptr || mainPlayer() == nullptr) {
            return;
        }
        const auto* roll = Payload<TRollValue>(input);
        if (roll == nullptr) {
            return;
        }
        // The direction has to be set before TryRoll, or the roll would be asked for with an
        // earlier direction still in place. Without a move behaviour the roll is still tried.
        if (moveBehaviour() != nullptr) {
            moveBehaviour()->SetRollDirection(roll->rollDirection);
        }
        actionBehaviour()->TryRoll();
        // A roll also ends aiming, with the same two calls as AimReleaseHandler.
        actionBehaviour()->TryAim(false);
        mainPlayer()->UIChangeAimMode(data::EAimMode::NormalMode);
    }
};

// A crouch toggle the player cannot make is dropped.
class SquatClick final : public MainPlayerInputHandler {
public:
    using MainPlayerInputHandler::MainPlayerInputHandler;
    void DoInput(const InputState&) override {
        // canSquat gates both directions of the toggle, standing up as well as crouching.
        if (playerState().canSquat() && mainPlayer() != nullptr) {
            mainPlayer()->ChangeStandStype();
        }
    }
};

// The id goes on unchecked: the controller decides.
class SaveButtonClick final : public MainPlayerInputHandler {
public:
    using MainPlayerInputHandler::MainPlayerInputHandler;
    void DoInput(const InputState& input) override {
        // The pointer test asks whether the record carries a number, not whether that number is
        // non-zero.
        if (const auto* id = Payload<std::int32_t>(input); id != nullptr && mainPlayer() != nullptr) {
            mainPlayer()->TryPlaySaving(*id);
        }
    }
};

class ExecuteButtonClick final : public MainPlayerInputHandler {
public:
    using MainPlayerInputHandler::MainPlayerInputHandler;
    void DoInput(const InputState& input) override {
        // As with saving, id is a pointer to the payload: an id of 0 still reaches TryExecute, and
        // only a record without an integer stops here.
        if (const auto* id = Payload<std::int32_t>(input); id != nullptr && mainPlayer() != nullptr) {
            mainPlayer()->TryExecute(*id);
        }
    }
};

// Auto fire holds the trigger exactly while the aim assist keeps an enemy locked.
class AimEnemyForAutoFire final : public MainPlayerInputHandler {
public:
    using MainPlayerInputHandler::MainPlayerInputHandler;
    void DoInput(const InputState& input) override {
        const auto* locked = Payload<bool>(input);
        if (locked == nullptr) {
            return;
        }
        // Goes through the controller so that auto fire and the button share one registered fire
        // handler. It acts at once, while Update holds the button's own records to the end of the
        // batch: with a lock and a button release in one batch, the press runs first and the
        // release last.
        if (*locked) {
            inputHandlerController.DoFireButtonPress();
        } else {
            inputHandlerController.DoFireButtonRelease();
        }
    }
};

// Gives each handler class a plain function of one signature, so the table can store them as
// constant function pointers.
template <class H>
std::unique_ptr<MainPlayerInputHandler> MakeHandler(MainPlayerInputHandlerController& controller) {
    return std::make_unique<H>(controller);
}

using HandlerMaker = std::unique_ptr<MainPlayerInputHandler> (*)(MainPlayerInputHandlerController&);

// The handlers of this file by input type; the fire, skill, weapon-switch, pick-up and auto-fire
// controls register theirs with the factory.
constexpr std::pair<EInputType, HandlerMaker> kInputHandlerTable[] = {
    {EInputType::JoystickChanged, &MakeHandler<JoystickChangedHandler>},
    {EInputType::Jump, &MakeHandler<JumpHandler>},
    {EInputType::Reload, &MakeHandler<ReloadHandler>},
    {EInputType::AimRotate, &MakeHandler<AimRotateHandler>},
    {EInputType::CancelSniper, &MakeHandler<CancelSniperHandler>},
    {EInputType::RecoveryResource, &MakeHandler<RecoveryResourceHandler>},
    {EInputType::CancelRecoveryResource, &MakeHandler<CancelRecoveryResourceHandler>},
    {EInputType::RushPress, &MakeHandler<RushPressHandler>},
    {EInputType::RushRelease, &MakeHandler<RushReleaseHandler>},
    {EInputType::EnterAim, &MakeHandler<AimPressHandler>},
    {EInputType::CancelAim, &MakeHandler<AimReleaseHandler>},
    {EInputType::Save, &MakeHandler<SaveButtonClick>},
    {EInputType::SquatPress, &MakeHandler<SquatClick>},
    {EInputType::Execute, &MakeHandler<ExecuteButtonClick>},
    {EInputType::Roll, &MakeHandler<RollHandler>},
    {EInputType::AimEnemy, &MakeHandler<AimEnemyForAutoFire>},
};

// Does no range check: a negative value would turn into a huge index. Test with IsKnownInputType
// first unless the type is a named enumerator, as in the table above.
std::size_t InputTypeIndex(EInputType type) {
    return static_cast<std::size_t>(type);
}

// The enum has a fixed underlying type, so a cast can put any 32-bit number in it. The sign is
// tested before the unsigned conversion, so -1 is refused as negative.
bool IsKnownInputType(EInputType type) {
    const auto value = static_cast<std::int32_t>(type);
    return value >= 0 && static_cast<std::size_t>(value) < InputHandlerFactory::kInputTypeCount;
}

// Indexed by enum value, so the order must match EInputType exactly: Reload is 8 and stands ninth.
// One name too many fails to compile, but one too few leaves an empty name without any error.
constexpr std::string_view kInputTypeNames[InputHandlerFactory::kInputTypeCount] = {"JoystickChanged",
                                                                                    "JoystickModeChanged",
                                                                                    "MeleeAttack",
                                                                                    "FireButtonPress",
                                                                                    "FireButtonRelease",
                                                                                    "SkillButtonRelease",
                                                                                    "Jump",
                                                                                    "ExitKeepGun",
                                                                                    "Reload",
                                                                                    "SwitchWeapon",
                                                                                    "AimChanged",
                                                                                    "AimRotate",
                                                                                    "EnterAimMode",
                                                                                    "ExitAimMode",
                                                                                    "AimLock",
                                                                                    "AimLockCancel",
                                                                                    "NormalLockSpeedLerp",
                                                                                    "CancelHoldSkill",
                                                                                    "CancelSniper",
                                                                                    "CancelActiveSkill",
                                                                                    "SkillButtonPress",
                                                                                    "RecoveryResource",
                                                                                    "CancelRecoveryResource",
                                                                                    "RushPress",
                                                                                    "RushRelease",
                                                                                    "EnterAim",
                                                                                    "CancelAim",
                                                                                    "Save",
                                                                                    "SquatPress",
                                                                                    "Execute",
                                                                                    "PickWeapon",
                                                                                    "Roll",
                                                                                    "AutoFireChange",
                                                                                    "AimEnemy"};

}  // namespace

// The views point at string literals, so they stay valid for the life of the program. A value such
// as -1 gives "unknown".
std::string_view InputTypeName(EInputType type) {
    return IsKnownInputType(type) ? kInputTypeNames[InputTypeIndex(type)] : std::string_view("unknown");
}

// --- the factory ---

InputHandlerFactory::InputHandlerFactory(MainPlayerInputHandlerController& controller) {
    // The controller passes itself here from its own initializer list, before its body has checked
    // the player state. Making a handler may therefore store the reference but must not call
    // through it.
    for (const auto& [type, make] : kInputHandlerTable) {
        // Types absent from the table, such as SwitchWeapon, keep an empty slot until Register
        // fills it. If the table named a type twice, the later entry would win.
        m_inputHandlers[InputTypeIndex(type)] = make(controller);
    }
}

// Null means either an unknown type or an empty slot. The factory keeps ownership, and the pointer
// dies when Register replaces that slot.
MainPlayerInputHandler* InputHandlerFactory::GetInputHandler(EInputType type) const {
    return IsKnownInputType(type) ? m_inputHandlers[InputTypeIndex(type)].get() : nullptr;
}

void InputHandlerFactory::Register(EInputType type, std::unique_ptr<MainPlayerInputHandler> handler) {
    // Throws where the lookup merely answers null: registering an unknown type has no slot to go
    // to.
    if (!IsKnownInputType(type)) {
        throw framework::InvalidOperationError("no input type " + std::to_string(static_cast<int>(type)));
    }
    // Takes ownership and destroys the handler that held the slot, so a handler must not replace
    // its own type from inside its DoInput.
    m_inputHandlers[InputTypeIndex(type)] = std::move(handler);
}

// --- the controller ---

MainPlayerInputHandlerController::MainPlayerInputHandlerController(Parts parts)
    : m_parts(std::move(parts)), m_inputHandlerFactory(*this) {
    // Reads the member, since the argument has been moved from. Only the state is mandatory,
    // because the queries below dereference it untested.
    if (m_parts.playerState == nullptr) {
        throw framework::ArgumentNullError("playerState");
    }
}

// Plays one batch. Fire records are only noted in the loop and acted on at the end, so turns and
// aim changes take effect before the shot, and several presses in a batch count as one. A null
// list still gets the zero turn and any release left over from the last batch.
void MainPlayerInputHandlerController::Update(const std::vector<InputState>* inputs) {
    bool pressSeen = false;
    bool releaseSeen = false;
    bool lastWasPress = false;
    bool turnSeen = false;
    if (inputs != nullptr) {
        for (const InputState& input : *inputs) {
            if (input.inputType == EInputType::FireButtonPress) {
                pressSeen = true;
                lastWasPress = true;
            } else if (input.inputType == EInputType::FireButtonRelease) {
                releaseSeen = true;
                lastWasPress = false;
            } else {
                DoInput(input);
                turnSeen = turnSeen || input.inputType == EInputType::AimRotate;
            }
        }
    }
    // The recoil recovery and the sight turn run once per batch even without a touch.
    if (!turnSeen) {
        // Comes after the batch's other inputs and before the fire handling, so recoil has been
        // applied when the trigger changes.
        DoInput(InputState(EInputType::AimRotate, engine::Vector2{}));
    }
    if (pressSeen && releaseSeen) {
        // A tap that begins and ends in one batch would otherwise be lost. With press then
        // release, the press goes out now and the flag owes the release to the next batch: if that
        // one holds no fire record, it sends the release and clears the flag.
        if (!lastWasPress) {
            m_isFireButtonFressThanReleaseInLastFrame = true;
        }
        DoFireButtonPress();
        return;
    }
    // With only one kind of record the batch is plain. A new press takes precedence over an owed
    // release, which is then dropped by the reset below.
    if (pressSeen) {
        DoFireButtonPress();
    } else if (releaseSeen || m_isFireButtonFressThanReleaseInLastFrame) {
        DoFireButtonRelease();
    }
    m_isFireButtonFressThanReleaseInLastFrame = false;
}

// Acts at once and skips the fire ordering done in Update. A type with no handler is ignored
// without a log.
void MainPlayerInputHandlerController::DoInput(const InputState& input) {
    if (MainPlayerInputHandler* handler = m_inputHandlerFactory.GetInputHandler(input.inputType)) {
        handler->DoInput(input);
    }
}

// Builds a record with no value, so it suits inputs such as the fire button; a handler that needs
// a payload finds none.
void MainPlayerInputHandlerController::DoInput(EInputType type) {
    DoInput(InputState(type));
}

// Shared by Update and the auto-fire handler. The press handler is not in this file's table, so
// this does nothing until one is registered.
void MainPlayerInputHandlerController::DoFireButtonPress() {
    DoInput(EInputType::FireButtonPress);
}

void MainPlayerInputHandlerController::DoFireButtonRelease() {
    DoInput(EInputType::FireButtonRelease);
}

// These queries read the state afresh on each call, so one handler's effect is visible to the next
// handler in the same batch.
bool MainPlayerInputHandlerController::isSubmitingResource() const {
    return m_parts.playerState->isSubmitingResource();
}

bool MainPlayerInputHandlerController::canDoAction() const {
    return m_parts.playerState->canAction();
}

bool MainPlayerInputHandlerController::canEnterSight() const {
    return m_parts.playerState->canUseAimSight();
}

BattlePlayerProxy* MainPlayerInputHandlerController::senders() const {
    return m_parts.senders.lock().get();
}

}  // namespace kestrow::battle
