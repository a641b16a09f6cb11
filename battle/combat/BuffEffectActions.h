#pragma once
// What each buff effect action changes on a player, its slots and its carried guns, and how it is
// restored. Actions are named by the effect row's `upAction`; an action not listed changes nothing.
// The buff engine restores an action, then applies every working effect of it again, one instance
// after another.

#include <cstdint>
#include <string_view>

namespace kestrow::data {
class PlayerData;
}

namespace kestrow::battle {

class BuffEffectActions {
public:
    // Whether the action is one the client gives behaviour to.
    static bool Known(std::string_view action);
    // Applies one effect row by its action; a missing row, or a row naming a missing clamp row,
    // changes nothing (reported).
    static void ApplyEffect(std::int32_t effectID, data::PlayerData& playerData, std::int32_t scale);
    // Restores every value of the action.
    static void ResetDataByEffectType(std::string_view action, data::PlayerData& playerData);
    // ResetDataByEffectType with the action of the effect row; nothing without a row.
    static void ResetData(std::int32_t effectID, data::PlayerData& playerData);
};

}  // namespace kestrow::battle
