/*
 * Builds the upgrade, stage-up, gun, storage and sundry screens as object trees under a given
 * canvas and connects each view component to the children it drives. Small helpers make a child
 * and set its place, size and look; cell builders make a row, which goes under an inactive holder
 * and is handed to a list or grid as the object to copy. A screen builder makes its root, adds the
 * view and the holder, then stores pointers to the children in the view's fields. The result
 * carries no game data: the caller supplies that through the view afterwards.
 */
#pragma once
// The arsenal's screens put together in code as their templates lay them out: the gallery draws
// them, the benchmarks run them, and the gallery writes the sample templates from them.

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "hall/arsenal/GunModule.h"
#include "hall/arsenal/GunStageUpModule.h"
#include "hall/arsenal/GunUpgradeModule.h"
#include "hall/arsenal/StorageGunPanel.h"
#include "hall/arsenal/StorageModule.h"
#include "hall/arsenal/SundryModule.h"
#include "ui/Controls.h"
#include "ui/UIImage.h"
#include "ui/layouts/GridLayoutGroup.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace kestrow::hall::testing {

using engine::Vector2;
using engine::ui::RectTransform;

// The anchors and pivot stay as RectTransform::Create leaves them, and `at` is measured against
// those; ScrollList sets both itself for its content.
inline RectTransform& Rect(const std::string& name, RectTransform& parent, Vector2 at, Vector2 size) {
    RectTransform& rect = RectTransform::Create(name, &parent);
    rect.SetAnchoredPosition(at);
    rect.SetSizeDelta(size);
    return rect;
}

// Returns the rect and not the image, because callers go on to hang children or components on it.
// The graphic is the plain engine::ui::Image, whereas Icon adds the kit's own ui::Image and
// returns that, for the icon fields of views and items.
inline RectTransform& Panel(const std::string& name, RectTransform& parent, Vector2 at, Vector2 size,
                            engine::Color color) {
    RectTransform& rect = Rect(name, parent, at, size);
    rect.gameObject().AddComponent<engine::ui::Image>().SetColor(color);
    return rect;
}

// The text is stored as given, with no lookup here. Labels that a view fills keep the empty
// default; fixed captions pass theirs.
inline engine::ui::Text& Label(const std::string& name, RectTransform& parent, Vector2 at, Vector2 size,
                               int fontSize = 28, const std::string& text = "") {
    auto& label = Rect(name, parent, at, size).gameObject().AddComponent<engine::ui::Text>();
    label.SetFontSize(fontSize);
    label.SetText(text);
    return label;
}

inline ui::Image& Icon(const std::string& name, RectTransform& parent, Vector2 at, Vector2 size,
                       engine::Color color) {
    auto& image = Rect(name, parent, at, size).gameObject().AddComponent<ui::Image>();
    image.SetColor(color);
    return image;
}

// The tag is switched off once it is built, so a new cell or menu shows none until its owner turns
// it on. The GameObject is returned because its owner switches the tag as a whole, box and text
// together.
inline engine::GameObject& Tag(const std::string& name, RectTransform& parent, Vector2 at,
                               const std::string& text, engine::Color color) {
    RectTransform& rect = Panel(name, parent, at, {60, 30}, color);
    Label("Text", rect, {0, 0}, {60, 30}, 18, text);
    rect.gameObject().SetActive(false);
    return rect.gameObject();
}

// A screen's root filling its canvas, with a background.
inline RectTransform& ScreenRoot(const std::string& name, RectTransform& canvas) {
    // The positions in the screen builders are laid out against this fixed size, so changing it
    // means moving the children too.
    RectTransform& root = Panel(name, canvas, {0, 0}, {1400, 800}, {0.12f, 0.16f, 0.24f, 1.0f});
    return root;
}

