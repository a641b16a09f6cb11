/*
 * Plays the hall's server side for tests over a loopback peer: a request type gets a handler, and
 * the handler returns the messages to send back. Requests pass through Handle, which writes them
 * and their answers to the tallies and the optional transcript, then wakes tests waiting on a
 * request id. Login handlers pick a stable player id and name the gateways; ServeGateway then ties
 * the connection to that player and serves a snapshot adjusted for them. Handlers and test threads
 * share the bookkeeping under m_lock, which is held for short blocks, not while a handler builds
 * its whole answer.
 */
#include "tests/peers/hall/HallTestServer.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <string_view>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "Avatar.pb.h"
#include "Battle.pb.h"
#include "CSP_Heartbeat.pb.h"
#include "CSP_ReconnectGateWay.pb.h"
#include "KickOutPlayerReply.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "Player.pb.h"
#include "SCP_GatewayHeartbeat.pb.h"
#include "SCP_ReconnectGateWay.pb.h"
#include "common/Const.pb.h"
#include "protocol/hall/SessionRequests.h"
#include "tests/net/support/UdpEchoPeer.h"
#include "tests/peers/SamplePlayers.h"
#include "tests/peers/hall/HallScripts.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/PngBytes.h"

namespace kestrow::testing {

namespace {
using protocol::ids::AccountLoginReply;
using protocol::ids::AccountLoginRequest;
using protocol::ids::CSP_AccountBinding;
using protocol::ids::SCP_AccountBinding;

// A tag text as one word of the tally: '%', ':' and bytes outside '!'..'~' percent-encoded.
std::string TagTallyWord(std::string_view text) {
    std::string word;
    for (const char c : text) {
        // Goes through unsigned char because a plain char may be negative, which would spoil both
        // the range test and the two table lookups. A space is 0x20, so it becomes '2' and '0'
        // from the high and low half: "a b%" turns into "a%20b%25".
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte > '~' || c == '%' || c == ':') {
            constexpr char kHex[] = "0123456789ABCDEF";
            word += '%';
            word += kHex[byte >> 4];
            word += kHex[byte & 0xF];
        } else {
            word += c;
        }
    }
    return word;
}

// The tally's key of a tag (HallTestServer::TagCounts).
std::string TagTallyKey(const message::ClientActionTag& tag) {
    const auto type = tag.actiontype();
    std::string key = message::Const::ClientActionTagType_Name(type);
    // Protobuf gives an empty name for a value the enum does not define, so such a tag is counted
    // under its number instead of sharing an empty key.
    if (key.empty()) {
        key = std::to_string(static_cast<int>(type));
    }
    // Only client_state tags are split further, by two fields of their JSON. With category "net"
    // and stage "lost in" the key is "client_state:net:lost%20in"; the escaping keeps ':' free to
    // act as the separator.
    if (type != message::Const::client_state) {
        return key;
    }
    // The false argument turns off exceptions: malformed JSON yields a discarded value, which is
    // not an object, so the tag falls back to the plain type key.
    const auto record = nlohmann::json::parse(tag.extra(), nullptr, false);
    if (!record.is_object()) {
        return key;
    }
    // A field that is absent or not a string reads as empty, so the key keeps its two colons, as
    // in "client_state::".
    const auto text = [&record](const char* field) {
        const auto found = record.find(field);
        return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    return key + ':' + TagTallyWord(text("category")) + ':' + TagTallyWord(text("stage"));
}

// Picks the messages of one type out of the peer's own log of what arrived, in the order of that
// log, and decodes them. The log does not depend on how a request was answered, so refused and
// ignored requests are found too.
template <class T>
std::vector<T> RequestsOf(const LoopbackPeer& peer, int msgType) {
    std::vector<T> out;
    for (const auto& received : peer.ReceivedMessages()) {
        if (received.msgType == msgType) {
            out.push_back(Parse<T>(received));
        }
    }
    return out;
}

std::vector<HallTestServer::Answer> LoginReply(const message::AccountLoginReply& reply) {
    return {HallTestServer::Answer::Of(AccountLoginReply, reply)};
}
}  // namespace

// Starts with logins and bindings accepted, so a test calls a Refuse, Redirect or Ignore method
// only to change that. Requests without a handler are stored, noted and answered with nothing.
HallTestServer::HallTestServer() {
    m_peer.KeepEveryClient();
    m_peer.HandleUnknown([this](const Received& received) {
        {
            std::lock_guard guard(m_lock);
            m_unhandled.push_back(received);
        }
        Note("unhandled", received.msgType, received.requestId);
        // Marks the id even though nothing is answered, so WaitForNoted also ends for requests
        // that have no handler.
        Handled(received.requestId);
        return std::vector<Answer>{};
    });
    AcceptLogins();
    AcceptBindings();
}

// Wraps the handler so that bookkeeping is the same for all request types: "in" is noted first,
// then the handler runs, then one "out" per answer. m_lock is not held while the handler runs,
// which lets handlers take it themselves.
void HallTestServer::Handle(int requestType, Handler handler) {
    m_peer.Handle(requestType, [this, handler = std::move(handler)](const Received& received) {
        Note("in", received.msgType, received.requestId);
        auto answers = handler(received);
        for (const Answer& answer : answers) {
            Note("out", answer.msgType, received.requestId);
        }
        // Comes after the "out" notes, so a test released by WaitForNoted finds the whole exchange
        // in the transcript and counts. The answers have not yet been returned to the peer at this
        // point, so the wake-up does not mean that they were sent.
        Handled(received.requestId);
        return answers;
    });
}

// Sends a message that answers no request, hence request id 0 in the transcript. It is noted
// before it is sent, so its row precedes those of requests the client makes in response.
void HallTestServer::Push(int msgType, const google::protobuf::Message& body) {
    Note("out", msgType, 0);
    m_peer.Push(msgType, body);
}

void HallTestServer::PushReddot(message::Const::ReddotType type, int count) {
    message::ReddotReply push;
    push.set_type(type);
    push.set_count(count);
    Push(protocol::ids::ReddotReply, push);
}

std::optional<std::chrono::steady_clock::time_point> HallTestServer::FirstSnapshotAt() const {
    std::lock_guard guard(m_lock);
    return m_firstSnapshotAt;
}

void HallTestServer::PushGains(message::Const::GainModelPushType type,
                               const std::vector<message::GainModel>& gains) {
    message::GainModelPush push;
    push.set_type(type);
    for (const auto& gain : gains) {
        *push.add_gains() = gain;
    }
    Push(protocol::ids::GainModelPush, push);
}

// Starts a transcript, emptying a file already at that path. Rows begin with the next Note;
// earlier traffic is not written afterwards. If the file cannot be opened, false is returned and a
// transcript already running carries on.
bool HallTestServer::WriteTranscript(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    std::lock_guard guard(m_lock);
    m_transcript.reset(file);
    return true;
}

std::vector<HallTestServer::Received> HallTestServer::Unhandled() const {
    std::lock_guard guard(m_lock);
    return m_unhandled;
}

void HallTestServer::SetTranscriptClock(std::function<double()> now) {
    std::lock_guard guard(m_lock);
    m_transcriptClock = std::move(now);
}

// Adds one message to the counts and, when a transcript is open, writes a tab-separated row of
// seconds, direction, type name, type number and request id. It locks m_lock itself, so callers
// must not hold it.
void HallTestServer::Note(std::string_view direction, int msgType, int requestId) {
    if (direction == "out") {
        ++m_sent;
    }
    // The clock is copied under the lock but called outside it, so a test's clock may itself use
    // this server without blocking on m_lock. The time is taken before the second lock, so rows
    // written by different threads can be slightly out of time order.
    std::function<double()> clock;
    {
        std::lock_guard guard(m_lock);
        clock = m_transcriptClock;
    }
    const double seconds =
        clock ? clock() : std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
    const std::string name =
        protocol::ids::MsgTypeEnumProto_Name(static_cast<protocol::ids::MsgTypeEnumProto>(msgType));
    std::lock_guard guard(m_lock);
    // Anything other than "out" counts as incoming, so "unhandled" messages are part of the in
    // counts.
    ++(direction == "out" ? m_ids.out : m_ids.in)[msgType];
    if (m_transcript) {
        // A string_view need not end in a null character, so the direction is printed with an
        // explicit length. A type number the enum does not know prints "?" as its name, with the
        // number still in its own column.
        std::fprintf(m_transcript.get(), "%.3f\t%.*s\t%s\t%d\t%d\n", seconds,
                     static_cast<int>(direction.size()), direction.data(), name.empty() ? "?" : name.c_str(),
                     msgType, requestId);
        // Flushed row by row, so the file can be read while the server runs and keeps its rows if
        // the test process dies.
        std::fflush(m_transcript.get());
    }
}

std::string HallTestServer::IdCounts() const {
    std::lock_guard guard(m_lock);
    return m_ids.Format();
}

std::map<std::string, int> HallTestServer::TagCounts() const {
    std::lock_guard guard(m_lock);
    return m_tagKinds;
}

// Formats the counts on one line in key order, each as key, 'x' and count: two exception tags give
// "tags exceptionx2". With no tags the line is "tags -", so it never ends in an empty list. It
// works on the copy from TagCounts and needs no lock.
std::string HallTestServer::TagTally() const {
    std::string text = "tags";
    for (const auto& [key, count] : TagCounts()) {
        text += ' ' + key + 'x' + std::to_string(count);
    }
    return text == "tags" ? "tags -" : text;
}

void HallTestServer::Handled(int requestId) {
    std::lock_guard guard(m_lock);
    m_noted.insert(requestId);
    m_notedChanged.notify_all();
}

// Waits until a request with this id has been through its handler, or returns false at the
// timeout. Ids stay in the set, so a request handled before the call counts at once. The set holds
// bare ids without their connection, so equal ids from two clients are not told apart.
bool HallTestServer::WaitForNoted(int requestId, std::chrono::milliseconds timeout) {
    std::unique_lock guard(m_lock);
    return m_notedChanged.wait_for(guard, timeout, [&] { return m_noted.contains(requestId); });
}

HallTestServer::~HallTestServer() = default;

// Builds the standard player that the other named snapshots start from. Changing a value here
// therefore changes those variants and the handlers ServeGateway seeds by default.
message::SyncInfoReply HallTestServer::SnapshotFixture() {
    message::SyncInfoReply snapshot;
    auto* player = snapshot.mutable_playerinfo();
    player->set_playername(kSampleOwnTeam[0]);
    player->set_player_level(3);
    player->set_exp_value(40);
    player->set_fund(1200);
    player->set_diamond(80);
    player->set_medal(35);
    player->set_eventticket(4);
    player->set_partexp(250);
    player->set_mission_star(6);
    player->set_changenametimes(1);  // named once: the hall opens on home
    snapshot.mutable_battlebuildinfo()->set_professionid(1);
    for (int avatar : {5, 2, 9}) {
        snapshot.mutable_avatarinfo()->add_id(avatar);
    }
    // The selected avatar is one of the three ids added above; keep it so when changing the list.
    snapshot.mutable_avatarinfo()->set_selectedid(9);
    auto* chest = snapshot.add_receivedplayerlevelchests();
    chest->set_playerlevelid(2);
    chest->add_receivedchestindex(0);
    // Every single part the owners read without testing its presence.
    snapshot.mutable_shoprefresh();
    // Calling a mutable accessor is enough to mark a submessage as present, even if nothing in it
    // is set.
    snapshot.mutable_seasoninfo();
    snapshot.mutable_accessories();
    snapshot.mutable_dailymissions();
    snapshot.mutable_deatheliminationwarinfo();
    snapshot.mutable_sevendaysbonusinfo();
    snapshot.mutable_loginbonusinfo();
    AddSocialFixture(snapshot);
    snapshot.mutable_mainlinemissioninfo();
    snapshot.mutable_metallimit()->set_curmetalquota(500);
    FillMissionSnapshot(snapshot);
    // The sample tutorial's segments, all finished: the fixture's player is past the tutorial.
    for (const std::int32_t id : {0, 2}) {
        auto* segment = snapshot.add_segmentinfo();
        segment->set_id(id);
        segment->add_stepid(protocol::hall::kFinishedStep);
    }
    AddArsenalFixture(snapshot);
    FillShopFixture(snapshot);
    FillActivityFixture(snapshot);
    return snapshot;
}

// Maps a name to a snapshot, or to nullopt if nobody knows it. Names tested before
// HallScript::Snapshot win over a script of the same name, while a script named "bare" would win
// over the branch below it. Several names share one snapshot, so the name alone can carry a
// difference that lies outside the snapshot.
std::optional<message::SyncInfoReply> HallTestServer::NamedSnapshot(std::string_view name) {
    if (name == "hall") {
        return SnapshotFixture();
    }
    if (name == "in-team" || name == "join-refused") {
        return SnapshotFixture();
    }
    if (name == "polls-due") {
        return PollsDueSnapshot();
    }
    if (name == "shop-due") {
        message::SyncInfoReply snapshot = SnapshotFixture();
        auto* due = snapshot.mutable_shoprefresh()->add_shopinfos();
        due->set_shopid(kDueShop);
        due->add_goodsinfos()->set_goodsid(201);
        due->set_nextrefeshtime(0);
        return snapshot;
    }
    if (name == "spare-guns") {
        message::SyncInfoReply snapshot = SnapshotFixture();
        AddSpareGuns(snapshot);
        return snapshot;
    }
    if (name == "short-funds") {
        message::SyncInfoReply snapshot = SnapshotFixture();
        // Lowers the fixture's funds from 1200 to 20 and leaves all other values alone.
        snapshot.mutable_playerinfo()->set_fund(20);
        return snapshot;
    }
    if (name == "new-account") {
        message::SyncInfoReply snapshot = SnapshotFixture();
        snapshot.clear_battlebuildinfo();
        snapshot.clear_professioninfo();
        return snapshot;
    }
    if (name == "event-ending") {
        message::SyncInfoReply snapshot = SnapshotFixture();
        EndActivitySoon(snapshot);
        return snapshot;
    }
    if (name == "first-steps") {
        return FirstStepsSnapshot();
    }
    if (name == "season-end") {
        return SeasonEndSnapshot();
    }
    if (name == "pending-match" || name == "rejoin-refused") {
        return PendingMatchSnapshot();
    }
    if (auto scripted = HallScript::Snapshot(name)) {
        return scripted;
    }
    // Sets the player's name and level and nothing else, so the parts that the fixture fills are
    // absent here.
    if (name == "bare") {
        message::SyncInfoReply snapshot;
        snapshot.mutable_playerinfo()->set_playername(kSampleOwnTeam[0]);
        snapshot.mutable_playerinfo()->set_player_level(1);
        return snapshot;
    }
    return std::nullopt;
}

// Clears one top-level field, looked up by its name in the proto definition. The result tells
// whether such a field exists, not whether it was set: clearing an absent part still returns true.
bool HallTestServer::LeaveOut(message::SyncInfoReply& snapshot, std::string_view part) {
    const auto* field = snapshot.GetDescriptor()->FindFieldByName(std::string(part));
    if (field == nullptr) {
        return false;
    }
    snapshot.GetReflection()->ClearField(&snapshot, field);
    return true;
}

// Reads "name", "name:without=a,b" or "name:later-without=a,b". For
// "hall:without=shoprefresh,seasoninfo" the name is "hall", the kind "without", and the loop
// clears the two parts in turn. An unknown name, kind or part makes the whole form nullopt.
std::optional<HallTestServer::SnapshotForm> HallTestServer::ParseSnapshotForm(std::string_view form) {
    const std::size_t colon = form.find(':');
    SnapshotForm parsed;
    // Without a colon the length is npos, and substr then takes the whole form as the name.
    parsed.name = std::string(form.substr(0, colon));
    auto named = NamedSnapshot(parsed.name);
    if (!named) {
        return std::nullopt;
    }
    parsed.snapshot = std::move(*named);
    if (colon == std::string_view::npos) {
        return parsed;
    }
    const std::string_view rest = form.substr(colon + 1);
    const std::size_t equals = rest.find('=');
    const std::string_view kind = rest.substr(0, equals);
    if (equals == std::string_view::npos || (kind != "without" && kind != "later-without")) {
        return std::nullopt;
    }
    std::string_view parts = rest.substr(equals + 1);
    // An empty list is accepted and leaves nothing out, and so is a trailing comma, since the loop
    // ends when no text remains. An empty part before a comma is looked up as a field name, and
    // the form is rejected.
    while (!parts.empty()) {
        const std::size_t comma = parts.find(',');
        const std::string_view part = parts.substr(0, comma);
        parts = comma == std::string_view::npos ? std::string_view{} : parts.substr(comma + 1);
        // The part is tried on an empty message first, so a misspelt name is also rejected for
        // "later-without", where nothing is cleared yet. ServeGateway ignores LeaveOut's result,
        // so this is where a bad name shows.
        message::SyncInfoReply probe;
        if (!LeaveOut(probe, part)) {
            return std::nullopt;
        }
        if (kind == "without") {
            LeaveOut(parsed.snapshot, part);
        } else {
            // Only collected here; the parts take effect once they are passed to
            // LeaveOutOfLaterSnapshots.
            parsed.laterLeftOut.emplace_back(part);
        }
    }
    return parsed;
}

// Replaces the list instead of adding to it. A player's first snapshot stays whole; the list
// applies from the second one on and is read at each request, so it can be changed between
// snapshots.
void HallTestServer::LeaveOutOfLaterSnapshots(std::vector<std::string> parts) {
    std::lock_guard guard(m_lock);
    m_laterLeftOut = std::move(parts);
}

// Installs the handlers a client needs after account login. Without a snapshot, SnapshotFixture is
// used throughout. Stateful parts are seeded from the same snapshot that is sent, so their answers
// start from what the client was told.
void HallTestServer::ServeGateway(std::optional<message::SyncInfoReply> snapshot) {
    namespace ids = protocol::ids;
    Handle(ids::PlayerLoginRequest, [this](const Received& received) {
        const auto request = Parse<message::PlayerLoginRequest>(received);
        {
            std::lock_guard guard(m_lock);
            m_lastPlayer = request.playeruid();
            // Ties the connection to its player; PlayerOf, SessionOf and the calls that target one
            // player depend on this entry. A new login on the same connection overwrites it.
            m_sessionPlayers[received.client] = request.playeruid();
        }
        message::PlayerLoginReply reply;
        reply.set_playeruid(request.playeruid());
        reply.set_servertime(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count());
        AddBattleServers(reply);
        return std::vector{Answer::Of(ids::PlayerLoginReply, reply)};
    });
    Handle(ids::CSP_Heartbeat, [](const Received&) {
        return std::vector{Answer::Of(ids::SCP_GatewayHeartbeat, message::SCP_GatewayHeartbeat())};
    });
    Handle(ids::SyncInfoRequest,
           [this, reply = snapshot.value_or(SnapshotFixture())](const Received& received) {
               // Works on a copy, so what is changed for one player or one request does not leak
               // into the next answer.
               message::SyncInfoReply answer = reply;
               // The record is the session's own player's.
               if (answer.has_playerinfo() && answer.playerinfo().playeruid() == 0) {
                   answer.mutable_playerinfo()->set_playeruid(PlayerOf(received));
               }
               std::vector<std::string> leftOut;
               const std::int64_t player = PlayerOf(received);
               bool first = false;
               {
                   std::lock_guard guard(m_lock);
                   // Counts per player, not per connection, so a player who reconnects and asks
                   // again gets a later snapshot. m_firstSnapshotAt, in contrast, is set once for
                   // the whole server, by whichever player comes first.
                   first = m_snapshotsServed[player]++ == 0;
                   if (!first) {
                       leftOut = m_laterLeftOut;
                   }
                   if (!m_firstSnapshotAt) {
                       m_firstSnapshotAt = std::chrono::steady_clock::now();
                   }
               }
               if (first && m_endSeasonAtLogin) {
                   // Told as the player comes in (right after its first snapshot), so the season's
                   // end is known by the time its hall shows.
                   message::ReddotReply seasonEnd;
                   seasonEnd.set_type(message::Const::REDDOT_TYPE_SEASON_END);
                   seasonEnd.set_count(1);
                   Note("out", ids::ReddotReply, 0);
                   m_peer.PushTo(received.client, ids::ReddotReply, seasonEnd);
               }
               ApplyTutorial(player, answer);
               ApplyBattleResults(player, answer);
               ApplyAccount(player, answer);
               // Must stay after the Apply calls: they work on the same answer and could otherwise
               // put back a part that was meant to be missing.
               for (const std::string& part : leftOut) {
                   LeaveOut(answer, part);
               }
               return std::vector{Answer::Of(ids::SyncInfoReply, answer)};
           });
    m_servedAccount = snapshot.value_or(SnapshotFixture()).playerinfo();
    m_servedAvatar = snapshot.value_or(SnapshotFixture()).avatarinfo().selectedid();
    ServeAccountRequests();
    ServeTeamRequests();
    ServeArsenalRequests(snapshot.value_or(SnapshotFixture()));
    ServeMissionRequests(snapshot.value_or(SnapshotFixture()));
    ServeTutorialRequests(snapshot.value_or(SnapshotFixture()));
    ServeSocialRequests();
    ServeShopRequests(snapshot.value_or(SnapshotFixture()).shoprefresh());
    ServeActivityRequests(snapshot.value_or(SnapshotFixture()));
    ServeMatchRequests();
    // The address reply below names this endpoint; a test that served its own keeps it.
    ServeAnnouncements(SampleAnnouncements());
    Handle(ids::ClientActionTagRequest, [this](const Received& received) {
        const auto request = Parse<message::ClientActionTagRequest>(received);
        // One request may carry several tags, and this total counts tags, not requests. Sending
        // back no answer is intended, yet Handle still notes the request.
        m_actionTags += request.tags_size();
        for (const auto& tag : request.tags()) {
            m_exceptionTags += tag.actiontype() == message::Const::exception ? 1 : 0;
            const std::string key = TagTallyKey(tag);
            std::lock_guard guard(m_lock);
            ++m_tagKinds[key];
        }
        return std::vector<Answer>{};
    });
    Handle(ids::HttpServerUrlRequest, [this](const Received&) {
        message::HttpServerUrlReply reply;
        // Both addresses are looked up when the request arrives, so an order address set after
        // ServeGateway is still used.
        reply.set_activityserverurl(AnnouncementUrl());
        {
            std::lock_guard guard(m_lock);
            reply.set_orderserverurl(m_orderUrl);
        }
        return std::vector{Answer::Of(ids::HttpServerUrlReply, reply)};
    });
    AnswerResumptions(1);
}

void HallTestServer::ServeAccountRequests() {
    namespace ids = protocol::ids;
    ServeRenames();
    Handle(ids::BattleRecordRequest, [](const Received&) {
        message::BattleRecordReply reply;
        auto* record = reply.add_records();
        // The lambda below writes into this same record, adding one team with one player per call.
        // The self flag marks the player as both the own one and the best, so exactly one call
        // should pass true.
        record->set_battletime(1'700'000'000'000);
        // A won battle with a player on each side, the own one its best.
        const auto side = [record](std::int32_t id, std::int32_t kills, std::int32_t result, const char* name,
                                   bool self) {
            auto* team = record->add_teams();
            team->set_teamid(id);
            team->set_killcount(kills);
            team->set_result(result);
            auto* player = team->add_records();
            player->set_playername(name);
            player->set_killnum(kills);
            player->set_deadnum(2);
            player->set_mvp(self);
            player->set_isself(self);
            player->set_avatarid(2);
        };
        side(1, 7, 1, "Loopback", true);
        side(2, 4, -1, "Rival", false);
        return std::vector{Answer::Of(ids::BattleRecordReply, reply)};
    });
    // Echoes the requested build back as the accepted one, without checking it. The avatar
    // selection below does the same with its id.
    Handle(ids::ChangeBattleBuildRequest, [](const Received& received) {
        message::ChangeBattleBuildReply reply;
        *reply.mutable_buildinfo() = Parse<message::ChangeBattleBuildRequest>(received).buildinfo();
        return std::vector{Answer::Of(ids::ChangeBattleBuildReply, reply)};
    });
    Handle(ids::AvatarSelectRequest, [](const Received& received) {
        message::AvatarSelectReply reply;
        reply.set_id(Parse<message::AvatarSelectRequest>(received).id());
        return std::vector{Answer::Of(ids::AvatarSelectReply, reply)};
    });
    Handle(ids::PlayerLevelChestReceiveReq, [this](const Received& received) {
        const auto request = Parse<message::PlayerLevelChestReceiveReq>(received);
        message::PlayerLevelChestReceiveRep reply;
        // Confirms the very chest that was asked for and grants 100 funds, whichever chest it is
        // and however often it is requested.
        reply.mutable_receivedchest()->set_playerlevelid(request.playerlevelid());
        reply.mutable_receivedchest()->add_receivedchestindex(request.chestindex());
        auto* gain = reply.add_gains();
        gain->set_gainstype(message::Const::CURRENCY);
        gain->set_smalltype(1);  // funds
        gain->set_amount(100);
        // Takes the amount from the gain itself, so the sum recorded for the player cannot drift
        // from the sum in the reply.
        KeepFunds(PlayerOf(received), gain->amount());
        return std::vector{Answer::Of(ids::PlayerLevelChestReceiveRep, reply)};
    });
#if KESTROW_DEVELOPER_TOOLS
    // "/refuse" is refused, as a server refuses a command it does not know.
    Handle(ids::CheatRequest, [](const Received& received) {
        message::CheatReply reply;
        if (Parse<message::CheatRequest>(received).cheatcode() == "/refuse") {
            reply.set_result(1);
        }
        return std::vector{Answer::Of(ids::CheatReply, reply)};
    });
#endif
}

void HallTestServer::AnswerResumptions(int responseCode) {
    Handle(protocol::ids::CSP_ReconnectGateWay, [responseCode](const Received&) {
        message::SCP_ReconnectGateWay reply;
        reply.set_responsecode(responseCode);
        return std::vector{Answer::Of(protocol::ids::SCP_ReconnectGateWay, reply)};
    });
}

// Uses the general push, with no target given; the overload with a player id goes to that player's
// connection alone.
void HallTestServer::KickOut() {
    Push(protocol::ids::KickOutPlayerReply, message::KickOutPlayerReply());
}

std::optional<std::uint64_t> HallTestServer::SessionOf(std::int64_t player) const {
    std::lock_guard guard(m_lock);
    // The latest connection the player logged in on.
    std::optional<std::uint64_t> found;
    // Runs to the end without a break so that the last match wins. That is the latest login only
    // while the map iterates in connection order, so the container and the client numbering matter
    // here.
    for (const auto& [client, uid] : m_sessionPlayers) {
        if (uid == player) {
            found = client;
        }
    }
    return found;
}

// Returns false, and notes nothing, if the player has not logged in on a gateway connection.
bool HallTestServer::KickOut(std::int64_t player) {
    const auto client = SessionOf(player);
    if (!client) {
        return false;
    }
    Note("out", protocol::ids::KickOutPlayerReply, 0);
    m_peer.PushTo(*client, protocol::ids::KickOutPlayerReply, message::KickOutPlayerReply());
    return true;
}

// Closes the connection without sending a message first, unlike KickOut. The session entry is not
// removed here, so true means that a login was on record, not that the connection was still open.
bool HallTestServer::Drop(std::int64_t player) {
    const auto client = SessionOf(player);
    if (client) {
        m_peer.CloseClient(*client);
    }
    return client.has_value();
}

// Finds the player behind a request. A connection that has not sent a player login falls back to
// the player who logged in last on any connection. It takes m_lock itself, so handlers call it
// before opening their own locked block.
std::int64_t HallTestServer::PlayerOf(const Received& received) const {
    std::lock_guard guard(m_lock);
    auto it = m_sessionPlayers.find(received.client);
    return it != m_sessionPlayers.end() ? it->second : m_lastPlayer;
}

// Answers with the result code alone and records no session, so SessionOf does not find a player
// refused this way.
void HallTestServer::RefusePlayerLogins(int result) {
    Handle(protocol::ids::PlayerLoginRequest, [result](const Received&) {
        message::PlayerLoginReply reply;
        reply.set_result(result);
        return std::vector{Answer::Of(protocol::ids::PlayerLoginReply, reply)};
    });
}

// Sends the snapshot and the kick as two answers to one request, in that order. The snapshot goes
// out as given: the player id is not filled in, nothing is left out, and neither the served count
// nor the first snapshot time changes.
void HallTestServer::KickOutAfterSnapshot(std::optional<message::SyncInfoReply> snapshot) {
    Handle(protocol::ids::SyncInfoRequest, [reply = snapshot.value_or(SnapshotFixture())](const Received&) {
        return std::vector{Answer::Of(protocol::ids::SyncInfoReply, reply),
                           Answer::Of(protocol::ids::KickOutPlayerReply, message::KickOutPlayerReply())};
    });
}

void HallTestServer::ServeAnnouncements(message::AnnouncementReply reply) {
    // The first call wins, since the HTTP server is started once. A test with its own
    // announcements must therefore call this before ServeGateway, which offers the samples.
    if (m_http) {
        return;
    }
    // Stored before the server starts, because its handler reads this member from another thread.
    m_announcements = std::move(reply);
    m_http = std::make_unique<LoopbackHttpServer>([this](httplib::Server& server) {
        // The base comes from the request: the handler runs on the server's thread, which must
        // not read m_http while the test's thread sets it.
        server.Post("/notice", [this](const httplib::Request& req, httplib::Response& res) {
            ++m_announcementPosts;
            // HTTP posts do not pass through Handle, so both directions are noted by hand, with
            // request id 0. WaitForNoted is not told of them.
            Note("in", protocol::ids::AnnouncementRequest, 0);
            Note("out", protocol::ids::AnnouncementReply, 0);
            const std::string base = "http://" + req.get_header_value("Host") + "/";
            res.set_content(WithServerBase(m_announcements, base).SerializeAsString(),
                            "application/octet-stream");
        });
        server.Get("/notice.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(PngBytes(16, 8, 40, 160, 220), "image/png");
        });
    });
}

