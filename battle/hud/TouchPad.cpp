/*
 * Turns finger drags into view rotation. Begin and end events maintain the table of tracked
 * fingers, each drag event adds its scaled movement to one shared sum, and Update converts that
 * sum to inches, applies sensitivity and camera zoom, and pushes a single AimRotate input. The sum
 * is emptied on every Update, whether or not an input results. Double clicks take a separate path
 * through QuickAim, which pushes an input to enter or cancel aiming.
 */
#include "battle/hud/TouchPad.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "app/ui/UIConfig.h"
#include "battle/actions/Aim.h"
#include "battle/actions/Assist.h"
#include "battle/player/InputManager.h"
#include "battle/player/MainPlayerParts.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerFrozen.h"
#include "battle/session/BattleSceneProxy.h"
#include "config/constants/GameParamConfig.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "framework/base/RegistryBase.h"
#include "framework/registry/GameFacade.h"
#include "presentation/camera/CameraConfig.h"

namespace kestrow::battle {

TouchPad* TouchPad::In(const framework::RegistryBase& registry) {
    // The service is stored as an ITouchPad, so a different implementation in the registry gives
    // nullptr here.
    return dynamic_cast<TouchPad*>(ITouchPad::In(registry));
}

std::shared_ptr<TouchPad> TouchPad::MakeIn(framework::RegistryBase& registry, framework::Context client,
                                           TouchPadServices services) {
    auto pad = std::make_shared<TouchPad>(std::move(client), std::move(services));
    // The key is the interface's type, the same one RemoveFrom takes. The caller shares ownership,
    // so a pad it still holds outlives its removal from the registry.
    registry.SetService(typeid(ITouchPad), std::shared_ptr<ITouchPad>(pad));
    return pad;
}

void TouchPad::RemoveFrom(framework::RegistryBase& registry) {
    registry.TakeService(typeid(ITouchPad)).reset();
}

TouchPad::TouchPad(framework::Context client, TouchPadServices services)
    : m_client(std::move(client)), m_services(std::move(services)) {}

bool TouchPad::isDragging() const {
    // OnDrag starts this timer and OnEndDrag leaves it running, so the answer can stay true
    // briefly after the finger lifts; ResetAll stops it at once.
    return m_dragDelay.IsRuning();
}

const MainPlayerState* TouchPad::PlayerState() const {
    const auto* world = m_client.proxy<BattleSceneProxy>();
    const auto* player =
        world != nullptr ? dynamic_cast<const IMainPlayerCtrl*>(world->mainPlayer()) : nullptr;
    return player != nullptr ? player->mainPlayerState() : nullptr;
}

bool TouchPad::isAimMode() const {
    const MainPlayerState* state = PlayerState();
    return state != nullptr && state->isAimMode();
}

bool TouchPad::canUseAim() const {
    const MainPlayerState* state = PlayerState();
    return state != nullptr && state->canUseAimSight();
}

void TouchPad::OnBeginDrag(const engine::ui::PointerEventData* eventData) {
    if (eventData == nullptr) {
        return;
    }
    // A repeated begin for the same pointer overwrites its entry, so the drag factor is measured
    // from the new press position.
    m_touchDict[eventData->pointerId] = TrackedTouch{eventData->pressPosition, eventData->position};
}

void TouchPad::OnDrag(const engine::ui::PointerEventData* eventData) {
    if (eventData == nullptr) {
        return;
    }
    // The farther a finger has gone from where it touched down, in inches, the faster the same
    // movement turns the view, per axis.
    engine::Vector2 factor{1, 1};
    if (const auto it = m_touchDict.find(eventData->pointerId); it != m_touchDict.end()) {
        const engine::Vector2 d = eventData->position - it->second.pressPosition;
        const float dpi = app::UIConfig::screenDPI();
        const float dist = config::GameParamConfig::dragRotateFactorDist();
        if (dpi > 0 && dist > 0) {
            // With 160 dpi and a distance setting of 2, a finger 320 pixels from its press point
            // gets 320 / 160 / 2 + 1 = 3 - 1 = 2, so a movement of 10 counts as 20. An untracked
            // pointer keeps factor 1.
            factor = {std::abs(d.x) / dpi / dist + 1, std::abs(d.y) / dpi / dist + 1};
        }
    }
    m_screenDragDelta += engine::Vector2{eventData->delta.x * factor.x, eventData->delta.y * factor.y};
    m_dragDelay.Start();
}

void TouchPad::OnEndDrag(const engine::ui::PointerEventData* eventData) {
    if (eventData == nullptr) {
        return;
    }
    m_touchDict.erase(eventData->pointerId);
}

void TouchPad::Update() {
    UpdateRotate();
}

float TouchPad::Sensitivity() const {
    const ITouchPadOptions* options = m_services.options.get();
    if (options == nullptr) {
        return 0;
    }
    const auto* assist = m_client.get<Assist>();
    // Outside aiming, or with no assist, the move sensitivity applies; the sniper value needs both
    // aiming mode and a sniper in use.
    if (assist != nullptr && assist->isAimingMode()) {
        const auto* aim = m_client.get<Aim>();
        return aim != nullptr && aim->isUseSniper() ? options->sniperSensitivityValue()
                                                    : options->aimSensitivityValue();
    }
    return options->moveSensitivityValue();
}

void TouchPad::UpdateRotate() {
    if (!isDown()) {
        // Movement gathered with no finger tracked would turn the view on the next touch.
        m_screenDragDelta = {};
        return;
    }
    // Sensitivity blends between the two configured ratios: with 2 and 10, a value of 0.5 gives 2
    // + 8 * 0.5 = 6. At 0 the view still turns, at the minimum ratio.
    const float s = std::clamp(Sensitivity(), 0.0f, 1.0f);
    const float min = config::GameParamConfig::minInchRotateRatio();
    const float ratio = min + (config::GameParamConfig::maxInchRotateRatio() - min) * s;
    float zoom = 1;
    auto* assist = m_client.get<Assist>();
    const engine::Camera* camera = assist != nullptr ? assist->mainCamera() : nullptr;
    const float baseFov = presentation::CameraConfigExt::baseFOV();
    if (camera != nullptr && baseFov > 0) {
        // A narrower view turns more slowly: a field of view of 30 against a base of 60 halves the
        // rotation.
        zoom = camera->fieldOfView / baseFov;
    }
    const float dpi = app::UIConfig::screenDPI();
    const engine::Vector2 rotation = dpi > 0 ? m_screenDragDelta * (ratio * zoom / dpi) : engine::Vector2{};
    // Emptied before the early returns below, so movement that yields no input is not carried into
    // the next frame.
    m_screenDragDelta = {};
    if (rotation.x == 0 && rotation.y == 0) {
        return;
    }
    // NaN compares unequal to 0 and so gets past the test above; it has to be stopped here, before
    // it reaches the input queue.
    if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y)) {
        return;
    }
    if (auto* input = m_client.get<InputManager>()) {
        input->Push(InputState(EInputType::AimRotate, rotation));
    }
}

