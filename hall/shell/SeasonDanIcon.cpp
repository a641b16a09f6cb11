/*
 * Draws a dan from its config row, building the number sprite's name from the row's group level.
 */
#include "hall/shell/SeasonDanIcon.h"

#include <array>
#include <string>

#include "app/text/LT.h"
#include "config/rows/SeasonRows.h"

namespace kestrow::hall {
namespace {

constexpr std::array<std::string_view, 6> kDanNumberWords{"", "one", "two", "three", "four", "five"};

void DanSprite(const engine::Handle<ui::Image>& part, const std::string& sprite) {
    if (ui::Image* target = part.Get()) {
        target->SetSprite(sprite, false);
    }
}

}  // namespace

// The lower bound is tested before the cast, as a negative number would turn into a huge index.
std::string_view SeasonDanIcon::GetNumSuffix(std::int32_t num) {
    return num >= 0 && static_cast<std::size_t>(num) < kDanNumberWords.size()
               ? kDanNumberWords[static_cast<std::size_t>(num)]
               : std::string_view();
}

void SeasonDanIcon::SetData(std::int32_t seasonDan) {
    const auto row = config::TableSeasonLevel::Get(seasonDan);
    if (!row) {
        return;
    }
    // Group level 3 gives "season_level_three_small" beside an icon and "season_level_three"
    // beside an image; with both handles set, the image's branch runs last and decides the number
    // sprite.
    const std::string word(GetNumSuffix(row->groupLevel));
    if (icon.Get() != nullptr) {
        DanSprite(icon, row->icon);
        DanSprite(num, "season_level_" + word + "_small");
    }
    if (image.Get() != nullptr) {
        DanSprite(image, row->image);
        DanSprite(num, "season_level_" + word);
    }
    engine::ui::SetText(title, app::LT::GetText(row->nameID));
}

}  // namespace kestrow::hall
