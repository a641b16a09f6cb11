/*
 * Turns a quality level into visible changes on scene objects. Start looks up the quality manager,
 * subscribes and applies the level in force; later changes arrive through the same private
 * handler, which first settles on or off and then lets the subclass pick its object, profile or
 * light setting. OnDestroy takes the subscription back. LightConfig also writes to the shared
 * manager, whose fake shadow flag follows the last light applied.
 */
#include "presentation/quality/QualitySwitchers.h"

#include "framework/registry/GameFacade.h"

#include <algorithm>

#include "presentation/quality/QualityManager.h"

namespace kestrow::presentation {

namespace {

// Returns a pointer into the caller's own members, so nothing is copied and the result lives only
// as long as they do. A value outside the three levels gives null.
template <class T>
const T* ForLevel(Quality level, const T& high, const T& middle, const T& low) {
    switch (level) {
        case Quality::High:
            return &high;
        case Quality::Middle:
            return &middle;
        case Quality::Low:
            return &low;
    }
    return nullptr;
}

}  // namespace

void QualitySwitcherBase::Start() {
    Init();
    QualityManager* quality = framework::ContextOf(*this).get<QualityManager>();
    if (quality == nullptr) {
        return;  // made before the quality manager: keeps its template state
    }
    // Kept in a member because OnDestroy hands the same callback to Remove; it captures this, so
    // it must not outlive the component.
    m_onChanged = [this](Quality level) { _OnQualityChanged(level); };
    quality->onQualityChanged.Add(m_onChanged);
    m_subscribed = true;
    _OnQualityChanged(quality->CurrentSetting());
}

void QualitySwitcherBase::OnDestroy() {
    if (QualityManager* quality = framework::ContextOf(*this).get<QualityManager>();
        quality != nullptr && m_subscribed) {
        quality->onQualityChanged.Remove(m_onChanged);
    }
    m_subscribed = false;
}

void QualitySwitcherBase::_OnQualityChanged(Quality level) {
    const QualityManager* quality = framework::ContextOf(*this).get<QualityManager>();
    const bool lowMemory = quality != nullptr && quality->isLowMemory();
    // Two independent vetoes: on a low-memory device a cleared enableVeryLow switches off at High
    // too, while enableLow matters only at Low. With enableLow set and enableVeryLow clear, Low is
    // on with normal memory and off with low memory.
    const bool enabled = !((level == Quality::Low && !enableLow) || (lowMemory && !enableVeryLow));
    Enable(enabled);
    // Asks IsEnabled rather than the local flag: a subclass that does not override it answers true
    // and so still follows the level after Enable(false).
    if (IsEnabled()) {
        OnQualityChanged(level);
    }
}

void QualitySwitcher::OnQualityChanged(Quality level) {
    if (!group) {
        const Target* shown = ForLevel(level, highQuality, middleQuality, lowQuality);
        if (shown == nullptr) {
            return;
        }
        for (const Target& target : targets) {
            if (engine::GameObject* object = target.Get()) {
                // Only members of targets are switched, so a chosen object outside that list is
                // left as it is. If the level's handle is empty, every live target goes off.
                object->SetActive(object == shown->Get());
            }
        }
        return;
    }
    const auto* shown = ForLevel(level, highQualities, middleQualities, lowQualities);
    for (const Target& target : targets) {
        engine::GameObject* object = target.Get();
        if (object == nullptr) {
            continue;
        }
        // An unset list for the level counts as listing nothing, so all live targets are hidden.
        const bool listed = shown != nullptr && shown->has_value() &&
                            std::any_of((*shown)->begin(), (*shown)->end(),
                                        [&](const Target& t) { return t.Get() == object; });
        object->SetActive(listed);
    }
}

void QualitySwitcher::RemapReferences(const engine::InstantiateMap& map) {
    for (Target& target : targets) {
        target = map.Remap(target);
    }
    for (Target* one : {&highQuality, &middleQuality, &lowQuality}) {
        *one = map.Remap(*one);
    }
    for (auto* many : {&highQualities, &middleQualities, &lowQualities}) {
        if (*many) {
            for (Target& target : **many) {
                target = map.Remap(target);
            }
        }
    }
}

void PostProcessQualitySwitcher::Init() {
    m_volume = gameObject().GetComponent<engine::rendering::PostProcessVolume>();
    m_layer = gameObject().GetComponent<engine::rendering::PostProcessLayer>();
}

void PostProcessQualitySwitcher::Enable(bool enabled) {
    if (auto* layer = m_layer.Get()) {
        layer->SetEnabled(enabled);
    }
    if (auto* volume = m_volume.Get()) {
        volume->SetEnabled(enabled);
    }
    isEnabled = enabled;
}

void PostProcessQualitySwitcher::OnQualityChanged(Quality level) {
    const Profile* profile = ForLevel(level, highProfile, middleProfile, lowProfile);
    auto* volume = m_volume.Get();
    // A level without a profile keeps the one in place.
    if (profile != nullptr && *profile && volume != nullptr && volume->profile != *profile) {
        volume->profile = *profile;
    }
}

void LightConfig::Apply(engine::rendering::Light& light, QualityManager* quality) const {
    light.color = lightColor;
    light.intensity = intensity;
    light.bounceIntensity = indirectMultiplier;
    // The mask is rebuilt from zero so earlier layers do not linger: environment and water give
    // 0x1 | 0x10 = 0x11, and no flag at all leaves 0.
    light.cullingMask = 0;
    if (environment) {
        light.cullingMask |= kEnvironmentLayers;
    }
    if (player) {
        light.cullingMask |= kPlayerLayers;
    }
    if (water) {
        light.cullingMask |= kWaterLayers;
    }
    light.shadows = shadow;
    if (quality != nullptr) {
        quality->ShowFakeShadow = shadow == engine::rendering::LightShadows::None;
    }
}

void LightConfigQualitySwitcher::Init() {
    m_light = gameObject().GetComponent<engine::rendering::Light>();
}

void LightConfigQualitySwitcher::OnQualityChanged(Quality level) {
    const auto* config = ForLevel(level, highQuality, middleQuality, lowQuality);
    engine::rendering::Light* light = m_light.Get();
    if (config != nullptr && config->has_value() && light != nullptr) {
        (*config)->Apply(*light, framework::ContextOf(*this).get<QualityManager>());
    }
}

void LightConfigRuntime::Start() {
    if (auto* light = gameObject().GetComponent<engine::rendering::Light>()) {
        light->intensity = 1.0f;
        light->bounceIntensity = indirectMultiplier;
    }
}

}  // namespace kestrow::presentation
