#pragma once
// The hall's servers on the loopback interface, for the login tests and the run command: a port
// of 127.0.0.1, serving every client that connects side by side (each connection knows its own
// player), that speaks the framed envelope with the project's codec and answers each request
// kind by the handler in its table (message id → handler). It starts as an account server that
// accepts every login; tests script it into redirects, refusals, binding replies or silence, and
// add the handlers of further request kinds (the gateway's) with `Handle`.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "AccountLoginReply.pb.h"
#include "AccountLoginRequest.pb.h"
#include "Battle.pb.h"
#include "Chat.pb.h"
#include "Common.pb.h"
#include "Friend.pb.h"
#include "GameServerInfos.pb.h"
#include "MainLineMission.pb.h"
#include "Player.pb.h"
#include "Reddot.pb.h"
#include "Shop.pb.h"
#include "Social.pb.h"
#include "SyncInfo.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/net/support/LoopbackPeer.h"
#include "tests/peers/IdTally.h"
#include "tests/peers/battle/RoomLink.h"
#include "tests/peers/hall/PlayerStates.h"

namespace kestrow::testing {

class LoopbackHttpServer;
class UdpEchoPeer;

class HallTestServer {
public:
    using Received = LoopbackPeer::Received;
    using Answer = LoopbackPeer::Answer;
    using Handler = LoopbackPeer::Handler;

    struct Endpoint {
        std::string ip;
        int port = 0;
    };

    // What a successful login reply carries. No gateway list given: this server itself, so the
    // account connection goes on as the gateway connection.
    struct LoginSuccess {
        int retCode = 0;
        std::string sessionId = "loopback-session";
        std::optional<std::vector<Endpoint>> gateways;
    };

    HallTestServer();
    ~HallTestServer();
    HallTestServer(const HallTestServer&) = delete;
    HallTestServer& operator=(const HallTestServer&) = delete;

    std::string Address() const { return m_peer.Address(); }
    int Port() const { return m_peer.Port(); }
    Endpoint Self() const { return {Address(), Port()}; }

    // Adds or replaces the handler of one request kind (runs on the server's thread). Every
    // request and answer goes into the transcript.
    void Handle(int requestType, Handler handler);

    // --- account server ---
    // Logins succeed. The player is known by the request's social id when it names one, else by
    // its device id; each new identity gets the next player id (from 1001), and the reply names
    // the account kind of the request.
    void AcceptLogins() { AcceptLogins(LoginSuccess{}); }
    void AcceptLogins(LoginSuccess success);
    // Logins are answered with a redirect to another account server.
    void RedirectLogins(Endpoint to);
    // Logins are answered with a refusal code (a reply with that negative `retCode`).
    void RefuseLogins(int retCode);
    // Logins get no answer at all.
    void IgnoreLogins();
    // Bindings succeed (the reply echoes the request), or are refused with a status message.
    void AcceptBindings();
    void RefuseBindings(int resultCode);

