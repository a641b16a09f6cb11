#include "data/battle/BattleGunData.h"

namespace kestrow::data::battle {

bool GunData::SetGunData(const TGunInfo& info) {
    auto table = config::TableGun::Get(info.gunID);
    if (!table) {
        return false;
    }
    m_info = info;
    m_table = std::move(table);
    return true;
}

void GunData::IncreaseBulletNum(std::int32_t count) {
    if (count > 0) {
        m_info.bulletNumInBag += count;
    }
}

}  // namespace kestrow::data::battle
