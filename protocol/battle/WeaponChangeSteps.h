#pragma once

#include <cstdint>
#include <optional>

namespace kestrow::protocol::battle {

// What one SCP_ChangeWeapon does, by its changeType, in the order the steps run: note the
// picked drop, add newWeaponInfo, remove otherWeaponKey, change to useWeaponKey, then the
// riot shield's forced switch.
struct WeaponChangeSteps {
    // Pick-weapon mode, local player: the current pickable drop becomes the last picked one.
    bool notePickedDrop = false;
    bool addNewWeapon = false;
    bool removeOtherWeapon = false;
    bool changeToUseWeapon = false;
    // The local player's weapon model and data change at once and its own weapon change is
    // disabled.
    bool byRiotShield = false;

    friend bool operator==(const WeaponChangeSteps&, const WeaponChangeSteps&) = default;
};

// The steps of a change type; empty for a number the type table does not hold (it changes
// nothing).
std::optional<WeaponChangeSteps> WeaponChangeStepsOf(std::int32_t changeType);

}  // namespace kestrow::protocol::battle
