/*
 * Fills a strip of tabs and keeps their look and the two underline pieces in step with the select
 * button group, which alone holds the selected index. SetData builds the items from the template,
 * hands each its data and then applies the group's selection again. A selection change arrives
 * through the handler Awake chains onto the group, which refreshes tabs and lines before the
 * owner's callback runs. Select also refreshes directly, so it does not depend on that handler. An
 * item draws from its cached data and its button's state, so Refresh can be repeated.
 */
#include "ui/widgets/MenuPanel.h"

#include <cmath>

#include "app/text/LT.h"
#include "app/ui/UIColors.h"
#include "app/ui/UIConfig.h"
#include "app/ui/UIScreenSpace.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/LayoutGroup.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {
namespace {

struct TitleStyle {
    std::string_view color;
    int fontSize;
    engine::ui::FontStyle fontStyle;
    std::string_view shadow;
    std::string_view iconSuffix;
};
constexpr TitleStyle kNormalTitle{"647a8c", 42, engine::ui::FontStyle::Normal, "00000080", ""};
constexpr TitleStyle kSelectedTitle{"3e5464", 46, engine::ui::FontStyle::Bold, "C7D0D480", "_selected"};

float Width(const engine::Transform& t) {
    const auto* rect = engine::ui::RectTransformOf(t.gameObject());
    return rect != nullptr ? rect->rect().width : 0.0f;
}

void SetWidth(engine::ui::RectTransform* rect, float width) {
    if (rect != nullptr) {
        rect->SetSizeDelta({width, rect->sizeDelta().y});
    }
}

}  // namespace

// --- MenuPanelItem

void MenuPanelItem::Data::SetRedDot(std::string module, std::string subname, std::int64_t id) {
    // Has to stand before the moves: it is handed the arguments, and the strings are moved-from
    // afterwards.
    KESTROW_PATCHABLE(MenuPanelItem::Data, SetRedDot, module, subname, id);
    redDotModule = std::move(module);
    redDotSubName = std::move(subname);
    redDotID = id;
    useRedDot = true;
}

MenuPanelItem::MenuPanelItem() {
    KESTROW_PATCHABLE_CONSTRUCTOR(MenuPanelItem);
}

// Null until the first SetData. The pointer refers to the item's own cache, so a later SetData
// changes what it points at.
const MenuPanelItem::Data* MenuPanelItem::data() const {
    KESTROW_PATCHABLE(MenuPanelItem, data);
    return m_hasData ? &m_cachedData : nullptr;
}

void MenuPanelItem::SetData(const Data& data) {
    KESTROW_PATCHABLE(MenuPanelItem, SetData, data);
    m_cachedData = data;
    m_hasData = true;
    // Every call starts a new countdown, even when the data is the same as before.
    saleCD = framework::CountDownTimer::StartNew(data.saleCountDown);
    Refresh();
}

int MenuPanelItem::FitFontSize(int fontSize, float preferredWidth) {
    KESTROW_PATCHABLE_STATIC(MenuPanelItem, FitFontSize, fontSize, preferredWidth);
    if (preferredWidth <= kMaxTitleWidth) {
        return fontSize;
    }
    // Assumes the width grows in proportion to the font size. The cast drops the fraction, so the
    // result never rounds up past the limit: size 42 at width 320 gives 42 * 260 / 320 = 34.1,
    // hence 34.
    return static_cast<int>(static_cast<float>(fontSize) * kMaxTitleWidth / preferredWidth);
}

void MenuPanelItem::Refresh() {
    KESTROW_PATCHABLE(MenuPanelItem, Refresh);
    if (!m_hasData) {
        return;
    }
    const SelectButtonItem* selection = selectBtnItem.Get();
    const bool selected = selection != nullptr && selection->isSelected();
    const TitleStyle& style = selected ? kSelectedTitle : kNormalTitle;
    if (app::GameText* text = title.Get()) {
        text->SetText(app::LT::GetText(m_cachedData.title));
        text->SetColor(app::UIColors::FormatColor(style.color));
        // Starting from the style's full size each time keeps an earlier shrink from adding up,
        // and lets a shorter title grow back. Text, size and style must all be set before
        // preferredWidth is read, because the fit is worked out from that width.
        text->SetFontSize(style.fontSize);
        text->SetFontStyle(style.fontStyle);
        const int fitted = FitFontSize(style.fontSize, text->preferredWidth());
        if (fitted != style.fontSize) {
            text->SetFontSize(fitted);
        }
    }
    if (engine::ui::Shadow* shadow = titleShadow.Get()) {
        shadow->SetEffectColor(app::UIColors::FormatColor(style.shadow));
    }
    if (engine::GameObject* tag = selectedTag.Get()) {
        tag->SetActive(selected);
    }
    if (engine::GameObject* tag = saleTag.Get()) {
        tag->SetActive(m_cachedData.isSale);
    }
    if (Image* image = icon.Get()) {
        // An empty icon name hides the whole object and skips the sprite, so the suffix is never
        // requested on its own. With a name such as "shop", the selected tab asks for
        // "shop_selected".
        const bool hasIcon = !m_cachedData.icon.empty();
        image->gameObject().SetActive(hasIcon);
        if (hasIcon) {
            image->SetSprite(m_cachedData.icon + std::string(style.iconSuffix), true);
        }
    }
    // The red-dot badge binds here once the hall's badge component exists; an empty module binds
    // nothing either way.
}

void MenuPanelItem::RemapReferences(const engine::InstantiateMap& map) {
    selectBtnItem = map.Remap(selectBtnItem);
    title = map.Remap(title);
    titleShadow = map.Remap(titleShadow);
    icon = map.Remap(icon);
    selectedTag = map.Remap(selectedTag);
    saleTag = map.Remap(saleTag);
    saleDesc = map.Remap(saleDesc);
    reddotRoot = map.Remap(reddotRoot);
}

