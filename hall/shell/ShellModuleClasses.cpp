/*
 * Ties the shell's class names, as strings, to their C++ types in two tables.
 * AddShellModuleClasses fills the module table with logic controllers, views and mediators, while
 * RegisterShellTemplateTypes lists component types and the members that can be reached by name.
 * Both call the functions for the frame or widget parts first and then add their own entries.
 * Neither keeps state: everything goes into the table passed in. HomeView, for one, appears in
 * both tables under the same name, so a rename has to reach both.
 */
#include "hall/shell/ShellModuleClasses.h"

#include "app/modules/ModuleClasses.h"
#include "engine/templates/TemplateTypes.h"
#include "hall/shell/CurrencyFlyManager.h"
#include "hall/shell/EventActionModule.h"
#include "hall/shell/FunctionUnlockModule.h"
#include "hall/shell/GoodsItem.h"
#include "hall/shell/HallBackgroudManager.h"
#include "hall/shell/HomeModule.h"
#include "hall/shell/NavigationModule.h"
#include "hall/shell/OpenChestModule.h"
#include "hall/shell/OptionModule.h"
#include "hall/shell/PropertyPanels.h"
#include "hall/shell/Reddot.h"
#include "hall/shell/ResourceApproachItem.h"
#include "hall/shell/RewardDialogModule.h"
#include "hall/shell/TipsPanels.h"

