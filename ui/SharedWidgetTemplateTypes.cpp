// The template fields of the screen-level popups and the currency widgets.
#include "engine/templates/TemplateTypes.h"
#include "ui/CommonBackground.h"
#include "ui/CurrencyFlyEffect.h"
#include "ui/CurrencyJumpNumber.h"
#include "ui/Tips.h"

namespace kestrow::ui {

void RegisterSharedWidgetTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<Tips>("Tips")
        .Field("radioTypes", &Tips::radioTypes)
        .Field("normalPanel", &Tips::normalPanel)
        .Field("goodsPanel", &Tips::goodsPanel)
        .Field("chestPanel", &Tips::chestPanel)
        .Field("gunPanel", &Tips::gunPanel)
        .Field("gunPartFragmentPanel", &Tips::gunPartFragmentPanel)
        .Field("accessoryPanel", &Tips::accessoryPanel);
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
}

}  // namespace kestrow::ui
