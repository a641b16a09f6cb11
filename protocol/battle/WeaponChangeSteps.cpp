/*
 * Finds a change type's number in a constant table by linear search and returns a copy of that
 * row's step flags. The caller runs the steps; nothing is executed here.
 */
#include "protocol/battle/WeaponChangeSteps.h"

#include <array>

#include "CustomEnum.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::protocol::battle {
namespace {

using Type = message::CustomEnum;

struct Row {
    Type::ChangeWeaponType type;
    // The table fills these flags by position, so reordering the bool fields of WeaponChangeSteps
    // would silently give every row another meaning.
    WeaponChangeSteps steps;
};

//                                   note   add    remove change  shield
constexpr std::array<Row, 8> kSteps{{
    {Type::weapon_change, {false, false, false, true, false}},
    {Type::weapon_add, {false, true, false, false, false}},
    {Type::weapon_add_and_change, {true, true, false, true, false}},
    {Type::weapon_delete, {false, false, true, false, false}},
    {Type::weapon_delete_and_change, {false, false, true, true, false}},
    {Type::weapon_change_by_riotShield, {false, false, false, true, true}},
    {Type::weapon_delete_and_change_by_riotShield, {false, false, true, true, true}},
    {Type::weapon_delete_and_add_and_change, {true, true, true, true, false}},
}};

}  // namespace

std::optional<WeaponChangeSteps> WeaponChangeStepsOf(std::int32_t changeType) {
    for (const Row& row : kSteps) {
        // Compares as plain integers, so an unknown number needs no cast and simply matches no
        // row.
        if (row.type == changeType) {
            return row.steps;
        }
    }
    return std::nullopt;
}

}  // namespace kestrow::protocol::battle
