/*
 * Judges reported moves and shots against a per-player record of position, clock, gun in hand and
 * recent trail. Place creates a record, and until then CheckMove, CheckShot, CheckMuzzle and
 * CheckHit answer UnknownPlayer. Accepted moves and the room's own MoveTo advance the position and
 * feed the trail ring, which CheckHit later reads backwards to find where a target stood. The
 * three checks of a shot don't call one another, so the caller has to run them in turn and pass
 * each hit's verdict to CountHit.
 */
#include "tests/peers/battle/RoomChecks.h"

#include <algorithm>
#include <cmath>

namespace kestrow::testing {

namespace {

// The sample content's guns at their first level: fire rate (shots a minute), range and bullets a
// shot from TableGunData, the run speed from TableGun, the damage from TableGunLevel's first row (attack 25
// of a life of 100); RoomGunTableTest keeps them equal.
constexpr RoomGun kRoomGuns[] = {
    {101, "rifle", 600, 50, 25000, 30, 2.0f, 7.0f, 1},  {201, "pistol", 400, 80, 25000, 20, 2.0f, 7.5f, 1},
    {301, "sniper", 40, 110, 25000, 10, 2.0f, 6.5f, 1}, {401, "shotgun", 70, 25, 25000, 6, 0.5f, 6.8f, 12},
    {501, "launcher", 30, 60, 25000, 1, 2.5f, 6.0f, 1},
};

}  // namespace

// An infinite or NaN coordinate comes through as a result that isn't a finite distance, and the
// callers' comparisons are written to refuse it.
float RoomDistance(const RoomPoint& a, const RoomPoint& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::span<const RoomGun> RoomGuns() {
    return kRoomGuns;
}

// The pointer leads into the constant table, so it stays valid for the whole run. An id that isn't
// listed gives null, which callers must test.
const RoomGun* FindRoomGun(std::int32_t id) {
    for (const RoomGun& gun : kRoomGuns) {
        if (gun.id == id) {
            return &gun;
        }
    }
    return nullptr;
}

// Touching a face counts as crossing, and so does starting inside the box. From z 0 to z 20
// against a box from z 9 to 10, the z slab gives 0.45 to 0.5; the other axes can only narrow that.
bool SegmentCrossesBox(const RoomPoint& a, const RoomPoint& b, const RoomBox& box) {
    // Slabs: the part of the segment inside each axis's bounds, intersected.
    const float from[3] = {a.x, a.y, a.z};
    const float to[3] = {b.x, b.y, b.z};
    const float low[3] = {box.min.x, box.min.y, box.min.z};
    const float high[3] = {box.max.x, box.max.y, box.max.z};
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = to[axis] - from[axis];
        // With almost no travel on this axis the divisions below would blow up, so the segment is
        // either between the two faces all along or misses the box.
        if (std::fabs(d) < 1e-6f) {
            if (from[axis] < low[axis] || from[axis] > high[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (low[axis] - from[axis]) / d;
        float t1 = (high[axis] - from[axis]) / d;
        // Travelling towards lower values meets the high face first: from z 20 to 0 the same box
        // gives 0.55 and 0.5, which must be swapped.
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

std::string_view RoomVerdictName(RoomVerdict verdict) {
    switch (verdict) {
        case RoomVerdict::Accepted:
            return "accepted";
        case RoomVerdict::UnknownPlayer:
            return "unknown player";
        case RoomVerdict::UnknownGun:
            return "unknown gun";
        case RoomVerdict::TooFast:
            return "too fast";
        case RoomVerdict::FireRate:
            return "fire rate";
        case RoomVerdict::OutOfRange:
            return "out of range";
        case RoomVerdict::NotFromShooter:
            return "not from the shooter";
        case RoomVerdict::NotFromHead:
            return "not from the head";
        case RoomVerdict::OffHitBox:
            return "off the hit box";
        case RoomVerdict::Covered:
            return "covered";
        case RoomVerdict::BeforePlacing:
            return "sent before the player was placed";
        case RoomVerdict::TooManyHits:
            return "too many hits";
        case RoomVerdict::TeamMate:
            return "a team mate";
        case RoomVerdict::SelfHit:
            return "the shooter itself";
    }
    // Reached only by a value outside the enumerators listed above.
    return "?";
}

// Only the span is kept, so the caller's boxes must outlive this object.
RoomChecks::RoomChecks(std::span<const RoomBox> cover) : m_cover(cover) {}

void RoomChecks::Place(std::int32_t player, const RoomPoint& at, float time, std::int32_t gun) {
    // Has to be asked before the next line, whose operator[] inserts a missing player.
    const bool again = m_players.contains(player);
    Player& placed = m_players[player];
    placed.at = at;
    placed.time = time;
    placed.gun = gun;
    placed.dead = false;
    // A player placed anew is heard again from its first frame that can come from there; the ones
    // its client sent before it learnt of the place come from where it was (an old body's).
    placed.placing = again;
    placed.placedAt = time;
    // Emptying the count is enough: readers go back from trailNext by at most trailCount entries,
    // so older positions can't be reached.
    placed.trailCount = 0;
    Remember(placed, at);
}

void RoomChecks::Remember(Player& player, const RoomPoint& at) {
    player.trail[player.trailNext] = at;
    player.trailNext = (player.trailNext + 1) % kRewindPositions;
    player.trailCount = std::min(player.trailCount + 1, kRewindPositions);
}

// An upright cylinder with slack: up to 1.35 m aside, and from 0.75 m below the feet to 2.75 m
// above them. A NaN coordinate fails the comparisons and counts as off the box.
bool RoomChecks::OnHitBox(const RoomPoint& body, const RoomPoint& point) {
    const float dx = point.x - body.x;
    const float dz = point.z - body.z;
    const float radius = kHitBoxRadius + kHitBoxSlack;
    return dx * dx + dz * dz <= radius * radius && point.y >= body.y - kHitBoxSlack &&
           point.y <= body.y + kHitBoxHeight + kHitBoxSlack;
}

// Unlike Place, this ignores an unknown player and leaves the dead and placing flags as they are.
void RoomChecks::MoveTo(std::int32_t player, const RoomPoint& at, float time) {
    if (const auto it = m_players.find(player); it != m_players.end()) {
        it->second.at = at;
        it->second.time = std::max(it->second.time, time);
        Remember(it->second, at);
    }
}

// The shot timing goes too, and a later Place counts as a first one, without the grace for early
// frames.
void RoomChecks::Remove(std::int32_t player) {
    m_players.erase(player);
}

void RoomChecks::SetDead(std::int32_t player, bool dead) {
    if (const auto it = m_players.find(player); it != m_players.end()) {
        it->second.dead = dead;
    }
}

// nextShot belongs to the player, not the gun, so the wait from the last shot carries over the
// switch.
void RoomChecks::SetGun(std::int32_t player, std::int32_t gun) {
    if (const auto it = m_players.find(player); it != m_players.end()) {
        it->second.gun = gun;
    }
}

// The reach grows with the time since the last accepted frame: with the rifle, 0.1 s allows 7 *
// 1.25 * 0.1 + 0.75 = 1.625 m. A refusal changes neither position nor clock, so the next frame is
// measured from the same place. An unknown gun leaves only the slack.
RoomVerdict RoomChecks::CheckMove(std::int32_t player, const RoomPoint& to, float time) {
    const auto it = m_players.find(player);
    if (it == m_players.end() || it->second.dead) {
        ++m_movesRefused;
        return RoomVerdict::UnknownPlayer;
    }
    Player& mover = it->second;
    const RoomGun* gun = FindRoomGun(mover.gun);
    const float speed = gun != nullptr ? gun->runSpeed : 0.0f;
    // A frame's clock may stand still or step back (a resend): only slack is allowed then.
    const float elapsed = std::max(0.0f, time - mover.time);
    const float distance = RoomDistance(mover.at, to);
    if (!std::isfinite(distance) || !std::isfinite(time) ||
        distance > speed * kMoveSpeedFactor * elapsed + kMoveSlackMetres) {
        // Within the grace after a repeated placing, a frame too far off is dropped without being
        // counted as refused.
        if (mover.placing && std::isfinite(distance) && std::isfinite(time) &&
            time - mover.placedAt <= kPlacingSeconds) {
            return RoomVerdict::BeforePlacing;
        }
        ++m_movesRefused;
        return RoomVerdict::TooFast;
    }
    mover.placing = false;
    mover.at = to;
    // The clock never runs back; otherwise an old frame followed by a current one would earn
    // travel time twice.
    mover.time = std::max(mover.time, time);
    Remember(mover, to);
    return RoomVerdict::Accepted;
}

RoomVerdict RoomChecks::CheckShot(std::int32_t shooter, std::int32_t gunId, float time) {
    const auto it = m_players.find(shooter);
    RoomVerdict verdict = RoomVerdict::Accepted;
    const RoomGun* gun = FindRoomGun(gunId);
    if (it == m_players.end() || it->second.dead) {
        verdict = RoomVerdict::UnknownPlayer;
    } else if (gun == nullptr || gunId != it->second.gun) {
        verdict = RoomVerdict::UnknownGun;
    } else if (!std::isfinite(time) ||
               (it->second.nextShot &&
                time < *it->second.nextShot - 60.0f / gun->shotsPerMinute * kFireEarlyIntervals)) {
        verdict = RoomVerdict::FireRate;
    }
    if (verdict != RoomVerdict::Accepted) {
        ++m_shotsRefused;
        return verdict;
    }
    // Counting from the due time makes an early shot pay back its lead. With the rifle's 0.1 s
    // interval, a shot at 0 makes the next due at 0.1; one at 0.05 is accepted and moves that to
    // 0.2, so one at 0.08 is refused. After a pause the shot's own time counts, so idle time isn't
    // saved up.
    const float due = it->second.nextShot ? std::max(*it->second.nextShot, time) : time;
    it->second.nextShot = due + 60.0f / gun->shotsPerMinute;
    return verdict;
}

RoomVerdict RoomChecks::CheckMuzzle(std::int32_t shooter, const RoomPoint& muzzle) {
    const auto it = m_players.find(shooter);
    if (it == m_players.end() || it->second.dead) {
        return RoomVerdict::UnknownPlayer;
    }
    const RoomPoint& feet = it->second.at;
    const float height = muzzle.y - feet.y;
    const float aside = std::hypot(muzzle.x - feet.x, muzzle.z - feet.z);
    // Tested before the range is widened, so no NaN or infinity gets into the kept extremes.
    if (!std::isfinite(height) || !std::isfinite(aside)) {
        ++m_muzzlesRefused;
        return RoomVerdict::NotFromHead;
    }
    // Widened before the head bounds are tested, so refused muzzles show in the range as well.
    if (!m_muzzles) {
        m_muzzles = MuzzleRange{height, height, aside};
    } else {
        m_muzzles->low = std::min(m_muzzles->low, height);
        m_muzzles->high = std::max(m_muzzles->high, height);
        m_muzzles->aside = std::max(m_muzzles->aside, aside);
    }
    if (height < kHeadLowMetres || height > kHeadHighMetres || aside > kHeadAsideMetres) {
        ++m_muzzlesRefused;
        return RoomVerdict::NotFromHead;
    }
    return RoomVerdict::Accepted;
}

// Changes no counts. Only the target's death is tested here; a dead shooter is refused by
// CheckShot and CheckMuzzle.
RoomVerdict RoomChecks::CheckHit(std::int32_t shooter, std::int32_t target, const RoomPoint& muzzle,
                                 const RoomPoint& point) const {
    const auto from = m_players.find(shooter);
    const auto to = m_players.find(target);
    if (shooter == target) {
        return RoomVerdict::SelfHit;
    }
    if (from == m_players.end() || to == m_players.end() || to->second.dead) {
        return RoomVerdict::UnknownPlayer;
    }
    const RoomGun* gun = FindRoomGun(from->second.gun);
    if (gun == nullptr) {
        return RoomVerdict::UnknownGun;
    }
    const RoomPoint& feet = from->second.at;
    const RoomPoint& body = to->second.at;
    // Written as a negated "within reach" so that a NaN distance is refused; a plain "greater
    // than" would let it pass.
    if (!(RoomDistance(feet, body) <= gun->range + kRangeSlackMetres)) {
        return RoomVerdict::OutOfRange;
    }
    if (!(RoomDistance(muzzle, RoomPoint{feet.x, feet.y + 1.5f, feet.z}) <= kMuzzleReachMetres)) {
        return RoomVerdict::NotFromShooter;
    }
    const Player& hurt = to->second;
    bool onBox = OnHitBox(body, point);
    for (std::size_t i = 0; i < hurt.trailCount && !onBox; ++i) {
        // Newest first: with trailNext at 0, step 0 reads slot 31 and step 1 slot 30. Adding
        // kRewindPositions keeps the unsigned index from dropping below zero.
        onBox = OnHitBox(hurt.trail[(hurt.trailNext + kRewindPositions - 1 - i) % kRewindPositions], point);
    }
    if (!onBox) {
        return RoomVerdict::OffHitBox;
    }
    for (const RoomBox& box : m_cover) {
        if (SegmentCrossesBox(muzzle, point, box)) {
            return RoomVerdict::Covered;
        }
    }
    return RoomVerdict::Accepted;
}

int RoomChecks::TrailOf(std::int32_t player, std::span<RoomPoint> into) const {
    const auto it = m_players.find(player);
    if (it == m_players.end() || it->second.dead) {
        return 0;
    }
    const Player& seen = it->second;
    const std::size_t count = std::min(seen.trailCount, into.size());
    for (std::size_t i = 0; i < count; ++i) {
        into[i] = seen.trail[(seen.trailNext + kRewindPositions - 1 - i) % kRewindPositions];
    }
    return static_cast<int>(count);
}

// Answers for a dead player too, with the last position held, whereas TrailOf gives nothing.
std::optional<RoomPoint> RoomChecks::PositionOf(std::int32_t player) const {
    const auto it = m_players.find(player);
    if (it == m_players.end()) {
        return std::nullopt;
    }
    return it->second.at;
}

void RoomChecks::CountHit(RoomVerdict verdict) {
    if (verdict == RoomVerdict::Accepted) {
        ++m_hitsAccepted;
    } else {
        ++m_hitsRefused;
    }
}

}  // namespace kestrow::testing
