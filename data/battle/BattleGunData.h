#pragma once
// The battle copy of one carried gun: the server's record, its attributes as the server sent
// them (raw) and as buffs changed them (current; every reader reads these), its magazine and
// reserve, and the skill a gun may carry.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "config/rows/ArsenalRows.h"
#include "config/rows/BattleRows.h"
#include "data/battle/TGunInfo.h"
#include "data/battle/WeaponDataBase.h"

namespace kestrow::data::battle {

enum class EWeaponType : std::int32_t {
    Rifle = 1,
    SMG = 2,
    Machine = 3,
    Shotgun = 4,
    Sniper = 5,
    AutoShotgun = 6,
    Pistol = 7,
    AutoSniper = 8,
    RPG = 100,
    Grenade = 101,
    RollingGrenade = 102,
    Mine = 103
};

enum class ECrosshairType : std::int32_t {
    None = -1,
    Rifle = 1,
    SMG = 2,
    Machine = 3,
    Shotgun = 4,
    Sniper = 5,
    AutoShotgun = 6,
    Pistol = 7,
    AutoSniper = 8,
    RPG = 100,
    Grenade = 101,
    FlyKnife = 500,
    Claw = 501
};

// A gun's handling values: every gun-table column plus what the gun data row and the server's
// record add.
struct GunAttribute : config::TableGun {
    EWeaponType weaponTypeEnum = EWeaponType::Rifle;
    ECrosshairType crosshairTypeEnum = ECrosshairType::None;
    float attack = 0;
    float hitValue = 0;
    float hitRatio = 0;
    float critValue = 0;
    float critRate = 0;
    float critDamageValue = 0;
    float critDamageRate = 0;
    float fireCdTime = 0;  // seconds between two shots
    float maxAimLength = 0;
    std::vector<float> hitRatioByDistSight;
    std::vector<float> hitRatioByDistNormal;
    std::vector<float> damageRatioReduceByDist;
    float fireRate = 0;  // shots per second
    std::int32_t oneShotBulletNumber = 0;
    std::int32_t magazineCapacity = 0;
    float rechargeCd = 0;                // seconds
    std::int32_t loadBulletNumOnce = 0;  // negative: the whole magazine at once
    std::int32_t skillID = 0;
    bool useFrontSight = false;

    // From the gun rows and the server's record; false (nothing changed) when the gun has no
    // gun or gun data row.
    bool SetData(const TGunInfo& gunInfo);
    void SetData(const GunAttribute& data) { *this = data; }
};

// 1 / fireRate, or the largest finite float for a rate of 0 or below (no second shot follows).
float FireCdOf(float fireRate);

enum class EGunSkillState : std::int32_t { canUse = 0, casting = 1, cd = 2 };

// A skill bound to a gun: triggered by the player data, stepped each frame by the gun in hand.
class GunSkillSata {
public:
    static constexpr float kCastingTime = 0.5f;

    explicit GunSkillSata(std::int32_t skillID);

    void BeTriggered(float triggerTime);
    void Update(float serverTime);

    std::int32_t skillID = 0;
    std::int32_t buffID = 0;
    const config::TableSkill::RowPtr& tableSkill() const { return m_tableSkill; }
    float triggerCd() const { return m_triggerCd; }
    float cdProgress() const { return m_cdProgress; }
    EGunSkillState state() const { return m_state; }
    float triggerTime() const { return m_triggerTime; }

private:
    config::TableSkill::RowPtr m_tableSkill;
    float m_triggerCd = 0;
    float m_cdProgress = 0;
    EGunSkillState m_state = EGunSkillState::canUse;
    float m_triggerTime = 0;
};

// A gun's parts record.
struct WeaponPartData {
    std::vector<std::int32_t> partsID;
    std::int32_t upgradingPartType = 0;
    std::int64_t lastTime = 0;
    std::int64_t oriTime = 0;

    WeaponPartData Clone() const { return *this; }
};

class GunData : public WeaponDataBase {
public:
    GunData() = default;
    // A deep copy: the skill record is copied too.
    GunData(const GunData& other);
    GunData& operator=(const GunData& other);

    // Why a server record cannot make a gun (no gun row, no gun data row, no fire rate); empty
    // when it can.
    static std::string_view Unusable(const TGunInfo& gunInfo);
    // Fills the gun from the server's record; false (nothing changed) when it is unusable.
    // Replaces both attribute records, buff changes included.
    bool SetGunData(const TGunInfo& gunInfo, EWeaponKind weaponKind = EWeaponKind::gun);
    // The gun data row, the raw record from the server's, the current one copied from it.
    bool SetAllData(const TGunInfo& gunInfo);
    void RefreshFireCd();
    // The first model row of the gun and promote in table order; 0 when none.
    static std::int32_t GetGunModelID(std::int32_t gunID, std::int32_t promote);

    // --- identity ---
    const TGunInfo& info() const { return m_info; }
    std::int32_t promote() const { return m_promote; }
    void SetPromote(std::int32_t value) { m_promote = value; }
    std::int32_t tableGunModelID = 0;
    std::int32_t skillSlotID() const { return m_skillSlotID; }
    void SetSkillSlotID(std::int32_t value) { m_skillSlotID = value; }
    bool isSkillAddGun() const { return m_skillSlotID > 0; }
    WeaponCreateType weaponCreateType() const { return m_weaponCreateType; }
    std::int32_t level = 0;
    const config::TableGunData::RowPtr& tableGunData() const { return m_tableGunData; }
    std::unique_ptr<GunSkillSata> gunSkillData;

