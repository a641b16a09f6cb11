#pragma once
// The HUD marks of the main player's working buffs: a HUD item (the joystick, the magazine, …) that
// a helpful buff touches shows a raised mark, one a harmful buff touches a lowered mark; harmful
// wins within one frame. A buff names the items it touches in its row's `buffButtonSign`.

#include <array>
#include <cstdint>
#include <string_view>

namespace kestrow::data::battle {
class SkillBuffData;
}

namespace kestrow::battle {

// The HUD items a buff can mark.
enum class ESkillHUDItem : int {
    None = 0,
    Move = 1,
    SkillCharge = 2,
    SkillCD = 3,
    Fire = 4,
    HP = 5,
    Magazine = 6,
    Reload = 7,
    Rush = 8,
};

inline constexpr int kSkillHUDItemCount = 9;
// 0 untouched, 1 raised by a helpful buff, 2 lowered by a harmful one.
using SkillHUDMarks = std::array<std::int32_t, kSkillHUDItemCount>;

// The item a sign names, ignoring case; None for a text that names none.
ESkillHUDItem ParseSkillHUDItem(std::string_view sign);
// Every mark from the working buffs; a buff without its row marks nothing.
void ComputeSkillHUDMarks(const data::battle::SkillBuffData& buffs, SkillHUDMarks& marks);
// The sprite of an item under a mark: "hud_mark_<item>_up" or "…_down"; empty for no mark or the
// None item.
std::string_view SkillHUDItemSprite(ESkillHUDItem item, std::int32_t mark);

}  // namespace kestrow::battle
