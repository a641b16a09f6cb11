/*
 * Turns the battle seconds its caller passes in into gun handovers, rocket flights and blasts.
 * Launch and LaunchFor only announce a rocket and queue it in m_flying; Step moves it and calls
 * Blow once it is stopped, and Blow sends the explosion, staggers the victims and reports the
 * damage through the hooks. Step does nothing until Start has set the time the handovers are
 * counted from. m_granted is both the position in the handover schedule and the permission Launch
 * checks. The body list, the hurt list and three outgoing messages are members that are refilled
 * for each use, so their contents hold only until the next refill.
 */
#include "tests/peers/battle/RoomArms.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "CSP_RpgFire.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_ChangeWeapon.pb.h"
#include "SCP_PlayerAddBullet.pb.h"
#include "SCP_RpgFire.pb.h"
#include "SCP_SkillSynchronization.pb.h"
#include "SCP_SummonedExplode.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/peers/battle/BattleScript.h"

namespace kestrow::testing {

namespace {

namespace arms_ids = ::kestrow::protocol::ids;

// A body within this of a rocket's path stops it; the body's middle above its feet.
constexpr float kRocketTouch = 0.8f;
constexpr float kBodyMiddle = 1.0f;

// How near the way from `a` to `b` passes `p`: a rocket covers more than a body's width a step.
float ArmsPassesAt(const RoomPoint& a, const RoomPoint& b, const RoomPoint& p) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float dz = b.z - a.z;
    const float length = dx * dx + dy * dy + dz * dz;
    // The share of the way from `a` to the point nearest `p`, clamped so that a body behind the
    // start or beyond the end is measured to that end. For a (0,1,0), b (3,1,0) and p (1.5,1,0.5),
    // t is 4.5 / 9 = 0.5 and the nearest point is (1.5,1,0), 0.5 from p and so within
    // kRocketTouch. A rocket that did not move has length 0, and t stays 0 instead of dividing by
    // it.
    const float t =
        length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy + (p.z - a.z) * dz) / length, 0.0f, 1.0f)
                   : 0.0f;
    return RoomDistance({a.x + dx * t, a.y + dy * t, a.z + dz * t}, p);
}

RoomPoint ArmsPoint(const message::Vector3Msg& v) {
    return {v.x(), v.y(), v.z()};
}

void ArmsVector(message::Vector3Msg& v, const RoomPoint& p) {
    v.set_x(p.x);
    v.set_y(p.y);
    v.set_z(p.z);
}

}  // namespace

RoomArms::RoomArms(std::int32_t ownId, std::vector<RoomBox> cover, Hooks hooks)
    : m_own(ownId), m_cover(std::move(cover)), m_hooks(std::move(hooks)) {
    // Sizes to reserve, not limits: the vectors and the damage list still grow past 32, at the
    // price of an allocation.
    constexpr std::size_t kMostRockets = 32;
    constexpr std::size_t kMostBodies = 32;
    m_flying.reserve(kMostRockets);
    m_bodies.reserve(kMostBodies);
    m_hurt.reserve(kMostBodies);
    m_spareDamages.reserve(kMostBodies);
    // Every damage entry a blast may need, made once with its parts.
    SizeDamages(static_cast<int>(kMostBodies));
    // Creates the nested message in each entry now, so that Blow's mutable_damageinfo() finds one
    // there and need not allocate it.
    for (auto& entry : *m_blast.mutable_damageinfolist()) {
        entry.mutable_damageinfo();
    }
    // Moves all the prepared entries to m_spareDamages, leaving the list empty until a blast asks
    // for some.
    SizeDamages(0);
}

// Brings the blast's damage list to exactly `count` entries by moving them to and from
// m_spareDamages. After a blast that hurt two, one that hurts five keeps those two and takes three
// spares back. Returned entries still hold their old values, so the caller has to overwrite every
// field it uses.
void RoomArms::SizeDamages(int count) {
    auto& list = *m_blast.mutable_damageinfolist();
    while (list.size() > count) {
        m_spareDamages.emplace_back(list.ReleaseLast());
    }
    while (list.size() < count) {
        if (m_spareDamages.empty()) {
            // With no spare left, a new entry is made; it joins the spares when the list next
            // shrinks.
            list.Add();
            continue;
        }
        // The list takes ownership of the released pointer, so the emptied unique_ptr is popped
        // right after.
        list.AddAllocated(m_spareDamages.back().release());
        m_spareDamages.pop_back();
    }
}