void TouchPad::OnDoubleClick(const engine::ui::PointerEventData* eventData) {
    if (eventData == nullptr) {
        return;
    }
    QuickAim();
}

void TouchPad::QuickAim() {
    const ITouchPadOptions* options = m_services.options.get();
    if (options == nullptr || !options->quickAim() || !canUseAim()) {
        return;
    }
    if (IsMainPlayerFrozen(m_client)) {
        return;
    }
    if (auto* input = m_client.get<InputManager>()) {
        input->Push(InputState(isAimMode() ? EInputType::CancelAim : EInputType::EnterAim));
    }
}

// A finger still on the screen becomes untracked. Its further drags are dropped by UpdateRotate as
// long as no finger is tracked, until a new begin event arrives.
void TouchPad::ResetAll() {
    m_touchDict.clear();
    m_screenDragDelta = {};
    m_dragDelay.Stop();
}

void TouchPad::ResetRawPos() {
    for (auto& [id, touch] : m_touchDict) {
        // Negative ids belong to mouse pointers, which have no entry among the touches. The press
        // position is left alone in both cases, so the drag factor still counts from touch-down.
        if (id < 0) {
            touch.position = engine::Input::mousePosition();
            continue;
        }
        touch.position = {};
        for (int i = 0; i < engine::Input::touchCount(); ++i) {
            if (const engine::Touch& finger = engine::Input::GetTouch(i); finger.fingerId == id) {
                touch.position = finger.position;
                break;
            }
        }
    }
}

}  // namespace kestrow::battle
