#include "tests/peers/battle/RoomSummons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "CSP_CancelSkill.pb.h"
#include "CSP_SummonedVisible.pb.h"
#include "CSP_UseSlot.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/peers/battle/BattleScript.h"

namespace kestrow::testing {

namespace {

namespace summon_ids = ::kestrow::protocol::ids;
using message::CustomEnum;

constexpr std::size_t kMostObjects = 96;
constexpr std::size_t kMostDue = 512;
// The drone's summoned type on the move frames: a value the enum does not name.
constexpr auto kDroneMoves = static_cast<CustomEnum::SummonedTypeEnum>(9);
constexpr float kMoveEvery = 0.2f;
constexpr float kBurnEvery = 0.5f;
constexpr float kRocketSpeed = 40.0f;
constexpr float kKnifeSpeed = 30.0f;
constexpr float kMuzzleHeight = 0.8f;
constexpr float kChestHeight = 1.2f;
constexpr float kEyeHeight = 1.5f;
// The own player's grenade: its fuse (shorter than its thrower's cast: the burst finds the
// thrower still casting) and the reach and damage of its burst.
constexpr float kGrenadeFuse = 0.7f;
constexpr float kGrenadeReach = 4.0f;
constexpr std::int32_t kGrenadeDamage = 60000;
constexpr float kOwnItemSeconds = 8.0f;
constexpr float kHookReach = 15.0f;
constexpr float kHookSeconds = 1.5f;
// A riot shield put down lies a moment before the room takes it away; held, it stays until it is
// put down (its holder's death puts it down too), this long at most.
constexpr float kDroppedShieldSeconds = 1.0f;
constexpr float kHeldShieldSeconds = 30.0f;
// An armed mine looks for the own player this often; found within its reach (TableSummoned's
// workRadius) it pops up, beeps a while and bursts.
constexpr float kMineWatchEvery = 0.2f;
constexpr float kMineReach = 5.0f;
constexpr float kMineFuse = 2.0f;
constexpr std::int32_t kMineDamage = 30000;
// The own seeker mine rolls after the nearest of the others it finds, and bursts at its feet.
constexpr float kSeekerSight = 40.0f;
constexpr float kSeekerSpeed = 4.0f;
constexpr float kSeekerReach = 1.5f;

void SummonVector(message::Vector3Msg& v, const RoomPoint& p) {
    v.set_x(p.x);
    v.set_y(p.y);
    v.set_z(p.z);
}

RoomPoint SummonPoint(const message::Vector3Msg& v) {
    return {v.x(), v.y(), v.z()};
}

RoomPoint Up(const RoomPoint& p, float by) {
    return {p.x, p.y + by, p.z};
}

// `from` moved `metres` toward `to` on the ground.
RoomPoint Toward(const RoomPoint& from, const RoomPoint& to, float metres) {
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    if (length < 1e-3f) {
        return {from.x + metres, from.y, from.z};
    }
    const float k = std::min(metres, length) / length;
    return {from.x + dx * k, from.y, from.z + dz * k};
}

RoomPoint Direction(const RoomPoint& from, const RoomPoint& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float dz = to.z - from.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    return length < 1e-3f ? RoomPoint{0, 0, 1} : RoomPoint{dx / length, dy / length, dz / length};
}

RoomPoint Scaled(const RoomPoint& p, float k) {
    return {p.x * k, p.y * k, p.z * k};
}

// What each of the others' objects does: its reach and, for the shooting ones, its rate, damage
// and aim.
struct WaveKind {
    std::int32_t row;
    float offset;  // metres from the own player toward the owner where it stands
    float seconds;
    float every;
    float reach;
    std::int32_t damage;
    float hitChance;
};

constexpr std::array<WaveKind, 10> kWaves{{
    {RoomSummons::kMineRow, 2.0f, 20.0f, 0, 0, 0, 0},
    {RoomSummons::kArmedRobotRow, 6.0f, 8.0f, 0.5f, 15.0f, 15000, 0.5f},
    {RoomSummons::kKnifeRow, 0, 0, 0, 0, 10000, 1},
    {RoomSummons::kFlameRobotRow, 4.0f, 6.0f, kBurnEvery, 6.0f, 2000, 1},
    {RoomSummons::kFireSeaRow, 0, 6.0f, kBurnEvery, 2.5f, 2000, 1},
    {RoomSummons::kElectricRobotRow, 5.0f, 7.0f, 0.7f, 10.0f, 4000, 0.5f},
    {RoomSummons::kInstrumentRow, 0, 8.0f, 0, 0, 0, 0},
    {RoomSummons::kLauncherRobotRow, 8.0f, 8.0f, 1.5f, 20.0f, 6000, 1},
    {RoomSummons::kDroneRow, 5.0f, 9.0f, 0.6f, 15.0f, 4000, 0.4f},
    // A second hidden mine, for a player that walked off before it saw the first.
    {RoomSummons::kMineRow, 1.5f, 15.0f, 0, 0, 0, 0},
}};

static_assert(std::size(RoomSummons::kWaveStarts) == kWaves.size(), "a start for each wave");

bool IsRobot(std::int32_t row) {
    return row == RoomSummons::kArmedRobotRow || row == RoomSummons::kFlameRobotRow ||
           row == RoomSummons::kElectricRobotRow || row == RoomSummons::kLauncherRobotRow ||
           row == RoomSummons::kDroneRow;
}

}  // namespace

std::int32_t RoomSummons::NextItemSkill(std::int32_t skill) {
    const auto* at = std::find(std::begin(kItemSkills), std::end(kItemSkills), skill);
    return at == std::end(kItemSkills) || at + 1 == std::end(kItemSkills) ? kItemSkills[0] : *(at + 1);
}

void RoomSummons::OwnSlot(message::SlotInfo& slot, std::int32_t slotId, std::int32_t skill) {
    slot.set_slotid(slotId);
    slot.set_skillid(skill);
    slot.set_state(CustomEnum::slot_state_normal);
    slot.set_type(slotId == kItemSlot ? CustomEnum::slot_type_consume : CustomEnum::slot_type_skill_2);
    if (slotId == kItemSlot) {
        slot.set_num(kItemsCarried);
    }
}

RoomSummons::RoomSummons(std::uint32_t seed, Notice notice) : m_random(seed), m_notice(std::move(notice)) {
    // Every object's record is made here, its parts too: a step rewrites them and allocates
    // nothing.
    m_objects.resize(kMostObjects);
    for (Object& object : m_objects) {
        object.info.mutable_startposition();
        object.info.mutable_startrotation();
        object.info.mutable_startvelocity();
        object.info.mutable_installposition();
        object.info.mutable_installrotation();
    }
    m_due.reserve(kMostDue);
    m_ready.reserve(kMostDue);
}

float RoomSummons::Chance() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(m_random);
}

