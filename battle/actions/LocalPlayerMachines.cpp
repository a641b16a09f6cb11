/*
 * Builds the local player's action machine, sight machine and gun model, each from the part of one
 * stored set of services that it needs, and registers the input handlers.
 */
#include "battle/actions/LocalPlayerMachines.h"

#include "battle/actions/LocalWeaponModel.h"
#include "battle/actions/PlayerSightMachine.h"
#include "battle/actions/WeaponInputHandlers.h"

namespace kestrow::battle {

LocalPlayerMachines::LocalPlayerMachines(Services services) : m_services(std::move(services)) {}

std::unique_ptr<PlayerActionBehaviour> LocalPlayerMachines::MakeActionBehaviour(engine::Transform& root) {
    // The services are copied out of m_services and only the copy is moved on, so the stored set
    // stays whole for the other makers and for another call.
    PlayerActionServices action;
    action.client = m_services.client;
    action.senders = m_services.senders;
    action.serverSync = m_services.serverSync;
    action.battle = m_services.battle;
    action.assistShadows = m_services.assistShadows;
    return std::make_unique<PlayerActionMachine>(root, std::move(action));
}

std::unique_ptr<PlayerSightBehaviour> LocalPlayerMachines::MakeSightBehaviour(engine::Transform& root) {
    return std::make_unique<PlayerSightMachine>(root, m_services.client);
}

std::unique_ptr<LocalWeapon> LocalPlayerMachines::MakeWeapon() {
    LocalWeaponServices gun;
    gun.client = m_services.client;
    gun.randomRange = m_services.randomRange;
    gun.battle = m_services.battle;
    return std::make_unique<LocalWeaponModel>(std::move(gun));
}

void LocalPlayerMachines::AddInputHandlers(MainPlayerInputHandlerController& controller) {
    AddWeaponInputHandlers(controller, m_services.client);
    // The extra handlers are optional. Calling an empty std::function throws, so it is tested
    // first.
    if (m_services.addInputHandlers) {
        m_services.addInputHandlers(controller);
    }
}

}  // namespace kestrow::battle
