#include "hall/arsenal/ArsenalModuleClasses.h"

#include "app/modules/ModuleClasses.h"
#include "engine/templates/TemplateTypes.h"
#include "hall/arsenal/ChooseCharacterModule.h"
#include "hall/arsenal/DecomposeMessageBox.h"
#include "hall/arsenal/GunModule.h"
#include "hall/arsenal/GunPartTemplate.h"
#include "hall/arsenal/GunStageUpModule.h"
#include "hall/arsenal/GunUpgradeModule.h"
#include "hall/arsenal/ProfessionLockPanel.h"
#include "hall/arsenal/ProfessionNewModule.h"
#include "hall/arsenal/StorageGunPanel.h"
#include "hall/arsenal/StorageModule.h"
#include "hall/arsenal/SundryModule.h"
#include "hall/arsenal/WeaponModel.h"

namespace kestrow::hall {

void AddArsenalModuleClasses(app::ModuleClassTable& classes) {
    classes.AddView<GunUpgradeView>("GunUpgradeView");
    classes.AddMediator<GunUpgradeModule, GunUpgradeView>("GunUpgradeModule");
    classes.AddView<GunStageUpView>("GunStageUpView");
    classes.AddMediator<GunStageUpModule, GunStageUpView>("GunStageUpModule");
    classes.AddView<StorageView>("StorageView");
    classes.AddMediator<StorageModule, StorageView>("StorageModule");
    classes.AddView<SundryView>("SundryView");
    classes.AddMediator<SundryModule, SundryView>("SundryModule");
    classes.AddView<GunView>("GunView");
    classes.AddMediator<GunModule, GunView>("GunModule");
    classes.AddView<ChooseCharacterView>("ChooseCharacterView");
    classes.AddMediator<ChooseCharacterModule, ChooseCharacterView>("ChooseCharacterModule");
    classes.AddView<NoviceChoiceView>("NoviceChoiceView");
    classes.AddMediator<NoviceChoiceModule, NoviceChoiceView>("NoviceChoiceModule");
    classes.AddView<ProfessionNewView>("ProfessionNewView");
    classes.AddMediator<ProfessionNewModule, ProfessionNewView>("ProfessionNewModule");
}

void RegisterArsenalTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<WeaponContainer>("WeaponContainer");
    types.Add<UIWeaponTransfer>("UIWeaponTransfer");
    types.Add<WeaponPosConfig>("WeaponPosConfig")
        .Field("posCenter", &WeaponPosConfig::posCenter)
        .Field("posPart1", &WeaponPosConfig::posPart1)
        .Field("posPart2", &WeaponPosConfig::posPart2)
        .Field("posPart3", &WeaponPosConfig::posPart3)
        .Field("rotCenter", &WeaponPosConfig::rotCenter)
        .Field("rotPart1", &WeaponPosConfig::rotPart1)
        .Field("rotPart2", &WeaponPosConfig::rotPart2)
        .Field("rotPart3", &WeaponPosConfig::rotPart3);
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
    types.Add<GunStageUpCostGunItem>("GunStageUpCostGunItem")
        .Field("qualityBg", &GunStageUpCostGunItem::qualityBg)
        .Field("icon", &GunStageUpCostGunItem::icon)
        .Field("selectedObj", &GunStageUpCostGunItem::selectedObj)
        .Field("nameText", &GunStageUpCostGunItem::nameText)
        .Field("stars", &GunStageUpCostGunItem::stars)
        .Field("levelText", &GunStageUpCostGunItem::levelText)
        .Field("qualityBgDefualt", &GunStageUpCostGunItem::qualityBgDefualt)
        .Field("iconDefault", &GunStageUpCostGunItem::iconDefault);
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
    types.Add<PartWithFragmentItem>("PartWithFragmentItem")
        .Field("partOrFragmentRadio", &PartWithFragmentItem::partOrFragmentRadio)
        .Field("partTemplate", &PartWithFragmentItem::partTemplate)
        .Field("fragmentTemplate", &PartWithFragmentItem::fragmentTemplate);
    types.Add<PartWithFragmentPanel>("PartWithFragmentPanel")
        .Field("partFragmentGroup", &PartWithFragmentPanel::partFragmentGroup)
        .Field("typeFilterBox", &PartWithFragmentPanel::typeFilterBox)
        .Field("partTypeFilterBox", &PartWithFragmentPanel::partTypeFilterBox)
        .Field("noItemsHint", &PartWithFragmentPanel::noItemsHint);
    types.Add<StorageMaterialPanel>("StorageMaterialPanel")
        .Field("materialGroup", &StorageMaterialPanel::itemGroup)
        .Field("noItemHint", &StorageMaterialPanel::noItemHint);
    types.Add<StorageSundryPanel>("StorageSundryPanel")
        .Field("otherGroup", &StorageSundryPanel::itemGroup)
        .Field("noItemHint", &StorageSundryPanel::noItemHint);
    types.Add<StorageView>("StorageView")
        .Field("menuGroup", &StorageView::menuGroup)
        .Field("gunPanel", &StorageView::gunPanel)
        .Field("accessoryPanel", &StorageView::accessoryPanel)
        .Field("fragmentPanel", &StorageView::fragmentPanel)
        .Field("materialPanel", &StorageView::materialPanel)
        .Field("sundryPanel", &StorageView::sundryPanel)
        .Field("gunTagUp", &StorageView::gunTagUp)
        .Field("accessoryTagUp", &StorageView::accessoryTagUp);
    types.Add<SundryView>("SundryView")
        .Field("noItemsHintObj", &SundryView::noItemsHintObj)
        .Field("pageObj", &SundryView::pageObj)
        .Field("itemGroup", &SundryView::itemGroup)
        .Field("title", &SundryView::title)
        .Field("description", &SundryView::description)
        .Field("contentTitle", &SundryView::contentTitle)
        .Field("goodsItem", &SundryView::goodsItem);
    types.Add<GunPartTemplate>("GunPartTemplate")
        .Field("upgradeEffectObj", &GunPartTemplate::upgradeEffectObj)
        .Field("qualityBgDefault", &GunPartTemplate::qualityBgDefault)
        .Field("iconDefault", &GunPartTemplate::iconDefault)
        .Field("partName", &GunPartTemplate::partName)
        .Field("icon", &GunPartTemplate::icon)
        .Field("selected", &GunPartTemplate::selected)
        .Field("level", &GunPartTemplate::level)
        .Field("count", &GunPartTemplate::count);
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
    types.Add<GunSkillItem>("GunSkillItem")
        .Field("icon", &GunSkillItem::icon)
        .Field("skillName", &GunSkillItem::skillName);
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
        .Field("nonSkillHint", &GunView::nonSkillHint);
    types.Add<ProfessionLockSkillItem>("ProfessionLockSkillItem")
        .Field("icon", &ProfessionLockSkillItem::icon)
        .Field("skillName", &ProfessionLockSkillItem::skillName);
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
    types.Add<ChooseProfessionSkillItem>("ChooseProfessionSkillItem")
        .Field("icon", &ChooseProfessionSkillItem::icon)
        .Field("selectTag", &ChooseProfessionSkillItem::selectTag)
        .Field("bgBtn", &ChooseProfessionSkillItem::bgBtn);
    types.Add<ChooseCharacterView>("ChooseCharacterView")
        .Field("avatarModel", &ChooseCharacterView::avatarModel)
        .Field("items", &ChooseCharacterView::items)
        .Field("lockPanel", &ChooseCharacterView::lockPanel)
        .Field("selectedProfName", &ChooseCharacterView::selectedProfName)
        .Field("selectedProfIcon", &ChooseCharacterView::selectedProfIcon);
    types.Add<NoviceChoiceView>("NoviceChoiceView");
    types.Add<ProfessionNewView>("ProfessionNewView")
        .Field("typeIcon", &ProfessionNewView::typeIcon)
        .Field("propertyGroup", &ProfessionNewView::propertyGroup)
        .Field("avatarModel", &ProfessionNewView::avatarModel);
}

}  // namespace kestrow::hall