std::int32_t RoomArms::OthersGun(int index, std::int32_t usual) {
    // Seat 3 gets the sniper and seat 5 the launcher; other seats keep `usual`.
    return index == 3 ? kSniper : index == 5 ? kLauncher : usual;
}

std::int32_t RoomArms::DropOf(int count, std::int32_t supply) {
    // Odd counts leave ammunition: the 1st and 3rd drops are boxes, the 2nd and 4th are `supply`.
    return count % 2 == 1 ? kAmmoDrop : supply;
}

void RoomArms::Start(float now) {
    m_started = true;
    m_start = now;
}

bool RoomArms::Granted(std::int32_t gun) const {
    return std::find(m_granted.begin(), m_granted.end(), gun) != m_granted.end();
}

void RoomArms::Step(float now, RoomPacketSink& out) {
    if (!m_started) {
        return;
    }
    // The number of guns granted is also the index of the next one due, and Grant adds one as `i`
    // advances. A late step catches up: if the first comes 12 s after the start, it hands over the
    // guns due at 5 s and 11 s together.
    for (std::size_t i = m_granted.size(); i < std::size(kGrants) && now - m_start >= kGrantSeconds[i]; ++i) {
        Grant(kGrants[i], now, out);
    }
    if (m_rearmAt && now >= *m_rearmAt) {
        // Cleared first, so one request gives one round of handovers. Hand is called rather than
        // Grant, because Grant would append to m_granted during this loop and push the schedule
        // forward.
        m_rearmAt.reset();
        for (std::int32_t gun : m_granted) {
            Hand(gun, now, out);
        }
    }
    // The room's players are looked at only while a rocket flies: a step without one allocates nothing.
    if (m_flying.empty()) {
        return;
    }
    m_bodies.clear();
    if (m_hooks.bodies) {
        m_hooks.bodies(m_bodies);
    }
    // A reference, not a copy: Blow refills m_bodies, and the next rocket in the loop is tested
    // against that newer list.
    const std::vector<Body>& bodies = m_bodies;
    for (auto it = m_flying.begin(); it != m_flying.end();) {
        Rocket& rocket = *it;
        // Time since this rocket last moved; a clock that steps back counts as no movement.
        const float dt = std::max(0.0f, now - rocket.last);
        rocket.last = now;
        const RoomPoint to{rocket.at.x + rocket.velocity.x * dt, rocket.at.y + rocket.velocity.y * dt,
                           rocket.at.z + rocket.velocity.z * dt};
        // Ends the flight on age or on reaching the ground at height 0. A rocket launched at 20 s
        // blows up in the first step at or after 23 s.
        bool stopped = now - rocket.born >= kRocketSeconds || to.y <= 0.0f;
        // The first wall on the way, else the first enemy the path passes.
        for (const RoomBox& box : m_cover) {
            stopped = stopped || SegmentCrossesBox(rocket.at, to, box);
        }
        RoomPoint end = to;
        for (const Body& body : bodies) {
            const RoomPoint middle{body.at.x, body.at.y + kBodyMiddle, body.at.z};
            // Only the owner is left out, and by id, so a mate can stop the rocket although Blow
            // spares mates. Once `stopped` is set no later body can move the end point.
            if (!stopped && body.alive && body.playerId != rocket.owner &&
                ArmsPassesAt(rocket.at, to, middle) <= kRocketTouch) {
                // It blows up beside the body it met, not past it.
                stopped = true;
                end = middle;
            }
        }
        rocket.at = end;
        if (!stopped) {
            ++it;
            continue;
        }
        // Blow reads the rocket through a reference into m_flying, so the erase has to come after
        // it. A hook that launched a rocket from inside Blow could make the vector reallocate and
        // invalidate `it`.
        Blow(rocket, now, out);
        it = m_flying.erase(it);
    }
}

bool RoomArms::OnClient(int msgType, std::span<const std::uint8_t> body, float now, RoomPacketSink& out) {
    switch (msgType) {
        case arms_ids::CSP_ReloadWeapon:
            ++m_reloads;
            return true;
        case arms_ids::CSP_RpgFire:
            // Counts as handled even when Launch refuses the report.
            Launch(body, now, out);
            return true;
        case arms_ids::CSP_AimLockCrit:
            ++m_lockCrits;
            if (m_hooks.notice) {
                m_hooks.notice("sniper lock on an enemy");
            }
            return true;
        case arms_ids::CSP_AimLockCritEnd:
            return true;
        default:
            return false;
    }
}

