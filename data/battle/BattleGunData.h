#pragma once
// The battle copy of one carried gun: the server's record, its weapon slot and its gun row.

#include <cstdint>
#include <memory>

#include "config/rows/ArsenalRows.h"
#include "data/battle/TGunInfo.h"

namespace kestrow::data::battle {

class GunData {
public:
    // Takes the record; false (and nothing changed) when the gun id has no gun row.
    bool SetGunData(const TGunInfo& info);

    std::int32_t weaponID() const { return m_info.gunID; }
    std::int32_t weaponSlot = -1;
    WeaponCreateType createType() const { return m_info.weaponCreateType; }
    const TGunInfo& info() const { return m_info; }
    const config::TableGun::RowPtr& table() const { return m_table; }

    // Current attributes.
    float attack() const { return m_info.attack; }
    float hitRatio() const { return m_info.hitValue; }
    float critRate() const { return m_info.critValue; }
    float critDamageRate() const { return m_info.critDamageValue; }
    float maxMoveSpeed() const { return m_table ? m_table->maxMoveSpeed : 0.0f; }
    float fireMaxMoveSpeed() const { return m_table ? m_table->fireMaxMoveSpeed : 0.0f; }
    float fireMaxMoveSpeed2() const { return m_table ? m_table->fireMaxMoveSpeed2 : 0.0f; }
    float sightMaxMoveSpeed() const { return m_table ? m_table->sightMaxMoveSpeed : 0.0f; }

    std::int32_t bulletNumInMagazine() const { return m_info.bulletNumInMagazine; }
    std::int32_t bulletNumInBag() const { return m_info.bulletNumInBag; }
    // Rounds added to the reserve; a negative count is ignored.
    void IncreaseBulletNum(std::int32_t count);

    std::unique_ptr<GunData> Clone() const { return std::make_unique<GunData>(*this); }

private:
    TGunInfo m_info;
    config::TableGun::RowPtr m_table;
};

}  // namespace kestrow::data::battle
