/*
 * Ties class-name strings to C++ types in two tables: one for modules and their views, the other
 * for UI component types and their fields. AddArsenalModuleClasses fills the first;
 * RegisterArsenalTemplateTypes fills the second, beginning with the hero types from a local
 * helper. All fourteen views of the first table also have an entry in the second, so a new screen
 * that follows the pattern takes lines in both functions. The compiler checks the types and member
 * pointers but sees the strings as plain text, so a wrong string still builds. Neither function
 * keeps state; each writes only to the table it is given.
 */
#include "hall/arsenal/ArsenalModuleClasses.h"

#include "app/modules/ModuleClasses.h"
#include "engine/templates/TemplateTypes.h"
#include "hall/arsenal/ChipsStorageModule.h"
#include "hall/arsenal/ChooseCharacterModule.h"
#include "hall/arsenal/DecomposeMessageBox.h"
#include "hall/arsenal/GunModule.h"
#include "hall/arsenal/GunPartComposeModule.h"
#include "hall/arsenal/GunPartItems.h"
#include "hall/arsenal/GunPartModule.h"
#include "hall/arsenal/GunPartTemplate.h"
#include "hall/arsenal/GunPartUpgradeModule.h"
#include "hall/arsenal/GunStageUpModule.h"
#include "hall/arsenal/GunUpgradeModule.h"
#include "hall/arsenal/HeroSelectionModule.h"
#include "hall/arsenal/MessageBoxDecompose.h"
#include "hall/arsenal/ProfessionLockPanel.h"
#include "hall/arsenal/ProfessionNewModule.h"
#include "hall/arsenal/ProfessionSkillModule.h"
#include "hall/arsenal/StorageGunPanel.h"
#include "hall/arsenal/StorageModule.h"
#include "hall/arsenal/SundryModule.h"
#include "hall/arsenal/WeaponModel.h"

