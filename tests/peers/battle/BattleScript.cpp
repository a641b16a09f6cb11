/*
 * Runs a scripted battle room: one player driven by client packets, kept at the front of the
 * fighter list, and bots that fill the other seats, on a clock the caller passes in as seconds.
 * Construction seats the players, Start places them, OnClient takes the own player's packets, and
 * Step revives, moves the bots, advances the helper parts and checks for the end. Damage to
 * players goes through Impl::Hurt, whether from bullets, weapons, summoned objects or a downed
 * player's death, so life, kills, team totals and death packets stay in step. Packets leave
 * through the sink given to each call. Once `end` is set, damage and play stop and only the
 * delayed result is still to be sent.
 */
#include "tests/peers/battle/BattleScript.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "CSP_ChangeWeapon.pb.h"
#include "CSP_FireSync.pb.h"
#include "CSP_MoveSync.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_BattleResult.pb.h"
#include "SCP_BattleScorePanel.pb.h"
#include "SCP_ChangeWeapon.pb.h"
#include "SCP_FireSync.pb.h"
#include "SCP_ItemDropDelete.pb.h"
#include "SCP_ItemDropped.pb.h"
#include "SCP_MoveSync.pb.h"
#include "SCP_MultiKill.pb.h"
#include "SCP_PlayerAddScore.pb.h"
#include "SCP_PlayerDead.pb.h"
#include "SCP_PlayerJoinLoadEnd.pb.h"
#include "SCP_PlayerKillInfo.pb.h"
#include "SCP_PlayerRevive.pb.h"
#include "SCP_PlayerStatusUpdate.pb.h"
#include "SCP_RoomOver.pb.h"
#include "SCP_RoomStatusUpdate.pb.h"
#include "engine/navigation/NavMesh.h"
#include "protocol/MessageNamespace.h"
#include "tests/peers/SamplePlayers.h"
#include "tests/peers/battle/RoomArms.h"
#include "tests/peers/battle/RoomHunt.h"
#include "tests/peers/battle/RoomLife.h"
#include "tests/peers/battle/RoomRoster.h"
#include "tests/peers/battle/RoomSummons.h"
#include "tests/peers/battle/RoomVisor.h"

namespace kestrow::testing {

namespace {

namespace script_ids = ::kestrow::protocol::ids;

// The quick battle on the fight map: TableRoomRule's row 9 (kill mode, three a side, 15 kills or
// 60 seconds), the dead back after 6 s.
constexpr BattleRoomRule kQuickBattleRule{9, 3, 2, 3, 15, 60.0f, 6.0f};
// How long the result follows the room's end.
constexpr float kResultAfterEnd = 1.0f;

// The others' habits: how long they take to aim at a new target, how many shots a burst has and
// the pause after it, how often they look for a new way, and how well they hit (near and at the
// gun's range).
constexpr float kAimSeconds = 0.5f;
// Counted per bot in burstLeft. The shot that uses up the count adds kBurstPause on top of the
// normal gap between shots.
constexpr int kBurstShots = 3;
constexpr float kBurstPause = 0.9f;
constexpr float kRepathSeconds = 1.0f;
// Fire blends from this chance at no distance to kHitFar at the gun's full range, and holds it
// there.
constexpr float kHitNear = 0.35f;
constexpr float kHitFar = 0.12f;
// They close in to this share of their gun's range before they stand and fire.
constexpr float kStandShare = 0.4f;
constexpr float kWalkShare = 0.7f;  // of the gun's run speed
// Heights are measured up from the feet, which is where RoomPoint positions stand. Sight lines run
// from the shooter's eye height to the target's body height.
constexpr float kEyeHeight = 1.5f;
constexpr float kBodyHeight = 1.2f;
// The instrument's body above the ground, where a shot at it lands.
constexpr float kInstrumentMiddle = 0.5f;
// The account changes the room names: exp and fund for each kill, and for a win.
constexpr std::int32_t kExpBase = 60;
constexpr std::int32_t kExpPerKill = 15;
constexpr std::int32_t kFundBase = 50;
constexpr std::int32_t kFundPerKill = 20;
constexpr std::int32_t kFundWin = 100;
constexpr std::int32_t kMetalBase = 20;
constexpr std::int32_t kCupsWin = 12;
constexpr std::int32_t kCupsLoss = 3;
constexpr std::int32_t kKillScore = 100;
// A death leaves a supply box (TableBattleDrop's row 1, 30 s) that the first player within reach
// takes, back to a full life; at most this many lie at once.
constexpr std::int32_t kSupplyDrop = 1;
// ListObjects takes this from a drop's end time to get its creation time back, so every drop has
// to live exactly this long.
constexpr float kSupplySeconds = 30.0f;
// A horizontal distance: the height between player and box is left out.
constexpr float kPickReach = 1.2f;
// With this many lying about, a further death leaves nothing; older drops are not pushed out.
constexpr std::size_t kMostDrops = 16;

void ScriptVector(message::Vector3Msg& v, const RoomPoint& p) {
    v.set_x(p.x);
    v.set_y(p.y);
    v.set_z(p.z);
}

RoomPoint ScriptPoint(const message::Vector3Msg& v) {
    return {v.x(), v.y(), v.z()};
}

// Degrees, with 0 along +z and 90 along +x, which is why x is the first argument of atan2. A
// target 3 m away along +x gives atan2(3, 0), about 90. Two equal points give 0.
float YawToward(const RoomPoint& from, const RoomPoint& to) {
    constexpr float kDegrees = 57.29578f;
    return std::atan2(to.x - from.x, to.z - from.z) * kDegrees;
}

RoomPoint Raised(const RoomPoint& p, float by) {
    return {p.x, p.y + by, p.z};
}

}  // namespace

// The reference is to a constant of static lifetime, so a caller may keep it.
const BattleRoomRule& QuickBattleRule() {
    return kQuickBattleRule;
}

// The room's whole state. It is itself the RoomSummonsRoom that the summons and the hunt are
// handed when they need to ask about players or hurt one. Much of the code takes fighters.front()
// to be the own player, so that place must not change.
struct BattleScript::Impl final : RoomSummonsRoom {
    // One player's state in the room. A life of 0 is what counts as dead; a downed player is
    // tracked in `life`, the room's RoomLife, and not here.
    struct Fighter {
        Seat seat;
        bool bot = true;
        // Points at the row FindRoomGun returned and is not owned. Movement, fire and the own
        // player's reports read through it without a test, so it must be set before the fighter is
        // used.
        const RoomGun* gun = nullptr;
        RoomPoint at;
        float yaw = 0;
        std::int32_t life = kLife;
        std::int32_t kills = 0;
        std::int32_t deaths = 0;
        std::int32_t score = 0;
        // Set by a death and reset by Revive, so it holds a value only while a return is due.
        std::optional<float> reviveAt;
        // The bot's fire: its target, when it may shoot next, shots left in the burst and the
        // magazine, and its way.
        std::int32_t target = 0;
        float nextShot = 0;
        int burstLeft = kBurstShots;
        // Filled from the gun's magazine when the player is seated and again when it revives. Only
        // the bots' fire counts it down.
        int ammo = 0;
        engine::navigation::NavMeshPath path;
        // Index of the path corner being walked to. 0 means there is no way to follow, since
        // corner 0 is where the path starts.
        int corner = 0;
        float repathAt = 0;
        // Goes up by one with each move packet sent, dead or alive, and stands in for a client's
        // own frame number.
        std::uint32_t frame = 0;
        // A blast's stagger lasts until then: its frames carry the stagger bit meanwhile.
        float staggerUntil = 0;
    };

