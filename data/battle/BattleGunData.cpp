/*
 * Turns a TGunInfo and the gun's table rows into the numbers a battle gun works with. They are
 * held twice: the raw record stays as it was built, while the current one may be changed and is
 * put back field by field by the Reset methods. Hit and crit ratios and the fire cooldown are
 * derived values, so they have to be worked out again after the value they come from changes. The
 * gun's skill is a separate state machine driven by the server time passed to it.
 */
#include "data/battle/BattleGunData.h"

#include <algorithm>
#include <limits>

#include "config/constants/FormulaCalculator.h"
#include "config/constants/FormulaConfig.h"

namespace kestrow::data::battle {

namespace {
using BattleFormula = config::FormulaConfig;

// The level formula of a battle gun. Where its denominator is 0 the formula would give NaN (or an
// infinity), which would reach every hit and crit roll: the minimum stands instead.
float BattleLevelRatio(float (*formula)(std::int32_t, float), float adjust, float levelRatio, float minimum,
                       std::int32_t level, float value) {
    // Only an exact zero is caught. With adjust 100, levelRatio 10, level 5 and value -150 the sum
    // is 100 + (50 - 150) = 0 and the minimum is returned; with value -149 it is 1 and the formula
    // is used.
    const float denominator = adjust + (levelRatio * static_cast<float>(level) + value);
    return denominator == 0.0f ? minimum : formula(level, value);
}

// The formula and its constants must belong to the same ratio: the zero test is built from these
// constants, so one taken from another ratio would test the wrong denominator.
float BattleHitRatio(std::int32_t level, float value) {
    return BattleLevelRatio(&config::FormulaCalculator::GetGunHitRatio, BattleFormula::hitAdjustRatio(),
                            BattleFormula::hitLvRatio(), BattleFormula::hitMin(), level, value);
}

float BattleCritRatio(std::int32_t level, float value) {
    return BattleLevelRatio(&config::FormulaCalculator::GetGunCritRatio, BattleFormula::critAdjustRatio(),
                            BattleFormula::critLvRatio(), BattleFormula::critMin(), level, value);
}

float BattleCritDamageRatio(std::int32_t level, float value) {
    return BattleLevelRatio(&config::FormulaCalculator::GetGunCritDamageRatio,
                            BattleFormula::critDamageAdjustRatio(), BattleFormula::critDamageLvRatio(),
                            BattleFormula::critDamageMin(), level, value);
}
}  // namespace

// A rate of 10 gives a cooldown of 0.1. A zero, negative or NaN rate fails the comparison and
// gives the largest float, a wait that in practice does not end, instead of a division by zero.
float FireCdOf(float fireRate) {
    return fireRate > 0.0f ? 1.0f / fireRate : std::numeric_limits<float>::max();
}

// --- GunAttribute ---

bool GunAttribute::SetData(const TGunInfo& gunInfo) {
    // Both rows are looked up before anything is written, so a false return leaves this record
    // unchanged.
    const auto gun = config::TableGun::Get(gunInfo.gunID);
    const auto gunData = config::TableGunData::Get(gunInfo.gunID);
    if (!gun || !gunData) {
        return false;
    }
    // The whole table row is copied into the base part first. The assignments below then replace
    // inherited fields with the gun's own values; done later, this copy would overwrite them
    // again.
    static_cast<config::TableGun&>(*this) = *gun;
    attack = gunInfo.attack;
    hitValue = gunInfo.hitValue;
    critValue = gunInfo.critValue;
    critDamageValue = gunInfo.critDamageValue;
    fireRate = gunInfo.fireRate;
    magazineCapacity = gunInfo.magazineCapacity;
    oneShotBulletNumber = gunInfo.oneShotBulletNumber;
    maxAimLength = gunInfo.maxAimLength;
    rechargeCd = gunInfo.rechargeCd;
    recoilDec = gunInfo.recoilDesc;
    recoilUp = gunInfo.recoilUp;
    recoilLeft = gunInfo.recoilLeft;
    recoilRight = gunInfo.recoilRight;
    recoilUpSecond = gunInfo.recoilUpSecond;
    recoilLeftSecond = gunInfo.recoilLeftSecond;
    recoilRightSecond = gunInfo.recoilRightSecond;
    accuracyMinNormal = gunInfo.accuracyMinNormal;
    accuracyMaxNormal = gunInfo.accuracyMaxNormal;
    accuracyMinSight = gunInfo.accuracyMinSight;
    accuracyMaxSight = gunInfo.accuracyMaxSight;
    hitRatioByDistSight = gunData->hitRatioByDistSight;
    hitRatioByDistNormal = gunData->hitRatioByDistNormal;
    loadBulletNumOnce = gunData->loadBulletNumOnce;
    damageRatioReduceByDist = gunData->damageRatioReduceByDist;
    skillID = gunData->skilID;
    useFrontSight = gunData->needFrontSight;
    // The ratios and the cooldown read hitValue, critValue, critDamageValue and fireRate of this
    // record, so they must come after those are set.
    hitRatio = BattleHitRatio(gunInfo.level, hitValue);
    critRate = BattleCritRatio(gunInfo.level, critValue);
    critDamageRate = BattleCritDamageRatio(gunInfo.level, critDamageValue);
    fireCdTime = FireCdOf(fireRate);
    weaponTypeEnum = static_cast<EWeaponType>(gunData->gunTypeID);
    crosshairTypeEnum = static_cast<ECrosshairType>(gunData->crosshairType);
    return true;
}

// --- GunSkillSata ---

GunSkillSata::GunSkillSata(std::int32_t id) : skillID(id), m_tableSkill(config::TableSkill::Get(id)) {
    // Only the first buff of the skill counts. Without a skill row, a buff or a buff row, the
    // cooldown keeps its initial value.
    if (m_tableSkill && !m_tableSkill->buffID.empty()) {
        buffID = m_tableSkill->buffID.front();
        if (const auto buff = config::TableSkillBuff::Get(buffID)) {
            // The table counts in thousandths of the unit Update works in: a touchCd of 2500
            // becomes 2.5.
            m_triggerCd = static_cast<float>(buff->touchCd) * 0.001f;
        }
    }
}

// Works in any state: a trigger during the cast or the cooldown starts the cycle over from the new
// time. The time must come from the same clock as the one given to Update.
void GunSkillSata::BeTriggered(float triggerTime) {
    m_state = EGunSkillState::casting;
    m_triggerTime = triggerTime;
}

// Changes the state at most once per call. Even when the time has jumped past the whole cooldown,
// a casting skill first goes to cd and needs another call to reach canUse.
void GunSkillSata::Update(float serverTime) {
    switch (m_state) {
        case EGunSkillState::casting:
            if (serverTime - m_triggerTime >= kCastingTime) {
                m_state = EGunSkillState::cd;
            }
            break;
        case EGunSkillState::cd:
            // The cooldown counts from the trigger, the casting included; without one it is over.
            m_cdProgress = m_triggerCd > 0.0f
                               ? std::clamp((serverTime - m_triggerTime) / m_triggerCd, 0.0f, 1.0f)
                               : 1.0f;
            // The exact comparison holds because clamp returns the bound itself. Triggered at 10
            // with a cooldown of 4, the progress is 0.5 at 12 and exactly 1 from 14 on.
            if (m_cdProgress == 1.0f) {
                m_state = EGunSkillState::canUse;
            }
            break;
        case EGunSkillState::canUse:
            break;
    }
}

// --- GunData ---

GunData::GunData(const GunData& other)
    : WeaponDataBase(other),
      tableGunModelID(other.tableGunModelID),
      level(other.level),
      gunSkillData(other.gunSkillData ? std::make_unique<GunSkillSata>(*other.gunSkillData) : nullptr),
      fireReduceBullet(other.fireReduceBullet),
      m_info(other.m_info),
      m_promote(other.m_promote),
      m_skillSlotID(other.m_skillSlotID),
      m_weaponCreateType(other.m_weaponCreateType),
      m_rawGunAttribute(other.m_rawGunAttribute),
      m_currentGunAttribute(other.m_currentGunAttribute),
      m_remainMagazineBullets(other.m_remainMagazineBullets),
      m_bulletNumInBag(other.m_bulletNumInBag),
      m_rawFireReduceBullet(other.m_rawFireReduceBullet),
      m_tableGunData(other.m_tableGunData) {}

GunData& GunData::operator=(const GunData& other) {
    if (this != &other) {
        // The deep copy, with its own skill object, is made before any member changes, so an
        // allocation that fails in it leaves this gun as it was. A new field must be added both
        // here and in the copy constructor, or copies will lack it.
        GunData copy(other);
        WeaponDataBase::operator=(copy);
        tableGunModelID = copy.tableGunModelID;
        level = copy.level;
        gunSkillData = std::move(copy.gunSkillData);
        fireReduceBullet = copy.fireReduceBullet;
        m_info = std::move(copy.m_info);
        m_promote = copy.m_promote;
        m_skillSlotID = copy.m_skillSlotID;
        m_weaponCreateType = copy.m_weaponCreateType;
        m_rawGunAttribute = std::move(copy.m_rawGunAttribute);
        m_currentGunAttribute = std::move(copy.m_currentGunAttribute);
        m_remainMagazineBullets = copy.m_remainMagazineBullets;
        m_bulletNumInBag = copy.m_bulletNumInBag;
        m_rawFireReduceBullet = copy.m_rawFireReduceBullet;
        m_tableGunData = std::move(copy.m_tableGunData);
    }
    return *this;
}

// Gives the reason a gun cannot be built, or an empty view when it can. The views point at string
// literals, so they stay valid after the call.
std::string_view GunData::Unusable(const TGunInfo& gunInfo) {
    if (!config::TableGun::Get(gunInfo.gunID)) {
        return "no TableGun row";
    }
    if (!config::TableGunData::Get(gunInfo.gunID)) {
        return "no TableGunData row";
    }
    // The negated comparison also refuses NaN, which a test for rate <= 0 would let through.
    if (!(gunInfo.fireRate > 0.0f)) {
        return "no fire rate";
    }
    return {};
}

// The attributes are built in a local record and all checks are done before the first member is
// written, so a refused gun keeps its former state. gunSkillData and the fire-reduce counts are
// not set here.
bool GunData::SetGunData(const TGunInfo& gunInfo, EWeaponKind weaponKind) {
    GunAttribute raw;
    if (!Unusable(gunInfo).empty() || !raw.SetData(gunInfo)) {
        return false;
    }
    SetWeaponData(gunInfo.gunID, weaponKind);
    m_info = gunInfo;
    m_promote = gunInfo.promote;
    tableGunModelID = GetGunModelID(gunInfo.gunID, m_promote);
    level = gunInfo.level;
    m_tableGunData = config::TableGunData::Get(gunInfo.gunID);
    m_rawGunAttribute = std::move(raw);
    m_currentGunAttribute = m_rawGunAttribute;
    RefreshFireCd();
    m_skillSlotID = gunInfo.skillSlotID;
    // Both counts are taken as given; the limit to the magazine's capacity is applied in
    // IncreaseBulletNum.
    m_remainMagazineBullets = gunInfo.bulletNumInMagazine;
    m_bulletNumInBag = gunInfo.bulletNumInBag;
    m_weaponCreateType = gunInfo.weaponCreateType;
    return true;
}

// Replaces only the data row and the two attribute records, which drops every change made to the
// current one. The bullets, level, promote, model and stored info stay. Unlike SetGunData it
// accepts a gun without a fire rate, which then gets the endless cooldown.
bool GunData::SetAllData(const TGunInfo& gunInfo) {
    GunAttribute raw;
    if (!raw.SetData(gunInfo)) {
        return false;
    }
    m_tableGunData = config::TableGunData::Get(gunInfo.gunID);
    m_rawGunAttribute = std::move(raw);
    m_currentGunAttribute = m_rawGunAttribute;
    return true;
}

// Needed after a change to the current fireRate, which does not move the cooldown by itself:
// raised from 10 to 20, the rate still has a cooldown of 0.1 until this makes it 0.05.
void GunData::RefreshFireCd() {
    m_currentGunAttribute.fireCdTime = FireCdOf(m_currentGunAttribute.fireRate);
}

std::int32_t GunData::GetGunModelID(std::int32_t gunID, std::int32_t promote) {
    const auto row = config::TableGunModel::Get(
        gunID, promote, [](const config::TableGunModel& model, std::int32_t gun, std::int32_t level) {
            // Both columns must match, so a row of the same gun with another promote is not
            // accepted; without a match the id is 0.
            return model.gunID == gun && model.promote == level;
        });
    return row ? row->id : 0;
}

// Works from the current record and this gun's level and stores nothing; ResetHitRatio writes the
// result back.
float GunData::CalculateHitRatio() const {
    return BattleHitRatio(level, m_currentGunAttribute.hitValue);
}

float GunData::CalculateCritRatio() const {
    return BattleCritRatio(level, m_currentGunAttribute.critValue);
}

float GunData::CalculateCritDamageRatio() const {
    return BattleCritDamageRatio(level, m_currentGunAttribute.critDamageValue);
}

void GunData::IncreaseBulletNum(std::int32_t delta) {
    // Summed in 64 bits, so a large delta cannot overflow before the clamp. A negative delta takes
    // bullets out.
    const std::int64_t sum = static_cast<std::int64_t>(m_remainMagazineBullets) + delta;
    // With a capacity of 30, 25 + 10 gives 30 and 3 - 5 gives 0. The inner max keeps the upper
    // bound from falling below 0, since clamp needs its bounds in order. The bag's count is not
    // touched.
    m_remainMagazineBullets =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::max(0, magazineCapacity())));
}

