#pragma once
// The presentation services' start-up steps (rows of the start-up table) and the component that
// runs their frame and state-change steps.

#include "engine/Component.h"
#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "shell/Startup.h"

namespace kestrow::app {

// The quality rules and manager (after the tables).
framework::TaskPtr QualityStep(StartupRun& run);
// The sound manager's scene objects, the music source and the listener that follows the local
// player in battle (before the sound manager).
framework::TaskPtr SystemObjects(StartupRun& run);
// The sound manager, the effect pools and their driver (after keep-across-scenes).
framework::TaskPtr AudioAndParticles(StartupRun& run);
// The effect pools' start (after the frame-rate cap).
framework::TaskPtr ParticlePools(StartupRun& run);
// The shader warm-up (after the bundle update).
framework::TaskPtr ShaderWarmUp(StartupRun& run);

// Each frame, after the game state's update: the sound manager's check and the effect pools'
// expiry. On every state change: the shader detail of the new state; the camera quality on
// entering the hall or a battle; effect 102 while the hall loads; sounds and effects cleared when
// the hall or a battle is left; the sounds cleared when the application ends.
class PresentationDriver final : public engine::Cloneable<PresentationDriver> {
protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void OnStateChanged(const framework::Body& previous);

    framework::Callback<const framework::Body&> m_onStateChanged;
};

}  // namespace kestrow::app
