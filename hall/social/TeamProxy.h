#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/message.h>
#include <google/protobuf/repeated_ptr_field.h>

#include "app/util/TimeTool.h"
#include "data/social/SocialData.h"
#include "data/social/TeamServices.h"
#include "framework/text/Format.h"
#include "hall/shell/HallFeatureProxy.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace com::vantrell::kestrow::protocol::common {
class TeamAgreeJoinInReply;
class TeamBeInvited;
class TeamChangeMasterBroadcast;
class TeamDismiss;
class TeamInfoReply;
class TeamInviteBroadcast;
class TeamMemberStateChangeBroadcast;
class TeamOtherAgreeJoinIn;
class TeamOtherLeave;
class TeamOtherReady;
class TeamPlayerBeKickOut;
class TeamPlayerInfo;
class TeamPlayerInfoUpdate;
class TeamRefuseJoinInPushBroadcast;
}  // namespace com::vantrell::kestrow::protocol::common

namespace kestrow::hall {

// The player's party of up to four, as the gateway keeps it: the member list (invited players
// included), the invitation received and the answer countdowns of the invitations sent. Every
// read first puts the own record in the list, so a player alone is a team of one that he leads.
// Each change is announced by an event carrying the member concerned.
class TeamProxy : public HallFeatureProxy, public data::ITeamParty {
public:
    static constexpr int MAX_PLAYER_COUNT = 4;
    // The automatic refusal of an invitation left unanswered: at most once per interval.
    static constexpr std::string_view kAutoRefuseName = "InviteAutoRefuse";
    static constexpr float kAutoRefuseInterval = 10.0f;

    TeamProxy();

    void OnInit() override;
    // The team is asked for after every snapshot.
    void ConnectHub(app::HallInfoProxy& hub) override;
    KESTROW_BASE_CALL(HallFeatureProxy, ConnectHub)
    void OnDestroy() override;
    // After the base update: the automatic refusal of an invitation whose answer time is over.
    void Update() override;
    KESTROW_BASE_CALL(HallFeatureProxy, OnInit)
    KESTROW_BASE_CALL(HallFeatureProxy, OnDestroy)
    KESTROW_BASE_CALL(framework::ProxyBase, Update)

    // --- requests ---
    // The gateway answers with the invitation broadcast; the address is not sent.
    void SendInvite(std::int64_t playerID, const std::string& gsAddr);
    // Answers the pending invitation; nothing without one.
    void AgreeInvite(bool isAgree);
    void RefuseInvite() override;
    // Declares ready or cancels, with the battle-server ping report.
    void Ready(bool isReady);
    void LeaveTeam() override;
    void KickOut(std::int64_t playerID);
    void TransferOrganizer(std::int64_t targetID);
    // Asks for the team; the answer is handled as a push.
    void SyncInfo();

    // --- reads (each puts the own record in first) ---
    // Every record, by uid. Valid until the list next changes.
    std::vector<const data::TeamPlayerData*> GetPlayerAll();
    bool isTeamBuilt() override;
    bool isFull();
    // The record of that uid, or null. Valid until the list next changes.
    const data::TeamPlayerData* GetPlayer(std::int64_t targetUID);
    const data::TeamPlayerData* mainPlayer();
    // The first record marked organiser, or null.
    const data::TeamPlayerData* organiser();
    bool isOrganiser() override;
    // Seconds left of the invitation countdown of that uid; 0 without one.
    float GetInviteCD(std::int64_t playerID) const;
    const data::TeamPlayerData* inviter() const override;
    float beInvitedCd() const override;

    // The answer time of invitations, in seconds (the constants table).
    static float AnswerTime();

private:
    using PlayerMap = std::map<std::int64_t, data::TeamPlayerData>;
    using InfoList = google::protobuf::RepeatedPtrField<message::TeamPlayerInfo>;

    void OnBeInvited(const message::TeamBeInvited& msg);
    void OnTeamInviteBroadcast(const message::TeamInviteBroadcast& msg);
    void OnOtherJoinIn(const message::TeamOtherAgreeJoinIn& msg);
    void OnPlayerInfoUpdate(const message::TeamPlayerInfoUpdate& msg);
    void OnOtherReady(const message::TeamOtherReady& msg);
    void OnOtherLeaveTeam(const message::TeamOtherLeave& msg);
    void OnBeKickOut(const message::TeamPlayerBeKickOut& msg);
    void OnTeamDismiss();
    void OnTeamDismissPush(const message::TeamDismiss& push);
    void OnTeamInfoReply(const message::TeamInfoReply& msg);
    void OnTransferOrganizer(const message::TeamChangeMasterBroadcast& msg);
    void OnRefuseInviteBroadcast(const message::TeamRefuseJoinInPushBroadcast& msg);
    void OnMemberStateChange(const message::TeamMemberStateChangeBroadcast& msg);
    void OnAgreeReply(const message::TeamAgreeJoinInReply& reply);

    void AutoAddMainPlayer();
    data::TeamPlayerData* Find(std::int64_t uid);
    // A record for `info` replaces the one of its uid or is added.
    data::TeamPlayerData& UpdateItem(const message::TeamPlayerInfo& info);
    void UpdateList(const InfoList& infos);
    // Empties the list; with `infos`, fills it from them and announces the reset.
    void ResetList(const InfoList* infos);
    // Never the own record.
    void RemoveItem(std::int64_t id);
    void ClearAll();
    void SetInviteCD(std::int64_t playerID);
    void ClearInviteCD(std::int64_t playerID);
    // Toasts only while the player is in the hall.
    void ToastInHall(std::string_view key, std::span<const framework::FormatArg> args = {}) const;
    // The player's name, escaped, followed by the text of `key`.
    void ToastNamed(std::string_view name, std::string_view key) const;
    // Bad input: one log line, nothing held changes.
    void Ignore(std::string_view push, std::int64_t uid) const;
    void Reject(std::string_view what) const;

    PlayerMap m_players;
    std::map<std::int64_t, app::TimeRemain> m_inviteCd;
    app::TimeRemain m_beInvitedCd;
    std::optional<data::TeamPlayerData> m_inviter;
};

}  // namespace kestrow::hall