    // The map and the options are read by the initializers of checks and arms, so these two must
    // stay declared above them.
    RoomMap map;
    Options options;
    std::mt19937 random;
    RoomChecks checks;
    // What Seats hands out: the players as they were seated. The changing state is in `fighters`,
    // in the same order, and a player who leaves is taken out of both.
    std::vector<Seat> seats;
    std::vector<Fighter> fighters;
    bool started = false;
    // Move packets that still came in after the room ended; they are counted and otherwise
    // ignored.
    int movesAfterEnd = 0;
    // The result waits a moment after the room's end, as the end shows over the battle.
    std::optional<float> resultAt;
    // Filled by Finish at the moment of the end and sent later by Step, so nothing in between can
    // change its numbers.
    message::SCP_BattleResult result;
    float startTime = 0;
    // The latest time stepped to. It does not go back if a caller passes an earlier time.
    float lastStep = 0;
    float nextMoves = 0;
    // Raised by each death and lowered by Step, so several kills in one step lead to one status
    // packet.
    bool scoreChanged = false;
    // Empty while the room plays. Hurt, OnClient and Step each test it to stop the battle.
    std::optional<RoomEnd> end;
    // Index 0 is team 1 and index 1 is team 2.
    std::int32_t teamKills[2] = {0, 0};
    // The own player's fire packets that could be parsed, refused ones included.
    int shots = 0;
    // A box on the ground. `until` is the time at which it goes if nobody has taken it.
    struct Drop {
        std::int32_t id = 0;
        RoomPoint at;
        float until = 0;
        std::int32_t kind = kSupplyDrop;
    };
    std::vector<Drop> drops;
    // Drop ids share the world's entity ids with the players: they count from far above them.
    std::int32_t nextDrop = 5001;
    int pickups = 0;
    // Counts up with each drop made and is never lowered when one goes. DropOf gets it to choose
    // the kind, so it is not the number still lying there.
    int dropsLeft = 0;
    // Its hooks keep a reference to this Impl, so the Impl must stay at one address for as long as
    // it lives.
    RoomArms arms;
    message::SCP_ItemDropped dropped;
    message::SCP_ItemDropDelete dropTaken;

    // The packets, made once and rewritten for each use.
    message::SCP_MoveSync moves;
    // The bots' shots use this packet and the own player's use ownShot. OwnShot walks the records
    // of ownShot while it hurts players, so nothing reached from Hurt may rewrite that one.
    message::SCP_FireSync shot;
    message::SCP_FireSync ownShot;
    message::SCP_PlayerStatusUpdate status;
    message::SCP_PlayerDead dead;
    message::SCP_BattleScorePanel panel;
    message::SCP_PlayerAddScore addScore;
    message::SCP_MultiKill multiKill;
    message::SCP_PlayerKillInfo killInfo;
    message::SCP_PlayerRevive revive;
    message::SCP_RoomStatusUpdate roomStatus;
    message::CSP_MoveSync moveIn;
    message::CSP_FireSync fireIn;
    message::CSP_ChangeWeapon weaponIn;
    message::SCP_ChangeWeapon weaponOut;
    RoomSummons summons;
    // The own player's knife, cut and back strike.
    RoomHunt hunt;
    // Downs, rescues, executions, protection ends, the robot's turn and the frame records.
    RoomLife life;
    // Storage behind the span that Bodies returns, kept so the list is not allocated anew at each
    // call.
    std::vector<RoomLife::Body> bodies;
    // The hero the own player comes back as next (the hero-change screen's confirm).
    std::optional<message::ChangeProfessionInfo> nextHero;
    RoomVisor visor;
    RoomRoster roster;

    // The room's generator and the summons start from the same seed.
    Impl(const RoomMap& roomMap, Options chosen)
        : map(roomMap),
          options(chosen),
          random(chosen.seed),
          checks(map.cover),
          arms(ArmsOf(*this)),
          summons(chosen.seed, chosen.notice),
          hunt(chosen.notice),
          life(chosen.notice),
          visor(chosen.notice),
          roster(chosen.notice) {}

    // A back strike puts the own player behind its target, where the client stands it: its next
    // moves go on from there.
    void LeapBehind(std::optional<std::int32_t> target, float now) {
        // Without a target, with a target no longer in the room, or with the own player dead,
        // nobody is moved.
        Fighter& own = fighters.front();
        const Fighter* enemy = target ? Find(*target) : nullptr;
        if (enemy == nullptr || !Alive(own)) {
            return;
        }
        constexpr float kBehind = 1.2f;
        constexpr float kRadians = 0.01745329f;
        // The facing direction for a yaw is (sin, cos) on x and z, so taking it away lands behind
        // the enemy. An enemy at x 5, z 5 with yaw 90 puts the own player at x 3.8, z 5.
        own.at = {enemy->at.x - std::sin(enemy->yaw * kRadians) * kBehind, enemy->at.y,
                  enemy->at.z - std::cos(enemy->yaw * kRadians) * kBehind};
        // The checks keep a position of their own, so it is set along with own.at.
        checks.Place(kOwnPlayerId, own.at, now, own.gun->id);
    }

    // --- what the summoned objects ask of the room ---

    std::optional<RoomPoint> OwnAt() const override {
        const Fighter& own = fighters.front();
        return Alive(own) ? std::optional<RoomPoint>(own.at) : std::nullopt;
    }
    // The first living enemy of the own player's team in seat order, not the nearest. 0 stands for
    // none.
    std::int32_t AnyEnemy() override {
        for (const Fighter& fighter : fighters) {
            if (fighter.seat.team != fighters.front().seat.team && Alive(fighter)) {
                return fighter.seat.playerId;
            }
        }
        return 0;
    }
    // Empty both for a player not in the room and for a dead one.
    std::optional<RoomPoint> LivingAt(std::int32_t player) const override {
        const Fighter* fighter = Find(player);
        return fighter != nullptr && Alive(*fighter) ? std::optional<RoomPoint>(fighter->at) : std::nullopt;
    }
    // Enemies here are those of the own player's team, whoever owns the object. The ids come in
    // seat order, and once `into` is full the rest are left out, so the result never exceeds its
    // size.
    int EnemiesNear(const RoomPoint& at, float reach, std::span<std::int32_t> into) const override {
        std::size_t count = 0;
        for (const Fighter& fighter : fighters) {
            if (count < into.size() && fighter.seat.team != fighters.front().seat.team && Alive(fighter) &&
                RoomDistance(fighter.at, at) <= reach) {
                into[count++] = fighter.seat.playerId;
            }
        }
        return static_cast<int>(count);
    }
    // A summoned object's blast staggers the others it reaches; the own player is staggered by
    // rockets only, so a fight leaves it hands to throw with.
    void StaggerByBlast(std::int32_t target, std::int32_t owner, float now, RoomPacketSink& out) override {
        if (target != kOwnPlayerId) {
            arms.Stagger(target, owner, now, out);
        }
    }
    int SeenAt(std::int32_t player, std::span<RoomPoint> into) const override {
        // The dead and the unknown have no trail to give. For the others the past positions come
        // from the checks, not from the fighters.
        return LivingAt(player) ? checks.TrailOf(player, into) : 0;
    }
    void HurtByObject(std::int32_t owner, std::int32_t uid, const RoomPoint& from, std::int32_t target,
                      std::int32_t damage, float now, RoomPacketSink& out) override {
        Fighter* shooter = Find(owner);
        Fighter* hurt = Find(target);
        // An object can outlast its owner's stay in the room. With either player gone there is no
        // damage, as the kill could not be credited.
        if (shooter != nullptr && hurt != nullptr) {
            // The uid and the place go along so that a death is reported as the object's and as
            // coming from where it stands.
            Hurt(*shooter, *hurt, damage, now, out, uid, &from);
        }
    }

    // The room's weapons see its players and hurt through its own hurt, as a shot does.
    static RoomArms ArmsOf(Impl& room) {
        // Called from the constructor's initializer list. The hooks are only stored there; the
        // parts declared after `arms` do not exist yet at that point, so no hook may run before
        // construction is done.
        RoomArms::Hooks hooks;
        hooks.bodies = [&room](std::vector<RoomArms::Body>& bodies) {
            for (const Fighter& fighter : room.fighters) {
                // Adds to the given list without clearing it. The dead are listed too, marked as
                // such.
                bodies.push_back({fighter.seat.playerId, fighter.seat.team, fighter.at, room.Alive(fighter)});
            }
        };
        hooks.hurt = [&room](std::int32_t owner, std::int32_t victim, std::int32_t damage, float now,
                             RoomPacketSink& out) {
            Fighter* shooter = room.Find(owner);
            if (Fighter* hurt = room.Find(victim); hurt != nullptr && shooter != nullptr) {
                // No object uid is passed, so a kill by these weapons is reported as a gun kill
                // from where the shooter stands.
                room.Hurt(*shooter, *hurt, damage, now, out);
            }
        };
        hooks.staggered = [&room](std::int32_t victim, float until) {
            if (Fighter* staggered = room.Find(victim)) {
                // Only the frames look at this time: a staggered bot still walks and shoots in
                // Think.
                staggered->staggerUntil = until;
            }
        };
        // No notice without a listener: its lines are not even made.
        if (room.options.notice) {
            hooks.notice = [&room](const std::string& line) { room.options.notice(line); };
        }
        return RoomArms(kOwnPlayerId, room.map.cover, std::move(hooks));
    }

    RoomLife::Body BodyOf(const Fighter& fighter) const {
        return {fighter.seat.playerId, fighter.seat.team, fighter.at, Alive(fighter)};
    }

