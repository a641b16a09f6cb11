/*
 * Small value types that carry a battle event from where it happens to whoever reads it. The death
 * and hurt structs can be built empty, with harmless defaults, or in one call through their long
 * constructors. They hold ids rather than pointers, so a copy stays readable whatever becomes of
 * the players it names.
 */
#pragma once
// The bodies of a player's death and hurt events, and the local player's action on another.

#include <cstdint>

#include "engine/Math.h"

namespace kestrow::data {

// Each value is written out, so a new entry can be added without renumbering the others.
enum class KillType : std::int32_t {
    Body = 0,
    HeadShot = 1,
    Explode = 2,
    BloodLost = 3,
    Hunt = 4,
    FrontKillFly = 5,
    BackKillFly = 6,
    Level1DeadA = 7,
    Level1DeadB = 8,
    Level2DeadFront = 9
};
enum class KillWay : std::int32_t { killByGun = 0, killBySummoned = 1 };
enum class EHitPart : std::int32_t { None = 0, Head = 1, Body = 2, Leg = 3, Arm = 4 };
enum class EHitType : std::int32_t { Fire = 0, Grenade = 1, C4 = 2, Rpg = 3 };
enum class HitTypeEnum : std::int32_t {
    environment = 0,
    player = 1,
    summoned = 2,
    destroyItem = 3,
    hitNone = 4
};

// The constructor takes the object and item ids before the type and way, unlike the member order;
// its four leading integers swap without a compile error.
struct PlayerDeadInfo {
    PlayerDeadInfo() = default;
    PlayerDeadInfo(std::int32_t hurtFrom, std::int32_t hurt, std::int32_t object, std::int32_t item,
                   KillType type, KillWay way)
        : hurtFromId(hurtFrom),
          hurtId(hurt),
          killlType(type),
          killWay(way),
          objectUID(object),
          useItemID(item) {}

    std::int32_t hurtFromId = 0;
    std::int32_t hurtId = 0;
    KillType killlType = KillType::Body;
    KillWay killWay = KillWay::killByGun;
    std::int32_t objectUID = 0;
    std::int32_t useItemID = 0;
};

struct PlayerHurtInfo {
    PlayerHurtInfo() = default;
    PlayerHurtInfo(std::int32_t hurtFrom, std::int32_t hurt, EHitType type, EHitPart part,
                   engine::Vector3 pos, float hp, float shield, float armor, HitTypeEnum source, bool crit)
        : isCrit(crit),
          hurtFromId(hurtFrom),
          hurtId(hurt),
          hurtPart(part),
          hitPos(pos),
          hpDamage(hp),
          shieldDamage(shield),
          hurtArmor(armor),
          hitType(type),
          hitSourceType(source) {}

    // Leaves hurtArmor out: 30 hp, 20 shield and 10 armor give 50.
    float damage() const { return hpDamage + shieldDamage; }

    bool isCrit = false;
    std::int32_t hurtFromId = 0;
    std::int32_t hurtId = 0;
    EHitPart hurtPart = EHitPart::None;
    engine::Vector3 hitPos;
    float hpDamage = 0;
    float shieldDamage = 0;
    float hurtArmor = 0;
    EHitType hitType = EHitType::Fire;
    HitTypeEnum hitSourceType = HitTypeEnum::environment;
};

enum class OperatePlayerType : std::int32_t { none = 0, save = 1, execute = 2 };

// The default answers false to both questions, and the two can't be true together.
struct TOperatePlayer {
    OperatePlayerType operateType = OperatePlayerType::none;
    std::int32_t targetPlayerID = 0;
    bool canSave() const { return operateType == OperatePlayerType::save; }
    bool canExecute() const { return operateType == OperatePlayerType::execute; }
};

}  // namespace kestrow::data