    // --- gateway ---
    // The same port serves the gateway: player logins are accepted (the reply names the request's
    // player, the server time and three battle servers "EN", "US", "CN"), heartbeats answered,
    // the hall snapshot comes from `snapshot` (the fixture when none is given), action tags are
    // taken without answer, session resumptions are accepted, and the sample announcements are
    // served unless the test served its own first.
    void ServeGateway(std::optional<message::SyncInfoReply> snapshot = std::nullopt);
    // A snapshot with every single part present and a few entries: the own player "Loopback"
    // (level 3, exp 40, every currency), a build, the avatars 5, 2 and 9 (9 shown), a received
    // level chest and the sample tutorial's segments finished. The player's uid is filled in from the
    // player login.
    static message::SyncInfoReply SnapshotFixture();
    // The named snapshots of the run command ("hall": the fixture; "bare": the player record
    // only; "in-team": the fixture, the player in a team of two; "shop-due": the fixture with a
    // shop whose own refresh is due; "spare-guns": the fixture with the guns of SpareGunsFixture;
    // "short-funds": the fixture with 20 funds, short of a funds price such as a mission refresh's;
    // "new-account": the fixture without a profession in the build and none unlocked;
    // "first-steps": FirstStepsSnapshot; "season-end": SeasonEndSnapshot, served with
    // EndSeasonAtLogin; "event-ending": the fixture with EndActivitySoon); none for another name.
    static std::optional<message::SyncInfoReply> NamedSnapshot(std::string_view name);
    // A named snapshot with parts left out, as a server may send it: "NAME:without=PART,PART"
    // leaves them out of every snapshot, "NAME:later-without=PART,PART" out of each player's
    // snapshots after its first (the ones a reconnect or a season's end asks for). A part is a
    // field of the snapshot by its schema name ("dailyMissions"); none for an unknown name or part.
    struct SnapshotForm {
        std::string name;  // the named snapshot it starts from
        message::SyncInfoReply snapshot;
        std::vector<std::string> laterLeftOut;
    };
    static std::optional<SnapshotForm> ParseSnapshotForm(std::string_view form);
    // Clears the part of that schema name; false when the snapshot has no such part.
    static bool LeaveOut(message::SyncInfoReply& snapshot, std::string_view part);
    // Each player's snapshots after its first leave these parts out (see ParseSnapshotForm).
    void LeaveOutOfLaterSnapshots(std::vector<std::string> parts);
    // Resumptions answered with this code (1 resumes the session).
    void AnswerResumptions(int responseCode);
    // The own account's requests (part of ServeGateway): a rename is accepted and kept, the battle
    // record has one battle, a build change and an avatar choice are echoed, a level chest is
    // granted with 100 funds, and in developer builds a command succeeds.
    void ServeAccountRequests();
    // The player's own record as it stands now: the served snapshot's, with the name it took,
    // its novice choice and its battles' results, as a later snapshot shows it.
    message::PlayerInfo OwnAccount(std::int64_t player);
    // The party's requests (part of ServeGateway): the team asked for is the player alone, or
    // with `inTeam` a team of two (the player leading, kTeamMate "Mate" joined); an invitation
    // is broadcast back with the invited player not joined, an accepted one joins the inviter's
    // team of two, ready and leave are answered, a kick and a leader change come back as their
    // broadcasts.
    void ServeTeamRequests(bool inTeam = false);
    static constexpr std::int64_t kTeamMate = 2002;
    // The fixture's arsenal: three guns (kPrimaryGun, profession 1's primary; kFittedGun with
    // kFittedPart installed, profession 2's secondary; kSpareGun), the loose part kLoosePart,
    // 25 scope fragments and 8 stock fragments, professions 1 (level 2) and 2 (level 1) unlocked
    // with builds and a chip each, and the loose chip kLooseChip.
    struct ArsenalFixture {
        static constexpr std::int64_t kPrimaryGun = 11001;
        static constexpr std::int64_t kFittedGun = 11002;
        static constexpr std::int64_t kSpareGun = 11003;
        static constexpr std::int64_t kFittedPart = 12001;
        static constexpr std::int64_t kLoosePart = 12002;
        static constexpr std::int32_t kScopeFragment = 601;
        static constexpr std::int64_t kChipOfFirst = 13001;
        static constexpr std::int64_t kChipOfSecond = 13002;
        static constexpr std::int64_t kLooseChip = 13003;
    };
    static void AddArsenalFixture(message::SyncInfoReply& snapshot);
    // The arsenal's requests (part of ServeGateway), answered from a copy of the served snapshot's
    // arsenal that follows each answer; a request naming what is not held is refused with result 1.
    void ServeArsenalRequests(const message::SyncInfoReply& snapshot);
    // A new gun of that gun id at level 1 in the player's arsenal (a chest's), its uid; 0 before
    // the arsenal is served. Runs on the server's thread.
    std::int64_t GrantGun(std::int64_t player, std::int32_t gunId);
    // The "spare-guns" snapshot's guns beside the fixture's: kStageUpGun (a rifle) at the end of
    // its first stage, and two more spare rifles of that stage, each stronger than the fixture's
    // spare sniper kSpareGun; profession 1 owns kOwnedSkill of group kOwnedSkillGroup, not chosen.
    struct SpareGunsFixture {
        static constexpr std::int64_t kStageUpGun = 11004;
        static constexpr std::int64_t kLevelTwoRifle = 11005;
        static constexpr std::int64_t kLevelOneRifle = 11006;
        static constexpr std::int32_t kOwnedSkillGroup = 12;
        static constexpr std::int32_t kOwnedSkill = 7102;
    };
    // The fixture's stock fragments (8; 24 in "actions", one stock's 20 and some to spare).
    static constexpr std::int32_t kStockFragment = 603;
    static void AddSpareGuns(message::SyncInfoReply& snapshot);
    // The season, mission, bonus and quota requests (part of ServeGateway), answered from the
    // snapshot's parts: a poll gets the snapshot's season, missions, lists or quota again, a
    // ranking has two rows, claims are granted with funds.
    void ServeMissionRequests(const message::SyncInfoReply& snapshot);
    // The fixture's season (running, rank bonus 1 claimed), four daily and two level missions,
    // three star chests, the login bonus {3, false}, the seven-day bonus {received [day 1],
    // current day 3} and the quota 500 refilling in an hour.
    static void FillMissionSnapshot(message::SyncInfoReply& snapshot);
    // "polls-due": a level-10 player whose season is open with 0 ms left, missions reset in 0 ms
    // and quota below the maximum with 0 ms to refill.
    static message::SyncInfoReply PollsDueSnapshot();
    // "season-end": a level-2 player near its level's end whose season ended while it was away.
    static message::SyncInfoReply SeasonEndSnapshot();
    // The season ended while the player was away: its first snapshot is followed by the season's
    // end (red dot of type 2), the season-end reward pays kSeasonEndExp exp besides its funds, and
    // the player's later snapshots and results show that exp (a level up from SeasonEndSnapshot).
    void EndSeasonAtLogin() { m_endSeasonAtLogin = true; }
    static constexpr std::int64_t kSeasonEndExp = 150;
    // The area's pushes: the season settlement (4138), new star chests (8113), changed level
    // missions (4232) and the season's end (red dot of type 2).
    void PushSeasonCalculated();
    void PushStarRewards();
    void PushLevelMissions();
    void PushSeasonEnd() { PushReddot(message::Const::REDDOT_TYPE_SEASON_END, 1); }
    // The social requests (part of ServeGateway), over a mailbox, friend lists and offline chat
    // lines of their own that start as the social fixture: mails are read, collected (each
    // reward mail gives 100 funds) and deleted; a chat line comes back as the server's echo; the
    // friend requests answer from the lists.
    void ServeSocialRequests();
    // The social fixture: three mails (an unread notice 1, an unread reward mail 2 with gains, a
    // read reward mail 3 not received), friends 2001-2003 (2001 online), a request from 2101, the
    // black-listed 2201, and two offline lines from friend 2002.
    static void AddSocialFixture(message::SyncInfoReply& snapshot);
    static message::FriendInfoReply FriendsFixture();
    static message::OfflineChatMessageReply OfflineChatFixture();
    // Server-sent social messages: a chat line, a friend's new state.
    void PushChatLine(message::Const::ChatChannel channel, std::int64_t senderUid, std::int64_t receiver,
                      const std::string& text);
    void PushFriendState(std::int64_t uid, bool online);
    // The shop requests (part of ServeGateway): the free refresh of all shops answers the shops of
    // `shops` (the served snapshot's) with their countdowns as they stand, a paid refresh of one
    // shop answers it with one more refresh and its cost, and a purchase of a fixture goods pays
    // its price, gives its goods and counts it (a goods the fixture does not sell is refused).
    void ServeShopRequests(const message::ShopRefreshReply& shops);
    // The fixture's items and shops: exp cards, consumables and materials; shops 1, 4 (the event's,
    // paid in tickets), 12, 14 and 23 with their goods (shop 1 refreshes on its own in an hour; its
    // goods 10105 is sold out).
    static void FillShopFixture(message::SyncInfoReply& snapshot);
    // The shop the "shop-due" snapshot adds: one whose own refresh is due at once.
    static constexpr std::int32_t kDueShop = 2;
    // The event-mode activity (part of ServeGateway): a state request is answered with the served
    // snapshot's activity as it stands by the server's clock: its countdowns run from the serving,
    // and an open phase whose break has passed is closed.
    void ServeActivityRequests(const message::SyncInfoReply& snapshot);
    // "event-ending": the fixture's activity breaks this many milliseconds after it is served.
    static constexpr std::int64_t kActivityEndsSoon = 15'000;
    static void EndActivitySoon(message::SyncInfoReply& snapshot);
    // The fixture's activity: open (activity 1, one of its entries used, 4 tickets), its break in
    // two days and its end in three.
    static void FillActivityFixture(message::SyncInfoReply& snapshot);
    // Matchmaking (part of ServeGateway): every battle server of the login reply gets a ping port
    // on loopback that echoes at once; a match request is answered by the start push (4317) and,
    // unless matches are held, by the battle start (7200) naming the battle room; a cancel is
    // answered (7202); a battle exit (4031) is taken without answer.
    void ServeMatchRequests();
    // The room a battle start names: the battle server's endpoints (a port of 0 offers none), its
    // map and game mode (map 1, kill by default) and the room's ids. The teams are the player with
    // kTeamMate against kEnemies.
    struct BattleRoom {
        std::string ip = "127.0.0.1";
        int kcpPort = 0;
        int udpPort = 0;
        int tcpPort = 0;
        std::int32_t mapId = 1;
        std::int32_t roomType = 2;
        std::int64_t roomId = 7001;
        std::string sessionId = "loopback-battle";
        // The room the battle server announced over its link (RoomLink.h): every match but the
        // teaching battle's goes to its map and game mode.
        std::optional<RoomAnnounce> announced;
    };
    static constexpr std::int64_t kEnemies[] = {3001, 3002, 3003};
    static constexpr std::int64_t kTeachRoomId = 7002;
    void SetBattleRoom(BattleRoom room);
    // The hall's account of each battle it starts (ServeMatchRequests): once the battle server tells
    // the room's end (BattleEnded), one 4179 for each match started since, with the own uid in the
    // winning team or not as the room ended, the battle's mode, the room's exp (and kFirstBattleExp
    // more for the player's first battle that is not the teaching battle; a level up at every
    // kExpPerLevel), fund, metal and cup gains, `drops` drops (0 none, 1 a diamond drop, 2 a fund and a
    // diamond drop, more: extra diamond drops), the metal quota and the account record after the
    // battle, which later snapshots also show. Not called: no result is pushed. Set before a match
    // starts.
    static constexpr std::int64_t kResultFund = 150;
    static constexpr std::int64_t kExpPerLevel = 500;
    static constexpr std::int64_t kFirstBattleExp = 500;
    // `exp` more on the record, a level up at every kExpPerLevel.
    static void AddExp(message::PlayerInfo& account, std::int64_t exp);
    static constexpr std::int64_t kResultMetal = 40;
    static constexpr std::int64_t kResultCups = 12;
    void PushBattleResults(int drops = 2);
    // The room's end as the battle server tells it: the waiting matches' results go out now (on the
    // calling thread).
    void BattleEnded(const RoomEnd& end);
    // Room ends taken so far, their pushes posted.
    int RoomEndsTaken() const { return m_roomEnds.load(); }
    // The result the server would push now for `player` after a battle of `mode` that ended as
    // `end` tells (the account record advanced from the player's last one); without an end, the
    // won battle of the hall's fixed gains.
    message::BattleResultReply BattleResultFor(std::int64_t player, message::GlobalConst_BattleMode mode,
                                               const std::optional<RoomEnd>& end = std::nullopt);
    // Held: a match request gets only its start push; PushBattleStart sends the battle start.
    void HoldMatches(bool hold) { m_holdMatches = hold; }
    void PushBattleStart();
    // The battle start as sent (the room, the logged-in player's teams).
    message::BattleStartInfoPush BattleStart();
    // "pending-match": the fixture with a battle still running for the player, in `room`
    // ("rejoin-refused": the run's battle server, which refuses the rejoin).
    static message::SyncInfoReply PendingMatchSnapshot();
    static message::SyncInfoReply PendingMatchSnapshot(const BattleRoom& room);
    // "first-steps": a new account's snapshot: no profession, no tutorial segment, novice state 0,
    // and the main-line chain 101 (rewarded) and 102 (in progress until the teaching battle ends).
    static message::SyncInfoReply FirstStepsSnapshot();
    // The tutorial (part of ServeGateway), over each player's record made from the served
    // snapshot, which later snapshots show: a novice choice is kept and answered (2 also ends the
    // teaching battle, segment 0), a step report applies its changes and answers the segments as
    // they stand, the main-line chain is answered, and a claim rewards the chain's finished
    // mission with 300 funds (none finished: refused with result 1). The teaching battle's end
    // (segment 0 done, or the choice 2) finishes the chain's missions in progress and pushes them
    // after its reply; the reward walk's end (segment 2 done) with the whole chain rewarded makes
    // the next chain, 103 in progress, and sends it as a list after the reply.
    void ServeTutorialRequests(const message::SyncInfoReply& snapshot);
    struct TutorialRecord {
        std::mutex lock;
        std::int32_t noviceState = 0;
        message::PlayerTutorialStepUpdateReply segments;
        message::MainLineMissionInfoReply chain;
    };
    std::shared_ptr<TutorialRecord> TutorialOf(std::int64_t player);
    // Where the server tells what the player did ("novice choice 2", "tutorial segment 2 step 1 ->
    // 2", "tutorial segment 2 done", "main-line reward claimed") and what it sent of its own
    // ("main-line mission 102 finished", "main-line chain from 103 sent"); nowhere by default. Set before a
    // client connects: the server's thread calls it.
    void SetNotes(std::function<void(const std::string&)> note);
    // The order server's address that the server address request hands out (none by default).
    void SetOrderServerUrl(std::string url);
    // Any request kind refused with a status message carrying `resultCode`.
    void RefuseRequests(int requestType, int resultCode) {
        Handle(requestType,
               [resultCode](const Received&) { return std::vector{Answer::Refusal(resultCode)}; });
    }
    // Server-initiated messages to the client now connected.
    void Push(int msgType, const google::protobuf::Message& body);
    void PushReddot(message::Const::ReddotType type, int count);
    // When the first snapshot went out to any player; none before.
    std::optional<std::chrono::steady_clock::time_point> FirstSnapshotAt() const;
    void PushGains(message::Const::GainModelPushType type, const std::vector<message::GainModel>& gains);
    void KickOut();
    // The kick-out to that player's connection only; false when the player has not logged in.
    bool KickOut(std::int64_t player);
    // Closes that player's connection, as a server dropping one client; false as above.
    bool Drop(std::int64_t player);
    // Player logins are answered with a reply carrying this non-zero `result`.
    void RefusePlayerLogins(int result);
    // The snapshot is followed at once by the kick-out.
    void KickOutAfterSnapshot(std::optional<message::SyncInfoReply> snapshot = std::nullopt);
    // An HTTP endpoint on loopback that answers every announcement form post with `reply`; the
    // gateway hands its address out in answer to the server address request. In the contents,
    // kServerBase stands for the endpoint's own "http://127.0.0.1:<port>/", which also serves the
    // sample picture "notice.png".
    void ServeAnnouncements(message::AnnouncementReply reply);
    std::string AnnouncementUrl() const;
    // The announcements as the endpoint sends them.
    message::AnnouncementReply Announcements() const;
    static constexpr std::string_view kServerBase = "$SERVER/";
    // The run command's sample: one announcement whose text shows the endpoint's picture inline.
    static message::AnnouncementReply SampleAnnouncements();
    int AnnouncementPosts() const { return m_announcementPosts.load(); }
    // Messages sent so far (answers and pushes), as the transcript has them.
    int Sent() const { return m_sent.load(); }
    // The action tags the gateway took, and the exception tags among them.
    int ActionTags() const { return m_actionTags.load(); }
    int ExceptionTags() const { return m_exceptionTags.load(); }
    // Every message in and out by id (IdTally::Format); the unhandled count as in.
    std::string IdCounts() const;
    // How many messages of that id came in so far; the last player to log in (0 before any).
    int ReceivedCount(int msgType) const;
    std::int64_t LastPlayer() const;
    // The battle servers of the login reply again, the last one now unavailable (8010).
    void PushServerListChange();
    // The action tags by kind: the kind's enum name ("active_device"; its number when it has
    // none), and for a client-state tag also its record's category and stage
    // ("client_state:camestate:MainUIState"; just "client_state" when the record does not read as
    // JSON). In the texts '%', ':' and bytes outside '!'..'~' are percent-encoded, so a key is one
    // word whose first two ':' split it.
    std::map<std::string, int> TagCounts() const;
    // "tags <key>x<count> ...", keys ascending ("tags -" for none): the closing line's tally,
    // where a kind the client never sent shows by its absence.
    std::string TagTally() const;

