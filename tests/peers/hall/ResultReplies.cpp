// The hall's account of each battle on the loopback gateway: one result push per started match
// once the battle server tells its room's end, and the account after it in the player's later
// snapshots.
#include <algorithm>

#include "Battle.pb.h"
#include "Challenge.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "tests/peers/SamplePlayers.h"
#include "tests/peers/hall/HallTestServer.h"

namespace kestrow::testing {

namespace {

// Builds a battle's result for a player and keeps the account that comes out of it.
// PushBattleResults creates the shared record that switches this on; ScheduleBattleResult then
// queues a player, and BattleEnded empties the queue and pushes what BattleResultFor builds for
// each entry. BattleResultFor works on a copy of the account and stores it in the record, from
// which ApplyBattleResults patches later snapshots. One mutex guards the record's queue, drop
// count and accounts.
void AddResultGain(google::protobuf::RepeatedPtrField<message::GainModel>& list,
                   message::Const::GainsType type, std::int32_t smallType, std::int64_t amount) {
    auto* gain = list.Add();
    gain->set_gainstype(type);
    gain->set_smalltype(smallType);
    gain->set_amount(amount);
}

// The callers vary identity, kills, deaths and MVP; assists, avatar and game server are the same
// in each row. The name is copied into the message, so a pointer into a temporary string is
// enough.
void AddResultPlayer(message::BattleResultTeamScore& team, std::int64_t uid, const char* name, int kills,
                     int deaths, bool mvp) {
    auto* row = team.add_playerscores();
    row->set_playeruid(uid);
    row->set_playername(name);
    row->set_killcount(kills);
    row->set_deadcount(deaths);
    row->set_assistscount(2);
    row->set_ismvp(mvp);
    row->set_avatarid(9);
    row->set_gameserverid("EN");
}

// Small types of a CURRENCY gain; they have to agree with the currency ids in the shop's table (1
// fund, 2 diamond, 3 metal).
constexpr std::int32_t kResultFundType = 1;
constexpr std::int32_t kResultDiamondType = 2;
constexpr std::int32_t kResultMetalType = 3;

}  // namespace

// Exists only once results are switched on, so a null m_results means no queue and no kept
// accounts.
struct HallTestServer::ResultPushes {
    struct Waiting {
        std::int64_t player = 0;
        message::GlobalConst_BattleMode mode{};
    };

