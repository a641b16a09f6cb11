#pragma once
// A profession as a selectable list button (the hero change screen's list): its picture, name and
// level, with a normal and a selected look. The item keeps the profession by its id, so it never
// holds on to a profession the store has let go.

#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"
#include "ui/widgets/SwitchItem.h"

namespace kestrow::data {
class ProfessionData;
}  // namespace kestrow::data

namespace kestrow::ui {

class HeroDisplay final : public engine::Cloneable<HeroDisplay, SwitchItem<int>> {
public:
    HeroDisplay() { KESTROW_PATCHABLE_CONSTRUCTOR(HeroDisplay); }

    engine::Handle<Image> icon;
    engine::Handle<engine::ui::Text> professionName;
    engine::Handle<engine::ui::Text> level;
    engine::Handle<engine::GameObject> normalTag;
    engine::Handle<engine::GameObject> selectedTag;
    // The id of the profession shown; 0 before the first fill.
    std::int32_t data = 0;

    // Shows `profession` as the list's entry `index` (the value the group reports on a click).
    void SetContent(const data::ProfessionData& profession, int index);
    void SetSelect(bool isSelected) override;
};

}  // namespace kestrow::ui
