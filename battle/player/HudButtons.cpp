/*
 * Carries a touch from the listener to the local player's input queue and draws the buttons from
 * the player's state. Awake binds four callbacks to one listener; each callback passes its guards
 * before a subclass hook builds the input record and PushHudInput queues it. Nothing here changes
 * the player directly: Update reads the player's state again each frame and picks what to show
 * from that. The pressed flag ties press, drag and release together, so hiding or resetting a held
 * button goes through OnUp as a lifted finger does.
 */
#include "battle/player/HudButtons.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/ui/UIHelperState.h"
#include "app/ui/UIShowQueue.h"
#include "battle/player/ITouchPad.h"
#include "battle/player/InputManager.h"
#include "battle/player/JoystickModule.h"
#include "battle/player/MainPlayerParts.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerFrozen.h"
#include "battle/session/BattleSceneProxy.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"
#include "ui/UIHelper.h"

namespace kestrow::battle {

namespace {

// The sight buttons' shared test: the player can use the sight and quick aim is off.
bool SightButtonsApply(const MainPlayerState* state, const std::function<bool()>& quickAim) {
    // An empty quickAim counts as off. A true result also proves that state is not null, which the
    // callers' next test relies on.
    return state != nullptr && state->canUseAimSight() && !(quickAim && quickAim());
}

}  // namespace

const MainPlayerState* FindMainPlayerState(const std::weak_ptr<BattleSceneProxy>& world) {
    const auto scene = world.lock();
    // A missing scene, a missing player and a player of another type all end as null. The scene is
    // locked only during this call, so callers look the state up each time instead of keeping the
    // pointer.
    const auto* player =
        scene != nullptr ? dynamic_cast<const IMainPlayerCtrl*>(scene->mainPlayer()) : nullptr;
    return player != nullptr ? player->mainPlayerState() : nullptr;
}

// --- the base ---

void ButtonBase::Awake() {
    // A button is made from the HUD's template: its client is the one whose scene holds it.
    m_context = framework::ContextOf(*this);
    m_world = m_context.proxyHandle<BattleSceneProxy>();
    m_rectTransform = engine::Handle<engine::ui::RectTransform>(engine::ui::RectTransformOf(gameObject()));
    engine::Transform* parent = transform().parent();
    m_parentTransform = engine::Handle<engine::ui::RectTransform>(
        parent != nullptr ? engine::ui::RectTransformOf(parent->gameObject()) : nullptr);
    // From here on ResetState may act; before this point it returns at once, as the rectangles are
    // not cached yet.
    m_cached = true;
    using Handler = framework::Callback<ui::UUIEventListener&>;
    m_down = Handler::Bind<&ButtonBase::OnDown>(this);
    m_up = Handler::Bind<&ButtonBase::OnUp>(this);
    m_click = Handler::Bind<&ButtonBase::OnClick>(this);
    m_drag = Handler::Bind<&ButtonBase::OnDrag>(this);
    ui::UUIEventListener* own = listener.Get();
    if (own == nullptr) {
        own = &ui::UUIEventListener::Get(gameObject());
    }
    // Remembers the listener really bound, which may differ from the public field, so that
    // OnDestroy removes the callbacks from the same one.
    m_bound = engine::Handle<ui::UUIEventListener>(own);
    own->onDown.Add(m_down);
    own->onUp.Add(m_up);
    own->onClick.Add(m_click);
    own->onDrag.Add(m_drag);
}

void ButtonBase::OnEnable() {
    // A press still open from before the button was disabled is closed here, when it is enabled
    // again.
    ResetState();
}

void ButtonBase::OnDestroy() {
    if (ui::UUIEventListener* bound = m_bound.Get()) {
        bound->onDown.Remove(m_down);
        bound->onUp.Remove(m_up);
        bound->onClick.Remove(m_click);
        bound->onDrag.Remove(m_drag);
    }
}

ui::UUIEventListener* ButtonBase::Listener() const {
    return m_bound.Get();
}

ITouchPad* ButtonBase::TouchPad() const {
    return m_context.get<ITouchPad>();
}

InputManager* ButtonBase::Input() const {
    return m_context.get<InputManager>();
}

void ButtonBase::PushHudInput(const InputState& input) const {
    if (InputManager* queue = Input()) {
        queue->Push(input);
    }
}

bool ButtonBase::canUse() const {
    return usable && !IsMainPlayerFrozen(m_context);
}

float ButtonBase::btnScale() const {
    const engine::ui::RectTransform* parent = m_parentTransform.Get();
    return parent != nullptr ? parent->transform().localScale().x : 1.0f;
}

void ButtonBase::ResetState() {
    if (!m_cached) {
        return;
    }
    if (m_isDown) {
        if (ui::UUIEventListener* own = Listener()) {
            OnUp(*own);
        } else {
            m_isDown = false;
        }
    }
    if (enableDrag) {
        ResetPos();
    }
    m_waitForNextPressTimestamp = 0;
}

void ButtonBase::OnDown(ui::UUIEventListener& from) {
    // The interval check comes last because it starts a new interval when it passes; a press
    // refused for another reason must not use one up.
    if (!canUse() || m_isDown || type != ButtonType::DownUp || !TagAndCheckInterval()) {
        return;
    }
    m_isDown = true;
    if (enableDrag) {
        const engine::ui::PointerEventData* data = from.pointerEventData();
        // Without event data no finger is remembered, and EndDrag then has nothing to end.
        m_dragPointerId = data != nullptr ? std::optional<int>(data->pointerId) : std::nullopt;
        if (ITouchPad* pad = TouchPad()) {
            pad->OnBeginDrag(data);
        }
    }
    OnDownSendInput();
}

void ButtonBase::OnUp(ui::UUIEventListener& /*from*/) {
    // After Hide or ResetState has released the button, the finger's own release arrives here and
    // is ignored.
    if (!m_isDown) {
        return;
    }
    m_isDown = false;
    // The finger's drag ends with the press, frozen or not: a drag left open would turn the view
    // on the next touch.
    if (enableDrag) {
        EndDrag();
        ResetPos();
    }
    // A player frozen during the press gets no release input, though the press itself is already
    // closed.
    if (canUse() && type == ButtonType::DownUp) {
        OnUpSendInput();
    }
}

void ButtonBase::EndDrag() {
    if (!m_dragPointerId) {
        return;
    }
    // A release forced by Hide or ResetState has no pointer event, so one is built that carries
    // just the remembered finger's id.
    engine::ui::PointerEventData ended(nullptr);
    ended.pointerId = *m_dragPointerId;
    m_dragPointerId.reset();
    if (ITouchPad* pad = TouchPad()) {
        pad->OnEndDrag(&ended);
    }
}

void ButtonBase::OnClick(ui::UUIEventListener& /*from*/) {
    if (canUse() && type == ButtonType::Click && TagAndCheckInterval()) {
        OnClickSendInput();
    }
}

void ButtonBase::OnDrag(ui::UUIEventListener& from) {
    if (!m_isDown || !enableDrag || !canUse() || type != ButtonType::DownUp) {
        return;
    }
    if (ITouchPad* pad = TouchPad()) {
        pad->OnDrag(from.pointerEventData());
    }
    if (engine::ui::RectTransform* rect = m_rectTransform.Get()) {
        const float scale = btnScale();
        const engine::Vector2 delta = ui::UIHelper::GetListenerVirtualDelta(from);
        // The finger's movement is divided by the parent's scale to keep the button under it: at
        // scale 0.5, a delta of 10 moves the anchor by 20. A zero or non-finite scale leaves the
        // button in place, while the pad has already received the drag.
        if (scale != 0 && std::isfinite(scale)) {
            rect->SetAnchoredPosition(rect->anchoredPosition() + delta / scale);
        }
    }
}

bool ButtonBase::TagAndCheckInterval() {
    if (!useClickInterval) {
        return true;
    }
    const float now = engine::Time::realtimeSinceStartup();
    // After a press accepted at 5.0 s, one at 5.05 is refused and one at 5.2 accepted. A refused
    // press does not extend the wait.
    if (m_waitForNextPressTimestamp > now) {
        return false;
    }
    m_waitForNextPressTimestamp = now + PRESS_INTERVAL;
    return true;
}

void ButtonBase::ResetPos() {
    if (engine::ui::RectTransform* rect = m_rectTransform.Get()) {
        rect->SetAnchoredPosition({0, 0});
    }
}

void ButtonBase::Show() {
    m_isShow = true;
    SetScaleShown(true);
}

void ButtonBase::Hide() {
    m_isShow = false;
    if (m_isDown) {
        if (ui::UUIEventListener* own = Listener()) {
            OnUp(*own);
        } else {
            m_isDown = false;
        }
    }
    SetScaleShown(false);
}

void ButtonBase::SetScaleShown(bool shown) {
    app::UIShowQueue::ShowTransform(m_context.get<app::UIHelperState>(), transform(),
                                    shown ? engine::Vector3::one() : engine::Vector3::zero());
}

void ButtonBase::SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    // Update calls this every frame, so an unchanged object is left alone.
    if (engine::GameObject* target = object.Get(); target != nullptr && target->activeSelf() != shown) {
        target->SetActive(shown);
    }
}

