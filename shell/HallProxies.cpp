/*
 * Builds the hall's data proxies from one table and wires them together for a login.
 * RegisterHallProxies walks the rows in order, each making one proxy and giving it to the
 * registry, and then looks the proxies up again to connect them. The hub made by the HallInfoProxy
 * row is linked first, to the account, the missions, the snapshot's owners and the features; the
 * cheat replies follow. The account proxy, MainPlayerProxy, has no row here, so the links that
 * need it are skipped when the registry does not hold it.
 */
#include "shell/HallProxies.h"

#include <memory>

#include "app/login/HallSync.h"
#include "app/util/BillingService.h"
#include "framework/registry/GameFacade.h"
#include "hall/arsenal/GunProxy.h"
#include "hall/arsenal/ProfessionProxy.h"
#include "hall/missions/DailyMissionProxy.h"
#include "hall/missions/LoginBonusProxy.h"
#include "hall/missions/LookupRewardModule.h"
#include "hall/missions/MissionsSetup.h"
#include "hall/missions/TutorialMissionProxy.h"
#include "hall/shell/HallFeatureProxy.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shop/ActivityProxy.h"
#include "hall/shop/ItemProxy.h"
#include "hall/shop/ShopProxy.h"
#include "hall/social/AnnounceProxy.h"
#include "hall/social/ChatProxy.h"
#include "hall/social/FriendProxy.h"
#include "hall/social/MailProxy.h"
#include "hall/social/TeamProxy.h"
#include "shell/HallSnapshotOwners.h"

namespace kestrow::app {

namespace {

template <class P, class... A>
void Make(framework::GameFacade& registry, A&&... args) {
    // Made through make_shared, so a shared pointer owns the proxy from the start; weak_from_this
    // in ConnectCheat would give an empty pointer without such an owner.
    registry.RegisterProxy<P>(std::make_shared<P>(std::forward<A>(args)...));
}

// The proxies of areas not built yet have no row; the others keep the login's order.
constexpr HallProxyRow kRows[] = {
    {"AnnounceProxy",
     [](framework::GameFacade& registry, GameStatesHandle) { Make<hall::AnnounceProxy>(registry); }},
    {"ItemProxy", [](framework::GameFacade& registry, GameStatesHandle) { Make<hall::ItemProxy>(registry); }},
    {"LoginBonusProxy",
     [](framework::GameFacade& registry, GameStatesHandle) { Make<hall::LoginBonusProxy>(registry); }},
    {"GunProxy", [](framework::GameFacade& registry, GameStatesHandle) { Make<hall::GunProxy>(registry); }},
    {"HallInfoProxy", [](framework::GameFacade& registry,
                         GameStatesHandle states) { Make<HallInfoProxy>(registry, std::move(states)); }},
    {"ProfessionProxy",
     [](framework::GameFacade& registry, GameStatesHandle) { Make<hall::ProfessionProxy>(registry); }},
    {"ShopProxy",
     [](framework::GameFacade& registry, GameStatesHandle) {
         // The account is not made by this table, so the handle refers to what the registry holds
         // when this row runs.
         Make<hall::ShopProxy>(registry, registry.GetProxyHandle<hall::MainPlayerProxy>(),
                               BillingService(&registry));
     }},
    {"MailProxy", [](framework::GameFacade& registry, GameStatesHandle) { Make<hall::MailProxy>(registry); }},
    {"ChatProxy", [](framework::GameFacade& registry, GameStatesHandle) { Make<hall::ChatProxy>(registry); }},
    {"DailyMissionProxy",
     [](framework::GameFacade& registry, GameStatesHandle) { Make<hall::DailyMissionProxy>(registry); }},
    {"TutorialMissionProxy",
     [](framework::GameFacade& registry, GameStatesHandle) { Make<hall::TutorialMissionProxy>(registry); }},
    {"FriendProxy",
     [](framework::GameFacade& registry, GameStatesHandle) { Make<hall::FriendProxy>(registry); }},
    {"ActivityProxy",
     [](framework::GameFacade& registry, GameStatesHandle) {
         Make<hall::ActivityProxy>(registry, registry.GetProxyHandle<hall::MainPlayerProxy>());
     }},
    {"LookupRewardProxy",
     [](framework::GameFacade& registry, GameStatesHandle) { Make<hall::LookupRewardProxy>(registry); }},
    {"TeamProxy", [](framework::GameFacade& registry, GameStatesHandle) { Make<hall::TeamProxy>(registry); }},
};

// The developer command's reply reaches this login's owners through the own account; a handle,
// so a proxy replaced by the next login is never called.
template <class P>
void ConnectCheat(framework::GameFacade& registry, hall::MainPlayerProxy::CheatOwner owner) {
    auto* account = registry.GetProxy<hall::MainPlayerProxy>();
    auto* proxy = registry.GetProxy<P>();
    // With either side missing nothing is set, and the account keeps whatever receiver it had for
    // this owner.
    if (account == nullptr || proxy == nullptr) {
        return;
    }
    std::weak_ptr<framework::ProxyBase> weak = proxy->weak_from_this();
    account->SetCheatReceiver(owner, [weak](const message::CheatReply& reply) {
        if (auto alive = weak.lock()) {
            // The cast down is sound because the weak pointer was taken from a P in the first
            // place.
            static_cast<P&>(*alive).OnCheatReply(reply);
        }
    });
}

void ConnectHub(framework::GameFacade& registry, HallInfoProxy& hub) {
    if (auto* account = registry.GetProxy<hall::MainPlayerProxy>()) {
        account->ConnectHub(hub);
    }
    hall::ConnectMissionsHub(registry, hub);
    // Every part of the snapshot to its owner.
    ConnectSnapshotOwners(registry, hub);
    // Each feature takes its follow-ups and red dots from the new hub once the whole set is there.
    for (const HallProxyRow& row : kRows) {
        // Found by the row's name, so that name must be the one the registry knows the proxy by.
        // The cast gives null both for a missing proxy and for one that is no hall feature, and
        // such rows are passed over.
        if (auto* feature = dynamic_cast<hall::HallFeatureProxy*>(registry.GetProxy(row.name))) {
            feature->ConnectHub(hub);
        }
    }
}

}  // namespace

std::span<const HallProxyRow> HallProxyRows() {
    return kRows;
}

void RegisterHallProxies(framework::GameFacade& registry, GameStatesHandle states) {
    for (const HallProxyRow& row : kRows) {
        // The handle is copied for each row, though the HallInfoProxy row alone passes it on.
        row.make(registry, states);
    }
    if (auto* hub = registry.GetProxy<HallInfoProxy>()) {
        ConnectHub(registry, *hub);
    }
    // Connected after the loop, since a receiver has to point at the proxies of this login, not at
    // the ones they replaced.
    ConnectCheat<hall::ProfessionProxy>(registry, hall::MainPlayerProxy::CheatOwner::Professions);
    ConnectCheat<hall::GunProxy>(registry, hall::MainPlayerProxy::CheatOwner::Guns);
    if (auto* account = registry.GetProxy<hall::MainPlayerProxy>()) {
        if (auto* items = registry.GetProxy<hall::ItemProxy>()) {
            items->ConnectCheat(*account);
        }
    }
}

}  // namespace kestrow::app
