/*
 * Answers the own player's knife, cut and back strike and keeps what they leave running between
 * calls. OnClient reads a use packet: the cut and the back strike hurt their target at once, while
 * a knife goes through Throw, which picks the struck enemy straight away and books the landing for
 * later. Step then hands each knife that is due to Land, which either reports a miss or hurts the
 * enemy and sets the mark that the cut needs. The clock handed in counts seconds, while cool-downs
 * and buff lengths are milliseconds. The outgoing messages are members used again for each send,
 * so a sender has to set again whatever may differ from last time.
 */
#include "tests/peers/battle/RoomHunt.h"

#include <array>
#include <cmath>
#include <span>
#include <utility>

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/peers/battle/BattleScript.h"
#include "tests/peers/battle/RoomSummons.h"

namespace kestrow::testing {

namespace {

namespace hunt_ids = ::kestrow::protocol::ids;
using message::CustomEnum;

// How far a knife flies and how close to a body its line must pass to strike it.
constexpr float kKnifeReach = 40.0f;
constexpr float kKnifeWidth = 1.0f;
constexpr float kChestHeight = 1.1f;
constexpr std::int32_t kHookCoolDown = 8000;
constexpr std::int32_t kHuntCoolDown = 2500;

void HuntVector(message::Vector3Msg& v, const RoomPoint& p) {
    v.set_x(p.x);
    v.set_y(p.y);
    v.set_z(p.z);
}

RoomPoint HuntPoint(const message::Vector3Msg& v) {
    return {v.x(), v.y(), v.z()};
}

}  // namespace

// Any skill other than the hook gets the shorter wait, an unknown id included.
std::int32_t RoomHunt::CoolDownAfter(std::int32_t skill) {
    return skill == RoomSummons::kHookSkill ? kHookCoolDown : kHuntCoolDown;
}

void RoomHunt::Tell(const std::string& line) const {
    if (m_notice) {
        m_notice(line);
    }
}

// The two times differ in unit: lastTime is milliseconds (10000 for the mark), now is seconds.
// Every field written here is written on each call, so nothing of the previous buff is left in the
// shared message.
void RoomHunt::Buff(std::int32_t skill, std::int32_t buff, std::int32_t target, std::int32_t lastTime,
                    float now, RoomPacketSink& out) {
    m_buff.set_skillid(skill);
    m_buff.set_buffid(buff);
    m_buff.set_servertime(now);
    m_buff.set_targetplayerid(target);
    m_buff.set_castplayerid(BattleScript::kOwnPlayerId);
    m_buff.set_effectscale(1);
    m_buff.set_lasttime(lastTime);
    m_buff.set_buffcreatetime(now);
    out.Send(hunt_ids::SCP_SkillSynchronization, m_buff);
}

void RoomHunt::Slot(std::int32_t skill, std::int32_t coolDown, float now, RoomPacketSink& out) {
    m_slot.set_servertime(now);
    m_slot.set_playerid(BattleScript::kOwnPlayerId);
    // OwnSlot fills the slot first and the cool-down is set after it, so the value passed in is
    // the one that goes out.
    RoomSummons::OwnSlot(*m_slot.mutable_slotinfo(), RoomSummons::kHookSlot, skill);
    m_slot.mutable_slotinfo()->set_skillcooldowntime(coolDown);
    out.Send(hunt_ids::SCP_UpdateSlotInfo, m_slot);
}

// The knife strikes the first enemy whose chest its line passes near, where the room has it.
void RoomHunt::Throw(const message::CSP_UseSlot& use, float now, RoomSummonsRoom& room) {
    const message::MotionInfo& motion = use.motioninfo();
    const RoomPoint start = HuntPoint(motion.startposition());
    const RoomPoint velocity = HuntPoint(motion.startvelocity());
    const float speed =
        std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
    // Four knives can fly at once. With no free entry, or with a velocity near zero that could not
    // be divided by below, the throw is told and dropped without being counted.
    Knife* slot = nullptr;
    for (Knife& knife : m_flying) {
        if (!knife.live) {
            slot = &knife;
            break;
        }
    }
    if (slot == nullptr || speed < 1e-3f) {
        Tell(fmt::format("knife (uid {}) thrown without a flight", motion.uid()));
        return;
    }
    const RoomPoint direction{velocity.x / speed, velocity.y / speed, velocity.z / speed};
    // At most eight enemies are weighed for one throw.
    std::array<std::int32_t, 8> near{};
    const int count = room.EnemiesNear(start, kKnifeReach, near);
    // Shrinks to the nearest body struck, and sets both where the knife ends and when. At 30 m/s a
    // body 10 m along is due 0.33 s after the throw; with nobody struck the full 40 m take 1.33 s.
    float along = kKnifeReach;
    std::int32_t struck = 0;
    // Where the line passes a body at `feet`: how far along it, and how far off.
    const auto pass = [&start, &direction](const RoomPoint& feet) {
        // Projects the chest on the line, which needs a direction of length one. Thrown from
        // height 1.5 along z at feet (0, 0, 10), the chest lies at (0, -0.4, 10) from the start,
        // so t is 10 and the line passes 0.4 m off: a strike.
        const RoomPoint chest{feet.x - start.x, feet.y + kChestHeight - start.y, feet.z - start.z};
        const float t = chest.x * direction.x + chest.y * direction.y + chest.z * direction.z;
        const RoomPoint off{chest.x - direction.x * t, chest.y - direction.y * t, chest.z - direction.z * t};
        return std::pair{t, std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z)};
    };
    for (int i = 0; i < count; ++i) {
        const std::int32_t enemy = near[static_cast<std::size_t>(i)];
        const std::optional<RoomPoint> feet = room.LivingAt(enemy);
        if (!feet) {
            continue;
        }
        // The client aims at the enemy where it shows it, which may be where the room had it a
        // moment ago: the knife strikes what its line passes near now or then.
        std::array<RoomPoint, RoomChecks::kRewindPositions + 1> seen{};
        // Entry 0 is where the enemy stands now and the older positions follow it. SeenAt counts
        // just the older ones, which is why the loop runs up to and including kept.
        seen[0] = *feet;
        const int kept = room.SeenAt(enemy, std::span(seen).subspan(1));
        for (int k = 0; k <= kept; ++k) {
            const auto [t, off] = pass(seen[static_cast<std::size_t>(k)]);
            // A body behind the start has a negative t and is passed over. The strict comparison
            // with along keeps the nearest one, and the first found if two are equally far.
            if (t > 0 && t < along && off <= kKnifeWidth) {
                along = t;
                struck = enemy;
            }
        }
    }
    *slot =
        Knife{motion.uid(),
              struck,
              {start.x + direction.x * along, start.y + direction.y * along, start.z + direction.z * along},
              now + along / speed,
              true};
    ++m_knives;
    Tell(fmt::format("knife (uid {}) thrown from ({:.1f}, {:.1f}, {:.1f}) at {:.1f} m/s: {}", motion.uid(),
                     start.x, start.y, start.z, speed,
                     struck != 0 ? fmt::format("toward player {}", struck) : std::string("toward no one")));
}

