/*
 * Turns the press, release and cancel inputs of the skill buttons into calls on the local player's
 * action behaviour, and sends some uses straight to the server. Press and release share a base
 * that clears the skill target, checks the slot and reports refusals; both also pass the weapon
 * and controller checks before acting. A held skill spans two inputs: the press starts it, and the
 * release casts it if the action behaviour still names the same skill as in use. Cancel works from
 * that current skill, not from the input's payload. AddSkillInputHandlers ties the three handlers
 * to their input types.
 */
#include "battle/combat/SkillInputHandlers.h"

#include <memory>
#include <string_view>

#include "battle/actions/ActionGun.h"
#include "battle/combat/SkillsSlotDataTransfer.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/BattlePlayerProxy.h"
#include "battle/player/InputHandlerFactory.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/LocalPlayerWeapons.h"
#include "battle/player/MainPlayerInputHandlerController.h"
#include "battle/player/MainPlayerParts.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerSummoned.h"
#include "data/battle/SkillBuffData.h"
#include "framework/events/EventManager.h"

namespace kestrow::battle {

namespace {

bool IsButton(const config::TableSkill& row, SkillButtonType type) {
    return row.buttonType == static_cast<std::int32_t>(type);
}

// The precondition of a click skill that is the detonator of a placed charge.
constexpr std::string_view kRemoteControl = "remoteControl";

// These two types share the hold path: started on press, cast on release, dropped by cancel. The
// shield type is left out because its hold begins on release.
bool HeldButton(const config::TableSkill& row) {
    return IsButton(row, SkillButtonType::Drag) || IsButton(row, SkillButtonType::ActiveCast);
}

// Null when there is no main player or it has no data yet, so callers must test the result.
data::PlayerData* SkillInputOwnData(const MainPlayerInputHandlerController& controller) {
    const IMainPlayerCtrl* player = controller.mainPlayer();
    return player != nullptr ? player->mainPlayerData() : nullptr;
}

// Without player data or a current weapon, primary is false: the skill is then judged as if a
// non-primary weapon were in hand, not refused outright.
bool SkillFitsWeapon(const MainPlayerInputHandlerController& controller, std::int32_t skillID) {
    const data::PlayerData* own = SkillInputOwnData(controller);
    const data::battle::GunData* gun = own != nullptr ? own->GetCurrentWeaponData() : nullptr;
    const bool primary = gun != nullptr && gun->weaponCreateType() == data::WeaponCreateType::priority;
    return data::battle::SkillBuffData::SkillCanUseWithWeapon(skillID, primary);
}

bool SniperInHand(const MainPlayerInputHandlerController& controller) {
    const data::PlayerData* own = SkillInputOwnData(controller);
    return own != nullptr && action_gun::IsSpiner(own->GetCurrentWeaponData());
}

// Leaves aim and, with a sniper in hand, stops its fire: a skill takes the hands.
void FreeHandsForSkill(const MainPlayerInputHandlerController& controller, PlayerActionBehaviour& action) {
    action.TryAim(false);
    if (SniperInHand(controller)) {
        action.TryFire(false);
    }
}

class SkillButtonPressHandler final : public SkillInputHandlerBase {
public:
    using SkillInputHandlerBase::SkillInputHandlerBase;

    // The checks come in two groups. A silent or assaulting player returns before the base call,
    // so the skill target stays as it was; the later refusals return with the target already
    // cleared. None of them reports a failure, since failures are reported on release.
    void DoInput(const InputState& input) override {
        const auto* param = Payload<SlotUseInputParam>(input);
        PlayerActionBehaviour* action = actionBehaviour();
        if (param == nullptr || action == nullptr || playerState().isSilent() ||
            action->actionState() == EActionState::Assault) {
            return;
        }
        SkillInputHandlerBase::DoInput(input);
        const auto row = config::TableSkill::Get(param->skillID);
        if (!inputHandlerController.canDoAction() || inputHandlerController.isSubmitingResource() ||
            row == nullptr || !SkillFitsWeapon(inputHandlerController, param->skillID)) {
            return;
        }
        // A hold starts only when no skill is in use. If skill 7 is held and the button of skill 9
        // is pressed, 9 starts no hold, and its release is later refused because the skill in use
        // is still 7.
        if (HeldButton(*row) && action->currentUsingSkillID() == 0 && SlotUsable(param->slotID)) {
            action->TryHoldSkill(param->slotID, param->skillID);
        }
        // Reached for every button type that passed the checks, even when no hold was started, so
        // pressing a click skill already leaves aim before its release fires it.
        FreeHandsForSkill(inputHandlerController, *action);
    }
};

class SkillButtonReleaseHandler final : public SkillInputHandlerBase {
public:
    using SkillInputHandlerBase::SkillInputHandlerBase;

