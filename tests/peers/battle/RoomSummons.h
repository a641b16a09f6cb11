#pragma once
// The summoned objects of the room that fights back: the others set down turret robots (bullets,
// flames, arcs and rockets) and a drone near the own player, throw knives and a fire sea at it,
// place an instrument and hide a mine beside it; the room moves them (84), fires them (8 from a
// summoned shooter, 120 for a launched rocket), starts and stops the flames (121), hurts the own
// player with them (a death names the object) and ends them (74, 83). A hidden mine becomes visible
// once the client reports the sighting (99 answered by 82). The own player's thrown and placed
// items are answered too: a grenade bursts where it lands and hurts the others near it, a mine or a
// robot goes to work and ends when its time is up, a riot shield put down (85) is taken away.
//
// No clock of its own and no allocation once each kind has gone out: the waves run once, each on
// the battle clock the owner hands in, over lists reserved at construction.

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "BattleServerMessageInfos.pb.h"
#include "SCP_BatteryRobotMoveSync.pb.h"
#include "SCP_FireSummoned.pb.h"
#include "SCP_FireSync.pb.h"
#include "SCP_MotionStatusUpdate.pb.h"
#include "SCP_SpoutFlames.pb.h"
#include "SCP_SummonedCreate.pb.h"
#include "SCP_SummonedDead.pb.h"
#include "SCP_SummonedExplode.pb.h"
#include "SCP_UpdateSlotInfo.pb.h"
#include "SCP_UseSlot.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/peers/battle/RoomChecks.h"

namespace kestrow::testing {

class RoomPacketSink;

// What the objects need of the room: where its living players stand and a way to hurt them.
class RoomSummonsRoom {
public:
    virtual ~RoomSummonsRoom() = default;
    // The own player's feet while it lives.
    virtual std::optional<RoomPoint> OwnAt() const = 0;
    // A living player of the other team (the objects' owner), or 0 with none.
    virtual std::int32_t AnyEnemy() = 0;
    // A living player's feet; none when dead or unknown.
    virtual std::optional<RoomPoint> LivingAt(std::int32_t player) const = 0;
    // The living players of the other team within `reach` of `at`, as many as `into` holds.
    virtual int EnemiesNear(const RoomPoint& at, float reach, std::span<std::int32_t> into) const = 0;
    // Where a living player stood a moment ago, newest first, as a client may still show it; none
    // kept by default.
    virtual int SeenAt(std::int32_t /*player*/, std::span<RoomPoint> /*into*/) const { return 0; }
    // `owner`'s blast staggers `target`; no stagger by default.
    virtual void StaggerByBlast(std::int32_t /*target*/, std::int32_t /*owner*/, float /*now*/,
                                RoomPacketSink& /*out*/) {}
    // `owner`'s object `uid` at `from` hurts `target`; a death it makes names the object.
    virtual void HurtByObject(std::int32_t owner, std::int32_t uid, const RoomPoint& from,
                              std::int32_t target, std::int32_t damage, float now, RoomPacketSink& out) = 0;
};

class RoomSummons {
public:
    // Summoned table rows of the sample content the room plays.
    static constexpr std::int32_t kGrenadeRow = 101;
    static constexpr std::int32_t kMineRow = 201;
    static constexpr std::int32_t kChargeRow = 202;
    static constexpr std::int32_t kRocketRow = 401;
    static constexpr std::int32_t kInstrumentRow = 501;
    static constexpr std::int32_t kSeekerRow = 701;
    static constexpr std::int32_t kRiotShieldRow = 801;
    // The sample shield's life as its row makes it of the hero's 100, thousandths.
    static constexpr std::int32_t kRiotShieldLife = 150000;
    static constexpr std::int32_t kArmedRobotRow = 601;
    static constexpr std::int32_t kFlameRobotRow = 602;
    static constexpr std::int32_t kElectricRobotRow = 603;
    static constexpr std::int32_t kLauncherRobotRow = 604;
    static constexpr std::int32_t kDroneRow = 901;
    static constexpr std::int32_t kKnifeRow = 1001;
    static constexpr std::int32_t kHookRow = 1201;
    static constexpr std::int32_t kFireSeaRow = 1301;
    // The others' fire bomb: thrown from their item slot, which every client hears as the
    // thrower's slot use (124) rather than as an object made.
    static constexpr std::int32_t kFireBombSkill = 7315;
    static constexpr std::int32_t kOthersItemSlot = 5;
    // The own player's summoning slots: the hook on the second skill button, and on the item
    // button the thrown and placed items in turn, each use bringing the next.
    static constexpr std::int32_t kHookSlot = 4;
    static constexpr std::int32_t kHookSkill = 7304;
    static constexpr std::int32_t kItemSlot = 5;
    // The remote charge's use brings its detonator, whose use sets the charge off.
    static constexpr std::int32_t kChargeSkill = 7310;
    static constexpr std::int32_t kDetonateSkill = 7311;
    static constexpr std::int32_t kInstrumentSkill = 7316;
    static constexpr std::int32_t kItemSkills[] = {
        7306, 7320, kInstrumentSkill, kChargeSkill, kDetonateSkill, 7308, 7309, 7307};
    static constexpr std::int32_t kItemsCarried = 9;
    static std::int32_t NextItemSkill(std::int32_t skill);
    // The slot as the room lists it: `skill` in slot `slotId` (the hook's or the item's), ready.
    static void OwnSlot(message::SlotInfo& slot, std::int32_t slotId, std::int32_t skill);
    // The room's objects count from here; the client's own from its own range.
    static constexpr std::int32_t kFirstUid = 30001;
    static constexpr float kWaveStarts[] = {4, 8, 12, 15, 19, 22, 26, 29, 33, 36};

