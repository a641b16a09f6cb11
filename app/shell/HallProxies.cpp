#include "app/shell/HallProxies.h"

#include <memory>

#include "app/login/HallSync.h"
#include "data/battle/GameDataManager.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/MainPlayerProxy.h"

namespace kestrow::app {

namespace {

template <class P, class... A>
void Make(framework::GameFacade& registry, A&&... args) {
    registry.RegisterProxy<P>(std::make_shared<P>(std::forward<A>(args)...));
}

// The proxies of areas not built yet have no row; the others keep the login's order.
constexpr HallProxyRow kRows[] = {
    {"HallInfoProxy", [](framework::GameFacade& registry,
                         GameStatesHandle states) { Make<HallInfoProxy>(registry, std::move(states)); }},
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
        // The hall copy of the local player: its data under id 0 until a room names it.
        hub->SetReceiver(HallInfoProxy::Step::MainPlayerRecord, [](const message::SyncInfoReply& reply) {
            if (auto* players = data::GameDataManager::instance()) {
                players->SetMainPlayerFromHall(reply.playerinfo().playeruid(),
                                               reply.playerinfo().playername());
            }
        });
    }
}

}  // namespace kestrow::app
