/*
 * Turns server replies and pushes into mission and chest records, and tells the screens through
 * facade events. Requests go out through Ask with a callback for their reply, except the add-count
 * request, whose reply meets a handler registered in OnInit. A full info reply or snapshot
 * rebuilds both lists and ends the life of pointers handed out before, while the narrower mission
 * replies rewrite single records in place. Reply handlers change records and account first and
 * send their events afterwards, so that listeners read the new state. Update drives two checks
 * with cooldowns that ask the server again when local time has run out.
 */
#include "hall/missions/DailyMissionProxy.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "app/base/HandlerTable.h"
#include "app/events/EventNames.h"
#include "app/login/HallSync.h"
#include "app/modules/Modules.h"
#include "app/util/TimeTool.h"
#include "config/rows/SeasonRows.h"
#include "data/account/MainPlayerData.h"
#include "data/account/MainPlayerLevelData.h"
#include "data/base/AccountFaces.h"
#include "data/base/ServerClock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"
#include "hall/missions/MissionScreenParts.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shell/Reddot.h"
#include "hall/shell/ShellFaces.h"
#include "net/clock/GameTimer.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;
using data::DailyMissionData;
using data::DailyMissionStarCollectionData;
using data::MissionState;

// The device store of the proxy's own client.
engine::Preferences* Store(const framework::Context& context) {
    // Null without an engine. Both users test for it; the choice about the confirmation then lives
    // only as long as this proxy.
    engine::Engine* engine = context.engine();
    return engine != nullptr ? &engine->preferences() : nullptr;
}

}  // namespace

DailyMissionProxy::DailyMissionProxy() {
    KESTROW_PATCHABLE_CONSTRUCTOR(DailyMissionProxy);
}

DailyMissionProxy::~DailyMissionProxy() = default;

void DailyMissionProxy::OnInit() {
    KESTROW_PATCHABLE(DailyMissionProxy, OnInit);
    HallFeatureProxy::OnInit();
    // The table holds only message ids and member pointers, so one static copy serves every proxy
    // that a login creates. The second row leads to OnPlayerLevelUp, which replaces the chests and
    // leaves the missions alone.
    static const app::GatewayRow<DailyMissionProxy> kHandlers[] = {
        {ids::DailyMissionAddCountReply, &DailyMissionProxy::OnMissionAddCountReply},
        {ids::PushDailyMissionStarRewardRefresh, &DailyMissionProxy::OnPlayerLevelUp},
        {ids::PlayerLevelMissionPush, &DailyMissionProxy::OnPlayerLevelMissionPush},
    };
    app::RegisterHandlers(*this, kHandlers);
    // Nothing is polled before the first data arrives.
    m_nextRefreshRemain = std::numeric_limits<float>::max();
    // 0 lies before any server time, so the confirmation shows unless a stored time replaces it
    // below.
    m_hintBoxShowTime = 0;
    if (const engine::Preferences* store = Store(context());
        store != nullptr && store->HasKey(HINT_BOX_SHOW_TIME)) {
        const std::string text = store->GetString(HINT_BOX_SHOW_TIME);
        std::int64_t ticks = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
        // The whole text has to be a number. "123x" parses as 123 but stops before the end and is
        // refused; empty text and a value beyond 64 bits fail with an error code. In each case the
        // 0 from above stays.
        if (error != std::errc() || end != text.data() + text.size()) {
            engine::LogWarning(
                fmt::format("Daily missions: the stored {} \"{}\" is no time; the refresh "
                            "confirmation shows again",
                            HINT_BOX_SHOW_TIME, text));
        } else {
            m_hintBoxShowTime = ticks;
        }
    }
    // shared_from_this() yields a pointer to a base, so it is cast down to this class first and
    // then to the interface, which is another base. The proxy must already be owned by a
    // shared_ptr here. Publishing comes last, when the fields are set.
    data::SetDailyMissions(std::static_pointer_cast<const data::IDailyMissions>(
        std::static_pointer_cast<DailyMissionProxy>(shared_from_this())));
}

