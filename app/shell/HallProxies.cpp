#include "app/shell/HallProxies.h"

#include <memory>

#include "app/login/HallSync.h"
#include "framework/registry/GameFacade.h"
#include "hall/missions/DailyMissionProxy.h"
#include "hall/missions/LoginBonusProxy.h"
#include "hall/missions/MissionsSetup.h"
#include "hall/shell/MainPlayerProxy.h"

namespace kestrow::app {

namespace {

template <class P, class... A>
void Make(framework::GameFacade& registry, A&&... args) {
    registry.RegisterProxy<P>(std::make_shared<P>(std::forward<A>(args)...));
}

// The proxies of areas not built yet have no row; the others keep the login's order.
constexpr HallProxyRow kRows[] = {
    {"LoginBonusProxy",
     [](framework::GameFacade& registry, GameStatesHandle) { Make<hall::LoginBonusProxy>(registry); }},
    {"HallInfoProxy", [](framework::GameFacade& registry,
                         GameStatesHandle states) { Make<HallInfoProxy>(registry, std::move(states)); }},
    {"DailyMissionProxy",
     [](framework::GameFacade& registry, GameStatesHandle) { Make<hall::DailyMissionProxy>(registry); }},
};

}  // namespace

std::span<const HallProxyRow> HallProxyRows() {
    return kRows;
}

void RegisterHallProxies(framework::GameFacade& registry, GameStatesHandle states) {
    for (const HallProxyRow& row : kRows) {
        row.make(registry, states);
    }
    if (auto* account = registry.GetProxy<hall::MainPlayerProxy>()) {
        if (auto* hub = registry.GetProxy<HallInfoProxy>()) {
            account->ConnectHub(*hub);
        }
    }
    if (auto* hub = registry.GetProxy<HallInfoProxy>()) {
        hall::ConnectMissionsHub(registry, *hub);
    }
}

}  // namespace kestrow::app
