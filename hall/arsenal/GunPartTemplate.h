#pragma once
// One gun part slot: an installed part, or the empty-slot picture. A tap hands back the part, or
// nothing for an empty slot.

#include <cstdint>
#include <functional>

#include "app/modules/View.h"
#include "data/gun/GunPartData.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"
#include "ui/Image.h"

namespace kestrow::hall {

class GunPartTemplate final : public engine::Cloneable<GunPartTemplate, app::EventHandleItem> {
public:
    using OnSelect = std::function<void(const data::GunPartData*)>;

    GunPartTemplate();
    GunPartTemplate(const GunPartTemplate& other);

    engine::Handle<engine::GameObject> upgradeEffectObj;
    engine::Handle<ui::Image> qualityBgDefault;
    engine::Handle<ui::Image> iconDefault;
    engine::Handle<engine::ui::Text> partName;
    engine::Handle<ui::Image> icon;
    engine::Handle<engine::GameObject> selected;
    engine::Handle<engine::ui::Text> level;
    engine::Handle<engine::ui::Text> count;

    void SetPartData(const data::GunPartData* part, bool isSelected, OnSelect action);
    // The part shown, by uid (0: an empty slot); looked up again on a tap.
    std::int64_t partUID() const {
        return m_partUID;
    }
    void OnClick();

private:
    std::int64_t m_partUID = 0;
    OnSelect m_action;
};

}  // namespace kestrow::hall
