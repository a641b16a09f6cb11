#pragma once
// The press-and-hold tip (`Tips`): while a finger rests on a goods icon or an info button, one
// typed panel next to the finger describes the thing; it closes as soon as no finger or mouse
// button is down, or when a module opens. The panels are the hall's, reached through the tip
// panel face.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/goods/WidgetFaces.h"
#include "engine/Handle.h"
#include "engine/tween/Tween.h"
#include "framework/base/Callback.h"
#include "framework/util/SingletonBehaviour.h"
#include "scripting/PatchSlot.h"
#include "ui/Radio.h"

namespace kestrow::data {
class GoodsData;
}

namespace kestrow::ui {

class Tips final : public engine::Cloneable<Tips, framework::SingletonBehaviour<Tips>> {
public:
    // The radio indexes of the panels.
    enum class Panel : std::int32_t {
        Normal = 0,
        Chest = 1,
        Gun = 2,
        GunPartFragment = 3,
        Accessory = 4,
        Goods = 5
    };

    static constexpr float kOffsetX = 280.0f;
    static constexpr float kOffsetY = 60.0f;
    static constexpr float kFadeDuration = 0.15f;
    static constexpr float kFadeDelay = 0.05f;

    Tips() { KESTROW_PATCHABLE_CONSTRUCTOR(Tips); }

    engine::Handle<RadioObjects> radioTypes;
    // Components implementing the tip panel face.
    engine::Handle<engine::Component> normalPanel;
    engine::Handle<engine::Component> goodsPanel;
    engine::Handle<engine::Component> chestPanel;
    engine::Handle<engine::Component> gunPanel;
    engine::Handle<engine::Component> gunPartFragmentPanel;
    engine::Handle<engine::Component> accessoryPanel;

    void Init();
    void Show(const std::shared_ptr<data::GoodsData>& data);
    void Show(std::string_view title, std::string_view content);
    void Show(std::string_view content);
    void Close();
    bool isShow() const {
        KESTROW_PATCHABLE(Tips, isShow);
        return m_isShow;
    }

    // The panel for goods of that kind: chest, gun, fragment item, chip, anything else.
    static Panel PanelFor(const data::GoodsData& goods);
    // Where a tip opens for a touch at `touch` (virtual units) with that panel.
    static engine::Vector2 Placement(engine::Vector2 touch, Panel panel);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    data::ITipsPanel* PanelFace(Panel panel) const;
    void Open(Panel panel);
    void OnModuleOpen(const std::string& moduleId);

    bool m_isShow{false};
    engine::tween::Tween m_fade;
    framework::Callback<const std::string&> m_onModuleOpen;
    bool m_subscribed{false};
};

}  // namespace kestrow::ui
