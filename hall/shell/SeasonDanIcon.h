#pragma once
// The dan icon: draws a season dan from its id (its icon or image, the number sprite of its group
// level, its name). Here below the arsenal and the season screens, which both show dans.

#include <cstdint>
#include <string_view>

#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "ui/UIImage.h"

namespace kestrow::hall {

class SeasonDanIcon final : public engine::Cloneable<SeasonDanIcon> {
public:
    SeasonDanIcon() = default;

    engine::Handle<ui::Image> icon;
    engine::Handle<ui::Image> image;
    engine::Handle<ui::Image> num;
    engine::Handle<engine::ui::Text> title;

    // A dan without a row leaves the icon as it was.
    void SetData(std::int32_t seasonDan);
    // "" for 0, "one" to "five"; "" outside the six words.
    static std::string_view GetNumSuffix(std::int32_t num);
};

}  // namespace kestrow::hall
