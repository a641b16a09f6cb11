/*
 * Turns the server's mission lists into one ordered chain: the last entry is the reward mission,
 * and the entries before it are the steps that progress counts. A list from a snapshot, a list
 * reply or a reward reply goes to SetMissionDatas, which empties the chain and builds it again,
 * while a push only overwrites states. m_all, m_auto and m_manual point at the same entries, which
 * m_pool owns, so they are filled and emptied together. Pointers from the getters should not be
 * kept across a rebuild, because their entries are cleared and lent out again.
 */
#include "hall/missions/TutorialMissionProxy.h"

#include <fmt/format.h>

#include "GameServerInfos.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "app/base/HandlerTable.h"
#include "app/events/EventNames.h"
#include "config/rows/SeasonRows.h"
#include "data/goods/GoodsData.h"
#include "data/goods/GoodsDataCollection.h"
#include "data/goods/RewardPayloads.h"
#include "engine/Log.h"
#include "hall/shell/MainPlayerProxy.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;
using data::MissionCompleteType;
using data::MissionState;
using data::TutorialMissionData;

void ReportMainLine(std::string_view what) {
    engine::LogWarning(fmt::format("main-line missions: {}", what));
}

}  // namespace

TutorialMissionProxy::TutorialMissionProxy() {
    KESTROW_PATCHABLE_CONSTRUCTOR(TutorialMissionProxy);
}

TutorialMissionProxy::~TutorialMissionProxy() = default;

void TutorialMissionProxy::OnInit() {
    KESTROW_PATCHABLE(TutorialMissionProxy, OnInit);
    HallFeatureProxy::OnInit();
    static const app::GatewayRow<TutorialMissionProxy> kHandlers[] = {
        {ids::MainLineMissionInfoReply, &TutorialMissionProxy::OnMainLineMissionInfoPush},
        {ids::PushMainLineMissionInfo, &TutorialMissionProxy::OnPushMissions},
    };
    app::RegisterHandlers(*this, kHandlers);
    // The base pointer has no direct cast to ITutorialMissions, so it goes down to this class
    // first and then up. shared_from_this needs a shared_ptr that already owns the object, so this
    // cannot move into the constructor.
    data::SetTutorialMissions(context().registryOrNull(),
                              std::static_pointer_cast<data::ITutorialMissions>(
                                  std::static_pointer_cast<TutorialMissionProxy>(shared_from_this())));
}

void TutorialMissionProxy::OnDestroy() {
    KESTROW_PATCHABLE(TutorialMissionProxy, OnDestroy);
    ClearAllMissionDatas();
    HallFeatureProxy::OnDestroy();
    // Clears the slot only while it still holds this object. If a new login's proxy has registered
    // before this one is destroyed, its entry stays.
    if (data::TutorialMissions(context().registryOrNull()) == static_cast<data::ITutorialMissions*>(this)) {
        data::SetTutorialMissions(context().registryOrNull(), {});
    }
}

// Counts the reward mission too, so with every step Done it is still false until that last entry
// is Done. An empty chain gives true, because no entry speaks against it.
bool TutorialMissionProxy::isTutorialMissionDone() const {
    KESTROW_PATCHABLE(TutorialMissionProxy, isTutorialMissionDone);
    for (const TutorialMissionData* mission : m_all) {
        if (mission->missionState != MissionState::Done) {
            return false;
        }
    }
    return true;
}

// Leaves the reward mission out of both numbers. With four entries and two of the first three Done
// the result is 2 / 3, about 0.67.
float TutorialMissionProxy::Progress() const {
    KESTROW_PATCHABLE(TutorialMissionProxy, Progress);
    // A chain of the reward row alone has no steps to count: nothing of it is done yet.
    if (m_auto.empty()) {
        return 0.0f;
    }
    int done = 0;
    for (const TutorialMissionData* mission : m_auto) {
        done += mission->missionState == MissionState::Done ? 1 : 0;
    }
    return static_cast<float>(done) / static_cast<float>(m_auto.size());
}

const std::vector<TutorialMissionData*>& TutorialMissionProxy::missionDatasAuto() const {
    KESTROW_PATCHABLE(TutorialMissionProxy, missionDatasAuto);
    return m_auto;
}

const TutorialMissionData* TutorialMissionProxy::missionDataManual() const {
    KESTROW_PATCHABLE(TutorialMissionProxy, missionDataManual);
    return m_manual;
}

