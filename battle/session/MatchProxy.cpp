/*
 * Takes the player from asking for a match to the event that connects to a battle, or back to the
 * hall on failure. BeginMatch starts one routine that waits for a usable server and sends the
 * request; the gateway's pushes then move the player's state on. A hall snapshot enters through
 * UpdateData instead and may lead to a rejoin. The running flag and generation govern the routine,
 * while m_awaitingStart, m_joinGivenUp and m_cancelAsked decide whether a late timeout, battle
 * start or cancel reply still counts.
 */
#include "battle/session/MatchProxy.h"

#include "app/base/HandlerTable.h"
#include "net/manager/NetworkManager.h"

#include <utility>

#include <fmt/format.h>
#include <google/protobuf/repeated_ptr_field.h>

#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "app/events/MessageBox.h"
#include "app/login/HallSync.h"
#include "app/login/LoginProxy.h"
#include "app/net/PingProxy.h"
#include "data/base/AccountFaces.h"
#include "data/battle/BattleSelection.h"
#include "data/social/TeamServices.h"
#include "engine/Log.h"
#include "framework/log/LogComponent.h"
#include "framework/tasks/FrameTime.h"
#include "framework/tasks/Routine.h"
#include "framework/tasks/Tasks.h"
#include "net/manager/NetworkWaitIndicator.h"
#include "protocol/hall/BattleEndpoint.h"
#include "protocol/hall/MatchRequests.h"

namespace kestrow::battle {

namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;

constexpr std::string_view kMatchNoServerText = "MSGBOX_TITLE_CONNECT_SERVER_OVERTIME";
constexpr std::string_view kMatchRefusedText = "MSGBOX_MSG_CONNECT_BATTLE_FAILED";
constexpr std::string_view kNoAnswerTitle = "MSGBOX_TITLE_OPERATION_FAILURE";
constexpr std::string_view kNoAnswerText = "MSGBOX_MSG_SEVER_RESPONSE_TIMEOUT";

void SendMatchEvent(const framework::Context& context, std::string_view name) {
    if (auto* registry = context.registryOrNull()) {
        registry->SendEvent(name);
    }
}

// The one wait indicator of the proxy's network, shown by the ping gate and released by its own
// token (also after the proxy is gone).
class MatchWaitShow {
public:
    // Call Hide before showing again: a new token replaces the old one, whose wait could then no
    // longer be released from here. Token 0 means nothing is shown.
    void Show(const MatchProxy& proxy, float timeout) {
        m_network = proxy.context().managerHandle<net::NetworkManager>();
        if (auto indicator = net::NetworkWaitIndicator::Get(m_network.lock().get())) {
            m_token = indicator->Show(timeout);
        }
    }
    void Hide() {
        if (auto indicator = net::NetworkWaitIndicator::Get(m_network.lock().get());
            indicator && m_token != 0) {
            indicator->Hide(m_token, false);
        }
        m_token = 0;
    }
    // Covers the exits that do not call Hide, such as the routine being stopped or dropped in the
    // middle of a wait.
    ~MatchWaitShow() { Hide(); }

private:
    std::weak_ptr<net::NetworkManager> m_network;
    net::INetworkWaitIndicator::Token m_token = 0;
};

}  // namespace

// The begin-match task: it holds the proxy by a weak handle and ends when the proxy goes, when a
// cancel stops it, or after the request or the failure box.
struct MatchProxy::TaskState {
    // Clears the proxy's running flag however the routine ends (finished, stopped or dropped).
    struct RunningFlag {
        std::weak_ptr<framework::ProxyBase> proxy;
        std::uint32_t generation;
        // The generation keeps an old routine from clearing a newer one's flag. If task 1 is
        // cancelled and task 2 starts before the first frame is destroyed, this runs with 1
        // against 2 and leaves the flag set.
        ~RunningFlag() {
            if (auto alive = proxy.lock(); alive) {
                auto& self = static_cast<MatchProxy&>(*alive);
                if (self.m_taskGeneration == generation) {
                    self.m_taskRunning = false;
                }
            }
        }
    };

