/*
 * Reads single values of a gun for callers that may have none, so each function takes a pointer
 * and answers a fallback for null. Timings, flags and effect values go through ValueOr, which
 * picks a member of the current attributes; the weapon type and the kind tests ask GunData itself.
 * Nothing is stored here, so each call reads the gun as it stands at that moment.
 */
#include "battle/actions/ActionGun.h"

namespace kestrow::battle::action_gun {

namespace {

using data::battle::EWeaponType;
using data::battle::GunAttribute;
using data::battle::GunData;

// One value of the gun as buffs left them; `fallback` without gun data.
template <class Member, class T>
T ValueOr(const GunData* gun, Member member, T fallback) {
    // T comes from the fallback alone, so the fallback passed in fixes the return type and the
    // attribute is cast to it.
    return gun != nullptr ? static_cast<T>(gun->currentGunAttribute().*member) : fallback;
}

}  // namespace

std::int32_t WeaponType(const GunData* gun) {
    return gun != nullptr ? static_cast<std::int32_t>(gun->weaponType()) : 0;
}

float FireCdTime(const GunData* gun) {
    return ValueOr(gun, &GunAttribute::fireCdTime, 0.0f);
}

float RechargeCd(const GunData* gun) {
    return ValueOr(gun, &GunAttribute::rechargeCd, 0.0f);
}

float FireDelayTime(const GunData* gun) {
    return ValueOr(gun, &GunAttribute::fireDelayTime, 0.0f);
}

float FireReduceSpeedKeepTime(const GunData* gun) {
    return ValueOr(gun, &GunAttribute::fireReduceSpeedKeepTime, 0.0f);
}

float FireReduceSpeedKeepTime2(const GunData* gun) {
    return ValueOr(gun, &GunAttribute::fireReduceSpeedKeepTime2, 0.0f);
}

bool HasChambering(const GunData* gun) {
    return ValueOr(gun, &GunAttribute::hasChambering, false);
}

std::int32_t LoadBulletNumOnce(const GunData* gun) {
    // The fallback is -1 because 0 would not count as below 0, the mark of a one-piece reload.
    return ValueOr(gun, &GunAttribute::loadBulletNumOnce, std::int32_t{-1});
}

std::int32_t ShellDecalParticle(const GunData* gun) {
    return ValueOr(gun, &GunAttribute::shellDecalParticle, std::int32_t{0});
}

float ReduceSpeed(const GunData* gun) {
    return ValueOr(gun, &GunAttribute::reduceSpeed, 0.0f);
}

float PoundSpeed(const GunData* gun) {
    return ValueOr(gun, &GunAttribute::poundSpeed, 0.0f);
}

float ReduceAccuracy(const GunData* gun) {
    return ValueOr(gun, &GunAttribute::reduceAccuracy, 0.0f);
}

bool IsSkillGun(const GunData* gun) {
    return gun != nullptr && gun->isSkillGun();
}

bool IsSpiner(const GunData* gun) {
    return gun != nullptr && gun->isSniper();
}

bool IsShotgun(const GunData* gun) {
    return gun != nullptr && gun->isShotgun();
}

bool IsRpg(const GunData* gun) {
    return gun != nullptr && gun->isRpg();
}

bool IsFireOneShot(const GunData* gun) {
    return gun != nullptr && gun->isFireOneShot();
}

bool NeedPressHoldRelaseFire(const GunData* gun, bool spinerAutoEnterSight) {
    // The rule itself is static and needs only the weapon type and the option; the null test
    // protects the weaponType read.
    return gun != nullptr && GunData::NeedPressHoldRelaseFire(gun->weaponType(), spinerAutoEnterSight);
}

}  // namespace kestrow::battle::action_gun
