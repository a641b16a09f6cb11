/*
 * Mirrors the gateway's team in a map of records keyed by uid and turns accepted changes into
 * events for listeners. Requests leave through Tell, whose effect comes back as a push, or through
 * Ask, whose reply callback makes the change; no request alters the list at the moment it is sent.
 * A push handler typically puts the own record in, finds the member, changes it and then
 * announces, so that listeners already read the new state. A received invitation lives apart from
 * the list, in the inviter record and its countdown, from the push until the reply to our answer.
 */
#include "hall/social/TeamProxy.h"

#include <array>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "Team.pb.h"
#include "app/base/HandlerTable.h"
#include "app/events/EventNames.h"
#include "app/net/PingProxy.h"
#include "app/text/EscapeRichText.h"
#include "app/text/LT.h"
#include "app/text/LTKey.h"
#include "app/util/IntervalSend.h"
#include "config/constants/CommonConfig.h"
#include "data/base/AccountFaces.h"
#include "framework/log/LogComponent.h"
#include "hall/shell/ShellFaces.h"
#include "protocol/hall/BattleServerPingSlots.h"

namespace kestrow::hall {

namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;

}  // namespace

TeamProxy::TeamProxy() {
    KESTROW_PATCHABLE_CONSTRUCTOR(TeamProxy);
}

void TeamProxy::OnInit() {
    KESTROW_PATCHABLE(TeamProxy, OnInit);
    HallFeatureProxy::OnInit();
    // Holds only message ids and member pointers, so one static table serves every instance; the
    // object itself is passed at registration. A push without a row here reaches no handler of
    // this class.
    static const app::GatewayRow<TeamProxy> kHandlers[] = {
        {ids::TeamBeInvited, &TeamProxy::OnBeInvited},
        {ids::TeamInviteBroadcast, &TeamProxy::OnTeamInviteBroadcast},
        {ids::TeamOtherAgreeJoinIn, &TeamProxy::OnOtherJoinIn},
        {ids::TeamPlayerInfoUpdate, &TeamProxy::OnPlayerInfoUpdate},
        {ids::TeamOtherReady, &TeamProxy::OnOtherReady},
        {ids::TeamOtherLeave, &TeamProxy::OnOtherLeaveTeam},
        {ids::TeamPlayerBeKickOut, &TeamProxy::OnBeKickOut},
        {ids::TeamInfoReply, &TeamProxy::OnTeamInfoReply},
        {ids::TeamChangeMasterBroadcast, &TeamProxy::OnTransferOrganizer},
        {ids::TeamRefuseJoinInPushBroadcast, &TeamProxy::OnRefuseInviteBroadcast},
        {ids::TeamMemberStateChangeBroadcast, &TeamProxy::OnMemberStateChange},
        {ids::TeamDismiss, &TeamProxy::OnTeamDismissPush},
    };
    app::RegisterHandlers(*this, kHandlers);
    // shared_from_this needs an owning shared_ptr, which does not exist yet while the constructor
    // runs, so the registration has to wait for this step.
    data::SetTeamParty(std::static_pointer_cast<TeamProxy>(shared_from_this()));
}

void TeamProxy::ConnectHub(app::HallInfoProxy& hub) {
    KESTROW_PATCHABLE(TeamProxy, ConnectHub, hub);
    hub.SetFollowUp(app::HallInfoProxy::FollowUp::TeamInfo,
                    WhileAlive<TeamProxy>([](TeamProxy& self) { self.SyncInfo(); }));
}

void TeamProxy::OnDestroy() {
    KESTROW_PATCHABLE(TeamProxy, OnDestroy);
    // A newer party proxy may already stand in the registry: only our own entry is taken out.
    if (app::FindFace<data::ITeamParty>() == this) {
        data::SetTeamParty({});
    }
    HallFeatureProxy::OnDestroy();
}