    // The transcript's times from `now` (seconds) instead of the time since the server started,
    // for a client on a manual clock. Set before the client connects; read on the server's thread.
    void SetTranscriptClock(std::function<double()> now);
    // Every message from now on as one tab-separated line: seconds since the server started,
    // "in", "out" or "unhandled", the message name, its id and the request id. False when the
    // file cannot be written.
    bool WriteTranscript(const std::string& path);
    // Requests of a kind nothing answers, in arrival order.
    std::vector<Received> Unhandled() const;
    // Until the request numbered `requestId` and its answers are in the transcript, for up to
    // `timeout`.
    bool WaitForNoted(int requestId, std::chrono::milliseconds timeout = kWaitGuard);

    // The requests the server decoded, in arrival order.
    std::vector<message::AccountLoginRequest> LoginRequests() const;
    std::vector<message::CSP_AccountBinding> BindingRequests() const;
    bool WaitForLogins(std::size_t count, std::chrono::milliseconds timeout = kWaitGuard);
    // Clients that connected so far.
    int Accepted() const { return m_peer.Accepted(); }
    // The player who logged in on the request's connection (the last player login when none
    // did), for a handler that answers each player apart.
    std::int64_t PlayerOf(const Received& received) const;

    LoopbackPeer& peer() { return m_peer; }

private:
    static message::AnnouncementReply WithServerBase(message::AnnouncementReply reply,
                                                     const std::string& base);
    message::AccountLoginReply SuccessReply(const message::AccountLoginRequest& request,
                                            const LoginSuccess& success);