    // Rebuilt from the fighters at every call, index for index. The span is good until the next
    // call, which overwrites it.
    std::span<const RoomLife::Body> Bodies() {
        bodies.resize(fighters.size());
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            bodies[i] = BodyOf(fighters[i]);
        }
        return bodies;
    }

    // What the room's life part decided this step: the rescued stand up at half their life, the
    // downed left alone or executed die.
    void ApplyLife(float now, RoomPacketSink& out) {
        // Runs after the bots have moved and fired in this step, so the life part sees their new
        // places.
        const RoomLife::Outcome& outcome = life.Step(now, Bodies(), out);
        for (const std::int32_t id : outcome.rescued) {
            if (Fighter* saved = Find(id); saved != nullptr && Alive(*saved)) {
                saved->life = kLife / 2;
                status.set_playerid(id);
                status.set_servertime(now);
                status.set_state(message::CustomEnum::state_normal);
                // The status packet is shared with Hurt and Supplies, so each use sets all four
                // fields again.
                status.mutable_changelifeinfo()->set_currenthp(saved->life);
                out.Send(script_ids::SCP_PlayerStatusUpdate, status);
            }
        }
        for (const auto& [id, by] : outcome.died) {
            Fighter* down = Find(id);
            Fighter* killer = Find(by);
            if (down != nullptr && killer != nullptr) {
                // Damage equal to the life left brings it to exactly 0, and the usual path then
                // counts the kill for the player who downed or executed it.
                Hurt(*killer, *down, down->life, now, out);
            } else {
                // One of the two is no longer in the room, so there is no kill to score and only
                // the life part's record is closed.
                life.Gone(id, now);
            }
        }
    }

    // Returns null for an id not in the room, such as 0 or a player who left. The pointer is into
    // the vector, so it must not be kept over a change of `fighters`.
    Fighter* Find(std::int32_t id) {
        for (Fighter& fighter : fighters) {
            if (fighter.seat.playerId == id) {
                return &fighter;
            }
        }
        return nullptr;
    }
    // Borrows the search above, which changes nothing, and gives the result back as const.
    const Fighter* Find(std::int32_t id) const { return const_cast<Impl*>(this)->Find(id); }