void RoomHunt::Land(Knife& knife, float now, RoomSummonsRoom& room, RoomPacketSink& out) {
    // Cleared before anything else, so the entry is free for a new throw and this knife cannot
    // land twice.
    knife.live = false;
    // The target was chosen at the throw, so an enemy that died while the knife flew makes it a
    // miss.
    if (knife.target == 0 || !room.LivingAt(knife.target)) {
        m_dead.set_servertime(now);
        m_dead.set_summoneduid(knife.uid);
        m_dead.set_type(CustomEnum::dead_time);
        m_dead.set_ownerplayeruid(BattleScript::kOwnPlayerId);
        out.Send(hunt_ids::SCP_SummonedDead, m_dead);
        Tell(fmt::format("knife (uid {}) missed", knife.uid));
        return;
    }
    m_explode.set_servertime(now);
    m_explode.set_triggerplayeruid(BattleScript::kOwnPlayerId);
    m_explode.set_motionuid(knife.uid);
    HuntVector(*m_explode.mutable_position(), knife.at);
    // The message still holds the damage entry of the last knife; without the clear, a second
    // strike would list two.
    m_explode.clear_damageinfolist();
    auto& damage = *m_explode.add_damageinfolist();
    damage.set_type(CustomEnum::player);
    damage.set_objectuid(knife.target);
    damage.mutable_damageinfo()->set_damagehp(kKnifeDamage);
    m_explode.set_type(CustomEnum::dead_trigger);
    m_explode.set_damageplayeruid(BattleScript::kOwnPlayerId);
    m_explode.set_motiontableid(RoomSummons::kKnifeRow);
    out.Send(hunt_ids::SCP_SummonedExplode, m_explode);
    room.HurtByObject(BattleScript::kOwnPlayerId, knife.uid, knife.at, knife.target, kKnifeDamage, now, out);
    // Asked again because the hurt just dealt may have killed the enemy. A dead one gets no mark
    // and does not bring the cut.
    if (!room.LivingAt(knife.target)) {
        Tell(fmt::format("knife (uid {}) killed player {}", knife.uid, knife.target));
        return;
    }
    // The struck enemy carries the mark, and the button brings the cut while it lasts.
    ++m_marks;
    // One mark is held at a time: striking another enemy moves it there and starts the ten seconds
    // anew.
    m_marked = knife.target;
    m_markUntil = now + static_cast<float>(kMarkMilliseconds) * 0.001f;
    Buff(kKnifeSkill, kMarkBuff, knife.target, kMarkMilliseconds, now, out);
    Slot(kCutSkill, 0, now, out);
    Tell(fmt::format("knife (uid {}) marked player {}", knife.uid, knife.target));
}

