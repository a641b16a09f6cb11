#include "app/shell/HallProxies.h"

#include <memory>

#include "app/login/HallSync.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/HallFeatureProxy.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/social/AnnounceProxy.h"
#include "hall/social/ChatProxy.h"
#include "hall/social/FriendProxy.h"
#include "hall/social/MailProxy.h"

namespace kestrow::app {

namespace {

template <class P, class... A>
void Make(framework::GameFacade& registry, A&&... args) {
    registry.RegisterProxy<P>(std::make_shared<P>(std::forward<A>(args)...));
}

// The proxies of areas not built yet have no row; the others keep the login's order.
constexpr HallProxyRow kRows[] = {
    {"AnnounceProxy",
     [](framework::GameFacade& registry, GameStatesHandle) { Make<hall::AnnounceProxy>(registry); }},
    {"HallInfoProxy", [](framework::GameFacade& registry,
                         GameStatesHandle states) { Make<HallInfoProxy>(registry, std::move(states)); }},
    {"MailProxy", [](framework::GameFacade& registry, GameStatesHandle) { Make<hall::MailProxy>(registry); }},
    {"ChatProxy", [](framework::GameFacade& registry, GameStatesHandle) { Make<hall::ChatProxy>(registry); }},
    {"FriendProxy",
     [](framework::GameFacade& registry, GameStatesHandle) { Make<hall::FriendProxy>(registry); }},
};

}  // namespace

std::span<const HallProxyRow> HallProxyRows() {
    return kRows;
}

void RegisterHallProxies(framework::GameFacade& registry, GameStatesHandle states) {
    for (const HallProxyRow& row : kRows) {
        row.make(registry, states);
    }
    auto* hub = registry.GetProxy<HallInfoProxy>();
    if (hub == nullptr) {
        return;
    }
    if (auto* account = registry.GetProxy<hall::MainPlayerProxy>()) {
        account->ConnectHub(*hub);
    }
    // Each feature takes its steps from the new hub once the whole set is there to be found.
    for (const HallProxyRow& row : kRows) {
        if (auto* feature = dynamic_cast<hall::HallFeatureProxy*>(registry.GetProxy(row.name))) {
            feature->ConnectHub(*hub);
        }
    }
}

}  // namespace kestrow::app