    float Chance() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random); }

    // Indexes past the end wrap around: with 3 spawns, index 4 gives spawn 1. Without spawns the
    // static point is returned, so the reference stays valid.
    const RoomPoint& SpawnOf(std::int32_t team, std::size_t index) const {
        const auto& spawns = team == 1 ? map.spawnsA : map.spawnsB;
        static const RoomPoint kNowhere{};
        return spawns.empty() ? kNowhere : spawns[index % spawns.size()];
    }

    // A total of 0 or less means two full teams. With three a side that is six seats, with teams
    // 1, 2, 1, 2, 1, 2.
    void SeatPlayers(int total) {
        const int perTeam = options.rule.teamSize;
        if (total <= 0) {
            total = perTeam * 2;
        }
        // The own player first, the others from id 2; teams alternate, the own team first.
        for (int i = 0; i < total; ++i) {
            BattleScript::Seat seat;
            seat.playerId = SamplePlayerIdOf(i);
            seat.team = i % 2 == 0 ? 1 : 2;
            // Seats come in pairs, one per team, and a pair shares its spawn index: seats 0 and 1
            // take index 0, seats 4 and 5 take index 2.
            const auto index = static_cast<std::size_t>(i / 2);
            seat.name = SamplePlayerName(seat.playerId);
            // Every other one of the others carries the pistol: two kinds of fire in the room.
            seat.gun = RoomArms::OthersGun(i, i > 0 && i % 3 == 2 ? 201 : 101);
            seat.spawn = SpawnOf(seat.team, index);
            // Everyone starts out facing the first spawn of the other team.
            const RoomPoint& facing = SpawnOf(seat.team == 1 ? 2 : 1, 0);
            seat.yaw = YawToward(seat.spawn, facing);
            seats.push_back(seat);
            Fighter fighter;
            fighter.seat = seat;
            // Only seat 0 is played by the client. Think skips nobody else.
            fighter.bot = i > 0;
            // With six seats, i = 2 and i = 5 ask for gun 201 and the rest for 101; OthersGun is
            // given that wish with the seat index and settles the gun.
            fighter.gun = FindRoomGun(seat.gun);
            fighter.at = seat.spawn;
            fighter.yaw = seat.yaw;
            fighter.ammo = fighter.gun->magazine;
            fighters.push_back(std::move(fighter));
        }
        // The move packet holds one entry per other player, rewritten in place each time.
        for (std::size_t i = 1; i < fighters.size(); ++i) {
            // Entry n belongs to fighter n + 1. SendMoves reads the fighters by that offset, and
            // LeaveLast drops the last of both to keep it true.
            moves.add_moveinfolist()->set_playerid(fighters[i].seat.playerId);
        }
    }

    // The line runs from 1.5 m above `from` to 1.2 m above `to`, so the order of the arguments
    // matters. On level ground it passes the middle at 1.35 m, and a box there with its top at 1.3
    // m does not block it.
    bool Clear(const RoomPoint& from, const RoomPoint& to) const {
        const RoomPoint eye = Raised(from, kEyeHeight);
        const RoomPoint body = Raised(to, kBodyHeight);
        return std::none_of(map.cover.begin(), map.cover.end(),
                            [&](const RoomBox& box) { return SegmentCrossesBox(eye, body, box); });
    }

    // Looks at life alone. Code that must leave out downed players asks life.Down as well.
    bool Alive(const Fighter& fighter) const { return fighter.life > 0; }

    // The nearest living enemy: in sight (within reach, no cover between) when `seen` is set.
    Fighter* NearestEnemy(const Fighter& of, bool seen) {
        Fighter* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (Fighter& other : fighters) {
            // Downed players are no targets, so bots neither walk to them nor shoot at them.
            if (other.seat.team == of.seat.team || !Alive(other) || life.Down(other.seat.playerId)) {
                continue;
            }
            const float distance = RoomDistance(of.at, other.at);
            // The distance comes first, so the walk over all cover boxes is made only for an enemy
            // nearer than the best so far. On equal distances the earlier seat is kept.
            if (distance >= bestDistance || (seen && (distance > kSightMetres || !Clear(of.at, other.at)))) {
                continue;
            }
            best = &other;
            bestDistance = distance;
        }
        return best;
    }

    // Walks the held way toward `goal`, a new way found once a second.
    void Walk(Fighter& bot, const RoomPoint& goal, float now, float dt) {
        // Without a navigation mesh the bots stay where they spawned and only turn and shoot.
        if (!map.navigation) {
            return;
        }
        if (now >= bot.repathAt) {
            bot.repathAt = now + kRepathSeconds;
            const engine::Vector3 from{bot.at.x, bot.at.y, bot.at.z};
            const engine::Vector3 to{goal.x, goal.y, goal.z};
            // Corner 0 is the start itself, so walking begins with corner 1. If no path is found,
            // 0 keeps the loop below from running until the next try a second later.
            bot.corner = map.navigation->CalculatePath(from, to, bot.path) ? 1 : 0;
        }
        // Metres to cover in this step. A run speed of 5 over 0.1 s gives 5 * 0.7 * 0.1 = 0.35.
        float step = bot.gun->runSpeed * kWalkShare * dt;
        const auto corners = bot.path.corners();
        while (step > 0 && bot.corner > 0 && bot.corner < static_cast<int>(corners.size())) {
            const engine::Vector3& next = corners[static_cast<std::size_t>(bot.corner)];
            const RoomPoint corner{next.x, next.y, next.z};
            const float left = RoomDistance(bot.at, corner);
            // What is left of the step carries over to the next corner: with 0.35 m to go and a
            // corner 0.1 m away, 0.25 m remain. It also catches a distance of 0, so the division
            // below never gets one.
            if (left <= step) {
                bot.at = corner;
                step -= left;
                ++bot.corner;
                continue;
            }
            const float k = step / left;
            // Turns the bot along its way, over a yaw that Think may just have set toward the
            // target.
            bot.yaw = YawToward(bot.at, corner);
            bot.at = {bot.at.x + (corner.x - bot.at.x) * k, bot.at.y + (corner.y - bot.at.y) * k,
                      bot.at.z + (corner.z - bot.at.z) * k};
            step = 0;
        }
    }

    // One bot's decision for this step. With an enemy in sight it aims, closes in and fires;
    // otherwise it walks toward the nearest one, wherever that is.
    void Think(Fighter& bot, float now, float dt, RoomPacketSink& out) {
        Fighter* target = NearestEnemy(bot, true);
        if (target == nullptr) {
            // Forgetting the target makes the bot take its aiming time again when the same enemy
            // comes back into sight.
            bot.target = 0;
            if (Fighter* far = NearestEnemy(bot, false)) {
                Walk(bot, far->at, now, dt);
            }
            return;
        }
        if (target->seat.playerId != bot.target) {
            bot.target = target->seat.playerId;
            // The later of the two times holds, so a new target cannot cut short a burst pause or
            // a reload. At 10 s, a next shot due at 10.2 moves to 10.5, while one due at 12 stays.
            bot.nextShot = std::max(bot.nextShot, now + kAimSeconds);
        }
        bot.yaw = YawToward(bot.at, target->at);
        // Measured before the bot walks; the choice to fire and the hit chance both use this
        // distance.
        const float distance = RoomDistance(bot.at, target->at);
        // With a range of 50 m the bot keeps coming until it is within 20 m. It may fire on the
        // way, as the check below needs only the full range.
        if (distance > bot.gun->range * kStandShare) {
            Walk(bot, target->at, now, dt);
        }
        if (distance <= bot.gun->range && now >= bot.nextShot) {
            Fire(bot, *target, distance, now, out);
        }
    }

    void Fire(Fighter& bot, Fighter& target, float distance, float now, RoomPacketSink& out) {
        // The gap between shots in seconds: 600 shots a minute give 0.1. After the last shot of a
        // burst the wait is then 0.1 + 0.9 = 1.0.
        bot.nextShot = now + 60.0f / bot.gun->shotsPerMinute;
        if (--bot.burstLeft <= 0) {
            bot.burstLeft = kBurstShots;
            bot.nextShot += kBurstPause;
        }
        // The magazine is refilled at once and the reload shows as a delay. The longer of burst
        // pause and reload counts, not their sum. Rockets use up the burst and the magazine too,
        // as this comes before the launcher's branch.
        if (--bot.ammo <= 0) {
            bot.ammo = bot.gun->magazine;
            bot.nextShot = std::max(bot.nextShot, now + bot.gun->reloadSeconds);
        }
        if (bot.gun->id == RoomArms::kLauncher) {
            // A rocket at the target's middle; the blast hurts whom it reaches.
            arms.LaunchFor(bot.seat.playerId, Raised(bot.at, kBodyHeight + 0.5f),
                           Raised(target.at, kBodyHeight), now, out);
            return;
        }
        // A riot shield the own player holds up takes the burst's first shot in its place; else the
        // own player's instrument in its reach draws it: the room hurts either.
        if (target.seat.playerId == kOwnPlayerId && bot.burstLeft == kBurstShots) {
            // burstLeft was counted down above, so it equals kBurstShots only just after it was
            // refilled. One shot in each burst of three gets this far.
            if (const auto shield = summons.OwnAtWork(RoomSummons::kRiotShieldRow, now)) {
                PlayShot(shot, now, bot, 1);
                WriteHit(*shot.mutable_hitinfolst(0), shield->uid, true, Raised(target.at, kBodyHeight),
                         bot.gun->damage);
                // Must follow WriteHit, which marks the record as a player hit.
                shot.mutable_hitinfolst(0)->set_type(message::CustomEnum::summoned);
                out.Send(script_ids::SCP_FireSync, shot);
                // The damage goes to the object in the summons. The return that follows keeps the
                // player behind the shield unhurt by this shot.
                summons.HurtOwn(shield->uid, bot.gun->damage);
                if (options.notice) {
                    options.notice(fmt::format("player {} shot the own riot shield (uid {})",
                                               bot.seat.playerId, shield->uid));
                }
                return;
            }
            if (const auto placed = summons.OwnAtWork(RoomSummons::kInstrumentRow, now);
                placed && RoomDistance(bot.at, placed->at) <= bot.gun->range) {
                PlayShot(shot, now, bot, 1);
                WriteHit(*shot.mutable_hitinfolst(0), placed->uid, true,
                         Raised(placed->at, kInstrumentMiddle), bot.gun->damage);
                shot.mutable_hitinfolst(0)->set_type(message::CustomEnum::summoned);
                out.Send(script_ids::SCP_FireSync, shot);
                if (options.notice) {
                    options.notice(fmt::format("player {} shot the own instrument (uid {})",
                                               bot.seat.playerId, placed->uid));
                }
                return;
            }
        }
        // Halfway to the gun's range the share is 0.5, and the hit chance is 0.35 + (0.12 - 0.35)
        // * 0.5 = 0.235.
        const float share = std::clamp(distance / bot.gun->range, 0.0f, 1.0f);
        const bool hit = Chance() < kHitNear + (kHitFar - kHitNear) * share;
        // A miss goes past the target's shoulder.
        PlayShot(shot, now, bot, 1);
        // A miss is sent as a record as well, with no hit and no damage, so the client has a point
        // to draw the shot to.
        WriteHit(*shot.mutable_hitinfolst(0), target.seat.playerId, hit,
                 hit ? Raised(target.at, kBodyHeight) : Raised(target.at, kBodyHeight + 0.8f),
                 hit ? bot.gun->damage : 0);
        out.Send(script_ids::SCP_FireSync, shot);
        if (hit) {
            // After the shot packet, so the client gets the shot before the loss of life.
            Hurt(bot, target, bot.gun->damage, now, out);
        }
    }

    // A reused shot packet of `shooter` with `records` hit records, each to be written. Fields are
    // set rather than the message cleared, which would free the records' parts: the others' shots
    // have one record always, the own player's as many as it reported.
    static void PlayShot(message::SCP_FireSync& shot, float now, const Fighter& shooter, int records) {
        shot.set_servertime(now);
        shot.set_fireobjectuid(shooter.seat.playerId);
        shot.set_firesourcetype(message::CustomEnum::player);
        ScriptVector(*shot.mutable_firepos(), Raised(shooter.at, kEyeHeight));
        auto& list = *shot.mutable_hitinfolst();
        // Added records are empty until WriteHit fills them, so a caller that asks for records has
        // to write each of them.
        while (list.size() < records) {
            list.Add();
        }
        // Cuts records left from an earlier shot. With 0 records asked for, as the own player's
        // shots do, the list ends up empty.
        if (list.size() > records) {
            list.DeleteSubrange(records, list.size() - records);
        }
    }

    // Sets every field a shot uses, since the record may still hold the values of the shot before.
    static void WriteHit(message::HitInfo& record, std::int32_t target, bool hit, const RoomPoint& at,
                         std::int32_t damage) {
        record.set_type(message::CustomEnum::player);
        record.set_objectuid(target);
        record.set_ishit(hit);
        ScriptVector(*record.mutable_worldpos(), at);
        record.mutable_damageinfo()->set_damagehp(damage);
    }

    // A hit on a living player: its life falls; at 0 it dies, and the score packets follow. A
    // death by a summoned object (`object`, its uid, standing at `from`) names it.
    void Hurt(Fighter& shooter, Fighter& hurt, std::int32_t damage, float now, RoomPacketSink& out,
              std::int32_t object = 0, const RoomPoint* from = nullptr) {
        // The pellets of one shot can all name the same player. After the one that kills, the
        // others stop here, so a death is counted once.
        if (!Alive(hurt) || end) {
            return;
        }
        // Read before TakesDown can change it. A player already down who loses its last life dies
        // instead of going down again.
        const bool wasDown = life.Down(hurt.seat.playerId);
        hurt.life = std::max(0, hurt.life - damage);
        if (hurt.life == 0 && !wasDown && options.downs &&
            life.TakesDown(BodyOf(hurt), shooter.seat.playerId, BodyOf(fighters.front()), now)) {
            // Going down is not a death: the function returns below without a kill, a drop or a
            // revive time. That return depends on this life being above 0.
            hurt.life = RoomLife::kDownedLife;
            hurt.target = 0;
        }
        status.set_playerid(hurt.seat.playerId);
        status.set_servertime(now);
        // Death is tested first, so a downed player who has just died is reported as dead and not
        // as near death.
        status.set_state(hurt.life == 0                  ? message::CustomEnum::state_dead
                         : life.Down(hurt.seat.playerId) ? message::CustomEnum::state_neardeath
                                                         : message::CustomEnum::state_normal);
        status.mutable_changelifeinfo()->set_currenthp(hurt.life);
        out.Send(script_ids::SCP_PlayerStatusUpdate, status);
        if (Alive(hurt)) {
            return;
        }
        // From here on the player is dead: its down state is closed, its return is timed, and the
        // checks are told so they can judge later reports about it.
        life.Gone(hurt.seat.playerId, now);
        ++hurt.deaths;
        hurt.reviveAt = now + options.rule.reviveSeconds;
        hurt.target = 0;
        checks.SetDead(hurt.seat.playerId, true);
        if (hurt.seat.playerId == kOwnPlayerId) {
            summons.OwnDied(now);
        }
        ++shooter.kills;
        shooter.score += kKillScore;
        ++teamKills[shooter.seat.team == 1 ? 0 : 1];
        roster.Kill(shooter.seat.team, out);
        scoreChanged = true;

        dead.set_servertime(now);
        dead.set_playeruuid(hurt.seat.playerId);
        dead.set_fireplayeruuid(shooter.seat.playerId);
        dead.set_killtype(message::CustomEnum::kill_type_body);
        // An object uid of 0 means no object took part, and the kill goes out as a gun kill.
        dead.set_killway(object != 0 ? message::CustomEnum::kill_way_summoned
                                     : message::CustomEnum::kill_way_gun);
        dead.set_objectuid(object);
        dead.set_damage(static_cast<float>(damage) * 0.001f);
        dead.set_revivetime(options.rule.reviveSeconds);
        ScriptVector(*dead.mutable_damagesrcposition(), from != nullptr ? *from : shooter.at);
        out.Send(script_ids::SCP_PlayerDead, dead);

        // Rows are added until there is one per fighter and then overwritten in fighter order.
        // LeaveLast cuts the surplus when a player leaves.
        auto& rows = *panel.mutable_playerscores();
        while (rows.size() < static_cast<int>(fighters.size())) {
            rows.Add();
        }
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            auto& row = *rows.Mutable(static_cast<int>(i));
            row.set_playeridinroom(fighters[i].seat.playerId);
            row.set_killcount(fighters[i].kills);
            row.set_deadcount(fighters[i].deaths);
        }
        out.Send(script_ids::SCP_BattleScorePanel, panel);

        addScore.set_fireplayerid(shooter.seat.playerId);
        addScore.set_addscoretype(message::ADD_SCORE_KILL);
        addScore.set_addscore(kKillScore);
        out.Send(script_ids::SCP_PlayerAddScore, addScore);
        if (!shooter.bot) {
            // The own player's kills over the whole battle; a death does not set them back.
            multiKill.set_multnum(shooter.kills);
            out.Send(script_ids::SCP_MultiKill, multiKill);
            life.OwnKill(shooter.kills, out);
        }
        if (options.notice) {
            options.notice(fmt::format("kill {} -> {}, score {}:{}", shooter.seat.name, hurt.seat.name,
                                       teamKills[0], teamKills[1]));
        }
        // Dropped where the dead player stands now, before Revive moves it to a spawn.
        LeaveSupply(hurt.at, now, out);
        killInfo.set_fireplayerid(shooter.seat.playerId);
        killInfo.set_killedplayerid(hurt.seat.playerId);
        killInfo.set_weapontype(1);
        out.Send(script_ids::SCP_PlayerKillInfo, killInfo);
    }

    void LeaveSupply(const RoomPoint& at, float now, RoomPacketSink& out) {
        if (drops.size() >= kMostDrops) {
            return;
        }
        // The counters move only for a drop that is really made, since a full room returned above.
        const Drop drop{nextDrop++, at, now + kSupplySeconds, RoomArms::DropOf(dropsLeft++, kSupplyDrop)};
        drops.push_back(drop);
        dropped.set_servertime(now);
        dropped.set_dropid(drop.id);
        dropped.set_dropitemid(drop.kind);
        dropped.set_dropway(message::CustomEnum::drop_kill);
        dropped.set_dropstate(message::CustomEnum::item_active);
        ScriptVector(*dropped.mutable_itempos(), at);
        dropped.set_createtime(now);
        out.Send(script_ids::SCP_ItemDropped, dropped);
    }

    // A drop is taken by the first living player within reach, or goes when its time is up.
    void Supplies(float now, RoomPacketSink& out) {
        // The iterator moves on either by ++ or through what erase returns, so no drop is skipped
        // or read after its removal.
        for (auto it = drops.begin(); it != drops.end();) {
            Fighter* taker = nullptr;
            for (Fighter& fighter : fighters) {
                const float dx = fighter.at.x - it->at.x;
                const float dz = fighter.at.z - it->at.z;
                // Squares are compared, which needs no root. A player off by 0.9 and 0.7 m gives
                // 1.30 against 1.44 and takes the box. Seat order decides between two in reach, so
                // the own player comes first.
                if (Alive(fighter) && dx * dx + dz * dz <= kPickReach * kPickReach) {
                    taker = &fighter;
                    break;
                }
            }
            // Only a drop that is neither taken nor over stays. A player in reach still gets one
            // whose time ends in this very step.
            if (taker == nullptr && now < it->until) {
                ++it;
                continue;
            }
            dropTaken.set_dropid(it->id);
            // Player 0 tells the client that the drop ran out and nobody took it.
            dropTaken.set_playerid(taker != nullptr ? taker->seat.playerId : 0);
            dropTaken.set_servertime(now);
            out.Send(script_ids::SCP_ItemDropDelete, dropTaken);
            if (taker != nullptr && it->kind == RoomArms::kAmmoDrop) {
                // Bots take ammo boxes away as well, but gain nothing from them.
                ++pickups;
                if (!taker->bot) {
                    arms.AmmoTaken(taker->gun->id, now, out);
                }
            } else if (taker != nullptr) {
                ++pickups;
                taker->life = kLife;
                status.set_playerid(taker->seat.playerId);
                status.set_servertime(now);
                status.set_state(message::CustomEnum::state_normal);
                status.mutable_changelifeinfo()->set_currenthp(kLife);
                out.Send(script_ids::SCP_PlayerStatusUpdate, status);
                if (options.notice) {
                    options.notice(fmt::format("pickup supply by {}", taker->seat.name));
                }
            }
            it = drops.erase(it);
        }
    }

    void Revive(Fighter& fighter, float now, RoomPacketSink& out) {
        // Cleared first, so a revive asked for by the own player is not followed by the timed one
        // in Step.
        fighter.reviveAt.reset();
        fighter.life = kLife;
        fighter.target = 0;
        fighter.ammo = fighter.gun->magazine;
        fighter.burstLeft = kBurstShots;
        // The old way began where the player died. Dropping it, with the search due now, makes the
        // bot look for a way from its spawn at once.
        fighter.corner = 0;
        fighter.repathAt = now;
        // A spawn of its team, chosen by the room's generator.
        const auto& spawns = fighter.seat.team == 1 ? map.spawnsA : map.spawnsB;
        // The distribution includes its upper end, hence size - 1. The empty list is handled first
        // because that subtraction would wrap around.
        fighter.at = spawns.empty()
                         ? fighter.seat.spawn
                         : spawns[std::uniform_int_distribution<std::size_t>(0, spawns.size() - 1)(random)];
        fighter.yaw = fighter.seat.yaw;
        // Another hero comes back with its own kit, which holds none of the handed guns: the gun
        // its change names in hand, as its client takes it, until the room hands them again.
        if (const RoomGun* kit = !fighter.bot && nextHero ? FindRoomGun(nextHero->useweaponid()) : nullptr) {
            // Reached only if the hero's gun is in the table; with an unknown id the player keeps
            // the gun it had.
            fighter.gun = kit;
            fighter.ammo = kit->magazine;
        }
        // After both the place and the gun are settled, since the checks are given the two
        // together.
        checks.Place(fighter.seat.playerId, fighter.at, now, fighter.gun->id);
        life.Revived(fighter.seat.playerId, now);
        revive.set_playerid(fighter.seat.playerId);
        revive.set_currenthp(kLife);
        revive.set_maxhp(kLife);
        revive.set_weaponkey(fighter.gun->id);
        revive.set_servertime(now);
        ScriptVector(*revive.mutable_bornpos(), fighter.at);
        constexpr float kRadians = 0.01745329f;
        // The packet wants a direction and not an angle: yaw 90 becomes about (1, 0, 0).
        ScriptVector(*revive.mutable_borndir(),
                     RoomPoint{std::sin(fighter.yaw * kRadians), 0, std::cos(fighter.yaw * kRadians)});
        if (!fighter.bot && nextHero) {
            *revive.mutable_changeprofessioninfo() = *nextHero;
            // The chosen hero counts for one return. Later revives go out without a change unless
            // a new one is confirmed.
            nextHero.reset();
        } else {
            // The packet is reused, so a hero sent with an earlier revive would otherwise go out
            // again.
            revive.clear_changeprofessioninfo();
        }
        out.Send(script_ids::SCP_PlayerRevive, revive);
        if (!fighter.bot) {
            roster.OwnRevived(now, out);
        }
    }

    // The last of the others leaves the room: it is told, and the room plays on without it (its
    // seat, its move entry and its score row go with it).
    void LeaveLast(float now, RoomPacketSink& out) {
        // Seats 0 and 1 always stay. They are on different teams, so the own player keeps at least
        // one opponent in the room.
        if (fighters.size() <= 2) {
            return;
        }
        // A copy, as the id and the name are still needed after the fighter is removed.
        const Fighter gone = fighters.back();
        fighters.pop_back();
        seats.erase(std::remove_if(seats.begin(), seats.end(),
                                   [&gone](const Seat& seat) { return seat.playerId == gone.seat.playerId; }),
                    seats.end());
        moves.mutable_moveinfolist()->RemoveLast();
        // The panel gets its rows at the first death, so before that there is nothing to cut.
        if (panel.playerscores_size() > static_cast<int>(fighters.size())) {
            panel.mutable_playerscores()->DeleteSubrange(
                static_cast<int>(fighters.size()),
                panel.playerscores_size() - static_cast<int>(fighters.size()));
        }
        for (Fighter& fighter : fighters) {
            if (fighter.target == gone.seat.playerId) {
                // No bot goes on holding the id of a player who is gone.
                fighter.target = 0;
            }
        }
        life.Gone(gone.seat.playerId, now);
        checks.SetDead(gone.seat.playerId, true);
        roster.Left(gone.seat.playerId, gone.seat.name, now, out);
    }

    // Now and then a living bot hops in place and, at other times, reloads: its frames carry the
    // client's jump and reload action bits while it does, and the stagger bit while a blast's
    // stagger lasts.
    static std::int32_t BotActions(const Fighter& bot, bool alive, float now) {
        constexpr std::int32_t kJumpBit = 1 << 0;
        constexpr std::int32_t kReloadBit = 1 << 1;
        constexpr std::int32_t kStaggerBit = 1 << 6;
        constexpr float kHopEvery = 9.0f;
        constexpr float kHopSeconds = 0.5f;
        constexpr float kReloadEvery = 13.0f;
        constexpr float kReloadSeconds = 2.0f;
        if (!alive) {
            return 0;
        }
        // Shifts each bot by 1.7 s times its id, so they do not all hop at once. Player 2 at 5.8 s
        // has phase 9.2: 0.2 s into a hop, and with the 4 s added also 0.2 s into a reload, so
        // both bits can be set together.
        const float phase = now + 1.7f * static_cast<float>(bot.seat.playerId);
        std::int32_t mark = 0;
        if (std::fmod(phase, kHopEvery) < kHopSeconds) {
            mark |= kJumpBit;
        }
        // For show only: these times have no link to the bot's ammo or to the reload delay in
        // Fire.
        if (std::fmod(phase + 4.0f, kReloadEvery) < kReloadSeconds) {
            mark |= kReloadBit;
        }
        if (now < bot.staggerUntil) {
            mark |= kStaggerBit;
        }
        return mark;
    }

    void SendMoves(float now, RoomPacketSink& out) {
        auto& entries = *moves.mutable_moveinfolist();
        for (int i = 0; i < entries.size(); ++i) {
            // The own player at index 0 has no entry, hence the + 1.
            Fighter& bot = fighters[static_cast<std::size_t>(i) + 1];
            auto& entry = *entries.Mutable(i);
            entry.set_clientframeid(++bot.frame);
            entry.set_clientservertime(now);
            ScriptVector(*entry.mutable_position(), bot.at);
            entry.set_rotation(bot.yaw);
            entry.set_actmark(BotActions(bot, Alive(bot), now));
        }
        if (!entries.empty()) {
            out.Send(script_ids::SCP_MoveSync, moves);
        }
    }

    void SendScore(float now, RoomPacketSink& out) {
        roomStatus.set_servertime(now);
        auto& state = *roomStatus.mutable_battlemodeinfo();
        // Team score and team kills carry the same number, as this room scores by kills.
        state.set_teamascore(teamKills[0]);
        state.set_teambscore(teamKills[1]);
        state.set_teamakills(teamKills[0]);
        state.set_teambkills(teamKills[1]);
        out.Send(script_ids::SCP_RoomStatusUpdate, roomStatus);
    }

    void Finish(float now, RoomPacketSink& out) {
        // A mode with its own winner decides. Otherwise more kills win, and equal kills give 0, a
        // draw.
        const std::int32_t winTeam = options.modeWinTeam           ? options.modeWinTeam()
                                     : teamKills[0] > teamKills[1] ? 1
                                     : teamKills[1] > teamKills[0] ? 2
                                                                   : 0;
        RoomEnd over;
        over.winTeam = winTeam;
        over.seconds = now - startTime;
        const Fighter& own = fighters.front();
        // With 3 kills and a win the own player gets 60 + 45 = 105 exp, 50 + 60 + 100 = 210 fund,
        // 20 + 15 = 35 metal and 12 cups. A draw is paid like a loss.
        over.exp = kExpBase + kExpPerKill * own.kills;
        over.fund = kFundBase + kFundPerKill * own.kills + (winTeam == 1 ? kFundWin : 0);
        over.metal = kMetalBase + 5 * own.kills;
        over.cups = winTeam == 1 ? kCupsWin : kCupsLoss;
        for (const Fighter& fighter : fighters) {
            over.players.push_back(
                {fighter.seat.playerId, fighter.seat.team, fighter.kills, fighter.deaths, fighter.score});
        }
        // From this line on the room counts as ended, though over() stays false until the result
        // has been sent.
        end = std::move(over);

        message::SCP_RoomOver roomOver;
        roomOver.set_servertime(now);
        roomOver.set_winteamid(winTeam);
        out.Send(script_ids::SCP_RoomOver, roomOver);
        // The team rows below are appended, so rows from before must go first.
        result.Clear();
        result.set_resulttype(2);
        result.set_winteam(winTeam);
        result.set_duration(end->seconds);
        result.set_battlemode(options.rule.roomType);
        for (std::int32_t team : {1, 2}) {
            auto* score = result.add_teamscore();
            score->set_teamid(team);
            score->set_killcount(teamKills[team - 1]);
            for (const Fighter& fighter : fighters) {
                if (fighter.seat.team != team) {
                    continue;
                }
                auto* row = score->add_playerscores();
                row->set_playeridinroom(fighter.seat.playerId);
                row->set_playername(fighter.seat.name);
                // In a draw winTeam is 0 and matches neither team, so no row is marked as won.
                row->set_iswin(team == winTeam ? 1 : 0);
                row->set_isrobot(fighter.bot);
                row->set_killcount(fighter.kills);
                row->set_deadcount(fighter.deaths);
            }
        }
        resultAt = now + kResultAfterEnd;
    }

    // --- the own player's reports ---

    void OwnMove(std::span<const std::uint8_t> body, float now) {
        // A packet that cannot be read or carries no position is dropped without a notice.
        if (!moveIn.ParseFromArray(body.data(), static_cast<int>(body.size())) || !moveIn.has_position()) {
            return;
        }
        Fighter& own = fighters.front();
        if (!Alive(own)) {
            return;
        }
        const RoomPoint to = ScriptPoint(moveIn.position());
        const RoomPoint from = own.at;
        const RoomVerdict verdict = checks.CheckMove(kOwnPlayerId, to, now);
        if (verdict == RoomVerdict::Accepted) {
            // The only outcome that moves the own player. After a refusal the room keeps the last
            // accepted place, and hits and sight go on using it.
            own.at = to;
        } else if (verdict == RoomVerdict::BeforePlacing) {
            if (options.notice) {
                options.notice("dropped a move sent before the room placed the own player");
            }
        } else if (options.notice) {
            options.notice(
                fmt::format("refused move of frame {}: {} ({:.1f} m from {:.1f} {:.1f} {:.1f} at {:.2f} s)",
                            moveIn.clientframeid(), RoomVerdictName(verdict), RoomDistance(from, to), from.x,
                            from.y, from.z, now));
        }
    }

    // Judges a reported shot in stages: the shot itself, its muzzle, then each hit. The accepted
    // hits are gathered in the playback packet, which is sent before any life is taken.
    void OwnShot(std::span<const std::uint8_t> body, float now, RoomPacketSink& out) {
        if (!fireIn.ParseFromArray(body.data(), static_cast<int>(body.size()))) {
            return;
        }
        // Counted before any check, so refused shots are in the number too.
        ++shots;
        Fighter& own = fighters.front();
        const RoomVerdict shotVerdict = checks.CheckShot(kOwnPlayerId, fireIn.gunid(), now);
        const RoomPoint muzzle = ScriptPoint(fireIn.firepos());
        // A shot from elsewhere than the head is seen, but hits nobody.
        RoomVerdict muzzleVerdict = RoomVerdict::Accepted;
        if (shotVerdict == RoomVerdict::Accepted) {
            muzzleVerdict = checks.CheckMuzzle(kOwnPlayerId, muzzle);
            if (muzzleVerdict != RoomVerdict::Accepted && options.notice) {
                const RoomPoint feet = checks.PositionOf(kOwnPlayerId).value_or(RoomPoint{});
                options.notice(fmt::format(
                    "refused hits of a shot: {} (fired at {:.2f} {:.2f} {:.2f}, "
                    "feet at {:.2f} {:.2f} {:.2f})",
                    RoomVerdictName(muzzleVerdict), muzzle.x, muzzle.y, muzzle.z, feet.x, feet.y, feet.z));
            }
        }
        message::SCP_FireSync& playback = ownShot;
        // Starts with no records, and one is added for each accepted hit. The muzzle the client
        // reported then replaces the head position PlayShot has set.
        PlayShot(playback, now, own, 0);
        ScriptVector(*playback.mutable_firepos(), muzzle);
        int applied = 0;
        for (const message::HitInfo& hit : fireIn.hitinfolist()) {
            // Reported misses and hits on anything but players are passed over, and count neither
            // as accepted nor as refused.
            if (hit.type() != message::CustomEnum::player || !hit.ishit()) {
                continue;
            }
            Fighter* target = Find(hit.objectuid());
            // A refusal of the whole shot or of its muzzle is taken over by every hit in it.
            RoomVerdict verdict = shotVerdict != RoomVerdict::Accepted ? shotVerdict : muzzleVerdict;
            // A shot can land as many hits as its gun has pellets. With one pellet, a second hit
            // in the same packet is refused. Refused hits do not use up the allowance.
            if (verdict == RoomVerdict::Accepted && applied >= own.gun->pellets) {
                verdict = RoomVerdict::TooManyHits;
            }
            if (verdict == RoomVerdict::Accepted) {
                // Tested before the team, as the own player would otherwise be refused as its own
                // team mate. The null test likewise has to come before target is read.
                if (hit.objectuid() == kOwnPlayerId) {
                    verdict = RoomVerdict::SelfHit;
                } else if (target == nullptr) {
                    verdict = RoomVerdict::UnknownPlayer;
                } else if (target->seat.team == own.seat.team) {
                    verdict = RoomVerdict::TeamMate;
                } else {
                    verdict =
                        checks.CheckHit(kOwnPlayerId, hit.objectuid(), muzzle, ScriptPoint(hit.worldpos()));
                }
            }
            // Every judged hit is counted, accepted or not; hitsAccepted and hitsRefused report
            // these totals.
            checks.CountHit(verdict);
            if (verdict != RoomVerdict::Accepted) {
                if (options.notice && target != nullptr) {
                    const RoomPoint point = ScriptPoint(hit.worldpos());
                    options.notice(
                        fmt::format("refused hit on {}: {} (hit at {:.1f} {:.1f} {:.1f}, stands at "
                                    "{:.1f} {:.1f} {:.1f})",
                                    target->seat.name, RoomVerdictName(verdict), point.x, point.y, point.z,
                                    target->at.x, target->at.y, target->at.z));
                } else {
                    Refused("hit", verdict);
                }
                continue;
            }
            ++applied;
            // The damage shown and later taken is that of the gun the room has in the player's
            // hand, not a figure from the client's packet.
            WriteHit(*playback.mutable_hitinfolst()->Add(), hit.objectuid(), true,
                     ScriptPoint(hit.worldpos()), own.gun->damage);
        }
        // Only here, after the loop, so that the hits of a refused shot have been counted. Nothing
        // is played back for it.
        if (shotVerdict != RoomVerdict::Accepted) {
            if (options.notice) {
                // Why, as the room sees its shooter: the gun it holds, and whether it lives.
                options.notice(fmt::format("refused shot of gun {}: {} (the room has gun {}{})",
                                           fireIn.gunid(), RoomVerdictName(shotVerdict), own.gun->id,
                                           Alive(own) ? "" : ", shooter dead"));
            }
            return;
        }
        out.Send(script_ids::SCP_FireSync, playback);
        // The hits after the playback, so the client sees the shot before the life it took.
        for (const message::HitInfo& hit : playback.hitinfolst()) {
            if (Fighter* target = Find(hit.objectuid())) {
                // Several records may name one player. Hurt ignores those that come after its
                // death.
                Hurt(own, *target, own.gun->damage, now, out);
            }
        }
    }

    void Refused(const char* what, RoomVerdict verdict) const {
        if (options.notice) {
            options.notice(fmt::format("refused {}: {}", what, RoomVerdictName(verdict)));
        }
    }

    // A weapon switch of a gun the own player carries (the rifle and the pistol) is granted and
    // answered (7), so the room and the client agree on the gun its shots name; another is left
    // unanswered.
    void OwnWeapon(std::span<const std::uint8_t> body, RoomPacketSink& out) {
        if (!weaponIn.ParseFromArray(body.data(), static_cast<int>(body.size()))) {
            return;
        }
        const std::int32_t wanted = weaponIn.weaponkey();
        Fighter& own = fighters.front();
        // Any gun besides these two needs a grant from `arms`, and a dead player cannot switch.
        if ((wanted != 101 && wanted != 201 && !arms.Granted(wanted)) || !Alive(own)) {
            return;
        }
        // Taken before the switch, because the answer names the gun put away as well.
        const std::int32_t before = own.gun->id;
        own.gun = FindRoomGun(wanted);
        checks.SetGun(kOwnPlayerId, wanted);
        weaponOut.set_playerid(kOwnPlayerId);
        weaponOut.set_changetype(message::CustomEnum::weapon_change);
        weaponOut.set_useweaponkey(wanted);
        weaponOut.set_otherweaponkey(before);
        out.Send(script_ids::SCP_ChangeWeapon, weaponOut);
    }
};

