/*
 * Plays a game mode for an automated player, one decision per call of Step. Step first tells the
 * scene, the mode's HUD and the scores, then chooses between a weapon to walk to, a press on the
 * hand-in button and the recovery zone. Its early returns set that priority, and what lies below
 * one does not run in that frame. Presses are made by a RunPresses component on the driver object,
 * which m_press follows until nothing is pending. The waits are counted in calls, so Step belongs
 * in each battle frame exactly once.
 */
#include "shell/run/RunModes.h"

#include <fmt/format.h>

#include "app/modules/RunPresses.h"
#include "battle/hud/ResourceModeModule.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/PlayerEntity.h"
#include "data/battle/PlayerData.h"
#include "data/battle/ZoneModeData.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/audio/PlayerAudios.h"
#include "presentation/camera/CameraEffectManager.h"
#include "presentation/quality/QualitySwitchers.h"
#include "presentation/scene/SceneEffects.h"
#include "presentation/scene/SceneHelpers.h"

namespace kestrow::app {

namespace {

// Used both to look for the button and to press it, so the check and the press mean the same
// object.
constexpr std::string_view kHandInButton = "ResourceModeView/SubmitButton";
constexpr int kPressWaitFrames = 90;
// Frames into the first hand-in before it is called off (the room takes a few seconds for one).
constexpr int kCallOffFrames = 20;

// Null when the registry or the controller is missing, when the controller is no mediator, or
// while it is inactive, so callers need a single test.
const framework::MediatorBase* RunModeModule(const framework::Context& context, const std::string& name) {
    auto* registry = context.registryOrNull();
    const auto* module = registry != nullptr
                             ? dynamic_cast<const framework::MediatorBase*>(registry->GetController(name))
                             : nullptr;
    return module != nullptr && module->IsActive() ? module : nullptr;
}

// Each call searches the whole scene. RunSceneLine makes six of them, which is bearable because
// Step asks for that line once.
template <class T>
std::size_t RunSceneCount() {
    return engine::Object::FindObjectsOfType<T>().size();
}

// What the battle's scene shows through: its camera, the listener and the map's dressing.
std::string RunSceneLine(const battle::PlayerEntity& player) {
    const engine::Camera* camera = engine::Camera::main();
    const engine::GameObject* listener =
        engine::GameObject::Find(presentation::AudioManager::kListenerObject);
    // The listener has to carry the moving component and stand within 0.01 of the player; a
    // missing listener reads as elsewhere.
    const bool onPlayer =
        listener != nullptr && listener->GetComponent<presentation::AudioListenerMove>() != nullptr &&
        engine::Vector3::Distance(listener->transform().position(), player.GetPosition()) < 0.01f;
    return fmt::format(
        "battle: scene camera {}{}, listener {}, {} quality switchers, {} light switchers, {} fake lights, "
        "{} water "
        "variants, {} water fogs, {} culled effects",
        camera != nullptr ? camera->gameObject().name() : std::string("none"),
        camera != nullptr && camera->GetComponent<presentation::CameraEffectManager>() != nullptr
            ? " with its effects"
            : "",
        onPlayer ? "on the player" : "elsewhere", RunSceneCount<presentation::QualitySwitcher>(),
        RunSceneCount<presentation::LightConfigQualitySwitcher>(),
        RunSceneCount<presentation::FakeGlobalPointLight>(),
        RunSceneCount<presentation::OceanSurportDetect>(), RunSceneCount<presentation::WaterFog>(),
        RunSceneCount<presentation::DistanceCull>());
}

}  // namespace

std::optional<engine::Vector3> RunModes::Step(const framework::Context& context, engine::GameObject& driver,
                                              bool ended, const Report& report) {
    // Tried again each frame until the main player exists, and placed before the mode test so that
    // a battle without mode data tells its scene too.
    if (!m_sceneTold) {
        const auto* world = context.proxy<battle::BattleSceneProxy>();
        const battle::PlayerEntity* player = world != nullptr ? world->mainPlayer() : nullptr;
        if (player != nullptr) {
            m_sceneTold = true;
            report(RunSceneLine(*player));
        }
    }
    const auto* info = context.proxy<battle::BattleInfoProxy>();
    const data::ModeDataBase* mode = info != nullptr ? info->curModeData() : nullptr;
    if (mode == nullptr) {
        return std::nullopt;
    }
    const std::string hud = info->currentModeModule();
    if (!m_hudTold && !hud.empty() && RunModeModule(context, hud) != nullptr) {
        m_hudTold = true;
        report(fmt::format("battle: mode HUD {}", hud));
    }
    const std::string score = fmt::format("{}:{}", mode->teammateScore(), mode->enemyScore());
    // Once the battle has ended every call returns here, so no weapon is sought and nothing is
    // pressed, while the closing line is told only the first time.
    if (ended) {
        if (!m_endTold) {
            m_endTold = true;
            report(fmt::format("battle: mode {} ended at {}, kills {}:{}, {} hand-ins", hud, score,
                               mode->teammateKills(), mode->enemyKills(), m_handIns));
        }
        return std::nullopt;
    }
    // A mode that scores by kills is told by the kill lines already.
    const bool byKills =
        mode->teammateScore() == mode->teammateKills() && mode->enemyScore() == mode->enemyKills();
    // A score of 30:10 with kills 3:1 is told, 3:1 with the same kills is not. The opening 0:0 is
    // passed over, and m_score keeps an unchanged score from being told again.
    if (score != m_score && score != "0:0" && !byKills) {
        m_score = score;
        report(fmt::format("battle: mode score {}", score));
    }

    // A weapon to fetch comes before the hand-in, and the press wait below does not count down in
    // such a frame.
    if (auto weapon = m_pick.Step(context, driver, report)) {
        return weapon;
    }

    // The resource mode: carried points go to the open recovery zone, through the HUD's button.
    const auto* resources = dynamic_cast<const data::ResourceModeData*>(mode);
    const auto* module = RunModeModule(context, "ResourceMode");
    const auto* view =
        module != nullptr ? dynamic_cast<const battle::ResourceModeView*>(module->viewComponent()) : nullptr;
    const data::CustomBounds* zone = resources != nullptr ? resources->currentRecoveryZone() : nullptr;
    if (view == nullptr || zone == nullptr) {
        return std::nullopt;
    }
    // A press with nothing pending is finished. Removing the component and clearing the handle
    // lets the next press start, since both presses below require m_press to be empty.
    if (m_press.Get() != nullptr && !m_press->pending()) {
        engine::Object::Destroy(m_press.Get());
        m_press = {};
    }
    // The answer to a press takes a while: the button, then turned to cancel, is left alone.
    if (m_pressWait > 0) {
        --m_pressWait;
    }
    // A while into the first hand-in the button reads cancel: pressed once, the hand-in stops.
    const auto* world = context.proxy<battle::BattleSceneProxy>();
    const battle::PlayerEntity* player = world != nullptr ? world->mainPlayer() : nullptr;
    const auto* own = player != nullptr ? dynamic_cast<const data::PlayerData*>(player->data.get()) : nullptr;
    // Counts unbroken frames of handing in; one frame without it starts again from 0.
    m_handInFrames = own != nullptr && own->isSubmitingResource ? m_handInFrames + 1 : 0;
    // m_pressWait is not asked here: it was set to 90 by the first press and can still be running
    // after 20 frames of handing in, which would delay the call-off. m_calledOff keeps this to one
    // time.
    if (!m_calledOff && m_handIns == 1 && m_handInFrames >= kCallOffFrames && m_press.Get() == nullptr &&
        FindPressTarget(kHandInButton) != nullptr) {
        m_calledOff = true;
        PressHandIn(driver, report, "battle: call off the hand-in");
        return std::nullopt;
    }
    if (view->CanSubmit()) {
        if (m_press.Get() == nullptr && m_pressWait == 0 && FindPressTarget(kHandInButton) != nullptr) {
            // Counts presses that start a hand-in, not completed ones. The press after the
            // call-off makes it 2, and the closing line reports this number.
            ++m_handIns;
            PressHandIn(driver, report, "battle: hand in the carried points");
        }
        // No target is given while the button could be used, even if the press has to wait, so the
        // mode does not send the player walking.
        return std::nullopt;
    }
    // Only a living player with points walks to the zone. During a hand-in there is no target, as
    // there is nowhere else to go.
    if (own != nullptr && own->isAlive() && !own->isSubmitingResource && own->ownResourcesScore() > 0) {
        return zone->center();
    }
    return std::nullopt;
}

// Serves both the hand-in and its call-off, since both use the same button, and starts the full
// wait of 90 again each time.
void RunModes::PressHandIn(engine::GameObject& driver, const Report& report, std::string_view line) {
    m_pressWait = kPressWaitFrames;
    report(line);
    auto& press = driver.AddComponent<RunPresses>();
    press.SetLetGo(true);
    press.SetPresses({TimedPress{std::string(kHandInButton), engine::Time::realtimeSinceStartupAsDouble()}});
    // Held as a handle because the component sits on the driver object; Step tests Get() before it
    // uses the press.
    m_press = engine::Handle<RunPresses>(&press);
}

}  // namespace kestrow::app
