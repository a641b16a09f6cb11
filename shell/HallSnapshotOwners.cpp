/*
 * Maps the steps of the hall snapshot to the objects that take them and installs those links in
 * the hub. A row holds a function, not a finished receiver, because the owner can be looked up
 * only once a registry is at hand. ConnectSnapshotOwners calls that function for the rows asked
 * for and passes a non-empty result to the hub. When the hub later runs a receiver, it locks its
 * owner or looks it up again, so no link keeps an owner alive between snapshots.
 */
#include "shell/HallSnapshotOwners.h"

#include <memory>

#include "battle/session/MatchProxy.h"
#include "data/battle/GameDataManager.h"
#include "framework/registry/GameFacade.h"
#include "hall/arsenal/GunProxy.h"
#include "hall/arsenal/ProfessionProxy.h"
#include "hall/missions/ChallengeProxy.h"
#include "hall/missions/DailyMissionProxy.h"
#include "hall/missions/LoginBonusProxy.h"
#include "hall/missions/SeasonProxy.h"
#include "hall/missions/TutorialMissionProxy.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shop/ActivityProxy.h"
#include "hall/shop/ItemProxy.h"
#include "hall/shop/ShopProxy.h"
#include "hall/social/MailProxy.h"

namespace kestrow::app {

namespace {

using Step = HallInfoProxy::Step;
using Snapshot = message::SyncInfoReply;

// The member to call is a template argument, so an instantiation is a plain function without
// captures, and its address fits the row's function pointer.
template <class P, void (P::*Take)(const Snapshot&)>
HallInfoProxy::Receiver OwnerPart(framework::GameFacade& registry) {
    // An empty receiver tests as false in ConnectSnapshotOwners, which then leaves the hub's step
    // untouched.
    if (registry.GetProxy<P>() == nullptr) {
        return {};
    }
    return [owner = registry.GetProxyHandle<P>()](const Snapshot& reply) {
        // The lock keeps the owner alive for the length of the call, even if the call leads to its
        // being unregistered.
        if (auto alive = owner.lock()) {
            (alive.get()->*Take)(reply);
        }
    };
}

// The hall copy of the local player: its data under id 0 until a room names it.
HallInfoProxy::Receiver MainPlayerRecord(framework::GameFacade& registry) {
    // Unlike OwnerPart this never returns an empty receiver: the manager is looked up when the
    // snapshot arrives, so it may appear after the connecting. Without one the step does nothing.
    return [context = registry.context()](const Snapshot& reply) {
        if (auto* players = context.get<data::GameDataManager>()) {
            players->SetMainPlayerFromHall(reply.playerinfo().playeruid(), reply.playerinfo().playername());
        }
    };
}

// In the hub's step order (HallInfoProxy::kSteps names each step's field). The function locks'
// step carries no field, it resets them once per snapshot.
constexpr HallSnapshotOwnerRow kSnapshotOwners[] = {
    {Step::MainLineMissions, "TutorialMissionProxy",
     &OwnerPart<hall::TutorialMissionProxy, &hall::TutorialMissionProxy::SyncInfo_RefreshAllMissions>},
    {Step::TutorialSegments, "MainPlayerProxy",
     &OwnerPart<hall::MainPlayerProxy, &hall::MainPlayerProxy::OnSnapshotTutorialSegments>},
    {Step::BattleBuild, "MainPlayerProxy",
     &OwnerPart<hall::MainPlayerProxy, &hall::MainPlayerProxy::OnSnapshotBattleBuild>},
    {Step::Avatars, "MainPlayerProxy",
     &OwnerPart<hall::MainPlayerProxy, &hall::MainPlayerProxy::OnSnapshotAvatars>},
    {Step::Items, "ItemProxy", &OwnerPart<hall::ItemProxy, &hall::ItemProxy::OnSnapshotItems>},
    {Step::GunParts, "GunProxy", &OwnerPart<hall::GunProxy, &hall::GunProxy::OnSnapshotGunParts>},
    {Step::Guns, "GunProxy", &OwnerPart<hall::GunProxy, &hall::GunProxy::OnSnapshotGuns>},
    {Step::Accessories, "ProfessionProxy",
     &OwnerPart<hall::ProfessionProxy, &hall::ProfessionProxy::OnSnapshotAccessories>},
    {Step::Professions, "ProfessionProxy",
     &OwnerPart<hall::ProfessionProxy, &hall::ProfessionProxy::OnSnapshotProfessions>},
    {Step::Season, "SeasonProxy", &OwnerPart<hall::SeasonProxy, &hall::SeasonProxy::OnSnapshotSeason>},
    {Step::DailyMissions, "DailyMissionProxy",
     &OwnerPart<hall::DailyMissionProxy, &hall::DailyMissionProxy::OnSnapshotDailyMissions>},
    {Step::LevelChests, "MainPlayerProxy",
     &OwnerPart<hall::MainPlayerProxy, &hall::MainPlayerProxy::OnSnapshotLevelChests>},
    {Step::Shops, "ShopProxy", &OwnerPart<hall::ShopProxy, &hall::ShopProxy::OnSnapshotShops>},
    {Step::Activity, "ActivityProxy",
     &OwnerPart<hall::ActivityProxy, &hall::ActivityProxy::OnSnapshotActivity>},
    {Step::LoginBonus, "LoginBonusProxy",
     &OwnerPart<hall::LoginBonusProxy, &hall::LoginBonusProxy::OnSnapshotLoginBonus>},
    {Step::SevenDaysBonus, "LoginBonusProxy",
     &OwnerPart<hall::LoginBonusProxy, &hall::LoginBonusProxy::OnSnapshotSevenDaysBonus>},
    {Step::BattleRejoin, "MatchProxy",
     &OwnerPart<battle::MatchProxy, &battle::MatchProxy::OnSnapshotBattleRejoin>},
    {Step::Mails, "MailProxy", &OwnerPart<hall::MailProxy, &hall::MailProxy::OnSnapshotMails>},
    {Step::MetalLimit, "ChallengeProxy",
     &OwnerPart<hall::ChallengeProxy, &hall::ChallengeProxy::OnSnapshotMetalLimit>},
    {Step::ResetFunctionLocks, "MainPlayerProxy",
     &OwnerPart<hall::MainPlayerProxy, &hall::MainPlayerProxy::OnSnapshotResetFunctionLocks>},
    {Step::MainPlayerRecord, "GameDataManager", &MainPlayerRecord},
};

}  // namespace

std::span<const HallSnapshotOwnerRow> HallSnapshotOwnerRows() {
    return kSnapshotOwners;
}

void ConnectSnapshotOwners(framework::GameFacade& registry, HallInfoProxy& hub, std::string_view owner) {
    for (const HallSnapshotOwnerRow& row : kSnapshotOwners) {
        // An empty name lets every row through; otherwise the text must match the row's owner
        // exactly. With "GunProxy" the GunParts and Guns rows are connected and the other steps
        // keep their receivers, which suits an owner registered after the hub was first connected.
        if (!owner.empty() && row.owner != owner) {
            continue;
        }
        // A row without a registered owner does not clear the step, so a receiver set earlier
        // stays in the hub.
        if (auto receiver = row.receiver(registry)) {
            hub.SetReceiver(row.step, std::move(receiver));
        }
    }
}

}  // namespace kestrow::app