    // The proxy while this task is still its running one, else null.
    static MatchProxy* Alive(const std::weak_ptr<framework::ProxyBase>& weak, std::uint32_t generation,
                             std::shared_ptr<framework::ProxyBase>& hold) {
        // The caller's hold owns the proxy for as long as the returned pointer is used, so
        // resetting hold makes that pointer unusable. A cancel or a newer task gives null just as
        // a destroyed proxy does, which is how a sleeping routine learns on waking that it must
        // end.
        hold = weak.lock();
        auto* self = static_cast<MatchProxy*>(hold.get());
        return self != nullptr && self->m_taskRunning && self->m_taskGeneration == generation ? self
                                                                                              : nullptr;
    }

    static bool PingListEmpty(const MatchProxy& self) { return self.PingSlots().empty(); }

    // The arguments are taken by value because the coroutine's frame outlives the call that made
    // it; references could dangle after the first yield.
    static framework::Routine Run(std::weak_ptr<framework::ProxyBase> weak, std::uint32_t generation,
                                  std::int32_t competitionID, std::int32_t modeID, std::int32_t mapID) {
        RunningFlag flag{weak, generation};
        MatchWaitShow wait;
        std::shared_ptr<framework::ProxyBase> hold;
        MatchProxy* self = Alive(weak, generation, hold);
        if (self == nullptr) {
            co_return;
        }
        // 1. A pending invitation is refused: the player chose to play without that team.
        if (data::ITeamParty* party = app::FindFace<data::ITeamParty>();
            party != nullptr && party->inviter() != nullptr && party->beInvitedCd() > 0.0f) {
            party->RefuseInvite();
        }
        // 2. No battle server list yet: one short wait for it.
        if (PingListEmpty(*self)) {
            wait.Show(*self, kEmptyListWait);
            // Ownership is given up before each yield, so a sleeping task does not keep the proxy
            // alive. After waking, self must be fetched again through Alive before it is used.
            hold.reset();
            co_yield framework::Task::Seconds(kEmptyListWait);
            if ((self = Alive(weak, generation, hold)) == nullptr) {
                co_return;
            }
            wait.Hide();
            if (PingListEmpty(*self)) {
                self->ShowNoServerBox();
                co_return;
            }
        }
        // 3. The tutorial's match gives the pings time, unless it starts from the profession choice.
        if (competitionID == static_cast<std::int32_t>(data::ECompetition::Tutorial) &&
            !self->CurrentStateIs(app::GameStateId::ChooseProfession)) {
            hold.reset();
            co_yield framework::Task::Seconds(kTutorialWait);
            if ((self = Alive(weak, generation, hold)) == nullptr) {
                co_return;
            }
        }
        // 4-5. Every frame, the first usable server ends the wait; none within the countdown ends
        // the road with the failure box.
        self->m_waitForPingCount = WAIT_FOR_PING_TIME;
        // The server check comes before the countdown, so a server that is usable at once costs no
        // frame and shows no indicator. Otherwise the indicator goes up while the count still has
        // its start value, and each pass takes off one frame's time. With a limit of 5 s and
        // frames of 0.5 s, the tenth pass without a server reaches 0 and ends in the failure box.
        for (;;) {
            const bool usable = protocol::hall::FirstQualifyingSlot(self->PingSlots()).has_value();
            if (usable) {
                wait.Hide();
                break;
            }
            if (self->m_waitForPingCount == WAIT_FOR_PING_TIME) {
                wait.Show(*self, WAIT_FOR_PING_TIME);
            }
            self->m_waitForPingCount -= framework::FrameTime::DeltaTime();
            if (self->m_waitForPingCount <= 0.0f) {
                wait.Hide();
                self->ShowNoServerBox();
                co_return;
            }
            hold.reset();
            co_yield nullptr;
            if ((self = Alive(weak, generation, hold)) == nullptr) {
                co_return;
            }
        }
        // 6-7. The request; the task ends with it.
        self->SendJoinBattle(competitionID, modeID, mapID);
    }
};