std::string HallTestServer::AnnouncementUrl() const {
    return m_http ? m_http->Url("/notice") : std::string();
}

// Gives a test the announcements with addresses filled in, to compare with what a client received.
// Before the server exists the base is empty and the placeholder is just removed.
message::AnnouncementReply HallTestServer::Announcements() const {
    return WithServerBase(m_announcements, m_http ? m_http->Url("/") : std::string());
}

message::AnnouncementReply HallTestServer::WithServerBase(message::AnnouncementReply reply,
                                                          const std::string& base) {
    for (auto& announcement : *reply.mutable_announcements()) {
        std::string content = announcement.content();
        // Replaces each placeholder in the text. The search resumes behind the inserted base, so a
        // base that itself contained the placeholder would not be expanded again and the loop
        // still ends.
        for (auto at = content.find(kServerBase); at != std::string::npos;
             at = content.find(kServerBase, at + base.size())) {
            content.replace(at, kServerBase.size(), base);
        }
        announcement.set_content(content);
    }
    return reply;
}

message::AnnouncementReply HallTestServer::SampleAnnouncements() {
    message::AnnouncementReply announcements;
    auto* first = announcements.add_announcements();
    first->set_id(1);
    first->set_type(message::Const::ACTIVITY);
    first->set_title("Welcome to the loopback hall");
    first->set_content(std::string("<quad _raw=") + std::string(kServerBase) +
                       "notice.png size=48 width=2 /> The loopback hall is open");
    return announcements;
}

