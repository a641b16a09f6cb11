#include "app/login/HallSync.h"

#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "app/events/MessageBox.h"
#include "app/login/LoginProxy.h"
#include "framework/registry/GameFacade.h"
#include "protocol/hall/SessionRequests.h"

namespace kestrow::app {

namespace ids = protocol::ids;
using S = HallInfoProxy::Step;

const std::array<HallInfoProxy::StepInfo, static_cast<std::size_t>(S::Count)> HallInfoProxy::kSteps = {{
    {S::MainLineMissions, "mainLineMissionInfo", false},
    {S::TutorialSegments, "segmentInfo", false},
    {S::BattleBuild, "battleBuildInfo", false},
    {S::Avatars, "avatarInfo", false},
    {S::Items, "itemInfos", false},
    {S::GunParts, "gunPartInfo", false},
    {S::Guns, "gunInfo", false},
    {S::Accessories, "accessories", false},
    {S::Professions, "professionInfo", false},
    {S::Season, "seasonInfo", false},
    {S::DailyMissions, "dailyMissions", false},
    {S::LevelChests, "receivedPlayerLevelChests", false},
    {S::Shops, "shopRefresh", false},
    {S::Activity, "deathEliminationWarInfo", false},
    {S::LoginBonus, "loginBonusInfo", false},
    {S::SevenDaysBonus, "sevenDaysBonusInfo", false},
    {S::BattleRejoin, "battleStartInfoPush", false},
    {S::Mails, "mailInfo", false},
    {S::MetalLimit, "metalLimit", false},
    {S::ResetFunctionLocks, "function locks", false},
    {S::MainPlayerRecord, "main player record", true},
}};

bool HallInfoProxy::InBattleOrLoading() const {
    auto states = m_states.lock();
    return states != nullptr && states->isInBattleOrLoadingBattle();
}

void HallInfoProxy::SyncInfoAll() {
    KESTROW_PATCHABLE(HallInfoProxy, SyncInfoAll);
    message::SyncInfoRequest request;
    protocol::hall::FillSyncInfoRequest(request);
    SendNetworkMessage(Request<message::SyncInfoReply>{
        .serverType = EConnection::Gateway,
        .requestProto = ids::SyncInfoRequest,
        .msg = request,
        .responseProto = ids::SyncInfoReply,
        .handler = [this](std::shared_ptr<message::SyncInfoReply> reply) { OnSyncInfo(*reply); },
        .showTimeout = false,
        .timeout = kSyncTimeout,
        .timeOutHandler = [this] { OnSyncInfoTimeout(); },
        .refusalHandler = [this](int) { OnSyncInfoRefused(); }});
}

void HallInfoProxy::OnSyncInfo(const message::SyncInfoReply& reply) {
    KESTROW_PATCHABLE(HallInfoProxy, OnSyncInfo, reply);
    const bool battling = InBattleOrLoading();
    for (const StepInfo& info : kSteps) {
        const Receiver& receiver = m_receivers[static_cast<std::size_t>(info.step)];
        if (receiver && !(info.outsideBattleOnly && battling)) {
            receiver(reply);
        }
    }
    if (auto* facade = framework::GameFacade::instance()) {
        facade->SendEvent(event::names::HallInfo::INFO_SYNC);
    }
    for (const auto& send : m_followUps) {
        if (send) {
            send();
        }
    }
}

void HallInfoProxy::OnSyncInfoTimeout() {
    KESTROW_PATCHABLE(HallInfoProxy, OnSyncInfoTimeout);
    if (InBattleOrLoading()) {
        return;
    }
    if (auto* facade = framework::GameFacade::instance()) {
        facade->SendEvent(event::MessageBox::EVENT_HIDE_ALL);
    }
    ShowFailure();
}

void HallInfoProxy::OnSyncInfoRefused() {
    KESTROW_PATCHABLE(HallInfoProxy, OnSyncInfoRefused);
    // The error proxy has shown the status; without this box the login would wait for ever.
    if (!InBattleOrLoading()) {
        ShowFailure();
    }
}

void HallInfoProxy::ShowFailure() {
    auto* facade = framework::GameFacade::instance();
    if (facade == nullptr) {
        return;
    }
    auto& box = event::MessageBox::Get("MSGBOX_MSG_LOGIN_FAILED", "MSGBOX_MSG_LOGIN_FAILED_DESCRIPTION",
                                       std::nullopt, true, event::EMessageBoxType::Normal,
                                       event::EMessageBoxStyle::OK, engine::ui::TextAnchor::MiddleCenter,
                                       event::MessageBox::ResultCallback([](event::MessageBoxResult) {
                                           if (auto* registry = framework::GameFacade::instance()) {
                                               if (auto* login = registry->GetProxy<LoginProxy>()) {
                                                   login->ReturnToLogin();
                                               }
                                           }
                                       }));
    box.endsRun = true;
    facade->SendEvent(event::MessageBox::EVENT_SHOW, framework::Body(&box));
}

}  // namespace kestrow::app
