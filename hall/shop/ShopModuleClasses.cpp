/*
 * Enters the shop, activity and squad screens in two tables owned by the caller: one of views and
 * mediators, one of template types with their fields. Both functions only fill the table they are
 * given and keep no state of their own. Entries pair a string with a C++ type or member pointer,
 * so the compiler checks that the member exists but not that the string agrees with it. Cells and
 * panels are entered as types of their own, beside the screens that use them.
 */
#include "hall/shop/ShopModuleClasses.h"

#include "app/modules/ModuleClasses.h"
#include "engine/templates/TemplateTypes.h"
#include "hall/shop/ActivityModule.h"
#include "hall/shop/ConsumeableBuyPanel.h"
#include "hall/shop/ShopModule.h"
#include "hall/shop/SquadModule.h"

namespace kestrow::hall {

// Screens come in pairs, a view and the mediator that drives it. A new screen in this area needs
// both entries here and, for its view's handles, a template type in the function below.
void AddShopModuleClasses(app::ModuleClassTable& classes) {
    classes.AddView<ShopView>("ShopView");
    // The second type argument must be the view the mediator is built over: ShopModule's
    // constructor takes a ShopView pointer, so another view type would not fit.
    classes.AddMediator<ShopModule, ShopView>("ShopModule");
    classes.AddView<ActivityView>("ActivityView");
    classes.AddMediator<ActivityModule, ActivityView>("ActivityModule");
    classes.AddView<SquadView>("SquadView");
    classes.AddMediator<SquadModule, SquadView>("SquadModule");
}

// Add opens a type and the Field calls chained to it describe that type alone. Since the member
// pointers are taken in a free function, a field listed here has to be public. Renaming a member
// breaks the build at its pointer but leaves the string as it was, so look at both halves of the
// line.
void RegisterShopTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<ShopGoodsItem>("ShopGoodsItem")
        .Field("goodsNameCommon", &ShopGoodsItem::goodsNameCommon)
        .Field("icon", &ShopGoodsItem::icon)
        .Field("iconBg", &ShopGoodsItem::iconBg)
        .Field("typeIcon", &ShopGoodsItem::typeIcon)
        .Field("starCount", &ShopGoodsItem::starCount)
        .Field("qualityImage", &ShopGoodsItem::qualityImage)
        .Field("newSignObj", &ShopGoodsItem::newSignObj)
        .Field("stockObj", &ShopGoodsItem::stockObj)
        .Field("stockNum", &ShopGoodsItem::stockNum)
        .Field("costBgObj", &ShopGoodsItem::costBgObj)
        .Field("costNum", &ShopGoodsItem::costNum)
        .Field("originPriceObj", &ShopGoodsItem::originPriceObj)
        .Field("originPriceNum", &ShopGoodsItem::originPriceNum)
        .Field("selloutObj", &ShopGoodsItem::selloutObj)
        .Field("selloutText", &ShopGoodsItem::selloutText)
        .Field("discountObj", &ShopGoodsItem::discountObj)
        .Field("discountNum", &ShopGoodsItem::discountNum)
        .Field("countObj", &ShopGoodsItem::countObj)
        .Field("count", &ShopGoodsItem::count)
        .Field("mask", &ShopGoodsItem::mask)
        .Field("chargePanelCountObj", &ShopGoodsItem::chargePanelCountObj)
        .Field("chargePanelCount", &ShopGoodsItem::chargePanelCount)
        .Field("decoration", &ShopGoodsItem::decoration)
        .Field("bgLight", &ShopGoodsItem::bgLight)
        .Field("fundDimondDecoration", &ShopGoodsItem::fundDimondDecoration)
        .Field("goodNameFundAndDimond", &ShopGoodsItem::goodNameFundAndDimond)
        .Field("costNumSecond", &ShopGoodsItem::costNumSecond)
        .Field("fundDimondCostBg", &ShopGoodsItem::fundDimondCostBg)
        .Field("iconSecond", &ShopGoodsItem::iconSecond)
        .Field("vfx_Blue_Star", &ShopGoodsItem::vfx_Blue_Star)
        .Field("vfx_Gold_Star", &ShopGoodsItem::vfx_Gold_Star);
    // ShopView holds no template handle for this cell: RefreshAD gives the grid only the data and
    // a binding function, while the goods list is also given goodsItemTemplate. The capital in
    // AdvertiseImage is part of the key, as strings compare by case.
    types.Add<ShopAdvertisementItem>("ShopAdvertisementItem")
        .Field("AdvertiseImage", &ShopAdvertisementItem::AdvertiseImage)
        .Field("title", &ShopAdvertisementItem::title)
        .Field("description", &ShopAdvertisementItem::description);
    // First of four panel types for the purchase box. ShopMessageBox below has a field named for
    // each of them, so a fifth kind of panel would need its own type here and a further field
    // there.
    types.Add<ShopMessageBoxPanelNormal>("ShopMessageBoxPanelNormal")
        .Field("icon", &ShopMessageBoxPanelNormal::icon)
        .Field("iconBg", &ShopMessageBoxPanelNormal::iconBg)
        .Field("starCount", &ShopMessageBoxPanelNormal::starCount)
        .Field("desc", &ShopMessageBoxPanelNormal::desc)
        .Field("goodsCommonTypeCount", &ShopMessageBoxPanelNormal::goodsCommonTypeCount)
        .Field("goodsFundDimondCount", &ShopMessageBoxPanelNormal::goodsFundDimondCount);
    // Entries are not shared between types: levelText, carryingLevel and propertyPanel are listed
    // here and again for the gun panel. A field added to both panels must be added in both chains.
    types.Add<ShopMessageBoxPanelAccessory>("ShopMessageBoxPanelAccessory")
        .Field("levelText", &ShopMessageBoxPanelAccessory::levelText)
        .Field("goodsItem", &ShopMessageBoxPanelAccessory::goodsItem)
        .Field("carryingLevel", &ShopMessageBoxPanelAccessory::carryingLevel)
        .Field("propertyPanel", &ShopMessageBoxPanelAccessory::propertyPanel)
        .Field("suitSkillDesc", &ShopMessageBoxPanelAccessory::suitSkillDesc)
        .Field("suitSkills", &ShopMessageBoxPanelAccessory::suitSkills);
    types.Add<ShopMessageBoxPanelGun>("ShopMessageBoxPanelGun")
        .Field("image", &ShopMessageBoxPanelGun::image)
        .Field("levelText", &ShopMessageBoxPanelGun::levelText)
        .Field("stars", &ShopMessageBoxPanelGun::stars)
        .Field("powerText", &ShopMessageBoxPanelGun::powerText)
        .Field("carryableProfessions", &ShopMessageBoxPanelGun::carryableProfessions)
        .Field("propertyPanel", &ShopMessageBoxPanelGun::propertyPanel)
        .Field("radioSkills", &ShopMessageBoxPanelGun::radioSkills)
        .Field("randomSkills", &ShopMessageBoxPanelGun::randomSkills)
        .Field("carryingLevel", &ShopMessageBoxPanelGun::carryingLevel);
    types.Add<ShopMessageBoxPanelGunPartFragment>("ShopMessageBoxPanelGunPartFragment")
        .Field("ownCount", &ShopMessageBoxPanelGunPartFragment::ownCount)
        .Field("image", &ShopMessageBoxPanelGunPartFragment::image)
        .Field("count", &ShopMessageBoxPanelGunPartFragment::count);
    // Only what the template supplies is listed. The toast sink and the context reach the box at
    // run time, through SetToast and SetContext called by ShopView.
    types.Add<ShopMessageBox>("ShopMessageBox")
        .Field("costAmount", &ShopMessageBox::costAmount)
        .Field("goodsName", &ShopMessageBox::goodsName)
        .Field("qualityBg", &ShopMessageBox::qualityBg)
        .Field("gunPanel", &ShopMessageBox::gunPanel)
        .Field("gunPartFragmentPanel", &ShopMessageBox::gunPartFragmentPanel)
        .Field("accessoryPanel", &ShopMessageBox::accessoryPanel)
        .Field("normalPanel", &ShopMessageBox::normalPanel)
        .Field("panelRadio", &ShopMessageBox::panelRadio)
        .Field("panelSizeRado", &ShopMessageBox::panelSizeRado);
    // Belongs to the squad screen, not to the shop: SquadView carries the consumeableBuyPanel
    // field, while ShopView has only its messageBox.
    types.Add<ConsumeableBuyPanel>("ConsumeableBuyPanel")
        .Field("buyCostImage", &ConsumeableBuyPanel::buyCostImage)
        .Field("buyCost", &ConsumeableBuyPanel::buyCost)
        .Field("count", &ConsumeableBuyPanel::count)
        .Field("icon", &ConsumeableBuyPanel::icon)
        .Field("consumeName", &ConsumeableBuyPanel::consumeName)
        .Field("ownCount", &ConsumeableBuyPanel::ownCount)
        .Field("maxBtn", &ConsumeableBuyPanel::maxBtn)
        .Field("maxGrayBtn", &ConsumeableBuyPanel::maxGrayBtn)
        .Field("purchaseCount", &ConsumeableBuyPanel::purchaseCount);
    // Covers the nine public handles; the selected type, the bound goods and advertisements and
    // the toast are private run-time state and stay out. goodsItemGroup and goodsItemTemplate are
    // needed together, as RefreshGoods binds nothing if either is null. An unset menuHolder,
    // advertisementGroup or messageBox merely leaves out its part of the screen.
    types.Add<ShopView>("ShopView")
        .Field("messageBox", &ShopView::messageBox)
        .Field("refreshHintGO", &ShopView::refreshHintGO)
        .Field("refreshTimeText", &ShopView::refreshTimeText)
        .Field("advertisementGroup", &ShopView::advertisementGroup)
        .Field("goodsItemGroup", &ShopView::goodsItemGroup)
        .Field("goodsItemTemplate", &ShopView::goodsItemTemplate)
        .Field("menuHolder", &ShopView::menuHolder)
        .Field("timeLimited", &ShopView::timeLimited)
        .Field("timeLimitedObj", &ShopView::timeLimitedObj);
    types.Add<ActivityItem>("ActivityItem").Field("desText", &ActivityItem::desText);
    // activityDesGroup and activityItemTemplate form the same kind of pair as the goods group and
    // its template in ShopView, with ActivityItem above as the cell.
    types.Add<ActivityView>("ActivityView")
        .Field("timeRemain", &ActivityView::timeRemain)
        .Field("challengeTimes", &ActivityView::challengeTimes)
        .Field("ownEventTicketAmount", &ActivityView::ownEventTicketAmount)
        .Field("activityDesGroup", &ActivityView::activityDesGroup)
        .Field("activityItemTemplate", &ActivityView::activityItemTemplate);
    // Strings repeat the member names letter for letter, anoumtWithNameText and equipedTag
    // included. A tidier spelling in the string alone would be a different key.
    types.Add<SquadConsumableItem>("SquadConsumableItem")
        .Field("image", &SquadConsumableItem::image)
        .Field("anoumtWithNameText", &SquadConsumableItem::anoumtWithNameText)
        .Field("ownText", &SquadConsumableItem::ownText)
        .Field("equipedTag", &SquadConsumableItem::equipedTag)
        .Field("equipBtn", &SquadConsumableItem::equipBtn)
        .Field("buyBtn", &SquadConsumableItem::buyBtn)
        .Field("removeBtn", &SquadConsumableItem::removeBtn)
        .Field("lockMask", &SquadConsumableItem::lockMask)
        .Field("cantEquipMask", &SquadConsumableItem::cantEquipMask)
        .Field("buyCost", &SquadConsumableItem::buyCost)
        .Field("unlockText", &SquadConsumableItem::unlockText);
    // Field names recur across types: icon is also entered for ShopGoodsItem,
    // ShopMessageBoxPanelNormal and ConsumeableBuyPanel. A field is therefore identified by type
    // and name together, never by name alone.
    types.Add<SquadChipItem>("SquadChipItem")
        .Field("icon", &SquadChipItem::icon)
        .Field("iconBg", &SquadChipItem::iconBg)
        .Field("level", &SquadChipItem::level)
        .Field("typeIcon", &SquadChipItem::typeIcon)
        .Field("starRepeat", &SquadChipItem::starRepeat)
        .Field("tagUp", &SquadChipItem::tagUp);
    // The consumable slots are three separate members, not a list, so a fourth slot takes a new
    // member in SquadView and another line here.
    types.Add<SquadView>("SquadView")
        .Field("primGun", &SquadView::primGun)
        .Field("sndGun", &SquadView::sndGun)
        .Field("chips", &SquadView::chips)
        .Field("noChipsObj", &SquadView::noChipsObj)
        .Field("noSkillObj", &SquadView::noSkillObj)
        .Field("consumable1", &SquadView::consumable1)
        .Field("consumable2", &SquadView::consumable2)
        .Field("consumable3", &SquadView::consumable3)
        .Field("activeSkillIcon", &SquadView::activeSkillIcon)
        .Field("activeSkillName", &SquadView::activeSkillName)
        .Field("ultimateSkillIcon", &SquadView::ultimateSkillIcon)
        .Field("ultimateSkillName", &SquadView::ultimateSkillName)
        .Field("competitionText", &SquadView::competitionText)
        .Field("seasonTime", &SquadView::seasonTime)
        .Field("btnStartRadio", &SquadView::btnStartRadio)
        .Field("btnTeamRadio", &SquadView::btnTeamRadio)
        .Field("consumeableBuyPanel", &SquadView::consumeableBuyPanel);
}

}  // namespace kestrow::hall
