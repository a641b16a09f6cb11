#pragma once
// The weapon display on a third-person player model: Init puts the model into the player's right
// hand and takes the muzzle, shell point and cartridge bone from the gun holder.

#include "battle/actions/WeaponDisplayBase.h"

namespace kestrow::battle {

class WeaponDisplay3P final : public WeaponDisplayBase {
public:
    static constexpr std::string_view kRightHand = "Bip003 R Hand";

    using WeaponDisplayBase::WeaponDisplayBase;

    void Init(engine::GameObject* player, int weaponID, int weaponModelID, bool isFemale,
              bool isItem) override;
};

}  // namespace kestrow::battle
