/*
 * Keeps the client's record of the season, its rankings and its end rewards, and offers them to
 * other code through registered faces. Data comes in from replies to its own requests, from pushed
 * messages, from the hall snapshot and from battle results; most paths store first and then send
 * an event, so listeners read the new state. A few one-shot flags wait until a screen takes them
 * down. The season-end red dot starts the closing sequence: it asks for the rewards and the new
 * season, and the reward reply raises the flag that the end screen is due.
 */
#include "hall/missions/SeasonProxy.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "app/base/HandlerTable.h"
#include "app/events/EventNames.h"
#include "app/login/HallSync.h"
#include "app/util/IntervalSend.h"
#include "config/constants/CommonConfig.h"
#include "data/account/MainPlayerData.h"
#include "data/base/AccountFaces.h"
#include "data/base/TutorialFacts.h"
#include "data/profession/ProfessionRecords.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shell/ShellFaces.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;
using RankType = message::Const::RankType;

// Clears a face only while it is still ours: a later proxy may have set its own.
template <class Face, class Self>
void ClearOwnFace(Self* self, void (*clear)(std::weak_ptr<Face>)) {
    // The cast gives the address of this proxy's own face part, so it can be compared with the
    // registered pointer. If a newer proxy has registered in the meantime the two differ, and its
    // face is left in place.
    if (app::FindFace<Face>() == static_cast<Face*>(self)) {
        clear({});
    }
}

}  // namespace

SeasonProxy::SeasonProxy() {
    KESTROW_PATCHABLE_CONSTRUCTOR(SeasonProxy);
    // These two entries are the only rankings kept. The accessors read them with at(), which
    // throws on a missing key, and OnRankReply drops replies of any other type, so a new ranking
    // needs its entry here.
    m_rankings.emplace(static_cast<std::int32_t>(message::Const::FRIEND_RANK), data::RankingData());
    m_rankings.emplace(static_cast<std::int32_t>(message::Const::SEASON_PLAYER_RANK), data::RankingData());
    m_poll = framework::Callback<>([this] { SeasonInfoRequest(); });
}

SeasonProxy::~SeasonProxy() = default;

void SeasonProxy::OnInit() {
    KESTROW_PATCHABLE(SeasonProxy, OnInit);
    HallFeatureProxy::OnInit();
    // These rows serve messages that arrive by id. The bonus row leads to OnSeasonrankBonusReply,
    // while the answer to a claim is applied by OnSeasonRankBonusReply, whose name differs in one
    // capital letter.
    static const app::GatewayRow<SeasonProxy> kHandlers[] = {
        {ids::SeasonCalculateReply, &SeasonProxy::OnSeasonCalculateReply},
        {ids::SeasonRankBonusReply, &SeasonProxy::OnSeasonrankBonusReply},
    };
    app::RegisterHandlers(*this, kHandlers);
    // Needs the proxy to be held by a shared_ptr already, so this cannot move into the
    // constructor. The faces are kept as weak pointers and do not keep the proxy alive.
    auto self = std::static_pointer_cast<SeasonProxy>(shared_from_this());
    data::SetCurrentSeason(std::static_pointer_cast<const data::ICurrentSeason>(self));
    data::SetSeasonStanding(std::static_pointer_cast<const data::ISeasonStanding>(self));
    data::SetAccountProgress(std::static_pointer_cast<const data::IAccountProgress>(self));
    data::SetSeasonEndNotice(std::static_pointer_cast<data::ISeasonEndNotice>(self));
}

void SeasonProxy::OnDestroy() {
    KESTROW_PATCHABLE(SeasonProxy, OnDestroy);
    HallFeatureProxy::OnDestroy();
    ClearOwnFace<const data::ICurrentSeason>(this, &data::SetCurrentSeason);
    ClearOwnFace<const data::ISeasonStanding>(this, &data::SetSeasonStanding);
    ClearOwnFace<const data::IAccountProgress>(this, &data::SetAccountProgress);
    ClearOwnFace<data::ISeasonEndNotice>(this, &data::SetSeasonEndNotice);
}

void SeasonProxy::Update() {
    KESTROW_PATCHABLE(SeasonProxy, Update);
    HallFeatureProxy::Update();
    // Goes on only when the record still says Open but its time has run out, including exactly 0.
    // Polling stops by itself once a reply brings a season with time left or another state.
    if (m_season.state() != data::ESeasonState::Open || m_season.seasonRemainTime().remain() > 0.0f) {
        return;
    }
    const IShellAccount* shell = ShellAccount();
    if (shell == nullptr || !shell->isInHall()) {
        return;
    }
    // Reached on each Update while the season is overdue; the spacing of the requests is left to
    // IntervalSend, under the poll's name.
    app::IntervalSend::Get(context().registryOrNull()).Do(kPollName, m_poll, kPollInterval, -kPollInterval);
}

