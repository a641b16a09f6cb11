#pragma once
// What the player entity reads of a player's battle data, its move frames and its gun records,
// kept narrow so the entity does not depend on how the data fills itself.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/player/PlayerConfig.h"
#include "data/battle/PlayerDataFace.h"
#include "engine/Math.h"

namespace kestrow::battle {

enum class EPlayerState : int { normal = 0, invincible = 1, dead = 2, reviveProtect = 5 };
enum class EHitPart : int { None = 0, Head = 1, Body = 2, Leg = 3, Arm = 4 };
enum class EHitType : int { Fire = 0, Grenade = 1, C4 = 2, Rpg = 3 };
enum class HitTypeEnum : int { environment = 0, player = 1, summoned = 2, destroyItem = 3, hitNone = 4 };
enum class KillType : int {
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
enum class KillWay : int { killByGun = 0, killBySummoned = 1 };

struct PlayerHurtInfo {
    bool isCrit = false;
    int hurtFromId = 0;
    int hurtId = 0;
    EHitPart hurtPart = EHitPart::None;
    engine::Vector3 hitPos;
    float hpDamage = 0;
    float shieldDamage = 0;
    float hurtArmor = 0;
    EHitType hitType = EHitType::Fire;
    HitTypeEnum hitSourceType = HitTypeEnum::environment;
};

struct PlayerDeadInfo {
    int hurtFromId = -1;
    int hurtId = 0;
    KillType killlType = KillType::Body;
    KillWay killWay = KillWay::killByGun;
    int objectUID = 0;
    int useItemID = 0;
};

// One battle gun as the server lists it.
struct TGunInfo {
    int gunID = -1;
    int promote = 0;
    int bulletNumInMagazine = 0;
    int bulletNumInBag = 0;
};

// One carried gun: its weapon id, model row and display slot.
struct CarriedGun {
    int weaponID = 0;
    int tableGunModelID = 0;
    int weaponSlot = 0;
    int promote = 0;
    int bulletNumInMagazine = 0;
    int bulletNumInBag = 0;
    int maxBulletsCount = 0;
    int magazineCapacity = 0;
};

// A player's battle values as the entity applies them (thousandths already divided).
class PlayerBattleValues : public data::PlayerDataFace {
public:
    bool isMain() const override { return m_isMain; }
    void SetIsMain(bool value) { m_isMain = value; }
    bool isRobot() const override { return m_isRobot; }
    void SetIsRobot(bool value) override { m_isRobot = value; }
    const std::string& name() const override { return m_name; }
    void SetName(std::string value) override { m_name = std::move(value); }
    data::ECamp camp() const override { return m_camp; }
    void SetCamp(data::ECamp value) override { m_camp = value; }
    bool isAlive() const override { return m_isAlive; }
    void SetIsAlive(bool value) override { m_isAlive = value; }

    // Revival, hero change and reconnection: every value at once, the status flags cleared.
    void Reset(const engine::Vector3& bornPos, const engine::Vector3& bornDirection, float currentHp,
               float maxHp, float currentShield, float maxShield, float currentArmor, int weaponKey,
               bool isDead, bool isSubmitingResource);
    void ChangeGun(int gunKey);
    int currentWeaponIndex() const;
    const CarriedGun* GetWeaponData(int gunID) const;
    CarriedGun* GetWeaponData(int gunID);
    void AddGunData(const TGunInfo& info);
    void DelGunData(int gunID);

    EPlayerState playerState = EPlayerState::normal;
    int professionID = 0;
    int skinID = 1;
    float currentShield = 0;
    float maxShield = 0;
    float currentArmor = 0;
    float currentEnergy = 0;
    float extraHP = 0;
    float rushPower = 0;
    int pickWeaponBuffLevel = 0;
    bool pickWeaponShowKillHint = false;
    bool pickWeaponBuffOverThreshold = false;
    bool freezeMotion = false;
    bool isSubmitingResource = false;
    bool usingTacticalVisor = false;
    bool isSilent = false;
    bool isStun = false;
    bool isHunt = false;
    bool isBlockedByCamera = false;
    float reviveTime = 0;
    int currentUseGunID = -1;
    int lastUsedGunID = -1;
    // A gun's place in the list is its weapon slot; an empty place has no gun.
    std::vector<std::optional<CarriedGun>> carriedGunDatas;

private:
    bool m_isMain = false;
    bool m_isRobot = false;
    bool m_isAlive = true;
    data::ECamp m_camp = data::ECamp::NoTeam;
    std::string m_name;
};

// One movement sample of a player as the remote interpolation reads it.
struct PlayerMoveSample {
    std::int64_t clientFrameId = 0;
    float serverTime = 0;
    engine::Vector3 position;
    engine::Quaternion rotation;
    bool hookPlayer = false;
    bool speedVault = false;
    float moveSpeed = 0;
};

}  // namespace kestrow::battle