MatchProxy::MatchProxy(app::GameStatesHandle states, PingSlotsSource pings,
                       std::weak_ptr<app::LoginProxy> login)
    : m_states(std::move(states)), m_pings(std::move(pings)), m_login(std::move(login)) {
    // The hook is given the members because the arguments have been moved from.
    KESTROW_PATCHABLE_CONSTRUCTOR(MatchProxy, m_states, m_pings, m_login);
}

MatchProxy::~MatchProxy() = default;

void MatchProxy::OnInit() {
    KESTROW_PATCHABLE(MatchProxy, OnInit);
    Proxy::OnInit();
    m_matchData = data::MatchData();
    // Called for its side effect: it creates the selection service if there is none yet.
    Selection();
    using Row = app::HandlerRow<MatchProxy>;
    static const Row kHandlers[] = {
        {EConnection::Gateway, ids::CGBattleStartPush, &MatchProxy::OnMatchReply},
        {EConnection::Gateway, ids::PlayerCancelBattleMatchReply, &MatchProxy::OnCancelMatchReply},
        {EConnection::Gateway, ids::BattleStartInfoPush, &MatchProxy::OnMatchSuccessReply},
    };
    RegisterHandlers(*this, kHandlers);
    // This needs the proxy to be owned by a shared_ptr already. The same object is then published
    // under three interfaces, which OnDestroy takes back one by one.
    auto self = std::static_pointer_cast<MatchProxy>(shared_from_this());
    data::SetMatchService(std::static_pointer_cast<data::IMatchService>(self));
    app::SetMatchService(std::static_pointer_cast<app::IMatchService>(self));
    SetBattleEntryMatch(std::static_pointer_cast<IBattleEntryMatch>(self));
}

void MatchProxy::OnDestroy() {
    KESTROW_PATCHABLE(MatchProxy, OnDestroy);
    // A running task reads the proxy as gone from here on.
    m_taskRunning = false;
    // A service is withdrawn only if it is still this proxy; one that has since been registered in
    // its place stays.
    if (app::FindFace<data::IMatchService>() == static_cast<data::IMatchService*>(this)) {
        data::SetMatchService({});
    }
    if (app::FindFace<app::IMatchService>() == static_cast<app::IMatchService*>(this)) {
        app::SetMatchService({});
    }
    if (BattleEntryMatch() == static_cast<IBattleEntryMatch*>(this)) {
        SetBattleEntryMatch({});
    }
    Proxy::OnDestroy();
}

void MatchProxy::OnSnapshotBattleRejoin(const message::SyncInfoReply& reply) {
    KESTROW_PATCHABLE(MatchProxy, OnSnapshotBattleRejoin, reply);
    UpdateData(reply.has_battlestartinfopush() ? &reply.battlestartinfopush() : nullptr);
}

// --- the road into a battle ---

void MatchProxy::BeginMatch(data::ECompetition competition, data::EGameMode gameMode) {
    KESTROW_PATCHABLE_OVERLOAD(
        MatchProxy,
        static_cast<void (MatchProxy::*)(data::ECompetition, data::EGameMode)>(&MatchProxy::BeginMatch),
        "BeginMatchByKind", competition, gameMode);
    BeginMatch(static_cast<std::int32_t>(competition), static_cast<std::int32_t>(gameMode),
               protocol::hall::kNoMap);
}

void MatchProxy::BeginMatch(std::int32_t competitionID, std::int32_t modeID, std::int32_t mapID) {
    KESTROW_PATCHABLE_OVERLOAD(
        MatchProxy,
        static_cast<void (MatchProxy::*)(std::int32_t, std::int32_t, std::int32_t)>(&MatchProxy::BeginMatch),
        "BeginMatchById", competitionID, modeID, mapID);
    // One task at a time: a second one would send a second match request.
    if (m_taskRunning) {
        framework::LogComponent::LogException(
            nullptr, "BeginMatch refused: a match is already being started (competition:{0}, mode:{1})",
            competitionID, modeID);
        return;
    }
    // Marks a match as wanted until a start, a cancel reply, a rejoin or a failure settles it;
    // OnJoinTimeout acts only while this is set.
    m_awaitingStart = true;
    m_joinGivenUp = false;
    // The answer to a cancel of an earlier match must not take this one back to the hall.
    m_cancelAsked = false;
    if (auto states = m_states.lock()) {
        states->ChangeGameState(app::GameStateId::GameplayLoading, false, true);
    }
    if (auto* registry = context().registryOrNull()) {
        registry->StartTask(BeginMatchAfterPing(competitionID, modeID, mapID));
    }
}