// Players are seated here and not in Start, so seats, lives and positions can be asked for before
// the battle begins.
BattleScript::BattleScript(const RoomMap& map, Options options)
    : m_impl(std::make_unique<Impl>(map, options)) {
    m_impl->SeatPlayers(options.players);
    // LeaveSupply never goes beyond this number, so the list does not have to grow during play.
    m_impl->drops.reserve(kMostDrops);
}

BattleScript::~BattleScript() = default;

// A view of the room's own list, which shrinks when a player leaves; callers should ask again
// after a Step.
std::span<const BattleScript::Seat> BattleScript::Seats() const {
    return m_impl->seats;
}

// 0 means either dead or not in the room.
std::int32_t BattleScript::LifeOf(std::int32_t player) const {
    const auto* fighter = m_impl->Find(player);
    return fighter != nullptr ? fighter->life : 0;
}

// Dead players have a position as well, the place where they fell, until they revive.
std::optional<RoomPoint> BattleScript::PositionOf(std::int32_t player) const {
    const auto* fighter = m_impl->Find(player);
    if (fighter == nullptr) {
        return std::nullopt;
    }
    return fighter->at;
}

void BattleScript::Start(float now) {
    // A second start changes nothing, so the clock and the places of a running battle are not
    // reset.
    if (m_impl->started) {
        return;
    }
    m_impl->started = true;
    m_impl->startTime = now;
    m_impl->life.Start(now);
    m_impl->lastStep = now;
    m_impl->nextMoves = now;
    for (auto& fighter : m_impl->fighters) {
        // Gives the checks each player's place and gun, against which the client's reports are
        // judged from now on.
        m_impl->checks.Place(fighter.seat.playerId, fighter.at, now, fighter.gun->id);
        m_impl->life.Revived(fighter.seat.playerId, now);
        fighter.repathAt = now;
        // Keeps the bots from firing in the first half second, even with an enemy in sight.
        fighter.nextShot = now + kAimSeconds;
    }
    m_impl->summons.Start(now);
    m_impl->arms.Start(now);
    m_impl->roster.Start(now, m_impl->options.rule.seconds);
}