    using Notice = std::function<void(const std::string&)>;
    // `notice` is told each object made and each own item answered; none: nothing is told.
    RoomSummons(std::uint32_t seed, Notice notice);

    void Start(float now);
    void Step(float now, RoomSummonsRoom& room, RoomPacketSink& out);
    // A sighting (99), the own player's item uses (1xx with an object) and its cancels (85); false
    // for any other.
    bool OnClient(int msgType, std::span<const std::uint8_t> body, float now, RoomSummonsRoom& room,
                  RoomPacketSink& out);

    // The others' shot met the own object `uid`: its life falls by `damage` (thousandths), not
    // below 0.
    void HurtOwn(std::int32_t uid, std::int32_t damage);
    // The own player died: a riot shield it held is put down with it.
    void OwnDied(float now);
    // The objects live now, as a reconnect's snapshot lists them.
    void ListLive(google::protobuf::RepeatedPtrField<message::MotionInfo>& into) const;
    // The own player's object of table row `row` at work, with where it stands; none without one.
    struct Placed {
        std::int32_t uid = 0;
        RoomPoint at;
        // Its life has been lowered by the others' shots.
        bool hit = false;
    };
    std::optional<Placed> OwnAtWork(std::int32_t row, float now) const;

    int created() const { return m_created; }
    int sightings() const { return m_sightings; }
    int ownItems() const { return m_ownItems; }

private:
    enum class Kind : std::uint8_t {
        Wave,
        Create,
        Work,
        Move,
        Shot,
        FlameOn,
        FlameOff,
        Burn,
        Launch,
        Watch,
        Seek,
        Blast,
        End,
    };
    struct Due {
        float at = 0;
        Kind kind = Kind::Wave;
        int object = 0;  // an index into the objects; the wave's number for a wave
    };
    struct Object {
        message::MotionInfo info;
        RoomPoint at;
        RoomPoint target;
        float until = 0;  // its shots, moves and burns stop here
        float every = 0;
        float reach = 0;
        std::int32_t damage = 0;
        float hitChance = 1;
        bool live = false;
        bool own = false;
        bool thrown = false;   // made by its owner's slot use
        bool tripped = false;  // a mine that found the own player in its reach
    };

    void Later(float at, Kind kind, int object);
    void RunWave(int wave, float now, RoomSummonsRoom& room);
    int Add(std::int32_t row, std::int32_t owner, const RoomPoint& at, float now,
            message::CustomEnum::MotionStateEnum state);
    void Run(const Due& due, float now, RoomSummonsRoom& room, RoomPacketSink& out);
    void SendStatus(Object& object, float now, message::CustomEnum::MotionStateEnum state,
                    RoomPacketSink& out);
    void Shoot(Object& object, float now, RoomSummonsRoom& room, RoomPacketSink& out);
    void Burst(Object& object, const RoomPoint& where, float now, RoomSummonsRoom& room, RoomPacketSink& out);
    void OwnUse(std::span<const std::uint8_t> body, float now, RoomSummonsRoom& room, RoomPacketSink& out);
    // The own player's cancel of a held object (its riot shield put down): the room takes it away.
    void OwnCancel(std::span<const std::uint8_t> body, float now);
    float Chance();

    std::mt19937 m_random;
    Notice m_notice;
    std::vector<Object> m_objects;  // made whole at construction, the first `m_count` in use
    std::size_t m_count = 0;
    std::vector<Due> m_due;
    std::vector<Due> m_ready;
    std::int32_t m_nextUid = kFirstUid;
    int m_created = 0;
    int m_sightings = 0;
    int m_ownItems = 0;
    bool m_started = false;

    // The packets, made once and rewritten for each use.
    message::SCP_SummonedCreate m_create;
    message::SCP_UseSlot m_use;
    message::SCP_MotionStatusUpdate m_status;
    message::SCP_BatteryRobotMoveSync m_move;
    message::SCP_FireSync m_shot;
    message::SCP_FireSummoned m_launch;
    message::SCP_SpoutFlames m_flames;
    message::SCP_SummonedExplode m_explode;
    message::SCP_SummonedDead m_dead;
};

}  // namespace kestrow::testing
