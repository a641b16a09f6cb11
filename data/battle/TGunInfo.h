#pragma once
// One battle gun as the server computed it: the record every gun of a battle is built from.

#include <cstdint>

namespace kestrow::data {

// How a battle gun came to the player; equal to the battle protocol's values.
enum class WeaponCreateType : std::int32_t {
    skill = 0,
    consume = 1,
    drop = 2,
    priority = 100,
    seconed = 101
};

struct TGunInfo {
    std::int32_t gunID = 0;
    std::int32_t bulletNumInMagazine = 0;
    std::int32_t bulletNumInBag = 0;
    std::int32_t promote = 0;
    std::int32_t level = 0;
    float hitValue = 0;
    float critValue = 0;
    float critDamageValue = 0;
    float attack = 0;
    float fireRate = 0;
    std::int32_t magazineCapacity = 0;
    std::int32_t oneShotBulletNumber = 0;
    std::int32_t skillSlotID = 0;
    float recoilDesc = 0;
    float maxAimLength = 0;
    float rechargeCd = 0;
    WeaponCreateType weaponCreateType = WeaponCreateType::skill;
    float recoilUp = 0;
    float recoilLeft = 0;
    float recoilRight = 0;
    float recoilUpSecond = 0;
    float recoilLeftSecond = 0;
    float recoilRightSecond = 0;
    float accuracyMinNormal = 0;
    float accuracyMaxNormal = 0;
    float accuracyMinSight = 0;
    float accuracyMaxSight = 0;

    bool operator==(const TGunInfo&) const = default;
};

}  // namespace kestrow::data
