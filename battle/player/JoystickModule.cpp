/*
 * Turns the on-screen stick into queued input records and ties it to battle events. On each update
 * the view compares the stick with the value last sent, queues a change, then checks whether the
 * push should start or end a rush. The last sent value lives in InputManager, so all views share
 * it. The module gives the view its world, resets the stick on events, and on a forbidden
 * operation queues a stop itself. Nothing here moves the player: the records wait in the queue
 * until they are taken out.
 */
#include "battle/player/JoystickModule.h"

#include <algorithm>
#include <cmath>

#include "app/events/EventNames.h"
#include "battle/player/HudButtons.h"
#include "battle/player/InputManager.h"
#include "battle/player/MainPlayerParts.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerInternal.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "config/constants/UIConfigExt.h"
#include "data/battle/EntityData.h"
#include "data/battle/GameDataManager.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

namespace {

// Degrees between the screen's up direction and `v`; 0 for a zero vector.
float AngleFromUp(engine::Vector2 v) {
    // The angle has no side: (1, 1) and (-1, 1) both give 45, and straight down gives 180.
    const float length = v.magnitude();
    if (length < 1e-15f) {
        return 0;
    }
    // Rounding can push the ratio slightly past 1, where acos returns NaN; the clamp prevents
    // that.
    return std::acos(std::clamp(v.y / length, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
}

}  // namespace

engine::Vector2 JoystickView::m_lastMoveValue(const InputManager* input) {
    KESTROW_PATCHABLE_STATIC(JoystickView, m_lastMoveValue, input);
    return input != nullptr ? input->lastJoystickValue : engine::Vector2{};
}

void JoystickView::SetWorld(std::weak_ptr<BattleSceneProxy> world) {
    KESTROW_PATCHABLE(JoystickView, SetWorld, world);
    m_world = std::move(world);
}

const MainPlayerState* JoystickView::PlayerState() const {
    // Looked up on each call and may be null, which the callers treat as not rushing.
    return FindMainPlayerState(m_world);
}

void JoystickView::Reset() {
    KESTROW_PATCHABLE(JoystickView, Reset);
    if (ui::Joystick* stick = joystick.Get()) {
        stick->Reset();
    }
}

void JoystickView::ShowJoystickEffect() {
    KESTROW_PATCHABLE(JoystickView, ShowJoystickEffect);
    if (engine::GameObject* effect = tutorialEffect.Get()) {
        effect->SetActive(true);
    }
}

void JoystickView::OnJoystickDrag() {
    KESTROW_PATCHABLE(JoystickView, OnJoystickDrag);
    // Drag events come in a stream, so the effect is switched off only while it is still on.
    if (engine::GameObject* effect = tutorialEffect.Get(); effect != nullptr && effect->activeSelf()) {
        effect->SetActive(false);
    }
}

void JoystickView::OnUpdate() {
    // Runs before UpdateRushFill, so a new stick value is queued ahead of a rush record from the
    // same update.
    CheckSend();
    UpdateSkillHUDItem();
    UpdateRushFill();
}

void JoystickView::UpdateSkillHUDItem() {
    KESTROW_PATCHABLE(JoystickView, UpdateSkillHUDItem);
    ui::Image* icon = buffAdd.Get();
    const auto* info = context().proxy<BattleInfoProxy>();
    if (icon == nullptr || info == nullptr) {
        return;
    }
    std::string sprite = info->GetSkillHUDItemSprite(ESkillHUDItem::Move);
    // An unset m_buffSprite means no icon has been applied yet, so the first name goes through
    // whatever it is.
    if (!m_buffSprite || sprite != *m_buffSprite) {
        m_buffSprite = std::move(sprite);
        icon->SetSprite(*m_buffSprite, true);
    }
}

void JoystickView::CheckSend() {
    KESTROW_PATCHABLE(JoystickView, CheckSend);
    InputManager* input = context().get<InputManager>();
    const ui::Joystick* stick = joystick.Get();
    if (input == nullptr || stick == nullptr) {
        return;
    }
    const MainPlayerState* state = PlayerState();
    // During a rush the stick counts as zero. With the stick held at (0, 1), the rush queues one
    // zero, later updates see no change, and when it ends (0, 1) differs from zero and is sent
    // again.
    const engine::Vector2 candidate = state != nullptr && state->actionStateType() == EActionState::Rush
                                          ? engine::Vector2{}
                                          : stick->value();
    if (candidate == input->lastJoystickValue) {
        return;
    }
    input->Push(InputState(EInputType::JoystickChanged, TJoystickValue{candidate}));
    input->lastJoystickValue = candidate;
}

void JoystickView::UpdateRushFill() {
    KESTROW_PATCHABLE(JoystickView, UpdateRushFill);
    InputManager* input = context().get<InputManager>();
    const ui::Joystick* stick = joystick.Get();
    // The radius is divided by below, so zero must stop here.
    if (input == nullptr || stick == nullptr || stick->zoneRadius <= 0) {
        return;
    }
    const engine::Vector2 drag = stick->dragDelta();
    const float push = drag.magnitude() / stick->zoneRadius;
    const float angle = AngleFromUp(drag);
    // The configured angle is the whole width of the cone: a setting of 60 accepts up to 30
    // degrees either side of up. The push is a share of the zone radius, so a drag of 60 in a
    // radius of 80 is 0.75. Both limits are strict.
    const bool inCone = angle < config::UIConfigExt::joystickRushAngle() / 2 &&
                        push > config::UIConfigExt::joystickRushPower();
    const MainPlayerState* state = PlayerState();
    const bool rushing = state != nullptr && state->isRush();
    // Works on the current state, not on a change: a press is queued on each update until the
    // player state reports the rush, so a refused press is retried. Releases repeat the same way
    // until the rush ends.
    if (inCone && !rushing) {
        input->Push(InputState(EInputType::RushPress));
    } else if (rushing && !inCone) {
        input->Push(InputState(EInputType::RushRelease));
    }
}

void JoystickModule::OnInit() {
    KESTROW_PATCHABLE(JoystickModule, OnInit);
    UIMediator::OnInit();
    if (JoystickView* view = innerView(); view != nullptr && context()) {
        view->SetWorld(context().proxyHandle<BattleSceneProxy>());
    }
    const auto* players = context().get<data::GameDataManager>();
    // Read once, so the main player's id must be set before this runs; without a data manager the
    // events are registered for id 0.
    const auto mainId = static_cast<int>(players != nullptr ? players->mainPlayerBattleUID : 0);
    const auto reset = framework::Callback<const framework::Body&>::Bind<&JoystickModule::OnReset>(this);
    // The events are addressed to one player entity, so another player's death or revival does not
    // reset this stick.
    for (const auto& event : {PlayerInternal::DEAD, PlayerInternal::REVIVE}) {
        eventObserver()->Register(event.At(data::kEntityTypePlayer, mainId), reset);
    }
    eventObserver()->Register(app::event::names::Application::RESUME,
                              framework::Callback<>::Bind<&JoystickModule::OnResume>(this));
    using Tutorial = app::event::names::BattleTutorialEvent;
    eventObserver()->Register(Tutorial::SHOW_JOYSTICK_EFFECT,
                              framework::Callback<>::Bind<&JoystickModule::OnShowJoystickEffect>(this));
    eventObserver()->RegisterT<bool>(
        Tutorial::FORBID_OPERATION,
        framework::Callback<const bool&>::Bind<&JoystickModule::OnForbidOperation>(this));
    // Kept in a member because OnDestroy must remove the same callback it added.
    m_drag = framework::Callback<ui::UUIEventListener&>::Bind<&JoystickModule::OnJoystickDragged>(this);
    if (ui::UUIEventListener* listener = DragListener()) {
        listener->onDrag.Add(m_drag);
    }
}

void JoystickModule::OnDestroy() {
    KESTROW_PATCHABLE(JoystickModule, OnDestroy);
    // The listener is detached before the base class tears down.
    if (ui::UUIEventListener* listener = DragListener()) {
        listener->onDrag.Remove(m_drag);
    }
    UIMediator::OnDestroy();
}

ui::UUIEventListener* JoystickModule::DragListener() const {
    // Any missing link, be it view, stick or touch area, gives null, and both callers then skip
    // the drag hook.
    const JoystickView* view = innerView();
    const ui::Joystick* stick = view != nullptr ? view->joystick.Get() : nullptr;
    engine::ui::RectTransform* area = stick != nullptr ? stick->touchArea.Get() : nullptr;
    return area != nullptr ? &ui::UUIEventListener::Get(area->gameObject()) : nullptr;
}

void JoystickModule::OnJoystickDragged(ui::UUIEventListener& listener) {
    KESTROW_PATCHABLE(JoystickModule, OnJoystickDragged, listener);
    if (JoystickView* view = innerView()) {
        view->OnJoystickDrag();
    }
}

void JoystickModule::OnReset(const framework::Body& payload) {
    KESTROW_PATCHABLE(JoystickModule, OnReset, payload);
    if (JoystickView* view = innerView()) {
        view->Reset();
    }
}

void JoystickModule::OnResume() {
    KESTROW_PATCHABLE(JoystickModule, OnResume);
    if (JoystickView* view = innerView()) {
        view->Reset();
    }
}

void JoystickModule::OnShowJoystickEffect() {
    KESTROW_PATCHABLE(JoystickModule, OnShowJoystickEffect);
    if (JoystickView* view = innerView()) {
        view->ShowJoystickEffect();
    }
}

void JoystickModule::OnForbidOperation(const bool& forbid) {
    KESTROW_PATCHABLE(JoystickModule, OnForbidOperation, forbid);
    // Lifting the ban needs no action.
    if (!forbid) {
        return;
    }
    if (JoystickView* view = innerView()) {
        view->Reset();
    }
    // Queued directly, even without a view, so the player's movement and rush are told to stop
    // without waiting for the next view update. lastJoystickValue is left alone.
    if (InputManager* input = context().get<InputManager>()) {
        input->Push(InputState(EInputType::JoystickChanged, TJoystickValue{}));
        input->Push(InputState(EInputType::RushRelease));
    }
}

}  // namespace kestrow::battle