    void Note(std::string_view direction, int msgType, int requestId);
    void Note(const std::string& line) const;
    // A request is handled: its answers are noted (WaitForNoted).
    void Handled(int requestId);
    // The player's kept tutorial over a snapshot served to it.
    void ApplyTutorial(std::int64_t player, message::SyncInfoReply& snapshot);
    // What each player changed of its own record in the hall (AccountReplies.cpp): the name it
    // took and the funds the hall granted or charged outside battles, over later snapshots and
    // results.
    struct AccountRecord {
        std::mutex lock;
        std::optional<std::string> name;
        std::int32_t changeNameTimes = 0;
        std::int64_t fundGained = 0;
        // The part of `fundGained` the last battle result's record already holds.
        std::int64_t fundInResult = 0;
        // Exp the hall granted outside battles (a season's end), and the part of it the last
        // result's record holds.
        std::int64_t expGained = 0;
        std::int64_t expInResult = 0;
        // Battles played, the teaching battle left out.
        int battles = 0;
    };
    void ServeRenames();
    std::shared_ptr<AccountRecord> AccountOf(std::int64_t player);
    // Funds the hall granted the player (a claim, a chest) or charged it (a hero's unlock), kept
    // in its record.
    void KeepFunds(std::int64_t player, std::int64_t amount);
    void KeepExp(std::int64_t player, std::int64_t amount);
    // One more battle of the player counted: how many it has played now.
    int CountBattle(std::int64_t player);
    // Called as a battle result's record is made from OwnAccount: it holds the gains so far.
    void CountGainsInResult(std::int64_t player);
    void ApplyAccount(std::int64_t player, message::SyncInfoReply& snapshot);
    std::shared_ptr<PlayerStates<AccountRecord>> m_accounts;
    // The served snapshot's account record and avatar, set before the first client connects.
    std::optional<message::PlayerInfo> m_servedAccount;
    std::int32_t m_servedAvatar = 0;
    std::function<void(const std::string&)> m_notes;
    std::shared_ptr<PlayerStates<TutorialRecord>> m_tutorials;
    // Set by ServeArsenalRequests before a client connects, then only called (GrantGun).
    std::function<std::int64_t(std::int64_t player, std::int32_t gunId)> m_grantGun;
    std::optional<std::uint64_t> SessionOf(std::int64_t player) const;

