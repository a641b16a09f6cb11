/*
 * Compares the visor's state with what the previous call saw and reports the differences, so a
 * steady state adds no log lines. Two readings are followed independently: the lock assist's
 * switch, whose locks are listed one call after it comes on, and the camera effect, whose grain is
 * tracked until it has faded. The fields carried between calls hold both edge detections, so Watch
 * has to run once a frame for the delay to mean one frame.
 */
#include "shell/run/RunVisor.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "battle/actions/SkillLockAssist.h"
#include "battle/session/PlayerEntity.h"
#include "data/battle/PlayerData.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "framework/registry/Context.h"
#include "framework/registry/GameFacade.h"
#include "presentation/camera/CameraEffectManager.h"

namespace kestrow::app {

namespace {

// Gives each target its time left against the lock's full duration. A target whose player or
// player data can no longer be found is still listed, as "gone" with its id.
std::string LockLine(const battle::SkillLockAssist& locks) {
    const auto& targets = locks.visorLockedPlayers();
    if (targets.empty()) {
        return "battle: visor on, no enemy in sight to lock";
    }
    const float now = engine::Time::time();
    std::string line =
        fmt::format("battle: visor locked {} {}:", targets.size(), targets.size() == 1 ? "enemy" : "enemies");
    for (const battle::VisorLockTarget& lock : targets) {
        const battle::PlayerEntity* player = lock.player();
        const auto* values =
            player != nullptr ? dynamic_cast<const data::PlayerData*>(player->data.get()) : nullptr;
        line += fmt::format(" {} ({}) {:.1f} of {:.1f} s left{};",
                            values != nullptr ? values->name() : std::string("gone"), lock.targetId,
                            lock.triggerCD(now), lock.triggerDuration(), lock.hasBuf() ? ", spy-marked" : "");
    }
    // Each entry ends in a semicolon, so the last character is always a surplus one; the early
    // return for no targets keeps this from cutting the colon.
    line.pop_back();
    return line;
}

}  // namespace

void RunVisor::Watch(const framework::Context& client, const Report& report) {
    const auto* registry = client.registryOrNull();
    const battle::SkillLockAssist* locks =
        registry != nullptr ? battle::SkillLockAssist::In(*registry) : nullptr;
    // A missing registry or lock assist counts as off, so losing either while the visor is on is
    // told as a switch-off.
    const bool on = locks != nullptr && locks->isUseVisor();
    if (on && !m_on) {
        m_tellIn = 1;
    } else if (!on && m_on) {
        // Going off before the locks were told cancels that report.
        m_tellIn = -1;
        report("battle: visor off");
    }
    m_on = on;
    // The switch-on sets 1, this same call takes it to 0, the next call reports and sets -1, which
    // means nothing is waiting.
    if (m_tellIn > 0) {
        --m_tellIn;
    } else if (m_tellIn == 0 && locks != nullptr) {
        m_tellIn = -1;
        report(LockLine(*locks));
    }

    const engine::Camera* camera = engine::Camera::main();
    const auto* effects =
        camera != nullptr ? camera->gameObject().GetComponent<presentation::CameraEffectManager>() : nullptr;
    const bool look = effects != nullptr && effects->isShowTacticalVisorEffect();
    if (look != m_look) {
        m_look = look;
        m_settledTold = false;
        m_strongest = 0;
        const auto* grain = look ? effects->grain() : nullptr;
        const auto* vignette = look ? effects->vignette() : nullptr;
        report(look ? fmt::format("battle: camera effect visor look on (grain {}, vignette {})",
                                  grain != nullptr && grain->enabled() ? "on" : "off",
                                  vignette != nullptr && vignette->enabled() ? "on" : "off")
                    : std::string("battle: camera effect visor look off"));
    }
    // The grain fades from strong to light: told once it has been seen strong and then light.
    const auto* grain = look ? effects->grain() : nullptr;
    if (grain != nullptr && !m_settledTold) {
        m_strongest = std::max(m_strongest, grain->grainIntensityMax);
        // The two margins differ so that grain which starts at its resting value is not told as a
        // fade: the peak must pass kGrainTo by more than 0.01, then the value must come within
        // 0.001 of it.
        if (m_strongest > presentation::CameraEffectManager::kGrainTo + 0.01f &&
            grain->grainIntensityMax <= presentation::CameraEffectManager::kGrainTo + 0.001f) {
            m_settledTold = true;
            report(fmt::format("battle: camera effect visor grain settled from {:.2f} to {:.2f}", m_strongest,
                               grain->grainIntensityMax));
        }
    }
}

}  // namespace kestrow::app
