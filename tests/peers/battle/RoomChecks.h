#pragma once
// What the loopback room checks of a client's reports before it applies them: its move frames
// (no faster than the player can move with the gun in hand), its shots (a gun it carries, no
// faster than the gun fires) and each hit a shot names (the target within the gun's range of where
// the shooter stands, the shot fired from there, the hit point on the target's hit box, and no
// cover between). A refused report is counted and never applied. Times are the battle clock's
// seconds; positions metres on the map. No threads, no clock of its own.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>

namespace kestrow::testing {

struct RoomPoint {
    float x = 0;
    float y = 0;
    float z = 0;
};

float RoomDistance(const RoomPoint& a, const RoomPoint& b);

// A gun as the room fires and checks it: the sample content's gun rows (TableGunData, TableGun)
// with the damage of the room's weapon listing.
struct RoomGun {
    std::int32_t id = 0;
    std::string_view name;
    float shotsPerMinute = 0;
    float range = 0;          // metres
    std::int32_t damage = 0;  // thousandths of a life of 100
    std::int32_t magazine = 0;
    float reloadSeconds = 0;
    float runSpeed = 0;        // metres a second, the fastest the gun lets its carrier move
    std::int32_t pellets = 1;  // bullets a shot fires, so hits one shot may name
};

std::span<const RoomGun> RoomGuns();
const RoomGun* FindRoomGun(std::int32_t id);

// An upright box on the map that stops a shot (walls, crates); its minimum and maximum corners.
struct RoomBox {
    RoomPoint min;
    RoomPoint max;
};

// True when the segment from `a` to `b` passes through `box`.
bool SegmentCrossesBox(const RoomPoint& a, const RoomPoint& b, const RoomBox& box);

enum class RoomVerdict {
    Accepted,
    UnknownPlayer,   // not in the room, or dead
    UnknownGun,      // a gun the shooter does not carry
    TooFast,         // a move faster than the player can run
    FireRate,        // a shot sooner than the gun fires again
    OutOfRange,      // the target farther than the gun reaches
    NotFromShooter,  // the shot's muzzle far from where the shooter stands
    NotFromHead,     // the shot's muzzle not at the height of a standing player's head
    OffHitBox,       // the hit point off the target's hit box
    Covered,         // cover between the shooter and the hit point
    TooManyHits,     // more hits than the shot's bullets
    TeamMate,        // a hit on the shooter's own team
    SelfHit,         // a hit on the shooter itself
    BeforePlacing,   // a move sent before its client learnt where the room placed the player
};

std::string_view RoomVerdictName(RoomVerdict verdict);

class RoomChecks {
public:
    // Slack for what the client and the room legitimately disagree on: a move frame's reach beyond
    // the run speed, the range's and the hit box's margins.
    static constexpr float kMoveSlackMetres = 0.75f;
    static constexpr float kMoveSpeedFactor = 1.25f;
    // The fire rate is held on average: a shot may come early by this many of the gun's intervals
    // (a client fires on its frames, and its clock is corrected now and then), so a burst at twice
    // the rate has its fifth shot refused.
    static constexpr float kFireEarlyIntervals = 1.0f;
    static constexpr float kRangeSlackMetres = 1.0f;
    static constexpr float kMuzzleReachMetres = 2.5f;
    // The hit box: a standing body of this radius and height above the player's feet, widened by
    // the slack for the target's movement between the two ends.
    static constexpr float kHitBoxRadius = 0.6f;
    static constexpr float kHitBoxHeight = 2.0f;
    static constexpr float kHitBoxSlack = 0.75f;
    // A standing player's head: the shot starts this high above the feet, and no farther aside
    // than the slack of a frame's move and the head's lean over the gun.
    static constexpr float kHeadLowMetres = 1.2f;
    static constexpr float kHeadHighMetres = 2.3f;
    static constexpr float kHeadAsideMetres = 0.9f;
    // A client sees the others where they were a moment ago: a hit may be on the hit box at any of
    // a target's last positions (about a second of the room's steps), never before its placing.
    static constexpr std::size_t kRewindPositions = 32;
    // Frames from before a placing are dropped this long after it: a client that never takes the
    // place has its moves refused from then on.
    static constexpr float kPlacingSeconds = 2.0f;

