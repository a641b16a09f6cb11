// The loopback hall server's own-account record: the name each player takes on the rename screen
// and the funds the hall grants it outside battles, kept for its later snapshots and its battle
// results, and the record as a whole as it stands.
#include <algorithm>

#include "MsgTypeEnumProto.pb.h"
#include "Player.pb.h"
#include "tests/peers/hall/HallTestServer.h"

namespace kestrow::testing {

// Sets up the per-player records first and the rename handler second, because the handler uses its
// record without a null check. Until this has run, AccountOf gives null and the funds, experience
// and battles counted below are dropped.
void HallTestServer::ServeRenames() {
    namespace ids = protocol::ids;
    const std::int32_t served = m_servedAccount ? m_servedAccount->changenametimes() : 0;
    m_accounts = std::make_shared<PlayerStates<AccountRecord>>([served] {
        auto record = std::make_shared<AccountRecord>();
        record->changeNameTimes = served;
        return record;
    });
    Handle(ids::ChangeNameRequest, [this](const Received& received) {
        const auto request = Parse<message::ChangeNameRequest>(received);
        auto record = AccountOf(PlayerOf(received));
        message::ChangeNameReply reply;
        {
            std::lock_guard guard(record->lock);
            record->name = request.name();
            // A negative served count is lifted to 0 before counting, so -1 becomes 1 while 2
            // becomes 3.
            record->changeNameTimes = std::max(record->changeNameTimes, 0) + 1;
            reply.set_changenametimes(record->changeNameTimes);
        }
        reply.set_name(request.name());
        return std::vector{Answer::Of(ids::ChangeNameReply, reply)};
    });
}

std::shared_ptr<HallTestServer::AccountRecord> HallTestServer::AccountOf(std::int64_t player) {
    return m_accounts ? m_accounts->Of(player) : nullptr;
}

void HallTestServer::KeepFunds(std::int64_t player, std::int64_t amount) {
    if (auto record = AccountOf(player)) {
        std::lock_guard guard(record->lock);
        record->fundGained += amount;
    }
}

void HallTestServer::KeepExp(std::int64_t player, std::int64_t amount) {
    if (auto record = AccountOf(player)) {
        std::lock_guard guard(record->lock);
        record->expGained += amount;
    }
}

// Numbers battles from 1 for each player; 0 means that no records are kept.
int HallTestServer::CountBattle(std::int64_t player) {
    auto record = AccountOf(player);
    if (!record) {
        return 0;
    }
    std::lock_guard guard(record->lock);
    return ++record->battles;
}

// Marks what has been granted so far as part of the battle result, so that ApplyAccount adds only
// later grants. With 300 gained at this call and 100 more afterwards, the snapshot's fund rises by
// 400 - 300 = 100.
void HallTestServer::CountGainsInResult(std::int64_t player) {
    if (auto record = AccountOf(player)) {
        std::lock_guard guard(record->lock);
        record->fundInResult = record->fundGained;
        record->expInResult = record->expGained;
    }
}

void HallTestServer::ApplyAccount(std::int64_t player, message::SyncInfoReply& snapshot) {
    auto record = AccountOf(player);
    if (!record) {
        return;
    }
    std::lock_guard guard(record->lock);
    auto* info = snapshot.mutable_playerinfo();
    // Without a rename the snapshot keeps its own name and its own rename count.
    if (record->name) {
        info->set_playername(*record->name);
        info->set_changenametimes(record->changeNameTimes);
    }
    // The last result's record already holds what was granted before it (none: 0).
    info->set_fund(info->fund() + record->fundGained - record->fundInResult);
    AddExp(*info, record->expGained - record->expInResult);
}

// Builds the record in a scratch snapshot, since the Apply steps work on a whole SyncInfoReply.
// ApplyAccount comes after ApplyBattleResults because it adds the grants made since the last
// result on top of the fund that stands there.
message::PlayerInfo HallTestServer::OwnAccount(std::int64_t player) {
    message::SyncInfoReply snapshot;
    *snapshot.mutable_playerinfo() = m_servedAccount.value_or(SnapshotFixture().playerinfo());
    snapshot.mutable_playerinfo()->set_playeruid(player);
    ApplyTutorial(player, snapshot);
    ApplyBattleResults(player, snapshot);
    ApplyAccount(player, snapshot);
    return snapshot.playerinfo();
}

}  // namespace kestrow::testing