void DailyMissionProxy::OnDestroy() {
    KESTROW_PATCHABLE(DailyMissionProxy, OnDestroy);
    HallFeatureProxy::OnDestroy();
    // Withdraws the published interface only if it is still this object. A new login may have
    // published its own proxy already, and clearing without the test would remove that one. The
    // cast makes both sides pointers to the same base, whose address can differ from that of the
    // whole object.
    if (app::FindFace<const data::IDailyMissions>() == static_cast<const data::IDailyMissions*>(this)) {
        data::SetDailyMissions({});
    }
}

void DailyMissionProxy::Update() {
    KESTROW_PATCHABLE(DailyMissionProxy, Update);
    HallFeatureProxy::Update();
    const IShellAccount* shell = ShellAccount();
    // A missing shell account counts as being outside the hall. The countdowns are fed only from
    // below this return, so they stand still meanwhile.
    if (data::LockFunctionData::isMissionLocked() || shell == nullptr || !shell->isInHall()) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    CheckMissionResetTime(dt);
    CheckMissionStateNeedSync(dt);
}

void DailyMissionProxy::CheckMissionResetTime(float dt) {
    // Before the first data the value is the largest float. Taking a frame's time from it rounds
    // back to the same number, so it never reaches 0 by itself.
    m_nextRefreshRemain = std::max(m_nextRefreshRemain - dt, 0.0f);
    m_resetSendCD = std::max(m_resetSendCD - dt, 0.0f);
    // Both must have run out: the first says that a reset is due, the second spaces the requests.
    // If no reply comes, the remaining time stays at 0 and the request goes out again after 10
    // seconds; a reply sets a new remaining time in UpdateData.
    if (m_nextRefreshRemain <= 0.0f && m_resetSendCD <= 0.0f) {
        SendMissionInfoRequest();
        m_resetSendCD = resetSendInterval;
    }
}

void DailyMissionProxy::CheckMissionStateNeedSync(float dt) {
    // Runs down even when no mission waits for a sync. It starts at 0, so the first mission that
    // runs out is reported at once.
    m_sendMissionSyncCD = std::max(0.0f, m_sendMissionSyncCD - dt);
    for (const auto& mission : m_missions) {
        // A time mission can reach its total on the local count while its state still says
        // InProgress, for example 30 of 30. Only the server changes the state, so the mission
        // keeps matching until a reply brings the new one.
        if (!mission->isTimeMission() || mission->state() != MissionState::InProgress) {
            continue;
        }
        if (mission->finishedCount() >= mission->totalMissionCount()) {
            if (m_sendMissionSyncCD <= 0.0f) {
                m_sendMissionSyncCD = kMissionSyncInterval;
                SendMissionAddCountRequest();
            }
            // Leaves at the first match, whether or not a request went out. The request names no
            // mission and its reply can carry several, so one is enough for all that ran out.
            return;
        }
    }
}

// --- records ---

const std::vector<std::unique_ptr<DailyMissionData>>& DailyMissionProxy::missions() const {
    KESTROW_PATCHABLE(DailyMissionProxy, missions);
    return m_missions;
}
const std::vector<std::unique_ptr<DailyMissionStarCollectionData>>& DailyMissionProxy::starCollections()
    const {
    KESTROW_PATCHABLE(DailyMissionProxy, starCollections);
    return m_starCollections;
}
std::int32_t DailyMissionProxy::refreshPoint() const {
    KESTROW_PATCHABLE(DailyMissionProxy, refreshPoint);
    return m_refreshPoint;
}
const data::GoodsDataCollection& DailyMissionProxy::buyRefreshPointCost() const {
    KESTROW_PATCHABLE(DailyMissionProxy, buyRefreshPointCost);
    return m_buyRefreshPointCost;
}
float DailyMissionProxy::nextRefreshRemain() const {
    KESTROW_PATCHABLE(DailyMissionProxy, nextRefreshRemain);
    return m_nextRefreshRemain;
}
float DailyMissionProxy::nextGainRefreshPoint() const {
    KESTROW_PATCHABLE(DailyMissionProxy, nextGainRefreshPoint);
    return m_nextGainRefreshPoint;
}
std::int64_t DailyMissionProxy::hintBoxShowTime() const {
    KESTROW_PATCHABLE(DailyMissionProxy, hintBoxShowTime);
    return m_hintBoxShowTime;
}