void TeamProxy::Update() {
    KESTROW_PATCHABLE(TeamProxy, Update);
    HallFeatureProxy::Update();
    // The inviter stays set until the reply to our answer arrives, so once the countdown is over
    // this test lets every frame through. The throttle below is what keeps that from being one
    // refusal per frame; with no reply, the refusal is repeated after the interval.
    if (!m_inviter || m_beInvitedCd.remain() > 0.0f) {
        return;
    }
    // The throttle runs only our own callback, within the call.
    app::IntervalSend::Get(context().registryOrNull())
        .Do(kAutoRefuseName, framework::Callback<>([this] { RefuseInvite(); }), kAutoRefuseInterval,
            -kAutoRefuseInterval);
}

// One length serves both directions: the countdown of an invitation received (OnBeInvited) and
// those of invitations sent (SetInviteCD).
float TeamProxy::AnswerTime() {
    KESTROW_PATCHABLE_STATIC(TeamProxy, AnswerTime);
    return static_cast<float>(config::CommonConfig::teamInviteAgreeTimeOutSecond());
}

// --- requests ---

void TeamProxy::SendInvite(std::int64_t playerID, const std::string& gsAddr) {
    KESTROW_PATCHABLE(TeamProxy, SendInvite, playerID, gsAddr);
    message::TeamInviteRequest request;
    request.set_targetuid(playerID);
    // Neither the invited player's record nor the countdown is created here; both wait for
    // OnTeamInviteBroadcast.
    Tell(ids::TeamInviteRequest, request);
}

void TeamProxy::AgreeInvite(bool isAgree) {
    KESTROW_PATCHABLE(TeamProxy, AgreeInvite, isAgree);
    if (!m_inviter) {
        return;
    }
    message::TeamAgreeJoinInRequest request;
    request.set_isagree(isAgree);
    // Names the inviter held at the time of the call. The invitation is not dropped here but in
    // OnAgreeReply, so until then inviter() still returns it.
    request.set_fromplayeruid(m_inviter->id());
    Ask<message::TeamAgreeJoinInReply>(
        ids::TeamAgreeJoinInRequest, request, ids::TeamAgreeJoinInReply,
        [this](const message::TeamAgreeJoinInReply& reply) { OnAgreeReply(reply); });
}

void TeamProxy::RefuseInvite() {
    KESTROW_PATCHABLE(TeamProxy, RefuseInvite);
    AgreeInvite(false);
}

void TeamProxy::Ready(bool isReady) {
    KESTROW_PATCHABLE(TeamProxy, Ready, isReady);
    message::TeamPlayerReadyRequest request;
    request.set_isready(isReady);
    // The ping report is optional: without a ping proxy the request still goes out, with that list
    // empty.
    if (const auto* pings = GetProxy<app::PingProxy>()) {
        protocol::hall::AppendPingReports(pings->PingSlots(), request.mutable_battleserverindexandpinglist());
    }
    Ask<message::TeamPlayerReadyReply>(ids::TeamPlayerReadyRequest, request, ids::TeamPlayerReadyReply,
                                       [this, isReady](const message::TeamPlayerReadyReply&) {
                                           // The list may have been emptied between request and
                                           // reply, so the own record is put back before it is
                                           // looked up. The reply's content is not read; the state
                                           // set is the one captured when the request was made.
                                           AutoAddMainPlayer();
                                           if (data::TeamPlayerData* own = Find(data::OwnUID())) {
                                               own->SetReady(isReady);
                                           }
                                           Announce(names::Team::READY_REPLY);
                                       });
}

void TeamProxy::LeaveTeam() {
    KESTROW_PATCHABLE(TeamProxy, LeaveTeam);
    const message::TeamPlayerLeaveRequest request;
    Ask<message::TeamPlayerLeaveReply>(ids::TeamPlayerLeaveRequest, request, ids::TeamPlayerLeaveReply,
                                       [this](const message::TeamPlayerLeaveReply&) {
                                           // Emptied before the event, so a listener that reads
                                           // the team finds only the own record, added again by
                                           // that read.
                                           ClearAll();
                                           Announce(names::Team::LEAVE_TEAM);
                                       });
}

