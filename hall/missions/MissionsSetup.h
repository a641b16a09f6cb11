#pragma once
// What the composition root wires of the hall's missions, season and bonuses.

namespace kestrow::app {
class HallInfoProxy;
class ModuleClassTable;
}  // namespace kestrow::app
namespace kestrow::framework {
class GameFacade;
}
namespace kestrow::engine::templates {
class TemplateTypes;
}

namespace kestrow::hall {

// The classes the module catalogue may name ("EventForProxyModule").
void AddMissionModuleClasses(app::ModuleClassTable& classes);
// The screens: missions, bonuses, season, levels and the reward look-up.
void AddMissionScreenClasses(app::ModuleClassTable& classes);
// The fields the screens' templates set.
void RegisterMissionTemplateTypes(engine::templates::TemplateTypes& types);

// Hands the hub's season-end red dot to the registered season proxy (the snapshot's parts go to
// their owners as shell/HallSnapshotOwners.cpp lists them).
void ConnectMissionsHub(framework::GameFacade& registry, app::HallInfoProxy& hub);

}  // namespace kestrow::hall
