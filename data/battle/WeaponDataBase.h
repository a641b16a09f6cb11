#pragma once
// What every battle weapon's data holds: the weapon id, its kind and its place in the carried list.

#include <cstdint>
#include <memory>

namespace kestrow::data::battle {

enum class EWeaponKind : std::int32_t { gun = 0, skill = 1 };

class WeaponDataBase {
public:
    WeaponDataBase() = default;
    WeaponDataBase(const WeaponDataBase&) = default;
    WeaponDataBase& operator=(const WeaponDataBase&) = default;
    virtual ~WeaponDataBase() = default;

    // A plain base copy of the three fields.
    virtual std::unique_ptr<WeaponDataBase> Clone() const;
    virtual void SetWeaponData(std::int32_t weaponID, EWeaponKind weaponKind);
    void SetWeaponSlot(std::int32_t slot) { weaponSlot = slot; }

    std::int32_t weaponID() const { return m_weaponID; }
    EWeaponKind weaponKind() const { return m_weaponKind; }
    // Index in the player's carried list; set by the player data.
    std::int32_t weaponSlot = -1;

private:
    std::int32_t m_weaponID = 0;
    EWeaponKind m_weaponKind = EWeaponKind::gun;
};

}  // namespace kestrow::data::battle
