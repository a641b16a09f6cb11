#pragma once
// The hall data proxies that every login registers anew, in their order: registering a type that
// is already registered destroys the old instance first, so each entry starts the hall data afresh.

#include <span>
#include <string_view>

#include "app/base/GameStates.h"

namespace kestrow::framework {
class GameFacade;
}

namespace kestrow::app {

struct HallProxyRow {
    std::string_view name;
    void (*make)(framework::GameFacade& registry, GameStatesHandle states);
};

// One row per proxy, in registration order.
std::span<const HallProxyRow> HallProxyRows();

// Registers every row's proxy in order, then connects the owners of the snapshot's parts
// (HallSnapshotOwners.h) and the features' follow-ups to the new hub, and the guns, professions
// and items to the account's cheat reply.
void RegisterHallProxies(framework::GameFacade& registry, GameStatesHandle states);

}  // namespace kestrow::app
