/*
 * Polls the live scene for three facts of a battle's presentation and reports a line for each.
 * Every block has its own flag, raised together with its report, so the blocks may finish in
 * different frames and a finished one searches no more. A block whose objects are not there yet
 * keeps its flag down and looks again at the next call.
 */
#include "shell/run/RunPresent.h"

#include <fmt/format.h>

#include "battle/hud/SniperWarning.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/rendering/Lighting.h"
#include "framework/registry/Context.h"
#include "framework/registry/GameFacade.h"
#include "presentation/quality/QualitySwitchers.h"
#include "presentation/scene/SceneEffects.h"

namespace kestrow::app {

void RunPresent::Watch(const framework::Context& client, const Report& report) {
    if (!m_sniperLine) {
        const auto* line = engine::Object::FindObjectOfType<battle::SniperWarning>();
        // A line that exists but has not begun leaves the flag down, so the search goes on.
        if (line != nullptr && line->isBegin()) {
            m_sniperLine = true;
            report("battle: sniper warning line");
        }
    }
    if (!m_postProcess) {
        const engine::Camera* camera = engine::Camera::main();
        const auto* switcher =
            camera != nullptr ? camera->gameObject().GetComponent<presentation::PostProcessQualitySwitcher>()
                              : nullptr;
        const auto* volume = camera != nullptr
                                 ? camera->gameObject().GetComponent<engine::rendering::PostProcessVolume>()
                                 : nullptr;
        // The switcher's state only picks the word: post-processing that is off is told as well
        // and ends this check.
        if (switcher != nullptr && volume != nullptr && volume->profile) {
            m_postProcess = true;
            report(fmt::format("battle: post-processing {} ({})", switcher->IsEnabled() ? "on" : "off",
                               volume->profile->name));
        }
    }
    // The camera's anti-aliasing is the hall's only; its underwater effect waits for water.
    if (!m_cameraEffects) {
        const engine::Camera* camera = engine::Camera::main();
        const auto* fxaa = camera != nullptr
                               ? camera->gameObject().GetComponent<engine::rendering::Antialiasing>()
                               : nullptr;
        const auto* registry = client.registryOrNull();
        const auto* water =
            registry != nullptr ? presentation::UnderWater_PostEffect::In(*registry) : nullptr;
        // While the anti-aliasing is still enabled nothing is told, and the check repeats until it
        // is off and the effect is found.
        if (fxaa != nullptr && !fxaa->enabled() && water != nullptr) {
            m_cameraEffects = true;
            report(fmt::format("battle: anti-aliasing off, underwater effect {}",
                               water->IsUnderwater ? "on" : "ready"));
        }
    }
}

}  // namespace kestrow::app