// The pointers are borrowed from m_missions and end with the next InitMissionData. The stored
// order is left as it is.
std::vector<const DailyMissionData*> DailyMissionProxy::sortedMissions() const {
    KESTROW_PATCHABLE(DailyMissionProxy, sortedMissions);
    std::vector<const DailyMissionData*> sorted;
    sorted.reserve(m_missions.size());
    for (const auto& mission : m_missions) {
        sorted.push_back(mission.get());
    }
    // The comparison has to stay strict: with >= two equal weights would each come before the
    // other, which std::sort doesn't allow.
    std::sort(sorted.begin(), sorted.end(), [](const DailyMissionData* a, const DailyMissionData* b) {
        return a->sortWeigth() > b->sortWeigth();
    });
    return sorted;
}

std::int32_t DailyMissionProxy::finishedMissionCount() const {
    KESTROW_PATCHABLE(DailyMissionProxy, finishedMissionCount);
    // This is also the red dot's number. Two finished daily missions, one already done and one
    // finished level mission give 2.
    return static_cast<std::int32_t>(std::ranges::count_if(m_missions, [](const auto& mission) {
        return mission->type() == data::MissionType::DailyMission && mission->state() == MissionState::Finish;
    }));
}

std::int32_t DailyMissionProxy::maxCollectionNeedStar() const {
    KESTROW_PATCHABLE(DailyMissionProxy, maxCollectionNeedStar);
    std::int32_t most = 0;
    // Looks at every chest instead of taking the last, because UpdateStarCollection can change a
    // need without sorting again. Starting from 0 covers an empty list.
    for (const auto& chest : m_starCollections) {
        most = std::max(most, chest->needStar());
    }
    return most;
}

StarProgress DailyMissionProxy::starProgress() const {
    KESTROW_PATCHABLE(DailyMissionProxy, starProgress);
    StarProgress progress;
    const std::int32_t most = maxCollectionNeedStar();
    // No chest needs a star: there is nothing to divide by and nothing to mark.
    if (most <= 0) {
        return progress;
    }
    // A largest need above 0 proves that there is at least one chest, so front() is valid. Its
    // star count stands for the account's. With needs 20, 50 and 100 and 30 stars the fill is 0.3;
    // 120 stars are cut to 1.
    const std::int64_t own = m_starCollections.front()->ownStar();
    progress.fill = std::clamp(static_cast<float>(own) / static_cast<float>(most), 0.0f, 1.0f);
    // One marker for each chest, in the order of starCollections(), so the same index fits both. A
    // negative need is placed at 0.
    for (const auto& chest : m_starCollections) {
        progress.markers.push_back(static_cast<float>(std::max(chest->needStar(), 0)) /
                                   static_cast<float>(most));
    }
    return progress;
}

std::int32_t DailyMissionProxy::showTipsLevel() const {
    KESTROW_PATCHABLE(DailyMissionProxy, showTipsLevel);
    const std::int32_t level = mainPlayerLevel();
    // The row's playerIDMin and playerIDMax are compared with the player's level, both ends
    // included: a row from 10 to 19 serves levels 10 and 19. A level that no row covers gives 0.
    const auto row = config::TableDailyMissionGenerate::Get(
        level, [](const config::TableDailyMissionGenerate& r, const std::int32_t& at) {
            return r.playerIDMin <= at && at <= r.playerIDMax;
        });
    return row != nullptr ? row->showTipLevel : 0;
}