void RoomSummons::Later(float at, Kind kind, int object) {
    if (m_due.size() < kMostDue) {
        m_due.push_back({at, kind, object});
    }
}

void RoomSummons::Start(float now) {
    if (m_started) {
        return;
    }
    m_started = true;
    for (std::size_t i = 0; i < kWaves.size(); ++i) {
        Later(now + kWaveStarts[i], Kind::Wave, static_cast<int>(i));
    }
}

int RoomSummons::Add(std::int32_t row, std::int32_t owner, const RoomPoint& at, float now,
                     CustomEnum::MotionStateEnum state) {
    if (m_count >= m_objects.size()) {
        return -1;
    }
    Object& object = m_objects[m_count++];
    // A fresh record that keeps the parts already made.
    message::MotionInfo kept = std::move(object.info);
    object = Object{};
    object.info = std::move(kept);
    message::MotionInfo& info = object.info;
    info.set_id(row);
    info.set_uid(m_nextUid++);
    info.set_ownerplayeruid(owner);
    info.set_type(CustomEnum::motion_type_static);
    SummonVector(*info.mutable_startposition(), at);
    SummonVector(*info.mutable_installposition(), at);
    info.mutable_startrotation()->set_w(1);
    info.mutable_installrotation()->set_w(1);
    info.set_state(state);
    info.set_hp(100000);
    info.set_maxhp(100000);
    info.set_createtime(now);
    info.set_lifetime(10000);
    info.set_isvisible(true);
    info.set_islifetimework(true);
    SummonVector(*info.mutable_startvelocity(), {});
    info.set_targetid(0);
    info.set_targettype(CustomEnum::none);
    object.at = at;
    object.live = true;
    return static_cast<int>(m_count) - 1;
}

