/*
 * Turns the working buffs into one mark per HUD item and a mark into a sprite name.
 * ComputeSkillHUDMarks walks skills, their buff lists and each buff's signs, and uses
 * ParseSkillHUDItem to find the slot to write. SkillHUDItemSprite then reads the same row table by
 * index, so the table serves both the text lookup and the sprites.
 */
#include "battle/session/SkillHUDItems.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "config/rows/BattleRows.h"
#include "data/battle/SkillBuffData.h"

namespace kestrow::battle {

namespace {

struct SkillHUDItemRow {
    ESkillHUDItem item;
    std::string_view name;
    // The marks' sprites: raised, lowered.
    std::string_view up;
    std::string_view down;
};

// Rows must stand in the order of the enum's values, because SkillHUDItemSprite indexes by value;
// the assert below checks only their number.
constexpr SkillHUDItemRow kSkillHUDItemRows[] = {
    {ESkillHUDItem::None, "None", "", ""},
    {ESkillHUDItem::Move, "Move", "hud_mark_move_up", "hud_mark_move_down"},
    {ESkillHUDItem::SkillCharge, "SkillCharge", "hud_mark_skillcharge_up", "hud_mark_skillcharge_down"},
    {ESkillHUDItem::SkillCD, "SkillCD", "hud_mark_skillcd_up", "hud_mark_skillcd_down"},
    {ESkillHUDItem::Fire, "Fire", "hud_mark_fire_up", "hud_mark_fire_down"},
    {ESkillHUDItem::HP, "HP", "hud_mark_hp_up", "hud_mark_hp_down"},
    {ESkillHUDItem::Magazine, "Magazine", "hud_mark_magazine_up", "hud_mark_magazine_down"},
    {ESkillHUDItem::Reload, "Reload", "hud_mark_reload_up", "hud_mark_reload_down"},
    {ESkillHUDItem::Rush, "Rush", "hud_mark_rush_up", "hud_mark_rush_down"},
};
static_assert(std::size(kSkillHUDItemRows) == kSkillHUDItemCount);

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast matters: std::tolower is undefined for a negative char other than EOF.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

ESkillHUDItem ParseSkillHUDItem(std::string_view sign) {
    for (const SkillHUDItemRow& row : kSkillHUDItemRows) {
        if (SameIgnoringCase(row.name, sign)) {
            return row.item;
        }
    }
    return ESkillHUDItem::None;
}

void ComputeSkillHUDMarks(const data::battle::SkillBuffData& buffs, SkillHUDMarks& marks) {
    // The array is rebuilt from nothing on each call, so the mark of a buff that has ended goes
    // away.
    marks.fill(0);
    for (const auto& [skillID, skill] : buffs.GetWorkingSkills()) {
        if (!skill) {
            continue;
        }
        for (const auto& [buffID, list] : skill->buffLst) {
            if (!list) {
                continue;
            }
            for (const auto& buff : *list) {
                const auto& row = buff ? buff->buffTable() : nullptr;
                if (row == nullptr) {
                    continue;
                }
                for (const std::string& sign : row->buffButtonSign) {
                    // An unknown sign lands in the None slot, whose sprites are empty, so it shows
                    // nothing.
                    std::int32_t& mark = marks[static_cast<std::size_t>(ParseSkillHUDItem(sign))];
                    // The result does not depend on the buffs' order: type 1 then 2 ends at 2, and
                    // 2 then 1 stays at 2. Other types leave the mark alone.
                    if (row->buffType == 2) {
                        mark = 2;
                    } else if (row->buffType == 1 && mark != 2) {
                        mark = 1;
                    }
                }
            }
        }
    }
}

std::string_view SkillHUDItemSprite(ESkillHUDItem item, std::int32_t mark) {
    const int index = static_cast<int>(item);
    // The item is used as an array index, so a value cast from outside the enum must stop here.
    if (index < 0 || index >= kSkillHUDItemCount) {
        return {};
    }
    const SkillHUDItemRow& row = kSkillHUDItemRows[index];
    return mark == 1 ? row.up : mark == 2 ? row.down : std::string_view();
}

}  // namespace kestrow::battle
