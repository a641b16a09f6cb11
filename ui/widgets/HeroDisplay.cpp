/*
 * Fills a list entry from a profession and switches its selected look. Each widget is resolved on
 * its own, so an entry without one of them still shows the rest.
 */
#include "ui/widgets/HeroDisplay.h"

#include "data/profession/ProfessionData.h"
#include "framework/text/Format.h"

namespace kestrow::ui {

void HeroDisplay::SetContent(const data::ProfessionData& profession, int index) {
    KESTROW_PATCHABLE(HeroDisplay, SetContent, profession, index);
    data = profession.id();
    customData = index;
    if (Image* image = icon.Get()) {
        image->SetSprite(profession.image(), false);
    }
    if (engine::ui::Text* name = professionName.Get()) {
        name->SetText(profession.name());
    }
    if (engine::ui::Text* text = level.Get()) {
        // Level 12 reads "LV12".
        text->SetText(framework::Format("LV{0}", profession.level()));
    }
}

void HeroDisplay::SetSelect(bool isSelected) {
    KESTROW_PATCHABLE(HeroDisplay, SetSelect, isSelected);
    // The tags get opposite states, so with both bound exactly one look is active.
    if (engine::GameObject* normal = normalTag.Get()) {
        normal->SetActive(!isSelected);
    }
    if (engine::GameObject* selected = selectedTag.Get()) {
        selected->SetActive(isSelected);
    }
}

}  // namespace kestrow::ui