void TeamProxy::KickOut(std::int64_t playerID) {
    KESTROW_PATCHABLE(TeamProxy, KickOut, playerID);
    message::TeamKickOutRequest request;
    // The member stays listed until the gateway's push reaches OnBeKickOut.
    request.set_playerid(playerID);
    Tell(ids::TeamKickOutRequest, request);
}

void TeamProxy::TransferOrganizer(std::int64_t targetID) {
    KESTROW_PATCHABLE(TeamProxy, TransferOrganizer, targetID);
    message::TeamChangeMasterRequest request;
    // The organiser marks move only when OnTransferOrganizer handles the broadcast.
    request.set_targetplayuid(targetID);
    Tell(ids::TeamChangeMasterRequest, request);
}

void TeamProxy::SyncInfo() {
    KESTROW_PATCHABLE(TeamProxy, SyncInfo);
    Tell(ids::TeamInfoRequest, message::TeamInfoRequest());
}

// --- reads ---

std::vector<const data::TeamPlayerData*> TeamProxy::GetPlayerAll() {
    KESTROW_PATCHABLE(TeamProxy, GetPlayerAll);
    AutoAddMainPlayer();
    std::vector<const data::TeamPlayerData*> all;
    all.reserve(m_players.size());
    for (const auto& [uid, record] : m_players) {
        // Points into the map's nodes: adding another player does not move them, but erasing a
        // record or clearing the list leaves its pointer dangling. The order is ascending uid.
        all.push_back(&record);
    }
    return all;
}

bool TeamProxy::isTeamBuilt() {
    KESTROW_PATCHABLE(TeamProxy, isTeamBuilt);
    AutoAddMainPlayer();
    // The own record always counts for one. An invited player is listed as soon as the broadcast
    // arrives, so the own record plus one unanswered invitation makes 2 and already reads as
    // built.
    return m_players.size() > 1;
}

bool TeamProxy::isFull() {
    KESTROW_PATCHABLE(TeamProxy, isFull);
    AutoAddMainPlayer();
    // Adding records applies no cap, so the test is "at least four" and a longer list also reads
    // as full. Invited players take up places too.
    return m_players.size() >= static_cast<std::size_t>(MAX_PLAYER_COUNT);
}

const data::TeamPlayerData* TeamProxy::GetPlayer(std::int64_t targetUID) {
    KESTROW_PATCHABLE(TeamProxy, GetPlayer, targetUID);
    AutoAddMainPlayer();
    return Find(targetUID);
}

const data::TeamPlayerData* TeamProxy::mainPlayer() {
    KESTROW_PATCHABLE(TeamProxy, mainPlayer);
    return GetPlayer(data::OwnUID());
}

const data::TeamPlayerData* TeamProxy::organiser() {
    KESTROW_PATCHABLE(TeamProxy, organiser);
    AutoAddMainPlayer();
    // Walks in uid order, so if several records were marked the lowest uid would be returned.
    for (const auto& [uid, record] : m_players) {
        if (record.isOrganiser()) {
            return &record;
        }
    }
    return nullptr;
}

bool TeamProxy::isOrganiser() {
    KESTROW_PATCHABLE(TeamProxy, isOrganiser);
    // Goes through mainPlayer, which adds or refreshes the own record first; this is why a player
    // alone counts as organiser.
    const data::TeamPlayerData* own = mainPlayer();
    return own != nullptr && own->isOrganiser();
}

float TeamProxy::GetInviteCD(std::int64_t playerID) const {
    KESTROW_PATCHABLE(TeamProxy, GetInviteCD, playerID);
    // Uses find rather than the index operator, so asking about a player who was never invited
    // adds no entry.
    const auto found = m_inviteCd.find(playerID);
    return found != m_inviteCd.end() ? found->second.remain() : 0.0f;
}

const data::TeamPlayerData* TeamProxy::inviter() const {
    KESTROW_PATCHABLE(TeamProxy, inviter);
    return m_inviter ? &*m_inviter : nullptr;
}

