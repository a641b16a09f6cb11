// The template fields of the screen-level popups and the currency widgets.
#include "engine/templates/TemplateTypes.h"
#include "ui/CommonBackground.h"
#include "ui/CurrencyFlyEffect.h"
#include "ui/CurrencyJumpNumber.h"
#include "ui/Showcase.h"
#include "ui/Tips.h"
#include "ui/UIModel.h"
#include "ui/UIParticles.h"

namespace kestrow::ui {

// Each Add ties a type to the name templates use for it, and each chained Field ties a template
// key to a member. The compiler checks the member but not the string, so after renaming a member
// the key can stay, while changing a key also affects the templates that use it.
void RegisterSharedWidgetTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<Tips>("Tips")
        .Field("radioTypes", &Tips::radioTypes)
        .Field("normalPanel", &Tips::normalPanel)
        .Field("goodsPanel", &Tips::goodsPanel)
        .Field("chestPanel", &Tips::chestPanel)
        .Field("gunPanel", &Tips::gunPanel)
        .Field("gunPartFragmentPanel", &Tips::gunPartFragmentPanel)
        .Field("accessoryPanel", &Tips::accessoryPanel);
    // The key is "template", which C++ reserves as a keyword, so the member behind it has another
    // name.
    types.Add<CommonBackgroundLayer>("CommonBackgroundLayer")
        .Field("template", &CommonBackgroundLayer::templateImage)
        .Field("backgroundColor", &CommonBackgroundLayer::backgroundColor);
    types.Add<CommonBackgroundComponent>("CommonBackgroundComponent")
        .Field("subPriority", &CommonBackgroundComponent::subPriority)
        .Field("view", &CommonBackgroundComponent::view)
        .Field("layerPriority", &CommonBackgroundComponent::layerPriority)
        .Field("clickClose", &CommonBackgroundComponent::clickClose)
        .Field("useForceLayerPriority", &CommonBackgroundComponent::useForceLayerPriority)
        .Field("forceLayerPriority", &CommonBackgroundComponent::forceLayerPriority)
        .Field("alpha", &CommonBackgroundComponent::alpha);
    types.Add<CurrencyJumpNumber>("CurrencyJumpNumber")
        .Field("type", &CurrencyJumpNumber::type)
        .Field("duration", &CurrencyJumpNumber::duration)
        .Field("delay", &CurrencyJumpNumber::delay)
        .Field("slider", &CurrencyJumpNumber::slider)
        .Field("countText", &CurrencyJumpNumber::countText)
        .Field("countObj", &CurrencyJumpNumber::countObj)
        .Field("danIcon", &CurrencyJumpNumber::danIcon);
    types.Add<CurrencyFlyEffect>("CurrencyFlyEffect")
        .Field("imgs", &CurrencyFlyEffect::imgs)
        .Field("fromPos", &CurrencyFlyEffect::fromPos)
        .Field("toPos", &CurrencyFlyEffect::toPos)
        .Field("fromEffects", &CurrencyFlyEffect::fromEffects)
        .Field("toEffects", &CurrencyFlyEffect::toEffects)
        .Field("firstDelay", &CurrencyFlyEffect::firstDelay)
        .Field("duration", &CurrencyFlyEffect::duration)
        .Field("interval", &CurrencyFlyEffect::interval)
        .Field("punchDuration", &CurrencyFlyEffect::punchDuration)
        .Field("hideDuration", &CurrencyFlyEffect::hideDuration)
        .Field("punchScale", &CurrencyFlyEffect::punchScale)
        .Field("firstScale", &CurrencyFlyEffect::firstScale)
        .Field("tailAlpha", &CurrencyFlyEffect::tailAlpha);
    // Several of these may stay empty. Without sceneCamera, ShowScene switches the scene through
    // the culling mask of avatarCamera; without avatarCamera, it does nothing at all; without
    // weaponCamera, no render target is made.
    types.Add<Exhibition>("Exhibition")
        .Field("sceneObj", &Exhibition::sceneObj)
        .Field("pinkyObj", &Exhibition::pinkyObj)
        .Field("avatarCamera", &Exhibition::avatarCamera)
        .Field("sceneCamera", &Exhibition::sceneCamera)
        .Field("flareCamera", &Exhibition::flareCamera)
        .Field("avatarExhibition", &Exhibition::avatarExhibition)
        .Field("avatarRootTrans", &Exhibition::avatarRootTrans)
        .Field("weaponExhibition", &Exhibition::weaponExhibition)
        .Field("weaponRootTrans", &Exhibition::weaponRootTrans)
        .Field("weaponCamera", &Exhibition::weaponCamera);
    // Registered without fields: its asset source is handed over at run time through SetAssets.
    types.Add<AvatarContainer>("AvatarContainer");
    // In the rotator's code, enable and enableRotate gate dragging only, while autoRotate works
    // independently of them. The speed is multiplied by the frame time, so it is an angle per
    // second, and the delay is in seconds. The onRotate callback is no template field and has to
    // be set in code.
    types.Add<AvatarRotator>("AvatarRotator")
        .Field("enable", &AvatarRotator::enable)
        .Field("enableScroll", &AvatarRotator::enableScroll)
        .Field("enableRotate", &AvatarRotator::enableRotate)
        .Field("autoRotate", &AvatarRotator::autoRotate)
        .Field("autoRotateSpeedAngle", &AvatarRotator::autoRotateSpeedAngle)
        .Field("autoRotateDelay", &AvatarRotator::autoRotateDelay);
    types.Add<UIAvatarTransfer>("UIAvatarTransfer");
    types.Add<UIParticleItem>("UIParticleItem").Field("m_particleID", &UIParticleItem::m_particleID);
    // The type's own spelling is also its template name, so the two have to be kept alike with the
    // templates.
    types.Add<ParticleEffectAdaptar>("ParticleEffectAdaptar")
        .Field("delay", &ParticleEffectAdaptar::delay)
        .Field("interval", &ParticleEffectAdaptar::interval);
    // The speed key here is "autoRotateSpeed", whereas AvatarRotator uses "autoRotateSpeedAngle";
    // the two are not interchangeable in a template.
    types.Add<UIModel>("UIModel")
        .Field("modelType", &UIModel::modelType)
        .Field("showScene", &UIModel::showScene)
        .Field("rotater", &UIModel::rotater)
        .Field("autoRotate", &UIModel::autoRotate)
        .Field("autoRotateSpeed", &UIModel::autoRotateSpeed)
        .Field("autoRotateDelay", &UIModel::autoRotateDelay)
        .Field("renderTexture", &UIModel::renderTexture)
        .Field("useDelay", &UIModel::useDelay);
    // Must be set before Start runs, because only Start creates the placeholder that Update
    // follows. Switching it on later has no effect, while switching it off stops the following.
    types.Add<MoveTo3D>("MoveTo3D").Field("bindPosition", &MoveTo3D::bindPosition);
}

}  // namespace kestrow::ui
