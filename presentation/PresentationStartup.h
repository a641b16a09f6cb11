#pragma once
// The presentation services' start-up steps, added to the shell's table by the composition root,
// and the component that runs their frame and state-change steps.

#include <vector>

#include "app/states/Startup.h"
#include "engine/Component.h"
#include "framework/base/Body.h"
#include "framework/base/Callback.h"

namespace kestrow::presentation {

// After the tables: the quality rules and manager; after keep-across-scenes: the sounds and
// effect pools; after the frame-rate cap: the pools' start; after the bundle update: the shader
// warm-up.
std::vector<app::AddedStartupStep> PresentationStartupSteps();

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

}  // namespace kestrow::presentation
