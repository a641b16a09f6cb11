/*
 * Splits the work between a base that owns the subscription to the quality manager and subclasses
 * that hold one setting per level. The base calls the hooks in a fixed order: Init once in Start,
 * then for each level Enable, IsEnabled and, if that is true, OnQualityChanged. Subclasses can
 * thus rely on handles fetched in Init.
 */
#pragma once
// Scene and template components that follow the graphics quality level: on their first frame and
// after every level change they show the objects, post-processing profile or light settings of
// the current level.

#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/rendering/Lighting.h"
#include "framework/base/Callback.h"
#include "presentation/quality/Quality.h"

namespace kestrow::presentation {

class QualityManager;

class QualitySwitcherBase : public engine::Component {
public:
    // Both flags default to false, so unless they are set the component counts as disabled at Low
    // and, on a low-memory device, at every level.
    bool enableLow = false;
    bool enableVeryLow = false;

    // With these defaults a disabled verdict has no effect; PostProcessQualitySwitcher overrides
    // both methods to act on it.
    virtual void Enable(bool /*enabled*/) {}
    virtual bool IsEnabled() const { return true; }
    virtual void Init() {}
    virtual void OnQualityChanged(Quality level) = 0;

protected:
    QualitySwitcherBase() = default;

    void Start() override;
    void OnDestroy() override;

private:
    void _OnQualityChanged(Quality level);

    framework::Callback<Quality> m_onChanged;
    // Set only once the callback is added, so OnDestroy removes nothing when Start found no
    // manager.
    bool m_subscribed = false;
};

class QualitySwitcher final : public engine::Cloneable<QualitySwitcher, QualitySwitcherBase> {
public:
    using Target = engine::Handle<engine::GameObject>;
    std::vector<Target> targets;
    // Chooses the fields in use: false reads the single handles, true the optional lists.
    bool group = false;
    Target highQuality, middleQuality, lowQuality;
    std::optional<std::vector<Target>> highQualities, middleQualities, lowQualities;

    void OnQualityChanged(Quality level) override;

protected:
    void RemapReferences(const engine::InstantiateMap& map) override;
};

class PostProcessQualitySwitcher final
    : public engine::Cloneable<PostProcessQualitySwitcher, QualitySwitcherBase> {
public:
    using Profile = std::shared_ptr<const engine::rendering::PostProcessProfile>;
    Profile highProfile, middleProfile, lowProfile;
    // Holds the last verdict passed to Enable, even if the object has neither volume nor layer.
    bool isEnabled = true;

    void Init() override;
    void Enable(bool enabled) override;
    bool IsEnabled() const override { return isEnabled; }
    void OnQualityChanged(Quality level) override;

private:
    engine::Handle<engine::rendering::PostProcessVolume> m_volume;
    engine::Handle<engine::rendering::PostProcessLayer> m_layer;
};

struct LightConfig {
    static constexpr int kEnvironmentLayers = 0x1;  // layer 0
    static constexpr int kPlayerLayers = 0x101200;  // layers 9, 12 and 20
    static constexpr int kWaterLayers = 0x10;       // layer 4

    float intensity = 1.0f;
    engine::Color lightColor = engine::Color::white();
    float indirectMultiplier = 1.0f;
    bool environment = false;
    bool player = false;
    bool water = false;
    // None also turns the manager's fake shadow on; other values turn it off.
    engine::rendering::LightShadows shadow = engine::rendering::LightShadows::None;

    // `quality`: the client's, whose fake shadow follows the light's shadows (none: left alone).
    void Apply(engine::rendering::Light& light, QualityManager* quality) const;
};

class LightConfigQualitySwitcher final
    : public engine::Cloneable<LightConfigQualitySwitcher, QualitySwitcherBase> {
public:
    // An unset level leaves the light as it was.
    std::optional<LightConfig> highQuality, middleQuality, lowQuality;

    void Init() override;
    void OnQualityChanged(Quality level) override;

private:
    engine::Handle<engine::rendering::Light> m_light;
};

// Sets its light's intensities once, on its first frame.
class LightConfigRuntime final : public engine::Cloneable<LightConfigRuntime> {
public:
    float indirectMultiplier = 1.0f;

protected:
    void Start() override;
};

}  // namespace kestrow::presentation
