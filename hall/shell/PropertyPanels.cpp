/*
 * Turns property data into rows of text, icons and bars, and fills the upgrade panels around them.
 * A panel sorts its properties into grids, and each grid entry becomes a PropertyItem. The item
 * looks up the table row of its type, rounds the numbers by display style, formats them and works
 * out the bar fills. The upgrade panels receive finished strings and mainly switch parts on and
 * off. Most widget handles are checked before use, so a layout can leave parts out.
 */
#include "hall/shell/PropertyPanels.h"

#include <fmt/format.h>

#include <cmath>

#include "app/text/LT.h"
#include "app/ui/UIColors.h"
#include "config/rows/SharedRows.h"
#include "hall/shell/SliderFill.h"

namespace kestrow::hall {
namespace {

// A type without a table row arrives here as 0 and is formatted as Auto, like every number not
// listed.
PropertyItem::Style StyleOf(std::int32_t displayStyle) {
    switch (displayStyle) {
        case 2:
            return PropertyItem::Style::Integer;
        case 3:
            return PropertyItem::Style::Percentage;
        case 6:
            return PropertyItem::Style::Ceil;
        default:
            return PropertyItem::Style::Auto;
    }
}

// A type without a table row counts as no bar row, so it lands in the normal grid instead of
// vanishing.
bool IsBarRow(const data::PropertySpanData& span) {
    const auto row = config::TableProperty::Get(span.typeID());
    return row && row->progressBar;
}

// The grid receives the address of the caller's range, and some callers pass local vectors. That
// pointer must not be used after the call returns.
template <class Range>
void FillGrid(const engine::Handle<ui::GridLayoutGroup>& grid, const Range& entries) {
    if (ui::GridLayoutGroup* shown = grid.Get()) {
        shown->SetData<PropertyItem>(&entries,
                                     [](int, PropertyItem& item, const auto& entry) { item.SetData(entry); });
    }
}

}  // namespace

namespace {

// `v` with the decimals its magnitude `a` calls for, trailing zeros dropped.
std::string FormatWithDigitsOf(float v, float a) {
    // Smaller magnitudes get more decimals: 0.05 is printed as "0.050" and ends as "0.05", while
    // 2.0 is printed as "2.0" and ends as "2".
    std::string text;
    if (a < 0.1f) {
        text = fmt::format("{:.3f}", v);
    } else if (a < 1.0f) {
        text = fmt::format("{:.2f}", v);
    } else if (a < 10.0f) {
        text = fmt::format("{:.1f}", v);
    } else {
        // From 10 upwards the cast cuts the fraction and does not round: 12.7 reads "12" and -12.7
        // reads "-12".
        text = fmt::format("{}", static_cast<std::int64_t>(v));
    }
    // Only text with a decimal point may lose its zeros; without this test "100" would shrink to
    // "1".
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') {
            text.pop_back();
        }
        if (!text.empty() && text.back() == '.') {
            text.pop_back();
        }
    }
    // A tiny negative value rounds to "-0"; show it as 0.
    return text == "-0" ? std::string("0") : text;
}

}  // namespace

// The magnitude picks the digits, so a negative value gets as many decimals as its positive twin:
// -0.25 reads "-0.25".
std::string PropertyItem::GetDisplayFloatValue(float v) {
    return FormatWithDigitsOf(v, std::fabs(v));
}

// Integer and Ceil values are not rounded here; the caller has to do that first. A fraction of 1
// or more gets one decimal, so 1.25 becomes "125.0" and then "125%".
std::string PropertyItem::GetDisplayValue(Style style, float v) {
    if (style == Style::Percentage) {
        // The digits follow the fraction, so 0.155 reads "15.5%" (cut at 10 it would read 15).
        return FormatWithDigitsOf(v * 100.0f, std::fabs(v)) + "%";
    }
    return GetDisplayFloatValue(v);
}

// The digits follow the size of the change, not of its ends: 100 to 100.5 reads "+0.5". A drop
// already carries its minus sign, and no change reads "0" without a sign.
std::string PropertyItem::GetDisplayIncrValue(Style style, float from, float to) {
    const float change = to - from;
    const std::string shown = GetDisplayValue(style, change);
    return change > 0.0f ? "+" + shown : shown;
}

void PropertyItem::SetData(const data::PropertySpanData& span) {
    SetData(span.type(), span.from(), span.to(), span.max());
}

// A plain property is a span whose two ends are equal, so its row shows neither a rise nor a fall.
void PropertyItem::SetData(const data::PropertyData& data) {
    SetData(data.type(), data.value(), data.value(), data.max());
}