    mutable std::mutex m_lock;  // the player table (the server's thread) against the test's scripting
    std::vector<std::string> m_players;
    std::int64_t m_lastPlayer = 0;  // the uid of the last player login
    // Each connection's player (LoopbackPeer numbers the connections).
    std::map<std::uint64_t, std::int64_t> m_sessionPlayers;
    std::string m_orderUrl;                                                  // under m_lock
    std::vector<std::string> m_laterLeftOut;                                 // under m_lock
    std::map<std::int64_t, int> m_snapshotsServed;                           // by player, under m_lock
    std::optional<std::chrono::steady_clock::time_point> m_firstSnapshotAt;  // under m_lock
    std::vector<Received> m_unhandled;
    std::set<int> m_noted;  // the request ids handled (in the transcript), under m_lock
    std::condition_variable m_notedChanged;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_transcript{nullptr, &std::fclose};
    IdTally m_ids;                          // under m_lock
    std::map<std::string, int> m_tagKinds;  // under m_lock
    std::function<double()> m_transcriptClock;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    std::atomic<int> m_announcementPosts{0};
    std::atomic<int> m_sent{0};
    std::atomic<int> m_roomEnds{0};
    std::atomic<int> m_actionTags{0};
    std::atomic<int> m_exceptionTags{0};
    message::AnnouncementReply m_announcements;  // set before the endpoint starts, then only read
    std::unique_ptr<LoopbackHttpServer> m_http;  // after the count its handler writes
    // The battle servers' ping ports, made before the peer's thread first answers a login.
    std::vector<std::unique_ptr<UdpEchoPeer>> m_pingEchoes;
    BattleRoom m_battleRoom;  // under m_lock
    std::atomic<bool> m_holdMatches{false};
    std::atomic<bool> m_endSeasonAtLogin{false};
    // The battle servers of the login reply, with their ping ports.
    void AddBattleServers(message::PlayerLoginReply& reply) const;
    // Last: its thread, which runs the handlers, stops before the table above goes.
    LoopbackPeer m_peer;
    // The battle results: each player's account after its battles, and the matches waiting for
    // their room's end.
    struct ResultPushes;
    void ScheduleBattleResult(std::int64_t player, message::GlobalConst_BattleMode mode);
    void ApplyBattleResults(std::int64_t player, message::SyncInfoReply& snapshot);
    std::shared_ptr<ResultPushes> m_results;
};

// Reads a request body the server recorded; an undecodable body reads as the default message.
template <class T>
T Parse(const LoopbackPeer::Received& received) {
    T message;
    message.ParseFromArray(received.body.data(), static_cast<int>(received.body.size()));
    return message;
}

}  // namespace kestrow::testing