void RoomSummons::RunWave(int wave, float now, RoomSummonsRoom& room) {
    const std::optional<RoomPoint> own = room.OwnAt();
    const std::int32_t owner = room.AnyEnemy();
    const std::optional<RoomPoint> ownerAt = owner != 0 ? room.LivingAt(owner) : std::nullopt;
    if (!own || !ownerAt) {
        // Nobody to aim at or nobody to set it: the wave waits a second.
        Later(now + 1.0f, Kind::Wave, wave);
        return;
    }
    const WaveKind& kind = kWaves[static_cast<std::size_t>(wave)];
    const RoomPoint place = Toward(*own, *ownerAt, kind.offset);
    const int index =
        Add(kind.row, owner, place, now,
            IsRobot(kind.row) || kind.row == kInstrumentRow ? CustomEnum::installing : CustomEnum::standby);
    if (index < 0) {
        return;
    }
    Object& object = m_objects[static_cast<std::size_t>(index)];
    object.until = now + kind.seconds;
    object.every = kind.every;
    object.reach = kind.reach;
    object.damage = kind.damage;
    object.hitChance = kind.hitChance;
    object.target = *own;
    message::MotionInfo& info = object.info;
    Later(now, Kind::Create, index);
    switch (kind.row) {
        case kMineRow:
            // Hidden until the own player's client reports it.
            info.set_isvisible(false);
            object.damage = kMineDamage;
            break;
        case kKnifeRow: {
            // Thrown from the owner's hand straight at the own player's chest.
            const RoomPoint from = Up(*ownerAt, kEyeHeight);
            const RoomPoint chest = Up(*own, kChestHeight);
            info.set_type(CustomEnum::motion_type_straightLine);
            SummonVector(*info.mutable_startposition(), from);
            SummonVector(*info.mutable_startvelocity(), Scaled(Direction(from, chest), kKnifeSpeed));
            object.at = chest;
            Later(now + RoomDistance(from, chest) / kKnifeSpeed, Kind::Blast, index);
            return;
        }
        case kFireSeaRow: {
            // Lobbed from the owner's item slot onto the own player's feet; it burns there once
            // it lands.
            object.thrown = true;
            const RoomPoint from = Up(*ownerAt, kEyeHeight);
            info.set_type(CustomEnum::motion_type_parabola);
            SummonVector(*info.mutable_startposition(), from);
            constexpr float kFlight = 1.0f;
            constexpr float kGravity = 9.8f;
            SummonVector(
                *info.mutable_startvelocity(),
                {(own->x - from.x) / kFlight, (own->y - from.y) / kFlight + 0.5f * kGravity * kFlight,
                 (own->z - from.z) / kFlight});
            object.at = *own;
            Later(now + kFlight, Kind::Work, index);
            Later(now + kFlight + kBurnEvery, Kind::Burn, index);
            Later(object.until, Kind::End, index);
            return;
        }
        case kDroneRow:
            // It sets off above its owner and flies to its place.
            info.set_type(CustomEnum::motion_type_straightLine);
            SummonVector(*info.mutable_startposition(), Up(*ownerAt, 2.0f));
            SummonVector(*info.mutable_installposition(), Up(place, 2.5f));
            object.at = Up(place, 2.5f);
            break;
        default:
            break;
    }
    Later(now + 0.5f, Kind::Work, index);
    if (IsRobot(kind.row)) {
        Later(now + 0.5f, Kind::Move, index);
    }
    switch (kind.row) {
        case kArmedRobotRow:
        case kElectricRobotRow:
        case kDroneRow:
            Later(now + 1.0f, Kind::Shot, index);
            break;
        case kFlameRobotRow:
            Later(now + 1.0f, Kind::FlameOn, index);
            Later(now + 1.0f + kBurnEvery, Kind::Burn, index);
            Later(object.until - 1.0f, Kind::FlameOff, index);
            break;
        case kLauncherRobotRow:
            Later(now + 1.0f, Kind::Launch, index);
            break;
        default:
            break;
    }
    Later(object.until, Kind::End, index);
}

