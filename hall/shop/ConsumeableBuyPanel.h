#pragma once
// The small panel that buys battle consumables by count: the player may hold at most
// MAX_PURCHASE_COUNT of one consumable, counting what is owned and what is being bought.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "app/modules/View.h"
#include "engine/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"

namespace kestrow::data {
class ConsumableData;
}

namespace kestrow::hall {

class ConsumeableBuyPanel final : public engine::Cloneable<ConsumeableBuyPanel, app::EventHandleItem> {
public:
    static constexpr std::int32_t MAX_PURCHASE_COUNT = 10;
    using Toast = std::function<void(std::string_view key)>;

    ConsumeableBuyPanel();

    engine::Handle<ui::Image> buyCostImage;
    engine::Handle<engine::ui::Text> buyCost;
    engine::Handle<engine::ui::Text> count;
    engine::Handle<ui::Image> icon;
    engine::Handle<engine::ui::Text> consumeName;
    engine::Handle<engine::ui::Text> ownCount;
    engine::Handle<engine::ui::Button> maxBtn;
    engine::Handle<engine::ui::Button> maxGrayBtn;
    std::int32_t purchaseCount = 1;

    void SetData(std::shared_ptr<const data::ConsumableData> data, std::function<void()> onAdd,
                 std::function<void()> onRemove, std::function<void()> onMax,
                 std::function<void(const data::ConsumableData&)> onSure, std::function<void()> onClose);
    void SetCount();
    void AddCount(std::int32_t n);
    void RemoveCount(std::int32_t n);
    void MaxCount();
    // By default the scene's toast.
    void SetToast(Toast toast) {
        KESTROW_PATCHABLE(ConsumeableBuyPanel, SetToast, toast);
        m_toast = std::move(toast);
    }

private:
    std::int64_t Owned() const;
    void ShowMaximum() const;
    // A button's answer: its action, when one is set.
    template <auto kAction>
    void Answer() {
        if (this->*kAction) {
            (this->*kAction)();
        }
    }
    void OnClickPurchaseSure();

    std::shared_ptr<const data::ConsumableData> _data;
    std::function<void()> m_onAdd;
    std::function<void()> m_onRemove;
    std::function<void()> m_onMax;
    std::function<void(const data::ConsumableData&)> m_onSure;
    std::function<void()> m_onClose;
    Toast m_toast;
};

}  // namespace kestrow::hall
