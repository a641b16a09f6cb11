/*
 * Requests one hall snapshot from the gateway and spreads the reply over the receivers registered
 * per step. SyncInfoAll sends the request, which continues in OnSyncInfo on a reply, or in
 * OnSyncInfoTimeout or OnSyncInfoRefused, and those two reach ShowFailure outside battle.
 * Receivers and follow-ups are looked up when the reply arrives, so they must be registered by
 * then. Beside the snapshot, the code adds up pushed red dots per type and draws random gameplay
 * tips from the rows loaded in OnInit.
 */
#include "app/login/HallSync.h"

#include <fmt/format.h>

#include <limits>

#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "app/events/MessageBox.h"
#include "app/login/LoginProxy.h"
#include "config/constants/CommonConfig.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"
#include "protocol/hall/SessionRequests.h"

namespace kestrow::app {

namespace ids = protocol::ids;
using S = HallInfoProxy::Step;

// OnSyncInfo walks this table, so the row order is the order of the hand-out, while the step in a
// row picks its receiver. A row missing at the end would be zero-filled to MainLineMissions with
// an empty name, and that receiver would run a second time; a new step therefore needs its own
// row.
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

// A state handle that is empty or expired counts as not in battle, so failures are then shown.
bool HallInfoProxy::InBattleOrLoading() const {
    auto states = m_states.lock();
    return states != nullptr && states->isInBattleOrLoadingBattle();
}

void HallInfoProxy::OnInit() {
    KESTROW_PATCHABLE(HallInfoProxy, OnInit);
    Proxy::OnInit();
    // Emptied first so that a repeated OnInit does not list the tips twice.
    m_gameplayTipsList.clear();
    if (const auto* rows = config::TableGameplayTips::GetIntAll()) {
        for (const auto& [id, row] : *rows) {
            m_gameplayTipsList.push_back(row);
        }
    }
    RegisterNetworkHandler<message::ReddotReply>(
        EConnection::Gateway, ids::ReddotReply,
        [this](const message::ReddotReply& reply) { OnReddotReply(reply); });
}

std::int32_t HallInfoProxy::GetReddot(message::Const::ReddotType type) const {
    KESTROW_PATCHABLE(HallInfoProxy, GetReddot, type);
    const auto it = m_reddot.find(static_cast<std::int32_t>(type));
    return it != m_reddot.end() ? it->second : 0;
}

void HallInfoProxy::ClearReddot(message::Const::ReddotType type) {
    KESTROW_PATCHABLE(HallInfoProxy, ClearReddot, type);
    const auto it = m_reddot.find(static_cast<std::int32_t>(type));
    if (it != m_reddot.end()) {
        it->second = 0;
    }
}

void HallInfoProxy::OnReddotReply(const message::ReddotReply& reply) {
    KESTROW_PATCHABLE(HallInfoProxy, OnReddotReply, reply);
    const std::int32_t type = reply.type();
    // A type the schema does not know, or a count that would take dots away, is the server's
    // mistake: the counts held stay as they are.
    if (!message::Const::ReddotType_IsValid(type) || reply.count() < 0) {
        engine::LogWarning(
            fmt::format("Hall red dots: push of type {} with count {} ignored", type, reply.count()));
        return;
    }
    std::int32_t& count = m_reddot[type];
    // The builtin stores the wrapped sum and reports the overflow, so the sum is replaced at once:
    // 2147483640 held plus 10 pushed gives 2147483647 instead of a negative count.
    if (__builtin_add_overflow(count, reply.count(), &count)) {
        count = std::numeric_limits<std::int32_t>::max();
    }
    const auto receiver = m_reddotReceivers.find(type);
    // Runs after the new total is stored, so the receiver can read it through GetReddot. An entry
    // may hold an empty function, which would throw when called.
    if (receiver != m_reddotReceivers.end() && receiver->second) {
        receiver->second();
    }
}

const std::vector<config::TableGameplayTips::RowPtr>* HallInfoProxy::GetRandomList(std::int32_t id,
                                                                                   std::int32_t count) {
    KESTROW_PATCHABLE(HallInfoProxy, GetRandomList, id, count);
    // Both lists are members rebuilt by each call, so a pointer returned earlier shows the new
    // draw, or an empty list when this call returns null.
    m_randomTipsList.clear();
    m_tipsDataList.clear();
    const std::int32_t everyMode = config::CommonConfig::OtherGameplayModeID();
    for (const auto& tip : m_gameplayTipsList) {
        if (tip->gamemode == id || tip->gamemode == everyMode) {
            m_randomTipsList.push_back(tip);
        }
    }
    // The negative test comes first because the cast would turn -1 into a huge size. Past this
    // check a positive count guarantees at least one candidate, which the modulo and the size() -
    // 1 below rely on. A count of 0 yields a pointer to an empty list, not null.
    if (count < 0 || m_randomTipsList.size() < static_cast<std::size_t>(count)) {
        return nullptr;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        std::size_t pick = 0;
        if (m_tipPicker) {
            // The remainder keeps an injected picker inside the list: a 7 with 5 candidates takes
            // index 2.
            pick = m_tipPicker(m_randomTipsList.size()) % m_randomTipsList.size();
        } else {
            std::mt19937 generator(std::random_device{}());
            pick = std::uniform_int_distribution<std::size_t>(0, m_randomTipsList.size() - 1)(generator);
        }
        m_tipsDataList.push_back(m_randomTipsList[pick]);
    }
    return &m_tipsDataList;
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
    // Read once before the loop, so a receiver that changes the game state cannot alter which
    // later steps run.
    const bool battling = InBattleOrLoading();
    int handedOut = 0;
    std::string unowned;
    for (const StepInfo& info : kSteps) {
        const Receiver& receiver = m_receivers[static_cast<std::size_t>(info.step)];
        if (!receiver) {
            // Collects unclaimed steps for the log. A step that has a receiver but is held back by
            // a battle appears neither here nor in the count.
            unowned += unowned.empty() ? std::string(info.name) : fmt::format(", {}", info.name);
        } else if (!(info.outsideBattleOnly && battling)) {
            receiver(reply);
            ++handedOut;
        }
    }
    engine::LogInfo(fmt::format("Hall snapshot: {} parts handed out; no owner for: {}", handedOut,
                                unowned.empty() ? std::string("none") : unowned));
    // Sent after the hand-out, so listeners find the receivers' work done; LoginProxy waits for
    // this event after a resumed session.
    if (auto* facade = context().registryOrNull()) {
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
    if (auto* facade = context().registryOrNull()) {
        // Must precede ShowFailure, or it would hide the failure box too.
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
    auto* facade = context().registryOrNull();
    if (facade == nullptr) {
        return;
    }
    auto& box = event::MessageBox::Get(
        "MSGBOX_MSG_LOGIN_FAILED", "MSGBOX_MSG_LOGIN_FAILED_DESCRIPTION", std::nullopt, true,
        event::EMessageBoxType::Normal, event::EMessageBoxStyle::OK, engine::ui::TextAnchor::MiddleCenter,
        event::MessageBox::ResultCallback([context = context()](event::MessageBoxResult) {
            if (auto* login = context.proxy<LoginProxy>()) {
                login->ReturnToLogin();
            }
        }));
    box.endsRun = true;
    facade->SendEvent(event::MessageBox::EVENT_SHOW, framework::Body(&box));
}

}  // namespace kestrow::app