const std::vector<TutorialMissionData*>& TutorialMissionProxy::allMissionDatas() const {
    KESTROW_PATCHABLE(TutorialMissionProxy, allMissionDatas);
    return m_all;
}

const TutorialMissionData* TutorialMissionProxy::GetMissionDataWithID(std::int32_t id) const {
    KESTROW_PATCHABLE(TutorialMissionProxy, GetMissionDataWithID, id);
    for (const TutorialMissionData* mission : m_all) {
        if (mission->ID == id) {
            return mission;
        }
    }
    return nullptr;
}

TutorialMissionData* TutorialMissionProxy::Find(std::int32_t id) {
    return const_cast<TutorialMissionData*>(GetMissionDataWithID(id));
}

void TutorialMissionProxy::SyncInfo_RefreshAllMissions(const message::SyncInfoReply& snapshot) {
    KESTROW_PATCHABLE(TutorialMissionProxy, SyncInfo_RefreshAllMissions, snapshot);
    OnMainLineMissionInfoReply(snapshot.has_mainlinemissioninfo() ? &snapshot.mainlinemissioninfo()
                                                                  : nullptr);
}

void TutorialMissionProxy::OnMainLineMissionInfoPush(const message::MainLineMissionInfoReply& reply) {
    OnMainLineMissionInfoReply(&reply);
}

void TutorialMissionProxy::OnMainLineMissionInfoReply(const message::MainLineMissionInfoReply* reply) {
    KESTROW_PATCHABLE(TutorialMissionProxy, OnMainLineMissionInfoReply, reply);
    if (reply != nullptr) {
        SetMissionDatas(reply->mainlinemissioninfo());
    } else {
        ClearAllMissionDatas();
    }
}

// Reuses a returned entry before making one, so m_pool grows only to the longest chain held so
// far. The entries sit behind unique_ptr, so growth of m_pool moves the owners and leaves the
// pointers in m_all valid.
TutorialMissionData* TutorialMissionProxy::Take() {
    if (m_free.empty()) {
        m_pool.push_back(std::make_unique<TutorialMissionData>());
        return m_pool.back().get();
    }
    TutorialMissionData* entry = m_free.back();
    m_free.pop_back();
    return entry;
}

void TutorialMissionProxy::ClearAllMissionDatas() {
    KESTROW_PATCHABLE(TutorialMissionProxy, ClearAllMissionDatas);
    // Only m_all gives entries back. m_auto and m_manual name the same ones, and returning an
    // entry twice would let Take lend it to two missions.
    for (TutorialMissionData* mission : m_all) {
        mission->Clear();
        m_free.push_back(mission);
    }
    m_all.clear();
    m_auto.clear();
    m_manual = nullptr;
}

void TutorialMissionProxy::SetMissionDatas(
    const google::protobuf::RepeatedPtrField<message::MainLineMissionInfo>& allMissions) {
    KESTROW_PATCHABLE(TutorialMissionProxy, SetMissionDatas, allMissions);
    ClearAllMissionDatas();
    // Entries the tables cannot show, or states the client does not know, are left out one by one;
    // the rest of the chain stands.
    std::vector<std::shared_ptr<const config::TableDailyMission>> rows;
    for (const message::MainLineMissionInfo& info : allMissions) {
        auto row = config::TableDailyMission::Get(info.id());
        if (!row) {
            ReportMainLine(fmt::format("mission {} has no row: left out", info.id()));
            continue;
        }
        if (!message::Const_MissionStatus_IsValid(info.status())) {
            ReportMainLine(fmt::format("mission {} has the unknown state {}: left out", info.id(),
                                       static_cast<int>(info.status())));
            continue;
        }
        TutorialMissionData* entry = Take();
        // The number is carried over unchanged, so MissionState has to use the protocol's
        // numbering.
        entry->missionState = static_cast<MissionState>(info.status());
        entry->ID = info.id();
        // rows[i] must stay the row of m_all[i], since Init pairs them by index later; a skipped
        // mission therefore adds to neither.
        m_all.push_back(entry);
        rows.push_back(std::move(row));
    }
    // Missions 11, 12 and 13 with 13 not Manual get 14 appended in state None, which makes 14 the
    // reward mission and 13 a counted step. If 14 has no row, 13 itself ends up as m_manual.
    if (!m_all.empty() &&
        rows.back()->completeType != static_cast<std::int32_t>(MissionCompleteType::Manual)) {
        const std::int32_t next = m_all.back()->ID + 1;
        if (auto row = config::TableDailyMission::Get(next); row && next > m_all.back()->ID) {
            TutorialMissionData* entry = Take();
            entry->ID = next;
            entry->missionState = MissionState::None;
            m_all.push_back(entry);
            rows.push_back(std::move(row));
        } else {
            ReportMainLine(
                fmt::format("the mission after {} has no row: no reward row follows", m_all.back()->ID));
        }
    }
    // Runs after the possible extra row, as only now is the last entry known. Positions start at
    // 1: three entries get 1, 2 and 3, and the first two go to m_auto.
    for (std::size_t i = 0; i < m_all.size(); ++i) {
        m_all[i]->Init(*rows[i], static_cast<std::int32_t>(i + 1));
        if (i + 1 < m_all.size()) {
            m_auto.push_back(m_all[i]);
        }
    }
    m_manual = m_all.empty() ? nullptr : m_all.back();
    if (m_manual != nullptr && m_manual->missionState == MissionState::Done) {
        // Every rebuild lists the rewarded mission again; its reward was taken once.
        if (m_rewardedAnnounced != m_manual->ID) {
            m_rewardedAnnounced = m_manual->ID;
            Announce(names::TutorialMission::MISSION_REWARDED);
        }
    } else {
        // Any other last state, or an empty chain, arms the announcement again.
        m_rewardedAnnounced = -1;
    }
}

