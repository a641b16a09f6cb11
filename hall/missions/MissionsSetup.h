#pragma once
// What the composition root wires of the hall's missions, season and bonuses.

namespace kestrow::app {
class HallInfoProxy;
class ModuleClassTable;
}  // namespace kestrow::app
namespace kestrow::framework {
class GameFacade;
}

namespace kestrow::hall {

// The classes the module catalogue may name ("EventForProxyModule").
void AddMissionModuleClasses(app::ModuleClassTable& classes);

// Hands the hub's season, mission, bonus and quota steps (and the season-end red dot) to the
// registered proxies of this area; one that is not registered keeps its step unowned.
void ConnectMissionsHub(framework::GameFacade& registry, app::HallInfoProxy& hub);

}  // namespace kestrow::hall
