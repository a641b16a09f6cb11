/*
 * Puts the mission logic and screen classes into the module table and links the hall hub to the
 * season proxy.
 */
#include "hall/missions/MissionsSetup.h"

#include "app/login/HallSync.h"
#include "app/modules/ModuleClasses.h"
#include "framework/registry/GameFacade.h"
#include "hall/missions/ChallengeProxy.h"
#include "hall/missions/DailyMissionProxy.h"
#include "hall/missions/EventForProxyModule.h"
#include "hall/missions/LoginBonusProxy.h"
#include "hall/missions/SeasonProxy.h"

namespace kestrow::hall {

void AddMissionModuleClasses(app::ModuleClassTable& classes) {
    classes.AddLogic<EventForProxyModule>("EventForProxyModule");
    AddMissionScreenClasses(classes);
}

void ConnectMissionsHub(framework::GameFacade& registry, app::HallInfoProxy& hub) {
    // The season proxy must be registered before this call; without it the hub gets no season
    // receiver.
    if (auto* season = registry.GetProxy<SeasonProxy>()) {
        season->ConnectHub(hub);
    }
}

}  // namespace kestrow::hall
