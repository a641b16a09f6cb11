#include "battle/player/HudButtons.h"

#include <algorithm>

#include "battle/player/InputManager.h"
#include "battle/player/JoystickModule.h"
#include "battle/player/MainPlayerParts.h"
#include "battle/player/MainPlayerState.h"
#include "battle/session/BattleSceneProxy.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

namespace {

// The sight buttons' shared test: the player can use the sight and quick aim is off.
bool SightButtonsApply(const MainPlayerState* state, const std::function<bool()>& quickAim) {
    return state != nullptr && state->canUseAimSight() && !(quickAim && quickAim());
}

}  // namespace

const MainPlayerState* FindMainPlayerState(const std::weak_ptr<BattleSceneProxy>& world) {
    const auto scene = world.lock();
    const auto* player =
        scene != nullptr ? dynamic_cast<const IMainPlayerCtrl*>(scene->mainPlayer()) : nullptr;
    return player != nullptr ? player->mainPlayerState() : nullptr;
}

// --- the base ---

void ButtonBase::Awake() {
    // A button is made from the HUD's template: its client is the one whose scene holds it.
    m_context = framework::ContextOf(*this);
    m_world = m_context.proxyHandle<BattleSceneProxy>();
    m_down = framework::Callback<ui::UUIEventListener&>::Bind<&ButtonBase::OnPointerDown>(this);
    m_up = framework::Callback<ui::UUIEventListener&>::Bind<&ButtonBase::OnPointerUp>(this);
    ui::UUIEventListener& listener = ui::UUIEventListener::Get(gameObject());
    listener.onDown.Add(m_down);
    listener.onUp.Add(m_up);
}

InputManager* ButtonBase::Input() const {
    return m_context.get<InputManager>();
}

void ButtonBase::PushHudInput(const InputState& input) const {
    if (InputManager* queue = Input()) {
        queue->Push(input);
    }
}

void ButtonBase::OnDestroy() {
    if (auto* listener = GetComponent<ui::UUIEventListener>()) {
        listener->onDown.Remove(m_down);
        listener->onUp.Remove(m_up);
    }
}

void ButtonBase::OnPointerDown(ui::UUIEventListener&) {
    const float now = engine::Time::unscaledTime();
    if (!usable || m_isDown || (useClickInterval && now - m_lastDownTime < clickInterval)) {
        return;
    }
    m_isDown = true;
    m_lastDownTime = now;
    OnDownSendInput();
}

void ButtonBase::OnPointerUp(ui::UUIEventListener&) {
    if (!m_isDown) {
        return;
    }
    m_isDown = false;
    OnUpSendInput();
}

void ButtonBase::Show() {
    gameObject().SetActive(true);
}

void ButtonBase::Hide() {
    m_isDown = false;
    gameObject().SetActive(false);
}

void ButtonBase::SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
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
    SetShown(rollObj, moving);
    SetShown(standupObj, !moving && squatting);
    SetShown(squatObj, !moving && !squatting);
}

void SquatButton::OnDownSendInput() {
    if (IsMoving()) {
        PushHudInput(InputState(EInputType::Roll, TRollValue{JoystickView::m_lastMoveValue(Input())}));
    } else {
        PushHudInput(InputState(EInputType::SquatPress));
    }
}

void AimButton::Update() {
    const MainPlayerState* state = PlayerState();
    const bool shown = SightButtonsApply(state, quickAim) && !state->isAimMode();
    SetShown(gameObject().GetHandle(), shown);
}

void AimButton::OnDownSendInput() {
    PushHudInput(InputState(EInputType::EnterAim));
}

void AimCancelButton::Update() {
    const MainPlayerState* state = PlayerState();
    const bool shown = SightButtonsApply(state, quickAim) && state->isAimMode();
    SetShown(gameObject().GetHandle(), shown);
}

void AimCancelButton::OnDownSendInput() {
    PushHudInput(InputState(EInputType::CancelAim));
}

void FireButton::OnDownSendInput() {
    PushHudInput(InputState(EInputType::FireButtonPress));
}

void FireButton::OnUpSendInput() {
    PushHudInput(InputState(EInputType::FireButtonRelease, false));
}

void ReloadButton::OnDownSendInput() {
    PushHudInput(InputState(EInputType::Reload));
}

void SwitchWeaponButton::OnDownSendInput() {
    const MainPlayerState* state = PlayerState();
    const data::PlayerData* own = state != nullptr ? state->m_mainPlayerData() : nullptr;
    if (own == nullptr) {
        return;
    }
    const auto& guns = own->carriedGunDatas();
    const auto held = std::find_if(guns.begin(), guns.end(), [own](const auto& gun) {
        return gun && gun->weaponID() == own->currentUseGunID;
    });
    const std::size_t count = guns.size();
    const std::size_t from = held == guns.end() ? 0 : static_cast<std::size_t>(held - guns.begin());
    for (std::size_t i = 1; i <= count; ++i) {
        const auto& gun = guns[(from + i) % count];
        if (gun && gun->weaponID() != own->currentUseGunID) {
            PushHudInput(InputState(EInputType::SwitchWeapon, std::int32_t{gun->weaponID()}));
            return;
        }
    }
}

}  // namespace kestrow::battle