float TeamProxy::beInvitedCd() const {
    KESTROW_PATCHABLE(TeamProxy, beInvitedCd);
    return m_inviter ? m_beInvitedCd.remain() : 0.0f;
}

// --- pushes ---

void TeamProxy::OnBeInvited(const message::TeamBeInvited& msg) {
    if (!msg.has_fromplayerinfo()) {
        Reject("TeamBeInvited without an inviter");
        return;
    }
    // Builds a fresh record, so nothing of an earlier inviter remains; a newer invitation replaces
    // the pending one. The countdown is set before the event so that listeners read the full
    // answer time.
    m_inviter.emplace();
    m_inviter->SetData(msg.fromplayerinfo());
    m_beInvitedCd.SetRemain(AnswerTime());
    Announce(names::Team::BE_INVITED, *m_inviter);
}

void TeamProxy::OnTeamInviteBroadcast(const message::TeamInviteBroadcast& msg) {
    if (!msg.has_myteamplayerinfo()) {
        Reject("TeamInviteBroadcast without a record");
        return;
    }
    const data::TeamPlayerData& record = UpdateItem(msg.myteamplayerinfo());
    // Only the organiser's client runs countdowns for invited players. This call may insert the
    // own record, but the reference taken above stays valid because map nodes do not move.
    if (isOrganiser()) {
        SetInviteCD(record.id());
    }
    Announce(names::Team::INVITE_BROADCAST, record);
}

void TeamProxy::OnOtherJoinIn(const message::TeamOtherAgreeJoinIn& msg) {
    if (!msg.has_playerinfo()) {
        Reject("TeamOtherAgreeJoinIn without a record");
        return;
    }
    // Keeps the uid and looks the record up again for the event, so that it carries the final
    // state even if the organiser's data names the same player.
    const std::int64_t joined = UpdateItem(msg.playerinfo()).id();
    if (msg.has_organiserinfo()) {
        UpdateItem(msg.organiserinfo());
    }
    Announce(names::Team::OTHER_JOIN_IN, *Find(joined));
}

void TeamProxy::OnPlayerInfoUpdate(const message::TeamPlayerInfoUpdate& msg) {
    if (!msg.has_playerinfo()) {
        Reject("TeamPlayerInfoUpdate without a record");
        return;
    }
    Announce(names::Team::PLAYER_INFO_UPDATE, UpdateItem(msg.playerinfo()));
}

void TeamProxy::OnOtherReady(const message::TeamOtherReady& msg) {
    // Done before the lookup, so a push about the own player finds a record even when the list is
    // empty.
    AutoAddMainPlayer();
    data::TeamPlayerData* member = Find(msg.playerid());
    if (member == nullptr) {
        Ignore("TeamOtherReady", msg.playerid());
        return;
    }
    member->SetReady(msg.isready());
    Announce(names::Team::OTHER_READY, *member);
}

void TeamProxy::OnOtherLeaveTeam(const message::TeamOtherLeave& msg) {
    AutoAddMainPlayer();
    std::optional<data::TeamPlayerData> leaver;
    if (const data::TeamPlayerData* found = Find(msg.playerid())) {
        // A copy, because RemoveItem destroys the record while the toast and the event still need
        // it.
        leaver = *found;
    } else {
        Ignore("TeamOtherLeave", msg.playerid());
    }
    RemoveItem(msg.playerid());
    // The marks change only if the new organiser is listed. For example, when leader 7 leaves and
    // 9 takes over, 7 is erased, 9 is marked and the toast names 7; when the lead does not pass
    // on, there is no toast, only the event.
    if (data::TeamPlayerData* next = Find(msg.neworganiserid())) {
        next->SetOrganiser(true);
        if (leaver) {
            ToastNamed(leaver->name(), app::LTKey::TEAM_PLAYER_LEAVE_TEAM);
        }
    }
    // The event carries its member: a push about a player the squad did not hold changed nothing.
    if (leaver) {
        Announce(names::Team::OTHER_LEAVE_TEAM, *leaver);
    }
}