    std::mutex lock;
    std::vector<Waiting> waiting;
    int drops = 2;
    // Each player's account after its last battle.
    std::map<std::int64_t, message::PlayerInfo> accounts;
};

// Has to run before the match starts, because a battle scheduled without the record is not
// remembered. A second call changes the drop count and leaves the queue and the accounts as they
// are.
void HallTestServer::PushBattleResults(int drops) {
    if (!m_results) {
        m_results = std::make_shared<ResultPushes>();
    }
    std::lock_guard guard(m_results->lock);
    m_results->drops = drops;
}

void HallTestServer::ScheduleBattleResult(std::int64_t player, message::GlobalConst_BattleMode mode) {
    if (!m_results) {
        return;
    }
    std::lock_guard guard(m_results->lock);
    m_results->waiting.push_back({player, mode});
}

void HallTestServer::BattleEnded(const RoomEnd& end) {
    if (m_results) {
        std::vector<ResultPushes::Waiting> ready;
        {
            // The queue is swapped out and the lock released before any reply is built:
            // BattleResultFor takes the same non-recursive mutex and would deadlock under it. The
            // swap also leaves the queue empty, so a later room end does not push these entries
            // again.
            std::lock_guard guard(m_results->lock);
            ready.swap(m_results->waiting);
        }
        for (const auto& entry : ready) {
            Push(protocol::ids::BattleResultReply, BattleResultFor(entry.player, entry.mode, end));
        }
    }
    // Raised after the pushes and also when results are off, so whoever sees the new count knows
    // that Push has already been called for this end.
    m_roomEnds.fetch_add(1);
}

message::BattleResultReply HallTestServer::BattleResultFor(std::int64_t player,
                                                           message::GlobalConst_BattleMode mode,
                                                           const std::optional<RoomEnd>& end) {
    // Used when results were never switched on; otherwise the record's count replaces it.
    int drops = 2;
    // The player's own record (its name, its novice choice, its last battle's gains), not the
    // fixture's: the push replaces the client's record whole.
    message::PlayerInfo account = OwnAccount(player);
    if (m_results) {
        std::lock_guard guard(m_results->lock);
        drops = m_results->drops;
    }
    message::BattleResultReply reply;
    // The room's changes, or the fixed ones: exp that takes the account one level up (the rest of
    // the level's exp and 20 into the next).
    constexpr std::int64_t kIntoNextLevel = 20;
    // The mode is tested first so that a teaching battle never reaches CountBattle and does not
    // use up the first-battle bonus. The battle is counted with or without a room end, but the
    // bonus is added only to a room's exp.
    const bool firstBattle = mode != message::GlobalConst::TEACH_MODE && CountBattle(player) == 1;
    const std::int64_t exp = end ? end->exp + (firstBattle ? kFirstBattleExp : 0)
                                 : kExpPerLevel - account.exp_value() + kIntoNextLevel;
    const std::int64_t fund = end ? end->fund : kResultFund;
    const std::int64_t metal = end ? end->metal : kResultMetal;
    const std::int64_t cups = end ? end->cups : kResultCups;
    // Without a room end the own team wins. With one, a winTeam that is neither 1 nor 2 leaves
    // both teams without a win.
    const bool won = !end || end->winTeam == 1;
    reply.set_playeraddexp(static_cast<std::int32_t>(exp));
    AddExp(account, exp);
    account.set_fund(account.fund() + fund);
    AddResultGain(*reply.mutable_gains(), message::Const::CURRENCY, kResultFundType, fund);
    AddResultGain(*reply.mutable_gains(), message::Const::CURRENCY, kResultMetalType, metal);
    AddResultGain(*reply.mutable_gains(), message::Const::CUPS, 0, cups);
    // The second drop is 30 of the fund and each other one 5 diamonds: 3 drops give 5 diamonds, 30
    // fund, 5 diamonds. Zero drops leave the list empty.
    for (int i = 0; i < drops; ++i) {
        AddResultGain(*reply.mutable_dropgains(), message::Const::CURRENCY,
                      i == 1 ? kResultFundType : kResultDiamondType, i == 1 ? 30 : 5);
    }
    reply.set_originaddmetal(metal + 10);
    reply.set_battlemode(mode);
    auto* score = reply.mutable_battleresultscore();
    auto* own = score->add_teamscore();
    own->set_teamid(1);
    own->set_iswin(won);
    auto* enemy = score->add_teamscore();
    enemy->set_teamid(2);
    enemy->set_iswin(end && end->winTeam == 2);
    if (!end) {
        own->set_teambattlescore(30);
        AddResultPlayer(*own, player, kSampleOwnTeam[0], 7, 1, true);
        AddResultPlayer(*own, kTeamMate, kSampleOwnTeam[1], 4, 1, false);
        enemy->set_teambattlescore(18);
        // Ids and names are paired by index, so kSampleOtherTeam needs at least as many names as
        // kEnemies has ids.
        for (std::size_t i = 0; i < std::size(kEnemies); ++i) {
            AddResultPlayer(*enemy, kEnemies[i], kSampleOtherTeam[i], 3, 1, false);
        }
    } else {
        // The room's players by their room ids: the own one is the player, the others the
        // room's uids; the most kills is the MVP.
        std::int32_t most = 0;
        // A pass of its own, since the highest kill count must be known before the first row is
        // written.
        for (const RoomEndPlayer& row : end->players) {
            most = std::max(most, row.kills);
        }
        for (const RoomEndPlayer& row : end->players) {
            auto& team = row.team == 1 ? *own : *enemy;
            // The score starts at 0 and sums the team's kills: rows with 3 and 2 give 5.
            team.set_teambattlescore(team.teambattlescore() + row.kills);
            // The own row must carry the account's uid for the client to find itself; room id 4 of
            // someone else becomes 100004. Players tied on the highest kills are each marked MVP,
            // and nobody is when that is 0.
            const bool self = row.playerId == kSampleOwnPlayerId;
            // Named as the room names them.
            AddResultPlayer(team, self ? player : 100000 + row.playerId,
                            SamplePlayerName(row.playerId).c_str(), row.kills, row.deaths,
                            most > 0 && row.kills == most);
        }
    }
    reply.mutable_metallimit()->set_curmetalquota(460);
    *reply.mutable_playerinfo() = account;
    if (m_results) {
        CountGainsInResult(player);
        // Replaces what an earlier battle left, so snapshots follow the latest one.
        std::lock_guard guard(m_results->lock);
        m_results->accounts[player] = account;
    }
    return reply;
}

void HallTestServer::AddExp(message::PlayerInfo& account, std::int64_t exp) {
    std::int64_t expNow = account.exp_value() + exp;
    // Loops because one gain can cross several levels: from 0, twice kExpPerLevel plus 5 adds two
    // levels and leaves 5.
    for (; expNow >= kExpPerLevel; expNow -= kExpPerLevel) {
        account.set_player_level(account.player_level() + 1);
    }
    account.set_exp_value(expNow);
}

void HallTestServer::ApplyBattleResults(std::int64_t player, message::SyncInfoReply& snapshot) {
    if (!m_results) {
        return;
    }
    std::lock_guard guard(m_results->lock);
    // A player with no finished battle keeps the snapshot as it came. Otherwise just level, exp
    // and fund are overwritten, and the other fields stay the snapshot's.
    if (const auto kept = m_results->accounts.find(player); kept != m_results->accounts.end()) {
        auto* info = snapshot.mutable_playerinfo();
        info->set_player_level(kept->second.player_level());
        info->set_exp_value(kept->second.exp_value());
        info->set_fund(kept->second.fund());
    }
}

}  // namespace kestrow::testing