framework::TaskPtr MatchProxy::BeginMatchAfterPing(std::int32_t competitionID, std::int32_t modeID,
                                                   std::int32_t mapID) {
    KESTROW_PATCHABLE(MatchProxy, BeginMatchAfterPing, competitionID, modeID, mapID);
    // The flag and the new generation are in place before Run is called, because Alive turns away
    // a task that does not match both.
    m_taskRunning = true;
    ++m_taskGeneration;
    return framework::MakeRoutine(TaskState::Run(std::weak_ptr<framework::ProxyBase>(weak_from_this()),
                                                 m_taskGeneration, competitionID, modeID, mapID));
}

// Builds the request from the state at sending time: the server list and pings are read now, not
// when the match was begun. Without a login proxy the list is empty and the default index stays
// -1.
void MatchProxy::SendJoinBattle(std::int32_t competitionID, std::int32_t modeID, std::int32_t mapID) {
    message::PlayerJoinBattle request;
    google::protobuf::RepeatedPtrField<message::BattleServer> servers;
    std::int32_t defaultIndex = -1;
    if (const app::LoginProxy* login = Login()) {
        for (const auto& server : login->battleServerList()) {
            *servers.Add() = server;
        }
        defaultIndex = login->currentBattleServerIndex();
    }
    const auto slots = PingSlots();
    protocol::hall::FillPlayerJoinBattle(
        request,
        protocol::hall::MatchChoice{
            .competition = static_cast<message::GlobalConst_BattleMode>(competitionID),
            .roomType = modeID,
            .mapId = mapID},
        servers, defaultIndex, slots);
    // The push itself is handled by its standing handler; the wait only shows the indicator and
    // its time-out.
    SendNetworkMessage(Request<message::CGBattleStartPush>{
        .serverType = EConnection::Gateway,
        .requestProto = ids::PlayerJoinBattle,
        .msg = request,
        .responseProto = ids::CGBattleStartPush,
        .handler = [](std::shared_ptr<message::CGBattleStartPush>) {},
        .showTimeout = true,
        .timeout = kJoinReplyTimeout,
        .timeOutHandler = WhileAlive<MatchProxy>([](MatchProxy& self) { self.OnJoinTimeout(); }),
        .refusalHandler = nullptr});
}

void MatchProxy::OnJoinTimeout() {
    // A timeout that comes after the match was already settled must not throw the player out of a
    // battle or show a second failure.
    if (!m_awaitingStart) {
        return;
    }
    engine::LogError("Match: the match request went unanswered; the match is given up");
    m_awaitingStart = false;
    // From here OnMatchSuccessReply ignores a battle start, until the cancel is answered, a new
    // match begins or a hall snapshot arrives.
    m_joinGivenUp = true;
    SetPlayerState(data::PlayerState::PLAYER_STATE_NORMAL);
    // The gateway is told, so that a match it makes late goes to nobody's battle; no answer is
    // awaited.
    message::PlayerCancelBattleMatchRequest request;
    request.set_playeruid(data::OwnUID());
    // A negative result counts as not sent, and then no cancel is recorded as pending.
    m_cancelAsked =
        SendNetworkMessage(EConnection::Gateway, ids::PlayerCancelBattleMatchRequest, request) >= 0;
    ReturnToHallWithBox(kNoAnswerTitle, kNoAnswerText);
}

// Stops the routine and asks the gateway, but leaves the player's state alone: the way back to the
// hall is taken in OnCancelMatchReply, once the gateway has answered.
void MatchProxy::CancelMatch() {
    KESTROW_PATCHABLE(MatchProxy, CancelMatch);
    // A task still waiting for pings sends no request after the player gave up.
    m_taskRunning = false;
    message::PlayerCancelBattleMatchRequest request;
    request.set_playeruid(data::OwnUID());
    if (SendNetworkMessage(EConnection::Gateway, ids::PlayerCancelBattleMatchRequest, request) >= 0) {
        m_cancelAsked = true;
    }
}