void TeamProxy::OnBeKickOut(const message::TeamPlayerBeKickOut& msg) {
    AutoAddMainPlayer();
    const std::int64_t uid = msg.playerid();
    const bool self = uid == data::OwnUID();
    std::optional<data::TeamPlayerData> record;
    if (const data::TeamPlayerData* found = Find(uid)) {
        record = *found;
    }
    // Comes before the check for a missing record, so the countdown goes even when the player was
    // not listed.
    ClearInviteCD(uid);
    // RemoveItem refuses the own uid, so being kicked out ourselves has to drop the whole list;
    // the copy made above still feeds the event.
    if (self) {
        ClearAll();
    } else {
        RemoveItem(uid);
    }
    if (!record) {
        Ignore("TeamPlayerBeKickOut", uid);
        return;
    }
    Announce(names::Team::BE_KICK_OUT, *record);
    if (self) {
        ToastInHall(app::LTKey::TEAM_SELF_BE_KICKED_OUT);
    } else {
        ToastNamed(record->name(), app::LTKey::TEAM_PLAYER_BE_KICKED_OUT);
    }
}

void TeamProxy::OnTeamDismissPush(const message::TeamDismiss& /*push*/) {
    OnTeamDismiss();
}

void TeamProxy::OnTeamDismiss() {
    ClearAll();
    Announce(names::Team::DISMISS);
}

void TeamProxy::OnTeamInfoReply(const message::TeamInfoReply& msg) {
    // The reply is a full snapshot: members it does not mention disappear from the list.
    ResetList(&msg.playerinfos());
}

void TeamProxy::OnTransferOrganizer(const message::TeamChangeMasterBroadcast& msg) {
    AutoAddMainPlayer();
    data::TeamPlayerData* next = Find(msg.newroommasterplayuid());
    if (next == nullptr) {
        // A leader we do not list: the current one keeps the role rather than the team losing it.
        Ignore("TeamChangeMasterBroadcast", msg.newroommasterplayuid());
        return;
    }
    // All marks are cleared before one is set, which leaves a single organiser. The new one was
    // looked up first, so an unknown uid never gets as far as clearing them.
    for (auto& [uid, record] : m_players) {
        record.SetOrganiser(false);
    }
    next->SetOrganiser(true);
    Announce(names::Team::TRANSFER_ORGANIZER, *next);
    // Read after the marks have moved, so the toast appears only when the role has come to this
    // player.
    if (isOrganiser()) {
        ToastInHall(app::LTKey::TOAST_TEAM_BECOME_LEADER);
    }
}

void TeamProxy::OnRefuseInviteBroadcast(const message::TeamRefuseJoinInPushBroadcast& msg) {
    AutoAddMainPlayer();
    std::optional<data::TeamPlayerData> record;
    if (const data::TeamPlayerData* found = Find(msg.playeruid())) {
        record = *found;
    }
    RemoveItem(msg.playeruid());
    if (!record) {
        Ignore("TeamRefuseJoinInPushBroadcast", msg.playeruid());
        return;
    }
    Announce(names::Team::REFUSE_INVITE_BROADCAST, *record);
    if (isOrganiser()) {
        // The argument is a view: the escaped name lives through the call.
        const std::string name = app::EscapeRichText(record->name());
        const std::array<framework::FormatArg, 1> args{framework::FormatArg(name)};
        ToastInHall(app::LTKey::TOAST_TEAM_PLAYER_REFUSE, args);
    }
}

void TeamProxy::OnMemberStateChange(const message::TeamMemberStateChangeBroadcast& msg) {
    AutoAddMainPlayer();
    data::TeamPlayerData* member = Find(msg.playeruid());
    if (member == nullptr) {
        Ignore("TeamMemberStateChangeBroadcast", msg.playeruid());
        return;
    }
    member->SetOnline(msg.isonline());
    Announce(names::Team::PLAYER_INFO_UPDATE, *member);
}