void PropertyItem::SetData(data::PropertyType type, float from, float to, float max) {
    const auto row = config::TableProperty::Get(static_cast<std::int32_t>(type));
    const Style style = StyleOf(row ? row->displayStyle : 0);
    // Rounding comes before the difference is taken, so the change agrees with the numbers on
    // screen. With Ceil, 1.2 to 2.1 becomes 2 to 3 and reads "+1", not "+0.9".
    if (style == Style::Integer) {
        from = std::trunc(from);
        to = std::trunc(to);
        max = std::trunc(max);
    } else if (style == Style::Ceil) {
        from = std::ceil(from);
        to = std::ceil(to);
        max = std::ceil(max);
    }
    // A zero maximum gives an empty bar instead of a division by zero. Rounding can cause it too:
    // an Integer maximum of 0.5 has become 0 by now.
    const float fromFill = max != 0.0f ? from / max : 0.0f;
    const float toFill = max != 0.0f ? to / max : 0.0f;
    SetData(row ? app::LT::GetText(row->nameID) : std::string(), row ? row->icon : std::string(),
            GetDisplayValue(style, from), GetDisplayIncrValue(style, from, to), fromFill, toFill, to - from);
}

void PropertyItem::SetData(std::string_view name, const std::string& iconName, std::string_view valStr,
                           std::string_view incrStr, float fromFill, float toFill, float incrValue) {
    SetText(title, name);
    if (ui::Image* picture = icon.Get()) {
        picture->SetSprite(iconName, true);
    }
    SetText(value, valStr);
    // The tolerance keeps float noise from being marked as a change.
    const int change = engine::Mathf::Approximately(incrValue, 0.0f) ? 0 : (incrValue > 0.0f ? 1 : -1);
    if (ui::RadioObjects* radio = incrOrDecrRadio.Get()) {
        // Index 0 marks a rise, 1 a fall, and -1 neither.
        radio->Radio(change == 0 ? -1 : (change > 0 ? 0 : 1));
    }
    if (change > 0) {
        SetText(incr, incrStr);
        SetFill(incrSlider, toFill);
    } else if (change < 0) {
        SetText(decr, incrStr);
        SetFill(decrSlider, fromFill);
    }
    // The simple bar shows the smaller end and the change bar the larger, so the gap is the
    // change. From 80 to 60 of 100, decrSlider gets 0.8 and this bar 0.6; from 60 to 80,
    // incrSlider gets 0.8 and this bar 0.6. In a layout without decrSlider this bar stays at the
    // old value.
    SetFill(simpleSlider, change < 0 && decrSlider ? toFill : fromFill);
}

// A null set leaves the panel as it is. Otherwise both grids receive their list, even an empty
// one, and the order within each group is kept.
void PropertyPanel::SetData(const data::PropertySpanCollectionData* set) {
    if (set == nullptr) {
        return;
    }
    std::vector<data::PropertySpanData> normal;
    std::vector<data::PropertySpanData> percent;
    for (const data::PropertySpanData& span : set->spans()) {
        (IsBarRow(span) ? percent : normal).push_back(span);
    }
    FillGrid(normalProperties, normal);
    FillGrid(percentProperties, percent);
}

void PropertyPanel::SetData(const data::PropertyCollectionData* set) {
    if (set == nullptr) {
        return;
    }
    std::vector<data::PropertyData> normal;
    std::vector<data::PropertyData> percent;
    // The span is built only for the bar test; the grid rows are filled from the property itself.
    for (const data::PropertyData& property : set->properties()) {
        (IsBarRow(property.ToSpan()) ? percent : normal).push_back(property);
    }
    FillGrid(normalProperties, normal);
    FillGrid(percentProperties, percent);
}

void PropertyPanelSimple::Fill(const std::vector<data::PropertyData>& shown) {
    FillGrid(properties, shown);
}

void PropertyPanelSimple::SetData(const data::PropertyCollectionData* set) {
    if (set != nullptr) {
        Fill(set->properties());
    }
}

void PropertyPanelSimple::SetDataForGun(const data::PropertyCollectionData* set) {
    if (set == nullptr) {
        return;
    }
    std::vector<data::PropertyData> shown;
    for (const data::PropertyData& property : set->properties()) {
        const data::PropertyType type = property.type();
        if (type == data::PropertyType::CritValue || type == data::PropertyType::CritDamageValue ||
            type == data::PropertyType::HitValue) {
            continue;
        }
        // A gun firing one bullet per shot gets no row for it, while a value of 8 is listed.
        if (type == data::PropertyType::OneShotBullets &&
            engine::Mathf::Approximately(property.value(), 1.0f)) {
            continue;
        }
        shown.push_back(property);
    }
    Fill(shown);
}