void RoomArms::AmmoTaken(std::int32_t gun, float now, RoomPacketSink& out) {
    (void)now;
    const RoomGun* held = FindRoomGun(gun);
    if (held == nullptr) {
        return;
    }
    message::SCP_PlayerAddBullet add;
    add.set_gunid(gun);
    add.set_addbulletnum(held->magazine);
    out.Send(arms_ids::SCP_PlayerAddBullet, add);
    ++m_ammoGiven;
    if (m_hooks.notice) {
        m_hooks.notice(fmt::format("pickup ammunition: {} rounds for the {}", held->magazine, held->name));
    }
}

void RoomArms::Grant(std::int32_t gun, float now, RoomPacketSink& out) {
    // Recorded whether or not Hand finds the gun's row, so an unknown gun cannot hold up the
    // schedule.
    m_granted.push_back(gun);
    Hand(gun, now, out);
}

void RoomArms::Rearm(float now) {
    // With nothing granted yet there is nothing to hand again. Several calls before the next step
    // leave a single pending time.
    if (!m_granted.empty()) {
        m_rearmAt = now;
    }
}

void RoomArms::Hand(std::int32_t gun, float now, RoomPacketSink& out) {
    const RoomGun* row = FindRoomGun(gun);
    if (row == nullptr) {
        return;
    }
    message::SCP_ChangeWeapon change;
    change.set_playerid(m_own);
    change.set_changetype(message::CustomEnum::weapon_add);
    auto& info = *change.mutable_newweaponinfo();
    info.set_servertime(now);
    info.set_weaponid(gun);
    // A gun handed over comes with what its last owner left in it: half a magazine, one round at least.
    info.set_weaponbulletnum(std::max(1, row->magazine / 2));
    info.set_weaponbulletbagnum(row->magazine * 4);
    info.set_magazinecapacity(row->magazine);
    info.set_oneshotbulletnumber(row->pellets);
    info.set_firerate(row->shotsPerMinute / 60.0f);
    info.set_attack(static_cast<float>(row->damage) * 0.001f);
    info.set_promote(1);
    info.set_level(1);
    info.set_maxaimlength(row->range);
    info.set_rechargecd(row->reloadSeconds);
    out.Send(arms_ids::SCP_ChangeWeapon, change);
    if (m_hooks.notice) {
        m_hooks.notice(fmt::format("hands the {} to the own player", row->name));
    }
}

void RoomArms::Launch(std::span<const std::uint8_t> body, float now, RoomPacketSink& out) {
    message::CSP_RpgFire fire;
    // A refused report is not answered, counted or flown. The launcher has to be in m_granted,
    // which happens no sooner than 11 s after the start.
    if (!fire.ParseFromArray(body.data(), static_cast<int>(body.size())) || !fire.has_motioninfo() ||
        !Granted(kLauncher)) {
        if (m_hooks.notice) {
            m_hooks.notice("refused rocket: no launcher or no rocket in the report");
        }
        return;
    }
    ++m_rockets;
    message::SCP_RpgFire played;
    played.set_servertime(now);
    *played.mutable_motioninfo() = fire.motioninfo();
    played.set_weaponid(kLauncher);
    out.Send(arms_ids::SCP_RpgFire, played);
    const auto& motion = fire.motioninfo();
    // Position, velocity and uid come from the client's report, so the later blast names the uid
    // the client gave its rocket.
    m_flying.push_back({m_own, motion.uid(), ArmsPoint(motion.startposition()),
                        ArmsPoint(motion.startvelocity()), now, now});
}

void RoomArms::LaunchFor(std::int32_t owner, const RoomPoint& muzzle, const RoomPoint& target, float now,
                         RoomPacketSink& out) {
    constexpr float kSpeed = 30.0f;
    const float length = RoomDistance(muzzle, target);
    // Scales the direction to 30 units a second: a target 15 units straight along +Z gives (0, 0,
    // 30) and is reached in half a second. The rocket does not stop there by itself. If muzzle and
    // target nearly coincide there is no direction to scale, so it flies along +Z.
    const RoomPoint velocity = length > 1e-3f ? RoomPoint{(target.x - muzzle.x) * kSpeed / length,
                                                          (target.y - muzzle.y) * kSpeed / length,
                                                          (target.z - muzzle.z) * kSpeed / length}
                                              : RoomPoint{0, 0, kSpeed};
    ++m_othersRockets;
    message::SCP_RpgFire& played = m_played;
    played.set_servertime(now);
    played.set_weaponid(kLauncher);
    auto& motion = *played.mutable_motioninfo();
    motion.set_id(kRocketKind);
    motion.set_uid(m_nextUid++);
    motion.set_ownerplayeruid(owner);
    motion.set_type(message::CustomEnum::motion_type_straightLine);
    ArmsVector(*motion.mutable_startposition(), muzzle);
    ArmsVector(*motion.mutable_startvelocity(), velocity);
    out.Send(arms_ids::SCP_RpgFire, played);
    if (m_hooks.notice) {
        m_hooks.notice(fmt::format("rocket {} launched by player {}", motion.uid(), owner));
    }
    m_flying.push_back({owner, motion.uid(), muzzle, velocity, now, now});
}