void BattleScript::Rejoined(float now) {
    const auto& own = m_impl->fighters.front();
    // Sets the living own player down again where the room last had it. A dead one is placed by
    // Revive.
    if (m_impl->started && m_impl->Alive(own)) {
        m_impl->checks.Place(kOwnPlayerId, own.at, now, own.gun->id);
    }
}

std::optional<BattleScript::HeldShield> BattleScript::OwnShieldUp(float now) const {
    const auto shield = m_impl->summons.OwnAtWork(RoomSummons::kRiotShieldRow, now);
    return shield ? std::optional<HeldShield>(HeldShield{shield->uid, shield->hit}) : std::nullopt;
}

bool BattleScript::started() const {
    return m_impl->started;
}

// The result tells whether the room takes this kind of message. Before the start and after the end
// the basic battle messages are still claimed but have no effect, and other kinds return false.
bool BattleScript::OnClient(int msgType, std::span<const std::uint8_t> body, float now, RoomPacketSink& out) {
    if (!m_impl->started || m_impl->end) {
        if (m_impl->end && msgType == script_ids::CSP_MoveSync) {
            ++m_impl->movesAfterEnd;
        }
        return msgType == script_ids::CSP_MoveSync || msgType == script_ids::CSP_FireSync ||
               msgType == script_ids::CSP_ChangeWeapon || msgType == script_ids::CSP_ReloadWeapon ||
               msgType == script_ids::CSP_RpgFire;
    }
    switch (msgType) {
        case script_ids::CSP_MoveSync:
            m_impl->OwnMove(body, now);
            return true;
        case script_ids::CSP_FireSync:
            m_impl->OwnShot(body, now, out);
            return true;
        case script_ids::CSP_ChangeWeapon:
            m_impl->OwnWeapon(body, out);
            return true;
        default:
            if (m_impl->hunt.OnClient(msgType, body, now, *m_impl, out)) {
                // The leap is carried out here because it moves a fighter, which is this room's
                // state and not the hunt's.
                m_impl->LeapBehind(m_impl->hunt.TakeLeap(), now);
                return true;
            }
            // Each part is asked only if those before it declined, so the order decides who gets a
            // message that two would take. Bodies is rebuilt only when the question reaches
            // `life`.
            return m_impl->visor.OnClient(msgType, body, now, out) ||
                   m_impl->summons.OnClient(msgType, body, now, *m_impl, out) ||
                   m_impl->arms.OnClient(msgType, body, now, out) ||
                   m_impl->life.OnClient(msgType, body, now, m_impl->Bodies(), out);
    }
}

