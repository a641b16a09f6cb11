#pragma once
// The list items the gun part screens share: a part with its level and count (`GunPartItem`), the
// same held to explain the part (`GunPartSelectedItem`), a fragment with its counts and marks
// (`GunFragmentItem`) and a gun that carries a part (`GunPartEquipGunItem`). Each keeps what it
// shows by id or shares it, so a tap after a redraw finds the thing again or nothing.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/modules/View.h"
#include "data/gun/GunData.h"
#include "data/gun/GunPartData.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"

namespace kestrow::hall {

class GunPartItem : public engine::Cloneable<GunPartItem, app::EventHandleItem> {
public:
    using OnSelect = std::function<void(const data::GunPartData&)>;

    GunPartItem();

    engine::Handle<engine::ui::Text> partName;
    engine::Handle<engine::ui::Text> level;
    engine::Handle<engine::ui::Text> count;
    engine::Handle<ui::Image> icon;
    engine::Handle<engine::GameObject> selected;

    virtual void OnDown();
    virtual void OnUp();
    // `amount` -1 shows the part's own amount. A null part is a caller error: logged, nothing drawn.
    virtual void SetData(std::shared_ptr<const data::GunPartData> part, bool isSelected, OnSelect action,
                         std::int64_t amount);
    void OnClick();
    const std::shared_ptr<const data::GunPartData>& data() const {
        KESTROW_PATCHABLE(GunPartItem, data);
        return m_data;
    }

protected:
    std::shared_ptr<const data::GunPartData> m_data;
    OnSelect m_action;
};

// Held, it shows the part's name and description in the tip popup.
class GunPartSelectedItem final : public engine::Cloneable<GunPartSelectedItem, GunPartItem> {
public:
    GunPartSelectedItem() { KESTROW_PATCHABLE_CONSTRUCTOR(GunPartSelectedItem); }

    void OnDown() override;
    KESTROW_BASE_CALL(GunPartItem, OnDown)
    void OnUp() override;
    KESTROW_BASE_CALL(GunPartItem, OnUp)
};

class GunFragmentItem final : public engine::Cloneable<GunFragmentItem, app::EventHandleItem> {
public:
    using OnSelect = std::function<void(data::GunPartFragmentData&)>;

    GunFragmentItem();

    engine::Handle<engine::ui::Text> fragmentName;
    engine::Handle<ui::Image> icon;
    engine::Handle<engine::ui::Text> count;
    engine::Handle<engine::ui::Text> remainCount;
    engine::Handle<engine::GameObject> selected;
    engine::Handle<engine::GameObject> tipCanCompose;
    engine::Handle<engine::GameObject> tipComposed;

    void SetData(const data::GunPartFragmentData* fragment, bool isSelected, OnSelect action);
    // The fragment's item id, 0 before any data.
    std::int32_t fragmentID() const {
        KESTROW_PATCHABLE(GunFragmentItem, fragmentID);
        return m_fragmentID;
    }
    void OnClick();

private:
    std::int32_t m_fragmentID{0};
    OnSelect m_action;
};

class GunPartEquipGunItem final : public engine::Cloneable<GunPartEquipGunItem, app::EventHandleItem> {
public:
    using OnSelect = std::function<void(const data::GunData&, const data::GunPartData&)>;

    GunPartEquipGunItem();

    engine::Handle<ui::Image> qualityBg;
    engine::Handle<ui::Image> icon;
    engine::Handle<engine::ui::Text> gunName;

    void SetData(const data::GunData& gun, std::shared_ptr<const data::GunPartData> part, OnSelect action);
    std::int64_t gunUID() const {
        KESTROW_PATCHABLE(GunPartEquipGunItem, gunUID);
        return m_gunUID;
    }
    void OnClick();

private:
    std::int64_t m_gunUID{0};
    std::shared_ptr<const data::GunPartData> m_part;
    OnSelect m_action;
};

}  // namespace kestrow::hall
