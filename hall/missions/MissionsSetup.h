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

// Hands the hub's season, mission, bonus and quota steps (and the season-end red dot) to the
// registered proxies of this area; one that is not registered keeps its step unowned.
void ConnectMissionsHub(framework::GameFacade& registry, app::HallInfoProxy& hub);

}  // namespace kestrow::hall