// One copy from the raw record per reset; the names say which field.
#define KESTROW_GUN_RESET(Name, field)                         \
    void GunData::Reset##Name() {                              \
        m_currentGunAttribute.field = m_rawGunAttribute.field; \
    }
// Each of these restores its one field and nothing derived from it. After ResetHitValue the
// hitRatio is still the old one until ResetHitRatio runs. ResetFireCdTime brings back the raw
// cooldown, while RefreshFireCd works it out from the current rate.
KESTROW_GUN_RESET(WeaponType, weaponTypeEnum)
KESTROW_GUN_RESET(Attack, attack)
KESTROW_GUN_RESET(HitValue, hitValue)
KESTROW_GUN_RESET(CritValue, critValue)
KESTROW_GUN_RESET(CritDamageValue, critDamageValue)
KESTROW_GUN_RESET(FireDelayTime, fireDelayTime)
KESTROW_GUN_RESET(FireCdTime, fireCdTime)
KESTROW_GUN_RESET(FireRate, fireRate)
KESTROW_GUN_RESET(RechargeCd, rechargeCd)
KESTROW_GUN_RESET(AccuracyMinNormal, accuracyMinNormal)
KESTROW_GUN_RESET(AccuracyMaxNormal, accuracyMaxNormal)
KESTROW_GUN_RESET(AccuracyMinSight, accuracyMinSight)
KESTROW_GUN_RESET(AccuracyMaxSight, accuracyMaxSight)
KESTROW_GUN_RESET(RecoilForceNormal, recoilForceNormal)
KESTROW_GUN_RESET(RecoilDampingNormal, recoilDampingNormal)
KESTROW_GUN_RESET(RecoilForceSight, recoilForceSight)
KESTROW_GUN_RESET(RecoilDampingSight, recoilDampingSight)
KESTROW_GUN_RESET(DamageDistanceReducePercent, damageDistanceReducePercent)
KESTROW_GUN_RESET(MaxAimLength, maxAimLength)
KESTROW_GUN_RESET(FireReduceSpeedKeepTime, fireReduceSpeedKeepTime)
KESTROW_GUN_RESET(SightMaxMoveSpeed, sightMaxMoveSpeed)
KESTROW_GUN_RESET(MagazineCapacity, magazineCapacity)
KESTROW_GUN_RESET(MaxBulletsCount, maxBulletsCount)
KESTROW_GUN_RESET(PoundSpeed, poundSpeed)
KESTROW_GUN_RESET(ReduceSpeed, reduceSpeed)
KESTROW_GUN_RESET(ReduceAccuracy, reduceAccuracy)
KESTROW_GUN_RESET(SightInTime, sightInTime)
KESTROW_GUN_RESET(SightOutTime, sightOutTime)
KESTROW_GUN_RESET(RecoilUp, recoilUp)
KESTROW_GUN_RESET(RecoilLeft, recoilLeft)
KESTROW_GUN_RESET(RecoilRight, recoilRight)
KESTROW_GUN_RESET(RecoilUpSecond, recoilUpSecond)
KESTROW_GUN_RESET(RecoilLeftSecond, recoilLeftSecond)
KESTROW_GUN_RESET(RecoilRightSecond, recoilRightSecond)
KESTROW_GUN_RESET(RushSpeed, rushMaxMoveSpeed)
#undef KESTROW_GUN_RESET