// --- MenuPanel

MenuPanel::MenuPanel() {
    KESTROW_PATCHABLE_CONSTRUCTOR(MenuPanel);
}

const std::function<void(int)>& MenuPanel::onSelect() const {
    KESTROW_PATCHABLE(MenuPanel, onSelect);
    return m_onSelect;
}

void MenuPanel::SetOnSelect(std::function<void(int)> callback) {
    KESTROW_PATCHABLE(MenuPanel, SetOnSelect, callback);
    m_onSelect = std::move(callback);
}

int MenuPanel::selectedIndex() const {
    KESTROW_PATCHABLE(MenuPanel, selectedIndex);
    const SelectButtonGroup* owner = group.Get();
    return owner != nullptr ? owner->selectedIndex() : -1;
}

const app::SceneObjectHelper::ItemList<MenuPanelItem>& MenuPanel::items() const {
    KESTROW_PATCHABLE(MenuPanel, items);
    return m_items;
}

void MenuPanel::SetData(const std::vector<std::string>& titles) {
    // The cast picks this overload out of the two named SetData; the slot gets a name of its own,
    // "SetTitles".
    KESTROW_PATCHABLE_OVERLOAD(
        MenuPanel, static_cast<void (MenuPanel::*)(const std::vector<std::string>&)>(&MenuPanel::SetData),
        "SetTitles", titles);
    SetData(titles, [](int, MenuPanelItem::Data& data, const std::string& title) { data.title = title; });
}

void MenuPanel::LogMissingParts() const {
    engine::LogWarning("MenuPanel.SetData: the panel has no group or no tab template; nothing filled");
}

// The order matters: the group takes stock of its children before its index is selected again, and
// the line comes last because it reads the selected item and its width.
void MenuPanel::AfterFill() {
    SelectButtonGroup* owner = group.Get();
    if (owner == nullptr) {
        return;
    }
    owner->ReCheckChildren();
    owner->Select(owner->selectedIndex(), false);
    RefreshLine();
}

void MenuPanel::Select(int index) {
    KESTROW_PATCHABLE(MenuPanel, Select, index);
    if (SelectButtonGroup* owner = group.Get()) {
        owner->Select(index, false);
    }
    RefreshAll();
}

void MenuPanel::RefreshAll() {
    KESTROW_PATCHABLE(MenuPanel, RefreshAll);
    for (const auto& handle : m_items) {
        if (MenuPanelItem* item = handle.Get()) {
            item->Refresh();
        }
    }
    RefreshLine();
}

void MenuPanel::RefreshLine() {
    KESTROW_PATCHABLE(MenuPanel, RefreshLine);
    engine::ui::RectTransform* left = lineLeft.Get();
    engine::ui::RectTransform* right = lineRight.Get();
    const float panelWidth = Width(transform());
    const SelectButtonGroup* owner = group.Get();
    const SelectButtonItem* selected = owner != nullptr ? owner->selectedItem() : nullptr;
    // With nothing selected there is no gap to leave, so each piece takes half the panel's width.
    if (selected == nullptr) {
        SetWidth(left, panelWidth / 2);
        SetWidth(right, panelWidth / 2);
        return;
    }
    const float x = app::UIScreenSpace::GetUIPosition(transform()).x;
    const float tab = Width(selected->transform());
    float spacing = 0.0f;
    if (const auto* row = owner->GetComponent<engine::ui::HorizontalOrVerticalLayoutGroup>()) {
        spacing = row->spacing();
    }
    // The panel's left edge, taking x as its centre. With x 960, a panel 800 wide, tabs of 200,
    // spacing 10 and index 2, start is 560 and the left piece is 560 + 210 * 2 = 980 wide, ending
    // where the tab begins. On a screen 1920 wide the right piece gets 1920 - 980 - 200 + 25 =
    // 765. The sum holds only while all tabs share the selected one's width.
    const float start = x - panelWidth / 2;
    const float leftWidth = start + (tab + spacing) * static_cast<float>(owner->selectedIndex());
    const float screen = app::UIConfig::baseWidth();
    if (left != nullptr) {
        left->SetAnchoredPosition({-start, 0});
        SetWidth(left, leftWidth);
    }
    if (right != nullptr) {
        right->SetAnchoredPosition({screen - panelWidth / 2 - x, 0});
        // The two lines overlap under the tab's edge so no seam shows.
        SetWidth(right, screen - leftWidth - tab + 25);
    }
}

void MenuPanel::OnGroupChanged(int index) {
    // Refreshing first means the callback finds tabs and lines already showing the new selection.
    RefreshAll();
    if (m_onSelect) {
        m_onSelect(index);
    }
}

void MenuPanel::Awake() {
    if (SelectButtonGroup* owner = group.Get()) {
        auto previous = std::move(owner->OnChanged);
        // The group may outlive the panel: a gone panel is skipped, the handlers before it kept.
        owner->OnChanged = [self = engine::Handle<MenuPanel>(this),
                            previous = std::move(previous)](int index) {
            // An empty std::function throws when called, and the group may have had no handler
            // before.
            if (previous) {
                previous(index);
            }
            if (MenuPanel* panel = self.Get()) {
                panel->OnGroupChanged(index);
            }
        };
    }
    if (MenuPanelItem* templ = itemTemplate.Get()) {
        templ->gameObject().SetActive(false);
    }
}

void MenuPanel::RemapReferences(const engine::InstantiateMap& map) {
    group = map.Remap(group);
    itemTemplate = map.Remap(itemTemplate);
    lineLeft = map.Remap(lineLeft);
    lineRight = map.Remap(lineRight);
}

}  // namespace kestrow::ui
