// The classes of the status widgets: top panel, head bars, warnings, device status, background, crosshair.
#include "app/modules/ModuleClasses.h"
#include "battle/hud/AimModule.h"
#include "battle/hud/BackgroundModule.h"
#include "battle/hud/DeviceStatus.h"
#include "battle/hud/HeadBar.h"
#include "battle/hud/HudClasses.h"
#include "battle/hud/LockPanel.h"
#include "battle/hud/SniperWarning.h"
#include "battle/hud/TopPanelModule.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::battle {

namespace {

// The fields every head bar reads from its template.
template <class Bar>
engine::templates::TypeBuilder<Bar> AddHeadBar(engine::templates::TemplateTypes& types, const char* name) {
    // The members are named through &Bar::, so a class passed as Bar that lacks one of these seven
    // members does not compile.
    auto builder = types.Add<Bar>(name);
    // The quoted names are plain strings that the compiler cannot check against the members.
    // Renaming a member therefore leaves its key unchanged, and a key such as "damageItemTemplete"
    // has to keep its exact spelling to go on matching.
    builder.Field("fillImage", &Bar::fillImage)
        .Field("fillSlider", &Bar::fillSlider)
        .Field("fillGraphic", &Bar::fillGraphic)
        .Field("itemRoot", &Bar::itemRoot)
        .Field("damageItemTemplete", &Bar::damageItemTemplete)
        .Field("barWidth", &Bar::barWidth)
        .Field("minHeight", &Bar::minHeight);
    // Handing the builder back lets a caller chain further fields after the shared ones. HeadBar
    // and TopPanelRiotBar ignore the result because they have nothing to add.
    return builder;
}

}  // namespace

// Each pair registers a view by name and then its mediator, with the view's type as the second
// template argument, so the pairing is fixed at compile time. No fields are listed here: the same
// three views appear again in RegisterHudStatusTemplateTypes, which binds their fields.
void AddHudStatusModuleClasses(app::ModuleClassTable& classes) {
    classes.AddView<TopPanelView>("TopPanelView");
    classes.AddMediator<TopPanelModule, TopPanelView>("TopPanelModule");
    classes.AddView<BackgroundImageView>("BackgroundImageView");
    classes.AddMediator<BackgroundModule, BackgroundImageView>("BackgroundModule");
    classes.AddView<AimView>("AimView");
    classes.AddMediator<AimModule, AimView>("AimModule");
}

