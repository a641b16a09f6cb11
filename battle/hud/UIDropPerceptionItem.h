#pragma once
// The perception's marker of a super supply or a resource drop, and the sub-module that binds its
// markers to the drops of the battle's drop proxy. The perception module adds no drop sub-module
// of its own: drop markers show only where one is added.

#include <cstdint>
#include <string>

#include "battle/hud/PerceptionSubModuleBase.h"
#include "battle/hud/UIPerceptionItemBase.h"
#include "battle/session/SuppliesItem.h"
#include "engine/Handle.h"
#include "ui/UIImage.h"

namespace kestrow::battle {

class UIDropPerceptionItem final : public engine::Cloneable<UIDropPerceptionItem, UIPerceptionItemBase> {
public:
    static constexpr const char* kSuperIcon = "icon_super_supply_silver";
    static constexpr const char* kSuperInside = "icon_super_supply_gold_inside";
    static constexpr const char* kResourceInside = "perception_icon_drop_resource";

    UIDropPerceptionItem() = default;

    engine::Handle<ui::Image> iconImage;
    engine::Handle<ui::Image> insideImage;
    engine::Handle<engine::ui::Image> maskImage;

    // The bound drop's id; -1 without one.
    std::int32_t belongID() const;
    SuppliesItem* info() const { return m_info.Get(); }
    // Binds the drop and names the marker after its table row; none is ignored.
    void UpdateActive(SuppliesItem* info);

    float GetDistToTarget() const override;
    float objWidth() const override { return 0.3f; }
    float objHeight() const override { return 0.3f; }
    engine::Vector3 objBottomPos() const override;
    void Init() override;
    void OnLateUpdate() override;

private:
    void SetSpriteOnce(ui::Image* image, const char* name, bool nativeSize, const char*& last);

    engine::Handle<SuppliesItem> m_info;
    const char* m_iconShown{nullptr};
    const char* m_insideShown{nullptr};
};

class DropPerceptionSubModule final
    : public PerceptionSubModuleBase<engine::Handle<SuppliesItem>, UIDropPerceptionItem> {
protected:
    bool IsSortByDistance() const override { return false; }
    const Data* GetData() override;
    void ClearData() override { m_data.clear(); }
    int GetExistDataIndex(UIDropPerceptionItem& item, const Data& data) override;
    bool IsItemEnabled(int index, const engine::Handle<SuppliesItem>& drop) override;
    void SetData(int index, UIDropPerceptionItem& item, const engine::Handle<SuppliesItem>& drop) override;

private:
    Data m_data;
};

}  // namespace kestrow::battle