// True means the use was dealt with here, even when it was refused or had no effect. False leaves
// the packet to the caller, and covers other message types, other skills and a body that does not
// parse.
bool RoomHunt::OnClient(int msgType, std::span<const std::uint8_t> body, float now, RoomSummonsRoom& room,
                        RoomPacketSink& out) {
    if (msgType != hunt_ids::CSP_UseSlot) {
        return false;
    }
    message::CSP_UseSlot use;
    if (!use.ParseFromArray(body.data(), static_cast<int>(body.size()))) {
        return false;
    }
    const std::int32_t skill = use.skillid();
    if (skill != kKnifeSkill && skill != kCutSkill && skill != kBackStrikeSkill) {
        return false;
    }
    // Without a position for the own player the use is taken and nothing happens.
    const std::optional<RoomPoint> own = room.OwnAt();
    if (!own) {
        return true;
    }
    const std::int32_t target = use.targetplayerid();
    if (skill == kKnifeSkill) {
        // The throw itself carries the knife; the cast before it has none.
        if (use.has_motioninfo() && use.motioninfo().uid() > 0) {
            Throw(use, now, room);
            Buff(kKnifeSkill, kKnifeBuff, BattleScript::kOwnPlayerId, 4000, now, out);
        }
        return true;
    }
    if (skill == kCutSkill) {
        if (!m_marked || *m_marked != target || !room.LivingAt(target)) {
            Tell(fmt::format("cut on player {} refused: not marked", target));
            return true;
        }
        ++m_cuts;
        // Dropped before the hurt, so that the next Step does not find a marked enemy dead, tell
        // that its mark ran out and list the back strike.
        m_marked.reset();
        m_removal.set_skillid(kKnifeSkill);
        m_removal.set_buffid(kMarkBuff);
        m_removal.set_playeruid(target);
        m_removal.set_servertime(now);
        m_removal.set_castplayeruid(BattleScript::kOwnPlayerId);
        out.Send(hunt_ids::SCP_BuffRemove, m_removal);
        Buff(kCutSkill, kCutBuff, BattleScript::kOwnPlayerId, 2000, now, out);
        // Object uid 0 stands for a hurt with no knife behind it, and the damage is a whole life.
        room.HurtByObject(BattleScript::kOwnPlayerId, 0, *own, target, BattleScript::kLife, now, out);
        Tell(fmt::format("cut on marked player {}", target));
        return true;
    }
    const std::optional<RoomPoint> at = target > 0 ? room.LivingAt(target) : std::nullopt;
    // The client stands behind its target whatever the room makes of the strike.
    if (target > 0) {
        m_leap = target;
    }
    if (!at) {
        Tell(fmt::format("back strike on player {} refused: no one there", target));
        return true;
    }
    ++m_backStrikes;
    Buff(kBackStrikeSkill, kBackStrikeBuff, BattleScript::kOwnPlayerId, 4000, now, out);
    room.HurtByObject(BattleScript::kOwnPlayerId, 0, *own, target, kBackStrikeDamage, now, out);
    Tell(fmt::format("back strike on player {}", target));
    return true;
}

void RoomHunt::Step(float now, RoomSummonsRoom& room, RoomPacketSink& out) {
    // Knives land before the mark is checked, so one that strikes in the very step an older mark
    // would end renews it instead of losing it.
    for (Knife& knife : m_flying) {
        if (knife.live && now >= knife.due) {
            Land(knife, now, room, out);
        }
    }
    if (m_marked && (now >= m_markUntil || !room.LivingAt(*m_marked))) {
        Tell(fmt::format("mark on player {} ran out", *m_marked));
        m_marked.reset();
        Slot(kBackStrikeSkill, 0, now, out);
    }
}

}  // namespace kestrow::testing