// A scroll view whose content carries a list of copies of `cell`.
inline ui::ListLayoutGroup& ScrollList(const std::string& name, RectTransform& parent, Vector2 at,
                                       Vector2 size, Vector2 cellSize, int columns, engine::Component& cell) {
    RectTransform& view = Panel(name, parent, at, size, {0.08f, 0.1f, 0.16f, 1.0f});
    auto& scroll = view.gameObject().AddComponent<engine::ui::ScrollRect>();
    RectTransform& content = Rect("Content", view, {0, 0}, size);
    // Anchors and pivot at {0, 1} pin the content's top left corner to that of the view, so rows
    // start there and run downwards. The position is set again afterwards because it is measured
    // from the anchors.
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({0, 1});
    content.SetPivot({0, 1});
    content.SetAnchoredPosition({0, 0});
    scroll.SetContent(&content);
    scroll.horizontal = false;
    auto& list = content.gameObject().AddComponent<ui::ListLayoutGroup>();
    list.SetCellSize(cellSize);
    list.SetSpacing({10, 10});
    // The columns and their gaps of 10 have to fit the width: the upgrade screen's 4 cards of 150
    // take 4 * 150 + 3 * 10 = 630 of 700, the sundry list's 5 cells of 160 take 840 of 860. The
    // cell size repeats the one the cell's builder gave its panel, so change both together.
    list.SetConstraintCount(columns);
    list.SetObjectTemplate(&cell);
    return list;
}

// Where a screen keeps the rows its lists copy; never shown.
inline RectTransform& Templates(RectTransform& root) {
    RectTransform& holder = Rect("Templates", root, {0, 0}, {0, 0});
    // The holder is switched off and not the cells in it, so a copy placed under an active list
    // does not start out switched off itself.
    holder.gameObject().SetActive(false);
    return holder;
}

inline GunExpCardItem& ExpCardCell(RectTransform& parent) {
    RectTransform& cell = Panel("GunExpCardItem", parent, {0, 0}, {150, 190}, {0.22f, 0.27f, 0.38f, 1.0f});
    auto& item = cell.gameObject().AddComponent<GunExpCardItem>();
    item.qualityBg = &Icon("Quality", cell, {0, 25}, {120, 120}, {0.3f, 0.45f, 0.7f, 1.0f});
    item.icon = &Icon("Icon", cell, {0, 25}, {90, 90}, {0.95f, 0.8f, 0.3f, 1.0f});
    item.amount = &Label("Amount", cell, {0, -55}, {140, 30}, 24);
    item.expLowPromoteValue = &Label("ExpLow", cell, {0, -80}, {140, 24}, 18);
    // The mask covers the full 150 by 190 cell in black at 0.55 alpha, so the card stays visible
    // through it. Touch below has the same size but no graphic.
    item.maskObj = &Panel("Mask", cell, {0, 0}, {150, 190}, {0, 0, 0, 0.55f}).gameObject();
    item.colider = &Rect("Touch", cell, {0, 0}, {150, 190}).gameObject();
    return item;
}

inline GunUpgradeView& GunUpgradeScreen(RectTransform& canvas) {
    RectTransform& root = ScreenRoot("GunUpgradeView", canvas);
    auto& view = root.gameObject().AddComponent<GunUpgradeView>();
    RectTransform& templates = Templates(root);
    view.gunExpGroup =
        &ScrollList("Cards", root, {300, -120}, {700, 420}, {150, 190}, 4, ExpCardCell(templates));
    Label("Title", root, {-300, 340}, {500, 50}, 40, "GENRAL_UPGRADE");
    view.curLevel = &Label("CurLevel", root, {-450, 250}, {200, 50}, 36);
    view.arrow = &Icon("Arrow", root, {-320, 250}, {60, 30}, {0.9f, 0.9f, 0.9f, 1.0f});
    view.nextLevel = &Label("NextLevel", root, {-200, 250}, {200, 50}, 36);
    // This text shares the arrow's spot at {-320, 250}, between the two level labels, so the view
    // has to show either the levels with their arrow or this, not both.
    view.levelMaxTag = &Label("LevelMax", root, {-320, 250}, {300, 50}, 36, "GENRAL_LEVEL_MAX");
    RectTransform& bar = Panel("ExpBar", root, {300, 180}, {700, 30}, {0.2f, 0.2f, 0.2f, 1.0f});
    auto& fill = Rect("Fill", bar, {0, 0}, {700, 30}).gameObject().AddComponent<engine::ui::Image>();
    fill.SetColor({0.3f, 0.8f, 0.4f, 1.0f});
    // The slider sits on the bar but targets Fill, the green child of the same 700 by 30 size,
    // which keeps the grey background apart from the part that shows progress.
    auto& slider = bar.gameObject().AddComponent<ui::SimpleSlider>();
    slider.targetGraphic = &fill;
    view.expSlider = &slider;
    view.expNum = &Label("ExpNum", root, {300, 230}, {400, 40}, 26);
    view.upgradeObj = &Label("Hint", root, {300, -360}, {700, 40}, 24, "GENRAL_GUN_USE_UPGRADE").gameObject();
    return view;
}

