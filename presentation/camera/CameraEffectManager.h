#pragma once
// The battle camera's one screen-effect component: the tactical visor look (film grain settling
// from strong to light over 0.7 s, with a vignette and chromatic aberration), switched by the
// visor events and, when the camera is made, by whether the local player already wears it.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/rendering/CameraEffects.h"
#include "engine/tween/Tween.h"
#include "framework/base/Callback.h"
#include "framework/util/SingletonBehaviour.h"

namespace kestrow::presentation {

// Copyable, as the camera template that carries it is instantiated.
class CameraEffectManager final
    : public engine::Cloneable<CameraEffectManager, framework::SingletonBehaviour<CameraEffectManager>> {
public:
    static constexpr float kGrainFrom = 0.5f;
    static constexpr float kGrainTo = 0.15f;
    static constexpr float kGrainFadeTime = 0.7f;
    static constexpr const char* kGrainTexture = "Texture/CameraEffect/NoiseEffectGrain";
    static constexpr const char* kScratchTexture = "Texture/CameraEffect/NoiseEffectScratch";

    void ShowTacticalVisor();
    void CloseTacticalVisor();
    void UpdateIntensity(float val);
    void ResetCommandBuffer() {}
    void DestroyMatAndRT() {}
    bool isShowTacticalVisorEffect() const { return m_isShowTacticalVisorEffect; }
    engine::rendering::NoiseAndScratches* grain() const { return m_tacticalVisorColorCorrection.Get(); }
    engine::rendering::VignetteAndChromaticAberration* vignette() const {
        return m_tacticalVisorVignette.Get();
    }

protected:
    void Awake() override;
    // Disabled, the camera keeps no command buffer of its own.
    void OnDisable() override { ResetCommandBuffer(); }
    void OnDestroy() override;
    void OnDestory() override;

private:
    void InitTacticalEffectValue();

    engine::Handle<engine::rendering::NoiseAndScratches> m_tacticalVisorColorCorrection;
    engine::Handle<engine::rendering::VignetteAndChromaticAberration> m_tacticalVisorVignette;
    bool m_isShowTacticalVisorEffect = false;
    bool m_registered = false;
    engine::tween::Tween m_grainTween;
};

}  // namespace kestrow::presentation
