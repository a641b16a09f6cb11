// The party's requests on the loopback gateway: the team comes from the server's one party
// (the player alone, or with a team mate), and each request that the gateway answers with a
// broadcast gets that broadcast back.
#include "MsgTypeEnumProto.pb.h"
#include "Team.pb.h"
#include "tests/peers/SamplePlayers.h"
#include "tests/peers/hall/HallTestServer.h"

namespace kestrow::testing {

namespace {

// Every member holds a gun of the sample table: the squad screen draws it.
constexpr std::int32_t kMemberGun = 101;

// Builds one member entry that is online and already joined, with profession 1; callers vary only
// the id, the name and who is organiser.
message::TeamPlayerInfo Member(std::int64_t uid, const char* name, bool organiser) {
    message::TeamPlayerInfo info;
    info.set_playerid(uid);
    info.set_name(name);
    info.set_professionid(1);
    info.set_gunid(kMemberGun);
    info.set_isorganiser(organiser);
    info.set_isonline(true);
    info.set_isjoin(true);
    return info;
}

}  // namespace

// Registers one handler per team request. The handlers store nothing between requests: inTeam is
// copied in here, so a leave, a kick or a change of master does not alter what a later
// TeamInfoRequest returns.
void HallTestServer::ServeTeamRequests(bool inTeam) {
    namespace ids = protocol::ids;
    // Handlers copy this lambda, and with it the server pointer, so the server must outlive them.
    const auto self = [this](const Received& received) { return PlayerOf(received); };
    Handle(ids::TeamInfoRequest, [self, inTeam](const Received& received) {
        message::TeamInfoReply reply;
        // When inTeam is false the list stays empty, without even the asking player; when true it
        // holds two entries, the asker first as organiser.
        if (inTeam) {
            *reply.add_playerinfos() = Member(self(received), kSampleOwnTeam[0], true);
            *reply.add_playerinfos() = Member(kTeamMate, kSampleOwnTeam[1], false);
        }
        return std::vector{Answer::Of(ids::TeamInfoReply, reply)};
    });
    Handle(ids::TeamInviteRequest, [](const Received& received) {
        message::TeamInviteBroadcast broadcast;
        auto* invited = broadcast.mutable_myteamplayerinfo();
        invited->set_playerid(Parse<message::TeamInviteRequest>(received).targetuid());
        // The name is fixed whatever uid was invited; only the id comes from the request.
        invited->set_name("Invited");
        return std::vector{Answer::Of(ids::TeamInviteBroadcast, broadcast)};
    });
    Handle(ids::TeamAgreeJoinInRequest, [self](const Received& received) {
        const auto request = Parse<message::TeamAgreeJoinInRequest>(received);
        message::TeamAgreeJoinInReply reply;
        reply.set_isagree(request.isagree());
        // Joining puts the player in the inviter's team, so the inviter is organiser here and the
        // player is not, unlike in TeamInfoReply. A declined invitation returns isagree false and
        // no members.
        if (request.isagree()) {
            *reply.add_playerinfos() = Member(request.fromplayeruid(), "Inviter", true);
            *reply.add_playerinfos() = Member(self(received), kSampleOwnTeam[0], false);
        }
        return std::vector{Answer::Of(ids::TeamAgreeJoinInReply, reply)};
    });
    // The request's content is not read: ready and not ready get the same empty reply.
    Handle(ids::TeamPlayerReadyRequest, [](const Received&) {
        return std::vector{Answer::Of(ids::TeamPlayerReadyReply, message::TeamPlayerReadyReply())};
    });
    Handle(ids::TeamPlayerLeaveRequest, [](const Received&) {
        return std::vector{Answer::Of(ids::TeamPlayerLeaveReply, message::TeamPlayerLeaveReply())};
    });
    Handle(ids::TeamKickOutRequest, [](const Received& received) {
        message::TeamPlayerBeKickOut kicked;
        // The id is echoed without checking that it belongs to a member.
        kicked.set_playerid(Parse<message::TeamKickOutRequest>(received).playerid());
        return std::vector{Answer::Of(ids::TeamPlayerBeKickOut, kicked)};
    });
    Handle(ids::TeamChangeMasterRequest, [](const Received& received) {
        message::TeamChangeMasterBroadcast broadcast;
        broadcast.set_newroommasterplayuid(Parse<message::TeamChangeMasterRequest>(received).targetplayuid());
        return std::vector{Answer::Of(ids::TeamChangeMasterBroadcast, broadcast)};
    });
}

}  // namespace kestrow::testing