// Only the first slash splits, and it takes the second colour: "30/50" gives "30" and "/50". Text
// without a slash is coloured whole in the first colour.
std::string UpgradePanelTop::CostText(std::string_view costText) {
    const std::size_t slash = costText.find('/');
    if (slash == std::string_view::npos) {
        return fmt::format("<color=#FFAA02FF>{}</color>", costText);
    }
    return fmt::format("<color=#FFAA02FF>{}</color><color=#92611EFF>/{}</color>", costText.substr(0, slash),
                       costText.substr(slash + 1));
}

void UpgradePanelTop::SetData(std::string_view titleText, std::string_view name, std::string_view costText,
                              const std::string& iconName, bool canUpgrade, bool isMax) {
    gameObject().SetActive(true);
    SetText(title, titleText);
    SetText(nameText, name);
    // An empty handle must not be dereferenced for its object, so it is passed on as null.
    engine::GameObject* costObject = cost ? &cost->gameObject() : nullptr;
    engine::GameObject* iconObject = costIcon ? &costIcon->gameObject() : nullptr;
    SetShown(costObject, !isMax);
    SetShown(iconObject, !isMax);
    SetShown(maxTag.Get(), isMax);
    // At the maximum level costText and iconName are not used, and the hidden cost keeps its
    // former text.
    if (isMax) {
        SetText(maxText, app::LT::GetText("GENRAL_MAX_LEVEL"));
    } else {
        SetText(cost, CostText(costText));
        if (ui::Image* picture = costIcon.Get()) {
            picture->SetSprite(iconName, true);
        }
    }
    SetShown(upgradeTag.Get(), canUpgrade);
    SetShown(checkTag.Get(), !canUpgrade);
    if (ui::Image* background = canUpgradeBg.Get()) {
        background->SetSprite(canUpgrade ? "profession_rank_can_promote_bg" : "profession_rank_bg", false);
    }
    if (engine::ui::Text* line = title.Get()) {
        line->SetColor(app::UIColors::FormatColor(canUpgrade ? "FFD402FF" : "5CF5FFFF"));
    }
    // The glow copies the colour of the cost text component, not the colour tags inside CostText.
    // It is read at the maximum level too, although the cost is hidden then.
    if (ui::TextGlow* glow = nameTextGlow.Get(); glow != nullptr && cost) {
        glow->SetGlowColor(cost->color());
    }
}

void UpgradePanelDetail::SetDefaultHeight() {
    SetMinHeight(kDefaultHeight);
}

void UpgradePanelDetail::SetMinHeight(float v) {
    for (const auto* element : {&layout, &descLayout}) {
        if (engine::ui::LayoutElement* shown = element->Get()) {
            shown->SetMinHeight(v);
        }
    }
}

void UpgradePanelDetail::SetPower(std::string_view titleText, std::string_view valueText,
                                  std::string_view incrText) {
    if (UpgradePanelPower* panel = power.Get()) {
        panel->gameObject().SetActive(true);
        SetText(panel->title, titleText);
        SetText(panel->value, valueText);
        SetText(panel->incr, incrText);
    }
}

void UpgradePanelDetail::HidePower() {
    if (UpgradePanelPower* panel = power.Get()) {
        panel->gameObject().SetActive(false);
    }
}

void UpgradePanelDetail::SetDescription(std::string_view desc) {
    SetShown(descriptionRoot.Get(), true);
    SetText(descriptionText, desc);
}

void UpgradePanelDetail::HideDescription() {
    SetShown(descriptionRoot.Get(), false);
}

// The root is shown before the check, so a panel without a template still opens its block, only
// without new rows.
void UpgradePanelDetail::SetProperties(const std::vector<data::PropertySpanData>& spans) {
    engine::GameObject* root = propertyRoot.Get();
    PropertyItem* templ = propertyTemplate.Get();
    SetShown(root, true);
    if (root == nullptr || templ == nullptr) {
        return;
    }
    // The same item list goes in on each call, so the helper can see the rows of earlier calls.
    app::SceneObjectHelper::SetListContent(
        *templ, &root->transform(), &m_propertyItems, &spans,
        [](int, PropertyItem& item, const data::PropertySpanData& span) { item.SetData(span); });
}

void UpgradePanelDetail::HideProperties() {
    SetShown(propertyRoot.Get(), false);
}

}  // namespace kestrow::hall
