/*
 * Two input handlers pass weapon controls on, and a component on the local player's body turns
 * collisions during the assault dash into the dash's end. AddWeaponControlHandlers registers both
 * handlers with the controller's factory, then finds or adds the component and binds it to the
 * player. From then on the character controller's hit callback drives the component, which reads
 * the player's state afresh at each contact. The battle proxy and the event bus are looked up at
 * the moment of use, and a missing one just skips its own message.
 */
#include "battle/combat/WeaponControlHandlers.h"

#include <memory>
#include <utility>

#include "battle/player/BattlePlayer.h"
#include "battle/player/InputHandlerFactory.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/MainPlayerInputHandlerController.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "battle/player/PlayerConfig.h"
#include "battle/session/GamePlayProxy.h"
#include "data/battle/PlayerData.h"
#include "engine/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "framework/events/EventManager.h"

namespace kestrow::battle {

namespace {

class PickWeaponDropHandler final : public MainPlayerInputHandler {
public:
    PickWeaponDropHandler(MainPlayerInputHandlerController& controller, WeaponControlServices services)
        : MainPlayerInputHandler(controller), m_services(std::move(services)) {}

    // An input without an int32 payload is dropped, so no request goes out without a drop id.
    void DoInput(const InputState& input) override {
        const auto* dropID = Payload<std::int32_t>(input);
        if (dropID == nullptr) {
            return;
        }
        if (auto* play = m_services.client.proxy<GamePlayProxy>()) {
            play->SendPickWeapon(*dropID);
        }
    }

private:
    WeaponControlServices m_services;
};

class AutoFireButtonClick final : public MainPlayerInputHandler {
public:
    AutoFireButtonClick(MainPlayerInputHandlerController& controller, WeaponControlServices services)
        : MainPlayerInputHandler(controller), m_services(std::move(services)) {}

    // The wish is read from the service at each input instead of being toggled here, so repeated
    // inputs cannot drift from the option. An unset autoFire function counts as off.
    void DoInput(const InputState&) override {
        PlayerActionBehaviour* action = actionBehaviour();
        if (action == nullptr) {
            return;
        }
        const bool on = m_services.autoFire && m_services.autoFire();
        action->SetAutoFire(on);
        if (!on && action->firing()) {
            // As a release of the fire button with no value: the gun stops at once.
            if (MainPlayerInputHandler* release =
                    inputHandlerController.factory().GetInputHandler(EInputType::FireButtonRelease)) {
                release->DoInput(InputState(EInputType::FireButtonRelease));
            }
        }
    }

private:
    WeaponControlServices m_services;
};

}  // namespace

// The handlers are registered before the body is looked for, so both controls work even when there
// is no physics body to watch. Each handler takes its own copy of the services.
void AddWeaponControlHandlers(MainPlayerInputHandlerController& controller, WeaponControlServices services) {
    InputHandlerFactory& factory = controller.factory();
    factory.Register(EInputType::PickWeapon, std::make_unique<PickWeaponDropHandler>(controller, services));
    factory.Register(EInputType::AutoFireChange, std::make_unique<AutoFireButtonClick>(controller, services));
    auto* local = AsLocalPlayer(controller.mainPlayer());
    engine::GameObject* body = local != nullptr ? local->physicPlayer() : nullptr;
    if (body == nullptr) {
        return;
    }
    // A component already on the body is reused, so a second call rebinds it instead of stacking
    // two watchers.
    auto* watch = body->GetComponent<PhysicMessageHandler>();
    if (watch == nullptr) {
        watch = &body->AddComponent<PhysicMessageHandler>();
    }
    watch->Bind(*local, services.client);
}

// --- the contact watch ---

void PhysicMessageHandler::Bind(ILocalPlayer& player, framework::Context client) {
    // m_player is a raw pointer and cannot tell when the player is gone. The entity handle stored
    // beside it can, so contacts check the handle before using the pointer.
    m_entity = engine::Handle<IBattlePlayer>(&player.battlePlayer());
    m_player = &player;
    m_client = std::move(client);
    auto* controller = GetComponent<engine::physics::CharacterController>();
    m_controller = engine::Handle<engine::physics::CharacterController>(controller);
    if (controller != nullptr) {
        controller->onColliderHit = [this](const engine::physics::ControllerColliderHit& hit) {
            OnControllerColliderHit(hit);
        };
    }
}

void PhysicMessageHandler::OnDestroy() {
    // The callback captures this, so it must be cleared before the component goes. The handle
    // covers a controller that was destroyed first.
    if (auto* controller = m_controller.Get()) {
        controller->onColliderHit = nullptr;
    }
}

void PhysicMessageHandler::OnControllerColliderHit(const engine::physics::ControllerColliderHit& hit) {
    const ILocalPlayer* player = m_entity.Get() != nullptr ? m_player : nullptr;
    const MainPlayerState* state = player != nullptr ? player->mainPlayerState() : nullptr;
    const data::PlayerData* own = state != nullptr ? state->m_mainPlayerData() : nullptr;
    if (own == nullptr || !own->isAlive() || !state->isAssault() || hit.collider == nullptr) {
        return;
    }
    const engine::GameObject& touched = hit.collider->gameObject();
    if (touched.layer() == kTerrainLayer) {
        return;
    }
    // The id stays 0 for a wall, for the player's own colliders and for a player without data; the
    // dash still ends in each case.
    int hitPlayerID = 0;
    if (touched.layer() == kPlayerLayer) {
        const auto* other = touched.GetComponentInParent<IBattlePlayer>();
        const auto* otherData = other != nullptr ? other->data.get() : nullptr;
        if (otherData != nullptr && other != &player->battlePlayer()) {
            hitPlayerID = otherData->id;
        }
    }
    if (auto* events = m_client.events()) {
        events->Send(framework::DispatchableKeyView(MessageDefine::endAssault));
    }
    if (auto* play = m_client.proxy<GamePlayProxy>()) {
        play->SendAssaultEnd(hitPlayerID);
    }
}

}  // namespace kestrow::battle