// Quality and Icon lie on the same spot, {-95, 0}, as EmptyBg and EmptyIcon, so the item has to
// hide one pair when it shows the other. The same row serves the chosen guns and the list to pick
// from.
inline GunStageUpCostGunItem& StageUpGunCell(RectTransform& parent) {
    RectTransform& cell =
        Panel("GunStageUpCostGunItem", parent, {0, 0}, {300, 110}, {0.22f, 0.27f, 0.38f, 1.0f});
    auto& item = cell.gameObject().AddComponent<GunStageUpCostGunItem>();
    item.qualityBg = &Icon("Quality", cell, {-95, 0}, {100, 100}, {0.3f, 0.45f, 0.7f, 1.0f});
    item.icon = &Icon("Icon", cell, {-95, 0}, {80, 80}, {0.8f, 0.8f, 0.85f, 1.0f});
    item.nameText = &Label("Name", cell, {50, 25}, {190, 30}, 24);
    item.levelText = &Label("Level", cell, {50, -20}, {190, 30}, 22);
    item.qualityBgDefualt = &Icon("EmptyBg", cell, {-95, 0}, {100, 100}, {0.15f, 0.15f, 0.2f, 1.0f});
    item.iconDefault = &Icon("EmptyIcon", cell, {-95, 0}, {40, 40}, {0.5f, 0.5f, 0.5f, 1.0f});
    item.selectedObj = &Panel("Selected", cell, {0, -52}, {300, 6}, {1.0f, 0.86f, 0.0f, 1.0f}).gameObject();
    return item;
}

inline GunStageUpView& GunStageUpScreen(RectTransform& canvas) {
    RectTransform& root = ScreenRoot("GunStageUpView", canvas);
    auto& view = root.gameObject().AddComponent<GunStageUpView>();
    RectTransform& templates = Templates(root);
    Label("Title", root, {-300, 340}, {500, 50}, 40, "GUN_STAGE_UP");
    RectTransform& normal = Rect("Normal", root, {-350, 150}, {600, 200});
    view.normalStageObj = &normal.gameObject();
    Label("MaxLevelName", normal, {-150, 60}, {300, 40}, 24, "GENRAL_MAX_LEVEL");
    view.maxLevelFrom = &Label("MaxLevelFrom", normal, {50, 60}, {150, 40}, 28);
    view.maxLevelTo = &Label("MaxLevelTo", normal, {200, 60}, {150, 40}, 28);
    Label("CarryingName", normal, {-150, 0}, {300, 40}, 24, "GENRAL_LEVEL");
    view.carryingLevelFrom = &Label("CarryingFrom", normal, {50, 0}, {150, 40}, 28);
    view.carryingLevelTo = &Label("CarryingTo", normal, {200, 0}, {150, 40}, 28);
    // Sits on the same spot as the Normal group, so one of the two has to be hidden while the
    // other shows.
    view.maxStageObj = &Label("StageMax", root, {-350, 150}, {600, 60}, 36, "GENRAL_LEVEL_MAX").gameObject();
    // Two cells across take 2 * 300 + 10 = 610 of 620 and two down take 2 * 110 + 10 = 230 of 240,
    // so there is room for four guns.
    RectTransform& chosen = Rect("Chosen", root, {-350, -150}, {620, 240});
    auto& grid = chosen.gameObject().AddComponent<ui::GridLayoutGroup>();
    grid.SetCellSize({300, 110});
    grid.SetSpacing({10, 10});
    // The grid and the list below each get a row from a separate call, so the holder ends up with
    // two objects named GunStageUpCostGunItem. Reach them through the pointers, not by name.
    grid.itemTemplate = &StageUpGunCell(templates);
    view.selectedGunsGroup = &grid;
    RectTransform& guns = Rect("Guns", root, {350, -40}, {640, 600});
    view.gunsObj = &guns.gameObject();
    view.gunsGroup = &ScrollList("List", guns, {0, 0}, {640, 600}, {300, 110}, 2, StageUpGunCell(templates));
    view.noGunHint = &Label("NoGun", root, {350, -40}, {600, 50}, 28, "GENRAL_EMPTY").gameObject();
    return view;
}