// --- the gateway's pushes ---

void MatchProxy::OnMatchReply(const message::CGBattleStartPush& msg) {
    KESTROW_PATCHABLE(MatchProxy, OnMatchReply, msg);
    // The push's arrival is what counts here; none of its fields are read.
    SetPlayerState(data::PlayerState::PLAYER_STATE_MATCHING);
    SendMatchEvent(context(), names::HallPlayer::MATCH_BEGIN);
}

void MatchProxy::OnCancelMatchReply(const message::PlayerCancelBattleMatchReply& msg) {
    KESTROW_PATCHABLE(MatchProxy, OnCancelMatchReply, msg);
    if (m_joinGivenUp) {
        // The given-up match's cancel is answered: a battle start after it is a new match's.
        m_joinGivenUp = false;
        m_cancelAsked = false;
        return;
    }
    // Only the reply of a cancel we asked, and only before the match was made: a late or repeated
    // reply must not take the player out of a battle.
    const data::IMatchPlayerState* state = app::FindFace<data::IMatchPlayerState>();
    const bool inBattle = state != nullptr && state->playerState() == data::PlayerState::PLAYER_STATE_BATTLE;
    // Suppose a cancel is sent but the battle start arrives first: OnMatchSuccessReply clears
    // m_cancelAsked and sets the battle state, so the cancel reply that follows ends here and the
    // player stays in the battle. Without a player state service only the flag decides.
    if (!m_cancelAsked || inBattle) {
        framework::LogComponent::LogException(nullptr,
                                              "PlayerCancelBattleMatchReply ignored: no cancel is pending");
        return;
    }
    m_cancelAsked = false;
    m_awaitingStart = false;
    SetPlayerState(data::PlayerState::PLAYER_STATE_NORMAL);
    if (auto states = m_states.lock()) {
        states->ReturnToHallFromBattle(false);
    }
}

namespace {

// A match's failure box, once the client is in the hall (or at once without states).
framework::Routine ShowFailureInHall(framework::Context context, app::GameStatesHandle states,
                                     std::string_view title, std::string_view text) {
    // The states are locked anew on each pass; if they are gone the loop ends and the box is shown
    // without waiting for the hall.
    for (auto live = states.lock(); live != nullptr && !live->isInHall(); live = states.lock()) {
        co_yield nullptr;
    }
    // Title and text are views that may be read many frames after the call, so callers must pass
    // literals or constants. A view of a local string would dangle by now.
    auto& box = app::event::MessageBox::Get(title, text).EndsRun();
    if (auto* registry = context.registryOrNull()) {
        registry->SendEvent(app::event::MessageBox::EVENT_SHOW, framework::Body(&box));
    }
}

}  // namespace

void MatchProxy::OnMatchSuccessReply(const message::BattleStartInfoPush& msg) {
    KESTROW_PATCHABLE(MatchProxy, OnMatchSuccessReply, msg);
    if (m_joinGivenUp) {
        // The player was told the match failed and is back in the hall.
        engine::LogWarning("Match: a battle start came after the match was given up; ignored");
        return;
    }
    m_awaitingStart = false;
    m_cancelAsked = false;
    // Without server info the endpoint stays empty and fails the check below, the same as an
    // unusable one.
    const auto endpoint = msg.has_battleserverinfo()
                              ? protocol::hall::SelectBattleEndpoint(msg.battleserverinfo())
                              : protocol::hall::BattleEndpoint{};
    const bool roomKnown = msg.has_battleserverinfo() &&
                           data::FindRoomRule(msg.battleserverinfo().mapid(),
                                              static_cast<std::int32_t>(msg.battleserverinfo().roomtype()));
    if (endpoint.host.empty() || endpoint.port < 1 || !roomKnown) {
        // Nothing to connect to: the match is refused and the player goes back to the hall.
        const bool noEndpoint = endpoint.host.empty() || endpoint.port < 1;
        // Protobuf returns a default instance for an absent message field, so the map and mode can
        // be read even when there is no server info. If both checks failed, the endpoint is the
        // reason logged.
        engine::LogError(fmt::format("Match: the battle start was refused: {} (map {}, mode {})",
                                     noEndpoint ? "no usable endpoint" : "no room rule for the map and mode",
                                     msg.battleserverinfo().mapid(),
                                     static_cast<std::int32_t>(msg.battleserverinfo().roomtype())));
        SetPlayerState(data::PlayerState::PLAYER_STATE_NORMAL);
        ReturnToHallWithBox("", kMatchRefusedText);
        return;
    }
    // The order matters: SetMode reads its ids from the match data, and listeners to
    // MATCH_SUCCESS, such as the versus screen, read both the data and the selection. The connect
    // event goes out last, when all of this is in place.
    m_matchData.SetData(msg);
    SetPlayerState(data::PlayerState::PLAYER_STATE_BATTLE);
    m_isReconnect = false;
    SetMode(m_matchData.competionID(), m_matchData.modeID(), m_matchData.mapID());
    SendMatchEvent(context(), names::HallPlayer::INFO_UPDATE);
    SendMatchEvent(context(), names::HallPlayer::MATCH_SUCCESS);
    SendLoginBattleEvent();
}