    void DoInput(const InputState& input) override {
        const auto* param = Payload<SlotUseInputParam>(input);
        PlayerActionBehaviour* action = actionBehaviour();
        // An id below 1 stops here without a failure message. The hold branch of Use relies on
        // this: with no skill in use the current id is 0, and a released id of 0 would match it.
        if (param == nullptr || action == nullptr || playerState().isSilent() ||
            action->actionState() == EActionState::Assault || param->skillID < 1) {
            return;
        }
        SkillInputHandlerBase::DoInput(input);
        // These refusals are silent as well; the failure message is kept for a missing table row
        // or a use that was turned down.
        if (!inputHandlerController.canDoAction() || inputHandlerController.isSubmitingResource() ||
            !SkillFitsWeapon(inputHandlerController, param->skillID)) {
            return;
        }
        const auto row = config::TableSkill::Get(param->skillID);
        // A true result means the release was dealt with. A false one, or a skill without a row,
        // falls through to the failure message.
        if (row != nullptr && Use(*param, *row, *action)) {
            return;
        }
        SendUseSkillFailed(param->skillID);
    }

private:
    // The detonator of a placed charge: the hands press it (DetonateC4) and the server, told at
    // once, sets the charge off.
    void PressRemote(const SlotUseInputParam& param, PlayerActionBehaviour& action) {
        action.TryPressRemote();
        // The sender is held weakly: if it is gone, the hands still press the remote but no use is
        // sent.
        if (auto senders = services().senders.lock()) {
            senders->SendUseSkill(services().battle.ServerTime(), param.slotID, param.skillID, nullptr,
                                  nullptr, message::CustomEnum::skill_normal, 0);
        }
    }

    // False: the release is refused.
    bool Use(const SlotUseInputParam& param, const config::TableSkill& row, PlayerActionBehaviour& action) {
        // A current skill id of 0 means that no skill is in use.
        const bool casting = action.currentUsingSkillID() != 0;
        // Types outside 1..4 have no hand action, so the use goes to the server directly. This
        // branch does not look at casting: a type 0 skill can be sent while another skill is held.
        // It reports success even when the sender is gone.
        if (row.buttonType < 1 || row.buttonType > 4) {
            if (!SlotUsable(param.slotID)) {
                return false;
            }
            if (auto senders = services().senders.lock()) {
                const float now = services().battle.ServerTime();
                senders->SendUseSkill(now, param.slotID, param.skillID, nullptr, nullptr,
                                      message::CustomEnum::skill_normal, 0);
            }
            return true;
        }
        if (IsButton(row, SkillButtonType::Click)) {
            if (casting || !SlotUsable(param.slotID)) {
                return false;
            }
            // The hands are freed before the precondition is checked, so a click skill refused for
            // lack of a target has still left aim.
            FreeHandsForSkill(inputHandlerController, action);
            // True means not met. The player then gets two events: playerCastSkillError from here
            // and, because false is returned, mainPlayerUseSkillFailed from DoInput.
            if (CheckSkillPrecondition(row)) {
                if (auto* events = services().client.events()) {
                    events->Send(framework::DispatchableKeyView(MessageDefine::playerCastSkillError));
                }
                return false;
            }
            // CheckSkillPrecondition does not know this value and lets it pass, which is how the
            // detonator gets this far. It must be picked out before TryUseSkill, as it presses the
            // remote instead of playing an ordinary use.
            if (row.precondition == kRemoteControl) {
                PressRemote(param, action);
                return true;
            }
            action.TryUseSkill(param.slotID, param.skillID);
            return true;
        }
        // The shield goes up on release and stays held after it; CancelHoldSkillHandler takes it
        // down again.
        if (IsButton(row, SkillButtonType::DownUpRoit)) {
            if (casting || !SlotUsable(param.slotID)) {
                return false;
            }
            action.TryHoldRiot(param.slotID, param.skillID);
            return true;
        }
        // Only Drag and ActiveCast are left here. The release must belong to the skill being held;
        // if the press started no hold, the current id is 0 and cannot match, as the released id
        // is at least 1.
        if (param.skillID != action.currentUsingSkillID()) {
            return false;
        }
        // A release that finds the gun firing, being put up or turning in aim drops the hold
        // instead of casting, and counts as a failed use.
        const EActionState state = action.actionState();
        if (state == EActionState::Fire || state == EActionState::PutupGun ||
            state == EActionState::AimRotate) {
            action.TryCancelHoldSkillInput();
            return false;
        }
        // Unlike the branch above, this refusal does not cancel the hold; the skill stays in use
        // as far as this handler is concerned.
        if (!action.canCastSkill()) {
            return false;
        }
        action.TryCastSkill();
        return true;
    }
};

class CancelHoldSkillHandler final : public MainPlayerInputHandler {
public:
    using MainPlayerInputHandler::MainPlayerInputHandler;