std::int32_t DailyMissionProxy::mainPlayerLevel() const {
    KESTROW_PATCHABLE(DailyMissionProxy, mainPlayerLevel);
    const data::IOwnAccount* account = data::OwnAccount();
    // Without an account the level is 0, and showTipsLevel then searches the table with that 0.
    return account != nullptr ? account->data().level() : 0;
}

bool DailyMissionProxy::isShowRefreshConfirmMsgBox() const {
    KESTROW_PATCHABLE(DailyMissionProxy, isShowRefreshConfirmMsgBox);
    // The comparison is strict, so at exactly the stored tick the box still stays away. It uses
    // the server's clock, so changing the device's time doesn't bring the box back early.
    return data::ServerNowUtc(context().get<net::GameTimer>()).Ticks() > m_hintBoxShowTime;
}

const DailyMissionData* DailyMissionProxy::GetMission(std::int32_t missionID) const {
    KESTROW_PATCHABLE(DailyMissionProxy, GetMission, missionID);
    const auto it =
        std::ranges::find_if(m_missions, [missionID](const auto& m) { return m->id() == missionID; });
    return it != m_missions.end() ? it->get() : nullptr;
}

// The writable counterpart of GetMission, for the reply handlers. Null means an unknown id; most
// handlers then skip the record, while the level mission push adds a new one.
DailyMissionData* DailyMissionProxy::FindMission(std::int32_t missionID) {
    const auto it =
        std::ranges::find_if(m_missions, [missionID](const auto& m) { return m->id() == missionID; });
    return it != m_missions.end() ? it->get() : nullptr;
}

const DailyMissionStarCollectionData* DailyMissionProxy::GetStarCollection(std::int32_t collectionID) const {
    KESTROW_PATCHABLE(DailyMissionProxy, GetStarCollection, collectionID);
    const auto it = std::ranges::find_if(m_starCollections,
                                         [collectionID](const auto& c) { return c->id() == collectionID; });
    return it != m_starCollections.end() ? it->get() : nullptr;
}

// --- data ---

void DailyMissionProxy::UpdateData(const message::DailyMissionInfoReply& info) {
    KESTROW_PATCHABLE(DailyMissionProxy, UpdateData, info);
    // Price, chances and the time to the next chance are taken over before the lists are rebuilt,
    // and the event comes at the very end. A listener that reads the proxy during the event finds
    // all of them from the same reply.
    m_buyRefreshPointCost.SetData(info.buyrefreshnumcost());
    m_refreshPoint = info.refreshchances();
    m_nextGainRefreshPoint = static_cast<float>(info.nextgainchances());
    InitMissionData(info.missions(), info.playerlevelmissions());
    InitStarCollectionData(info.starrewards());
    // The server sends milliseconds and the countdown runs in seconds: 3,600,000 becomes 3600. The
    // product is formed in double and narrowed only at the end. This also ends the repeated asking
    // of CheckMissionResetTime, provided the time is above 0.
    m_nextRefreshRemain = static_cast<float>(static_cast<double>(info.nextresetremaintime()) * 0.001);
    SendInfoUpdate();
}

void DailyMissionProxy::InitMissionData(
    const google::protobuf::RepeatedPtrField<message::DailyMissionInfo>& infos,
    const google::protobuf::RepeatedPtrField<message::DailyMissionInfo>& playerLevelMissions) {
    KESTROW_PATCHABLE(DailyMissionProxy, InitMissionData, infos, playerLevelMissions);
    // Destroys the old records, so every pointer from GetMission or sortedMissions is invalid from
    // here on.
    m_missions.clear();
    // Daily and level missions share one list, which lets a lookup by id find either kind. Only
    // their type tells them apart afterwards.
    for (const auto* list : {&infos, &playerLevelMissions}) {
        for (const auto& info : *list) {
            m_missions.emplace_back(std::make_unique<DailyMissionData>())->SetData(info);
        }
    }
    // Has to follow the loop, since the number is counted from the new records.
    SetReddot();
}

