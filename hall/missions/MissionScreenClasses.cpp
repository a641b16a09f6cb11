// The screens of this area as the module catalogue names them, and the fields their templates set.
#include "app/modules/ModuleClasses.h"
#include "engine/templates/TemplateTypes.h"
#include "engine/tween/TweenAnimation.h"
#include "hall/missions/BonusModules.h"
#include "hall/missions/DailyMissionModule.h"
#include "hall/missions/LookupRewardModule.h"
#include "hall/missions/MilitaryLevelPanel.h"
#include "hall/missions/MilitaryLevelupModule.h"
#include "hall/missions/MissionsSetup.h"
#include "hall/missions/PlayerMilitaryRankModule.h"
#include "hall/missions/SeasonScreens.h"
#include "hall/shell/GoodsItemFields.h"

namespace kestrow::hall {

// Each screen is entered as a pair: the view class under its name, then the mediator under its own
// name, with the view type it drives as the second template argument. The strings are the names
// the module catalogue uses, so renaming a C++ class must either leave them alone or change the
// catalogue as well. A new screen needs both entries, and its view needs an entry in
// RegisterMissionTemplateTypes too if a template sets its fields.
void AddMissionScreenClasses(app::ModuleClassTable& classes) {
    classes.AddView<DailyMissionView>("DailyMissionView");
    classes.AddMediator<DailyMissionModule, DailyMissionView>("DailyMissionModule");
    classes.AddView<LoginBonusView>("LoginBonusView");
    classes.AddMediator<LoginBonusModule, LoginBonusView>("LoginBonusModule");
    classes.AddView<SevenDaysBonusView>("SevenDaysBonusView");
    classes.AddMediator<SevenDaysBonusModule, SevenDaysBonusView>("SevenDaysBonusModule");
    classes.AddView<SeasonRankBonusView>("SeasonRankBonusView");
    classes.AddMediator<SeasonRankBonusModule, SeasonRankBonusView>("SeasonRankBonusModule");
    classes.AddView<SeasonRewardsView>("SeasonRewardsView");
    classes.AddMediator<SeasonRewardsModule, SeasonRewardsView>("SeasonRewardsModule");
    // These are class names, not module ids. The level-up module is shown under its kModuleID,
    // "MilitaryLevelup", while its classes are entered here under the two longer names.
    classes.AddView<MilitaryLevelupView>("MilitaryLevelupView");
    // The second type has to be the view the mediator is built on: MilitaryLevelupModule derives
    // from UIMediator<MilitaryLevelupView>, and its constructor takes a pointer to that view.
    classes.AddMediator<MilitaryLevelupModule, MilitaryLevelupView>("MilitaryLevelupModule");
    classes.AddView<PlayerMilitaryRankView>("PlayerMilitaryRankView");
    classes.AddMediator<PlayerMilitaryRankModule, PlayerMilitaryRankView>("PlayerMilitaryRankModule");
    classes.AddView<LookupRewardView>("LookupRewardView");
    classes.AddMediator<LookupRewardModule, LookupRewardView>("LookupRewardModule");
}

// Ties each template type name to a C++ class and each field name to a member pointer. The
// compiler checks the pointer but not the string beside it, so a misspelt name still builds and
// leaves the template's value without a matching field. Cells and panels come first and the
// screens' views follow. The mediators have no entry here; they are entered in
// AddMissionScreenClasses alone.
void RegisterMissionTemplateTypes(engine::templates::TemplateTypes& types) {
    // Cells copied by their lists: a copy's references must name its own parts.
    types.Add<MilitaryChestItem>("MilitaryChestItem")
        .Field("chestImage", &MilitaryChestItem::chestImage)
        .Field("openedImage", &MilitaryChestItem::openedImage)
        .Field("needExp", &MilitaryChestItem::needExp)
        .Field("canReceiveEffectObj", &MilitaryChestItem::canReceiveEffectObj);
    // By the rule above, a new part reference in a cell needs a line here as well as a member.
    // Otherwise a copied cell could go on pointing at the parts of the cell it was copied from.
    types.Add<LoginBonusItem>("LoginBonusItem")
        .Field("goods", &LoginBonusItem::goods)
        .Field("title", &LoginBonusItem::title)
        .Field("selectedImage", &LoginBonusItem::selectedImage)
        .Field("mask", &LoginBonusItem::mask)
        .Field("receivedTag", &LoginBonusItem::receivedTag);
    // The normal and selected looks are bound separately: title goes with normalTitleBg, and
    // selectedTitle with selectedTitleBg. goodsIns and goods are two distinct members, so neither
    // name can stand in for the other.
    types.Add<SevenDaysBonusItem>("SevenDaysBonusItem")
        .Field("title", &SevenDaysBonusItem::title)
        .Field("selectedTitle", &SevenDaysBonusItem::selectedTitle)
        .Field("normalTitleBg", &SevenDaysBonusItem::normalTitleBg)
        .Field("selectedTitleBg", &SevenDaysBonusItem::selectedTitleBg)
        .Field("selectedObj", &SevenDaysBonusItem::selectedObj)
        .Field("goodsIns", &SevenDaysBonusItem::goodsIns)
        .Field("goods", &SevenDaysBonusItem::goods)
        .Field("mask", &SevenDaysBonusItem::mask)
        .Field("receivedObj", &SevenDaysBonusItem::receivedObj)
        .Field("notReceiveObj", &SevenDaysBonusItem::notReceiveObj);
    // The buttons and texts do not line up one to one. Approach and deliver have both, refresh has
    // a button without a text here, and done has a text without a button.
    types.Add<DailyMissionItem>("DailyMissionItem")
        .Field("doneBattle", &DailyMissionItem::doneBattle)
        .Field("doneImage", &DailyMissionItem::doneImage)
        .Field("timesText", &DailyMissionItem::timesText)
        .Field("refreshButton", &DailyMissionItem::refreshButton)
        .Field("approachButton", &DailyMissionItem::approachButton)
        .Field("deliverButton", &DailyMissionItem::deliverButton)
        .Field("doneText", &DailyMissionItem::doneText)
        .Field("approachText", &DailyMissionItem::approachText)
        .Field("deliverText", &DailyMissionItem::deliverText)
        .Field("mask", &DailyMissionItem::mask)
        .Field("progress", &DailyMissionItem::progress)
        .Field("approachItem", &DailyMissionItem::approachItem)
        .Field("rewardItems", &DailyMissionItem::rewardItems)
        .Field("unlockCondition", &DailyMissionItem::unlockCondition)
        .Field("unlockConditionObj", &DailyMissionItem::unlockConditionObj)
        .Field("commonObj", &DailyMissionItem::commonObj);
    types.Add<DailyMissionStarItem>("DailyMissionStarItem")
        .Field("gridImage", &DailyMissionStarItem::gridImage)
        .Field("numberText", &DailyMissionStarItem::numberText)
        .Field("alreadyGetImage", &DailyMissionStarItem::alreadyGetImage)
        .Field("grey", &DailyMissionStarItem::grey)
        .Field("icon", &DailyMissionStarItem::icon)
        .Field("boxGainTrigger", &DailyMissionStarItem::boxGainTrigger)
        .Field("canTakeEffectObj", &DailyMissionStarItem::canTakeEffectObj);
    types.Add<DailyMissionBuy>("DailyMissionBuy")
        .Field("buyObj", &DailyMissionBuy::buyObj)
        .Field("noShowToggle", &DailyMissionBuy::noShowToggle)
        .Field("sureBtnText", &DailyMissionBuy::sureBtnText)
        .Field("cancelBtnText", &DailyMissionBuy::cancelBtnText)
        .Field("labelText", &DailyMissionBuy::labelText)
        .Field("needPayText", &DailyMissionBuy::needPayText)
        .Field("title", &DailyMissionBuy::title);
    // The members ending in 1 and 2 form three pairs: dan icon, dan name and group level icon. A
    // string set beside the pointer with the other number would still compile, and the two halves
    // would trade places on screen.
    types.Add<SeasonRankBonusItem>("SeasonRankBonusItem")
        .Field("canReceiveRadio", &SeasonRankBonusItem::canReceiveRadio)
        .Field("receivedSign", &SeasonRankBonusItem::receivedSign)
        .Field("getButtonObj", &SeasonRankBonusItem::getButtonObj)
        .Field("cupNum", &SeasonRankBonusItem::cupNum)
        .Field("progressBar", &SeasonRankBonusItem::progressBar)
        .Field("seasonCupObj", &SeasonRankBonusItem::seasonCupObj)
        .Field("seasonCupNum", &SeasonRankBonusItem::seasonCupNum)
        .Field("seasonDanRadio", &SeasonRankBonusItem::seasonDanRadio)
        .Field("panelPosRadio", &SeasonRankBonusItem::panelPosRadio)
        .Field("panelObj", &SeasonRankBonusItem::panelObj)
        .Field("seasonDanIcon1", &SeasonRankBonusItem::seasonDanIcon1)
        .Field("seasonDanIcon2", &SeasonRankBonusItem::seasonDanIcon2)
        .Field("seasonDanName1", &SeasonRankBonusItem::seasonDanName1)
        .Field("seasonDanName2", &SeasonRankBonusItem::seasonDanName2)
        .Field("seasonGroupLevelIcon1", &SeasonRankBonusItem::seasonGroupLevelIcon1)
        .Field("seasonGroupLevelIcon2", &SeasonRankBonusItem::seasonGroupLevelIcon2)
        .Field("rewardTypeRadio", &SeasonRankBonusItem::rewardTypeRadio)
        .Field("goods", &SeasonRankBonusItem::goods)
        .Field("rewardProfessionImage", &SeasonRankBonusItem::rewardProfessionImage)
        .Field("rewardProfessionName", &SeasonRankBonusItem::rewardProfessionName);
    // canReceiveBg and cantReceiveBg differ by a single letter. Take care that the string and the
    // pointer on each line agree, since a mix-up builds without complaint and swaps the two
    // backgrounds.
    types.Add<SeasonRankBonusEntrance>("SeasonRankBonusEntrance")
        .Field("commonImage", &SeasonRankBonusEntrance::commonImage)
        .Field("commonGunImage", &SeasonRankBonusEntrance::commonGunImage)
        .Field("professionIcon", &SeasonRankBonusEntrance::professionIcon)
        .Field("professionExpIcon", &SeasonRankBonusEntrance::professionExpIcon)
        .Field("rewardEffectObj", &SeasonRankBonusEntrance::rewardEffectObj)
        .Field("canReceiveBg", &SeasonRankBonusEntrance::canReceiveBg)
        .Field("cantReceiveBg", &SeasonRankBonusEntrance::cantReceiveBg);
    // Goods, profession and profession experience each have their own selection radio, and
    // radioType stands apart from them. The goods one is spelt goodsSelectRadio while the other
    // two say Selected; the strings follow the members exactly.
    types.Add<ResourceSelectorItem>("ResourceSelectorItem")
        .Field("radioType", &ResourceSelectorItem::radioType)
        .Field("goodsItem", &ResourceSelectorItem::goodsItem)
        .Field("goodsSelectRadio", &ResourceSelectorItem::goodsSelectRadio)
        .Field("professionIcon", &ResourceSelectorItem::professionIcon)
        .Field("professionName", &ResourceSelectorItem::professionName)
        .Field("professionSelectedRadio", &ResourceSelectorItem::professionSelectedRadio)
        .Field("professionExpIcon", &ResourceSelectorItem::professionExpIcon)
        .Field("professionExpName", &ResourceSelectorItem::professionExpName)
        .Field("professionExpAmount", &ResourceSelectorItem::professionExpAmount)
        .Field("professionExpSelectedRadio", &ResourceSelectorItem::professionExpSelectedRadio);
    types.Add<ResourceSelector>("ResourceSelector")
        .Field("group", &ResourceSelector::group)
        .Field("canGetRadio", &ResourceSelector::canGetRadio);
    // goods is also a field name of the login, seven-day and season rank cells. Names are listed
    // per type, so the repetition does not clash.
    types.Add<SeasonRewardItem>("SeasonRewardItem").Field("goods", &SeasonRewardItem::goods);
    {
        // The entry is held in a variable so that it can be handed to AddGoodsItemFields before
        // the cell's own fields are chained on. The block keeps that name out of the rest of the
        // function.
        auto rewardCell = types.Add<LookupRewardGoodItem>("LookupRewardGoodItem");
        // The helper adds the goods fields, so a change to those belongs in the helper, where its
        // other callers get it too. The chain below adds just the five members this cell needs on
        // top.
        AddGoodsItemFields(rewardCell)
            .Field("level", &LookupRewardGoodItem::level)
            .Field("gunIcon", &LookupRewardGoodItem::gunIcon)
            .Field("professionImage", &LookupRewardGoodItem::professionImage)
            .Field("professionIcon", &LookupRewardGoodItem::professionIcon)
            .Field("professionName", &LookupRewardGoodItem::professionName);
    }
    // The common and select looks each have a text and an object, while danImage is bound once and
    // currentDanObj is separate from both looks.
    types.Add<LookupSeasonDanItem>("LookupSeasonDanItem")
        .Field("danImage", &LookupSeasonDanItem::danImage)
        .Field("danCommonText", &LookupSeasonDanItem::danCommonText)
        .Field("danSelectText", &LookupSeasonDanItem::danSelectText)
        .Field("commonObj", &LookupSeasonDanItem::commonObj)
        .Field("selectObj", &LookupSeasonDanItem::selectObj)
        .Field("currentDanObj", &LookupSeasonDanItem::currentDanObj);
    // All seventeen public handles are bound. The private m_data is not a template field: a level
    // reaches the cell through SetData, so a handle added to the class needs a line here but
    // run-time state does not.
    types.Add<MilitaryItem>("MilitaryItem")
        .Field("alreadyObj", &MilitaryItem::alreadyObj)
        .Field("lockObj", &MilitaryItem::lockObj)
        .Field("selectedObj", &MilitaryItem::selectedObj)
        .Field("willReachObj", &MilitaryItem::willReachObj)
        .Field("tipsRewards", &MilitaryItem::tipsRewards)
        .Field("tipsFunctionText", &MilitaryItem::tipsFunctionText)
        .Field("stars", &MilitaryItem::stars)
        .Field("levelName", &MilitaryItem::levelName)
        .Field("bgObj", &MilitaryItem::bgObj)
        .Field("rewardObj", &MilitaryItem::rewardObj)
        .Field("infoRadio", &MilitaryItem::infoRadio)
        .Field("leftLineRadio", &MilitaryItem::leftLineRadio)
        .Field("rightLineRadio", &MilitaryItem::rightLineRadio)
        .Field("tipsRewardRadio", &MilitaryItem::tipsRewardRadio)
        .Field("linesRadio", &MilitaryItem::linesRadio)
        .Field("signObj", &MilitaryItem::signObj)
        .Field("hasNoCanReceiveRewardsObj", &MilitaryItem::hasNoCanReceiveRewardsObj);
    // desTest is the member's actual spelling, and templates have to use it too; changing the
    // string alone would leave that text unbound. approachBtn is a plain game object while
    // approachItem refers to a ResourceApproachItem component, so the two references are not
    // interchangeable. The copied mission and the receive callback are run-time state and stay out
    // of the list.
    types.Add<MilitaryLevelItem>("MilitaryLevelItem")
        .Field("rewards", &MilitaryLevelItem::rewards)
        .Field("desTest", &MilitaryLevelItem::desTest)
        .Field("progressText", &MilitaryLevelItem::progressText)
        .Field("receivedObj", &MilitaryLevelItem::receivedObj)
        .Field("approachBtn", &MilitaryLevelItem::approachBtn)
        .Field("canReceiveBtn", &MilitaryLevelItem::canReceiveBtn)
        .Field("approachItem", &MilitaryLevelItem::approachItem);
    // No private state stands behind this cell. SetData takes the image and the name as strings,
    // so the two handles bound here are all it holds.
    types.Add<UnlockFunctionItem>("UnlockFunctionItem")
        .Field("functionImage", &UnlockFunctionItem::functionImage)
        .Field("functionName", &UnlockFunctionItem::functionName);
    // Several names look alike but differ in type. normalMissions, noFunctionMissions,
    // maxLevelMissionsObj and unlockFunctionObj are game objects; missionsNormal,
    // missionsNoFunction, maxLevelMissions and unlockFunction are the grids. The two chest offsets
    // start at 150 and 300 in the class, and binding them lets a template choose other numbers.
    // defaultSpacing, showToast, account and missions are public but not bound; the screen hands
    // over the last two in code.
    types.Add<MilitaryLevelPanel>("MilitaryLevelPanel")
        .Field("curLevelExp", &MilitaryLevelPanel::curLevelExp)
        .Field("levelImage", &MilitaryLevelPanel::levelImage)
        .Field("levelName", &MilitaryLevelPanel::levelName)
        .Field("chests", &MilitaryLevelPanel::chests)
        .Field("chestRect", &MilitaryLevelPanel::chestRect)
        .Field("normalMissions", &MilitaryLevelPanel::normalMissions)
        .Field("noFunctionMissions", &MilitaryLevelPanel::noFunctionMissions)
        .Field("maxLevelMissionsObj", &MilitaryLevelPanel::maxLevelMissionsObj)
        .Field("missionsNormal", &MilitaryLevelPanel::missionsNormal)
        .Field("missionsNoFunction", &MilitaryLevelPanel::missionsNoFunction)
        .Field("unlockFunctionObj", &MilitaryLevelPanel::unlockFunctionObj)
        .Field("allChests", &MilitaryLevelPanel::allChests)
        .Field("maxLevelMissions", &MilitaryLevelPanel::maxLevelMissions)
        .Field("unlockFunction", &MilitaryLevelPanel::unlockFunction)
        .Field("curProgress", &MilitaryLevelPanel::curProgress)
        .Field("chestOffsetX", &MilitaryLevelPanel::chestOffsetX)
        .Field("chestOffsetRect", &MilitaryLevelPanel::chestOffsetRect)
        .Field("defaultAnchorPosition", &MilitaryLevelPanel::defaultAnchorPosition);
    // The cell type that MilitaryLevelupView asks its unlockDes grid for, one for each key in the
    // reached level's levelUpDesList. SetData turns the key into the text shown in des.
    types.Add<MilitaryDesItem>("MilitaryDesItem").Field("des", &MilitaryDesItem::des);
    // From here on the types are views, under the same names that AddMissionScreenClasses gives
    // them. A view's name therefore appears in both functions, and a rename has to touch both.
    types.Add<DailyMissionView>("DailyMissionView")
        .Field("missionLayoutGroup", &DailyMissionView::missionLayoutGroup)
        .Field("missionScroll", &DailyMissionView::missionScroll)
        .Field("buyPanel", &DailyMissionView::buyPanel)
        .Field("starItem1", &DailyMissionView::starItem1)
        .Field("starItem2", &DailyMissionView::starItem2)
        .Field("remainingRefreshTimesText", &DailyMissionView::remainingRefreshTimesText)
        .Field("collectedStarCountText", &DailyMissionView::collectedStarCountText)
        .Field("cumulativeStarAwardText", &DailyMissionView::cumulativeStarAwardText)
        .Field("weeklyRefreshStar", &DailyMissionView::weeklyRefreshStar)
        .Field("progress", &DailyMissionView::progress);
    // invalidateOnOpenMode is bound for this view and for the seven-day, season rank and season
    // rewards views, so their templates can set how opening asks for a redraw. The remaining views
    // do not take it from a template.
    types.Add<LoginBonusView>("LoginBonusView")
        .Field("invalidateOnOpenMode", &LoginBonusView::invalidateOnOpenMode)
        .Field("listGroup", &LoginBonusView::listGroup)
        .Field("receiveBtn", &LoginBonusView::receiveBtn)
        .Field("hasReceivedBtn", &LoginBonusView::hasReceivedBtn)
        .Field("nextDayLeft", &LoginBonusView::nextDayLeft);
    // The button names do not follow the login view's: receivedBtn and notReceivedBtn here,
    // hasReceivedBtn and receiveBtn there. A template field copied from one screen to the other
    // needs renaming.
    types.Add<SevenDaysBonusView>("SevenDaysBonusView")
        .Field("invalidateOnOpenMode", &SevenDaysBonusView::invalidateOnOpenMode)
        .Field("items", &SevenDaysBonusView::items)
        .Field("receivedBtn", &SevenDaysBonusView::receivedBtn)
        .Field("notReceivedBtn", &SevenDaysBonusView::notReceivedBtn);
    // The view binds just the reference to resourceSelector. The fields group and canGetRadio
    // belong to the ResourceSelector entry above.
    types.Add<SeasonRankBonusView>("SeasonRankBonusView")
        .Field("invalidateOnOpenMode", &SeasonRankBonusView::invalidateOnOpenMode)
        .Field("seasonRankGroup", &SeasonRankBonusView::seasonRankGroup)
        .Field("seasonTime", &SeasonRankBonusView::seasonTime)
        .Field("resourceSelector", &SeasonRankBonusView::resourceSelector);
    // lastSeasonDanName, seasonDanName and danName are three separate members, so a template has
    // to name each one exactly.
    types.Add<SeasonRewardsView>("SeasonRewardsView")
        .Field("invalidateOnOpenMode", &SeasonRewardsView::invalidateOnOpenMode)
        .Field("rewardsGroup", &SeasonRewardsView::rewardsGroup)
        .Field("lastSeasonDanName", &SeasonRewardsView::lastSeasonDanName)
        .Field("seasonDanName", &SeasonRewardsView::seasonDanName)
        .Field("hasDanObj", &SeasonRewardsView::hasDanObj)
        .Field("noDanTips", &SeasonRewardsView::noDanTips)
        .Field("resetNum", &SeasonRewardsView::resetNum)
        .Field("danName", &SeasonRewardsView::danName);
    // The redraw mode is not listed, as the constructor sets it to OnOpen, and RefreshUI relies on
    // that redraw to fill the captions. RefreshUI writes the same level name into levelName and
    // curLevelName, so both need their own binding even though their text is equal.
    types.Add<MilitaryLevelupView>("MilitaryLevelupView")
        .Field("levelName", &MilitaryLevelupView::levelName)
        .Field("stars", &MilitaryLevelupView::stars)
        .Field("levelImage", &MilitaryLevelupView::levelImage)
        .Field("curLevelName", &MilitaryLevelupView::curLevelName)
        .Field("unlockDes", &MilitaryLevelupView::unlockDes)
        .Field("lastLevelName", &MilitaryLevelupView::lastLevelName);
    // These are references to parts of the screen. The proxies the level panel works with are weak
    // pointers set in code, so they have no place in this list.
    types.Add<PlayerMilitaryRankView>("PlayerMilitaryRankView")
        .Field("panel", &PlayerMilitaryRankView::panel)
        .Field("militaryLevels", &PlayerMilitaryRankView::militaryLevels)
        .Field("militaryRect", &PlayerMilitaryRankView::militaryRect)
        .Field("canReceiveObj", &PlayerMilitaryRankView::canReceiveObj);
    // The character, gun, accessory and consume groups each have a title object, while danGroup
    // has none. Keep those four pairs in step: a title string set beside another category's
    // pointer would still compile.
    types.Add<LookupRewardView>("LookupRewardView")
        .Field("danGroup", &LookupRewardView::danGroup)
        .Field("characterGroup", &LookupRewardView::characterGroup)
        .Field("gunGroup", &LookupRewardView::gunGroup)
        .Field("accessoryGroup", &LookupRewardView::accessoryGroup)
        .Field("consumeGroup", &LookupRewardView::consumeGroup)
        .Field("danRewardScrollRect", &LookupRewardView::danRewardScrollRect)
        .Field("danGroupScrollRect", &LookupRewardView::danGroupScrollRect)
        .Field("characterTitleObj", &LookupRewardView::characterTitleObj)
        .Field("gunTitleObj", &LookupRewardView::gunTitleObj)
        .Field("accessoryTitleObj", &LookupRewardView::accessoryTitleObj)
        .Field("consumeTitleObj", &LookupRewardView::consumeTitleObj);
}

}  // namespace kestrow::hall
