// The scripted other side of the hall for the server program's runs (HallScripts.h).
#include "tests/peers/hall/HallScripts.h"

#include <mutex>
#include <utility>

#include "Activity.pb.h"
#include "Battle.pb.h"
#include "Friend.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "Team.pb.h"
#include "tests/peers/SamplePlayers.h"
#include "tests/peers/hall/HallTestServer.h"

namespace kestrow::testing {

namespace {

namespace ids = protocol::ids;
using std::chrono::milliseconds;
using Step = HallScript::Step;

message::FriendInfo Friend(std::int64_t uid, const char* name, bool online) {
    message::FriendInfo info;
    info.set_playeruid(uid);
    info.set_name(name);
    info.set_level(7);
    info.set_isonline(online);
    info.set_avatarid(2);
    return info;
}

message::TeamPlayerInfo Member(std::int64_t uid, const char* name, bool organiser) {
    message::TeamPlayerInfo info;
    info.set_playerid(uid);
    info.set_name(name);
    info.set_professionid(1);
    info.set_isorganiser(organiser);
    info.set_isonline(true);
    info.set_isjoin(true);
    return info;
}

// The friends' side while the player is on the friends screen: a friend comes online, another
// player asks to be a friend, and the player the search found agrees to the player's request.
std::vector<Step> FriendVisitor(milliseconds beat) {
    std::vector<Step> steps;
    steps.push_back({"friend 2002 online", 0, 3 * beat, [](HallTestServer& server, std::int64_t) {
                         message::FriendStateUpdate push;
                         *push.mutable_friend_() = Friend(HallScript::kFriendOnline, "Cid", true);
                         server.Push(ids::FriendStateUpdate, push);
                     }});
    steps.push_back({"friend request from 2302", 0, beat, [](HallTestServer& server, std::int64_t) {
                         message::OtherRequestAddFriend push;
                         *push.mutable_friend_() = Friend(HallScript::kRequester, "Ysolde", true);
                         server.Push(ids::OtherRequestAddFriend, push);
                     }});
    steps.push_back(
        {"2301 agreed to be a friend", ids::AddFriendRequest, beat, [](HallTestServer& server, std::int64_t) {
             message::OtherAgreeAddFriend push;
             *push.mutable_newfriend() = Friend(HallScript::kSearched, "Gil", true);
             server.Push(ids::OtherAgreeAddFriend, push);
         }});
    return steps;
}

// The season's and the missions' news while the player is on the missions screen, after a paid
// refresh: the level missions and the star chests change, the season is calculated, a purchase
// made elsewhere pays its gains, and a battle server goes down.
std::vector<Step> SeasonNews(milliseconds beat) {
    std::vector<Step> steps;
    steps.push_back({"level missions pushed", ids::DailyMissionBuyRefreshReq, beat,
                     [](HallTestServer& server, std::int64_t) { server.PushLevelMissions(); }});
    steps.push_back({"star chests pushed", 0, beat,
                     [](HallTestServer& server, std::int64_t) { server.PushStarRewards(); }});
    steps.push_back({"season calculated", 0, beat,
                     [](HallTestServer& server, std::int64_t) { server.PushSeasonCalculated(); }});
    steps.push_back({"purchase gains pushed", 0, beat, [](HallTestServer& server, std::int64_t) {
                         message::GainModel funds;
                         funds.set_gainstype(message::Const::CURRENCY);
                         funds.set_smalltype(1);
                         funds.set_amount(50);
                         server.PushGains(message::Const::PURCHASE, {funds});
                     }});
    steps.push_back({"battle server list changed", 0, beat,
                     [](HallTestServer& server, std::int64_t) { server.PushServerListChange(); }});
    return steps;
}

// Another player's team: the leader invites the player a while after it came in; once the player
// joined and is ready, a third player joins, readies, changes hero, goes offline and is kicked out,
// and the lead passes to the player; the friend the player then invites refuses, the old leader
// leaves and the team is dismissed.
std::vector<Step> TeamVisitor(milliseconds beat) {
    std::vector<Step> steps;
    steps.push_back({"team invite from 2002", 0, 3 * beat, [](HallTestServer& server, std::int64_t) {
                         message::TeamBeInvited push;
                         *push.mutable_fromplayerinfo() =
                             Member(HallScript::kInviter, kSampleOwnTeam[1], true);
                         server.Push(ids::TeamBeInvited, push);
                     }});
    steps.push_back(
        {"2003 joined the team", ids::TeamPlayerReadyRequest, beat, [](HallTestServer& server, std::int64_t) {
             message::TeamOtherAgreeJoinIn push;
             *push.mutable_playerinfo() = Member(HallScript::kThird, kSampleOwnTeam[2], false);
             *push.mutable_organiserinfo() = Member(HallScript::kInviter, kSampleOwnTeam[1], true);
             server.Push(ids::TeamOtherAgreeJoinIn, push);
         }});
    steps.push_back({"2003 ready", 0, beat, [](HallTestServer& server, std::int64_t) {
                         message::TeamOtherReady push;
                         push.set_playerid(HallScript::kThird);
                         push.set_isready(true);
                         server.Push(ids::TeamOtherReady, push);
                     }});
    steps.push_back({"2003 changed hero", 0, beat, [](HallTestServer& server, std::int64_t) {
                         message::TeamPlayerInfoUpdate push;
                         *push.mutable_playerinfo() = Member(HallScript::kThird, kSampleOwnTeam[2], false);
                         push.mutable_playerinfo()->set_professionid(2);
                         push.mutable_playerinfo()->set_isready(true);
                         server.Push(ids::TeamPlayerInfoUpdate, push);
                     }});
    steps.push_back({"2003 offline", 0, beat, [](HallTestServer& server, std::int64_t) {
                         message::TeamMemberStateChangeBroadcast push;
                         push.set_playeruid(HallScript::kThird);
                         push.set_isonline(false);
                         server.Push(ids::TeamMemberStateChangeBroadcast, push);
                     }});
    steps.push_back({"2003 kicked out", 0, beat, [](HallTestServer& server, std::int64_t) {
                         message::TeamPlayerBeKickOut push;
                         push.set_playerid(HallScript::kThird);
                         server.Push(ids::TeamPlayerBeKickOut, push);
                     }});
    steps.push_back(
        {"the lead passed to the player", 0, beat, [](HallTestServer& server, std::int64_t player) {
             message::TeamChangeMasterBroadcast push;
             push.set_newroommasterplayuid(player);
             server.Push(ids::TeamChangeMasterBroadcast, push);
         }});
    steps.push_back({"the invited friend refused", ids::TeamInviteRequest, beat,
                     [](HallTestServer& server, std::int64_t) {
                         std::int64_t invited = 0;
                         for (const auto& received : server.peer().ReceivedMessages()) {
                             if (received.msgType == ids::TeamInviteRequest) {
                                 invited = Parse<message::TeamInviteRequest>(received).targetuid();
                             }
                         }
                         message::TeamRefuseJoinInPushBroadcast push;
                         push.set_playeruid(invited);
                         server.Push(ids::TeamRefuseJoinInPushBroadcast, push);
                     }});
    steps.push_back({"2002 left the team", 0, beat, [](HallTestServer& server, std::int64_t player) {
                         message::TeamOtherLeave push;
                         push.set_playerid(HallScript::kInviter);
                         push.set_neworganiserid(player);
                         server.Push(ids::TeamOtherLeave, push);
                     }});
    steps.push_back({"the team dismissed", 0, beat, [](HallTestServer& server, std::int64_t) {
                         server.Push(ids::TeamDismiss, message::TeamDismiss());
                     }});
    return steps;
}

// The gateway drops the player's link a while after it came in, and goes on listening: the client
// comes back with a session resumption.
std::vector<Step> LinkDrop(milliseconds beat) {
    std::vector<Step> steps;
    steps.push_back({"gateway link dropped", 0, beat * 5 / 2,
                     [](HallTestServer& server, std::int64_t player) { server.Drop(player); }});
    return steps;
}

// The server puts the player out a while after it came in: the client closes its links, and the
// box's OK quits it.
std::vector<Step> KickOut(milliseconds beat) {
    std::vector<Step> steps;
    steps.push_back({"player kicked out", 0, 3 * beat,
                     [](HallTestServer& server, std::int64_t player) { server.KickOut(player); }});
    return steps;
}

bool Scripted(std::string_view name) {
    return name == "friend-visitor" || name == "season-news" || name == "team-visitor" ||
           name == "match-held" || name == "link-drop" || name == "actions" || name == "kicked";
}

constexpr std::int64_t kADay = 86'400'000;

// What the hall's own actions need of the account: a hero at its top level with exp left to
// exchange and one whose level-up the player's rank allows, stars past the first chest, a time
// mission a minute from its end, an event whose phase ends in seconds, and fragments enough for
// the stock the player does not own.
void AddActionNeeds(message::SyncInfoReply& snapshot) {
    auto* player = snapshot.mutable_playerinfo();
    player->set_player_level(5);
    player->set_mission_star(21);
    for (auto& profession : *snapshot.mutable_professioninfo()) {
        if (profession.professionid() == 1) {
            profession.set_professionlevel(4);
            profession.set_exp_value(120);
        } else {
            profession.set_professionlevel(1);
            profession.set_exp_value(100);
        }
    }
    for (auto& mission : *snapshot.mutable_dailymissions()->mutable_missions()) {
        if (mission.missionid() == HallScript::kTimeMission) {
            mission.set_count(29);
        }
    }
    snapshot.mutable_deatheliminationwarinfo()->set_activitybreakremaintime(5000);
    for (auto& item : *snapshot.mutable_iteminfos()) {
        if (item.itemid() == HallTestServer::kStockFragment) {
            item.set_itemnum(24);
        }
    }
}

}  // namespace

int HallTestServer::ReceivedCount(int msgType) const {
    std::lock_guard guard(m_lock);
    const auto found = m_ids.in.find(msgType);
    return found != m_ids.in.end() ? found->second : 0;
}

std::int64_t HallTestServer::LastPlayer() const {
    std::lock_guard guard(m_lock);
    return m_lastPlayer;
}

void HallTestServer::PushServerListChange() {
    message::PlayerLoginReply servers;
    AddBattleServers(servers);
    message::GameNotifyClientBattleServerListStateChanged push;
    *push.mutable_battleserver() = servers.battleserverlist();
    if (push.battleserver_size() > 0) {
        push.mutable_battleserver(push.battleserver_size() - 1)->set_isavailable(false);
    }
    Push(ids::GameNotifyClientBattleServerListStateChanged, push);
}

std::optional<message::SyncInfoReply> HallScript::Snapshot(std::string_view name) {
    if (!Scripted(name)) {
        return std::nullopt;
    }
    // The sample account of the press tours.
    message::SyncInfoReply snapshot = HallTestServer::SnapshotFixture();
    HallTestServer::AddSpareGuns(snapshot);
    if (name == "actions") {
        AddActionNeeds(snapshot);
    }
    return snapshot;
}

HallScript HallScript::ForSnapshot(std::string_view name, std::chrono::milliseconds beat) {
    HallScript script;
    if (name == "friend-visitor") {
        script.m_steps = FriendVisitor(beat);
    } else if (name == "season-news") {
        script.m_steps = SeasonNews(beat);
    } else if (name == "team-visitor") {
        script.m_steps = TeamVisitor(beat);
        // The inviter's team as the invitation named it.
        script.m_setUp = [](HallTestServer& server) {
            server.Handle(ids::TeamAgreeJoinInRequest, [&server](const HallTestServer::Received& received) {
                const auto request = Parse<message::TeamAgreeJoinInRequest>(received);
                message::TeamAgreeJoinInReply reply;
                reply.set_isagree(request.isagree());
                if (request.isagree()) {
                    *reply.add_playerinfos() = Member(kInviter, kSampleOwnTeam[1], true);
                    *reply.add_playerinfos() = Member(server.PlayerOf(received), kSampleOwnTeam[0], false);
                }
                return std::vector{HallTestServer::Answer::Of(ids::TeamAgreeJoinInReply, reply)};
            });
        };
    } else if (name == "match-held") {
        script.m_setUp = [](HallTestServer& server) { server.HoldMatches(true); };
    } else if (name == "actions") {
        // The event's next phase: its break, which ends in days.
        script.m_setUp = [](HallTestServer& server) {
            server.Handle(ids::GetDeathEliminationWarInfoRequest, [](const HallTestServer::Received&) {
                message::GetDeathEliminationWarInfoReply reply =
                    Snapshot("actions")->deatheliminationwarinfo();
                reply.set_activitystate(0);
                reply.set_activitybreakremaintime(2 * kADay);
                reply.set_activityendremaintime(3 * kADay);
                return std::vector{HallTestServer::Answer::Of(ids::GetDeathEliminationWarInfoReply, reply)};
            });
        };
    } else if (name == "rejoin-refused") {
        // The battle given up (4031) is gone from the player's later snapshots.
        script.m_setUp = [](HallTestServer& server) {
            server.Handle(ids::PlayerExitBattle, [&server](const HallTestServer::Received&) {
                server.LeaveOutOfLaterSnapshots({"battleStartInfoPush"});
                return std::vector<HallTestServer::Answer>{};
            });
        };
    } else if (name == "kicked") {
        script.m_steps = KickOut(beat);
    } else if (name == "link-drop") {
        script.m_steps = LinkDrop(beat);
    }
    return script;
}

void HallScript::SetUp(HallTestServer& server) const {
    if (m_setUp) {
        m_setUp(server);
    }
}

std::optional<std::string> HallScript::Tick(HallTestServer& server) {
    if (Done()) {
        return std::nullopt;
    }
    const auto now = std::chrono::steady_clock::now();
    const Step& step = m_steps[m_next];
    if (!m_armedAt) {
        const auto first = server.FirstSnapshotAt();
        if (!first) {
            return std::nullopt;
        }
        // The first step counts the requests from the start, however late the first tick comes.
        m_armedAt = *first;
        m_requestsAtArming = 0;
        m_requestAt.reset();
    }
    if (!m_requestAt) {
        if (step.afterRequest == 0) {
            m_requestAt = m_armedAt;
        } else if (server.ReceivedCount(step.afterRequest) > m_requestsAtArming) {
            m_requestAt = now;
        } else {
            return std::nullopt;
        }
    }
    if (now - *m_requestAt < step.after) {
        return std::nullopt;
    }
    step.act(server, server.LastPlayer());
    ++m_next;
    m_armedAt = now;
    m_requestsAtArming =
        Done() || m_steps[m_next].afterRequest == 0 ? 0 : server.ReceivedCount(m_steps[m_next].afterRequest);
    m_requestAt.reset();
    if (!Done() && m_steps[m_next].afterRequest == 0) {
        m_requestAt = now;
    }
    return step.told;
}

}  // namespace kestrow::testing
