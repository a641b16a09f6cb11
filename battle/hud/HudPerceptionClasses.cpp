// The classes of the perception module: the module and view, the markers and their bars.
#include "app/modules/ModuleClasses.h"
#include "battle/hud/HudClasses.h"
#include "battle/hud/PerceptionItems.h"
#include "battle/hud/PerceptionModule.h"
#include "battle/hud/PerceptionView.h"
#include "battle/hud/UIDropPerceptionItem.h"
#include "battle/hud/UIPerceptionItemBase.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::battle {

namespace {

// Registers the eight fields that the health and shield bars have in common. Bar is not tied to a
// base class; it only has to have members with these names, and a missing one is a compile error
// at the call.
template <class Bar>
engine::templates::TypeBuilder<Bar> AddPerceptionBar(engine::templates::TemplateTypes& types,
                                                     const char* name) {
    auto builder = types.Add<Bar>(name);
    // Next to the object references, barWidth and minHeight are registered too, so the bar's
    // measurements are set per template and not fixed in this code.
    builder.Field("fillImage", &Bar::fillImage)
        .Field("fillSlider", &Bar::fillSlider)
        .Field("fillGraphic", &Bar::fillGraphic)
        .Field("itemRoot", &Bar::itemRoot)
        .Field("damageItemTemplete", &Bar::damageItemTemplete)
        .Field("barWidth", &Bar::barWidth)
        .Field("minHeight", &Bar::minHeight)
        .Field("headImage", &Bar::headImage);
    // Both present callers ignore the builder; it is returned so that a bar with extra fields can
    // chain them on.
    return builder;
}

// Registers the seven fields shared by the landmine, grenade, seek bomb and battery robot markers.
// A field added here has to exist in all four classes, or the instantiation for the class without
// it fails to compile.
template <class Item>
engine::templates::TypeBuilder<Item> AddSummonedMarker(engine::templates::TemplateTypes& types,
                                                       const char* name) {
    auto builder = types.Add<Item>(name);
    builder.Field("ownCanvasGroup", &Item::ownCanvasGroup)
        .Field("bg", &Item::bg)
        .Field("colorBg", &Item::colorBg)
        .Field("icon", &Item::icon)
        .Field("fillCircle", &Item::fillCircle)
        .Field("arrowTransform", &Item::arrowTransform)
        .Field("arrowImage", &Item::arrowImage);
    // Three of the four callers go on to add signIcon, which brings their types to eight fields;
    // the grenade marker stays at seven.
    return builder;
}

}  // namespace

// One module and one view serve the whole perception display. The markers and bars are not views
// in this sense, so they are left out here and registered only as template types.
void AddHudPerceptionModuleClasses(app::ModuleClassTable& classes) {
    classes.AddView<PerceptionView>("PerceptionView");
    classes.AddMediator<PerceptionModule, PerceptionView>("PerceptionModule");
}

// Registers the bars, the markers and the view. A new kind of marker needs its own entry under its
// own name, even when its fields equal those of an existing one, as the two bars show.
void RegisterHudPerceptionTemplateTypes(engine::templates::TemplateTypes& types) {
    AddPerceptionBar<UIPerceptionHpBar>(types, "UIPerceptionHpBar");
    AddPerceptionBar<UIPerceptionShieldBar>(types, "UIPerceptionShieldBar");
    // Its three fields are registered under this type and not under the player marker, which has
    // just the one field pickWeaponPerception.
    types.Add<PickWeaponPersonPerceptionItem>("PickWeaponPersonPerceptionItem")
        .Field("ranks", &PickWeaponPersonPerceptionItem::ranks)
        .Field("star", &PickWeaponPersonPerceptionItem::star)
        .Field("buffBack", &PickWeaponPersonPerceptionItem::buffBack);
    // The marker has separate fields for the shield bar and the health bar, while the fill and
    // size settings of a bar are registered on the bar types above.
    types.Add<UIPlayerPerceptionItem>("UIPlayerPerceptionItem")
        .Field("pickWeaponPerception", &UIPlayerPerceptionItem::pickWeaponPerception)
        .Field("playerName", &UIPlayerPerceptionItem::playerName)
        .Field("bar", &UIPlayerPerceptionItem::bar)
        .Field("barBgImage", &UIPlayerPerceptionItem::barBgImage)
        .Field("shieldBar", &UIPlayerPerceptionItem::shieldBar)
        .Field("hpBar", &UIPlayerPerceptionItem::hpBar)
        .Field("resourceImage", &UIPlayerPerceptionItem::resourceImage)
        .Field("arrowImage", &UIPlayerPerceptionItem::arrowImage)
        .Field("deadImage", &UIPlayerPerceptionItem::deadImage)
        .Field("visorLock", &UIPlayerPerceptionItem::visorLock)
        .Field("visorLockImage", &UIPlayerPerceptionItem::visorLockImage)
        .Field("dist", &UIPlayerPerceptionItem::dist);
    AddSummonedMarker<UILandminePerceptionItem>(types, "UILandminePerceptionItem")
        .Field("signIcon", &UILandminePerceptionItem::signIcon);
    // The grenade marker is the one that registers no signIcon, which is why that field is chained
    // on by the others and not placed in AddSummonedMarker.
    AddSummonedMarker<UIGrenadePerceptionItem>(types, "UIGrenadePerceptionItem");
    AddSummonedMarker<UISeekBombPerceptionItem>(types, "UISeekBombPerceptionItem")
        .Field("signIcon", &UISeekBombPerceptionItem::signIcon);
    AddSummonedMarker<UIBatteryRobotPerceptionItem>(types, "UIBatteryRobotPerceptionItem")
        .Field("signIcon", &UIBatteryRobotPerceptionItem::signIcon);
    // The drop marker shares no field names with the summoned markers, so it is registered
    // directly and changes to their helper do not touch it.
    types.Add<UIDropPerceptionItem>("UIDropPerceptionItem")
        .Field("iconImage", &UIDropPerceptionItem::iconImage)
        .Field("insideImage", &UIDropPerceptionItem::insideImage)
        .Field("maskImage", &UIDropPerceptionItem::maskImage);
    // The key string is what the type is registered with, so cirleTile has to keep this exact
    // spelling for as long as the templates use it, whatever the member is called.
    types.Add<UIHurtPerceptionItem>("UIHurtPerceptionItem")
        .Field("circlePosTrans", &UIHurtPerceptionItem::circlePosTrans)
        .Field("circleImage", &UIHurtPerceptionItem::circleImage)
        .Field("arrowImage", &UIHurtPerceptionItem::arrowImage)
        .Field("cirleTile", &UIHurtPerceptionItem::cirleTile);
    // The view registers only two fields, and none of the marker types above is among its keys.
    types.Add<PerceptionView>("PerceptionView")
        .Field("allTrans", &PerceptionView::allTrans)
        .Field("updateSibling", &PerceptionView::updateSibling);
}

}  // namespace kestrow::battle
