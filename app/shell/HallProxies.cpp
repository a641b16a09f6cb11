/*
 * Fills the registry with the hall's data proxies from a constant table of factories, then links
 * the proxies to one another. Linking waits until the whole table has run, so it does not depend
 * on the order of the rows. MainPlayerProxy has no row here, so its links are made only if it is
 * already registered at the time of the call.
 */
#include "app/shell/HallProxies.h"

#include <memory>

#include "app/login/HallSync.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shop/ItemProxy.h"
#include "hall/shop/ShopProxy.h"

namespace kestrow::app {

namespace {

template <class P, class... A>
void Make(framework::GameFacade& registry, A&&... args) {
    registry.RegisterProxy<P>(std::make_shared<P>(std::forward<A>(args)...));
}

// The proxies of areas not built yet have no row; the others keep the login's order.
constexpr HallProxyRow kRows[] = {
    {"ItemProxy", [](framework::GameFacade& registry, GameStatesHandle) { Make<hall::ItemProxy>(registry); }},
    {"HallInfoProxy", [](framework::GameFacade& registry,
                         GameStatesHandle states) { Make<HallInfoProxy>(registry, std::move(states)); }},
    {"ShopProxy",
     [](framework::GameFacade& registry, GameStatesHandle) {
         Make<hall::ShopProxy>(registry, registry.GetProxyHandle<hall::MainPlayerProxy>());
     }},
};

}  // namespace

std::span<const HallProxyRow> HallProxyRows() {
    return kRows;
}

void RegisterHallProxies(framework::GameFacade& registry, GameStatesHandle states) {
    for (const HallProxyRow& row : kRows) {
        // Passed without a move because the loop needs `states` again for the next row; each
        // factory takes its own copy, which the HallInfoProxy row moves onward.
        row.make(registry, states);
    }
    // Each lookup is tested, so a proxy that is not found only drops the links that involve it.
    if (auto* account = registry.GetProxy<hall::MainPlayerProxy>()) {
        if (auto* hub = registry.GetProxy<HallInfoProxy>()) {
            account->ConnectHub(*hub);
        }
        if (auto* items = registry.GetProxy<hall::ItemProxy>()) {
            items->ConnectCheat(*account);
        }
    }
    if (auto* hub = registry.GetProxy<HallInfoProxy>()) {
        if (auto* items = registry.GetProxy<hall::ItemProxy>()) {
            items->ConnectHub(*hub);
        }
        if (auto* shops = registry.GetProxy<hall::ShopProxy>()) {
            shops->ConnectHub(*hub);
        }
    }
}

}  // namespace kestrow::app