void DailyMissionProxy::InitStarCollectionData(
    const google::protobuf::RepeatedPtrField<message::DailyMissionStarReward>& infos) {
    KESTROW_PATCHABLE(DailyMissionProxy, InitStarCollectionData, infos);
    // Pointers from GetStarCollection end here. Info replies, chest rewards and the chest push all
    // come through this method with the full list, so a chest missing from it disappears.
    m_starCollections.clear();
    for (const auto& info : infos) {
        m_starCollections.emplace_back(std::make_unique<DailyMissionStarCollectionData>())->SetData(info);
    }
    // Rising need gives the chests and their markers their order from left to right on the bar.
    std::sort(m_starCollections.begin(), m_starCollections.end(),
              [](const auto& a, const auto& b) { return a->needStar() < b->needStar(); });
}

void DailyMissionProxy::UpdateStarCollection(const message::DailyMissionStarReward& info) {
    KESTROW_PATCHABLE(DailyMissionProxy, UpdateStarCollection, info);
    const auto it =
        std::ranges::find_if(m_starCollections, [&info](const auto& c) { return c->id() == info.id(); });
    // An unknown id is ignored. The list isn't sorted again and no event is sent, so a caller that
    // needs either must see to it.
    if (it != m_starCollections.end()) {
        (*it)->SetData(info);
    }
}

void DailyMissionProxy::SetNotShowRefreshConfirmBoxToday(bool isShow) {
    KESTROW_PATCHABLE(DailyMissionProxy, SetNotShowRefreshConfirmBoxToday, isShow);
    // True stores 0, which is always in the past. False stores the next 05:00 UTC: at 03:00 that
    // is two hours away, at 14:00 it is 05:00 on the following day.
    m_hintBoxShowTime = isShow ? 0
                               : app::TimeTool::GetNearestFutureHourTime(
                                     5, data::ServerNowUtc(context().get<net::GameTimer>()))
                                     .Ticks();
    // Written as decimal text, the form OnInit parses. The member is already set, so the choice
    // holds for this proxy even without a store.
    if (engine::Preferences* store = Store(context())) {
        store->SetString(HINT_BOX_SHOW_TIME, std::to_string(m_hintBoxShowTime));
    }
}

// --- requests ---

void DailyMissionProxy::SendMissionInfoRequest() {
    KESTROW_PATCHABLE(DailyMissionProxy, SendMissionInfoRequest);
    Ask<message::DailyMissionInfoReply>(
        ids::DailyMissionInfoRequest, message::DailyMissionInfoRequest(), ids::DailyMissionInfoReply,
        [this](const message::DailyMissionInfoReply& reply) { UpdateData(reply); });
}

void DailyMissionProxy::RefreshMission(std::int32_t missionID) {
    KESTROW_PATCHABLE(DailyMissionProxy, RefreshMission, missionID);
    message::DailyMissionRefreshRequest request;
    request.set_missionid(missionID);
    // The id asked for goes along in the callback, because the reply describes the new mission and
    // the old slot has to be found by its former id.
    Ask<message::DailyMissionRefreshReply>(ids::DailyMissionRefreshRequest, request,
                                           ids::DailyMissionRefreshReply,
                                           [this, missionID](const message::DailyMissionRefreshReply& reply) {
                                               OnRefreshReply(missionID, reply);
                                           });
}

void DailyMissionProxy::DeliverMission(std::int32_t missionID) {
    KESTROW_PATCHABLE(DailyMissionProxy, DeliverMission, missionID);
    message::DailyMissionReceiveRewardReq request;
    request.set_missionid(missionID);
    // Nothing changes locally yet: record, account and red dot wait for OnDeliverReply.
    Ask<message::DailyMissionReceiveRewardRep>(
        ids::DailyMissionReceiveRewardReq, request, ids::DailyMissionReceiveRewardRep,
        [this](const message::DailyMissionReceiveRewardRep& reply) { OnDeliverReply(reply); });
}

