/*
 * Declares display widgets whose public handles point at parts of a layout and whose setters push
 * data into those parts. Data runs downwards: a panel takes a property collection, its grids make
 * PropertyItem rows, and each row formats its own values. The upgrade panels take ready strings
 * for their texts and hand only the property spans on to rows. Setting and hiding are separate
 * calls in the detail block, so a caller decides for each section.
 */
#pragma once
// Property rows and the panels that lay them out: one row per property with its name, icon,
// value, bars and, for an upgrade preview, the change with its mark; and the upgrade panels (a
// title bar with the cost, a detail block with power, description and properties).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/util/SceneObjectHelper.h"
#include "data/property/PropertyData.h"
#include "engine/Handle.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "ui/Controls.h"
#include "ui/Radio.h"
#include "ui/UIImage.h"
#include "ui/layouts/GridLayoutGroup.h"
#include "ui/visuals/TextGlow.h"

namespace kestrow::hall {

// One row of a property list. The overloads for a span and for a single property lead to the one
// taking a type, which rounds and formats, and that one ends in the overload taking finished
// strings, the only one that touches the widgets.
class PropertyItem : public engine::Cloneable<PropertyItem> {
public:
    // The property table's display styles; any other value formats like Auto.
    enum class Style : std::int32_t { Auto = 1, Integer = 2, Percentage = 3, Ceil = 6 };

    PropertyItem() {}

    engine::Handle<ui::Image> icon;
    engine::Handle<engine::ui::Text> title;
    engine::Handle<engine::ui::Text> value;
    // Written only on a rise, as decr is only on a fall; with no change both keep their previous
    // text.
    engine::Handle<engine::ui::Text> incr;
    engine::Handle<engine::ui::Text> decr;
    engine::Handle<ui::RadioObjects> incrOrDecrRadio;
    // Shows the value in every case; incrSlider and decrSlider are set only when the value changes
    // in their direction.
    engine::Handle<ui::SimpleSlider> simpleSlider;
    engine::Handle<ui::SimpleSlider> incrSlider;
    engine::Handle<ui::SimpleSlider> decrSlider;

    void SetData(const data::PropertySpanData& span);
    void SetData(const data::PropertyData& data);
    // The ends and the maximum are in the same raw unit, before rounding. The fills are ratios to
    // max and are not clamped here, so 120 of 100 gives 1.2.
    void SetData(data::PropertyType type, float from, float to, float max);
    void SetData(std::string_view name, const std::string& iconName, std::string_view valStr,
                 std::string_view incrStr, float fromFill, float toFill, float incrValue);

    // Expects Integer and Ceil values already rounded; only Percentage is treated differently
    // here.
    static std::string GetDisplayValue(Style style, float v);
    static std::string GetDisplayIncrValue(Style style, float from, float to);
    static std::string GetDisplayFloatValue(float v);
};

class PropertyPanel : public engine::Cloneable<PropertyPanel> {
public:
    PropertyPanel() {}

    engine::Handle<ui::GridLayoutGroup> normalProperties;
    // Takes the properties whose table row asks for a progress bar; all others go to
    // normalProperties.
    engine::Handle<ui::GridLayoutGroup> percentProperties;

    void SetData(const data::PropertySpanCollectionData* set);
    void SetData(const data::PropertyCollectionData* set);
};

class PropertyPanelSimple : public engine::Cloneable<PropertyPanelSimple> {
public:
    PropertyPanelSimple() {}

    engine::Handle<ui::GridLayoutGroup> properties;

    // Lists every property in one grid, bar rows included. A null set changes nothing.
    void SetData(const data::PropertyCollectionData* set);
    // Without the crit and hit rows, and the one-shot bullets only when not 1.
    void SetDataForGun(const data::PropertyCollectionData* set);

private:
    void Fill(const std::vector<data::PropertyData>& shown);
};

class UpgradePanelTop : public engine::Cloneable<UpgradePanelTop> {
public:
    UpgradePanelTop() {}

    engine::Handle<engine::ui::Text> title;
    engine::Handle<engine::ui::Text> nameText;
    // Its colour is also the source of the glow behind nameText, so a layout without it leaves the
    // glow alone.
    engine::Handle<engine::ui::Text> cost;
    engine::Handle<ui::Image> costIcon;
    engine::Handle<engine::GameObject> checkTag;
    engine::Handle<engine::GameObject> upgradeTag;
    engine::Handle<engine::GameObject> maxTag;
    engine::Handle<engine::ui::Text> maxText;
    engine::Handle<ui::Image> canUpgradeBg;
    engine::Handle<ui::TextGlow> nameTextGlow;

    void SetData(std::string_view titleText, std::string_view name, std::string_view costText,
                 const std::string& iconName, bool canUpgrade, bool isMax);
    // The cost in its two colours: owned before "/", needed after.
    static std::string CostText(std::string_view costText);
};

// Holds handles only; UpgradePanelDetail fills it and switches it on and off.
class UpgradePanelPower : public engine::Cloneable<UpgradePanelPower> {
public:
    UpgradePanelPower() {}

    engine::Handle<engine::ui::Text> title;
    engine::Handle<engine::ui::Text> value;
    engine::Handle<engine::ui::Text> incr;
};

class UpgradePanelDetail : public engine::Cloneable<UpgradePanelDetail> {
public:
    static constexpr float kDefaultHeight = 508.0f;

    UpgradePanelDetail() {}

    engine::Handle<UpgradePanelPower> power;
    engine::Handle<engine::GameObject> propertyRoot;
    engine::Handle<engine::GameObject> descriptionRoot;
    engine::Handle<engine::ui::Text> descriptionText;
    // The row that SetProperties copies; without it no rows are made.
    engine::Handle<PropertyItem> propertyTemplate;
    engine::Handle<engine::ui::LayoutElement> descLayout;
    engine::Handle<engine::ui::LayoutElement> layout;

    void SetDefaultHeight();
    void SetMinHeight(float v);
    void SetPower(std::string_view titleText, std::string_view valueText, std::string_view incrText);
    void HidePower();
    void SetDescription(std::string_view desc);
    void HideDescription();
    void SetProperties(const std::vector<data::PropertySpanData>& spans);
    void HideProperties();

private:
    // Rows made under propertyRoot, kept from one SetProperties call to the next. HideProperties
    // hides the root and leaves this list as it is.
    app::SceneObjectHelper::ItemList<PropertyItem> m_propertyItems;
};

}  // namespace kestrow::hall
