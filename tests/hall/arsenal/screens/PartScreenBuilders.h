/*
 * Assembles the screens for fitting, upgrading and composing gun parts out of shared pieces: tabs,
 * part cells, slot grids, property grids and cost rows. Each screen function creates its root and
 * a templates rectangle first, because the shared pieces put the cells to be copied there and
 * their visible frames elsewhere. Each piece returns its component, which the screen stores in its
 * view. The property, slot and cost builders add a new template on each call, so one screen can
 * hold several templates of the same name that are told apart by pointer.
 */
#pragma once
// The gun part screens put together in code as their templates lay them out: the gallery draws
// them and writes the sample templates from them, the screen tests drive them.

#include <string>

#include "app/text/GameText.h"
#include "engine/ui/LayoutGroup.h"
#include "hall/arsenal/GunPartComposeModule.h"
#include "hall/arsenal/GunPartModule.h"
#include "hall/arsenal/GunPartUpgradeModule.h"
#include "tests/hall/arsenal/screens/ArsenalScreenBuilders.h"
#include "ui/Controls.h"
#include "ui/widgets/MenuPanel.h"

namespace kestrow::hall::testing {

// Gets from a component back to the rectangle of its object. The result is dereferenced unchecked,
// so the object must have a RectTransform, as those made by Rect and Panel do.
inline RectTransform& RectOf(const engine::Component& component) {
    return *component.GetComponent<RectTransform>();
}

// A row of tabs, one copy of the tab template per entry.
inline ui::MenuPanel& PartTypeTabs(RectTransform& parent, RectTransform& templates, Vector2 at) {
    // Three tabs of 220 with two gaps of 10 take 680 of the 700 units. The outer rectangle carries
    // the menu and the inner one the button group and the layout.
    RectTransform& panelRect = Rect("Tabs", parent, at, {700, 70});
    RectTransform& groupRect = Rect("Group", panelRect, {0, 0}, {700, 70});
    auto& group = groupRect.gameObject().AddComponent<ui::SelectButtonGroup>();
    groupRect.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>().SetSpacing(10);
    RectTransform& tab = Panel("Tab", templates, {0, 0}, {220, 64}, {0.25f, 0.45f, 0.75f, 1.0f});
    auto& select = tab.gameObject().AddComponent<ui::SelectButtonItem>();
    // The button, the select item and the menu item all sit on the tab's own object and are linked
    // by pointer: menu item to select item to button. A copied tab needs the whole chain to
    // respond to a press.
    select.button = &tab.gameObject().AddComponent<ui::Button>();
    auto& item = tab.gameObject().AddComponent<ui::MenuPanelItem>();
    item.selectBtnItem = &select;
    // Made without the Label helper, so the font size that Label takes as an argument has to be
    // set by hand.
    auto& title = Rect("Title", tab, {0, 0}, {220, 64}).gameObject().AddComponent<app::GameText>();
    title.SetFontSize(24);
    item.title = &title;
    auto& panel = panelRect.gameObject().AddComponent<ui::MenuPanel>();
    panel.group = &group;
    panel.itemTemplate = &item;
    return panel;
}

// Sets the increment label but no icon, so code that fills these rows can't rely on an icon being
// there.
inline PropertyItem& PropertyRow(RectTransform& parent) {
    RectTransform& cell = Rect("PropertyItem", parent, {0, 0}, {380, 40});
    auto& item = cell.gameObject().AddComponent<PropertyItem>();
    item.title = &Label("Title", cell, {-100, 0}, {180, 36}, 22);
    item.value = &Label("Value", cell, {70, 0}, {100, 36}, 22);
    item.incr = &Label("Incr", cell, {150, 0}, {80, 36}, 22);
    item.incr->SetColor({0.3f, 0.85f, 0.4f, 1.0f});
    return item;
}

// The caller picks the frame, but the cell size must stay that of PropertyRow. In a frame 200
// high, four rows take 4 * 40 + 3 * 4 = 172, and a fifth would need 216.
inline ui::GridLayoutGroup& PropertyGrid(const std::string& name, RectTransform& parent,
                                         RectTransform& templates, Vector2 at, Vector2 size) {
    RectTransform& rect = Rect(name, parent, at, size);
    auto& grid = rect.gameObject().AddComponent<ui::GridLayoutGroup>();
    grid.SetCellSize({380, 40});
    grid.SetSpacing({0, 4});
    grid.itemTemplate = &PropertyRow(templates);
    return grid;
}

// A part cell with its count.
inline GunPartTemplate& CountedPartCell(RectTransform& templates) {
    // The cell comes from GunPartCell, and the count is added as one more child of it, so changes
    // to the basic cell carry over.
    GunPartTemplate& cell = GunPartCell(templates);
    cell.count = &Label("Count", RectOf(cell), {40, 45}, {60, 24}, 18);
    return cell;
}

// Used by both the fitting and the upgrade screen. Three slots with two gaps take 3 * 120 + 2 * 10
// = 380 of the 400 units; a fourth would need 510.
inline ui::GridLayoutGroup& PartSlotGrid(RectTransform& parent, RectTransform& templates, Vector2 at) {
    RectTransform& rect = Rect("Slots", parent, at, {400, 150});
    auto& grid = rect.gameObject().AddComponent<ui::GridLayoutGroup>();
    grid.SetCellSize({120, 140});
    grid.SetSpacing({10, 10});
    grid.itemTemplate = &CountedPartCell(templates);
    return grid;
}

// Works for any item type that has icon, partName, level, count and selected fields of fitting
// types; a type lacking one fails to compile. The name is passed in because it can't be derived
// from the type.
template <class Item>
Item& PartItemCell(RectTransform& parent, const std::string& name) {
    RectTransform& cell = Panel(name, parent, {0, 0}, {150, 180}, {0.22f, 0.27f, 0.38f, 1.0f});
    auto& item = cell.gameObject().AddComponent<Item>();
    item.icon = &Icon("Icon", cell, {0, 25}, {100, 100}, {0.6f, 0.8f, 0.95f, 1.0f});
    item.partName = &Label("Name", cell, {0, -45}, {150, 24}, 18);
    item.level = &Label("Level", cell, {-40, 70}, {70, 22}, 16);
    item.count = &Label("Count", cell, {40, -70}, {70, 22}, 18);
    item.selected = &Panel("Selected", cell, {0, -88}, {150, 4}, {1.0f, 0.86f, 0.0f, 1.0f}).gameObject();
    return item;
}

// Keeps the 150 by 180 size of PartItemCell, so parts and fragments line up in the compose screen.
// The owned and remaining counts sit side by side, from -75 to -5 and from 5 to 75.
inline GunFragmentItem& FragmentCell(RectTransform& parent) {
    RectTransform& cell = Panel("GunFragmentItem", parent, {0, 0}, {150, 180}, {0.22f, 0.27f, 0.38f, 1.0f});
    auto& item = cell.gameObject().AddComponent<GunFragmentItem>();
    item.icon = &Icon("Icon", cell, {0, 25}, {90, 90}, {0.8f, 0.6f, 0.9f, 1.0f});
    item.fragmentName = &Label("Name", cell, {0, -45}, {150, 24}, 18);
    item.count = &Label("Count", cell, {-40, -70}, {70, 22}, 18);
    item.remainCount = &Label("Remain", cell, {40, -70}, {70, 22}, 18);
    item.selected = &Panel("Selected", cell, {0, -88}, {150, 4}, {1.0f, 0.86f, 0.0f, 1.0f}).gameObject();
    item.tipCanCompose = &Tag("CanCompose", cell, {-45, 70}, "", {0.3f, 0.8f, 0.4f, 1.0f});
    item.tipComposed = &Tag("Composed", cell, {45, 70}, "", {0.3f, 0.6f, 0.9f, 1.0f});
    return item;
}

// The component sits on the outer rectangle and the layout on the inner one, so the cost copies
// are arranged under Root. Two costs with a gap take 370 of the 400 units; a third would need 560.
inline CostItemGroup& CostRow(const std::string& name, RectTransform& parent, RectTransform& templates,
                              Vector2 at) {
    RectTransform& rect = Rect(name, parent, at, {400, 60});
    RectTransform& row = Rect("Root", rect, {0, 0}, {400, 60});
    row.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>().SetSpacing(10);
    auto& group = rect.gameObject().AddComponent<CostItemGroup>();
    group.root = &row.transform();
    RectTransform& cell = Rect("CostItem", templates, {0, 0}, {180, 50});
    auto& cost = cell.gameObject().AddComponent<CostItem>();
    cost.icon = &Icon("Icon", cell, {-60, 0}, {44, 44}, {0.95f, 0.8f, 0.3f, 1.0f});
    cost.text = &Label("Text", cell, {30, 0}, {120, 44}, 24);
    group.itemTemplate = &cost;
    return group;
}

// The weapon and its slots are on the left, the tabs and the list of kinds on the right, with the
// picked part below the list.
inline GunPartView& GunPartScreen(RectTransform& canvas) {
    RectTransform& root = ScreenRoot("GunPartView", canvas);
    auto& view = root.gameObject().AddComponent<GunPartView>();
    RectTransform& templates = Templates(root);
    Label("Title", root, {-450, 350}, {400, 50}, 40, "GUN_PART_INSTALLED_INFO_TITLE");
    view.weaponModel =
        &Rect("Weapon", root, {-350, 120}, {600, 360}).gameObject().AddComponent<UIWeaponTransfer>();
    view.equipParts = &PartSlotGrid(root, templates, {-350, -160});
    view.menuHolder = &PartTypeTabs(root, templates, {330, 330});
    view.composedPartsGroup =
        &ScrollList("Kinds", root, {330, 80}, {640, 380}, {120, 140}, 4, CountedPartCell(templates));
    // Centred on the same point as the list of kinds, so it reads as the list's empty state and
    // should be hidden once there are parts.
    view.noPartsHint = &Label("NoParts", root, {330, 80}, {600, 50}, 28, "GUN_PART_EMPTY").gameObject();
    RectTransform& picked = Panel("Picked", root, {330, -260}, {640, 240}, {0.08f, 0.1f, 0.16f, 1.0f});
    view.partPropertyPanelObj = &picked.gameObject();
    view.item = &PartItemCell<GunPartSelectedItem>(picked, "Selected");
    // PartItemCell builds at the centre, where it would run into the properties. Moved left it
    // covers -295 to -145, clear of the grid that starts at -90.
    RectOf(*view.item).SetAnchoredPosition({-220, 0});
    view.composedPartPropertyGroup = &PropertyGrid("PartProperties", picked, templates, {100, 0}, {380, 200});
    Label("Install", root, {330, -370}, {300, 40}, 28, "GUN_PART_INSTALLED");
    return view;
}

inline GunPartUpgradeView& GunPartUpgradeScreen(RectTransform& canvas) {
    RectTransform& root = ScreenRoot("GunPartUpgradeView", canvas);
    auto& view = root.gameObject().AddComponent<GunPartUpgradeView>();
    RectTransform& templates = Templates(root);
    Label("Title", root, {-450, 350}, {400, 50}, 40, "GUN_PART_DEVELOP");
    view.weaponModel =
        &Rect("Weapon", root, {-350, 120}, {600, 360}).gameObject().AddComponent<UIWeaponTransfer>();
    view.partsSlotGroup = &PartSlotGrid(root, templates, {-350, -160});
    view.curOwnGunFrementCount = &Label("OwnExp", root, {-350, -300}, {300, 40}, 26);
    RectTransform& details = Panel("Details", root, {330, 0}, {640, 700}, {0.08f, 0.1f, 0.16f, 1.0f});
    view.partPropertyObj = &details.gameObject();
    view.selectedPartTemplete = &PartItemCell<GunPartSelectedItem>(details, "Selected");
    RectOf(*view.selectedPartTemplete).SetAnchoredPosition({-220, 220});
    view.levelFrom = &Label("LevelFrom", details, {20, 260}, {150, 40}, 30);
    view.arrow = &Icon("Arrow", details, {120, 260}, {50, 24}, {0.9f, 0.9f, 0.9f, 1.0f});
    view.levelTo = &Label("LevelTo", details, {200, 260}, {100, 40}, 30);
    // Lies across the from, arrow and to widgets, covering -30 to 270, so it is shown in place of
    // them at the top level.
    view.levelMax = &Label("LevelMax", details, {120, 260}, {300, 40}, 30, "GENRAL_LEVEL_MAX");
    view.partPropertyGroup = &PropertyGrid("PartProperties", details, templates, {100, 100}, {380, 120});
    view.gunProperty =
        &Rect("GunProperty", details, {0, -60}, {600, 160}).gameObject().AddComponent<PropertyPanel>();
    // The grid is parented to the property panel itself, so hiding the panel hides its rows. No
    // other field of the panel is set here.
    view.gunProperty->normalProperties =
        &PropertyGrid("Normal", RectOf(*view.gunProperty), templates, {0, 0}, {600, 160});
    // The two cost rows are 60 high and 60 apart, so they touch at -220, and the lower one ends at
    // -280 where the buttons begin. A taller row would cover its neighbour.
    view.upgradeCost = &CostRow("UpgradeCost", details, templates, {0, -190});
    view.decomposeCost = &CostRow("TakeOffCost", details, templates, {0, -250});
    RectTransform& upgrade = Panel("BtnUpgrade", details, {150, -310}, {220, 60}, {0.25f, 0.6f, 0.35f, 1.0f});
    Label("Text", upgrade, {0, 0}, {220, 60}, 24, "GENRAL_UPGRADE");
    view.upgradeButton = &upgrade.gameObject();
    RectTransform& max = Panel("BtnMax", details, {150, -310}, {220, 60}, {0.4f, 0.4f, 0.4f, 1.0f});
    Label("Text", max, {0, 0}, {220, 60}, 24, "GENRAL_LEVEL_MAX");
    // Occupies the same place as the upgrade button, so one of the two should be active. The
    // take-off button beside them is not stored in the view.
    view.maxButton = &max.gameObject();
    RectTransform& takeOff = Panel("BtnTakeOff", details, {-150, -310}, {220, 60}, {0.7f, 0.3f, 0.25f, 1.0f});
    Label("Text", takeOff, {0, 0}, {220, 60}, 24, "GUN_PART_DISBOARD_WARNING_TITLE");
    return view;
}

inline GunPartComposeView& GunPartComposeScreen(RectTransform& canvas) {
    RectTransform& root = ScreenRoot("GunPartComposeView", canvas);
    auto& view = root.gameObject().AddComponent<GunPartComposeView>();
    RectTransform& templates = Templates(root);
    // Despite its name, this field holds the tab menu.
    view.instantiate = &PartTypeTabs(root, templates, {-250, 350});
    RectTransform& lists = Rect("Lists", root, {-250, -40}, {860, 680});
    // The common parent of the part and fragment grids, so a layout pass or a move on it affects
    // both.
    view.verticalTrans = &lists;
    RectTransform& partsRect = Rect("Parts", lists, {0, 160}, {860, 200});
    auto& parts = partsRect.gameObject().AddComponent<ui::GridLayoutGroup>();
    // Five cells with four gaps take 5 * 150 + 4 * 10 = 790 of the 860 units; a sixth would need
    // 950. The fragment grid uses the same numbers to keep the columns aligned.
    parts.SetCellSize({150, 180});
    parts.SetSpacing({10, 10});
    parts.itemTemplate = &PartItemCell<GunPartItem>(templates, "GunPartItem");
    view.partsGroup = &parts;
    RectTransform& fragmentsRect = Rect("Fragments", lists, {0, -120}, {860, 380});
    auto& fragments = fragmentsRect.gameObject().AddComponent<ui::GridLayoutGroup>();
    fragments.SetCellSize({150, 180});
    fragments.SetSpacing({10, 10});
    fragments.itemTemplate = &FragmentCell(templates);
    view.fragmentGroup = &fragments;

    RectTransform& panelRect = Panel("ComposePanel", root, {450, 60}, {440, 560}, {0.08f, 0.1f, 0.16f, 1.0f});
    auto& panel = panelRect.gameObject().AddComponent<GunPartComposePanel>();
    panel.commonName = &Label("Name", panelRect, {0, 240}, {400, 40}, 30);
    panel.icon = &Icon("Icon", panelRect, {0, 140}, {140, 140}, {0.6f, 0.8f, 0.95f, 1.0f});
    panel.fragmentIcon = &Icon("FragmentIcon", panelRect, {60, 100}, {40, 40}, {0.8f, 0.6f, 0.9f, 1.0f});
    panel.canCompose = &Tag("CanCompose", panelRect, {-150, 240}, "", {0.3f, 0.8f, 0.4f, 1.0f});
    // Shares its position with canCompose, being the opposite answer. The composed tag has a
    // corner of its own and can appear next to either.
    panel.cantCompose = &Tag("CantCompose", panelRect, {-150, 240}, "", {0.7f, 0.3f, 0.25f, 1.0f});
    panel.composed = &Tag("Composed", panelRect, {150, 240}, "", {0.3f, 0.6f, 0.9f, 1.0f});
    panel.costNum = &Label("CostNum", panelRect, {0, 40}, {400, 30}, 22);
    // Drawn at the same spot as costNum, so the panel should show one of the two numbers at a
    // time.
    panel.count = &Label("Count", panelRect, {0, 40}, {400, 30}, 22);
    panel.propertyGroup = &PropertyGrid("Properties", panelRect, templates, {0, -60}, {380, 140});
    RectTransform& gunsRect = Rect("Guns", panelRect, {0, -200}, {420, 120});
    auto& guns = gunsRect.gameObject().AddComponent<ui::GridLayoutGroup>();
    // Two cells of 200 fit into the 420 units side by side, and two rows of 50 into the 120 units
    // of height.
    guns.SetCellSize({200, 50});
    RectTransform& gunCell =
        Panel("GunPartEquipGunItem", templates, {0, 0}, {200, 50}, {0.22f, 0.27f, 0.38f, 1.0f});
    auto& gunItem = gunCell.gameObject().AddComponent<GunPartEquipGunItem>();
    gunItem.qualityBg = &Icon("Quality", gunCell, {-75, 0}, {46, 46}, {0.3f, 0.45f, 0.7f, 1.0f});
    gunItem.icon = &Icon("Icon", gunCell, {-75, 0}, {40, 40}, {0.8f, 0.8f, 0.85f, 1.0f});
    gunItem.gunName = &Label("Name", gunCell, {30, 0}, {140, 40}, 20);
    guns.itemTemplate = &gunItem;
    panel.equipGunsGroup = &guns;
    // Centred where the gun grid is, for a part that no gun can take; it has to be hidden when the
    // grid has cells.
    panel.noHint = &Label("NoGun", panelRect, {0, -200}, {400, 30}, 20, "GUN_PART_EMPTY").gameObject();
    view.composePanel = &panel;

    // The cost, the composed mark and the exchange button are children of the root, so hiding the
    // compose panel doesn't hide them.
    view.cost = &CostRow("Cost", root, templates, {450, -260});
    view.composed = &Tag("ComposedMark", root, {600, -320}, "", {0.3f, 0.6f, 0.9f, 1.0f});
    view.exchangeButton =
        &Panel("BtnExchange", root, {300, -330}, {200, 60}, {0.55f, 0.4f, 0.2f, 1.0f}).gameObject();
    view.totalExpCount = &Label("TotalExp", root, {450, 350}, {300, 40}, 26);

    RectTransform& boxRect = Panel("BoxDecompose", root, {0, 0}, {500, 300}, {0.1f, 0.12f, 0.2f, 1.0f});
    view.boxDecompose = &boxRect.gameObject().AddComponent<MessageBoxDecompose>();
    view.boxDecompose->count = &Label("Count", boxRect, {0, 0}, {200, 50}, 36);
    // Both decompose boxes lie over the middle of the screen, so they stay inactive until one is
    // called up.
    boxRect.gameObject().SetActive(false);
    RectTransform& allRect = Panel("BoxDecomposeAll", root, {0, 0}, {700, 460}, {0.1f, 0.12f, 0.2f, 1.0f});
    auto& all = allRect.gameObject().AddComponent<MessageBoxDecomposeAll>();
    RectTransform& remainRect = Rect("Remain", allRect, {0, 40}, {660, 300});
    auto& remain = remainRect.gameObject().AddComponent<ui::GridLayoutGroup>();
    remain.SetCellSize({150, 180});
    // A second fragment template, separate from the one of the main grid, so changes made to one
    // at run time don't reach the other. Four cells take 600 of the 660 units.
    remain.itemTemplate = &FragmentCell(templates);
    all.remainfragmentsGroup = &remain;
    all.gainCount = &Label("Gain", allRect, {0, -180}, {300, 40}, 28);
    view.decomposeAll = &all;
    allRect.gameObject().SetActive(false);
    return view;
}

}  // namespace kestrow::hall::testing