void DailyMissionProxy::ReceiveStarCollectionReward(std::int32_t starCollectionID) {
    KESTROW_PATCHABLE(DailyMissionProxy, ReceiveStarCollectionReward, starCollectionID);
    message::DailyMissionStarRewardReq request;
    request.set_id(starCollectionID);
    Ask<message::DailyMissionStarRewardRep>(
        ids::DailyMissionStarRewardReq, request, ids::DailyMissionStarRewardRep,
        [this](const message::DailyMissionStarRewardRep& reply) { OnStarRewardReply(reply); });
}

void DailyMissionProxy::BuyRefreshCount() {
    KESTROW_PATCHABLE(DailyMissionProxy, BuyRefreshCount);
    Ask<message::DailyMissionBuyRefreshRep>(
        ids::DailyMissionBuyRefreshReq, message::DailyMissionBuyRefreshReq(), ids::DailyMissionBuyRefreshRep,
        [this](const message::DailyMissionBuyRefreshRep& reply) { OnBuyRefreshReply(reply); });
}

void DailyMissionProxy::SendMissionAddCountRequest() {
    KESTROW_PATCHABLE(DailyMissionProxy, SendMissionAddCountRequest);
    SendNetworkMessage(EConnection::Gateway, ids::DailyMissionAddCountReqeust,
                       message::DailyMissionAddCountReqeust());
}

// --- replies and pushes ---

void DailyMissionProxy::OnRefreshReply(std::int32_t missionID,
                                       const message::DailyMissionRefreshReply& reply) {
    KESTROW_PATCHABLE(DailyMissionProxy, OnRefreshReply, missionID, reply);
    // The slot asked for takes the new mission, whatever id the reply names.
    if (DailyMissionData* mission = FindMission(missionID)) {
        mission->SetData(reply.missions());
    }
    // The reply names how many refreshes were used, not how many are left: 3 with a reduction of 1
    // leaves 2. The info and purchase replies give the full number instead, and there it is
    // assigned.
    m_refreshPoint -= reply.reducerefreshnum();
    if (auto* facade = context().registryOrNull()) {
        // Carries the id of the new mission, not of the one it replaced. A listener that still
        // keeps the old id can't find its row by this value.
        facade->SendEventT<std::int32_t>(names::DailyMission::REFRESH, reply.missions().missionid());
    }
}

void DailyMissionProxy::OnDeliverReply(const message::DailyMissionReceiveRewardRep& reply) {
    KESTROW_PATCHABLE(DailyMissionProxy, OnDeliverReply, reply);
    // If the id is unknown, only the record is skipped; the gains and both events still go
    // through.
    if (DailyMissionData* mission = FindMission(reply.missions().missionid())) {
        mission->SetData(reply.missions());
    }
    if (MainPlayerProxy* account = GetProxy<MainPlayerProxy>()) {
        account->Gain(reply.gains());
    }
    // Counts after the record has its new state. With two finished missions, a reply that marks
    // one of them Done brings the number down to 1.
    SetReddot();
    if (auto* facade = context().registryOrNull()) {
        // Two events for two needs: the first names the mission, the second carries the gained
        // goods. Both follow the account's update, so a listener sees the new balance.
        facade->SendEventT<std::int32_t>(names::DailyMission::DELIVERY, reply.missions().missionid());
        data::GoodsDataCollection gains = screen::GainsOf(reply.gains());
        facade->SendEventT<data::GoodsDataCollection>(names::DailyMission::DELIVERY_RECEIVE_REWARAD, gains);
    }
}

void DailyMissionProxy::OnStarRewardReply(const message::DailyMissionStarRewardRep& reply) {
    KESTROW_PATCHABLE(DailyMissionProxy, OnStarRewardReply, reply);
    if (MainPlayerProxy* account = GetProxy<MainPlayerProxy>()) {
        account->Cost(reply.cost());
        account->Gain(reply.gains());
    }
    // The reply brings the full chest list, so it replaces the old one instead of patching the
    // opened chest. The general update goes out before the reward event, which gives listeners the
    // chance to redraw before they show the gains.
    InitStarCollectionData(reply.starrewards());
    SendInfoUpdate();
    if (auto* facade = context().registryOrNull()) {
        facade->SendEventT<message::DailyMissionStarRewardRep>(
            names::DailyMission::STAR_COLLECTION_RECEIVE_REWARD, reply);
    }
}

