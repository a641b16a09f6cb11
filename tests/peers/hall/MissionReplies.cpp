// The loopback hall server's season, mission, bonus and quota answers, and their fixture parts.
#include <algorithm>
#include <chrono>

#include "Challenge.pb.h"
#include "DailyMission.pb.h"
#include "LoginBonus.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "Rank.pb.h"
#include "Season.pb.h"
#include "tests/peers/SamplePlayers.h"
#include "tests/peers/hall/HallTestServer.h"

namespace kestrow::testing {
namespace {

namespace ids = protocol::ids;
using Answer = HallTestServer::Answer;
using Received = HallTestServer::Received;
using message::Const;

// In milliseconds, the unit of the remaining times below. The 64-bit type matters for products:
// the season's 30 * 24 * kHour is 2,592,000,000, more than a signed 32-bit integer holds.
constexpr std::int64_t kHour = 3'600'000;

// Currency of small type 1, the same kind as the first row of mission 201's bundle. The plain
// funds rewards below are all built here.
message::GainModel Funds(std::int64_t amount) {
    message::GainModel gain;
    gain.set_gainstype(Const::CURRENCY);
    gain.set_smalltype(1);
    gain.set_amount(amount);
    return gain;
}

// Takes the repeated field itself, so the daily list, the level list and a push can share it. It
// appends without looking for an id already there, and gives each mission one star.
void AddMission(google::protobuf::RepeatedPtrField<message::DailyMissionInfo>& list, int id,
                Const::MissionStatus status, std::int64_t count) {
    auto* mission = list.Add();
    mission->set_missionid(id);
    mission->set_status(status);
    mission->set_count(count);
    mission->set_stars(1);
}

// The rank bonus that gives exp to a hero the player picks: the exp each hero gets.
struct FixtureHeroExp {
    // Milestone and profession together are the key, since one milestone has a row for each hero
    // that may be picked.
    std::int32_t milestone;
    std::int32_t profession;
    std::int64_t exp;
};
const FixtureHeroExp kHeroExpMilestones[] = {{4, 1, 200}, {4, 2, 100}};

// What a mission gives once done, where it is more than the daily missions' 200 funds: the first
// level mission's bundle.
struct FixtureMissionReward {
    // Rows with the same mission form one bundle and are sent in table order. The id is sent as
    // the gain's small type, so its meaning depends on the type beside it.
    std::int32_t mission;
    Const::GainsType type;
    std::int32_t id;
    std::int64_t amount;
};
const FixtureMissionReward kMissionRewards[] = {
    {201, Const::CURRENCY, 1, 100}, {201, Const::CURRENCY, 2, 20}, {201, Const::CURRENCY, 3, 30},
    {201, Const::ITEM, 1001, 2},    {201, Const::ITEM, 1002, 1},   {201, Const::ITEM, 2001, 1},
    {201, Const::ITEM, 2002, 1},    {201, Const::ITEM, 3001, 5},
};

// Handlers return a list of answers because a request may lead to several messages or none. This
// wraps the usual case of exactly one.
template <class T>
std::vector<Answer> One(int id, const T& body) {
    return std::vector{Answer::Of(id, body)};
}

}  // namespace

// Writes into the caller's snapshot, and the handlers set up by ServeMissionRequests later answer
// from those same parts. Most lists are appended to, so filling one snapshot twice would double
// their entries.
void HallTestServer::FillMissionSnapshot(message::SyncInfoReply& snapshot) {
    auto* season = snapshot.mutable_seasoninfo()->mutable_seasoninfo();
    season->set_seasonid(1);
    season->set_seasonstatus(Const::OnSeason);
    season->set_seasonremaintime(30 * 24 * kHour);
    season->add_rankbonus(1);
    auto* profession = snapshot.mutable_seasoninfo()->add_professioninfo();
    profession->set_professionid(1);
    profession->set_cups(240);

    auto* missions = snapshot.mutable_dailymissions();
    missions->set_nextresetremaintime(6 * kHour);
    missions->set_refreshchances(2);
    missions->set_nextgainchances(3);
    *missions->add_buyrefreshnumcost() = Funds(50);
    // The daily list covers the three states: 101 and 103 in progress, 102 done but not claimed,
    // 104 already rewarded.
    AddMission(*missions->mutable_missions(), 101, Const::MissionDoIng, 10);
    AddMission(*missions->mutable_missions(), 102, Const::MissionDone, 3);
    AddMission(*missions->mutable_missions(), 103, Const::MissionDoIng, 4);
    AddMission(*missions->mutable_missions(), 104, Const::MissionRewarded, 1);
    AddMission(*missions->mutable_playerlevelmissions(), 201, Const::MissionDone, 3);
    AddMission(*missions->mutable_playerlevelmissions(), 202, Const::MissionDoIng, 3);
    for (int chest : {1, 2, 3}) {
        // Only the id is set, so the reward flag reads false and all three chests start unclaimed.
        missions->add_starrewards()->set_id(chest);
    }

    // Three bonuses received and today's still open, so a claim answers with a count of 4.
    snapshot.mutable_loginbonusinfo()->set_receivedcount(3);
    snapshot.mutable_loginbonusinfo()->set_istodayreceived(false);
    snapshot.mutable_sevendaysbonusinfo()->add_receivedlist(1);
    snapshot.mutable_sevendaysbonusinfo()->set_currentid(3);
    snapshot.mutable_metallimit()->set_curmetalquota(500);
    snapshot.mutable_metallimit()->set_nextrefreshremaintime(kHour);
}

// The fixture with its three countdowns (season, daily missions and metal quota) at zero, so each
// is already due when the snapshot arrives. The quota is also cut from 500 to 200.
message::SyncInfoReply HallTestServer::PollsDueSnapshot() {
    message::SyncInfoReply snapshot = SnapshotFixture();
    snapshot.mutable_playerinfo()->set_player_level(10);
    snapshot.mutable_seasoninfo()->mutable_seasoninfo()->set_seasonremaintime(0);
    snapshot.mutable_dailymissions()->set_nextresetremaintime(0);
    snapshot.mutable_metallimit()->set_curmetalquota(200);
    snapshot.mutable_metallimit()->set_nextrefreshremaintime(0);
    return snapshot;
}

message::SyncInfoReply HallTestServer::SeasonEndSnapshot() {
    message::SyncInfoReply snapshot = SnapshotFixture();
    snapshot.mutable_playerinfo()->set_player_level(2);
    // Chosen so that the season-end exp takes the player exactly one level up with 30 left over:
    // kExpPerLevel - kSeasonEndExp + 30, plus kSeasonEndExp, is one full level and 30.
    snapshot.mutable_playerinfo()->set_exp_value(kExpPerLevel - kSeasonEndExp + 30);
    return snapshot;
}

// Each handler captures its own copy of the part it answers with, so the snapshot passed in need
// not outlive this call. The copies never change: claiming a mission, for instance, does not alter
// what a later list request returns. The season-end reward is the exception, as its exp is kept
// for the player.
void HallTestServer::ServeMissionRequests(const message::SyncInfoReply& snapshot) {
    // The season's professions as the player holds them: a reply's records replace the client's.
    message::SeasonInfoReply season = snapshot.seasoninfo();
    // The player's own records replace the season part's list as a whole. If the snapshot has
    // none, the season part keeps the professions it came with.
    if (snapshot.professioninfo_size() > 0) {
        *season.mutable_professioninfo() = snapshot.professioninfo();
    }
    Handle(ids::SeasonInfoRequest, [season](const Received&) { return One(ids::SeasonInfoReply, season); });
    Handle(ids::RankRequest, [](const Received& received) {
        const auto request = Parse<message::RankRequest>(received);
        message::RankReply reply;
        reply.set_ranktype(request.ranktype());
        for (int place : {1, 2}) {
            auto* row = reply.add_toprank();
            row->set_uuid(9000 + place);
            row->set_name(kSampleOtherTeam[static_cast<std::size_t>(place - 1)]);
            row->set_rank(place);
            // First place gets 400 cups and second 300, so the rows are already in descending
            // order.
            row->set_playercups(500 - place * 100);
        }
        reply.mutable_mainplayer()->set_name(kSampleOwnTeam[0]);
        // Fifth place lies outside the two rows sent, so the player's own entry doesn't repeat one
        // of them.
        reply.mutable_mainplayer()->set_rank(5);
        // The friend ranking counts just the two players listed; other rankings claim 1200
        // players, far more than the rows sent.
        reply.set_allserverplayernum(request.ranktype() == Const::FRIEND_RANK ? 2 : 1200);
        return One(ids::RankReply, reply);
    });
    // A milestone of hero exp gives the chosen hero its exp; one that names a profession gives that
    // profession: the reply carries its record as the player holds it, a new one when the player
    // held none.
    Handle(ids::SeasonRankBonusRequest, [professions = snapshot.professioninfo()](const Received& received) {
        const auto request = Parse<message::SeasonRankBonusRequest>(received);
        message::SeasonRankBonusReply reply;
        reply.add_seasonrankbonusids(request.seasonrankbonusid());
        // The hero exp table is tried first and must match both numbers. Milestone 4 with
        // profession 1 gives 200 exp; milestone 4 with profession 3 has no row and goes on to the
        // profession branch.
        const auto* exp = std::find_if(
            std::begin(kHeroExpMilestones), std::end(kHeroExpMilestones), [&](const FixtureHeroExp& e) {
                return e.milestone == request.seasonrankbonusid() && e.profession == request.professionid();
            });
        if (exp != std::end(kHeroExpMilestones)) {
            auto* gain = reply.add_gains();
            gain->set_gainstype(Const::Exp);
            gain->set_smalltype(exp->profession);
            gain->set_amount(exp->exp);
        } else if (request.professionid() != 0) {
            const auto held = std::find_if(
                professions.begin(), professions.end(),
                [&](const auto& profession) { return profession.professionid() == request.professionid(); });
            if (held != professions.end()) {
                *reply.mutable_professioninfo() = *held;
            } else {
                reply.mutable_professioninfo()->set_professionid(request.professionid());
                reply.mutable_professioninfo()->set_professionlevel(1);
            }
        } else {
            *reply.add_gains() = Funds(100);
        }
        return One(ids::SeasonRankBonusReply, reply);
    });
    Handle(ids::SeasonEndRewardRequest, [this](const Received& received) {
        message::SeasonEndRewardReply reply;
        reply.mutable_reward()->set_resetcups(100);
        reply.mutable_reward()->set_lastseasoncups(350);
        *reply.mutable_reward()->add_gains() = Funds(500);
        // The same flag that announces the season's end at login. Without it the reward is funds
        // only and no account changes.
        if (m_endSeasonAtLogin) {
            auto* exp = reply.mutable_reward()->add_gains();
            exp->set_gainstype(Const::Exp);
            exp->set_amount(kSeasonEndExp);
            // Telling the client about the exp is not enough: it has to be kept under the player's
            // id for the snapshots that follow to show it.
            KeepExp(PlayerOf(received), kSeasonEndExp);
        }
        return One(ids::SeasonEndRewardReply, reply);
    });
    Handle(ids::MetalLimitRequest,
           [reply = snapshot.metallimit()](const Received&) { return One(ids::MetalLimitReply, reply); });
    Handle(ids::DailyMissionInfoRequest, [reply = snapshot.dailymissions()](const Received&) {
        return One(ids::DailyMissionInfoReply, reply);
    });
    // Answers with mission 103 whichever mission was to be refreshed, and reports one refresh used
    // up.
    Handle(ids::DailyMissionRefreshRequest, [](const Received&) {
        message::DailyMissionRefreshReply reply;
        reply.mutable_missions()->set_missionid(103);
        reply.mutable_missions()->set_status(Const::MissionDoIng);
        reply.set_reducerefreshnum(1);
        return One(ids::DailyMissionRefreshReply, reply);
    });
    // Answers for the id it is given without looking at the mission's state in the snapshot, so a
    // mission still in progress is rewarded as well.
    Handle(ids::DailyMissionReceiveRewardReq, [](const Received& received) {
        const std::int32_t mission = Parse<message::DailyMissionReceiveRewardReq>(received).missionid();
        message::DailyMissionReceiveRewardRep reply;
        reply.mutable_missions()->set_missionid(mission);
        reply.mutable_missions()->set_status(Const::MissionRewarded);
        for (const FixtureMissionReward& reward : kMissionRewards) {
            if (reward.mission == mission) {
                auto* gain = reply.add_gains();
                gain->set_gainstype(reward.type);
                gain->set_smalltype(reward.id);
                gain->set_amount(reward.amount);
            }
        }
        // No row matched, so this is an ordinary mission with 200 funds. Mission 201 never gets
        // here, as its bundle has eight rows.
        if (reply.gains().empty()) {
            *reply.add_gains() = Funds(200);
        }
        return One(ids::DailyMissionReceiveRewardRep, reply);
    });
    Handle(ids::DailyMissionStarRewardReq,
           [chests = snapshot.dailymissions().starrewards()](const Received& received) {
               const int id = Parse<message::DailyMissionStarRewardReq>(received).id();
               message::DailyMissionStarRewardRep reply;
               reply.set_id(id);
               *reply.add_gains() = Funds(300);
               // Works on a copy of each chest, so the captured list stays as it was and every
               // answer starts from the snapshot. Claiming chest 1 and then chest 2 gives a second
               // reply with only chest 2 marked. An id that matches no chest marks none.
               for (auto chest : chests) {
                   chest.set_reward(chest.reward() || chest.id() == id);
                   *reply.add_starrewards() = chest;
               }
               return One(ids::DailyMissionStarRewardRep, reply);
           });
    Handle(ids::DailyMissionBuyRefreshReq, [](const Received&) {
        message::DailyMissionBuyRefreshRep reply;
        *reply.add_curbuycost() = Funds(50);
        *reply.add_nextbuycost() = Funds(100);
        reply.set_refreshchances(3);
        reply.set_nextgainchances(3);
        return One(ids::DailyMissionBuyRefreshRep, reply);
    });
    // Returns the daily list unchanged, with the counts the snapshot had; the level missions are
    // not part of it.
    Handle(ids::DailyMissionAddCountReqeust, [missions = snapshot.dailymissions()](const Received&) {
        message::DailyMissionAddCountReply reply;
        *reply.mutable_missions() = missions.missions();
        return One(ids::DailyMissionAddCountReply, reply);
    });
    Handle(ids::LoginBonusListRequest, [reply = snapshot.loginbonusinfo()](const Received&) {
        return One(ids::LoginBonusListReply, reply);
    });
    Handle(ids::LoginBonusReceiveRequest, [list = snapshot.loginbonusinfo()](const Received&) {
        message::LoginBonusReceiveReply reply;
        // Counts today's bonus only if the snapshot has it open: 3 becomes 4, while a snapshot
        // with today already received would stay at its count.
        reply.set_receivedcount(list.receivedcount() + (list.istodayreceived() ? 0 : 1));
        reply.set_istodayreceived(true);
        *reply.add_gains() = Funds(100);
        return One(ids::LoginBonusReceiveReply, reply);
    });
    Handle(ids::SevenDaysBonusListRequest, [reply = snapshot.sevendaysbonusinfo()](const Received&) {
        return One(ids::SevenDaysBonusListReply, reply);
    });
    // Repeats the requested day's id and pays the same 1000 funds whichever day it is.
    Handle(ids::SevenDaysBonusReceiveRequest, [](const Received& received) {
        message::SevenDaysBonusReceiveReply reply;
        reply.set_id(Parse<message::SevenDaysBonusReceiveRequest>(received).id());
        *reply.add_gains() = Funds(1000);
        return One(ids::SevenDaysBonusReceiveReply, reply);
    });
}

// The season that ended is 1, the id the fixture's snapshot carries, so the push is about the
// season the client is showing.
void HallTestServer::PushSeasonCalculated() {
    message::SeasonCalculateReply push;
    push.set_calculatedseasonid(1);
    push.set_nextseasonid(2);
    Push(ids::SeasonCalculateReply, push);
}

// Sends the fixture's three chests with no reward flag set, so they all read as unclaimed again.
void HallTestServer::PushStarRewards() {
    message::PushDailyMissionStarRewardRefresh push;
    for (int chest : {1, 2, 3}) {
        push.add_starrewards()->set_id(chest);
    }
    Push(ids::PushDailyMissionStarRewardRefresh, push);
}

// Reports mission 202 as done with a count of 5, where the fixture has it in progress with 3. Only
// the push says so; the snapshot is not updated.
void HallTestServer::PushLevelMissions() {
    message::PlayerLevelMissionPush push;
    AddMission(*push.mutable_missions(), 202, Const::MissionDone, 5);
    Push(ids::PlayerLevelMissionPush, push);
}

}  // namespace kestrow::testing
