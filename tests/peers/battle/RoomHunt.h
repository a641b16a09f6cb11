#pragma once
// The own player's skills on the hook's button, as the room serves them: after the hook and the
// tactical visor (RoomVisor.h) comes the flying knife. A knife that strikes an enemy marks it for
// a while and brings the cut, which finishes the marked enemy; the cut, a knife that misses or a
// mark that runs out bring the back strike (the client stands behind its target and strikes), then
// an energy shield, then the hook again. Each aimed use puts the skill's own buff on the own player; the mark
// is the marked enemy's buff.
//
// No clock of its own: the knives in flight and the mark run on the battle clock handed in.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "CSP_UseSlot.pb.h"
#include "SCP_BuffRemove.pb.h"
#include "SCP_SkillSynchronization.pb.h"
#include "SCP_SummonedDead.pb.h"
#include "SCP_SummonedExplode.pb.h"
#include "SCP_UpdateSlotInfo.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/peers/battle/RoomChecks.h"

namespace kestrow::testing {

class RoomPacketSink;
class RoomSummonsRoom;

class RoomHunt {
public:
    static constexpr std::int32_t kKnifeSkill = 7312;
    static constexpr std::int32_t kCutSkill = 7313;
    static constexpr std::int32_t kBackStrikeSkill = 7314;
    // After the back strike the button raises an energy shield, which the room's summoned objects
    // answer as they answer the own player's placed items.
    static constexpr std::int32_t kEnergyShieldSkill = 7303;
    // The mark on the enemy a knife struck, and the buffs each use puts on the own player.
    static constexpr std::int32_t kMarkBuff = 73121;
    static constexpr std::int32_t kKnifeBuff = 73122;
    static constexpr std::int32_t kCutBuff = 73131;
    static constexpr std::int32_t kBackStrikeBuff = 73141;
    static constexpr std::int32_t kMarkMilliseconds = 10000;
    static constexpr std::int32_t kKnifeDamage = 20000;
    static constexpr std::int32_t kBackStrikeDamage = 60000;

    // Its cool-down in milliseconds.
    static std::int32_t CoolDownAfter(std::int32_t skill);

    using Notice = std::function<void(const std::string&)>;
    explicit RoomHunt(Notice notice) : m_notice(std::move(notice)) {}

    // A use of the knife, the cut or the back strike (123); false for anything else.
    bool OnClient(int msgType, std::span<const std::uint8_t> body, float now, RoomSummonsRoom& room,
                  RoomPacketSink& out);
    // The knives that reach their mark or fly out, and a mark that runs out.
    void Step(float now, RoomSummonsRoom& room, RoomPacketSink& out);

    int knives() const { return m_knives; }
    int marks() const { return m_marks; }
    int cuts() const { return m_cuts; }
    int backStrikes() const { return m_backStrikes; }
    // The player whose back the own player last leapt to with a back strike, once (the strike
    // taken or not): the room moves the own player there, as the client does.
    std::optional<std::int32_t> TakeLeap() { return std::exchange(m_leap, std::nullopt); }
    // The enemy the knife marked, while its mark lasts.
    std::optional<std::int32_t> marked() const { return m_marked; }

private:
    struct Knife {
        std::int32_t uid = 0;
        std::int32_t target = 0;  // 0: it flies out
        RoomPoint at;
        float due = 0;
        bool live = false;
    };

    void Throw(const message::CSP_UseSlot& use, float now, RoomSummonsRoom& room);
    void Land(Knife& knife, float now, RoomSummonsRoom& room, RoomPacketSink& out);
    void Buff(std::int32_t skill, std::int32_t buff, std::int32_t target, std::int32_t lastTime, float now,
              RoomPacketSink& out);
    void Slot(std::int32_t skill, std::int32_t coolDown, float now, RoomPacketSink& out);
    void Tell(const std::string& line) const;

    Notice m_notice;
    std::array<Knife, 4> m_flying{};
    std::optional<std::int32_t> m_marked;
    std::optional<std::int32_t> m_leap;
    float m_markUntil = 0;
    int m_knives = 0;
    int m_marks = 0;
    int m_cuts = 0;
    int m_backStrikes = 0;
    message::SCP_SkillSynchronization m_buff;
    message::SCP_BuffRemove m_removal;
    message::SCP_SummonedExplode m_explode;
    message::SCP_SummonedDead m_dead;
    message::SCP_UpdateSlotInfo m_slot;
};

}  // namespace kestrow::testing