// The New and Up tags come switched off from Tag, but the Selected bar and the Carrier icon start
// switched on, so GunItem has to set those for a row it fills.
inline GunItem& GunListCell(RectTransform& parent) {
    RectTransform& cell = Panel("GunItem", parent, {0, 0}, {300, 110}, {0.22f, 0.27f, 0.38f, 1.0f});
    auto& item = cell.gameObject().AddComponent<GunItem>();
    item.qualityMask = &Icon("Quality", cell, {-95, 0}, {100, 100}, {0.3f, 0.45f, 0.7f, 1.0f});
    item.gunImage = &Icon("Image", cell, {-95, 0}, {80, 80}, {0.8f, 0.8f, 0.85f, 1.0f});
    item.gunNameText = &Label("Name", cell, {50, 25}, {190, 30}, 24);
    item.weaponLevelNumberText = &Label("Level", cell, {50, -20}, {190, 30}, 22);
    item.equipedImage = &Icon("Carrier", cell, {125, 35}, {36, 36}, {0.9f, 0.6f, 0.3f, 1.0f});
    item.selectImage = &Panel("Selected", cell, {0, -52}, {300, 6}, {1.0f, 0.86f, 0.0f, 1.0f}).gameObject();
    item.tagNew = &Tag("New", cell, {-120, 40}, "", {0.9f, 0.3f, 0.3f, 1.0f});
    item.tagUp = &Tag("Up", cell, {-120, -40}, "", {0.3f, 0.8f, 0.4f, 1.0f});
    return item;
}

inline GunPartTemplate& GunPartCell(RectTransform& parent) {
    RectTransform& cell = Panel("GunPartTemplate", parent, {0, 0}, {120, 140}, {0.22f, 0.27f, 0.38f, 1.0f});
    auto& item = cell.gameObject().AddComponent<GunPartTemplate>();
    item.qualityBgDefault = &Icon("Bg", cell, {0, 15}, {100, 100}, {0.15f, 0.15f, 0.2f, 1.0f});
    // The small Empty image and the larger Icon share a centre at {0, 15}, so a slot is meant to
    // show one or the other.
    item.iconDefault = &Icon("Empty", cell, {0, 15}, {40, 40}, {0.5f, 0.5f, 0.5f, 1.0f});
    item.icon = &Icon("Icon", cell, {0, 15}, {80, 80}, {0.6f, 0.8f, 0.95f, 1.0f});
    item.partName = &Label("Name", cell, {0, -45}, {120, 24}, 18);
    item.level = &Label("Level", cell, {0, -65}, {120, 20}, 16);
    item.selected = &Panel("Selected", cell, {0, -68}, {120, 4}, {1.0f, 0.86f, 0.0f, 1.0f}).gameObject();
    return item;
}

// The entries lie on top of one another at {0, 0} with equal size, so one should show at a time.
// Their order in gameObjects is the order of the labels, and code that picks an entry by number
// depends on it: reordering the labels in GunScreen changes which entry a number stands for.
inline ui::RadioObjects& Radio(const std::string& name, RectTransform& parent, Vector2 at,
                               std::initializer_list<const char*> labels) {
    RectTransform& rect = Rect(name, parent, at, {220, 60});
    auto& radio = rect.gameObject().AddComponent<ui::RadioObjects>();
    // Drops whatever the component starts with, so that the first label becomes entry 0.
    radio.gameObjects.clear();
    for (const char* label : labels) {
        RectTransform& entry = Panel(label, rect, {0, 0}, {220, 60}, {0.25f, 0.45f, 0.75f, 1.0f});
        Label("Text", entry, {0, 0}, {220, 60}, 24, label);
        radio.gameObjects.emplace_back(&entry.gameObject());
    }
    return radio;
}

inline GunView& GunScreen(RectTransform& canvas) {
    RectTransform& root = ScreenRoot("GunView", canvas);
    auto& view = root.gameObject().AddComponent<GunView>();
    RectTransform& templates = Templates(root);
    view.gunsGroup =
        &ScrollList("Guns", root, {-520, -40}, {320, 680}, {300, 110}, 1, GunListCell(templates));
    view.powerText = &Label("Power", root, {0, 330}, {300, 50}, 36);
    view.carryingLevelText = &Label("Carrying", root, {0, 280}, {300, 36}, 24);
    // Lies exactly over the Carrying label and differs in its red colour, so the view has to show
    // one of the two and hide the other.
    view.cantCarryingLevelText = &Label("CarryingShort", root, {0, 280}, {300, 36}, 24);
    view.cantCarryingLevelText->SetColor({0.95f, 0.35f, 0.3f, 1.0f});
    // Three cells take 3 * 120 + 2 * 10 = 380 of the 400, and the height of 150 holds one row of
    // 140; a fourth slot would need a wider rect.
    RectTransform& parts = Rect("Parts", root, {0, -200}, {400, 150});
    auto& partGrid = parts.gameObject().AddComponent<ui::GridLayoutGroup>();
    partGrid.SetCellSize({120, 140});
    partGrid.SetSpacing({10, 10});
    partGrid.itemTemplate = &GunPartCell(templates);
    view.gunParts = &partGrid;
    view.nonSkillHint = &Label("NoSkill", root, {420, 150}, {400, 40}, 24, "GUN_NO_SKILL").gameObject();
    view.upgradeRadio = &Radio("Upgrade", root, {300, -340}, {"GUN_STAGE_UP", "GENRAL_UPGRADE"});
    view.decomposeRadio = &Radio("Decompose", root, {60, -340}, {"GENRAL_EQUIPED", "GENRAL_DECOMPOSE"});
    view.equipRadio = &Radio("Equip", root, {540, -340},
                             {"GUN_EQUIP_LOCKED", "GENRAL_EQUIP", "GENRAL_EQUIPED", "GENRAL_NONE"});
    return view;
}