void RoomSummons::SendStatus(Object& object, float now, CustomEnum::MotionStateEnum state,
                             RoomPacketSink& out) {
    object.info.set_state(state);
    m_status.set_servertime(now);
    *m_status.mutable_motioninfo() = object.info;
    out.Send(summon_ids::SCP_MotionStatusUpdate, m_status);
}

void RoomSummons::Shoot(Object& object, float now, RoomSummonsRoom& room, RoomPacketSink& out) {
    const std::optional<RoomPoint> own = room.OwnAt();
    if (!own || RoomDistance(*own, object.at) > object.reach) {
        return;
    }
    const bool hit = Chance() < object.hitChance;
    const RoomPoint chest = Up(*own, kChestHeight);
    m_shot.set_servertime(now);
    m_shot.set_fireobjectuid(object.info.uid());
    m_shot.set_firesourcetype(CustomEnum::summoned);
    SummonVector(*m_shot.mutable_firepos(), Up(object.at, kMuzzleHeight));
    if (m_shot.hitinfolst_size() == 0) {
        m_shot.add_hitinfolst();
    }
    message::HitInfo& record = *m_shot.mutable_hitinfolst(0);
    record.set_type(CustomEnum::player);
    record.set_objectuid(BattleScript::kOwnPlayerId);
    record.set_ishit(hit);
    SummonVector(*record.mutable_worldpos(), hit ? chest : Up(chest, 0.8f));
    record.mutable_damageinfo()->set_damagehp(hit ? object.damage : 0);
    out.Send(summon_ids::SCP_FireSync, m_shot);
    if (hit) {
        room.HurtByObject(object.info.ownerplayeruid(), object.info.uid(), object.at,
                          BattleScript::kOwnPlayerId, object.damage, now, out);
    }
}

// An explosion at `where` that removes the object, hurting the own player (others' objects) or
// the others near it (the own player's).
void RoomSummons::Burst(Object& object, const RoomPoint& where, float now, RoomSummonsRoom& room,
                        RoomPacketSink& out) {
    if (!object.live) {
        return;
    }
    object.live = false;
    std::array<std::int32_t, 8> hurt{};
    int count = 0;
    const float reach = object.own ? kGrenadeReach : 2.0f;
    if (object.own) {
        count = room.EnemiesNear(where, reach, hurt);
    } else if (const std::optional<RoomPoint> own = room.OwnAt(); own && RoomDistance(*own, where) <= reach) {
        hurt[0] = BattleScript::kOwnPlayerId;
        count = 1;
    }
    m_explode.set_servertime(now);
    m_explode.set_triggerplayeruid(object.info.ownerplayeruid());
    m_explode.set_motionuid(object.info.uid());
    SummonVector(*m_explode.mutable_position(), where);
    auto& damages = *m_explode.mutable_damageinfolist();
    while (damages.size() < count) {
        damages.Add();
    }
    if (damages.size() > count) {
        damages.DeleteSubrange(count, damages.size() - count);
    }
    for (int i = 0; i < count; ++i) {
        auto& damage = *damages.Mutable(i);
        damage.set_type(CustomEnum::player);
        damage.set_objectuid(hurt[static_cast<std::size_t>(i)]);
        damage.mutable_damageinfo()->set_damagehp(object.damage);
    }
    if (m_notice && object.own) {
        m_notice(
            fmt::format("own item {} (uid {}) burst, {} hurt", object.info.id(), object.info.uid(), count));
    }
    m_explode.set_type(CustomEnum::dead_trigger);
    m_explode.set_damageplayeruid(object.info.ownerplayeruid());
    m_explode.set_motiontableid(object.info.id());
    out.Send(summon_ids::SCP_SummonedExplode, m_explode);
    for (int i = 0; i < count; ++i) {
        // A blast staggers whom it reaches, as a rocket's does.
        room.StaggerByBlast(hurt[static_cast<std::size_t>(i)], object.info.ownerplayeruid(), now, out);
        room.HurtByObject(object.info.ownerplayeruid(), object.info.uid(), object.at,
                          hurt[static_cast<std::size_t>(i)], object.damage, now, out);
    }
}