void MatchProxy::SetMode(std::int32_t selectCompetitionID, std::int32_t selectModeID,
                         std::int32_t selectMapID) {
    KESTROW_PATCHABLE(MatchProxy, SetMode, selectCompetitionID, selectModeID, selectMapID);
    data::BattleSelection& selection = Selection();
    selection.SetData(selectCompetitionID, selectModeID, selectMapID);
    // The selection keeps the new ids even if no rule fits them; the miss is only logged, so
    // readers of tableRoomRule have to expect null.
    if (!selection.tableRoomRule()) {
        framework::LogComponent::LogException(
            nullptr, "TableRoomRule is Null with competition:{0}, mode:{1}, mapID:{2}", selectCompetitionID,
            selectModeID, selectMapID);
    }
}

void MatchProxy::SendLoginBattleEvent() {
    KESTROW_PATCHABLE(MatchProxy, SendLoginBattleEvent);
    if (m_matchData.hasServerInfo()) {
        SendMatchEvent(context(), names::Battle::Login::CONNECT);
    }
}

// --- rejoin ---

void MatchProxy::UpdateData(const message::BattleStartInfoPush* info) {
    KESTROW_PATCHABLE(MatchProxy, UpdateData, info);
    // The hall's snapshot says what is pending now; a match given up before it is over.
    m_joinGivenUp = false;
    // The old server info goes first, so a snapshot without a battle leaves nothing to reconnect
    // to. Returning on null then keeps the previous mode and selection untouched.
    m_matchData.ClearBattleServerInfo();
    if (info == nullptr) {
        return;
    }
    m_matchData.SetData(*info);
    m_awaitingStart = false;
    m_isReconnect = true;
    SetMode(m_matchData.competionID(), m_matchData.modeID(), m_matchData.mapID());
    SendMatchEvent(context(), names::HallPlayer::INFO_UPDATE);
    // The rejoin starts from here only when the player is in the main UI. In the login state the
    // data is just stored, and CheckLoginNeedReconnectBattle can report it from there.
    if (CheckHallNeedReconnectBattle()) {
        if (auto states = m_states.lock()) {
            states->ChangeGameState(app::GameStateId::GameplayLoading, false, true);
        }
        SendLoginBattleEvent();
    }
}

bool MatchProxy::CheckHallNeedReconnectBattle() const {
    KESTROW_PATCHABLE(MatchProxy, CheckHallNeedReconnectBattle);
    return CurrentStateIs(app::GameStateId::MainUI) && CheckNeedReconnectBattle();
}

bool MatchProxy::CheckLoginNeedReconnectBattle() const {
    KESTROW_PATCHABLE(MatchProxy, CheckLoginNeedReconnectBattle);
    return CurrentStateIs(app::GameStateId::Login) && CheckNeedReconnectBattle();
}