// Brings the own player back at once, without waiting for its revive time. False means it is alive
// or the room is not playing.
bool BattleScript::ReviveOwn(float now, RoomPacketSink& out) {
    Impl::Fighter& own = m_impl->fighters.front();
    if (!m_impl->started || m_impl->end || m_impl->Alive(own)) {
        return false;
    }
    m_impl->Revive(own, now, out);
    return true;
}

bool BattleScript::ReviveOwnAs(const message::ChangeProfessionInfo& hero, float now, RoomPacketSink& out) {
    // Set before the revive, which reads it for the gun and the packet.
    m_impl->nextHero = hero;
    if (!ReviveOwn(now, out)) {
        // Takes back a refused choice, or the next ordinary revive would change the hero.
        m_impl->nextHero.reset();
        return false;
    }
    // After the revive, so the guns are handed to a player who is already back in the room.
    m_impl->arms.Rearm(now);
    return true;
}

void BattleScript::Step(float now, RoomPacketSink& out) {
    Impl& impl = *m_impl;
    // Must come before the return below, as the result falls due when the room has already ended.
    // The reset makes it go out once and turns over() true.
    if (impl.end && impl.resultAt && now >= *impl.resultAt) {
        impl.resultAt.reset();
        out.Send(script_ids::SCP_BattleResult, impl.result);
    }
    if (!impl.started || impl.end) {
        return;
    }
    // Limits how far the bots move in one step: a gap of 2 s counts as 0.25 s, and a time that
    // went back counts as 0. Timers compare with `now` itself and are not limited.
    const float dt = std::clamp(now - impl.lastStep, 0.0f, 0.25f);
    impl.lastStep = std::max(impl.lastStep, now);
    // A loop of its own ahead of the thinking, so every bot picks its target among the same
    // returned players, whatever the seat order.
    for (auto& fighter : impl.fighters) {
        if (fighter.reviveAt && now >= *fighter.reviveAt) {
            impl.Revive(fighter, now, out);
        }
    }
    for (auto& fighter : impl.fighters) {
        if (fighter.bot && impl.Alive(fighter) && !impl.life.Down(fighter.seat.playerId)) {
            impl.Think(fighter, now, dt, out);
            // The client's hits are checked against where the room has its players.
            impl.checks.MoveTo(fighter.seat.playerId, fighter.at, now);
        }
    }
    // Rescues and deaths come before the supplies, so a player who dies here can no longer pick
    // anything up in this step.
    impl.ApplyLife(now, out);
    impl.Supplies(now, out);
    impl.summons.Step(now, impl, out);
    impl.hunt.Step(now, impl, out);
    impl.arms.Step(now, out);
    impl.visor.Step(now, out);
    impl.roster.WatchRescue(impl.life, impl.Bodies(), now, out);
    // After the parts above have run, so none of them loses a player halfway through its step.
    if (impl.roster.Leaving(now)) {
        impl.LeaveLast(now, out);
    }
    if (now >= impl.nextMoves) {
        // Counted from now and not from the planned time, so after a long gap one packet goes out
        // and not a row of them.
        impl.nextMoves = now + kMoveInterval;
        impl.SendMoves(now, out);
    }
    if (impl.scoreChanged) {
        impl.scoreChanged = false;
        // A mode that names its own winner does not have its score overwritten by the kill totals.
        if (!impl.options.modeWinTeam) {
            impl.SendScore(now, out);
        }
    }
    // An endless room plays on past both the score and the time, and Finish is never called.
    if (impl.options.endless) {
        return;
    }
    // A score to win of 0 switches this end off and leaves the time or the mode to decide. With 15
    // set, the first team to reach 15 kills ends the room.
    const bool scored = impl.options.rule.scoreToWin > 0 &&
                        std::max(impl.teamKills[0], impl.teamKills[1]) >= impl.options.rule.scoreToWin;
    const bool modeOver = impl.options.modeOver && impl.options.modeOver();
    if (scored || modeOver || now - impl.startTime >= impl.options.rule.seconds) {
        // Runs once, since it sets `end` and later steps return before they come here.
        impl.Finish(now, out);
    }
}