    // Does not call the skill base, so the skill target is left alone, and sends no event.
    void DoInput(const InputState&) override {
        PlayerActionBehaviour* action = actionBehaviour();
        if (action == nullptr || !inputHandlerController.canDoAction() ||
            inputHandlerController.isSubmitingResource()) {
            return;
        }
        // The skill to cancel is the one in use, whichever button was pressed; without a table row
        // for it there is nothing to cancel.
        const auto row = config::TableSkill::Get(action->currentUsingSkillID());
        if (row == nullptr) {
            return;
        }
        // The two kinds of hold are dropped in different places: held skills through the local
        // player's weapons, the shield through the action behaviour.
        if (HeldButton(*row)) {
            if (auto* local = AsLocalPlayer(mainPlayer())) {
                local->weapons().CancleUseItem(true);
            }
        } else if (IsButton(*row, SkillButtonType::DownUpRoit)) {
            action->TryCancleHoldRiot();
        }
    }
};

}  // namespace

void SkillInputHandlerBase::DoInput(const InputState& /*input*/) {
    if (PlayerActionBehaviour* action = actionBehaviour()) {
        action->SetSkillTargetPlayerID(0);
    }
}

// The result is inverted: true blocks the skill. Without an action behaviour it returns false, so
// nothing is blocked on that ground.
bool SkillInputHandlerBase::CheckSkillPrecondition(const config::TableSkill& tableSkill) {
    PlayerActionBehaviour* action = actionBehaviour();
    if (action == nullptr) {
        return false;
    }
    // Filled by the two target searches as an out parameter; only their found or not found answer
    // is used here.
    std::int32_t target = -1;
    if (tableSkill.precondition == "backHunt") {
        return !action->CheckHuntPlayer(tableSkill.limitDistance, target);
    }
    if (tableSkill.precondition == "forwardHunt") {
        return !action->CheckCutterPlayer(tableSkill.limitDistance, target);
    }
    if (tableSkill.precondition == "stateIsIdle") {
        return action->actionState() != EActionState::Idle;
    }
    // An empty or unrecognised precondition does not block the skill, so a new value in the table
    // has no effect until a branch is added above.
    return false;
}

void SkillInputHandlerBase::SendUseSkillFailed(std::int32_t skillID) const {
    if (auto* events = m_services.client.events()) {
        events->SendT<std::int32_t>(framework::DispatchableKeyView(MessageDefine::mainPlayerUseSkillFailed),
                                    skillID);
    }
}

// An unknown slot, or a player without data, counts as not usable. The press uses this before
// starting a hold and the release before instant, click and shield uses; the release of a held
// skill does not ask again.
bool SkillInputHandlerBase::SlotUsable(std::int32_t slotID) const {
    const data::PlayerData* own = SkillInputOwnData(inputHandlerController);
    const data::battle::SlotData* slot = own != nullptr ? own->GetSlotInfo(slotID) : nullptr;
    if (slot == nullptr) {
        return false;
    }
    const float now = m_services.battle.ServerTime();
    // The same share the skill button shows, so a button that reads ready is not refused here.
    const float energy = SkillsSlotDataTransfer::EneryPercent(own->currentEnergy(), own->maxEnergy);
    const auto* local = AsLocalPlayer(inputHandlerController.mainPlayer());
    const std::shared_ptr<ISummonedWorld> world =
        local != nullptr ? local->battlePlayer().summonedWorld() : nullptr;
    // The lambda holds its own shared pointer to the summoned world, so the world lives as long as
    // the lookup does. An unknown uid, or no world at all, gives an empty optional, which is
    // different from an object in an early state.
    const data::battle::SlotData::BoundObjectState bound =
        [world](std::int32_t uid) -> std::optional<data::battle::ESummonedState> {
        const auto record = world != nullptr ? world->GetSummonedData(uid) : nullptr;
        if (record == nullptr) {
            return std::nullopt;
        }
        return record->summonedState;
    };
    // Either answer is enough: a slot whose continuous stage refuses may still pass the ordinary
    // check.
    return slot->ContinuousCanUse(now, bound) || slot->CanUse(now, energy);
}

// The press and release handlers each get their own copy of the services. The cancel handler takes
// none, since it neither sends a use nor raises an event. The factory is handed ownership of all
// three.
void AddSkillInputHandlers(MainPlayerInputHandlerController& controller, SkillInputServices services) {
    InputHandlerFactory& factory = controller.factory();
    factory.Register(EInputType::SkillButtonPress,
                     std::make_unique<SkillButtonPressHandler>(controller, services));
    factory.Register(EInputType::SkillButtonRelease,
                     std::make_unique<SkillButtonReleaseHandler>(controller, services));
    factory.Register(EInputType::CancelHoldSkill, std::make_unique<CancelHoldSkillHandler>(controller));
}

}  // namespace kestrow::battle
