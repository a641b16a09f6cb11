// The template fields of the shared hall widgets, the tip panels, the property panels and the
// chest and reward screens.
#include "engine/templates/TemplateTypes.h"
#include "hall/shell/CurrencyFlyManager.h"
#include "hall/shell/GoodsItem.h"
#include "hall/shell/GoodsItemFields.h"
#include "hall/shell/OpenChestModule.h"
#include "hall/shell/PropertyPanels.h"
#include "hall/shell/RewardDialogModule.h"
#include "hall/shell/SeasonDanIcon.h"
#include "hall/shell/ShellModuleClasses.h"
#include "hall/shell/TipsPanels.h"

namespace kestrow::hall {

namespace {

// Adds the two keys shared by the goods tip panels and returns the builder reference so the caller
// can chain its own fields. The builder is usually a temporary of types.Add, which lives only to
// the end of the full statement: keep the whole chain in one statement and do not store the
// returned reference. T must have accessible goodsItem and approach members, its own or inherited,
// or the call does not compile.
template <class T>
auto& GoodsBaseFields(engine::templates::TypeBuilder<T>&& builder) {
    return builder.Field("goodsItem", &T::goodsItem).Field("approach", &T::approach);
}

}  // namespace

// Lists each widget type under a string name, and its fields as pairs of a string key and a member
// pointer. The compiler checks the member pointer but not the strings, so a mistyped key still
// builds. When a member is renamed, the compiler flags only the pointer, and the key beside it has
// to be considered separately. Every type name and key here equals the C++ name, odd spellings
// included.
void RegisterWidgetTemplateTypes(engine::templates::TemplateTypes& types) {
    {
        // The builder is a named local here because its fields are added by a separate call
        // instead of a chain. The braces end its life before the next type is added. A key for
        // GoodsItem belongs in AddGoodsItemFields, not in this list.
        auto goodsItem = types.Add<GoodsItem>("GoodsItem");
        AddGoodsItemFields(goodsItem);
    }
    // The same two keys, root and itemTemplate, come back for CostItemGroup below. That is no
    // clash, since each key is added through the builder of its own type.
    types.Add<GoodsItemGroup>("GoodsItemGroup")
        .Field("root", &GoodsItemGroup::root)
        .Field("itemTemplate", &GoodsItemGroup::itemTemplate);
    types.Add<CostItem>("CostItem")
        .Field("icon", &CostItem::icon)
        .Field("text", &CostItem::text)
        .Field("glowBg", &CostItem::glowBg)
        .Field("isSmall", &CostItem::isSmall);
    types.Add<CostItemGroup>("CostItemGroup")
        .Field("root", &CostItemGroup::root)
        .Field("itemTemplate", &CostItemGroup::itemTemplate);
    types.Add<SeasonDanIcon>("SeasonDanIcon")
        .Field("icon", &SeasonDanIcon::icon)
        .Field("image", &SeasonDanIcon::image)
        .Field("num", &SeasonDanIcon::num)
        .Field("title", &SeasonDanIcon::title);
    types.Add<LevelStarPanel>("LevelStarPanel").Field("gridLayoutGroup", &LevelStarPanel::gridLayoutGroup);
    // The key "useStarRagne" follows the member's spelling exactly, while "starRange" beside it is
    // a different field. Correcting only the string would make key and member differ.
    types.Add<ChestPreviewItem>("ChestPreviewItem")
        .Field("title", &ChestPreviewItem::title)
        .Field("icon", &ChestPreviewItem::icon)
        .Field("iconBg", &ChestPreviewItem::iconBg)
        .Field("qualityBg", &ChestPreviewItem::qualityBg)
        .Field("useStarRagne", &ChestPreviewItem::useStarRagne)
        .Field("starRange", &ChestPreviewItem::starRange)
        .Field("stars", &ChestPreviewItem::stars);
    // The helper runs first, so this type ends up with three keys: goodsItem and approach from
    // GoodsBaseFields, then description from the chain here.
    GoodsBaseFields(types.Add<TipsPanelGoods>("TipsPanelGoods"))
        .Field("description", &TipsPanelGoods::description);
    // Seven keys in all, the two shared ones and the five chained here. The member pointers name
    // TipsPanelGun itself, so a field of another panel cannot slip in unnoticed unless both types
    // share it through a base.
    GoodsBaseFields(types.Add<TipsPanelGun>("TipsPanelGun"))
        .Field("powerText", &TipsPanelGun::powerText)
        .Field("carryableProfessions", &TipsPanelGun::carryableProfessions)
        .Field("propertyPanel", &TipsPanelGun::propertyPanel)
        .Field("randomSkillsObj", &TipsPanelGun::randomSkillsObj)
        .Field("randomSkills", &TipsPanelGun::randomSkills);
    // The propertyPanel key is repeated for the gun, the gun part fragment and the accessory
    // panels instead of sitting in GoodsBaseFields, because the goods and chest panels go through
    // that helper too and list no such field.
    GoodsBaseFields(types.Add<TipsPanelGunPartFragment>("TipsPanelGunPartFragment"))
        .Field("propertyPanel", &TipsPanelGunPartFragment::propertyPanel);
    GoodsBaseFields(types.Add<TipsPanelAccessory>("TipsPanelAccessory"))
        .Field("carryingLevel", &TipsPanelAccessory::carryingLevel)
        .Field("propertyPanel", &TipsPanelAccessory::propertyPanel)
        .Field("suitSkillDesc", &TipsPanelAccessory::suitSkillDesc)
        .Field("suitSkills", &TipsPanelAccessory::suitSkills);
    GoodsBaseFields(types.Add<TipsPanelChest>("TipsPanelChest"))
        .Field("chestGroup", &TipsPanelChest::chestGroup);
    // Added without GoodsBaseFields, so this panel gets only title and content and needs neither a
    // goodsItem nor an approach member.
    types.Add<TipsPanelNormal>("TipsPanelNormal")
        .Field("title", &TipsPanelNormal::title)
        .Field("content", &TipsPanelNormal::content);
    types.Add<PropertyItem>("PropertyItem")
        .Field("icon", &PropertyItem::icon)
        .Field("title", &PropertyItem::title)
        .Field("value", &PropertyItem::value)
        .Field("incr", &PropertyItem::incr)
        .Field("decr", &PropertyItem::decr)
        .Field("incrOrDecrRadio", &PropertyItem::incrOrDecrRadio)
        .Field("simpleSlider", &PropertyItem::simpleSlider)
        .Field("incrSlider", &PropertyItem::incrSlider)
        .Field("decrSlider", &PropertyItem::decrSlider);
    // This panel has separate fields for normal and percent properties, while PropertyPanelSimple
    // below has the single field properties. The keys of one do not serve the other.
    types.Add<PropertyPanel>("PropertyPanel")
        .Field("normalProperties", &PropertyPanel::normalProperties)
        .Field("percentProperties", &PropertyPanel::percentProperties);
    types.Add<PropertyPanelSimple>("PropertyPanelSimple")
        .Field("properties", &PropertyPanelSimple::properties);
    // The three tags, the texts and the backgrounds are separate fields, so a new visual state of
    // this panel needs its own member and its own key here.
    types.Add<UpgradePanelTop>("UpgradePanelTop")
        .Field("title", &UpgradePanelTop::title)
        .Field("nameText", &UpgradePanelTop::nameText)
        .Field("cost", &UpgradePanelTop::cost)
        .Field("costIcon", &UpgradePanelTop::costIcon)
        .Field("checkTag", &UpgradePanelTop::checkTag)
        .Field("upgradeTag", &UpgradePanelTop::upgradeTag)
        .Field("maxTag", &UpgradePanelTop::maxTag)
        .Field("maxText", &UpgradePanelTop::maxText)
        .Field("canUpgradeBg", &UpgradePanelTop::canUpgradeBg)
        .Field("nameTextGlow", &UpgradePanelTop::nameTextGlow);
    types.Add<UpgradePanelPower>("UpgradePanelPower")
        .Field("title", &UpgradePanelPower::title)
        .Field("value", &UpgradePanelPower::value)
        .Field("incr", &UpgradePanelPower::incr);
    types.Add<UpgradePanelDetail>("UpgradePanelDetail")
        .Field("power", &UpgradePanelDetail::power)
        .Field("propertyRoot", &UpgradePanelDetail::propertyRoot)
        .Field("descriptionRoot", &UpgradePanelDetail::descriptionRoot)
        .Field("descriptionText", &UpgradePanelDetail::descriptionText)
        .Field("propertyTemplate", &UpgradePanelDetail::propertyTemplate)
        .Field("descLayout", &UpgradePanelDetail::descLayout)
        .Field("layout", &UpgradePanelDetail::layout);
    types.Add<CurrencyFlyManager>("CurrencyFlyManager")
        .Field("effect", &CurrencyFlyManager::effect)
        .Field("effectInterval", &CurrencyFlyManager::effectInterval);
    types.Add<CurrencyFlyPosSet>("CurrencyFlyPosSet").Field("posType", &CurrencyFlyPosSet::posType);
    types.Add<RewardDialogView>("RewardDialogView")
        .Field("title", &RewardDialogView::title)
        .Field("subTitle", &RewardDialogView::subTitle)
        .Field("simpleGroup", &RewardDialogView::simpleGroup)
        .Field("listGroup", &RewardDialogView::listGroup)
        .Field("listItemTemplate", &RewardDialogView::listItemTemplate)
        .Field("groupRadio", &RewardDialogView::groupRadio)
        .Field("bigSizeRadio", &RewardDialogView::bigSizeRadio)
        .Field("bigSizeThreshold", &RewardDialogView::bigSizeThreshold);
    // Added by name alone, with no fields. A member that should be reachable by key needs a Field
    // call here, as in the other entries.
    types.Add<OpenChestTweenManager>("OpenChestTweenManager");
    types.Add<OpenChestKindPanel>("OpenChestKindPanel")
        .Field("qualityBg", &OpenChestKindPanel::qualityBg)
        .Field("name", &OpenChestKindPanel::name)
        .Field("icon", &OpenChestKindPanel::icon)
        .Field("count", &OpenChestKindPanel::count);
    // The slider text keys differ in case after the underscore: sliderText_Chip and
    // sliderText_ProfExp, but sliderText_fragment. Each matches its member letter for letter, so
    // copying the pattern of one to another gives a wrong key.
    types.Add<OpenChestItem>("OpenChestItem")
        .Field("goodsEffectBack", &OpenChestItem::goodsEffectBack)
        .Field("goodsEffectFront", &OpenChestItem::goodsEffectFront)
        .Field("gun", &OpenChestItem::gun)
        .Field("chip", &OpenChestItem::chip)
        .Field("profExp", &OpenChestItem::profExp)
        .Field("fragment", &OpenChestItem::fragment)
        .Field("currency", &OpenChestItem::currency)
        .Field("gunPart", &OpenChestItem::gunPart)
        .Field("item", &OpenChestItem::item)
        .Field("gunStar", &OpenChestItem::gunStar)
        .Field("maxGunStar", &OpenChestItem::maxGunStar)
        .Field("power", &OpenChestItem::power)
        .Field("gunGradient", &OpenChestItem::gunGradient)
        .Field("glow", &OpenChestItem::glow)
        .Field("gunQualities", &OpenChestItem::gunQualities)
        .Field("chipType", &OpenChestItem::chipType)
        .Field("chipIconBg", &OpenChestItem::chipIconBg)
        .Field("chipLevel", &OpenChestItem::chipLevel)
        .Field("chipSuitSlider", &OpenChestItem::chipSuitSlider)
        .Field("sliderText_Chip", &OpenChestItem::sliderText_Chip)
        .Field("profExpSlider", &OpenChestItem::profExpSlider)
        .Field("sliderText_ProfExp", &OpenChestItem::sliderText_ProfExp)
        .Field("updateTag", &OpenChestItem::updateTag)
        .Field("fragmentSlider", &OpenChestItem::fragmentSlider)
        .Field("sliderText_fragment", &OpenChestItem::sliderText_fragment);
    // Here items and item are two different fields, and "colider" is spelled as the member is.
    // Take care not to merge or respell either when editing the chain.
    types.Add<OpenChestView>("OpenChestView")
        .Field("chestRoot", &OpenChestView::chestRoot)
        .Field("items", &OpenChestView::items)
        .Field("redDotCount", &OpenChestView::redDotCount)
        .Field("redDotObj", &OpenChestView::redDotObj)
        .Field("item", &OpenChestView::item)
        .Field("rewardsAllObj", &OpenChestView::rewardsAllObj)
        .Field("rewardItemObj", &OpenChestView::rewardItemObj)
        .Field("tweenManager", &OpenChestView::tweenManager)
        .Field("colider", &OpenChestView::colider);
}

}  // namespace kestrow::hall