// --- records ---

const data::SeasonData& SeasonProxy::season() const {
    KESTROW_PATCHABLE(SeasonProxy, season);
    return m_season;
}
const data::SeasonRewardsData& SeasonProxy::seasonEndRewards() const {
    KESTROW_PATCHABLE(SeasonProxy, seasonEndRewards);
    return m_seasonEndRewards;
}
bool SeasonProxy::needShowSeasonEnd() const {
    KESTROW_PATCHABLE(SeasonProxy, needShowSeasonEnd);
    return m_needShowSeasonEnd;
}
// The flag is not cleared by reading it, so whoever shows the season end must call this, or the
// screen stays due.
void SeasonProxy::TakeSeasonEnd() {
    KESTROW_PATCHABLE(SeasonProxy, TakeSeasonEnd);
    m_needShowSeasonEnd = false;
}
const data::RankingData& SeasonProxy::seasonRanking() const {
    KESTROW_PATCHABLE(SeasonProxy, seasonRanking);
    return m_rankings.at(static_cast<std::int32_t>(message::Const::SEASON_PLAYER_RANK));
}
const data::RankingData& SeasonProxy::friendsRanking() const {
    KESTROW_PATCHABLE(SeasonProxy, friendsRanking);
    return m_rankings.at(static_cast<std::int32_t>(message::Const::FRIEND_RANK));
}
// Null for a type without a ranking, unlike the two accessors above, which count on the
// constructor's entries.
const data::RankingData* SeasonProxy::GetRanking(std::int32_t rankType) const {
    KESTROW_PATCHABLE(SeasonProxy, GetRanking, rankType);
    const auto it = m_rankings.find(rankType);
    return it != m_rankings.end() ? &it->second : nullptr;
}
bool SeasonProxy::isSeasonResultCached() const {
    KESTROW_PATCHABLE(SeasonProxy, isSeasonResultCached);
    return m_isSeasonResultCached;
}
// Takes down the flag that a pushed season calculation raises; until then it stays set across
// further season updates.
void SeasonProxy::RemoveSeasonResultCache() {
    KESTROW_PATCHABLE(SeasonProxy, RemoveSeasonResultCache);
    m_isSeasonResultCached = false;
}
bool SeasonProxy::isBattleLevelUp() const {
    KESTROW_PATCHABLE(SeasonProxy, isBattleLevelUp);
    return m_isBattleLevelUp;
}
void SeasonProxy::SetBattleLevelUp(bool value) {
    KESTROW_PATCHABLE(SeasonProxy, SetBattleLevelUp, value);
    m_isBattleLevelUp = value;
}
void SeasonProxy::ClearBattleLevelUp() {
    KESTROW_PATCHABLE(SeasonProxy, ClearBattleLevelUp);
    m_isBattleLevelUp = false;
}
std::int32_t SeasonProxy::seasonDanSpilt() const {
    KESTROW_PATCHABLE(SeasonProxy, seasonDanSpilt);
    return config::CommonConfig::seasonDanSpilt();
}

// --- the faces ---

const data::SeasonData& SeasonProxy::currentSeason() const {
    KESTROW_PATCHABLE(SeasonProxy, currentSeason);
    return m_season;
}
std::int32_t SeasonProxy::CurrentSeasonLevelId() const {
    KESTROW_PATCHABLE(SeasonProxy, CurrentSeasonLevelId);
    return m_season.levelData().id();
}
std::int32_t SeasonProxy::playerLevel() const {
    KESTROW_PATCHABLE(SeasonProxy, playerLevel);
    const data::IOwnAccount* account = data::OwnAccount();
    // Level 0 stands for no account being registered yet.
    return account != nullptr ? account->data().level() : 0;
}
std::int32_t SeasonProxy::seasonDanId() const {
    KESTROW_PATCHABLE(SeasonProxy, seasonDanId);
    return m_season.levelData().id();
}

// --- data ---