bool MatchProxy::CheckNeedReconnectBattle() const {
    KESTROW_PATCHABLE(MatchProxy, CheckNeedReconnectBattle);
    // If the login flags are gone, both count as false and the server info alone decides.
    // Otherwise a failed reconnect from the hall or a game already entered rules out another
    // attempt.
    const auto flags = m_loginFlags.lock();
    return m_matchData.hasServerInfo() && !(flags && flags->isReconnectFromHallFailed()) &&
           !(flags && flags->isEnteredGame());
}

void MatchProxy::CancelReconnectBattle() {
    KESTROW_PATCHABLE(MatchProxy, CancelReconnectBattle);
    // Clearing comes before the send and does not depend on it, so the reconnect checks answer
    // false from here on even if the message does not go out.
    m_matchData.ClearBattleServerInfo();
    // The hall knows the player by the account uid, not by the room's id.
    message::PlayerExitBattle request;
    request.set_playeruid(data::OwnUID());
    SendNetworkMessage(EConnection::Gateway, ids::PlayerExitBattle, request);
}

// --- reads ---

bool MatchProxy::isMatching() const {
    KESTROW_PATCHABLE(MatchProxy, isMatching);
    // Read from the account's player state, not from this proxy's flags, so it turns true with the
    // gateway's push and not already in BeginMatch.
    const data::IMatchPlayerState* state = app::FindFace<data::IMatchPlayerState>();
    return state != nullptr && state->playerState() == data::PlayerState::PLAYER_STATE_MATCHING;
}

std::int32_t MatchProxy::matchModeID() const {
    KESTROW_PATCHABLE(MatchProxy, matchModeID);
    return m_matchData.modeID();
}

// --- helpers ---

void MatchProxy::SetPlayerState(data::PlayerState state) {
    if (data::IMatchPlayerState* account = data::MatchPlayerState()) {
        account->SetPlayerState(state);
    }
}

// A source given to the constructor takes precedence over the ping proxy. With neither, the list
// is empty, which the routine treats as having no battle servers yet.
std::vector<protocol::hall::PingSlot> MatchProxy::PingSlots() const {
    if (m_pings) {
        return m_pings();
    }
    const app::PingProxy* pings = GetProxy<app::PingProxy>();
    return pings != nullptr ? pings->PingSlots() : std::vector<protocol::hall::PingSlot>{};
}

// The lock ends on return, so the raw pointer does not keep the login proxy alive: use it at once
// and do not store it.
app::LoginProxy* MatchProxy::Login() const {
    if (auto login = m_login.lock()) {
        return login.get();
    }
    return GetProxy<app::LoginProxy>();
}

data::BattleSelection& MatchProxy::Selection() {
    if (auto* selection = context().get<data::BattleSelection>()) {
        return *selection;
    }
    // The new selection is owned by the registry, and later calls find the same object there, so
    // the reference outlives this call.
    return *static_cast<data::BattleSelection*>(context().registry().SetService(
        typeid(data::BattleSelection), std::make_shared<data::BattleSelection>()));
}

// The hall switch is asked for first and the box follows from a task that waits for it. Without a
// registry the player still returns, but no box is shown.
void MatchProxy::ReturnToHallWithBox(std::string_view title, std::string_view text) {
    if (auto states = m_states.lock()) {
        states->ReturnToHallFromBattle(false);
    }
    // The way back clears every box, so the failure is shown once the hall is there.
    if (auto* registry = context().registryOrNull()) {
        registry->StartTask(this, framework::Task::Abortable(framework::MakeRoutine(
                                      ShowFailureInHall(context(), m_states, title, text))));
    }
}

void MatchProxy::ShowNoServerBox() {
    // No request has been sent at this point, so clearing the flag is all there is to settle.
    // Unlike ReturnToHallWithBox, this shows the box at once and does not itself change the game
    // state.
    m_awaitingStart = false;
    auto& box = app::event::MessageBox::Get("", kMatchNoServerText);
    box.endsRun = true;
    if (auto* registry = context().registryOrNull()) {
        registry->SendEvent(app::event::MessageBox::EVENT_SHOW, framework::Body(&box));
    }
}

bool MatchProxy::CurrentStateIs(app::GameStateId id) const {
    const auto states = m_states.lock();
    return states && states->currentStateId() == id;
}

}  // namespace kestrow::battle
