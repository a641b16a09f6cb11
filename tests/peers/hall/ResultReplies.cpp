// The hall's account of each battle on the loopback gateway: one result push per started match,
// on a timer of its own, and the account after it in the player's later snapshots.
#include <condition_variable>

#include "Battle.pb.h"
#include "Challenge.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "tests/peers/hall/HallTestServer.h"

namespace kestrow::testing {

namespace {

void AddResultGain(google::protobuf::RepeatedPtrField<message::GainModel>& list,
                   message::Const::GainsType type, std::int32_t smallType, std::int64_t amount) {
    auto* gain = list.Add();
    gain->set_gainstype(type);
    gain->set_smalltype(smallType);
    gain->set_amount(amount);
}

void AddResultPlayer(message::BattleResultTeamScore& team, std::int64_t uid, const char* name, int kills,
                     bool mvp) {
    auto* row = team.add_playerscores();
    row->set_playeruid(uid);
    row->set_playername(name);
    row->set_killcount(kills);
    row->set_deadcount(1);
    row->set_assistscount(2);
    row->set_ismvp(mvp);
    row->set_avatarid(9);
    row->set_gameserverid("EN");
}

constexpr std::int32_t kResultFundType = 1;
constexpr std::int32_t kResultDiamondType = 2;
constexpr std::int32_t kResultMetalType = 3;

}  // namespace

struct HallTestServer::ResultPushes {
    struct Due {
        std::chrono::steady_clock::time_point at;
        std::int64_t player = 0;
        message::GlobalConst_BattleMode mode{};
    };

    std::mutex lock;
    std::condition_variable changed;
    std::vector<Due> due;
    bool stop = false;
    std::optional<double> roomSeconds;
    double offsetSeconds = kResultOffsetSeconds;
    int drops = 2;
    // Each player's account after its last battle.
    std::map<std::int64_t, message::PlayerInfo> accounts;
    std::thread thread;

    ~ResultPushes() {
        {
            std::lock_guard guard(lock);
            stop = true;
        }
        changed.notify_all();
        if (thread.joinable()) {
            thread.join();
        }
    }
};

void HallTestServer::PushBattleResults(double roomSeconds, double offsetSeconds, int drops) {
    if (!m_results) {
        m_results = std::make_shared<ResultPushes>();
    }
    {
        std::lock_guard guard(m_results->lock);
        m_results->roomSeconds = roomSeconds;
        m_results->offsetSeconds = offsetSeconds;
        m_results->drops = drops;
    }
    if (m_results->thread.joinable()) {
        return;
    }
    m_results->thread = std::thread([this, pushes = m_results.get()] {
        std::unique_lock guard(pushes->lock);
        while (!pushes->stop) {
            const auto now = std::chrono::steady_clock::now();
            std::vector<ResultPushes::Due> ready;
            for (auto it = pushes->due.begin(); it != pushes->due.end();) {
                if (it->at <= now) {
                    ready.push_back(*it);
                    it = pushes->due.erase(it);
                } else {
                    ++it;
                }
            }
            if (!ready.empty()) {
                guard.unlock();
                for (const auto& entry : ready) {
                    Push(protocol::ids::BattleResultReply, BattleResultFor(entry.player, entry.mode));
                }
                guard.lock();
                continue;
            }
            if (pushes->due.empty()) {
                pushes->changed.wait(guard);
            } else {
                const auto next = std::min_element(pushes->due.begin(), pushes->due.end(),
                                                   [](const auto& a, const auto& b) { return a.at < b.at; });
                pushes->changed.wait_until(guard, next->at);
            }
        }
    });
}

void HallTestServer::ScheduleBattleResult(std::int64_t player, message::GlobalConst_BattleMode mode) {
    if (!m_results) {
        return;
    }
    {
        std::lock_guard guard(m_results->lock);
        if (!m_results->roomSeconds) {
            return;
        }
        const auto wait = std::chrono::duration<double>(*m_results->roomSeconds + m_results->offsetSeconds);
        m_results->due.push_back({std::chrono::steady_clock::now() +
                                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(wait),
                                  player, mode});
    }
    m_results->changed.notify_all();
}

message::BattleResultReply HallTestServer::BattleResultFor(std::int64_t player,
                                                           message::GlobalConst_BattleMode mode) {
    int drops = 2;
    // The player's own record (its name, its novice choice, its last battle's gains), not the
    // fixture's: the push replaces the client's record whole.
    message::PlayerInfo account = OwnAccount(player);
    if (m_results) {
        std::lock_guard guard(m_results->lock);
        drops = m_results->drops;
    }
    message::BattleResultReply reply;
    // One level up: the rest of the level's exp and 20 into the next.
    constexpr std::int64_t kIntoNextLevel = 20;
    constexpr std::int64_t kLevelThreeExp = 500;
    reply.set_playeraddexp(static_cast<std::int32_t>(kLevelThreeExp - account.exp_value() + kIntoNextLevel));
    account.set_player_level(account.player_level() + 1);
    account.set_exp_value(kIntoNextLevel);
    account.set_fund(account.fund() + kResultFund);
    AddResultGain(*reply.mutable_gains(), message::Const::CURRENCY, kResultFundType, kResultFund);
    AddResultGain(*reply.mutable_gains(), message::Const::CURRENCY, kResultMetalType, kResultMetal);
    AddResultGain(*reply.mutable_gains(), message::Const::CUPS, 0, kResultCups);
    for (int i = 0; i < drops; ++i) {
        AddResultGain(*reply.mutable_dropgains(), message::Const::CURRENCY,
                      i == 1 ? kResultFundType : kResultDiamondType, i == 1 ? 30 : 5);
    }
    reply.set_originaddmetal(kResultMetal + 10);
    reply.set_battlemode(mode);
    auto* score = reply.mutable_battleresultscore();
    auto* own = score->add_teamscore();
    own->set_teamid(1);
    own->set_teambattlescore(30);
    own->set_iswin(true);
    AddResultPlayer(*own, player, "Loopback", 7, true);
    AddResultPlayer(*own, kTeamMate, "Mate", 4, false);
    auto* enemy = score->add_teamscore();
    enemy->set_teamid(2);
    enemy->set_teambattlescore(18);
    for (const std::int64_t rival : kEnemies) {
        AddResultPlayer(*enemy, rival, "Rival", 3, false);
    }
    reply.mutable_metallimit()->set_curmetalquota(460);
    *reply.mutable_playerinfo() = account;
    if (m_results) {
        CountGainsInResult(player);
        std::lock_guard guard(m_results->lock);
        m_results->accounts[player] = account;
    }
    return reply;
}

void HallTestServer::ApplyBattleResults(std::int64_t player, message::SyncInfoReply& snapshot) {
    if (!m_results) {
        return;
    }
    std::lock_guard guard(m_results->lock);
    if (const auto kept = m_results->accounts.find(player); kept != m_results->accounts.end()) {
        auto* info = snapshot.mutable_playerinfo();
        info->set_player_level(kept->second.player_level());
        info->set_exp_value(kept->second.exp_value());
        info->set_fund(kept->second.fund());
    }
}

}  // namespace kestrow::testing