void RoomArms::Blow(const Rocket& rocket, float now, RoomPacketSink& out) {
    ++m_blasts;
    message::SCP_SummonedExplode& blast = m_blast;
    blast.set_servertime(now);
    blast.set_triggerplayeruid(rocket.owner);
    blast.set_motionuid(rocket.uid);
    blast.set_motiontableid(kRocketKind);
    blast.set_type(message::CustomEnum::dead_trigger);
    ArmsVector(*blast.mutable_position(), rocket.at);
    std::vector<std::int32_t>& hurt = m_hurt;
    hurt.clear();
    // Read afresh, since an earlier blast in the same step may have changed who is alive.
    m_bodies.clear();
    if (m_hooks.bodies) {
        m_hooks.bodies(m_bodies);
    }
    const std::vector<Body>& bodies = m_bodies;
    const auto self = std::find_if(bodies.begin(), bodies.end(),
                                   [&rocket](const Body& b) { return b.playerId == rocket.owner; });
    // An owner no longer in the room counts as team 0, so only bodies of team 0 are then spared.
    // Otherwise the owner shares its own team and is not hurt by its own rocket.
    const std::int32_t ownTeam = self != bodies.end() ? self->team : 0;
    for (const Body& body : bodies) {
        const RoomPoint middle{body.at.x, body.at.y + kBodyMiddle, body.at.z};
        // The own team is spared: the room refuses a blast on a mate as it does a shot.
        if (!body.alive || body.team == ownTeam || RoomDistance(rocket.at, middle) > kBlastMetres) {
            continue;
        }
        hurt.push_back(body.playerId);
    }
    // Sized after the victims are known, so the message carries one entry for each and none from
    // an earlier blast.
    SizeDamages(static_cast<int>(hurt.size()));
    for (std::size_t i = 0; i < hurt.size(); ++i) {
        auto& entry = *blast.mutable_damageinfolist(static_cast<int>(i));
        entry.set_type(message::CustomEnum::player);
        entry.set_objectuid(hurt[i]);
        entry.mutable_damageinfo()->set_damagehp(kBlastDamage);
    }
    out.Send(arms_ids::SCP_SummonedExplode, blast);
    if (m_hooks.notice) {
        m_hooks.notice(fmt::format("rocket {} blew up, {} hurt", rocket.uid, hurt.size()));
    }
    // The blast staggers everybody it reaches.
    for (std::int32_t victim : hurt) {
        Stagger(victim, rocket.owner, now, out);
    }
    // Damage is reported last, after the explosion and every stagger have gone to the sink, so
    // whatever the hook sends follows them.
    if (m_hooks.hurt) {
        for (std::int32_t victim : hurt) {
            m_hooks.hurt(rocket.owner, victim, kBlastDamage, now, out);
        }
    }
}

void RoomArms::Stagger(std::int32_t victim, std::int32_t owner, float now, RoomPacketSink& out) {
    message::SCP_SkillSynchronization& stagger = m_stagger;
    stagger.set_buffid(kStaggerBuff);
    stagger.set_servertime(now);
    stagger.set_targetplayerid(victim);
    stagger.set_castplayerid(owner);
    stagger.set_effectscale(1);
    stagger.set_lasttime(kStaggerMillis);
    stagger.set_buffcreatetime(now);
    out.Send(arms_ids::SCP_SkillSynchronization, stagger);
    if (m_hooks.staggered) {
        // The packet carries the length in milliseconds, the hook the end in battle seconds: a
        // stagger at 12.0 s ends at 12.8 s.
        m_hooks.staggered(victim, now + static_cast<float>(kStaggerMillis) * 0.001f);
    }
    if (m_hooks.notice) {
        m_hooks.notice(victim == m_own
                           ? fmt::format("player {} staggers the own player at {:.2f} s", owner, now)
                           : fmt::format("player {} staggers player {} at {:.2f} s", owner, victim, now));
    }
}

}  // namespace kestrow::testing