bool SeasonProxy::UpdateData(const message::SeasonInfoReply& reply) {
    KESTROW_PATCHABLE(SeasonProxy, UpdateData, reply);
    // The season data reports a missing record itself and keeps what it had.
    m_season.SetData(reply.has_seasoninfo() ? &reply.seasoninfo() : nullptr);
    if (!reply.has_seasoninfo()) {
        return false;
    }
    // Sent after the record is stored, so listeners read the new season. Without a registry the
    // event is skipped, yet the update still counts as done.
    if (auto* facade = context().registryOrNull()) {
        facade->SendEvent(names::Season::INFO_UPDATE);
    }
    return true;
}

void SeasonProxy::HandleBattleResult(const message::SeasonInfo& msg) {
    KESTROW_PATCHABLE(SeasonProxy, HandleBattleResult, msg);
    // The results of the teaching battle and the login step are the tutorial's own, not the season's.
    if (!data::Tutorial().isOverTeachBattle() || data::Tutorial().isInLoginStep()) {
        return;
    }
    // Only the record changes here: unlike UpdateData, this sends no INFO_UPDATE, so a screen that
    // waits for that event is not told.
    m_season.SetData(&msg);
}

// --- requests ---

void SeasonProxy::SeasonInfoRequest() {
    KESTROW_PATCHABLE(SeasonProxy, SeasonInfoRequest);
    // Also run by the poll in Update and by the season-end red dot, so the reply handler must cope
    // with repeated answers.
    Ask<message::SeasonInfoReply>(
        ids::SeasonInfoRequest, message::SeasonInfoRequest(), ids::SeasonInfoReply,
        [this](const message::SeasonInfoReply& reply) { OnSeasonInfoReply(reply); });
}

void SeasonProxy::RankingRequest(RankingType type) {
    KESTROW_PATCHABLE(SeasonProxy, RankingRequest, type);
    message::RankRequest request;
    // The value is cast by number, so RankingType and the protocol's RankType must keep the same
    // values.
    request.set_ranktype(static_cast<RankType>(type));
    Ask<message::RankReply>(ids::RankRequest, request, ids::RankReply,
                            [this](const message::RankReply& reply) { OnRankReply(reply); });
}

void SeasonProxy::SeasonRankBonusRequest(std::int32_t seasonDanId, std::int32_t professionId) {
    KESTROW_PATCHABLE(SeasonProxy, SeasonRankBonusRequest, seasonDanId, professionId);
    message::SeasonRankBonusRequest request;
    // The first argument goes out as the bonus id, and the ids in the reply are matched against
    // the items of the season's bonus data.
    request.set_seasonrankbonusid(seasonDanId);
    request.set_professionid(professionId);
    Ask<message::SeasonRankBonusReply>(
        ids::SeasonRankBonusRequest, request, ids::SeasonRankBonusReply,
        [this](const message::SeasonRankBonusReply& reply) { OnSeasonRankBonusReply(reply); });
}

void SeasonProxy::SeasonEndRewardRequest() {
    KESTROW_PATCHABLE(SeasonProxy, SeasonEndRewardRequest);
    Ask<message::SeasonEndRewardReply>(
        ids::SeasonEndRewardRequest, message::SeasonEndRewardRequest(), ids::SeasonEndRewardReply,
        [this](const message::SeasonEndRewardReply& reply) { OnSeasonEndRewardReply(reply); });
}

// --- replies and pushes ---

void SeasonProxy::OnSeasonInfoReply(const message::SeasonInfoReply& reply) {
    KESTROW_PATCHABLE(SeasonProxy, OnSeasonInfoReply, reply);
    // A reply without its season is refused whole: its professions stay unapplied too.
    if (!UpdateData(reply)) {
        return;
    }
    // The reply's professions belong to the profession proxy.
    if (data::IProfessionRecords* professions = data::ProfessionRecords()) {
        professions->UpdateData(reply.professioninfo());
    }
}

void SeasonProxy::OnRankReply(const message::RankReply& reply) {
    KESTROW_PATCHABLE(SeasonProxy, OnRankReply, reply);
    const auto it = m_rankings.find(static_cast<std::int32_t>(reply.ranktype()));
    // A type outside the two rankings is logged and dropped; the map is not extended, so the set
    // of rankings stays fixed.
    if (it == m_rankings.end()) {
        engine::LogWarning(fmt::format("Season: a ranking reply of type {} has no ranking to fill; dropped",
                                       static_cast<int>(reply.ranktype())));
        return;
    }
    // The reply is refused before anything is written, so the ranking keeps its previous rows
    // rather than being half filled.
    if (!reply.has_mainplayer()) {
        engine::LogWarning(fmt::format("Season: a ranking reply of type {} without the own row; dropped",
                                       static_cast<int>(reply.ranktype())));
        return;
    }
    it->second.SetData(reply);
    if (auto* facade = context().registryOrNull()) {
        // The event carries the type, which lets a listener tell the friends' ranking from the
        // season's.
        facade->SendEventT<RankType>(names::Season::RANKING_REPLY, reply.ranktype());
    }
}

