#pragma once
// Water, anti-aliasing, stretched effects and material transitions of map scenes and effect
// templates, and the scene components that only hold references for content.

#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/rendering/CameraEffects.h"
#include "engine/rendering/Lighting.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"

namespace kestrow::engine::rendering {
class RenderTexture;
}

namespace kestrow::framework {
class RegistryBase;
}

namespace kestrow::presentation {

// Full-screen underwater and wet-lens image effect; the latest created is its registry's (`In`).
class UnderWater_PostEffect final : public engine::Cloneable<UnderWater_PostEffect> {
public:
    static constexpr float kWetLensFadePerSecond = 0.6f;

    std::shared_ptr<engine::rendering::Material> effect;
    bool IsUnderwater = false;
    bool GetOutOfWater = false;  // a wet-lens fade is running
    bool CallWetLens = false;
    float CurrentIntensity = 0.0f;

    // The live one of `registry`, or nullptr.
    static UnderWater_PostEffect* In(const framework::RegistryBase& registry);
    void WetLensFx();
    // Draws the rendered image through the effect (unchanged without one).
    void OnRenderImage(const engine::rendering::RenderTexture& source,
                       engine::rendering::RenderTexture& destination);

protected:
    void Awake() override;
    void Update() override;
};

// Volume fog: the fog material on its mesh, fed its position and size each frame.
class WaterFog final : public engine::Cloneable<WaterFog> {
public:
    static constexpr std::string_view kNoMesh = "Volume Fog Object must have a MeshRenderer Component!";

    engine::Handle<engine::rendering::MeshRenderer> waterFogObj;
    std::shared_ptr<engine::rendering::Material> FogMaterial;
    float scaleFactor = 1.0f;

protected:
    void OnEnable() override;
    void Update() override;
};

// Anti-aliasing on its camera exactly while the game is in the hall.
class FXAAController final : public engine::Cloneable<FXAAController> {
protected:
    void Update() override;

private:
    engine::Handle<engine::rendering::Antialiasing> m_fxaa;
    bool m_looked = false;
};

// Stretches an effect between two points.
class ElectricParticleScale final : public engine::Cloneable<ElectricParticleScale> {
public:
    float originalLength = 0.0f;
    std::vector<engine::Handle<engine::effects::ParticleSystemRenderer>> scaleNodes;
    engine::Handle<engine::Transform> startNode;
    engine::Handle<engine::Transform> endNode;

    void Show(const engine::Vector3& begin, const engine::Vector3& end);

protected:
    void Awake() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    std::vector<float> m_lengths;  // per node: a stretched renderer's length scale, else local z
};

// A step-wise transition of a value from `from` to `to` over a length in seconds, advanced once
// per frame (the first step when it starts).
struct Transition {
    bool running = false;
    float remaining = 0.0f;
    float length = 0.0f;
    // The value at this step: the remaining fraction, or one minus it when `rising`.
    float Value(bool rising) const;
};

// Dissolves its renderer's materials out or in.
class Beam final : public engine::Cloneable<Beam> {
public:
    static constexpr std::string_view kAmount = "_DisintegrateAmount";
    static constexpr float kGone = 1.01f;

    engine::Handle<engine::audio::AudioSource> EffectSource;
    std::shared_ptr<const engine::audio::AudioClip> EffectSound;
    engine::Handle<engine::rendering::Renderer> SourceRenderer;
    std::vector<std::shared_ptr<engine::rendering::Material>> EffectMaterials;
    float EffectLength = 0.0f;

    void BeamOut(bool destroy);
    void BeamIn();
    bool isRunning() const { return m_transition.running; }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override { m_transition.running = false; }
    void OnDestroy() override { EffectMaterials.clear(); }
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    void Begin(bool out, bool destroy);
    void Step();
    void SetAmount(float amount);

    Transition m_transition;
    bool m_out = false;
    bool m_destroy = false;
};

// Dissolves every listed beam together; its object's clip events "BeamOut" and "BeamIn" start it.
class BeamController final : public engine::Cloneable<BeamController>,
                             public engine::animation::IAnimationEventReceiver {
public:
    std::vector<engine::Handle<Beam>> BeamObjects;
    engine::Handle<engine::audio::AudioSource> EffectSource;
    std::shared_ptr<const engine::audio::AudioClip> EffectSound;
    bool PlaySound = false;
    float EffectLength = 3.0f;

    void BeamOut(bool destroy);
    void BeamIn();
    bool OnAnimationEvent(const engine::animation::AnimationEvent& event) override;

protected:
    void Start() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    float Length();
};

// Turns its object to stone and back through its renderer's block, freezing its clips meanwhile;
// its object's clip events "TurnToStone" and "StoneToFlesh" start the turns.
class Stone final : public engine::Cloneable<Stone>, public engine::animation::IAnimationEventReceiver {
public:
    engine::Handle<engine::audio::AudioSource> StoneSource;
    std::shared_ptr<const engine::audio::AudioClip> StoneSound;
    engine::Handle<engine::rendering::Renderer> SourceRenderer;
    engine::Handle<engine::animation::Animation> SourceAnimation;
    bool IsStone = false;
    float EffectLength = 0.0f;

    void TurnToStone();
    void TurnToStone(float length);
    void StoneToFlesh();
    void StoneToFlesh(float length);
    bool isRunning() const { return m_transition.running; }
    bool OnAnimationEvent(const engine::animation::AnimationEvent& event) override;

protected:
    void Update() override;
    void OnDisable() override { m_transition.running = false; }
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    void Begin();
    void Step();
    void SetAmount(float amount);
    void SetClipSpeed(float speed);

    Transition m_transition;
    bool m_toFlesh = false;
};

// References and settings held for content; no run-time behaviour.
class CustomSceneLighting final : public engine::Cloneable<CustomSceneLighting> {
public:
    std::vector<std::shared_ptr<engine::rendering::Material>> m_allMaterials;
    engine::Handle<engine::rendering::Light> m_sceneMainLight;

protected:
    void RemapReferences(const engine::InstantiateMap& map) override {
        m_sceneMainLight = map.Remap(m_sceneMainLight);
    }
};

class ReflectionProbeHelper final : public engine::Cloneable<ReflectionProbeHelper> {
public:
    bool RenderProbe = false;
    float RayLength = 100.0f;
    float RenderDelay = 0.1f;
    float curTime = 0.0f;
};

class OutlineEffectControler final : public engine::Cloneable<OutlineEffectControler> {
public:
    engine::AnimationCurve ViewHeight2OutlineWidth = DefaultOutlineCurve();

private:
    static engine::AnimationCurve DefaultOutlineCurve();
};

}  // namespace kestrow::presentation