void GunData::ResetMaxMoveSpeed() {
    m_currentGunAttribute.maxMoveSpeed = m_rawGunAttribute.maxMoveSpeed;
    // The sight speed goes back too, so a change made to it alone is lost here;
    // ResetSightMaxMoveSpeed restores just that one.
    m_currentGunAttribute.sightMaxMoveSpeed = m_rawGunAttribute.sightMaxMoveSpeed;
}

void GunData::ResetFireMaxMoveSpeed() {
    m_currentGunAttribute.fireMaxMoveSpeed = m_rawGunAttribute.fireMaxMoveSpeed;
    m_currentGunAttribute.fireMaxMoveSpeed2 = m_rawGunAttribute.fireMaxMoveSpeed2;
}

// The ratios follow the current value, so a buff on the value keeps its effect.
void GunData::ResetHitRatio() {
    // To undo a change to the hit value fully, call ResetHitValue first; in the other order the
    // ratio is still that of the changed value.
    m_currentGunAttribute.hitRatio = CalculateHitRatio();
}

void GunData::ResetCritRate() {
    m_currentGunAttribute.critRate = CalculateCritRatio();
}

// Follows critDamageValue in the same way, so ResetCritDamageValue has to come before it.
void GunData::ResetCritDamageRate() {
    m_currentGunAttribute.critDamageRate = CalculateCritDamageRatio();
}

}  // namespace kestrow::data::battle
