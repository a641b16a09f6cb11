#pragma once
// A profession's gun slot: the gun's picture, level, name, stars and quality, or the hint to add
// one. A click reports the slot's gun (none for an empty slot); press and release show and close
// the gun's tip.

#include <functional>
#include <memory>

#include "app/modules/View.h"
#include "data/gun/GunData.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"
#include "ui/Image.h"
#include "ui/UIComponents.h"

namespace kestrow::ui {

class PreparationGunItem final : public engine::Cloneable<PreparationGunItem, app::EventHandleItem> {
public:
    using OnGunClick = std::function<void(const std::shared_ptr<data::GunData>&)>;

    PreparationGunItem();
    PreparationGunItem(const PreparationGunItem& other);

    engine::Handle<Image> image;
    engine::Handle<Image> qualityBg;
    engine::Handle<engine::ui::Text> gunName;
    engine::Handle<engine::ui::Text> level;
    engine::Handle<UIRepeat> stars;
    engine::Handle<engine::GameObject> tagUp;
    // The add hint of an empty slot.
    engine::Handle<engine::ui::Text> addHint;

    void SetData(std::shared_ptr<data::GunData> gun, bool isPrim, OnGunClick onClick);
    const std::shared_ptr<data::GunData>& gun() const {
        KESTROW_PATCHABLE(PreparationGunItem, gun);
        return m_gun;
    }
    void OnClickItem();
    void OnDown();
    void OnUp();

private:
    void RegisterHandlers();

    std::shared_ptr<data::GunData> m_gun;
    OnGunClick m_onClick;
};

}  // namespace kestrow::ui
