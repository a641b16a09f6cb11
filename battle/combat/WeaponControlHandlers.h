#pragma once
// The handlers of the pick-up and auto-fire controls, and the contact watch that ends the
// assault dash when the local player's body runs into something.

#include <functional>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "framework/registry/Context.h"

namespace kestrow::engine::physics {
struct ControllerColliderHit;
class CharacterController;
}  // namespace kestrow::engine::physics

namespace kestrow::battle {

class ILocalPlayer;
class MainPlayerInputHandlerController;
class IBattlePlayer;

struct WeaponControlServices {
    // The battle's command desk and event bus.
    framework::Context client;
    // Auto fire is wanted now: the player's option is on and the held gun allows it.
    std::function<bool()> autoFire;
};

// Registers the pick-weapon and auto-fire handlers and puts a `PhysicMessageHandler` on the
// local player's physics body.
void AddWeaponControlHandlers(MainPlayerInputHandlerController& controller, WeaponControlServices services);

// On the local player's physics body: a contact during the assault dash (not with the terrain)
// ends it, telling the server which remote player was hit (0 for anything else).
class PhysicMessageHandler final : public engine::Cloneable<PhysicMessageHandler> {
public:
    static constexpr int kTerrainLayer = 8;
    static constexpr int kPlayerLayer = 9;

    // Watches the body's character controller for `player`.
    void Bind(ILocalPlayer& player, framework::Context client);
    void OnControllerColliderHit(const engine::physics::ControllerColliderHit& hit);

protected:
    void OnDestroy() override;

private:
    // The local player whose state is read, through its entity's handle: empty once it is gone.
    engine::Handle<IBattlePlayer> m_entity;
    ILocalPlayer* m_player = nullptr;
    framework::Context m_client;
    engine::Handle<engine::physics::CharacterController> m_controller;
};

}  // namespace kestrow::battle
