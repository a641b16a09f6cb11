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
#include "ui/UIImage.h"

namespace kestrow::hall {

class GunPartTemplate final : public engine::Cloneable<GunPartTemplate, app::EventHandleItem> {
public:
    using OnSelect = std::function<void(const data::GunPartData*)>;
    using OnSelectFragment = std::function<void(data::GunPartFragmentData&)>;

    GunPartTemplate();

    engine::Handle<engine::GameObject> upgradeEffectObj;
    engine::Handle<ui::Image> qualityBgDefault;
    engine::Handle<ui::Image> iconDefault;
    engine::Handle<engine::ui::Text> partName;
    engine::Handle<ui::Image> icon;
    engine::Handle<engine::GameObject> selected;
    engine::Handle<engine::ui::Text> level;
    engine::Handle<engine::ui::Text> count;

    void SetPartData(const data::GunPartData* part, bool isSelected, OnSelect action);
    // A part kind through its fragment: the part's picture once composed, the uninstalled copies.
    void SetFragmentData(const data::GunPartFragmentData* fragment, bool isSelected, OnSelectFragment action);
    // The part shown, by uid (0: an empty slot or a fragment); looked up again on a tap.
    std::int64_t partUID() const {
        KESTROW_PATCHABLE(GunPartTemplate, partUID);
        return m_partUID;
    }
    // The fragment shown, by item id (0: none).
    std::int32_t fragmentID() const {
        KESTROW_PATCHABLE(GunPartTemplate, fragmentID);
        return m_fragmentID;
    }
    void OnClick();

private:
    std::int64_t m_partUID{0};
    std::int32_t m_fragmentID{0};
    OnSelect m_action;
    OnSelectFragment m_fragmentAction;
};

}  // namespace kestrow::hall
