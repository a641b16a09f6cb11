/*
 * Clone carries id, kind and slot into a new base object, while SetWeaponData replaces id and kind
 * only, so a refill keeps the slot.
 */
#include "data/battle/WeaponDataBase.h"

namespace kestrow::data::battle {

std::unique_ptr<WeaponDataBase> WeaponDataBase::Clone() const {
    auto copy = std::make_unique<WeaponDataBase>();
    copy->m_weaponID = m_weaponID;
    copy->m_weaponKind = m_weaponKind;
    copy->weaponSlot = weaponSlot;
    return copy;
}

void WeaponDataBase::SetWeaponData(std::int32_t weaponID, EWeaponKind weaponKind) {
    m_weaponID = weaponID;
    m_weaponKind = weaponKind;
}

}  // namespace kestrow::data::battle