// Gives an identity its player id by order of first appearance: the first gets 1001, the second
// 1002, and a repeated login finds its old place and id. The list must only grow at its end, or
// ids would shift.
message::AccountLoginReply HallTestServer::SuccessReply(const message::AccountLoginRequest& request,
                                                        const LoginSuccess& success) {
    // The social id has priority over the plain one. An account that logs in first without and
    // later with a social id is two identities here and gets two player ids.
    const std::string& identity = request.socialuuid().empty() ? request.uuid() : request.socialuuid();
    std::int64_t player = 0;
    {
        std::lock_guard guard(m_lock);
        auto it = std::find(m_players.begin(), m_players.end(), identity);
        if (it == m_players.end()) {
            m_players.push_back(identity);
            it = m_players.end() - 1;
        }
        player = 1001 + (it - m_players.begin());
    }
    message::AccountLoginReply reply;
    reply.set_retcode(success.retCode);
    reply.set_sessionid(success.sessionId);
    reply.set_playeruid(player);
    reply.set_accounttype(request.accounttype());
    // If no gateways are given, the client is sent back to this same server. A list that is given
    // but empty is respected: the reply then names no gateway.
    for (const Endpoint& gateway : success.gateways.value_or(std::vector{Self()})) {
        auto* entry = reply.add_gatewayserver();
        entry->set_ip(gateway.ip);
        entry->set_port(gateway.port);
        entry->set_name("loopback");
    }
    return reply;
}

