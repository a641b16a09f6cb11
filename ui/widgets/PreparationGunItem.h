#pragma once
// A profession's gun slot (primary or secondary), shared by the hero selection and squad screens:
// the gun's picture, level, name, stars, quality colour and upgrade badge, or the hint to add one.
// A click reports the slot's gun (none for an empty slot); press and release show and close the
// gun's tip. Each part is drawn only when the template has it.

#include <cstdint>
#include <functional>

#include "app/modules/View.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"
#include "ui/UIComponents.h"
#include "ui/UIImage.h"

namespace kestrow::data {
class GunData;
}  // namespace kestrow::data

namespace kestrow::ui {

class PreparationGunItem final : public engine::Cloneable<PreparationGunItem, app::EventHandleItem> {
public:
    using OnGunClick = std::function<void(const data::GunData*)>;

    PreparationGunItem();

    engine::Handle<engine::ui::Text> textName;
    engine::Handle<Image> icon;
    engine::Handle<engine::ui::Text> textLevel;
    // The add hint of an empty slot.
    engine::Handle<engine::ui::Text> attention;
    engine::Handle<Image> qualityBg;
    engine::Handle<UIRepeat> GunStar;
    engine::Handle<engine::GameObject> tagUp;

    // Keeps the gun by its uid, so the slot never holds on to a gun the gun store has let go.
    void SetData(const data::GunData* gun, bool isPrim, OnGunClick onClickCallback);
    void RefreshUI();
    void ResetUI();
    void OnClick();
    void OnDownTips();
    void OnUpTips();
    // The gun store's gun of the slot, or null.
    const data::GunData* gun() const;

private:
    std::int64_t m_gunUID{0};
    bool m_isPrim{false};
    OnGunClick m_onClickCallback;
};

}  // namespace kestrow::ui
