/*
 * Builds three complete screens from nested helper calls, where each helper makes a rectangle,
 * adds components to it and stores the addresses of the new child widgets in their fields. The
 * three functions that take a canvas are the entry points; the smaller ones build a cell, row or
 * panel and return its component so the caller can wire it in. Cells meant for copying mostly go
 * under a separate templates rectangle, and lists and grids get a pointer to them. The stored
 * pointers refer to objects in the screen's own tree, so they are good only while that tree
 * exists. Captions are text keys, and widgets that replace one another share a position.
 */
#pragma once
// The hero selection, profession skill and chip storage screens put together in code as their
// templates lay them out: the gallery draws them and writes the sample templates from them.

#include <string>

#include "hall/arsenal/ChipsStorageModule.h"
#include "hall/arsenal/HeroSelectionModule.h"
#include "hall/arsenal/ProfessionLockPanel.h"
#include "hall/arsenal/ProfessionSkillModule.h"
#include "tests/hall/arsenal/screens/ArsenalScreenBuilders.h"
#include "ui/widgets/PreparationGunItem.h"

namespace kestrow::hall::testing {

// Offsets here fit when read from the parent's centre: the icon spans -200 to -160, the title -150
// to 30 and the value 40 to 200, inside a row reaching from -210 to 210. The item's incr field is
// not set, so code that uses this row can't count on an increment label.
inline PropertyItem& HeroPropertyRow(const std::string& name, RectTransform& parent) {
    RectTransform& row = Panel(name, parent, {0, 0}, {420, 56}, {0.18f, 0.22f, 0.32f, 1.0f});
    auto& item = row.gameObject().AddComponent<PropertyItem>();
    item.icon = &Icon("Icon", row, {-180, 0}, {40, 40}, {0.6f, 0.8f, 0.95f, 1.0f});
    item.title = &Label("Title", row, {-60, 0}, {180, 40}, 22);
    item.value = &Label("Value", row, {120, 0}, {160, 40}, 22);
    return item;
}

// Serves both as a cost or gain cell and as the item picture in the chip details. The 100 unit
// quality plate is made before the 80 unit icon and shows as a 10 unit rim around it.
inline GoodsItem& HeroGoodsCell(const std::string& name, RectTransform& parent, Vector2 at) {
    RectTransform& cell = Panel(name, parent, at, {110, 110}, {0.22f, 0.27f, 0.38f, 1.0f});
    auto& item = cell.gameObject().AddComponent<GoodsItem>();
    item.qualityBg = &Icon("Quality", cell, {0, 0}, {100, 100}, {0.3f, 0.45f, 0.7f, 1.0f});
    item.icon = &Icon("Icon", cell, {0, 0}, {80, 80}, {0.95f, 0.8f, 0.3f, 1.0f});
    item.amountText = &Label("Amount", cell, {0, -40}, {100, 26}, 20);
    return item;
}

// Makes two things in two places: the scrolling list under the parent, and the cell it is filled
// from under the templates. The hero selection and skill screens both call it, so a change of
// layout here shows on both.
inline ProfessionSelectionGroup& HeroProfessionList(RectTransform& parent, RectTransform& templates,
                                                    Vector2 at) {
    RectTransform& view = Panel("ProfessionList", parent, at, {220, 700}, {0.08f, 0.1f, 0.16f, 1.0f});
    auto& scroll = view.gameObject().AddComponent<engine::ui::ScrollRect>();
    RectTransform& content = Rect("Content", view, {0, 0}, {220, 700});
    auto& layout = content.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    layout.SetSpacing(10);
    // The view keeps its place while the content rectangle is what scrolls, so the content must be
    // the same rectangle that receives the cells through professionSelectionItemRoot below.
    scroll.SetContent(&content);
    scroll.horizontal = false;
    auto& group = view.gameObject().AddComponent<ProfessionSelectionGroup>();
    group.professionSelectionItemRoot = &content.transform();
    group.scrollRect = &scroll;

    RectTransform& cell =
        Panel("ProfessionSelectionItem", templates, {0, 0}, {200, 110}, {0.22f, 0.27f, 0.38f, 1.0f});
    auto& item = cell.gameObject().AddComponent<ProfessionSelectionItem>();
    item.icon = &Icon("Icon", cell, {-55, 0}, {80, 80}, {0.7f, 0.6f, 0.9f, 1.0f});
    item.level = &Label("Level", cell, {45, 20}, {100, 30}, 22);
    item.levelMax = &Label("LevelTo", cell, {45, -20}, {100, 30}, 20);
    // This is the label's own object, not a wrapper around it, so switching it off also takes the
    // levelMax text away.
    item.levelToObj = &item.levelMax->gameObject();
    item.levelUpTag = &Tag("Up", cell, {80, 40}, "", {0.3f, 0.8f, 0.4f, 1.0f});
    // The entries stand for states by their position, so inserting or reordering one changes what
    // an index already in use shows.
    item.signRadio = &Radio("Sign", cell, {-80, -40}, {"", "GENRAL_LOCKED", "GENRAL_BATTLE"});
    item.selectRadio = &Radio("Select", cell, {0, -52}, {"", ""});
    group.profSelectionItemTemplate = &item;
    return group;
}

// One cell with two faces of the same size laid over each other, an empty one and a filled one.
// The radio on their common parent chooses between them, so a widget belongs under the face it
// should appear with.
inline HeroChipPanel& HeroChipCell(RectTransform& parent) {
    RectTransform& cell = Panel("HeroChipPanel", parent, {0, 0}, {150, 170}, {0.22f, 0.27f, 0.38f, 1.0f});
    auto& item = cell.gameObject().AddComponent<HeroChipPanel>();
    RectTransform& radio = Rect("State", cell, {0, 0}, {150, 170});
    auto& none = radio.gameObject().AddComponent<ui::RadioObjects>();
    RectTransform& empty = Rect("Empty", radio, {0, 0}, {150, 170});
    item.typeMark = &Icon("TypeMark", empty, {0, 15}, {60, 60}, {0.5f, 0.5f, 0.5f, 1.0f});
    Label("Hint", empty, {0, -55}, {150, 30}, 20, "GENRAL_EMPTY");
    RectTransform& filled = Rect("Filled", radio, {0, 0}, {150, 170});
    item.iconBg = &Icon("IconBg", filled, {0, 20}, {110, 110}, {0.3f, 0.45f, 0.7f, 1.0f});
    item.icon = &Icon("Icon", filled, {0, 20}, {90, 90}, {0.6f, 0.9f, 0.7f, 1.0f});
    item.typeIcon = &Icon("TypeIcon", filled, {-50, 60}, {30, 30}, {0.9f, 0.9f, 0.9f, 1.0f});
    item.suitName = &Label("Suit", filled, {0, -50}, {150, 26}, 18);
    item.count = &Label("Count", filled, {0, -72}, {150, 24}, 18);
    // Takes the very spot of the count label, {0, -72}, so the two are alternatives and would
    // print over each other if both were active.
    item.suitFullTips = &Label("SuitFull", filled, {0, -72}, {150, 24}, 18, "GENRAL_RIG_SUIT");
    item.tagUp = &Tag("Up", filled, {50, 60}, "", {0.3f, 0.8f, 0.4f, 1.0f});
    // Filled in last because both faces must exist first. The order sets the indices: 0 is the
    // empty face and 1 the filled one.
    none.gameObjects = {&empty.gameObject(), &filled.gameObject()};
    item.noneRadio = &none;
    // No separate background is made for this field; it points at the whole cell, so deactivating
    // it would hide the chip as well.
    item.tutorialBg = &cell.gameObject();
    return item;
}

// Unlike the template cells, this one is placed directly in the panel that shows it, which is why
// the caller passes a position.
inline ProfessionLockSkillItem& HeroLockSkillCell(const std::string& name, RectTransform& parent,
                                                  Vector2 at) {
    RectTransform& cell = Panel(name, parent, at, {110, 130}, {0.22f, 0.27f, 0.38f, 1.0f});
    auto& item = cell.gameObject().AddComponent<ProfessionLockSkillItem>();
    item.icon = &Icon("Icon", cell, {0, 10}, {90, 90}, {0.9f, 0.5f, 0.3f, 1.0f});
    item.skillName = &Label("Name", cell, {0, -50}, {110, 26}, 18);
    return item;
}

// Has the same position and size, {350, 0} and {620, 760}, as the Details rectangle in
// HeroSelectionScreen, because one takes the place of the other. Move or resize them together.
inline ProfessionLockPanel& HeroLockPanel(RectTransform& parent) {
    RectTransform& root = Rect("LockPanel", parent, {350, 0}, {620, 760});
    auto& panel = root.gameObject().AddComponent<ProfessionLockPanel>();
    Label("Title", root, {0, 340}, {600, 50}, 30, "GENRAL_PROFESSION_LOCKED");
    panel.professionName = &Label("Name", root, {-150, 270}, {300, 44}, 34);
    panel.level = &Label("Level", root, {150, 270}, {200, 40}, 28);
    panel.exp = &Label("Exp", root, {150, 230}, {260, 30}, 22);
    panel.competenceImage = &Icon("Competence", root, {-200, 110}, {160, 160}, {0.5f, 0.7f, 0.9f, 1.0f});
    panel.professionDes = &Label("Description", root, {90, 110}, {400, 160}, 20);
    panel.defaultUnlockGunIcon = &Icon("GunIcon", root, {-200, -30}, {100, 60}, {0.8f, 0.8f, 0.85f, 1.0f});
    panel.defaultGunName = &Label("GunName", root, {40, -30}, {320, 30}, 22);
    // The two skill cells are 110 wide with centres 140 apart, so they cover -125 to -15 and 15 to
    // 125, leaving a gap of 30.
    panel.activeSkill_1 = &HeroLockSkillCell("ActiveSkill", root, {-70, -150});
    panel.ultimateSkill = &HeroLockSkillCell("UltimateSkill", root, {70, -150});
    panel.skillName = &Label("SkillName", root, {0, -240}, {400, 30}, 22);
    panel.unlockDes = &Label("UnlockDescription", root, {0, -320}, {600, 60}, 20);
    return panel;
}

// Lays out three columns: the profession list from -690 to -470, the model from -410 to 10 and the
// details from 40 to 660. The lock panel lies over the third column and starts hidden.
inline HeroSelectionView& HeroSelectionScreen(RectTransform& canvas) {
    RectTransform& root = ScreenRoot("HeroSelectionView", canvas);
    auto& view = root.gameObject().AddComponent<HeroSelectionView>();
    RectTransform& templates = Templates(root);
    view.professionSelection = &HeroProfessionList(root, templates, {-580, -20});
    RectTransform& model = Panel("Model", root, {-200, 0}, {420, 640}, {0.1f, 0.13f, 0.2f, 1.0f});
    view.avatarModel = &model.gameObject().AddComponent<ui::UIModel>();
    view.avatarModel->modelType = ui::UIModel::ModelType::Avatar;

    RectTransform& details = Rect("Details", root, {350, 0}, {620, 760});
    // Info, gun, chips and the button row are all children of this object, so one switch hides
    // everything that belongs to an unlocked profession.
    view.professionUnlockObj = &details.gameObject();
    RectTransform& info = Rect("Info", details, {0, 200}, {620, 360});
    auto& panel = info.gameObject().AddComponent<HeroInfoPanel>();
    panel.professionName = &Label("Name", info, {-150, 160}, {300, 44}, 34);
    panel.levelText = &Label("Level", info, {150, 160}, {200, 40}, 28);
    panel.exp = &Label("Exp", info, {150, 120}, {260, 30}, 22);
    RectTransform& bar = Panel("ExpBar", info, {-100, 120}, {360, 20}, {0.2f, 0.2f, 0.2f, 1.0f});
    panel.expFill = &Icon("Fill", bar, {0, 0}, {360, 20}, {0.3f, 0.8f, 0.4f, 1.0f});
    // A filled image draws just the share given by its fill amount. Without this type the bar
    // would stay at its full 360 units whatever the experience.
    panel.expFill->SetType(engine::ui::Image::Type::Filled);
    RectTransform& common = Rect("Common", info, {0, 60}, {620, 80});
    // Groups the level-up tip with its cost so they go on and off together. The maximum level
    // label below is centred on the same point and is meant to be shown in their stead.
    panel.commonObj = &common.gameObject();
    panel.levelupTips = &Label("LevelUpTips", common, {-120, 0}, {360, 30}, 20);
    panel.levelUpCost = &HeroGoodsCell("LevelUpCost", common, {220, 0});
    panel.maxLevelTag = &Label("MaxLevel", info, {0, 60}, {300, 40}, 28, "GENRAL_LEVEL_MAX").gameObject();
    RectTransform& properties = Rect("Properties", info, {-90, -90}, {440, 180});
    // Three rows of 56 with two gaps of 4 take 176 of the 180 units of height; a fourth row would
    // need 236 and run past the block.
    properties.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>().SetSpacing(4);
    panel.propertyRoot = &properties.transform();
    panel.propertyTemplate = &HeroPropertyRow("PropertyItem", templates);
    // Each skill has an unlocked and a locked object at the same place, and one of the pair should
    // be active at a time. The ultimate pair sits 100 lower, which is exactly the height of a
    // block, so the two skills touch without overlapping.
    panel.activeSkillUnlockObj = &Rect("ActiveSkill", info, {230, -60}, {100, 100}).gameObject();
    // The field keeps a game object, so its rectangle has to be fetched back to act as the parent.
    // The dereference holds because Rect has just made that object with a RectTransform.
    panel.activeSkillUnlockIcon = &Icon("Icon", *panel.activeSkillUnlockObj->GetComponent<RectTransform>(),
                                        {0, 0}, {80, 80}, {0.9f, 0.5f, 0.3f, 1.0f});
    panel.activeSkillLockObj = &Rect("ActiveSkillLocked", info, {230, -60}, {100, 100}).gameObject();
    panel.activeSkillLockTip =
        &Label("Tip", *panel.activeSkillLockObj->GetComponent<RectTransform>(), {0, 0}, {100, 60}, 16);
    panel.ultimateSkillUnlockObj = &Rect("UltimateSkill", info, {230, -160}, {100, 100}).gameObject();
    panel.ultimateSkillUnlockIcon =
        &Icon("Icon", *panel.ultimateSkillUnlockObj->GetComponent<RectTransform>(), {0, 0}, {80, 80},
              {0.9f, 0.3f, 0.5f, 1.0f});
    panel.ultimateSkillLockObj = &Rect("UltimateSkillLocked", info, {230, -160}, {100, 100}).gameObject();
    panel.ultimateSkillLockTip =
        &Label("Tip", *panel.ultimateSkillLockObj->GetComponent<RectTransform>(), {0, 0}, {100, 60}, 16);
    view.infoPanel = &panel;

    // The picture spans -145 to -45 and the texts -45 to 145, meeting exactly inside a panel 300
    // wide. The attention label is centred across both, so it is for a slot that shows no gun
    // details.
    RectTransform& gunRect = Panel("PrimGun", details, {-150, -80}, {300, 110}, {0.22f, 0.27f, 0.38f, 1.0f});
    auto& gun = gunRect.gameObject().AddComponent<ui::PreparationGunItem>();
    gun.qualityBg = &Icon("Quality", gunRect, {-95, 0}, {100, 100}, {0.3f, 0.45f, 0.7f, 1.0f});
    gun.icon = &Icon("Image", gunRect, {-95, 0}, {80, 80}, {0.8f, 0.8f, 0.85f, 1.0f});
    gun.textName = &Label("Name", gunRect, {50, 25}, {190, 30}, 24);
    gun.textLevel = &Label("Level", gunRect, {50, -20}, {190, 30}, 22);
    gun.attention = &Label("AddHint", gunRect, {0, 0}, {280, 40}, 22);
    view.primGun = &gun;
    view.professionCups = &Label("Cups", details, {200, -80}, {200, 40}, 26);

    RectTransform& chips = Rect("Chips", details, {0, -230}, {480, 170});
    auto& chipGrid = chips.gameObject().AddComponent<ui::GridLayoutGroup>();
    // The cell size repeats that of HeroChipCell and must follow it. Three cells and two gaps take
    // 3 * 150 + 2 * 10 = 470 of the 480 units; a fourth would need 630.
    chipGrid.SetCellSize({150, 170});
    chipGrid.SetSpacing({10, 10});
    // The template is kept outside the grid, so the grid starts with no cells at all.
    chipGrid.itemTemplate = &HeroChipCell(templates);
    view.chipGroup = &chipGrid;
    view.chipUnlockTips = &Label("ChipLockTips", details, {0, -330}, {600, 30}, 20);

    RectTransform& buttons = Rect("Buttons", details, {0, -370}, {620, 70});
    // Hides the whole row at once, while the objects stored below switch single buttons inside it.
    view.selectObj = &buttons.gameObject();
    // The battle and on-battle buttons share the left slot at -220. The three level-up variants
    // likewise share the middle slot at 0, so showing two from one slot would stack their
    // captions.
    view.buttonBattleObj =
        &Label("BtnBattle", buttons, {-220, 0}, {180, 60}, 26, "GENRAL_CLASSES_Play").gameObject();
    view.buttonOnBattleObj =
        &Label("BtnOnBattle", buttons, {-220, 0}, {180, 60}, 26, "GENRAL_CLASSES_PLAYED").gameObject();
    view.levelUpEnoughObj =
        &Label("BtnLevelUp", buttons, {0, 0}, {180, 60}, 26, "GENRAL_UPGRADE").gameObject();
    // Carries the same caption as the button for the affordable case; which of the two objects is
    // active is what tells the cases apart.
    view.levelUpNotEnoughObj =
        &Label("BtnLevelUpNotEnough", buttons, {0, 0}, {180, 60}, 26, "GENRAL_UPGRADE").gameObject();
    view.maxLevelObj = &Label("BtnMaxLevel", buttons, {0, 0}, {180, 60}, 26, "GENRAL_LEVEL_MAX").gameObject();
    view.exchangeObj =
        &Label("BtnExchange", buttons, {220, 0}, {180, 60}, 26, "GENRAL_CLASSES_EXCHANGE").gameObject();
    // A child of the root and not of the details, so it stays visible when they are hidden. No
    // field of the view refers to it.
    Label("BtnSkillTree", root, {-200, -360}, {200, 50}, 26, "GENRAL_SKILL");

    view.lockPanel = &HeroLockPanel(root);
    // Starts hidden because it covers the same area as the details. To show a locked profession,
    // this has to go on and professionUnlockObj off.
    view.lockPanel->gameObject().SetActive(false);
    return view;
}

// Always builds at {0, 0}: a grid places its copies by itself, but a caller that uses the cell
// directly, as the skill info panel does, must move it afterwards.
inline ProfessionSkillItem& HeroSkillCell(const std::string& name, RectTransform& parent) {
    RectTransform& cell = Panel(name, parent, {0, 0}, {110, 110}, {0.22f, 0.27f, 0.38f, 1.0f});
    auto& item = cell.gameObject().AddComponent<ProfessionSkillItem>();
    item.icon = &Icon("Icon", cell, {0, 0}, {90, 90}, {0.9f, 0.6f, 0.3f, 1.0f});
    item.stateRadio = &Radio("State", cell, {0, -45}, {"", "GENRAL_LOCKED", "GENRAL_EQUIPED"});
    // A strip 6 high centred at -52 covers -55 to -49, flush with the bottom edge of the 110 unit
    // cell.
    item.selectedObj = &Panel("Selected", cell, {0, -52}, {110, 6}, {1.0f, 0.86f, 0.0f, 1.0f}).gameObject();
    return item;
}

// A dan group's row also shows the dan that opens it.
inline ProfessionSkillGroup& HeroSkillGroupRow(RectTransform& parent, bool withDan = false) {
    RectTransform& row = Panel("ProfessionSkillGroup", parent, {0, 0}, {760, 150}, {0.16f, 0.2f, 0.3f, 1.0f});
    auto& group = row.gameObject().AddComponent<ProfessionSkillGroup>();
    // Without a dan the seasonDan field is left untouched, so code that handles rows of both kinds
    // has to allow for a row that has no icon.
    if (withDan) {
        RectTransform& dan = Rect("Dan", row, {-330, -40}, {56, 56});
        auto& icon = dan.gameObject().AddComponent<SeasonDanIcon>();
        icon.icon = &Icon("Icon", dan, {0, 4}, {48, 48}, {1.0f, 1.0f, 1.0f, 1.0f});
        icon.num = &Icon("Num", dan, {0, -22}, {36, 18}, {1.0f, 1.0f, 1.0f, 1.0f});
        group.seasonDan = &icon;
    }
    group.titleNormal = &Label("Title", row, {-280, 40}, {200, 36}, 24);
    group.titleLock = &Label("TitleLock", row, {-280, 0}, {200, 36}, 20);
    group.radioTitle = &row.gameObject().AddComponent<ui::RadioObjects>();
    // The locked title comes first although it is created second, so index 0 means locked and
    // index 1 open. Swapping them would turn the meaning of the radio around.
    group.radioTitle->gameObjects = {&group.titleLock->gameObject(), &group.titleNormal->gameObject()};
    RectTransform& skills = Rect("Skills", row, {100, 0}, {500, 120});
    auto& grid = skills.gameObject().AddComponent<ui::GridLayoutGroup>();
    // Four skills with three gaps take 4 * 110 + 3 * 10 = 470 of the 500 units of width; a fifth
    // would need 590.
    grid.SetCellSize({110, 110});
    grid.SetSpacing({10, 10});
    grid.itemTemplate = &HeroSkillCell("ProfessionSkillItem", skills);
    // This template lives inside the grid it serves, within the row's own subtree. Left active, it
    // would appear as an extra skill beside the real ones.
    grid.itemTemplate->gameObject().SetActive(false);
    group.layoutGroup = &grid;
    return group;
}

// The level list covers -100 to 320 in height and the dan list -390 to -110, which leaves 10 units
// between them. Each gets its own row template, since the dan rows carry an additional icon.
inline ProfessionSkillView& ProfessionSkillScreen(RectTransform& canvas) {
    RectTransform& root = ScreenRoot("ProfessionSkillView", canvas);
    auto& view = root.gameObject().AddComponent<ProfessionSkillView>();
    RectTransform& templates = Templates(root);
    view.professionSelection = &HeroProfessionList(root, templates, {-580, -20});
    Label("Title", root, {-100, 350}, {500, 50}, 36, "GENRAL_SKILL");
    // The {760, 150} passed along repeats the size of the row panel in HeroSkillGroupRow; change
    // both together or rows will overlap or drift apart.
    view.levelSkillGroup =
        &ScrollList("LevelGroups", root, {-40, 110}, {780, 420}, {760, 150}, 1, HeroSkillGroupRow(templates));
    view.danSkillGroup = &ScrollList("DanGroups", root, {-40, -250}, {780, 280}, {760, 150}, 1,
                                     HeroSkillGroupRow(templates, true));
    RectTransform& info = Panel("Info", root, {540, -20}, {300, 700}, {0.08f, 0.1f, 0.16f, 1.0f});
    auto& panel = info.gameObject().AddComponent<ProfessionSkillInfoPanel>();
    panel.skill = &HeroSkillCell("Skill", info);
    // HeroSkillCell puts its cell in the middle of the panel, where it would cover the
    // description, so it is lifted to the top here.
    panel.skill->transform().SetLocalPosition({0, 250, 0});
    panel.title = &Label("Name", info, {0, 160}, {280, 40}, 28);
    panel.desc = &Label("Description", info, {0, 20}, {280, 200}, 20);
    // The first two captions are the same but stand for two different states. Dropping one as a
    // duplicate would shift equip from index 2 to 1.
    panel.btnRadio = &Radio("Button", info, {0, -300},
                            {"GENRAL_UNLOCK", "GENRAL_UNLOCK", "GENRAL_EQUIP", "GENRAL_EQUIPED"});
    view.infoPanel = &panel;
    return view;
}

// Builds a single chip cell, not a row. Its 160 by 200 size is repeated in the list set up by
// ChipsStorageScreen.
inline ChipTemplate& HeroChipRowCell(RectTransform& parent) {
    RectTransform& cell = Panel("ChipTemplate", parent, {0, 0}, {160, 200}, {0.22f, 0.27f, 0.38f, 1.0f});
    auto& item = cell.gameObject().AddComponent<ChipTemplate>();
    item.qualityMask = &Icon("Quality", cell, {0, 25}, {130, 130}, {0.3f, 0.45f, 0.7f, 1.0f});
    item.chipIcon = &Icon("Icon", cell, {0, 25}, {100, 100}, {0.6f, 0.9f, 0.7f, 1.0f});
    item.level = &Label("Level", cell, {0, -55}, {150, 26}, 20);
    item.chipName = &Label("Name", cell, {0, -82}, {160, 26}, 18);
    item.sign = &Icon("Wearer", cell, {55, 75}, {36, 36}, {0.9f, 0.6f, 0.3f, 1.0f});
    item.selected = &Panel("Selected", cell, {0, -98}, {160, 6}, {1.0f, 0.86f, 0.0f, 1.0f}).gameObject();
    // The new and up tags sit one above the other, 35 units apart, so a chip can show both at
    // once.
    item.tagNew = &Tag("New", cell, {-50, 75}, "", {0.9f, 0.3f, 0.3f, 1.0f});
    item.tagUp = &Tag("Up", cell, {-50, 40}, "", {0.3f, 0.8f, 0.4f, 1.0f});
    return item;
}

// Called twice by ChipsStorageScreen, for the normal and the upgrade view, so both show the same
// details and differ in name and parent. The caller puts a FadeGroup on the parent, while the
// FadeAlpha here belongs to the panel itself.
inline AccessoryInfoPanel& HeroChipInfo(const std::string& name, RectTransform& parent,
                                        RectTransform& templates) {
    RectTransform& rect = Panel(name, parent, {0, 0}, {480, 700}, {0.08f, 0.1f, 0.16f, 1.0f});
    rect.gameObject().AddComponent<ui::FadeAlpha>();
    auto& panel = rect.gameObject().AddComponent<AccessoryInfoPanel>();
    panel.item = &HeroGoodsCell("Item", rect, {-160, 270});
    panel.itemName = &Label("Name", rect, {60, 290}, {300, 40}, 28);
    RectTransform& require = Rect("Require", rect, {60, 245}, {300, 30});
    panel.requireObj = &require.gameObject();
    panel.requireLevel = &Label("Level", require, {0, 0}, {300, 30}, 20);
    RectTransform& properties = Rect("Properties", rect, {0, 60}, {440, 320});
    auto& grid = properties.gameObject().AddComponent<ui::GridLayoutGroup>();
    // Matches the size of HeroPropertyRow. Five rows with four gaps take 5 * 56 + 4 * 8 = 312 of
    // the 320 units of height.
    grid.SetCellSize({420, 56});
    grid.SetSpacing({8, 8});
    // Every call adds another row called PropertyItem under the same templates, so reach it
    // through this pointer and not by a search for its name.
    grid.itemTemplate = &HeroPropertyRow("PropertyItem", templates);
    panel.propertyGroup = &grid;
    panel.newProperties = &Panel("NewProperties", rect, {0, -60}, {440, 60}, {0.12f, 0.16f, 0.24f, 1.0f});
    panel.newPropertyHint = &Label("Hint", *panel.newProperties, {0, 0}, {420, 30}, 18);
    // The suit icon, name and description are siblings of this background, not children. Hiding
    // the background alone leaves them on screen.
    panel.suitBg = &Icon("SuitBg", rect, {0, -240}, {460, 160}, {0.2f, 0.2f, 0.2f, 0.4f});
    panel.suitIcon = &Icon("SuitIcon", rect, {-170, -240}, {80, 80}, {0.6f, 0.9f, 0.7f, 1.0f});
    panel.suitName = &Label("SuitName", rect, {40, -200}, {360, 30}, 22);
    panel.suitDescription = &Label("SuitDescription", rect, {40, -260}, {360, 80}, 18);
    return panel;
}

// The list and both detail views hang under accessoryRoot, so they vanish together. The empty
// hint, the back mask and the decompose box are children of the root and can still be shown then.
inline ChipsStorageView& ChipsStorageScreen(RectTransform& canvas) {
    RectTransform& root = ScreenRoot("ChipsStorageView", canvas);
    auto& view = root.gameObject().AddComponent<ChipsStorageView>();
    RectTransform& templates = Templates(root);
    RectTransform& chips = Rect("Accessories", root, {0, 0}, {1400, 800});
    view.accessoryRoot = &chips.gameObject();
    view.itemsListLayout =
        &ScrollList("List", chips, {-250, -40}, {860, 640}, {160, 200}, 5, HeroChipRowCell(templates));
    RectTransform& normal = Rect("Normal", chips, {450, -20}, {480, 700});
    view.normalFadeGroup = &normal.gameObject().AddComponent<ui::FadeGroup>();
    view.normalInfoPanel = &HeroChipInfo("NormalInfo", normal, templates);
    RectTransform& buttons = Rect("Buttons", normal, {0, -380}, {480, 60});
    // Inlay and remove share one slot, as a chip is either put on or taken off. The upgrade and
    // decompose captions next to them are not kept in any field.
    view.inlayBtn = &Label("BtnInlay", buttons, {-160, 0}, {150, 50}, 24, "GENRAL_EQUIP").gameObject();
    view.removeBtn = &Label("BtnRemove", buttons, {-160, 0}, {150, 50}, 24, "GENRAL_REMOVE").gameObject();
    Label("BtnUpgrade", buttons, {0, 0}, {150, 50}, 24, "GENRAL_UPGRADE");
    Label("BtnDecompose", buttons, {160, 0}, {150, 50}, 24, "GENRAL_DECOMPOSE");
    view.updateTextObj =
        &Label("UpgradeText", normal, {0, 330}, {300, 30}, 20, "GENRAL_UPGRADE").gameObject();
    view.maxLevelTextObj =
        &Label("MaxLevelText", normal, {0, 330}, {300, 30}, 20, "GENRAL_LEVEL_MAX").gameObject();
    RectTransform& upgrade = Rect("Upgrade", chips, {450, -20}, {480, 700});
    view.upgradeFadeGroup = &upgrade.gameObject().AddComponent<ui::FadeGroup>();
    view.upgradeInfoPanel = &HeroChipInfo("UpgradeInfo", upgrade, templates);
    // From, arrow and to fill -195 to -45, -30 to 30 and 45 to 195. The maximum label reaches from
    // -150 to 150 across them, so it replaces the three and can't accompany them.
    view.upgradeLevelFrom = &Label("LevelFrom", upgrade, {-120, -330}, {150, 36}, 26);
    view.upgradeLevelTo = &Label("LevelTo", upgrade, {120, -330}, {150, 36}, 26);
    view.upgradeLevelArrow =
        &Icon("Arrow", upgrade, {0, -330}, {60, 30}, {0.9f, 0.9f, 0.9f, 1.0f}).gameObject();
    view.upgradeLevelMax =
        &Label("LevelMax", upgrade, {0, -330}, {300, 36}, 26, "GENRAL_LEVEL_MAX").gameObject();
    RectTransform& prob = Rect("Prob", upgrade, {0, -370}, {460, 30});
    // Holds the text and the bar of the probability, so both disappear with one switch.
    view.upgradeProbObj = &prob.gameObject();
    view.upgradeProb = &Label("Text", prob, {150, 0}, {120, 30}, 20);
    view.upgradeProbFill = &Icon("Fill", prob, {-60, 0}, {300, 16}, {0.3f, 0.8f, 0.4f, 1.0f});
    view.upgradeProbFill->SetType(engine::ui::Image::Type::Filled);
    // Has no size of its own, so it takes up no room; it gives the view an object to switch on and
    // off.
    view.backMask = &Rect("BackMask", root, {0, 0}, {0, 0}).gameObject();
    // The normal and upgrade views occupy the same rectangle, so neither is left active once they
    // are built. Whoever shows one must keep the other hidden.
    for (RectTransform* panel : {&normal, &upgrade}) {
        panel->gameObject().SetActive(false);
    }
    view.noItemsHint = &Label("NoChip", root, {0, 0}, {600, 50}, 28, "GENRAL_EMPTY").gameObject();
    RectTransform& box = Panel("DecomposeMessageBox", root, {0, 0}, {600, 400}, {0.1f, 0.12f, 0.18f, 1.0f});
    auto& decompose = box.gameObject().AddComponent<DecomposeMessageBox>();
    decompose.fadeGroup = &box.gameObject().AddComponent<ui::FadeGroup>();
    decompose.title = &Label("Title", box, {0, 150}, {500, 40}, 30);
    decompose.icon = &Icon("Icon", box, {-150, 20}, {120, 120}, {0.6f, 0.9f, 0.7f, 1.0f});
    decompose.levelText = &Label("Level", box, {-150, -60}, {150, 30}, 22);
    decompose.gainItem = &HeroGoodsCell("Gain", box, {150, 20});
    Label("BtnConfirm", box, {120, -150}, {180, 50}, 26, "GENRAL_DECOMPOSE");
    // Hidden after its widgets are wired; the pointers stay valid while it is inactive, so it can
    // be filled before it is shown.
    box.gameObject().SetActive(false);
    view.decomposeMsgBox = &decompose;
    return view;
}

}  // namespace kestrow::hall::testing