inline StorageGunItem& StorageGunCell(RectTransform& parent) {
    RectTransform& cell = Panel("StorageGunItem", parent, {0, 0}, {230, 170}, {0.22f, 0.27f, 0.38f, 1.0f});
    auto& item = cell.gameObject().AddComponent<StorageGunItem>();
    item.qualityBg = &Icon("Quality", cell, {0, 20}, {210, 100}, {0.3f, 0.45f, 0.7f, 1.0f});
    item.image = &Icon("Image", cell, {0, 20}, {180, 80}, {0.8f, 0.8f, 0.85f, 1.0f});
    item.title = &Label("Title", cell, {0, 60}, {220, 30}, 22);
    item.level = &Label("Level", cell, {-60, -50}, {100, 30}, 20);
    item.power = &Label("Power", cell, {60, -50}, {100, 30}, 20);
    item.durability = &Label("Durability", cell, {0, -75}, {220, 24}, 18);
    item.equipProfessionIcon = &Icon("Carrier", cell, {90, 60}, {36, 36}, {0.9f, 0.6f, 0.3f, 1.0f});
    item.selectedTag = &Panel("Selected", cell, {0, -84}, {230, 6}, {1.0f, 0.86f, 0.0f, 1.0f}).gameObject();
    item.tagNew = &Tag("New", cell, {-80, 60}, "", {0.9f, 0.3f, 0.3f, 1.0f});
    item.tagUp = &Tag("Up", cell, {-80, 25}, "", {0.3f, 0.8f, 0.4f, 1.0f});
    return item;
}

// The storage screen's chip, material and sundry panels and the sundry screen's list share this
// row. Its 160 by 200 size is repeated as the cell size in those ScrollList calls, so a new size
// has to go into them as well.
inline MaterialAndSundryItem& GoodsCell(RectTransform& parent) {
    RectTransform& cell =
        Panel("MaterialAndSundryItem", parent, {0, 0}, {160, 200}, {0.22f, 0.27f, 0.38f, 1.0f});
    auto& item = cell.gameObject().AddComponent<MaterialAndSundryItem>();
    item.qualityBg = &Icon("Quality", cell, {0, 25}, {130, 130}, {0.3f, 0.45f, 0.7f, 1.0f});
    item.icon = &Icon("Icon", cell, {0, 25}, {100, 100}, {0.95f, 0.8f, 0.3f, 1.0f});
    item.amount = &Label("Amount", cell, {0, -55}, {150, 30}, 24);
    item.itemName = &Label("Name", cell, {0, -85}, {160, 28}, 20);
    item.selectedTag = &Panel("Selected", cell, {0, -98}, {160, 6}, {1.0f, 0.86f, 0.0f, 1.0f}).gameObject();
    return item;
}

// P needs the fields itemGroup and noItemHint, as the material and sundry panels have.
// StorageAccessoryPanel calls its own itemsListLayout and noItemsHint, so StorageScreen builds
// that one by hand.
template <class P>
P& ItemPanel(const std::string& name, RectTransform& root, RectTransform& templates) {
    RectTransform& rect = Rect(name, root, {120, -40}, {1100, 640});
    auto& panel = rect.gameObject().AddComponent<P>();
    panel.itemGroup = &ScrollList("List", rect, {0, 0}, {1100, 640}, {160, 200}, 6, GoodsCell(templates));
    panel.noItemHint = &Label("NoItem", rect, {0, 0}, {600, 50}, 28, "GENRAL_EMPTY").gameObject();
    return panel;
}