// Tells a joining client what is already in the room: the live summoned objects and the drops
// still lying there.
void BattleScript::ListObjects(message::SCP_PlayerJoinLoadEnd& info) const {
    m_impl->summons.ListLive(*info.mutable_motioninfolist());
    for (const Impl::Drop& drop : m_impl->drops) {
        auto& item = *info.add_itemlist();
        item.set_dropid(drop.id);
        item.set_dropitemid(drop.kind);
        item.set_dropway(message::CustomEnum::drop_kill);
        item.set_dropstate(message::CustomEnum::item_active);
        ScriptVector(*item.mutable_itempos(), drop.at);
        // Works back to the creation time: a drop that lasts until 42.5 s was made at 12.5 s.
        item.set_createtime(drop.until - kSupplySeconds);
    }
}

// True once the result has been sent too, about a second later than end() gets its value.
bool BattleScript::over() const {
    return m_impl->end.has_value() && !m_impl->resultAt;
}

const std::optional<RoomEnd>& BattleScript::end() const {
    return m_impl->end;
}

// Any number other than 1 or 2 scores 0.
std::int32_t BattleScript::Score(std::int32_t team) const {
    return team == 1 ? m_impl->teamKills[0] : team == 2 ? m_impl->teamKills[1] : 0;
}

int BattleScript::pickups() const {
    return m_impl->pickups;
}

int BattleScript::rescues() const {
    return m_impl->life.rescues();
}

int BattleScript::executions() const {
    return m_impl->life.executions();
}

int BattleScript::shots() const {
    return m_impl->shots;
}

int BattleScript::hitsAccepted() const {
    return m_impl->checks.hitsAccepted();
}

int BattleScript::hitsRefused() const {
    return m_impl->checks.hitsRefused();
}

int BattleScript::movesAfterEnd() const {
    return m_impl->movesAfterEnd;
}

const RoomHunt& BattleScript::hunt() const {
    return m_impl->hunt;
}

const RoomChecks& BattleScript::checks() const {
    return m_impl->checks;
}

void BattleScript::HandOwnGun(std::int32_t gun) {
    Impl::Fighter& own = m_impl->fighters.front();
    // An unknown gun leaves the one in hand. The checks are told with it, as they judge the gun id
    // that each shot names. No packet goes out from here.
    if (const RoomGun* row = FindRoomGun(gun)) {
        own.gun = row;
        m_impl->checks.SetGun(kOwnPlayerId, gun);
    }
}

}  // namespace kestrow::testing