void DailyMissionProxy::OnBuyRefreshReply(const message::DailyMissionBuyRefreshRep& reply) {
    KESTROW_PATCHABLE(DailyMissionProxy, OnBuyRefreshReply, reply);
    if (MainPlayerProxy* account = GetProxy<MainPlayerProxy>()) {
        // Charges the price of this purchase, taken from the reply; the stored price is then
        // replaced by that of the next one.
        account->Cost(reply.curbuycost());
    }
    m_buyRefreshPointCost.SetData(reply.nextbuycost());
    m_refreshPoint = reply.refreshchances();
    m_nextGainRefreshPoint = static_cast<float>(reply.nextgainchances());
    if (auto* facade = context().registryOrNull()) {
        facade->SendEvent(names::DailyMission::REFRESH_COUNT_UPDATE);
    }
}

void DailyMissionProxy::OnMissionAddCountReply(const message::DailyMissionAddCountReply& reply) {
    KESTROW_PATCHABLE(DailyMissionProxy, OnMissionAddCountReply, reply);
    for (const auto& info : reply.missions()) {
        // Unlike the level mission push, this adds nothing: an id that isn't in the list is
        // skipped.
        if (DailyMissionData* mission = FindMission(info.missionid())) {
            mission->SetData(info);
        }
    }
    // An empty reply changed no record, so there is nothing to announce or count.
    if (reply.missions_size() > 0) {
        SendInfoUpdate();
        SetReddot();
    }
}

void DailyMissionProxy::OnPlayerLevelUp(const message::PushDailyMissionStarRewardRefresh& push) {
    KESTROW_PATCHABLE(DailyMissionProxy, OnPlayerLevelUp, push);
    // The push brings the complete chest list in the same form as an info reply, so the same
    // rebuild serves both.
    InitStarCollectionData(push.starrewards());
    SendInfoUpdate();
}

void DailyMissionProxy::OnPlayerLevelMissionPush(const message::PlayerLevelMissionPush& push) {
    KESTROW_PATCHABLE(DailyMissionProxy, OnPlayerLevelMissionPush, push);
    for (const auto& info : push.missions()) {
        if (DailyMissionData* mission = FindMission(info.missionid())) {
            mission->SetData(info);
        } else {
            // Adds a mission that isn't known yet and keeps all others, since the push need not
            // list every mission. Its place at the end doesn't matter to sortedMissions, which
            // orders by weight when asked.
            m_missions.emplace_back(std::make_unique<DailyMissionData>())->SetData(info);
        }
    }
    SendInfoUpdate();
}

void DailyMissionProxy::SetReddot() const {
    if (auto* events = context().events()) {
        // A count of 0 is sent too, not skipped, so that the red dot learns when nothing is left
        // to receive.
        SendReddotEvent(*events, names::Reddot::SET,
                        Reddot::Single(app::Modules::DailyMission, finishedMissionCount()));
    }
}

void DailyMissionProxy::SendInfoUpdate() const {
    // Without a facade the event is dropped, but the records have already changed and can be read.
    if (auto* facade = context().registryOrNull()) {
        facade->SendEvent(names::DailyMission::INFO_UPDATE);
    }
}

void DailyMissionProxy::OnSnapshotDailyMissions(const message::SyncInfoReply& reply) {
    KESTROW_PATCHABLE(DailyMissionProxy, OnSnapshotDailyMissions, reply);
    // A snapshot without the daily missions says nothing about them: the missions and chests stay.
    if (reply.has_dailymissions()) {
        // Takes the same path as the answer to a poll, so a snapshot also restarts the countdown
        // to the next reset.
        UpdateData(reply.dailymissions());
    }
}

}  // namespace kestrow::hall
