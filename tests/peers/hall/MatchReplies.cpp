// Matchmaking on the loopback gateway: the battle servers' ping ports, the match request with its
// start push and battle start (the tutorial's in the teaching room), the cancel and the battle exit.
#include <mutex>

#include "Battle.pb.h"
#include "BattleMatch.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "tests/net/support/UdpEchoPeer.h"
#include "tests/peers/SamplePlayers.h"
#include "tests/peers/hall/HallTestServer.h"

namespace kestrow::testing {

namespace {

constexpr const char* kMatchServerNames[] = {"EN", "US", "CN"};

void AddMatchPlayer(message::MatchTeamInfo& team, std::int64_t uid, const char* name, std::int32_t avatar) {
    auto* player = team.add_players();
    player->set_playeruid(uid);
    player->set_name(name);
    player->set_avatar(avatar);
}

message::BattleStartInfoPush MakeBattleStart(const HallTestServer::BattleRoom& room, std::int64_t self,
                                             message::GlobalConst_BattleMode competition) {
    message::BattleStartInfoPush push;
    auto* own = push.add_teams();
    AddMatchPlayer(*own, self, kSampleOwnTeam[0], 9);
    AddMatchPlayer(*own, HallTestServer::kTeamMate, kSampleOwnTeam[1], 2);
    auto* enemies = push.add_teams();
    int avatar = 1;
    for (const std::int64_t enemy : HallTestServer::kEnemies) {
        AddMatchPlayer(*enemies, enemy, kSampleOtherTeam[static_cast<std::size_t>(avatar - 1)], avatar);
        ++avatar;
    }
    auto* info = push.mutable_battleserverinfo();
    info->set_tcpip(room.ip);
    info->set_tcpport(room.tcpPort);
    if (room.udpPort > 0) {
        info->set_udpip(room.ip);
        info->set_udpport(room.udpPort);
    }
    if (room.kcpPort > 0) {
        info->set_kcpip(room.ip);
        info->set_kcpport(room.kcpPort);
    }
    info->set_serversessionid(room.sessionId);
    // The tutorial's match goes to the teaching room; the others to the room the battle server
    // announced, when it did.
    const bool teach = competition == message::GlobalConst::TEACH_MODE;
    // The teaching room has an id of its own: one battle server serves both rooms.
    info->set_roomid(teach ? HallTestServer::kTeachRoomId : room.roomId);
    const bool announced = !teach && room.announced.has_value();
    info->set_mapid(announced ? room.announced->mapId : room.mapId);
    info->set_roomtype(teach       ? message::GlobalConst::ROOM_TYPE_TEACH
                       : announced ? static_cast<message::GlobalConst_RoomType>(room.announced->roomType)
                                   : static_cast<message::GlobalConst_RoomType>(room.roomType));
    info->set_battlemode(competition);
    return push;
}

}  // namespace

void HallTestServer::AddBattleServers(message::PlayerLoginReply& reply) const {
    for (std::size_t i = 0; i < std::size(kMatchServerNames); ++i) {
        auto* server = reply.add_battleserverlist();
        server->set_id(kMatchServerNames[i]);
        server->set_name(kMatchServerNames[i]);
        server->set_ip("127.0.0.1");
        server->set_index(static_cast<std::int32_t>(i));
        if (i < m_pingEchoes.size()) {
            server->set_isavailable(true);
            server->set_udppingport(m_pingEchoes[i]->Port());
        }
    }
}

void HallTestServer::ServeMatchRequests() {
    namespace ids = protocol::ids;
    // Made once, before any login is answered: the login handler reads the list on the peer's thread.
    if (m_pingEchoes.empty()) {
        for (std::size_t i = 0; i < std::size(kMatchServerNames); ++i) {
            auto echo = std::make_unique<UdpEchoPeer>();
            echo->SetAutoEcho(true);
            m_pingEchoes.push_back(std::move(echo));
        }
    }
    Handle(ids::PlayerJoinBattle, [this](const Received& received) {
        const auto request = Parse<message::PlayerJoinBattle>(received);
        message::CGBattleStartPush started;
        started.set_leader(0);
        *started.mutable_leaderchoice() = request;
        std::vector answers{Answer::Of(ids::CGBattleStartPush, started)};
        if (!m_holdMatches) {
            const std::int64_t player = PlayerOf(received);
            std::lock_guard guard(m_lock);
            answers.push_back(Answer::Of(ids::BattleStartInfoPush,
                                         MakeBattleStart(m_battleRoom, player, request.battlemode())));
            ScheduleBattleResult(player, request.battlemode());
        }
        return answers;
    });
    Handle(ids::PlayerCancelBattleMatchRequest, [](const Received& received) {
        message::PlayerCancelBattleMatchReply reply;
        reply.set_playeruid(Parse<message::PlayerCancelBattleMatchRequest>(received).playeruid());
        return std::vector{Answer::Of(ids::PlayerCancelBattleMatchReply, reply)};
    });
    Handle(ids::PlayerExitBattle, [](const Received&) { return std::vector<Answer>{}; });
}

void HallTestServer::SetBattleRoom(BattleRoom room) {
    std::lock_guard guard(m_lock);
    m_battleRoom = std::move(room);
}

message::BattleStartInfoPush HallTestServer::BattleStart() {
    std::lock_guard guard(m_lock);
    return MakeBattleStart(m_battleRoom, m_lastPlayer, message::GlobalConst::SEASON_MODE);
}

void HallTestServer::PushBattleStart() {
    Push(protocol::ids::BattleStartInfoPush, BattleStart());
}

message::SyncInfoReply HallTestServer::PendingMatchSnapshot() {
    return PendingMatchSnapshot(BattleRoom{});
}

message::SyncInfoReply HallTestServer::PendingMatchSnapshot(const BattleRoom& room) {
    message::SyncInfoReply snapshot = SnapshotFixture();
    // The own uid is not known here: the own team is the second, so the player reads as not in
    // the first team and takes the second as the own side.
    message::BattleStartInfoPush push = MakeBattleStart(room, 0, message::GlobalConst::SEASON_MODE);
    push.mutable_teams()->SwapElements(0, 1);
    *snapshot.mutable_battlestartinfopush() = push;
    return snapshot;
}

}  // namespace kestrow::testing