// Each statement adds one type by name and chains its fields on the builder that comes back. A key
// belongs to the type whose builder it is added to, so different types can use the same key:
// uiAni, fill and frontSight each occur in more than one type.
void RegisterHudStatusTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<HpBarDamageItem>("HpBarDamageItem").Field("uiAni", &HpBarDamageItem::uiAni);
    AddHeadBar<HeadBar>(types, "HeadBar");
    // This type ends up with eight fields: the seven from AddHeadBar and its own uiAni, chained on
    // the returned builder.
    AddHeadBar<TopPanelShieldBar>(types, "TopPanelShieldBar").Field("uiAni", &TopPanelShieldBar::uiAni);
    AddHeadBar<TopPanelRiotBar>(types, "TopPanelRiotBar");
    // The health bar is added directly and not through AddHeadBar, so the six fields below are all
    // it gets and none of the shared head bar keys apply to it.
    types.Add<TopPanelHpBar>("TopPanelHpBar")
        .Field("emptyTemplate", &TopPanelHpBar::emptyTemplate)
        .Field("imgTemplate", &TopPanelHpBar::imgTemplate)
        .Field("endSlider", &TopPanelHpBar::endSlider)
        .Field("jumpingHpText", &TopPanelHpBar::jumpingHpText)
        .Field("hpMaxText", &TopPanelHpBar::hpMaxText)
        .Field("space", &TopPanelHpBar::space);
    types.Add<TopPanelRushBar>("TopPanelRushBar")
        .Field("fill", &TopPanelRushBar::fill)
        .Field("fillPercent", &TopPanelRushBar::fillPercent);
    types.Add<TopPanelArmorBar>("TopPanelArmorBar").Field("fill", &TopPanelArmorBar::fill);
    types.Add<TopPanelMagazine>("TopPanelMagazine")
        .Field("buffAdd", &TopPanelMagazine::buffAdd)
        .Field("cur", &TopPanelMagazine::cur)
        .Field("max", &TopPanelMagazine::max);
    // Several names here differ only by a trailing 1. A key paired with the wrong member of the
    // same type would still compile and fill the wrong one, so check both halves of a line when
    // editing it.
    types.Add<TopPanelTime>("TopPanelTime")
        .Field("normalTimeMinutesText", &TopPanelTime::normalTimeMinutesText)
        .Field("normalTimeSecondsText", &TopPanelTime::normalTimeSecondsText)
        .Field("willEndTimeText", &TopPanelTime::willEndTimeText)
        .Field("willEndTimeText1", &TopPanelTime::willEndTimeText1)
        .Field("timeBg", &TopPanelTime::timeBg)
        .Field("timeTxtLerpColor", &TopPanelTime::timeTxtLerpColor)
        .Field("timeTxtLerpColor1", &TopPanelTime::timeTxtLerpColor1)
        .Field("timeBgLerpColor", &TopPanelTime::timeBgLerpColor);
    types.Add<TopPanelPause>("TopPanelPause")
        .Field("pauseGraphic", &TopPanelPause::pauseGraphic)
        .Field("pauseEventTrigger", &TopPanelPause::pauseEventTrigger);
    types.Add<TopPanelView>("TopPanelView")
        .Field("hpBarPanel", &TopPanelView::hpBarPanel)
        .Field("skillPanel", &TopPanelView::skillPanel);
    types.Add<DeviceStatus>("DeviceStatus")
        .Field("batteryLevel", &DeviceStatus::batteryLevel)
        .Field("batteryImage", &DeviceStatus::batteryImage)
        .Field("normalBatteryColor", &DeviceStatus::normalBatteryColor)
        .Field("lowBatteryColor", &DeviceStatus::lowBatteryColor)
        .Field("fpsText", &DeviceStatus::fpsText)
        .Field("dataSlider", &DeviceStatus::dataSlider)
        .Field("dataImage", &DeviceStatus::dataImage)
        .Field("wifiImage", &DeviceStatus::wifiImage);
    // Registered by name alone, with no field to bind from a template.
    types.Add<SniperWarning>("SniperWarning");
    types.Add<BackgroundImageView>("BackgroundImageView")
        .Field("feebleHpWarningImage", &BackgroundImageView::feebleHpWarningImage)
        .Field("intenseHpWarningImage", &BackgroundImageView::intenseHpWarningImage)
        .Field("nearDeathHpWarningImage", &BackgroundImageView::nearDeathHpWarningImage);
    types.Add<Crosshair>("Crosshair")
        .Field("aimedObj", &Crosshair::aimedObj)
        .Field("aimedAwayObj", &Crosshair::aimedAwayObj)
        .Field("crosshairTypes", &Crosshair::crosshairTypes);
    types.Add<FrontSight>("FrontSight")
        .Field("posTrans", &FrontSight::posTrans)
        .Field("reloadGo", &FrontSight::reloadGo)
        .Field("magazineTrans", &FrontSight::magazineTrans)
        .Field("magazineBgImage", &FrontSight::magazineBgImage)
        .Field("magazineImage", &FrontSight::magazineImage)
        .Field("aimPointRedObj", &FrontSight::aimPointRedObj)
        .Field("aimPointNormalObj", &FrontSight::aimPointNormalObj)
        .Field("gunAims", &FrontSight::gunAims)
        .Field("defaultGunAim", &FrontSight::defaultGunAim);
    types.Add<FrontSightHit>("FrontSightHit").Field("killRadio", &FrontSightHit::killRadio);
    types.Add<FrontSightSkillProgress>("FrontSightSkillProgress")
        .Field("fill", &FrontSightSkillProgress::fill)
        .Field("text", &FrontSightSkillProgress::text)
        .Field("enableEffects", &FrontSightSkillProgress::enableEffects);
    types.Add<AimSniperUI>("AimSniperUI")
        .Field("frontSight", &AimSniperUI::frontSight)
        .Field("wheelTrans", &AimSniperUI::wheelTrans)
        .Field("releaseHint", &AimSniperUI::releaseHint);
    // Only the marker is bound. The panel's cached transform and context are private and are set
    // by LockPanel::Awake.
    types.Add<LockPanel>("LockPanel").Field("marker", &LockPanel::marker);
    // Unlike LockPanel, which takes its own transform in Awake, this view has its cachedTransform
    // bound as a field.
    types.Add<AimView>("AimView")
        .Field("cachedTransform", &AimView::cachedTransform)
        .Field("frontSight", &AimView::frontSight)
        .Field("frontSightHit", &AimView::frontSightHit)
        .Field("sniperUI", &AimView::sniperUI);
}

}  // namespace kestrow::battle