    explicit RoomChecks(std::span<const RoomBox> cover = {});

    // The player is (again) at `at` at `time`, placed by the room (a join or a revive): the next
    // move is measured from here, and its gun is `gun`.
    void Place(std::int32_t player, const RoomPoint& at, float time, std::int32_t gun);
    void Remove(std::int32_t player);
    // The room moved one of its own players (no check: the room is its own authority).
    void MoveTo(std::int32_t player, const RoomPoint& at, float time);
    // A dead player's reports are refused until it is placed again.
    void SetDead(std::int32_t player, bool dead);
    // The gun in hand changes (a weapon switch the room granted).
    void SetGun(std::int32_t player, std::int32_t gun);

    // A move frame: accepted moves become the player's position.
    RoomVerdict CheckMove(std::int32_t player, const RoomPoint& to, float time);
    // A shot report's gun and time: accepted shots start the gun's next interval.
    RoomVerdict CheckShot(std::int32_t shooter, std::int32_t gun, float time);
    // Where a shot report says it was fired from: a living player's head, over its feet; the hits
    // of a shot from elsewhere are refused with this verdict. Each muzzle checked widens the range
    // of heights and offsets kept below.
    RoomVerdict CheckMuzzle(std::int32_t shooter, const RoomPoint& muzzle);
    // One hit of an accepted shot: `muzzle` where the client fired from, `point` where it hit.
    RoomVerdict CheckHit(std::int32_t shooter, std::int32_t target, const RoomPoint& muzzle,
                         const RoomPoint& point) const;

    std::optional<RoomPoint> PositionOf(std::int32_t player) const;
    // The player's last positions (the rewind a hit is judged on), newest first, as many as `into`
    // holds; none for a dead or unknown player.
    int TrailOf(std::int32_t player, std::span<RoomPoint> into) const;

    // The counts: move frames refused, shots accepted and refused, hits accepted and refused.
    int movesRefused() const { return m_movesRefused; }
    int shotsRefused() const { return m_shotsRefused; }
    int hitsAccepted() const { return m_hitsAccepted; }
    int hitsRefused() const { return m_hitsRefused; }
    // Adds a hit's verdict to the counts (the room calls it for each hit of a shot, the refused
    // shot's hits refused with it).
    void CountHit(RoomVerdict verdict);
    // The muzzles checked: how high over the shooter's feet they were, lowest and highest, and
    // the farthest one aside; none before the first.
    struct MuzzleRange {
        float low = 0;
        float high = 0;
        float aside = 0;
    };
    std::optional<MuzzleRange> muzzles() const { return m_muzzles; }
    // Shots whose muzzle was refused (their hits refused, the shots themselves not).
    int muzzlesRefused() const { return m_muzzlesRefused; }

private:
    struct Player {
        RoomPoint at;
        float time = 0;
        // The last positions, a ring from `trailNext` back; `trailCount` of them are real.
        std::array<RoomPoint, kRewindPositions> trail{};
        std::size_t trailNext = 0;
        std::size_t trailCount = 0;
        std::int32_t gun = 0;
        // When the gun's next shot is due at its rate.
        std::optional<float> nextShot;
        bool dead = false;
        // Placed by the room (a revival, a leap, a reconnect) at `placedAt` and not yet heard
        // from near there.
        bool placing = false;
        float placedAt = 0;
    };
    static void Remember(Player& player, const RoomPoint& at);
    static bool OnHitBox(const RoomPoint& body, const RoomPoint& point);
    std::span<const RoomBox> m_cover;
    std::map<std::int32_t, Player> m_players;
    int m_movesRefused = 0;
    int m_shotsRefused = 0;
    int m_hitsAccepted = 0;
    int m_hitsRefused = 0;
    std::optional<MuzzleRange> m_muzzles;
    int m_muzzlesRefused = 0;
};

}  // namespace kestrow::testing