namespace kestrow::hall {

// Each screen takes two lines, its view and then its mediator, and every string equals the name of
// the class beside it. This function does not touch the template types, so a caller that wants
// both tables filled calls RegisterArsenalTemplateTypes as well.
void AddArsenalModuleClasses(app::ModuleClassTable& classes) {
    classes.AddView<GunUpgradeView>("GunUpgradeView");
    // The second template argument repeats the view type registered one line above. The two agree
    // in all fourteen pairs, so replacing a view class means changing both lines.
    classes.AddMediator<GunUpgradeModule, GunUpgradeView>("GunUpgradeModule");
    classes.AddView<GunStageUpView>("GunStageUpView");
    classes.AddMediator<GunStageUpModule, GunStageUpView>("GunStageUpModule");
    classes.AddView<StorageView>("StorageView");
    classes.AddMediator<StorageModule, StorageView>("StorageModule");
    classes.AddView<SundryView>("SundryView");
    // Only screens with a mediator appear in this table. Items, panels and message boxes, such as
    // StorageSundryPanel, are registered only as template types further down.
    classes.AddMediator<SundryModule, SundryView>("SundryModule");
    classes.AddView<GunView>("GunView");
    classes.AddMediator<GunModule, GunView>("GunModule");
    // The GunPart, GunPartUpgrade and GunPartCompose names share a long prefix but are three
    // separate pairs. Swapping two of the strings would still compile, so compare each one with
    // its template arguments when editing.
    classes.AddView<GunPartView>("GunPartView");
    classes.AddMediator<GunPartModule, GunPartView>("GunPartModule");
    classes.AddView<GunPartUpgradeView>("GunPartUpgradeView");
    classes.AddMediator<GunPartUpgradeModule, GunPartUpgradeView>("GunPartUpgradeModule");
    classes.AddView<GunPartComposeView>("GunPartComposeView");
    classes.AddMediator<GunPartComposeModule, GunPartComposeView>("GunPartComposeModule");
    classes.AddView<HeroSelectionView>("HeroSelectionView");
    classes.AddMediator<HeroSelectionModule, HeroSelectionView>("HeroSelectionModule");
    classes.AddView<ProfessionSkillView>("ProfessionSkillView");
    classes.AddMediator<ProfessionSkillModule, ProfessionSkillView>("ProfessionSkillModule");
    classes.AddView<ChipsStorageView>("ChipsStorageView");
    classes.AddMediator<ChipsStorageModule, ChipsStorageView>("ChipsStorageModule");
    classes.AddView<ChooseCharacterView>("ChooseCharacterView");
    classes.AddMediator<ChooseCharacterModule, ChooseCharacterView>("ChooseCharacterModule");
    // This view binds no fields among the template types, yet it is named in both tables like the
    // other thirteen.
    classes.AddView<NoviceChoiceView>("NoviceChoiceView");
    classes.AddMediator<NoviceChoiceModule, NoviceChoiceView>("NoviceChoiceModule");
    classes.AddView<ProfessionNewView>("ProfessionNewView");
    classes.AddMediator<ProfessionNewModule, ProfessionNewView>("ProfessionNewModule");
}

namespace {

// Has internal linkage and is reached only through RegisterArsenalTemplateTypes, which runs it
// first. Each statement names one type, and the Field calls chained to it belong to that type
// until the semicolon. A member pointer such as &ProfessionSelectionItem::icon says where the
// member lies in any object of the class, so no object is passed here. The members must be
// accessible from this function.
void RegisterHeroTemplateTypes(engine::templates::TemplateTypes& types) {
    // Removing one of these members from the class breaks the build here, whereas leaving out a
    // Field line compiles and merely leaves that member without a name in the table. The same
    // holds for every chain below.
    types.Add<ProfessionSelectionItem>("ProfessionSelectionItem")
        .Field("icon", &ProfessionSelectionItem::icon)
        .Field("image", &ProfessionSelectionItem::image)
        .Field("professionName", &ProfessionSelectionItem::professionName)
        .Field("signRadio", &ProfessionSelectionItem::signRadio)
        .Field("selectRadio", &ProfessionSelectionItem::selectRadio)
        .Field("level", &ProfessionSelectionItem::level)
        .Field("levelMax", &ProfessionSelectionItem::levelMax)
        .Field("levelToObj", &ProfessionSelectionItem::levelToObj)
        .Field("levelUpTag", &ProfessionSelectionItem::levelUpTag)
        .Field("selectFadeGroup", &ProfessionSelectionItem::selectFadeGroup);
    // One key starts with the long form profession and another with the short form prof. Each
    // string copies its member's own spelling, so neither form can be assumed for a new key.
    types.Add<ProfessionSelectionGroup>("ProfessionSelectionGroup")
        .Field("professionSelectionItemRoot", &ProfessionSelectionGroup::professionSelectionItemRoot)
        .Field("profSelectionItemTemplate", &ProfessionSelectionGroup::profSelectionItemTemplate)
        .Field("scrollRect", &ProfessionSelectionGroup::scrollRect);
    // Twelve of the 23 fields are two matching sets of six, one for the active skill and one for
    // the ultimate skill: an object, an icon and a tip, each in a Lock and an Unlock form. A new
    // element for one skill needs its own member and line for the other too if the sets are to
    // stay parallel. Where two members have the same type, a swapped pointer would compile.
    types.Add<HeroInfoPanel>("HeroInfoPanel")
        .Field("professionName", &HeroInfoPanel::professionName)
        .Field("levelText", &HeroInfoPanel::levelText)
        .Field("expFill", &HeroInfoPanel::expFill)
        .Field("profIcon", &HeroInfoPanel::profIcon)
        .Field("maxLevelTag", &HeroInfoPanel::maxLevelTag)
        .Field("exp", &HeroInfoPanel::exp)
        .Field("commonObj", &HeroInfoPanel::commonObj)
        .Field("levelUpCost", &HeroInfoPanel::levelUpCost)
        .Field("levelupTips", &HeroInfoPanel::levelupTips)
        .Field("propertyRoot", &HeroInfoPanel::propertyRoot)
        .Field("propertyTemplate", &HeroInfoPanel::propertyTemplate)
        .Field("activeSkillLockObj", &HeroInfoPanel::activeSkillLockObj)
        .Field("activeSkillUnlockObj", &HeroInfoPanel::activeSkillUnlockObj)
        .Field("activeSkillLockIcon", &HeroInfoPanel::activeSkillLockIcon)
        .Field("activeSkillLockTip", &HeroInfoPanel::activeSkillLockTip)
        .Field("activeSkillUnlockIcon", &HeroInfoPanel::activeSkillUnlockIcon)
        .Field("activeSkillUnlockTip", &HeroInfoPanel::activeSkillUnlockTip)
        .Field("ultimateSkillLockObj", &HeroInfoPanel::ultimateSkillLockObj)
        .Field("ultimateSkillUnlockObj", &HeroInfoPanel::ultimateSkillUnlockObj)
        .Field("ultimateSkillLockIcon", &HeroInfoPanel::ultimateSkillLockIcon)
        .Field("ultimateSkillLockTip", &HeroInfoPanel::ultimateSkillLockTip)
        .Field("ultimateSkillUnlockIcon", &HeroInfoPanel::ultimateSkillUnlockIcon)
        .Field("ultimateSkillUnlockTip", &HeroInfoPanel::ultimateSkillUnlockTip);
    // The keys icon, count and tagUp come back on other types below. That causes no clash between
    // the chains, because each key is given to the type whose Add began the statement; a key has
    // meaning only together with its type name.
    types.Add<HeroChipPanel>("HeroChipPanel")
        .Field("noneRadio", &HeroChipPanel::noneRadio)
        .Field("icon", &HeroChipPanel::icon)
        .Field("iconBg", &HeroChipPanel::iconBg)
        .Field("typeMark", &HeroChipPanel::typeMark)
        .Field("typeIcon", &HeroChipPanel::typeIcon)
        .Field("starRepeat", &HeroChipPanel::starRepeat)
        .Field("tagUp", &HeroChipPanel::tagUp)
        .Field("suitName", &HeroChipPanel::suitName)
        .Field("count", &HeroChipPanel::count)
        .Field("tutorialBg", &HeroChipPanel::tutorialBg)
        .Field("suitFullTips", &HeroChipPanel::suitFullTips);
    // levelUpEnoughObj, levelUpNotEnoughObj and maxLevelObj are three separate members, and so are
    // buttonOnBattleObj and buttonBattleObj. Registration only gives them names; nothing here
    // makes one exclude another, so code that shows one has to hide the rest itself.
    types.Add<HeroSelectionView>("HeroSelectionView")
        .Field("avatarModel", &HeroSelectionView::avatarModel)
        .Field("professionSelection", &HeroSelectionView::professionSelection)
        .Field("infoPanel", &HeroSelectionView::infoPanel)
        .Field("primGun", &HeroSelectionView::primGun)
        .Field("professionCups", &HeroSelectionView::professionCups)
        .Field("exchangeObj", &HeroSelectionView::exchangeObj)
        .Field("buttonOnBattleObj", &HeroSelectionView::buttonOnBattleObj)
        .Field("buttonBattleObj", &HeroSelectionView::buttonBattleObj)
        .Field("levelUpEnoughObj", &HeroSelectionView::levelUpEnoughObj)
        .Field("levelUpNotEnoughObj", &HeroSelectionView::levelUpNotEnoughObj)
        .Field("maxLevelObj", &HeroSelectionView::maxLevelObj)
        .Field("selectObj", &HeroSelectionView::selectObj)
        .Field("professionUnlockObj", &HeroSelectionView::professionUnlockObj)
        .Field("chipUnlockTips", &HeroSelectionView::chipUnlockTips)
        .Field("lockPanel", &HeroSelectionView::lockPanel)
        .Field("chipGroup", &HeroSelectionView::chipGroup);
    types.Add<HeroSuitPanelItem>("HeroSuitPanelItem")
        .Field("nameText", &HeroSuitPanelItem::nameText)
        .Field("countText", &HeroSuitPanelItem::countText);
    // The suits are three numbered members counted from 0, not a list. A fourth would need a new
    // member suit3 in the class as well as a line here.
    types.Add<HeroSuitPanel>("HeroSuitPanel")
        .Field("suit0", &HeroSuitPanel::suit0)
        .Field("suit1", &HeroSuitPanel::suit1)
        .Field("suit2", &HeroSuitPanel::suit2);
    // The selection marker is called selected here, selectedTag on StorageGunItem and selectImage
    // on GunItem. The chains for gun entries look alike but cannot be copied from one type to
    // another.
    types.Add<ProfessionSelectGunItem>("ProfessionSelectGunItem")
        .Field("image", &ProfessionSelectGunItem::image)
        .Field("title", &ProfessionSelectGunItem::title)
        .Field("level", &ProfessionSelectGunItem::level)
        .Field("selected", &ProfessionSelectGunItem::selected);
    // The first key ends in Ratio while stateRadio and promotionRadio end in Radio. The string and
    // the member agree in each case, so a search for one ending misses the other.
    types.Add<ProfessionSkillItem>("ProfessionSkillItem")
        .Field("bgRatio", &ProfessionSkillItem::bgRatio)
        .Field("stateRadio", &ProfessionSkillItem::stateRadio)
        .Field("selectedObj", &ProfessionSkillItem::selectedObj)
        .Field("icon", &ProfessionSkillItem::icon)
        .Field("promotionRadio", &ProfessionSkillItem::promotionRadio);
    // Here radio comes first in the key, as in radioBg, where ProfessionSkillItem puts it last.
    // The title is spread over three members: radioTitle, titleNormal and titleLock.
    types.Add<ProfessionSkillGroup>("ProfessionSkillGroup")
        .Field("radioBg", &ProfessionSkillGroup::radioBg)
        .Field("radioType", &ProfessionSkillGroup::radioType)
        .Field("radioTitle", &ProfessionSkillGroup::radioTitle)
        .Field("titleNormal", &ProfessionSkillGroup::titleNormal)
        .Field("titleLock", &ProfessionSkillGroup::titleLock)
        .Field("seasonDan", &ProfessionSkillGroup::seasonDan)
        .Field("layoutGroup", &ProfessionSkillGroup::layoutGroup);
    // The cost has two members, cantUnlockCost and unlockCost. They are bound separately, so code
    // that sets a cost text has to choose between them or fill both.
    types.Add<ProfessionSkillInfoPanel>("ProfessionSkillInfoPanel")
        .Field("title", &ProfessionSkillInfoPanel::title)
        .Field("desc", &ProfessionSkillInfoPanel::desc)
        .Field("skill", &ProfessionSkillInfoPanel::skill)
        .Field("btnRadio", &ProfessionSkillInfoPanel::btnRadio)
        .Field("cantUnlockCost", &ProfessionSkillInfoPanel::cantUnlockCost)
        .Field("unlockCost", &ProfessionSkillInfoPanel::unlockCost);
    // Level skills and dan skills are two separate group members, not entries of one list, so a
    // third kind of skill group would need a member and a line of its own.
    types.Add<ProfessionSkillView>("ProfessionSkillView")
        .Field("professionSelection", &ProfessionSkillView::professionSelection)
        .Field("levelSkillGroup", &ProfessionSkillView::levelSkillGroup)
        .Field("danSkillGroup", &ProfessionSkillView::danSkillGroup)
        .Field("infoPanel", &ProfessionSkillView::infoPanel);
    // Four keys carry the chip prefix (chipIcon, chipType, chipName, chipSlot) and the other seven
    // do not. The plain level, selected, tagNew and tagUp are also keys of other types, so search
    // for them together with the class name.
    types.Add<ChipTemplate>("ChipTemplate")
        .Field("level", &ChipTemplate::level)
        .Field("sign", &ChipTemplate::sign)
        .Field("chipIcon", &ChipTemplate::chipIcon)
        .Field("chipType", &ChipTemplate::chipType)
        .Field("qualityMask", &ChipTemplate::qualityMask)
        .Field("selected", &ChipTemplate::selected)
        .Field("star", &ChipTemplate::star)
        .Field("chipName", &ChipTemplate::chipName)
        .Field("chipSlot", &ChipTemplate::chipSlot)
        .Field("tagNew", &ChipTemplate::tagNew)
        .Field("tagUp", &ChipTemplate::tagUp);
    // Several keys differ by one part only: suitBg and suitNameBg, propertyGroup and
    // propertyGroupUpgrade, newProperties and newPropertyHint. Check the string against the
    // pointer on the same line when moving any of them.
    types.Add<AccessoryInfoPanel>("AccessoryInfoPanel")
        .Field("item", &AccessoryInfoPanel::item)
        .Field("itemName", &AccessoryInfoPanel::itemName)
        .Field("requireObj", &AccessoryInfoPanel::requireObj)
        .Field("requireLevel", &AccessoryInfoPanel::requireLevel)
        .Field("propertyGroup", &AccessoryInfoPanel::propertyGroup)
        .Field("propertyGroupUpgrade", &AccessoryInfoPanel::propertyGroupUpgrade)
        .Field("suitIcon", &AccessoryInfoPanel::suitIcon)
        .Field("suitName", &AccessoryInfoPanel::suitName)
        .Field("suitBg", &AccessoryInfoPanel::suitBg)
        .Field("suitNameBg", &AccessoryInfoPanel::suitNameBg)
        .Field("suitDescription", &AccessoryInfoPanel::suitDescription)
        .Field("newProperties", &AccessoryInfoPanel::newProperties)
        .Field("newPropertyHint", &AccessoryInfoPanel::newPropertyHint);
    // The first four keys are exactly those of StorageAccessoryPanel, but they are bound through
    // this class, so a rename there changes nothing here. The normal and upgrade sides each have
    // an info panel and a fade group. Among the many upgrade keys, updateTextObj starts with
    // update instead.
    types.Add<ChipsStorageView>("ChipsStorageView")
        .Field("itemsListLayout", &ChipsStorageView::itemsListLayout)
        .Field("levelFilterBox", &ChipsStorageView::levelFilterBox)
        .Field("suitFilterBox", &ChipsStorageView::suitFilterBox)
        .Field("noItemsHint", &ChipsStorageView::noItemsHint)
        .Field("accessoryRoot", &ChipsStorageView::accessoryRoot)
        .Field("normalInfoPanel", &ChipsStorageView::normalInfoPanel)
        .Field("upgradeInfoPanel", &ChipsStorageView::upgradeInfoPanel)
        .Field("normalFadeGroup", &ChipsStorageView::normalFadeGroup)
        .Field("upgradeFadeGroup", &ChipsStorageView::upgradeFadeGroup)
        .Field("backMask", &ChipsStorageView::backMask)
        .Field("inlayBtn", &ChipsStorageView::inlayBtn)
        .Field("removeBtn", &ChipsStorageView::removeBtn)
        .Field("upgradeProbObj", &ChipsStorageView::upgradeProbObj)
        .Field("upgradeProb", &ChipsStorageView::upgradeProb)
        .Field("upgradeProbFill", &ChipsStorageView::upgradeProbFill)
        .Field("upgradeCost", &ChipsStorageView::upgradeCost)
        .Field("upgradeLevelArrow", &ChipsStorageView::upgradeLevelArrow)
        .Field("upgradeLevelFrom", &ChipsStorageView::upgradeLevelFrom)
        .Field("upgradeLevelTo", &ChipsStorageView::upgradeLevelTo)
        .Field("upgradeLevelMax", &ChipsStorageView::upgradeLevelMax)
        .Field("updateTextObj", &ChipsStorageView::updateTextObj)
        .Field("maxLevelTextObj", &ChipsStorageView::maxLevelTextObj)
        .Field("decomposeMsgBox", &ChipsStorageView::decomposeMsgBox);
}

}  // namespace

// The entry point for the whole template table: the hero types go in first, then the weapon,
// storage, gun, gun part and profession types, all into the same object. A type without a line
// here still compiles wherever it is used in C++, but this function gives it no name in the table.
void RegisterArsenalTemplateTypes(engine::templates::TemplateTypes& types) {
    RegisterHeroTemplateTypes(types);
    // This type and the next enter only their class names. Members they may have get no key here,
    // so a new one that must be known by name needs a Field call added to the statement.
    types.Add<WeaponContainer>("WeaponContainer");
    types.Add<UIWeaponTransfer>("UIWeaponTransfer");
    // Four positions and four rotations share their suffixes: Center, Part1, Part2 and Part3. Each
    // pos key has a rot partner, so a fourth part takes two members and two lines, posPart4 and
    // rotPart4.
    types.Add<WeaponPosConfig>("WeaponPosConfig")
        .Field("posCenter", &WeaponPosConfig::posCenter)
        .Field("posPart1", &WeaponPosConfig::posPart1)
        .Field("posPart2", &WeaponPosConfig::posPart2)
        .Field("posPart3", &WeaponPosConfig::posPart3)
        .Field("rotCenter", &WeaponPosConfig::rotCenter)
        .Field("rotPart1", &WeaponPosConfig::rotPart1)
        .Field("rotPart2", &WeaponPosConfig::rotPart2)
        .Field("rotPart3", &WeaponPosConfig::rotPart3);
    // Three of the four value keys end in PromoteValue, but the last is expVeryHighValue, without
    // Promote. The key colider is written with one l, exactly as the member is, and text that
    // names this field has to use the same spelling.
    types.Add<GunExpCardItem>("GunExpCardItem")
        .Field("expLowPromoteValue", &GunExpCardItem::expLowPromoteValue)
        .Field("expMiddlePromoteValue", &GunExpCardItem::expMiddlePromoteValue)
        .Field("expHighPromoteValue", &GunExpCardItem::expHighPromoteValue)
        .Field("expVeryHighValue", &GunExpCardItem::expVeryHighValue)
        .Field("icon", &GunExpCardItem::icon)
        .Field("amount", &GunExpCardItem::amount)
        .Field("qualityBg", &GunExpCardItem::qualityBg)
        .Field("maskObj", &GunExpCardItem::maskObj)
        .Field("colider", &GunExpCardItem::colider);
    // The two levels are called curLevel and nextLevel here, while GunPartUpgradeView calls its
    // pair levelFrom and levelTo. expSlider and tmpSlider are separate members, so setting one
    // leaves the other as it was.
    types.Add<GunUpgradeView>("GunUpgradeView")
        .Field("weaponModel", &GunUpgradeView::weaponModel)
        .Field("gunExpGroup", &GunUpgradeView::gunExpGroup)
        .Field("propertyPanel", &GunUpgradeView::propertyPanel)
        .Field("curLevel", &GunUpgradeView::curLevel)
        .Field("nextLevel", &GunUpgradeView::nextLevel)
        .Field("arrow", &GunUpgradeView::arrow)
        .Field("levelMaxTag", &GunUpgradeView::levelMaxTag)
        .Field("upgradeObj", &GunUpgradeView::upgradeObj)
        .Field("expSlider", &GunUpgradeView::expSlider)
        .Field("tmpSlider", &GunUpgradeView::tmpSlider)
        .Field("expNum", &GunUpgradeView::expNum);
    // The key qualityBgDefualt follows the member's spelling and differs from qualityBgDefault on
    // GunPartTemplate. The string and the member have to be looked at separately if either is
    // renamed: the compiler reports a changed member, but not a string that no longer matches the
    // text that uses it.
    types.Add<GunStageUpCostGunItem>("GunStageUpCostGunItem")
        .Field("qualityBg", &GunStageUpCostGunItem::qualityBg)
        .Field("icon", &GunStageUpCostGunItem::icon)
        .Field("selectedObj", &GunStageUpCostGunItem::selectedObj)
        .Field("nameText", &GunStageUpCostGunItem::nameText)
        .Field("stars", &GunStageUpCostGunItem::stars)
        .Field("levelText", &GunStageUpCostGunItem::levelText)
        .Field("qualityBgDefualt", &GunStageUpCostGunItem::qualityBgDefualt)
        .Field("iconDefault", &GunStageUpCostGunItem::iconDefault);
    // Two From and To pairs are bound, one for the maximum level and one for the carrying level.
    // The key weaponModel opens this chain and those of four other views: GunUpgradeView, GunView,
    // GunPartView and GunPartUpgradeView. Each binds it through its own class, so a sixth view
    // gets it only by a line of its own.
    types.Add<GunStageUpView>("GunStageUpView")
        .Field("weaponModel", &GunStageUpView::weaponModel)
        .Field("levelStar", &GunStageUpView::levelStar)
        .Field("selectedGunsGroup", &GunStageUpView::selectedGunsGroup)
        .Field("gunsGroup", &GunStageUpView::gunsGroup)
        .Field("propertyPanel", &GunStageUpView::propertyPanel)
        .Field("stageUpRadio", &GunStageUpView::stageUpRadio)
        .Field("stageUpCostGroup", &GunStageUpView::stageUpCostGroup)
        .Field("normalStageObj", &GunStageUpView::normalStageObj)
        .Field("maxStageObj", &GunStageUpView::maxStageObj)
        .Field("gunsObj", &GunStageUpView::gunsObj)
        .Field("noGunHint", &GunStageUpView::noGunHint)
        .Field("maxLevelFrom", &GunStageUpView::maxLevelFrom)
        .Field("maxLevelTo", &GunStageUpView::maxLevelTo)
        .Field("carryingLevelFrom", &GunStageUpView::carryingLevelFrom)
        .Field("carryingLevelTo", &GunStageUpView::carryingLevelTo);
    // Compared with GunItem, which also describes a gun entry, only tagNew and tagUp have the same
    // keys. Here the name is title and the picture is image; there they are gunNameText and
    // gunImage.
    types.Add<StorageGunItem>("StorageGunItem")
        .Field("title", &StorageGunItem::title)
        .Field("durability", &StorageGunItem::durability)
        .Field("image", &StorageGunItem::image)
        .Field("qualityBg", &StorageGunItem::qualityBg)
        .Field("equipProfessionIcon", &StorageGunItem::equipProfessionIcon)
        .Field("level", &StorageGunItem::level)
        .Field("power", &StorageGunItem::power)
        .Field("selectedTag", &StorageGunItem::selectedTag)
        .Field("stars", &StorageGunItem::stars)
        .Field("tagNew", &StorageGunItem::tagNew)
        .Field("tagUp", &StorageGunItem::tagUp);
    // The hint for an empty list has a different key from type to type: noGunItemsHint here,
    // noItemsHint on the accessory and fragment panels, noItemHint on the material and sundry
    // panels, and noItemsHintObj on SundryView. Look the key up for each panel instead of carrying
    // it over.
    types.Add<StorageGunPanel>("StorageGunPanel")
        .Field("gunListLayout", &StorageGunPanel::gunListLayout)
        .Field("noGunItemsHint", &StorageGunPanel::noGunItemsHint)
        .Field("gunTypeFilterBox", &StorageGunPanel::gunTypeFilterBox)
        .Field("professionFilterBox", &StorageGunPanel::professionFilterBox)
        .Field("equipLevelFilterBox", &StorageGunPanel::equipLevelFilterBox)
        .Field("editToggle", &StorageGunPanel::editToggle)
        .Field("decomposeAllObj", &StorageGunPanel::decomposeAllObj)
        .Field("decomposeObj", &StorageGunPanel::decomposeObj)
        .Field("upgradeObj", &StorageGunPanel::upgradeObj)
        .Field("stageUpObj", &StorageGunPanel::stageUpObj)
        .Field("description", &StorageGunPanel::description);
    // The quantity is called amount, as on GunExpCardItem, while the gun part and fragment types
    // call theirs count.
    types.Add<MaterialAndSundryItem>("MaterialAndSundryItem")
        .Field("itemName", &MaterialAndSundryItem::itemName)
        .Field("iconBg", &MaterialAndSundryItem::iconBg)
        .Field("icon", &MaterialAndSundryItem::icon)
        .Field("amount", &MaterialAndSundryItem::amount)
        .Field("qualityBg", &MaterialAndSundryItem::qualityBg)
        .Field("selectedTag", &MaterialAndSundryItem::selectedTag);
    types.Add<StorageAccessoryPanel>("StorageAccessoryPanel")
        .Field("itemsListLayout", &StorageAccessoryPanel::itemsListLayout)
        .Field("levelFilterBox", &StorageAccessoryPanel::levelFilterBox)
        .Field("suitFilterBox", &StorageAccessoryPanel::suitFilterBox)
        .Field("noItemsHint", &StorageAccessoryPanel::noItemsHint);
    // One item type carries both a part template and a fragment template, next to
    // partOrFragmentRadio, so a mixed list can use a single entry class for both kinds.
    types.Add<PartWithFragmentItem>("PartWithFragmentItem")
        .Field("partOrFragmentRadio", &PartWithFragmentItem::partOrFragmentRadio)
        .Field("partTemplate", &PartWithFragmentItem::partTemplate)
        .Field("fragmentTemplate", &PartWithFragmentItem::fragmentTemplate);
    // typeFilterBox and partTypeFilterBox are two different filters, though the second key ends
    // almost like the first. Swapping their pointers would compile if the members have the same
    // type.
    types.Add<PartWithFragmentPanel>("PartWithFragmentPanel")
        .Field("partFragmentGroup", &PartWithFragmentPanel::partFragmentGroup)
        .Field("typeFilterBox", &PartWithFragmentPanel::typeFilterBox)
        .Field("partTypeFilterBox", &PartWithFragmentPanel::partTypeFilterBox)
        .Field("noItemsHint", &PartWithFragmentPanel::noItemsHint);
    // The key and the member differ here: text that names this field says materialGroup, while C++
    // code uses itemGroup. Changing the string to match the member would break that link without a
    // build error.
    types.Add<StorageMaterialPanel>("StorageMaterialPanel")
        .Field("materialGroup", &StorageMaterialPanel::itemGroup)
        .Field("noItemHint", &StorageMaterialPanel::noItemHint);
    // The second and last place where key and member differ: otherGroup is the name in text,
    // itemGroup the member. SundryView also has an itemGroup, but binds it under that same name.
    types.Add<StorageSundryPanel>("StorageSundryPanel")
        .Field("otherGroup", &StorageSundryPanel::itemGroup)
        .Field("noItemHint", &StorageSundryPanel::noItemHint);
    // There are five panel members but only two upgrade tags, for guns and accessories. The
    // fragment, material and sundry panels have no tag of this kind bound on the view.
    types.Add<StorageView>("StorageView")
        .Field("menuGroup", &StorageView::menuGroup)
        .Field("gunPanel", &StorageView::gunPanel)
        .Field("accessoryPanel", &StorageView::accessoryPanel)
        .Field("fragmentPanel", &StorageView::fragmentPanel)
        .Field("materialPanel", &StorageView::materialPanel)
        .Field("sundryPanel", &StorageView::sundryPanel)
        .Field("gunTagUp", &StorageView::gunTagUp)
        .Field("accessoryTagUp", &StorageView::accessoryTagUp);
    // title and contentTitle are separate members, and goodsItem is a single item next to the
    // itemGroup list.
    types.Add<SundryView>("SundryView")
        .Field("noItemsHintObj", &SundryView::noItemsHintObj)
        .Field("pageObj", &SundryView::pageObj)
        .Field("itemGroup", &SundryView::itemGroup)
        .Field("title", &SundryView::title)
        .Field("description", &SundryView::description)
        .Field("contentTitle", &SundryView::contentTitle)
        .Field("goodsItem", &SundryView::goodsItem);
    // Five of these eight keys (partName, icon, selected, level, count) are the complete set of
    // GunPartItem; the other three, upgradeEffectObj, qualityBgDefault and iconDefault, exist only
    // here among the two. The types are registered independently, so a change to one set does not
    // reach the other.
    types.Add<GunPartTemplate>("GunPartTemplate")
        .Field("upgradeEffectObj", &GunPartTemplate::upgradeEffectObj)
        .Field("qualityBgDefault", &GunPartTemplate::qualityBgDefault)
        .Field("iconDefault", &GunPartTemplate::iconDefault)
        .Field("partName", &GunPartTemplate::partName)
        .Field("icon", &GunPartTemplate::icon)
        .Field("selected", &GunPartTemplate::selected)
        .Field("level", &GunPartTemplate::level)
        .Field("count", &GunPartTemplate::count);
    // Not to be confused with MessageBoxDecompose, registered further down with the same words in
    // another order. The two are different classes with different fields: this one has nine, that
    // one only count.
    types.Add<DecomposeMessageBox>("DecomposeMessageBox")
        .Field("fadeGroup", &DecomposeMessageBox::fadeGroup)
        .Field("title", &DecomposeMessageBox::title)
        .Field("titleBg", &DecomposeMessageBox::titleBg)
        .Field("icon", &DecomposeMessageBox::icon)
        .Field("gainItem", &DecomposeMessageBox::gainItem)
        .Field("stars", &DecomposeMessageBox::stars)
        .Field("levelText", &DecomposeMessageBox::levelText)
        .Field("iconBg", &DecomposeMessageBox::iconBg)
        .Field("typeIcon", &DecomposeMessageBox::typeIcon);
    // The key equipedImage has one p in both the string and the member. The level member is
    // weaponLevelNumberText, so a search for a key named level does not find it.
    types.Add<GunItem>("GunItem")
        .Field("gunNameText", &GunItem::gunNameText)
        .Field("gunImage", &GunItem::gunImage)
        .Field("qualityMask", &GunItem::qualityMask)
        .Field("selectImage", &GunItem::selectImage)
        .Field("equipedImage", &GunItem::equipedImage)
        .Field("weaponLevelNumberText", &GunItem::weaponLevelNumberText)
        .Field("starCount", &GunItem::starCount)
        .Field("tagNew", &GunItem::tagNew)
        .Field("tagUp", &GunItem::tagUp);
    // The keys icon and skillName are the same two that ProfessionLockSkillItem binds, but the
    // classes are separate entries, and one cannot stand in for the other by name.
    types.Add<GunSkillItem>("GunSkillItem")
        .Field("icon", &GunSkillItem::icon)
        .Field("skillName", &GunSkillItem::skillName);
    // Upgrading, decomposing and equipping each have a radio of their own, so their states can be
    // set independently. The carrying level has two text members, carryingLevelText and
    // cantCarryingLevelText, and code that switches from one to the other has to deal with both.
    types.Add<GunView>("GunView")
        .Field("weaponModel", &GunView::weaponModel)
        .Field("fadeGroup", &GunView::fadeGroup)
        .Field("decomposeMessageBox", &GunView::decomposeMessageBox)
        .Field("gunsGroup", &GunView::gunsGroup)
        .Field("enableProfsGroup", &GunView::enableProfsGroup)
        .Field("skillsGroup", &GunView::skillsGroup)
        .Field("gunParts", &GunView::gunParts)
        .Field("propertyPanel", &GunView::propertyPanel)
        .Field("upgradeRadio", &GunView::upgradeRadio)
        .Field("decomposeRadio", &GunView::decomposeRadio)
        .Field("equipRadio", &GunView::equipRadio)
        .Field("carryingLevelText", &GunView::carryingLevelText)
        .Field("cantCarryingLevelText", &GunView::cantCarryingLevelText)
        .Field("powerText", &GunView::powerText)
        .Field("gunName", &GunView::gunName)
        .Field("nonSkillHint", &GunView::nonSkillHint);
    // GunPartSelectedItem below repeats these five keys in the same order. The table holds them as
    // two entries, so a field meant for both has to be added to both chains.
    types.Add<GunPartItem>("GunPartItem")
        .Field("partName", &GunPartItem::partName)
        .Field("level", &GunPartItem::level)
        .Field("count", &GunPartItem::count)
        .Field("icon", &GunPartItem::icon)
        .Field("selected", &GunPartItem::selected);
    types.Add<GunPartSelectedItem>("GunPartSelectedItem")
        .Field("partName", &GunPartSelectedItem::partName)
        .Field("level", &GunPartSelectedItem::level)
        .Field("count", &GunPartSelectedItem::count)
        .Field("icon", &GunPartSelectedItem::icon)
        .Field("selected", &GunPartSelectedItem::selected);
    // The name key is fragmentName, not the partName of the two part items above. count and
    // remainCount are separate numbers, and tipCanCompose and tipComposed are separate tips.
    types.Add<GunFragmentItem>("GunFragmentItem")
        .Field("fragmentName", &GunFragmentItem::fragmentName)
        .Field("icon", &GunFragmentItem::icon)
        .Field("count", &GunFragmentItem::count)
        .Field("remainCount", &GunFragmentItem::remainCount)
        .Field("selected", &GunFragmentItem::selected)
        .Field("tipCanCompose", &GunFragmentItem::tipCanCompose)
        .Field("tipComposed", &GunFragmentItem::tipComposed);
    // Binds no selected member, unlike the part and fragment items just above, so a selection
    // state for this entry would first need a member in the class.
    types.Add<GunPartEquipGunItem>("GunPartEquipGunItem")
        .Field("qualityBg", &GunPartEquipGunItem::qualityBg)
        .Field("icon", &GunPartEquipGunItem::icon)
        .Field("gunName", &GunPartEquipGunItem::gunName);
    // composedPartsGroup and composedPartPropertyGroup differ in more than their ending: the first
    // has Parts in the plural, the second Part in the singular. The weapon's own properties are
    // under gunProperty here, where GunView has propertyPanel.
    types.Add<GunPartView>("GunPartView")
        .Field("weaponModel", &GunPartView::weaponModel)
        .Field("gunProperty", &GunPartView::gunProperty)
        .Field("menuHolder", &GunPartView::menuHolder)
        .Field("composedPartsGroup", &GunPartView::composedPartsGroup)
        .Field("noPartsHint", &GunPartView::noPartsHint)
        .Field("composedPartPropertyGroup", &GunPartView::composedPartPropertyGroup)
        .Field("item", &GunPartView::item)
        .Field("partPropertyPanelObj", &GunPartView::partPropertyPanelObj)
        .Field("equipParts", &GunPartView::equipParts);
    // levelFrom, levelTo, arrow and levelMax correspond to the four upgradeLevel keys of
    // ChipsStorageView, without the prefix. The keys selectedPartTemplete and
    // curOwnGunFrementCount repeat their members letter for letter, and a string typed from memory
    // would differ without any build error.
    types.Add<GunPartUpgradeView>("GunPartUpgradeView")
        .Field("weaponModel", &GunPartUpgradeView::weaponModel)
        .Field("gunProperty", &GunPartUpgradeView::gunProperty)
        .Field("partsSlotGroup", &GunPartUpgradeView::partsSlotGroup)
        .Field("partPropertyObj", &GunPartUpgradeView::partPropertyObj)
        .Field("selectedPartTemplete", &GunPartUpgradeView::selectedPartTemplete)
        .Field("partPropertyGroup", &GunPartUpgradeView::partPropertyGroup)
        .Field("levelFrom", &GunPartUpgradeView::levelFrom)
        .Field("levelTo", &GunPartUpgradeView::levelTo)
        .Field("arrow", &GunPartUpgradeView::arrow)
        .Field("levelMax", &GunPartUpgradeView::levelMax)
        .Field("curOwnGunFrementCount", &GunPartUpgradeView::curOwnGunFrementCount)
        .Field("upgradeCost", &GunPartUpgradeView::upgradeCost)
        .Field("decomposeCost", &GunPartUpgradeView::decomposeCost)
        .Field("upgradeButton", &GunPartUpgradeView::upgradeButton)
        .Field("maxButton", &GunPartUpgradeView::maxButton);
    // A complete entry with a single field. The All variant below does not bind count; its number
    // is under gainCount.
    types.Add<MessageBoxDecompose>("MessageBoxDecompose").Field("count", &MessageBoxDecompose::count);
    // In remainfragmentsGroup the f is lower case, in the string and in the member alike.
    types.Add<MessageBoxDecomposeAll>("MessageBoxDecomposeAll")
        .Field("remainfragmentsGroup", &MessageBoxDecomposeAll::remainfragmentsGroup)
        .Field("gainCount", &MessageBoxDecomposeAll::gainCount);
    // canCompose, cantCompose, composed and noHint are four separate members. The key composed is
    // also used by GunPartComposeView below, so it takes the type name to tell which of the two is
    // meant.
    types.Add<GunPartComposePanel>("GunPartComposePanel")
        .Field("commonName", &GunPartComposePanel::commonName)
        .Field("canCompose", &GunPartComposePanel::canCompose)
        .Field("cantCompose", &GunPartComposePanel::cantCompose)
        .Field("composed", &GunPartComposePanel::composed)
        .Field("noHint", &GunPartComposePanel::noHint)
        .Field("count", &GunPartComposePanel::count)
        .Field("costNum", &GunPartComposePanel::costNum)
        .Field("fragmentIcon", &GunPartComposePanel::fragmentIcon)
        .Field("icon", &GunPartComposePanel::icon)
        .Field("equipGunsGroup", &GunPartComposePanel::equipGunsGroup)
        .Field("propertyGroup", &GunPartComposePanel::propertyGroup);
    // instantiate is an ordinary member name here, bound like the rest. The two decompose boxes
    // are called boxDecompose and decomposeAll, and cost is a different member from the panel's
    // costNum.
    types.Add<GunPartComposeView>("GunPartComposeView")
        .Field("instantiate", &GunPartComposeView::instantiate)
        .Field("partsGroup", &GunPartComposeView::partsGroup)
        .Field("fragmentGroup", &GunPartComposeView::fragmentGroup)
        .Field("composePanel", &GunPartComposeView::composePanel)
        .Field("cost", &GunPartComposeView::cost)
        .Field("exchangeButton", &GunPartComposeView::exchangeButton)
        .Field("composed", &GunPartComposeView::composed)
        .Field("totalExpCount", &GunPartComposeView::totalExpCount)
        .Field("boxDecompose", &GunPartComposeView::boxDecompose)
        .Field("decomposeAll", &GunPartComposeView::decomposeAll)
        .Field("verticalTrans", &GunPartComposeView::verticalTrans);
    types.Add<ProfessionLockSkillItem>("ProfessionLockSkillItem")
        .Field("icon", &ProfessionLockSkillItem::icon)
        .Field("skillName", &ProfessionLockSkillItem::skillName);
    // activeSkill_1 is the only key in the table with an underscore. The default gun's name and
    // icon do not share a stem: one is defaultGunName, the other defaultUnlockGunIcon.
    types.Add<ProfessionLockPanel>("ProfessionLockPanel")
        .Field("activeSkill_1", &ProfessionLockPanel::activeSkill_1)
        .Field("ultimateSkill", &ProfessionLockPanel::ultimateSkill)
        .Field("skillName", &ProfessionLockPanel::skillName)
        .Field("level", &ProfessionLockPanel::level)
        .Field("professionName", &ProfessionLockPanel::professionName)
        .Field("exp", &ProfessionLockPanel::exp)
        .Field("competenceImage", &ProfessionLockPanel::competenceImage)
        .Field("defaultGunName", &ProfessionLockPanel::defaultGunName)
        .Field("professionDes", &ProfessionLockPanel::professionDes)
        .Field("unlockDes", &ProfessionLockPanel::unlockDes)
        .Field("defaultUnlockGunIcon", &ProfessionLockPanel::defaultUnlockGunIcon);
    types.Add<ChooseProfessionItem>("ChooseProfessionItem")
        .Field("professionIcon", &ChooseProfessionItem::professionIcon)
        .Field("selection", &ChooseProfessionItem::selection);
    // The marker is selectTag here but selection on ChooseProfessionItem just above, although the
    // two types sit side by side.
    types.Add<ChooseProfessionSkillItem>("ChooseProfessionSkillItem")
        .Field("icon", &ChooseProfessionSkillItem::icon)
        .Field("selectTag", &ChooseProfessionSkillItem::selectTag)
        .Field("bgBtn", &ChooseProfessionSkillItem::bgBtn);
    // avatarModel is bound by three views: this one, HeroSelectionView and ProfessionNewView.
    // lockPanel is shared by name with HeroSelectionView. Each view refers to its own member, so
    // filling one does not fill the other.
    types.Add<ChooseCharacterView>("ChooseCharacterView")
        .Field("avatarModel", &ChooseCharacterView::avatarModel)
        .Field("items", &ChooseCharacterView::items)
        .Field("lockPanel", &ChooseCharacterView::lockPanel)
        .Field("selectedProfName", &ChooseCharacterView::selectedProfName)
        .Field("selectedProfIcon", &ChooseCharacterView::selectedProfIcon);
    // Only the class name is entered. Without this line the view would still be in the module
    // table but would have no template type.
    types.Add<NoviceChoiceView>("NoviceChoiceView");
    types.Add<ProfessionNewView>("ProfessionNewView")
        .Field("typeIcon", &ProfessionNewView::typeIcon)
        .Field("propertyGroup", &ProfessionNewView::propertyGroup)
        .Field("avatarModel", &ProfessionNewView::avatarModel);
}

}  // namespace kestrow::hall
