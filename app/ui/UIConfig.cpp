/*
 * Works out the virtual screen's metrics from the device's pixel size and serves them through
 * static getters. CheckUpdateScreenParameters refills the cached state when the pixel size differs
 * from the last one seen; the getters copy that state and pick one field. The state belongs to the
 * current registry and is created on first use. Its sizes, centres and rates stay zero until the
 * first check has run, while the aspect is already set by the constructor. The named colours at
 * the end are parsed from hex text on each call.
 */
#include "app/ui/UIConfig.h"

#include <memory>

#include "config/format/FormatHelper.h"
#include "engine/Device.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

namespace {

engine::Color Hex(std::string_view text) {
    return config::FormatHelper::ParseColor(text);
}

// Used when the device reports a dpi of 0, so that screenDPI() does not return 0 in that case.
constexpr float kDefaultDpi = 480.0f;

}  // namespace

UIScreenState::UIScreenState() {
    // The height is tested before the division, so a screen reporting 0 high gives an aspect of 0.
    // The other fields keep their zero defaults until CheckUpdateScreenParameters fills them.
    const int height = engine::Screen::height();
    aspect = height != 0 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(height) : 0.0f;
    KESTROW_PATCHABLE_CONSTRUCTOR(UIScreenState);
}

// Every conversion on every floor reads the screen metrics through these statics, so they live
// with the registry stepping its frame; this is the one place that finds it.
UIScreenState* UIConfig::LiveState() {
    framework::RegistryBase* registry = framework::RegistryBase::Current();
    if (registry == nullptr) {
        return nullptr;
    }
    // Lookup and storing use the same type key, so later calls under this registry find the
    // instance made below.
    if (auto* state = static_cast<UIScreenState*>(registry->FindService(typeid(UIScreenState)))) {
        return state;
    }
    return static_cast<UIScreenState*>(
        registry->SetService(typeid(UIScreenState), std::make_shared<UIScreenState>()));
}

// Hands out a copy, so a getter cannot change the live state by accident. Code that must write
// goes through LiveState() instead.
UIScreenState UIConfig::State() {
    if (const UIScreenState* state = LiveState()) {
        return *state;
    }
    return UIScreenState();  // no registry: nothing was ever checked
}

float UIConfig::aspect() {
    KESTROW_PATCHABLE_STATIC(UIConfig, aspect);
    return State().aspect;
}

float UIConfig::BaseWidthFor(float aspect) {
    KESTROW_PATCHABLE_STATIC(UIConfig, BaseWidthFor, aspect);
    // Above 16:9 the height is held at 1080 and the width grows: an aspect of 2 gives 2 * 1920 /
    // 1.7777778 = 2160. At 16:9 or narrower the width is fixed and BaseHeightFor does the growing.
    return aspect > defaultAspect ? aspect * defaultWidth / defaultAspect : defaultWidth;
}

float UIConfig::BaseHeightFor(float aspect) {
    KESTROW_PATCHABLE_STATIC(UIConfig, BaseHeightFor, aspect);
    // Width divided by aspect: 4:3 gives 1920 / 1.3333 = 1440, and 2:1 gives 2160 / 2 = 1080. The
    // aspect must not be 0.
    return (1.0f / aspect) * BaseWidthFor(aspect);
}

float UIConfig::baseWidth() {
    KESTROW_PATCHABLE_STATIC(UIConfig, baseWidth);
    // Derived from the aspect rather than read from virtualScreenSize, so it is usable before the
    // first check has filled that field.
    return BaseWidthFor(aspect());
}

float UIConfig::baseHeight() {
    KESTROW_PATCHABLE_STATIC(UIConfig, baseHeight);
    return BaseHeightFor(aspect());
}

engine::Vector2 UIConfig::realScreenSize() {
    KESTROW_PATCHABLE_STATIC(UIConfig, realScreenSize);
    return State().realScreenSize;
}
engine::Vector2 UIConfig::realScreenCenter() {
    KESTROW_PATCHABLE_STATIC(UIConfig, realScreenCenter);
    return State().realScreenCenter;
}
engine::Vector2 UIConfig::virtualScreenSize() {
    KESTROW_PATCHABLE_STATIC(UIConfig, virtualScreenSize);
    return State().virtualScreenSize;
}
engine::Vector2 UIConfig::virtualScreenCenter() {
    KESTROW_PATCHABLE_STATIC(UIConfig, virtualScreenCenter);
    return State().virtualScreenCenter;
}
float UIConfig::virtualToRealRate() {
    KESTROW_PATCHABLE_STATIC(UIConfig, virtualToRealRate);
    return State().virtualToRealRate;
}
float UIConfig::realToVirtualRate() {
    KESTROW_PATCHABLE_STATIC(UIConfig, realToVirtualRate);
    return State().realToVirtualRate;
}