void RoomSummons::Run(const Due& due, float now, RoomSummonsRoom& room, RoomPacketSink& out) {
    if (due.kind == Kind::Wave) {
        RunWave(due.object, now, room);
        return;
    }
    Object& object = m_objects[static_cast<std::size_t>(due.object)];
    if (!object.live) {
        return;
    }
    const bool working = now < object.until;
    switch (due.kind) {
        case Kind::Create:
            ++m_created;
            if (m_notice) {
                m_notice(fmt::format("summoned {} (uid {}) by player {}", object.info.id(), object.info.uid(),
                                     object.info.ownerplayeruid()));
            }
            if (object.thrown) {
                m_use.set_result(CustomEnum::sucess);
                m_use.set_servertime(now);
                m_use.set_slotid(kOthersItemSlot);
                m_use.set_playeruid(object.info.ownerplayeruid());
                m_use.set_skillid(kFireBombSkill);
                m_use.set_lastcasttime(now);
                m_use.set_casttype(CustomEnum::skill_normal);
                m_use.set_itemnum(1);
                *m_use.mutable_motioninfo() = object.info;
                out.Send(summon_ids::SCP_UseSlot, m_use);
                if (m_notice) {
                    m_notice(fmt::format("player {} throws a fire bomb from its slot (uid {})",
                                         object.info.ownerplayeruid(), object.info.uid()));
                }
                break;
            }
            m_create.set_servertime(now);
            *m_create.mutable_motioninfo() = object.info;
            out.Send(summon_ids::SCP_SummonedCreate, m_create);
            break;
        case Kind::Work:
            // A mine is armed where it lies, and watches for the own player from then on.
            SendStatus(object, now, CustomEnum::work, out);
            if (object.info.id() == kMineRow) {
                Later(now + kMineWatchEvery, Kind::Watch, due.object);
            }
            break;
        case Kind::Watch: {
            const std::optional<RoomPoint> own = room.OwnAt();
            if (!working || object.tripped) {
                break;
            }
            if (!own || RoomDistance(*own, object.at) > kMineReach) {
                Later(now + kMineWatchEvery, Kind::Watch, due.object);
                break;
            }
            object.tripped = true;
            if (m_notice) {
                m_notice(fmt::format("mine (uid {}) tripped by the own player", object.info.uid()));
            }
            // It jumps half a metre up, and is seen by everyone from now on.
            object.info.set_isvisible(true);
            SummonVector(*object.info.mutable_installposition(), Up(object.at, 0.5f));
            SendStatus(object, now, CustomEnum::trigger, out);
            Later(now + kMineFuse, Kind::Blast, due.object);
            break;
        }
        case Kind::Move: {
            if (!working) {
                break;
            }
            const RoomPoint aim = room.OwnAt().value_or(object.target);
            const RoomPoint facing = Direction(Up(object.at, kMuzzleHeight), Up(aim, kChestHeight));
            m_move.set_servertime(now);
            m_move.set_itemuid(object.info.uid());
            SummonVector(*m_move.mutable_bodyposition(), object.at);
            SummonVector(*m_move.mutable_bodydirection(), {facing.x, 0, facing.z});
            SummonVector(*m_move.mutable_turretdirection(), facing);
            SummonVector(*m_move.mutable_gundirection(), facing);
            m_move.set_summonedtype(object.info.id() == kDroneRow ? kDroneMoves : CustomEnum::battery);
            m_move.set_targetid(BattleScript::kOwnPlayerId);
            m_move.set_targettype(CustomEnum::targetIsPlayer);
            out.Send(summon_ids::SCP_BatteryRobotMoveSync, m_move);
            Later(now + kMoveEvery, Kind::Move, due.object);
            break;
        }
        case Kind::Shot:
            if (working) {
                Shoot(object, now, room, out);
                Later(now + object.every, Kind::Shot, due.object);
            }
            break;
        case Kind::FlameOn:
        case Kind::FlameOff:
            m_flames.set_servertime(now);
            m_flames.set_objectuid(object.info.uid());
            m_flames.set_type(due.kind == Kind::FlameOn ? CustomEnum::SpoutBegin : CustomEnum::SpoutStop);
            out.Send(summon_ids::SCP_SpoutFlames, m_flames);
            if (due.kind == Kind::FlameOff) {
                // No burn after the jet stops.
                object.until = now;
            }
            break;
        case Kind::Burn:
            if (working) {
                if (const std::optional<RoomPoint> own = room.OwnAt();
                    own && RoomDistance(*own, object.at) <= object.reach) {
                    room.HurtByObject(object.info.ownerplayeruid(), object.info.uid(), object.at,
                                      BattleScript::kOwnPlayerId, object.damage, now, out);
                }
                Later(now + object.every, Kind::Burn, due.object);
            }
            break;
        case Kind::Launch: {
            const std::optional<RoomPoint> own = room.OwnAt();
            if (!working) {
                break;
            }
            Later(now + object.every, Kind::Launch, due.object);
            if (!own || RoomDistance(*own, object.at) > object.reach) {
                break;
            }
            const RoomPoint muzzle = Up(object.at, kMuzzleHeight);
            const RoomPoint chest = Up(*own, kChestHeight);
            const int rocket = Add(kRocketRow, object.info.ownerplayeruid(), muzzle, now, CustomEnum::work);
            if (rocket < 0) {
                break;
            }
            // The records never move: `object` stays where it is.
            const Object& launcher = object;
            Object& shell = m_objects[static_cast<std::size_t>(rocket)];
            shell.info.set_type(CustomEnum::motion_type_straightLine);
            SummonVector(*shell.info.mutable_startvelocity(), Scaled(Direction(muzzle, chest), kRocketSpeed));
            shell.damage = launcher.damage;
            shell.at = chest;
            ++m_created;
            if (m_notice) {
                m_notice(fmt::format("summoned {} (uid {}) fired by {}", shell.info.id(), shell.info.uid(),
                                     launcher.info.uid()));
            }
            m_launch.set_servertime(now);
            m_launch.set_objectuid(launcher.info.uid());
            *m_launch.mutable_motioninfo() = shell.info;
            out.Send(summon_ids::SCP_FireSummoned, m_launch);
            Later(now + RoomDistance(muzzle, chest) / kRocketSpeed, Kind::Blast, rocket);
            break;
        }
        case Kind::Seek: {
            if (!working) {
                break;
            }
            // Its frames name the player it chases; without one in sight it waits where it is.
            std::array<std::int32_t, 1> chased{};
            const std::optional<RoomPoint> prey = room.EnemiesNear(object.at, kSeekerSight, chased) > 0
                                                      ? room.LivingAt(chased[0])
                                                      : std::nullopt;
            RoomPoint facing{0, 0, 1};
            if (prey) {
                if (RoomDistance(object.at, *prey) <= kSeekerReach) {
                    Burst(object, object.at, now, room, out);
                    break;
                }
                facing = Direction(object.at, {prey->x, object.at.y, prey->z});
                const float step = std::min(kSeekerSpeed * kMoveEvery, RoomDistance(object.at, *prey));
                object.at = {object.at.x + facing.x * step, object.at.y, object.at.z + facing.z * step};
            }
            m_move.set_servertime(now);
            m_move.set_itemuid(object.info.uid());
            SummonVector(*m_move.mutable_bodyposition(), object.at);
            SummonVector(*m_move.mutable_bodydirection(), {facing.x, 0, facing.z});
            SummonVector(*m_move.mutable_turretdirection(), facing);
            SummonVector(*m_move.mutable_gundirection(), facing);
            SummonVector(*m_move.mutable_targetposition(), prey.value_or(object.at));
            m_move.set_summonedtype(CustomEnum::seekerBoom);
            m_move.set_targetid(prey ? chased[0] : 0);
            m_move.set_targettype(prey ? CustomEnum::targetIsPlayer : CustomEnum::none);
            out.Send(summon_ids::SCP_BatteryRobotMoveSync, m_move);
            Later(now + kMoveEvery, Kind::Seek, due.object);
            break;
        }
        case Kind::Blast:
            Burst(object, object.at, now, room, out);
            break;
        case Kind::End:
            object.live = false;
            m_dead.set_servertime(now);
            m_dead.set_summoneduid(object.info.uid());
            m_dead.set_type(CustomEnum::dead_time);
            m_dead.set_ownerplayeruid(object.info.ownerplayeruid());
            out.Send(summon_ids::SCP_SummonedDead, m_dead);
            break;
        case Kind::Wave:
            break;
    }
}