// Applies a claim in order: gains to the account, professions to their records, milestones marked
// as received, and the event last, so that listeners find all of it in place. Without a registry
// the gains and the event are skipped, but the milestones are still marked.
void SeasonProxy::OnSeasonRankBonusReply(const message::SeasonRankBonusReply& reply) {
    KESTROW_PATCHABLE(SeasonProxy, OnSeasonRankBonusReply, reply);
    auto* facade = context().registryOrNull();
    if (auto* account = facade != nullptr ? facade->GetProxy<MainPlayerProxy>() : nullptr) {
        account->Gain(reply.gains());
    }
    if (reply.has_professioninfo()) {
        if (data::IProfessionRecords* professions = data::ProfessionRecords()) {
            professions->UpdateData(reply.professioninfo());
        }
    }
    const auto& claimed = reply.seasonrankbonusids();
    // Ids that are no milestone of this season mark nothing; the server hears of it in the log.
    std::string unknown;
    for (const std::int32_t id : claimed) {
        const auto& items = m_season.bonusData().items();
        // Claimed ids 3, 40 and 41 against items 1 to 5 give "40, 41" in the log. This check only
        // reports; the full list, unknown ids included, is passed to SetBonusReceived.
        if (std::none_of(items.begin(), items.end(), [id](const auto& item) { return item.id() == id; })) {
            unknown += fmt::format("{}{}", unknown.empty() ? "" : ", ", id);
        }
    }
    if (!unknown.empty()) {
        engine::LogWarning(
            fmt::format("Season: a rank bonus reply names milestones the season lacks: {}", unknown));
    }
    // The span points into the reply's own storage and copies nothing, so it is valid only as long
    // as the reply.
    m_season.SetBonusReceived(std::span<const std::int32_t>(claimed.data(), claimed.size()));
    if (facade != nullptr) {
        facade->SendEventT<message::SeasonRankBonusReply>(names::Season::SEASON_RANK_BONUS_RECEIVED, reply);
    }
}

void SeasonProxy::OnSeasonEndRewardReply(const message::SeasonEndRewardReply& reply) {
    KESTROW_PATCHABLE(SeasonProxy, OnSeasonEndRewardReply, reply);
    // Stored before the flag is raised below, so a screen that sees the flag finds the rewards
    // filled in.
    m_seasonEndRewards.SetData(reply.reward());
    auto* facade = context().registryOrNull();
    if (auto* hub = facade != nullptr ? facade->GetProxy<app::HallInfoProxy>() : nullptr) {
        // The hub is asked to sync everything again after the season's end. Without a hub this
        // step is skipped and the end screen is still marked as due.
        hub->SyncInfoAll();
    }
    m_needShowSeasonEnd = true;
}

void SeasonProxy::OnSeasonCalculateReply(const message::SeasonCalculateReply& reply) {
    KESTROW_PATCHABLE(SeasonProxy, OnSeasonCalculateReply, reply);
    // Only the arrival of the message matters here; its content is not read.
    m_isSeasonResultCached = true;
}

void SeasonProxy::OnSeasonrankBonusReply(const message::SeasonRankBonusReply& reply) {
    KESTROW_PATCHABLE(SeasonProxy, OnSeasonrankBonusReply, reply);
}

void SeasonProxy::ConnectHub(app::HallInfoProxy& hub) {
    KESTROW_PATCHABLE(SeasonProxy, ConnectHub, hub);
    hub.SetReddotReceiver(message::Const::REDDOT_TYPE_SEASON_END,
                          WhileAlive<SeasonProxy>([](SeasonProxy& self) {
                              self.SeasonEndRewardRequest();
                              self.SeasonInfoRequest();
                          }));
}

// A snapshot without a season record gives an empty part, which UpdateData refuses: the old season
// stays and no event is sent. The result can be ignored, as nothing else here depends on it.
void SeasonProxy::OnSnapshotSeason(const message::SyncInfoReply& reply) {
    KESTROW_PATCHABLE(SeasonProxy, OnSnapshotSeason, reply);
    // The snapshot's professions were handed out at their own step.
    UpdateData(reply.seasoninfo());
}

}  // namespace kestrow::hall