// --- the buttons ---

void JumpButton::OnDownSendInput() {
    PushHudInput(InputState(EInputType::Jump));
}

bool SquatButton::IsMoving() const {
    const MainPlayerState* state = PlayerState();
    return JoystickView::m_lastMoveValue(Input()) != engine::Vector2{} ||
           (state != nullptr && state->isRush());
}

void SquatButton::Update() {
    const bool moving = IsMoving();
    const MainPlayerState* state = PlayerState();
    const bool squatting = state != nullptr && state->isSquat();
    // The three conditions exclude each other, so one icon is chosen per frame; without a player
    // state and with the stick at rest it is the squat icon.
    SetShown(rollObj, moving);
    SetShown(standupObj, !moving && squatting);
    SetShown(squatObj, !moving && !squatting);
}

void SquatButton::OnDownSendInput() {
    if (IsMoving()) {
        // A rush counts as moving even with the stick at rest, so the direction sent can be zero.
        PushHudInput(InputState(EInputType::Roll, TRollValue{JoystickView::m_lastMoveValue(Input())}));
    } else {
        // The same input is sent whether the player stands or squats.
        PushHudInput(InputState(EInputType::SquatPress));
    }
}

void ButtonBase::ShowIf(bool shown) {
    // The flag starts as true, so a button that should be hidden at first is hidden by its first
    // Update.
    if (shown != m_isShow) {
        shown ? Show() : Hide();
    }
}

// By scale: a button that deactivated itself would never run its Update to come back.
void AimButton::Update() {
    const MainPlayerState* state = PlayerState();
    ShowIf(SightButtonsApply(state, quickAim) && !state->isAimMode());
}

void AimButton::OnDownSendInput() {
    PushHudInput(InputState(EInputType::EnterAim));
}

void AimCancelButton::Update() {
    const MainPlayerState* state = PlayerState();
    // Differs from AimButton in the last test alone, so with the same quick-aim answer the two are
    // not both shown.
    ShowIf(SightButtonsApply(state, quickAim) && state->isAimMode());
}

void AimCancelButton::OnDownSendInput() {
    PushHudInput(InputState(EInputType::CancelAim));
}

}  // namespace kestrow::battle