namespace kestrow::hall {

void AddShellModuleClasses(app::ModuleClassTable& classes) {
    AddFrameModuleClasses(classes);
    // A logic controller has no view, so it is added by itself; ReddotModule derives from
    // LogicController and not from UIMediator.
    classes.AddLogic<ReddotModule>("ReddotModule");
    classes.AddLogic<EventActionModule>("EventActionModule");
    classes.AddView<FunctionUnlockView>("FunctionUnlockView");
    classes.AddMediator<FunctionUnlockModule, FunctionUnlockView>("FunctionUnlockModule");
    classes.AddView<OptionView>("OptionView");
    classes.AddMediator<OptionModule, OptionView>("OptionModule");
    classes.AddView<OpenChestView>("OpenChestView");
    classes.AddMediator<OpenChestModule, OpenChestView>("OpenChestModule");
    classes.AddView<RewardDialogView>("RewardDialogView");
    // The view type has to be the one the mediator is built on: RewardDialogModule derives from
    // UIMediator<RewardDialogView> and its constructor takes a RewardDialogView*.
    classes.AddMediator<RewardDialogModule, RewardDialogView>("RewardDialogModule");
    classes.AddView<HomeView>("HomeView");
    classes.AddMediator<HomeModule, HomeView>("HomeModule");
    classes.AddView<NavigationView>("NavigationView");
    classes.AddMediator<NavigationModule, NavigationView>("NavigationModule");
}

// Each Field pairs a string with a member pointer. The compiler checks that the member exists but
// not that the string matches it, so after a member is renamed the string still holds the old name
// until it is changed by hand. A member without a Field keeps its class default unless code sets
// it.
void RegisterShellTemplateTypes(engine::templates::TemplateTypes& types) {
    RegisterWidgetTemplateTypes(types);
    RegisterFrameTemplateTypes(types);
    types.Add<ReddotItem>("ReddotItem").Field("number", &ReddotItem::number);
    // The pool makes its badges from this object when it awakes, so the reference has to be set by
    // then.
    types.Add<ReddotPool>("ReddotPool").Field("reddotTemplate", &ReddotPool::reddotTemplate);
    // onAdd and onRemove are std::function hooks with no entry, so code has to assign them. If
    // subname and id are not given they stay empty and -1, the values of a module-only key; both
    // anchors default to (0, 1).
    types.Add<ReddotComponent>("ReddotComponent")
        .Field("module", &ReddotComponent::module)
        .Field("subname", &ReddotComponent::subname)
        .Field("id", &ReddotComponent::id)
        .Field("reddotObject", &ReddotComponent::reddotObject)
        .Field("singleLevel", &ReddotComponent::singleLevel)
        .Field("useReddotPool", &ReddotComponent::useReddotPool)
        .Field("root", &ReddotComponent::root)
        .Field("position", &ReddotComponent::position)
        .Field("anchorMin", &ReddotComponent::anchorMin)
        .Field("anchorMax", &ReddotComponent::anchorMax);
    types.Add<FunctionUnlockView>("FunctionUnlockView")
        .Field("title", &FunctionUnlockView::title)
        .Field("desc", &FunctionUnlockView::desc)
        .Field("image", &FunctionUnlockView::image)
        .Field("approach", &FunctionUnlockView::approach);
    // These are just the widgets to draw into; the row and the click handler come from SetData at
    // run time.
    types.Add<ResourceApproachItem>("ResourceApproachItem")
        .Field("text", &ResourceApproachItem::text)
        .Field("icon", &ResourceApproachItem::icon);
    types.Add<FunctionUnlockItem>("FunctionUnlockItem")
        .Field("functionID", &FunctionUnlockItem::functionID)
        .Field("lockRadio", &FunctionUnlockItem::lockRadio)
        .Field("icon", &FunctionUnlockItem::icon);
    // Added as a template type alone: AddShellModuleClasses has no line for it, unlike the views
    // paired with a mediator there.
    types.Add<LockButtonView>("LockButtonView")
        .Field("button", &LockButtonView::button)
        .Field("lockImage", &LockButtonView::lockImage)
        .Field("selectImage", &LockButtonView::selectImage);
    // The key "ID" is in capitals like its member, while the badge's key above is "id"; to a
    // case-sensitive lookup they are different strings.
    types.Add<OptionView>("OptionView")
        .Field("musicSlider", &OptionView::musicSlider)
        .Field("sfxSlider", &OptionView::sfxSlider)
        .Field("moveSensitivitySlider", &OptionView::moveSensitivitySlider)
        .Field("aimSensitivitySlider", &OptionView::aimSensitivitySlider)
        .Field("sniperSensitivitySlider", &OptionView::sniperSensitivitySlider)
        .Field("assistSensitivitySlider", &OptionView::assistSensitivitySlider)
        .Field("languageBox", &OptionView::languageBox)
        .Field("qualityToggleGroup", &OptionView::qualityToggleGroup)
        .Field("optionToggleGroup", &OptionView::optionToggleGroup)
        .Field("assistToggle", &OptionView::assistToggle)
        .Field("quickAimToggle", &OptionView::quickAimToggle)
        .Field("socialGroup", &OptionView::socialGroup)
        .Field("languageObj", &OptionView::languageObj)
        .Field("customUIObj", &OptionView::customUIObj)
        .Field("ID", &OptionView::ID)
        .Field("version", &OptionView::version);
    types.Add<HomeView>("HomeView")
        .Field("missionObj", &HomeView::missionObj)
        .Field("rankObj", &HomeView::rankObj)
        .Field("loginBonusObj", &HomeView::loginBonusObj)
        .Field("sevenDaysBonusObj", &HomeView::sevenDaysBonusObj)
        .Field("sevenDaysBonusEffectObj", &HomeView::sevenDaysBonusEffectObj)
        .Field("activityLock", &HomeView::activityLock)
        .Field("professionTagUp", &HomeView::professionTagUp)
        .Field("storageTagUp", &HomeView::storageTagUp)
        .Field("chatTips", &HomeView::chatTips)
        .Field("chatObj", &HomeView::chatObj)
        .Field("taskMenu", &HomeView::taskMenu)
        .Field("scrollRectTransform", &HomeView::scrollRectTransform)
        .Field("titleParent", &HomeView::titleParent)
        .Field("tutorialMissionUnlockObjs", &HomeView::tutorialMissionUnlockObjs)
        .Field("tutorialMissionGroup", &HomeView::tutorialMissionGroup)
        .Field("rewardItem", &HomeView::rewardItem)
        .Field("invalidateOnOpenMode", &HomeView::invalidateOnOpenMode);
    types.Add<TutorialMissionItem>("TutorialMissionItem")
        .Field("icon", &TutorialMissionItem::icon)
        .Field("bg", &TutorialMissionItem::bg)
        .Field("progressBar", &TutorialMissionItem::progressBar)
        .Field("doneTag", &TutorialMissionItem::doneTag)
        .Field("doingTag", &TutorialMissionItem::doingTag)
        .Field("descripText", &TutorialMissionItem::descripText)
        .Field("idText", &TutorialMissionItem::idText);
    // The string "militaryEffextObj" repeats the member's own spelling. Changing the string alone
    // still compiles, but data naming the field by the old string would no longer match.
    types.Add<NavigationView>("NavigationView")
        .Field("fadeGroup", &NavigationView::fadeGroup)
        .Field("backRadio", &NavigationView::backRadio)
        .Field("menuFadeGroup", &NavigationView::menuFadeGroup)
        .Field("playerIcon", &NavigationView::playerIcon)
        .Field("playerName", &NavigationView::playerName)
        .Field("playerLevel", &NavigationView::playerLevel)
        .Field("playerLevelIcon", &NavigationView::playerLevelIcon)
        .Field("metalGo", &NavigationView::metalGo)
        .Field("metalQuota", &NavigationView::metalQuota)
        .Field("metalTipsObj", &NavigationView::metalTipsObj)
        .Field("metalTips", &NavigationView::metalTips)
        .Field("militaryEffextObj", &NavigationView::militaryEffextObj)
        .Field("seasonRankBonus", &NavigationView::seasonRankBonus);
    // A component with no line in AddShellModuleClasses. Whatever names this type has to use the
    // class's spelling, "HallBackgroudManager", letter for letter.
    types.Add<HallBackgroudManager>("HallBackgroudManager")
        .Field("image", &HallBackgroudManager::image)
        .Field("blurEffect", &HallBackgroudManager::blurEffect)
        .Field("defaultBG", &HallBackgroudManager::defaultBG)
        .Field("defaultSize", &HallBackgroudManager::defaultSize)
        .Field("customBG", &HallBackgroudManager::customBG);
}

}  // namespace kestrow::hall