// Changes states only: no entry is added, moved or removed. An appended reward mission is in m_all
// like the rest, so a push can update it by id. The refresh goes out once after the loop, also
// when entries were skipped.
void TutorialMissionProxy::OnPushMissions(const message::PushMainLineMissionInfo& push) {
    KESTROW_PATCHABLE(TutorialMissionProxy, OnPushMissions, push);
    for (const message::MainLineMissionInfo& info : push.mainlinemissioninfo()) {
        TutorialMissionData* entry = Find(info.id());
        if (entry == nullptr) {
            ReportMainLine(
                fmt::format("a push names mission {}, which the chain does not hold: skipped", info.id()));
            continue;
        }
        if (!message::Const_MissionStatus_IsValid(info.status())) {
            ReportMainLine(fmt::format("a push gives mission {} the unknown state {}: skipped", info.id(),
                                       static_cast<int>(info.status())));
            continue;
        }
        entry->missionState = static_cast<MissionState>(info.status());
    }
    Announce(names::TutorialMission::REFRESH_MISSION);
}

void TutorialMissionProxy::GetMissionReward(std::int32_t id) {
    KESTROW_PATCHABLE(TutorialMissionProxy, GetMissionReward, id);
    // The request names no mission: the server pays the chain's finished one.
    Ask<message::MainLineMissionRewardReply>(
        ids::MainLineMissionRewardRequest, message::MainLineMissionRewardRequest{},
        ids::MainLineMissionRewardReply,
        [this, id](const message::MainLineMissionRewardReply& reply) { OnRewardReply(id, reply); });
}

void TutorialMissionProxy::OnRewardReply(std::int32_t id, const message::MainLineMissionRewardReply& reply) {
    KESTROW_PATCHABLE(TutorialMissionProxy, OnRewardReply, id, reply);
    SetMissionDatas(reply.mainlinemissioninfo());
    data::GoodsDataCollection received;
    received.SetData(reply.gains());
    data::GoodsDataCollection configured;
    if (auto row = config::TableDailyMission::Get(id)) {
        // The three columns describe one reward per index, so unequal lengths cannot be paired.
        // configured then stays empty, as it does for a missing row, and the plain reward dialog
        // is shown.
        if (row->rewardType.size() == row->rewardSupType.size() &&
            row->rewardType.size() == row->rewardAmount.size()) {
            configured.SetData(row->rewardType, row->rewardSupType, row->rewardAmount);
        } else {
            ReportMainLine(fmt::format("mission {} lists rewards of unequal length", id));
        }
    }
    if (MainPlayerProxy* account = GetProxy<MainPlayerProxy>()) {
        account->Gain(reply.gains());
    }
    const auto& gains = received.goods();
    // A chest opens only if the table lists exactly one reward and the first gain is a chest; the
    // level comes from the table, the contents from the reply. gains refers into received, so it
    // must not be read after the move.
    if (configured.goods().size() == 1 && !gains.empty() && gains.front()->isChest()) {
        data::OpenChest::Show(context(), configured.goods().front()->level(), std::move(received));
    } else {
        data::RewardDialog::ShowReward(context(), std::move(received));
    }
    Announce(names::TutorialMission::REFRESH_MISSION);
}

}  // namespace kestrow::hall
