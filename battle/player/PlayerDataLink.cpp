/*
 * Keeps a player's battle values: start pose, life values, status flags, and the guns carried with
 * the ids of the one in hand and the one before it. Gun ids are resolved by searching the carried
 * list, whose entries may be empty, so the lookups test each entry first. Adding, deleting and
 * changing guns work on that list and those two ids, while a reset leaves the list as it is.
 */
#include "battle/player/PlayerDataLink.h"

#include <algorithm>

namespace kestrow::battle {

void PlayerBattleValues::Reset(const engine::Vector3& bornPos, const engine::Vector3& bornDirection,
                               float currentHp, float maxHp, float shield, float maxShieldValue, float armor,
                               int weaponKey, bool isDead, bool submitingResource) {
    startPos = bornPos;
    startDirection = bornDirection;
    freezeMotion = false;
    SetHp(currentHp);
    SetMaxHP(maxHp);
    maxShield = maxShieldValue;
    currentShield = shield;
    currentArmor = armor;
    extraHP = 0;
    SetIsAlive(!isDead);
    isSubmitingResource = submitingResource;
    ChangeGun(weaponKey);
    isSilent = false;
    isHunt = false;
    isStun = false;
}

void PlayerBattleValues::ChangeGun(int gunKey) {
    if (gunKey == currentUseGunID) {
        return;
    }
    const int previous = currentUseGunID;
    lastUsedGunID = previous;
    currentUseGunID = gunKey;
    // A previous gun that is no longer carried can't be switched back to, so the new gun fills
    // both ids.
    if (GetWeaponData(previous) == nullptr) {
        lastUsedGunID = gunKey;
    }
}

int PlayerBattleValues::currentWeaponIndex() const {
    const CarriedGun* gun = GetWeaponData(currentUseGunID);
    return gun != nullptr ? gun->weaponSlot : -1;
}

const CarriedGun* PlayerBattleValues::GetWeaponData(int gunID) const {
    for (const auto& gun : carriedGunDatas) {
        if (gun && gun->weaponID == gunID) {
            return &*gun;
        }
    }
    return nullptr;
}

CarriedGun* PlayerBattleValues::GetWeaponData(int gunID) {
    // The cast is legal because this overload runs only on a non-const object.
    return const_cast<CarriedGun*>(static_cast<const PlayerBattleValues&>(*this).GetWeaponData(gunID));
}

void PlayerBattleValues::AddGunData(const TGunInfo& info) {
    if (CarriedGun* gun = GetWeaponData(info.gunID)) {
        gun->promote = info.promote;
        gun->bulletNumInMagazine = info.bulletNumInMagazine;
        gun->bulletNumInBag = info.bulletNumInBag;
        return;
    }
    // Takes the lowest free slot: with slots 0 and 2 in use, the new gun gets 1.
    int slot = 0;
    while (std::any_of(carriedGunDatas.begin(), carriedGunDatas.end(),
                       [slot](const auto& gun) { return gun && gun->weaponSlot == slot; })) {
        ++slot;
    }
    CarriedGun gun;
    gun.weaponID = info.gunID;
    gun.promote = info.promote;
    gun.weaponSlot = slot;
    gun.bulletNumInMagazine = info.bulletNumInMagazine;
    gun.bulletNumInBag = info.bulletNumInBag;
    carriedGunDatas.emplace_back(gun);
}

void PlayerBattleValues::DelGunData(int gunID) {
    auto it = std::find_if(carriedGunDatas.begin(), carriedGunDatas.end(),
                           [gunID](const auto& gun) { return gun && gun->weaponID == gunID; });
    if (it == carriedGunDatas.end()) {
        return;
    }
    // Erased before the lookup below, so that a last-used id equal to the deleted gun finds
    // nothing and the first remaining gun is taken, or -1 when none is left.
    carriedGunDatas.erase(it);
    if (lastUsedGunID == gunID) {
        lastUsedGunID = currentUseGunID;
    }
    if (currentUseGunID == gunID) {
        if (GetWeaponData(lastUsedGunID) != nullptr) {
            currentUseGunID = lastUsedGunID;
        } else {
            auto first = std::find_if(carriedGunDatas.begin(), carriedGunDatas.end(),
                                      [](const auto& gun) { return gun.has_value(); });
            currentUseGunID = first != carriedGunDatas.end() ? (*first)->weaponID : -1;
        }
    }
}

}  // namespace kestrow::battle