inline StorageView& StorageScreen(RectTransform& canvas) {
    RectTransform& root = ScreenRoot("StorageView", canvas);
    auto& view = root.gameObject().AddComponent<StorageView>();
    RectTransform& templates = Templates(root);
    RectTransform& menu = Panel("Menu", root, {-590, 0}, {200, 800}, {0.08f, 0.1f, 0.16f, 1.0f});
    const char* tabs[] = {"GENRAL_GUN", "GENRAL_CHIP", "GENRAL_CHEST_PARTS", "GENRAL_MATERIAL",
                          "GENRAL_SUNDRY"};
    // The 5 has to match the number of captions in tabs. The tabs stand at y 300, 180, 60, -60 and
    // -180; the two tags below, at 330 and 210, are 30 above tabs 0 and 1, so they have to move
    // along with them.
    for (int i = 0; i < 5; ++i) {
        Label("Tab" + std::to_string(i), menu, {0, 300.0f - 120.0f * static_cast<float>(i)}, {180, 60}, 26,
              tabs[i]);
    }
    view.gunTagUp = &Tag("GunUp", menu, {70, 330}, "", {0.3f, 0.8f, 0.4f, 1.0f});
    view.accessoryTagUp = &Tag("ChipUp", menu, {70, 210}, "", {0.3f, 0.8f, 0.4f, 1.0f});

    RectTransform& gunRect = Rect("GunPanel", root, {120, -40}, {1100, 640});
    auto& guns = gunRect.gameObject().AddComponent<StorageGunPanel>();
    // The list is 40 shorter than its panel and sits 20 lower, which leaves a strip at the top for
    // the description.
    guns.gunListLayout =
        &ScrollList("List", gunRect, {0, -20}, {1100, 600}, {230, 170}, 4, StorageGunCell(templates));
    guns.noGunItemsHint = &Label("NoGun", gunRect, {0, 0}, {600, 50}, 28, "GENRAL_EMPTY").gameObject();
    guns.description = &Label("Description", gunRect, {0, 310}, {1000, 30}, 22);
    view.gunPanel = &guns;

    RectTransform& chipRect = Rect("AccessoryPanel", root, {120, -40}, {1100, 640});
    auto& chips = chipRect.gameObject().AddComponent<StorageAccessoryPanel>();
    chips.itemsListLayout =
        &ScrollList("List", chipRect, {0, 0}, {1100, 640}, {160, 200}, 6, GoodsCell(templates));
    chips.noItemsHint = &Label("NoChip", chipRect, {0, 0}, {600, 50}, 28, "GENRAL_EMPTY").gameObject();
    view.accessoryPanel = &chips;
    view.materialPanel = &ItemPanel<StorageMaterialPanel>("MaterialPanel", root, templates);
    view.sundryPanel = &ItemPanel<StorageSundryPanel>("SundryPanel", root, templates);
    // The four panels share one place and size, so showing two would pile them up. They are
    // switched off once built, and the view turns on the one for its content type.
    for (auto* rect : {&gunRect, &chipRect}) {
        rect->gameObject().SetActive(false);
    }
    view.materialPanel->gameObject().SetActive(false);
    view.sundryPanel->gameObject().SetActive(false);
    return view;
}

inline SundryView& SundryScreen(RectTransform& canvas) {
    RectTransform& root = ScreenRoot("SundryView", canvas);
    auto& view = root.gameObject().AddComponent<SundryView>();
    RectTransform& templates = Templates(root);
    view.title = &Label("Title", root, {-300, 340}, {500, 50}, 40, "GENRAL_SUNDRY");
    view.itemGroup = &ScrollList("List", root, {-250, -40}, {860, 640}, {160, 200}, 5, GoodsCell(templates));
    RectTransform& page = Panel("Page", root, {450, -40}, {420, 640}, {0.08f, 0.1f, 0.16f, 1.0f});
    // The title and description hang under this page, so the view can show or hide the details of
    // an item with one object.
    view.pageObj = &page.gameObject();
    view.contentTitle = &Label("ContentTitle", page, {0, 270}, {400, 40}, 30);
    view.description = &Label("Description", page, {0, 100}, {400, 200}, 22);
    view.noItemsHintObj = &Label("NoItems", root, {0, 0}, {600, 50}, 28, "GENRAL_EMPTY").gameObject();
    return view;
}

}  // namespace kestrow::hall::testing
