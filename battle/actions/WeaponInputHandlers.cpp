/*
 * Turns the fire button's press and release and the weapon switch into requests to the player's
 * action behaviour and to GamePlayProxy. AddWeaponInputHandlers registers one handler per input
 * type with the controller's factory. The handlers keep no input state of their own: the release
 * side works out from the current weapon and action state whether to start, stop or complete a
 * shot, so press and release have to agree on the weapon test they use.
 */
#include "battle/actions/WeaponInputHandlers.h"

#include <memory>

#include "battle/player/InputHandlerFactory.h"
#include "battle/player/LocalWeapon.h"
#include "battle/player/MainPlayerInputHandlerController.h"
#include "battle/player/MainPlayerParts.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "battle/player/PlayerConfig.h"
#include "battle/session/GamePlayProxy.h"
#include "framework/events/EventManager.h"

namespace kestrow::battle {

namespace {

LocalWeapon* HandlerWeapon(const MainPlayerInputHandlerController& controller) {
    const IMainPlayerCtrl* player = controller.mainPlayer();
    return player != nullptr ? player->guns().currentLocalWeapon() : nullptr;
}

// An auto-firing sniper shoots once per release of the aim assist's lock, not per press.
bool AutoFiringSpiner(const PlayerActionBehaviour& action, const LocalWeapon& weapon) {
    return action.autoFire() && weapon.isSpiner();
}

class FireButtonPressHandler final : public MainPlayerInputHandler {
public:
    using MainPlayerInputHandler::MainPlayerInputHandler;
    void DoInput(const InputState&) override {
        PlayerActionBehaviour* action = actionBehaviour();
        const LocalWeapon* weapon = HandlerWeapon(inputHandlerController);
        // An auto-firing sniper is left to the release handler, and a press that comes while
        // actions are barred is dropped, not remembered.
        if (action == nullptr || weapon == nullptr || !inputHandlerController.canDoAction() ||
            AutoFiringSpiner(*action, *weapon)) {
            return;
        }
        // A hold-and-release weapon only begins its hold on the press; its shot comes from the
        // release handler. Other weapons ask to fire at once.
        if (action->isCurrentWeaponPressHoldReleaseFire()) {
            action->TryHoldFire(true);
        } else {
            action->TryFire(true);
        }
    }
};

class FireButtonReleaseHandler final : public MainPlayerInputHandler {
public:
    using MainPlayerInputHandler::MainPlayerInputHandler;
    void DoInput(const InputState& input) override {
        PlayerActionBehaviour* action = actionBehaviour();
        if (action == nullptr) {
            return;
        }
        // A payload of true clears both requests ahead of the canDoAction check, so fire is let go
        // even while actions are barred.
        if (const bool* releaseAll = input.Value<bool>(); releaseAll != nullptr && *releaseAll) {
            action->TryFire(false);
            action->TryHoldFire(false);
            return;
        }
        const LocalWeapon* weapon = HandlerWeapon(inputHandlerController);
        if (!inputHandlerController.canDoAction()) {
            return;
        }
        if (weapon != nullptr && AutoFiringSpiner(*action, *weapon)) {
            action->TryAutoSniperFire(true);
            return;
        }
        if (!action->isCurrentWeaponPressHoldReleaseFire()) {
            action->TryFire(false);
            return;
        }
        // For a hold-and-release weapon the release is the shot, provided the state allows it.
        // Idle needs a hold already begun and Reload needs a step reload: letting go during a
        // one-piece reload clears both requests and fires nothing.
        const EActionState state = action->actionState();
        const bool releaseFires =
            (state == EActionState::Idle && action->holdFire()) ||
            (state == EActionState::Reload && weapon != nullptr && weapon->isStepReload()) ||
            state == EActionState::PutupGun || state == EActionState::AimRotate ||
            state == EActionState::Aim || state == EActionState::Fire;
        if (releaseFires) {
            action->TryFire(true);
        } else {
            action->TryFire(false);
            action->TryHoldFire(false);
        }
    }
};

class SwitchWeaponHandler final : public MainPlayerInputHandler {
public:
    SwitchWeaponHandler(MainPlayerInputHandlerController& controller, framework::Context client)
        : MainPlayerInputHandler(controller), m_client(std::move(client)) {}

    void DoInput(const InputState& input) override {
        const auto* gunID = Payload<std::int32_t>(input);
        if (gunID == nullptr) {
            return;
        }
        const MainPlayerState& state = playerState();
        if (!inputHandlerController.canDoAction() || inputHandlerController.isSubmitingResource() ||
            state.isSkillLimitChangeWeapon() || state.isUsingRiot()) {
            // The refusal is answered with switchWeaponFinished, so a listener waiting for the end
            // of the switch is not left waiting. An input without a gun ID returns earlier and
            // sends nothing.
            if (auto* events = m_client.events()) {
                events->Send(framework::DispatchableKeyView(MessageDefine::switchWeaponFinished));
            }
            return;
        }
        // Only the request goes out; the weapon in hand is not changed here.
        if (auto* play = m_client.proxy<GamePlayProxy>()) {
            play->SendUIChangeWeapon(*gunID);
        }
    }

private:
    framework::Context m_client;
};

}  // namespace

void AddWeaponInputHandlers(MainPlayerInputHandlerController& controller, framework::Context client) {
    InputHandlerFactory& factory = controller.factory();
    factory.Register(EInputType::FireButtonPress, std::make_unique<FireButtonPressHandler>(controller));
    factory.Register(EInputType::FireButtonRelease, std::make_unique<FireButtonReleaseHandler>(controller));
    factory.Register(EInputType::SwitchWeapon,
                     std::make_unique<SwitchWeaponHandler>(controller, std::move(client)));
}

}  // namespace kestrow::battle