void TeamProxy::OnAgreeReply(const message::TeamAgreeJoinInReply& reply) {
    // Cleared for either answer and before any event: this stops the automatic refusal in Update,
    // and listeners no longer see a pending invitation.
    m_inviter.reset();
    m_beInvitedCd.SetRemain(0.0f);
    // The gateway's verdict decides, not the answer that was sent. On acceptance listeners get two
    // events, the reset from ResetList and then the agreement.
    if (!reply.isagree()) {
        Announce(names::Team::REFUSE_INVITE);
        return;
    }
    ResetList(&reply.playerinfos());
    Announce(names::Team::AGREE_INVITE);
}

// --- the list ---

void TeamProxy::AutoAddMainPlayer() {
    const std::int64_t own = data::OwnUID();
    const auto found = m_players.find(own);
    // With others in the list, an own record already there is left alone, since local data would
    // overwrite the organiser mark the gateway gave it. So own uid 7 is added to an empty list,
    // refreshed in {7} and untouched in {7, 9}.
    if (found == m_players.end()) {
        m_players[own].SetDataForMainPlayer();
    } else if (m_players.size() == 1) {
        // Alone: the current hero and gun, and the lead.
        found->second.SetDataForMainPlayer();
    }
}

data::TeamPlayerData* TeamProxy::Find(std::int64_t uid) {
    const auto found = m_players.find(uid);
    return found != m_players.end() ? &found->second : nullptr;
}

data::TeamPlayerData& TeamProxy::UpdateItem(const message::TeamPlayerInfo& info) {
    data::TeamPlayerData record;
    // Filled as a new record and then moved over the old one, so nothing from the previous data
    // survives. An existing slot keeps its address.
    record.SetData(info);
    data::TeamPlayerData& slot = m_players[info.playerid()];
    slot = std::move(record);
    return slot;
}

void TeamProxy::UpdateList(const InfoList& infos) {
    for (const message::TeamPlayerInfo& info : infos) {
        UpdateItem(info);
    }
}

void TeamProxy::ResetList(const InfoList* infos) {
    m_players.clear();
    // Null and an empty list differ: null clears silently, leaving the caller to announce its own
    // event, while an empty list still announces the reset.
    if (infos == nullptr) {
        return;
    }
    UpdateList(*infos);
    Announce(names::Team::RESET);
}

void TeamProxy::RemoveItem(std::int64_t id) {
    // The own record leaves only through a clearing of the whole list. Erasing a uid that is not
    // listed does nothing.
    if (id != data::OwnUID()) {
        m_players.erase(id);
    }
}

void TeamProxy::ClearAll() {
    ResetList(nullptr);
}

void TeamProxy::SetInviteCD(std::int64_t playerID) {
    // Creates the countdown or restarts a running one at the full answer time.
    m_inviteCd[playerID].SetRemain(AnswerTime());
}

void TeamProxy::ClearInviteCD(std::int64_t playerID) {
    // Reached only from a kick-out; after a refusal, a leave or a list reset the countdown simply
    // runs to its end.
    m_inviteCd.erase(playerID);
}

void TeamProxy::ToastInHall(std::string_view key, std::span<const framework::FormatArg> args) const {
    const IShellAccount* shell = ShellAccount();
    if (shell != nullptr && shell->isInHall()) {
        Toast(key, args);
    }
}

void TeamProxy::ToastNamed(std::string_view name, std::string_view key) const {
    // Already localised: a text that names no row shows as it is.
    ToastInHall(app::EscapeRichText(name) + app::LT::GetText(key));
}

void TeamProxy::Ignore(std::string_view push, std::int64_t uid) const {
    Reject(fmt::format("{} names {}, who is not in the team", push, uid));
}

void TeamProxy::Reject(std::string_view what) const {
    framework::LogComponent::LogException(nullptr, "TeamProxy: {0}: ignored", std::string(what));
}

}  // namespace kestrow::hall
