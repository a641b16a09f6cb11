/*
 * Answers the own player's visor packets and keeps the single timer that ends its buff. OnClient
 * takes a visor use, sets the end time and sends the buff; Step, which must be given the same
 * clock in seconds, sends the removal once that time is reached. Both outgoing messages are kept
 * as members, and only their times change between sends. The second button's turn is a static
 * lookup apart from that state.
 */
#include "tests/peers/battle/RoomVisor.h"

#include <fmt/format.h>

#include <array>
#include <string>
#include <utility>

#include "CSP_SkillLock.pb.h"
#include "CSP_UseSlot.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/peers/battle/BattleScript.h"
#include "tests/peers/battle/RoomHunt.h"
#include "tests/peers/battle/RoomSummons.h"

namespace kestrow::testing {

namespace {

namespace visor_ids = ::kestrow::protocol::ids;

}  // namespace

std::int32_t RoomVisor::NextSecondSkill(std::int32_t skill) {
    // The cut comes from the room when a knife strikes; after it the turn goes on as after the knife.
    constexpr std::array<std::pair<std::int32_t, std::int32_t>, 6> kTurn{{
        {RoomSummons::kHookSkill, kSkill},
        {kSkill, RoomHunt::kKnifeSkill},
        {RoomHunt::kKnifeSkill, RoomHunt::kBackStrikeSkill},
        {RoomHunt::kCutSkill, RoomHunt::kBackStrikeSkill},
        {RoomHunt::kBackStrikeSkill, RoomHunt::kEnergyShieldSkill},
        {RoomHunt::kEnergyShieldSkill, RoomSummons::kHookSkill},
    }};
    // Each skill stands once as the first of a pair, so the order of the rows does not matter.
    for (const auto& [used, next] : kTurn) {
        if (used == skill) {
            return next;
        }
    }
    return skill;
}

// Fills what stays the same in every buff and removal packet; OnClient and Step add only the times
// before sending.
RoomVisor::RoomVisor(std::function<void(const std::string&)> notice) : m_notice(std::move(notice)) {
    m_buff.set_skillid(kSkill);
    m_buff.set_buffid(kBuff);
    m_buff.set_targetplayerid(BattleScript::kOwnPlayerId);
    m_buff.set_castplayerid(BattleScript::kOwnPlayerId);
    m_buff.set_effectscale(1);
    m_buff.set_lasttime(kBuffMilliseconds);
    m_removal.set_skillid(kSkill);
    m_removal.set_buffid(kBuff);
    m_removal.set_playeruid(BattleScript::kOwnPlayerId);
    m_removal.set_castplayeruid(BattleScript::kOwnPlayerId);
}

bool RoomVisor::OnClient(int msgType, std::span<const std::uint8_t> body, float now, RoomPacketSink& out) {
    if (msgType == visor_ids::CSP_SkillLock) {
        message::CSP_SkillLock lock;
        // A report that does not parse, or one of another lock type, is still claimed with true
        // but neither counted nor told.
        if (!lock.ParseFromArray(body.data(), static_cast<int>(body.size())) ||
            lock.locktype() != message::CustomEnum::visor_lock) {
            return true;
        }
        ++m_lockReports;
        if (m_notice) {
            std::string ids;
            for (const std::int32_t id : lock.lockid()) {
                ids += fmt::format("{}{}", ids.empty() ? "" : " ", id);
            }
            m_notice(fmt::format("visor lock on {}", ids.empty() ? std::string("nobody") : ids));
        }
        return true;
    }
    if (msgType != visor_ids::CSP_UseSlot) {
        return false;
    }
    message::CSP_UseSlot use;
    // Returning false before any state changes leaves the packet for the caller to offer
    // elsewhere.
    if (!use.ParseFromArray(body.data(), static_cast<int>(body.size())) || use.skillid() != kSkill) {
        return false;
    }
    // A second use while it is worn renews it.
    ++m_uses;
    // The end is set anew rather than added to: uses at 2 s and 4 s end at 10 s, not 14 s.
    m_until = now + static_cast<float>(kBuffMilliseconds) * 0.001f;
    m_buff.set_servertime(now);
    m_buff.set_buffcreatetime(now);
    out.Send(visor_ids::SCP_SkillSynchronization, m_buff);
    if (m_notice) {
        m_notice(fmt::format("visor on the own player for {} ms", kBuffMilliseconds));
    }
    return true;
}

void RoomVisor::Step(float now, RoomPacketSink& out) {
    if (!m_until || now < *m_until) {
        return;
    }
    // Clearing the end first makes later steps return early, so one removal goes out per wearing.
    m_until.reset();
    m_removal.set_servertime(now);
    out.Send(visor_ids::SCP_BuffRemove, m_removal);
    if (m_notice) {
        m_notice("visor off the own player");
    }
}

}  // namespace kestrow::testing
