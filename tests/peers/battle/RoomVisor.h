#pragma once
// The own player's tactical visor: its hero's second skill button holds the hook, the visor, the
// flying knife, the back strike and an energy shield in turn (RoomHunt.h). A use of the visor (123, answered
// by the server as any slot use) puts the visor's buff on the own player (53) for the buff row's time, and
// the room takes it off when that time is up (64); the client's report of the players it locked then (111) is
// told. The room script owns it.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "SCP_BuffRemove.pb.h"
#include "SCP_SkillSynchronization.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::testing {

class RoomPacketSink;

class RoomVisor {
public:
    // TableSkill's visor, its buff (TableSkillBuff, effect "Tactical_Visor") and the buff's time.
    static constexpr std::int32_t kSkill = 7201;
    static constexpr std::int32_t kBuff = 72011;
    static constexpr std::int32_t kBuffMilliseconds = 6000;
    // The skill the second skill button holds after a use of `skill`: hook, visor, knife, back
    // strike, energy shield, hook (the cut, which a knife's hit brings, is followed by the back
    // strike); any other stays.
    static std::int32_t NextSecondSkill(std::int32_t skill);

    explicit RoomVisor(std::function<void(const std::string&)> notice);

    // 123 of the visor and 111; false for any other packet (a slot use of another skill too).
    bool OnClient(int msgType, std::span<const std::uint8_t> body, float now, RoomPacketSink& out);
    // The buff's end when its time is up.
    void Step(float now, RoomPacketSink& out);

    int uses() const { return m_uses; }
    int lockReports() const { return m_lockReports; }
    bool worn() const { return m_until.has_value(); }

private:
    std::function<void(const std::string&)> m_notice;
    std::optional<float> m_until;
    int m_uses = 0;
    int m_lockReports = 0;
    message::SCP_SkillSynchronization m_buff;
    message::SCP_BuffRemove m_removal;
};

}  // namespace kestrow::testing