    // --- attributes ---
    const GunAttribute& rawGunAttribute() const { return m_rawGunAttribute; }
    const GunAttribute& currentGunAttribute() const { return m_currentGunAttribute; }
    // The buff engine writes here; everything else reads.
    GunAttribute& mutableCurrentGunAttribute() { return m_currentGunAttribute; }
    float CalculateHitRatio() const;
    float CalculateCritRatio() const;
    float CalculateCritDamageRatio() const;

    // --- bullets ---
    bool fireReduceBullet = true;
    std::int32_t remainMagazineBullets() const { return m_remainMagazineBullets; }
    std::int32_t bulletNumInBag() const { return m_bulletNumInBag; }
    void SetMagazineBullet(std::int32_t count) { m_remainMagazineBullets = count; }
    void SetBagBullet(std::int32_t count) { m_bulletNumInBag = count; }
    // Magazine + delta, kept within 0 and the current capacity.
    void IncreaseBulletNum(std::int32_t delta);
    // A full magazine of the raw capacity, as on revival.
    void ResetRemainMagazineBullets() { m_remainMagazineBullets = m_rawGunAttribute.magazineCapacity; }
    std::int32_t magazineCapacity() const { return m_currentGunAttribute.magazineCapacity; }
    void SetMagazineCapacity(std::int32_t value) { m_currentGunAttribute.magazineCapacity = value; }
    bool isMagazineFull() const { return m_remainMagazineBullets == magazineCapacity(); }
    bool isBulletEmpty() const { return !m_currentGunAttribute.infiniteBullets && m_bulletNumInBag == 0; }
    bool isCurrentMagazineIsEmpty() const { return m_remainMagazineBullets < 1; }
    bool isStepReload() const { return m_currentGunAttribute.loadBulletNumOnce >= 0; }

    // --- weapon type ---
    EWeaponType weaponType() const { return m_currentGunAttribute.weaponTypeEnum; }
    bool isFireOneShot() const { return IsFireOneShot(weaponType()); }
    bool isRpg() const { return weaponType() == EWeaponType::RPG; }
    bool isGrenade() const { return weaponType() == EWeaponType::Grenade; }
    bool isRollingGrenade() const { return weaponType() == EWeaponType::RollingGrenade; }
    bool isMine() const { return weaponType() == EWeaponType::Mine; }
    bool isSniper() const { return HaveAimMode(weaponType()); }
    bool isShotgun() const { return IsShotGun(weaponType()); }
    bool isSkillGun() const { return isGrenade() || isRollingGrenade() || isMine(); }
    bool isSpecialGun() const { return isRpg() || isSkillGun(); }
    bool HaveSightAimMode() const { return HaveSightAimMode(weaponType()); }
    static bool IsFireOneShot(EWeaponType type) {
        return type == EWeaponType::Sniper || type == EWeaponType::RPG;
    }
    static bool IsShotGun(EWeaponType type) {
        return type == EWeaponType::Shotgun || type == EWeaponType::AutoShotgun;
    }
    static bool HaveAimMode(EWeaponType type) {
        return type == EWeaponType::Sniper || type == EWeaponType::AutoSniper;
    }
    static bool HaveSightAimMode(EWeaponType type) { return !IsShotGun(type) && !HaveAimMode(type); }
    // These fire when the fire button is released.
    static bool NeedPressHoldRelaseFire(EWeaponType type, bool sniperAutoEnterSight) {
        return type == EWeaponType::RPG || (sniperAutoEnterSight && HaveAimMode(type));
    }

    // --- back to the raw record, one field (or pair) each ---
    void ResetWeaponType();
    void ResetAttack();
    void ResetHitValue();
    void ResetHitRatio();
    void ResetCritValue();
    void ResetCritRate();
    void ResetCritDamageValue();
    void ResetCritDamageRate();
    void ResetFireDelayTime();
    void ResetFireCdTime();
    void ResetFireRate();
    void ResetRechargeCd();
    void ResetAccuracyMinNormal();
    void ResetAccuracyMaxNormal();
    void ResetAccuracyMinSight();
    void ResetAccuracyMaxSight();
    void ResetRecoilForceNormal();
    void ResetRecoilDampingNormal();
    void ResetRecoilForceSight();
    void ResetRecoilDampingSight();
    void ResetDamageDistanceReducePercent();
    void ResetMaxAimLength();
    void ResetFireReduceSpeedKeepTime();
    void ResetSightMaxMoveSpeed();
    void ResetMagazineCapacity();
    void ResetMaxBulletsCount();
    void ResetPoundSpeed();
    void ResetReduceSpeed();
    void ResetReduceAccuracy();
    void ResetSightInTime();
    void ResetSightOutTime();
    void ResetRecoilUp();
    void ResetRecoilLeft();
    void ResetRecoilRight();
    void ResetRecoilUpSecond();
    void ResetRecoilLeftSecond();
    void ResetRecoilRightSecond();
    void ResetMaxMoveSpeed();
    void ResetRushSpeed();
    void ResetFireMaxMoveSpeed();
    void ResetFireReduceBullet() { fireReduceBullet = m_rawFireReduceBullet; }
    void ResetAll() { m_currentGunAttribute = m_rawGunAttribute; }

private:
    TGunInfo m_info;
    std::int32_t m_promote = 0;
    std::int32_t m_skillSlotID = 0;
    WeaponCreateType m_weaponCreateType = WeaponCreateType::skill;
    GunAttribute m_rawGunAttribute;
    GunAttribute m_currentGunAttribute;
    std::int32_t m_remainMagazineBullets = 0;
    std::int32_t m_bulletNumInBag = 0;
    bool m_rawFireReduceBullet = true;
    config::TableGunData::RowPtr m_tableGunData;
};

}  // namespace kestrow::data::battle