void HallTestServer::AcceptLogins(LoginSuccess success) {
    Handle(AccountLoginRequest, [this, success](const Received& received) {
        return LoginReply(SuccessReply(Parse<message::AccountLoginRequest>(received), success));
    });
}

// Names another login server and sets neither a session nor a player id, so the client has to log
// in again there.
void HallTestServer::RedirectLogins(Endpoint to) {
    message::AccountLoginReply reply;
    reply.mutable_loginserver()->set_ip(to.ip);
    reply.mutable_loginserver()->set_port(to.port);
    Handle(AccountLoginRequest, [reply](const Received&) { return LoginReply(reply); });
}

void HallTestServer::RefuseLogins(int retCode) {
    message::AccountLoginReply reply;
    reply.set_retcode(retCode);
    Handle(AccountLoginRequest, [reply](const Received&) { return LoginReply(reply); });
}

// The client gets no answer, but the request is still noted and logged, so WaitForLogins and
// WaitForNoted see it. This suits tests of login timeouts.
void HallTestServer::IgnoreLogins() {
    Handle(AccountLoginRequest, [](const Received&) { return std::vector<Answer>{}; });
}

// Echoes the social id and account type back. It does not touch the list of known identities, so
// binding does not carry a player id over to the social id.
void HallTestServer::AcceptBindings() {
    Handle(CSP_AccountBinding, [](const Received& received) {
        const auto request = Parse<message::CSP_AccountBinding>(received);
        message::SCP_AccountBinding reply;
        reply.set_socialuuid(request.socialuuid());
        reply.set_accounttype(request.accounttype());
        return std::vector{Answer::Of(SCP_AccountBinding, reply)};
    });
}

void HallTestServer::RefuseBindings(int resultCode) {
    // Sends a refusal with the code in place of the binding reply type.
    Handle(CSP_AccountBinding,
           [resultCode](const Received&) { return std::vector{Answer::Refusal(resultCode)}; });
}

std::vector<message::AccountLoginRequest> HallTestServer::LoginRequests() const {
    return RequestsOf<message::AccountLoginRequest>(m_peer, AccountLoginRequest);
}

std::vector<message::CSP_AccountBinding> HallTestServer::BindingRequests() const {
    return RequestsOf<message::CSP_AccountBinding>(m_peer, CSP_AccountBinding);
}

// Waits until at least this many logins have arrived, counting from the server's start and
// including refused and ignored ones. A count of 0 returns true at once.
bool HallTestServer::WaitForLogins(std::size_t count, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (LoginRequests().size() < count) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // Wakes on any further message, so the loop counts the logins anew each time. A message
        // that lands between the two reads can be missed by this wait; the 20 ms slice bounds that
        // delay, and also how far the timeout is overrun.
        m_peer.WaitForReceived(m_peer.ReceivedMessages().size() + 1, std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace kestrow::testing
