#include "tests/peers/battle/RoomRoster.h"

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_PlayerExitOther.pb.h"
#include "tests/peers/battle/BattleScript.h"

namespace kestrow::testing {

namespace {

namespace roster_ids = ::kestrow::protocol::ids;

}  // namespace

void RoomRoster::RifleRecord(message::SCP_PlayerWeaponInfo& gun) {
    gun.set_weaponid(kRifle);
    gun.set_weaponbulletnum(30);
    gun.set_weaponbulletbagnum(120);
    gun.set_magazinecapacity(30);
    gun.set_oneshotbulletnumber(1);
    gun.set_firerate(10);
    gun.set_attack(34);
    gun.set_promote(1);
    gun.set_level(1);
    gun.set_maxaimlength(100);
    gun.set_rechargecd(2);
}

RoomRoster::RoomRoster(std::function<void(const std::string&)> notice) : m_notice(std::move(notice)) {
    RifleRecord(m_rifle);
    m_savingUpdate.set_savingplayerid(BattleScript::kOwnPlayerId);
    m_savingUpdate.set_savingspeed(1.0f / RoomLife::kSaveSeconds);
}

void RoomRoster::Start(float now, float ruleSeconds) {
    m_leaveAt = now + ruleSeconds * kLeaveShare;
}

bool RoomRoster::Leaving(float now) {
    if (!m_leaveAt || now < *m_leaveAt) {
        return false;
    }
    m_leaveAt.reset();
    return true;
}

void RoomRoster::Left(std::int32_t player, const std::string& name, float now, RoomPacketSink& out) {
    ++m_leaves;
    message::SCP_PlayerExitOther exit;
    exit.set_playerid(player);
    out.Send(roster_ids::SCP_PlayerExitOther, exit);
    if (m_notice) {
        m_notice(fmt::format("{} (player {}) leaves the room at {:.1f} s", name, player, now));
    }
}

void RoomRoster::WatchRescue(const RoomLife& life, std::span<const RoomLife::Body> bodies, float now,
                             RoomPacketSink& out) {
    std::optional<std::int32_t> saving;
    for (const RoomLife::Body& body : bodies) {
        if (life.BeingSaved(body.id)) {
            saving = body.id;
            break;
        }
    }
    if (saving == m_saving) {
        return;
    }
    // One rescue at a time: the one that stopped is told before the one that begins.
    if (m_saving) {
        m_savingUpdate.set_playerid(*m_saving);
        m_savingUpdate.set_state(message::CustomEnum::stop);
        m_savingUpdate.set_servertime(now);
        out.Send(roster_ids::SCP_PlayerSavingUpdate, m_savingUpdate);
        ++m_rescueReports;
    }
    if (saving) {
        m_savingUpdate.set_playerid(*saving);
        m_savingUpdate.set_state(message::CustomEnum::begin);
        m_savingUpdate.set_beginprogress(0);
        m_savingUpdate.set_begintime(now);
        m_savingUpdate.set_servertime(now);
        out.Send(roster_ids::SCP_PlayerSavingUpdate, m_savingUpdate);
        ++m_rescueReports;
    }
    m_saving = saving;
}

void RoomRoster::Kill(std::int32_t team, RoomPacketSink& out) {
    if (team != 1 && team != 2) {
        return;
    }
    bool& started = m_timerStarted[team - 1];
    if (started) {
        return;
    }
    started = true;
    m_timer.set_teamid(team);
    out.Send(roster_ids::SCP_TeamKillTimer, m_timer);
    if (m_notice) {
        m_notice(fmt::format("team {} kill timer", team));
    }
}

void RoomRoster::OwnRevived(float now, RoomPacketSink& out) {
    m_rifle.set_servertime(now);
    out.Send(roster_ids::SCP_PlayerWeaponInfo, m_rifle);
}

}  // namespace kestrow::testing