void RoomSummons::Step(float now, RoomSummonsRoom& room, RoomPacketSink& out) {
    if (!m_started) {
        return;
    }
    // What is due leaves the list first: running it may add more.
    m_ready.clear();
    for (std::size_t i = 0; i < m_due.size();) {
        if (m_due[i].at <= now) {
            m_ready.push_back(m_due[i]);
            m_due[i] = m_due.back();
            m_due.pop_back();
        } else {
            ++i;
        }
    }
    std::sort(m_ready.begin(), m_ready.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    for (const Due& due : m_ready) {
        Run(due, now, room, out);
    }
}

void RoomSummons::OwnUse(std::span<const std::uint8_t> body, float now, RoomSummonsRoom& room,
                         RoomPacketSink& out) {
    message::CSP_UseSlot use;
    if (!use.ParseFromArray(body.data(), static_cast<int>(body.size()))) {
        return;
    }
    if (use.skillid() == kDetonateSkill) {
        for (std::size_t i = 0; i < m_count; ++i) {
            Object& charge = m_objects[i];
            if (charge.own && charge.live && charge.info.id() == kChargeRow) {
                Burst(charge, charge.at, now, room, out);
            }
        }
        return;
    }
    if (!use.has_motioninfo() || use.motioninfo().uid() <= 0 || m_count >= m_objects.size()) {
        return;
    }
    ++m_ownItems;
    if (m_notice) {
        m_notice(fmt::format("own item {} (uid {})", use.motioninfo().id(), use.motioninfo().uid()));
    }
    // One shield in the hand: a new one (a reconnect's take-out raises one anew) ends the last.
    if (use.motioninfo().id() == kRiotShieldRow) {
        for (std::size_t i = 0; i < m_count; ++i) {
            Object& held = m_objects[i];
            if (held.own && held.live && held.info.id() == kRiotShieldRow && held.until > now) {
                held.until = now;
                Later(now, Kind::End, static_cast<int>(i));
            }
        }
    }
    Object& object = m_objects[m_count++];
    object = Object{};
    object.info = use.motioninfo();
    object.info.set_ownerplayeruid(BattleScript::kOwnPlayerId);
    if (object.info.id() == kRiotShieldRow) {
        // Whole: a reconnect's snapshot gives the shield back with the life the room has left it.
        object.info.set_maxhp(kRiotShieldLife);
        object.info.set_hp(kRiotShieldLife);
    }
    object.own = true;
    object.live = true;
    object.at = SummonPoint(use.motioninfo().has_installposition() ? use.motioninfo().installposition()
                                                                   : use.motioninfo().startposition());
    const int index = static_cast<int>(m_count) - 1;
    object.damage = kGrenadeDamage;
    if (object.info.id() == kGrenadeRow) {
        // It bursts where its arc meets the ground, or where it flies when the fuse runs out.
        const RoomPoint start = SummonPoint(object.info.startposition());
        const RoomPoint velocity = SummonPoint(object.info.startvelocity());
        constexpr float kGravity = 9.8f;
        const float landing =
            (velocity.y + std::sqrt(velocity.y * velocity.y + 2.0f * kGravity * std::max(start.y, 0.0f))) /
            kGravity;
        const float t = std::min(kGrenadeFuse, landing);
        object.at = {start.x + velocity.x * t,
                     std::max(0.0f, start.y + velocity.y * t - 0.5f * kGravity * t * t),
                     start.z + velocity.z * t};
        if (use.has_targetareapoint()) {
            object.at = SummonPoint(use.targetareapoint());
        }
        Later(now + kGrenadeFuse, Kind::Blast, index);
        return;
    }
    if (object.info.id() == kHookRow) {
        // It catches the nearest of the others in its reach, or flies back empty.
        std::array<std::int32_t, 1> caught{};
        object.info.set_targetid(room.EnemiesNear(object.at, kHookReach, caught) > 0 ? caught[0] : 0);
        object.info.set_targettype(caught[0] != 0 ? CustomEnum::targetIsPlayer : CustomEnum::none);
    }
    // A charge stands by for its detonator; anything else, a mine too, goes to work where it lies.
    SendStatus(object, now, object.info.id() == kChargeRow ? CustomEnum::standby : CustomEnum::work, out);
    if (object.info.id() == kSeekerRow) {
        Later(now + kMoveEvery, Kind::Seek, index);
    }
    // A charge waits for its detonator a while longer.
    object.until = now + (object.info.id() == kHookRow         ? kHookSeconds
                          : object.info.id() == kChargeRow     ? 2 * kOwnItemSeconds
                          : object.info.id() == kRiotShieldRow ? kHeldShieldSeconds
                                                               : kOwnItemSeconds);
    Later(object.until, Kind::End, index);
}

void RoomSummons::OwnCancel(std::span<const std::uint8_t> body, float now) {
    message::CSP_CancelSkill cancel;
    if (!cancel.ParseFromArray(body.data(), static_cast<int>(body.size()))) {
        return;
    }
    for (std::size_t i = 0; i < m_count; ++i) {
        Object& object = m_objects[i];
        if (object.own && object.live && object.info.uid() == cancel.motionuid()) {
            object.until = std::min(object.until, now + kDroppedShieldSeconds);
            Later(object.until, Kind::End, static_cast<int>(i));
            if (m_notice) {
                m_notice(fmt::format("own item {} (uid {}) put down", object.info.id(), object.info.uid()));
            }
        }
    }
}

void RoomSummons::HurtOwn(std::int32_t uid, std::int32_t damage) {
    for (std::size_t i = 0; i < m_count; ++i) {
        Object& object = m_objects[i];
        if (object.own && object.live && object.info.uid() == uid) {
            object.info.set_hp(std::max(0, object.info.hp() - damage));
        }
    }
}

void RoomSummons::OwnDied(float now) {
    for (std::size_t i = 0; i < m_count; ++i) {
        Object& object = m_objects[i];
        if (object.own && object.live && object.info.id() == kRiotShieldRow &&
            object.until > now + kDroppedShieldSeconds) {
            object.until = now + kDroppedShieldSeconds;
            Later(object.until, Kind::End, static_cast<int>(i));
        }
    }
}

std::optional<RoomSummons::Placed> RoomSummons::OwnAtWork(std::int32_t row, float now) const {
    for (std::size_t i = 0; i < m_count; ++i) {
        const Object& object = m_objects[i];
        if (object.own && object.live && object.info.id() == row && now < object.until) {
            return Placed{object.info.uid(), object.at, object.info.hp() < object.info.maxhp()};
        }
    }
    return std::nullopt;
}

void RoomSummons::ListLive(google::protobuf::RepeatedPtrField<message::MotionInfo>& into) const {
    for (std::size_t i = 0; i < m_count; ++i) {
        if (m_objects[i].live) {
            *into.Add() = m_objects[i].info;
        }
    }
}

bool RoomSummons::OnClient(int msgType, std::span<const std::uint8_t> body, float now, RoomSummonsRoom& room,
                           RoomPacketSink& out) {
    if (msgType == summon_ids::CSP_UseSlot) {
        OwnUse(body, now, room, out);
        return true;
    }
    if (msgType == summon_ids::CSP_CancelSkill) {
        OwnCancel(body, now);
        return true;
    }
    if (msgType != summon_ids::CSP_SummonedVisible) {
        return false;
    }
    message::CSP_SummonedVisible seen;
    if (!seen.ParseFromArray(body.data(), static_cast<int>(body.size()))) {
        return true;
    }
    for (std::size_t i = 0; i < m_count; ++i) {
        Object& object = m_objects[i];
        if (object.live && object.info.uid() == seen.motionuid() && !object.info.isvisible()) {
            ++m_sightings;
            if (m_notice) {
                m_notice(fmt::format("sighted {} (uid {})", object.info.id(), object.info.uid()));
            }
            object.info.set_isvisible(true);
            SendStatus(object, now, object.info.state(), out);
        }
    }
    return true;
}

}  // namespace kestrow::testing