float UIConfig::screenDPI() {
    KESTROW_PATCHABLE_STATIC(UIConfig, screenDPI);
    UIScreenState* state = LiveState();
    if (state == nullptr) {
        const float dpi = engine::Screen::dpi();
        return dpi != 0.0f ? dpi : kDefaultDpi;
    }
    // 0 marks a dpi not asked for yet. The stored value is not 0, so the device is asked once per
    // state, and a later size change leaves the value alone.
    if (state->screenDPI == 0.0f) {
        const float dpi = engine::Screen::dpi();
        state->screenDPI = dpi != 0.0f ? dpi : kDefaultDpi;
    }
    return state->screenDPI;
}

void UIConfig::CheckUpdateScreenParameters() {
    KESTROW_PATCHABLE_STATIC(UIConfig, CheckUpdateScreenParameters);
    UIScreenState* state = LiveState();
    if (state == nullptr) {
        return;
    }
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    // Both last sizes start at 0, so the first call with a real size falls through and fills
    // everything. After that an unchanged screen costs two comparisons.
    if (width == state->lastWidth && height == state->lastHeight) {
        return;
    }
    state->lastWidth = width;
    state->lastHeight = height;
    state->realScreenSize = {static_cast<float>(width), static_cast<float>(height)};
    // The aspect has to be renewed before the virtual size, which is computed from it below.
    state->aspect = state->realScreenSize.x / state->realScreenSize.y;
    state->realScreenCenter = state->realScreenSize * 0.5f;
    const float w = BaseWidthFor(state->aspect);
    state->virtualScreenSize = {w, BaseHeightFor(state->aspect)};
    state->virtualScreenCenter = state->virtualScreenSize * 0.5f;
    // The two rates are reciprocals taken from the width alone. A 3840 x 2160 screen has w = 1920,
    // so 2 pixels make one virtual unit and one pixel is 0.5 units.
    state->virtualToRealRate = static_cast<float>(width) / w;
    state->realToVirtualRate = w / static_cast<float>(width);
}

engine::Color UIConfig::selfHintSucceedColor() {
    KESTROW_PATCHABLE_STATIC(UIConfig, selfHintSucceedColor);
    return Hex("52BE1A");
}
engine::Color UIConfig::selfHintFailedColor() {
    KESTROW_PATCHABLE_STATIC(UIConfig, selfHintFailedColor);
    return Hex("FF220C");
}
engine::Color UIConfig::nearDeathEnemyPercetionHpBarColor() {
    KESTROW_PATCHABLE_STATIC(UIConfig, nearDeathEnemyPercetionHpBarColor);
    return Hex("FF494980");
}
engine::Color UIConfig::nearDeathTeammatePercetionHpBarColor() {
    KESTROW_PATCHABLE_STATIC(UIConfig, nearDeathTeammatePercetionHpBarColor);
    return Hex("3165d980");
}
engine::Color UIConfig::hitCheckPlayerColor() {
    KESTROW_PATCHABLE_STATIC(UIConfig, hitCheckPlayerColor);
    return Hex("880022");
}
engine::Color UIConfig::hitCheckCircleColor() {
    KESTROW_PATCHABLE_STATIC(UIConfig, hitCheckCircleColor);
    return Hex("00ff22");
}
engine::Color UIConfig::hitCheckInsideCircleColor() {
    KESTROW_PATCHABLE_STATIC(UIConfig, hitCheckInsideCircleColor);
    return Hex("ffff00");
}
engine::Color UIConfig::frontSightCircleColor() {
    KESTROW_PATCHABLE_STATIC(UIConfig, frontSightCircleColor);
    return Hex("00ff22");
}
engine::Color UIConfig::lockCheckCircleColor() {
    KESTROW_PATCHABLE_STATIC(UIConfig, lockCheckCircleColor);
    return Hex("229900");
}
engine::Color UIConfig::lockCheckPlayerColor() {
    KESTROW_PATCHABLE_STATIC(UIConfig, lockCheckPlayerColor);
    return Hex("008822");
}

}  // namespace kestrow::app
