#include "battle/actions/ActionGun.h"

namespace kestrow::battle::action_gun {

namespace {

using data::battle::EWeaponType;
using data::battle::GunData;

// The gun's values as buffs left them; none without gun data.
const data::battle::GunAttribute* ActionGunValues(const GunData* gun) {
    return gun != nullptr ? &gun->currentGunAttribute() : nullptr;
}

}  // namespace

std::int32_t WeaponType(const GunData* gun) {
    return gun != nullptr ? static_cast<std::int32_t>(gun->weaponType()) : 0;
}

float FireCdTime(const GunData* gun) {
    const auto* values = ActionGunValues(gun);
    return values != nullptr ? values->fireCdTime : 0.0f;
}

float RechargeCd(const GunData* gun) {
    const auto* values = ActionGunValues(gun);
    return values != nullptr ? values->rechargeCd : 0.0f;
}

float FireDelayTime(const GunData* gun) {
    const auto* values = ActionGunValues(gun);
    return values != nullptr ? values->fireDelayTime : 0.0f;
}

float FireReduceSpeedKeepTime(const GunData* gun) {
    const auto* values = ActionGunValues(gun);
    return values != nullptr ? values->fireReduceSpeedKeepTime : 0.0f;
}

float FireReduceSpeedKeepTime2(const GunData* gun) {
    const auto* values = ActionGunValues(gun);
    return values != nullptr ? values->fireReduceSpeedKeepTime2 : 0.0f;
}

bool HasChambering(const GunData* gun) {
    const auto* values = ActionGunValues(gun);
    return values != nullptr && values->hasChambering;
}

std::int32_t LoadBulletNumOnce(const GunData* gun) {
    const auto* values = ActionGunValues(gun);
    return values != nullptr ? values->loadBulletNumOnce : -1;
}

std::int32_t ShellDecalParticle(const GunData* gun) {
    const auto* values = ActionGunValues(gun);
    return values != nullptr ? values->shellDecalParticle : 0;
}

float ReduceSpeed(const GunData* gun) {
    const auto* values = ActionGunValues(gun);
    return values != nullptr ? values->reduceSpeed : 0.0f;
}

float PoundSpeed(const GunData* gun) {
    const auto* values = ActionGunValues(gun);
    return values != nullptr ? values->poundSpeed : 0.0f;
}

float ReduceAccuracy(const GunData* gun) {
    const auto* values = ActionGunValues(gun);
    return values != nullptr ? values->reduceAccuracy : 0.0f;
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
    return gun != nullptr && GunData::NeedPressHoldRelaseFire(gun->weaponType(), spinerAutoEnterSight);
}

}  // namespace kestrow::battle::action_gun
