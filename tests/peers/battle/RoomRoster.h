#pragma once
// The room's comings and goings and the reports of it that the client takes without acting on
// them: one of the others leaves the room near its end (13, after which the room plays on
// without it); the own player's rescue of a downed mate is reported as it begins and as it stops
// (109); each team's first kill starts that team's kill timer (29); and each revival of the own
// player brings the record of the rifle it always carries again, magazine and bag full (24). The
// room script owns it, and does the leaving itself.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "SCP_PlayerSavingUpdate.pb.h"
#include "SCP_PlayerWeaponInfo.pb.h"
#include "SCP_TeamKillTimer.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/peers/battle/RoomLife.h"

namespace kestrow::testing {

class RoomPacketSink;

class RoomRoster {
public:
    // The share of the rule's time after which one of the others leaves.
    static constexpr float kLeaveShare = 0.75f;
    static constexpr std::int32_t kRifle = 101;
    // The rifle as the room lists it in a join, a hero change and here.
    static void RifleRecord(message::SCP_PlayerWeaponInfo& gun);

    explicit RoomRoster(std::function<void(const std::string&)> notice);

    void Start(float now, float ruleSeconds);
    // True once, when the time has come for a player to leave; the script then takes the last of
    // the others out of the room and calls Left.
    bool Leaving(float now);
    // `player` left the room: told to the client (13).
    void Left(std::int32_t player, const std::string& name, float now, RoomPacketSink& out);
    // A rescue under way begins or stops (109); `life` knows who is down and being saved.
    void WatchRescue(const RoomLife& life, std::span<const RoomLife::Body> bodies, float now,
                     RoomPacketSink& out);
    // A kill by `team`: its first starts the team's kill timer (29).
    void Kill(std::int32_t team, RoomPacketSink& out);
    // The own player is back.
    void OwnRevived(float now, RoomPacketSink& out);

    int leaves() const { return m_leaves; }
    int rescueReports() const { return m_rescueReports; }

private:
    std::function<void(const std::string&)> m_notice;
    std::optional<float> m_leaveAt;
    std::optional<std::int32_t> m_saving;
    bool m_timerStarted[2] = {false, false};
    int m_leaves = 0;
    int m_rescueReports = 0;
    message::SCP_PlayerSavingUpdate m_savingUpdate;
    message::SCP_PlayerWeaponInfo m_rifle;
    message::SCP_TeamKillTimer m_timer;
};

}  // namespace kestrow::testing
