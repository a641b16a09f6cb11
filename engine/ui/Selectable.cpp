#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace kestrow::engine::ui {

Selectable::~Selectable() = default;

void Selectable::SetInteractable(bool v) {
    if (m_interactable == v) {
        return;
    }
    m_interactable = v;
    if (!v) {
        if (EventSystem* es = EventSystem::current();
            es != nullptr && es->currentSelectedGameObject() == &gameObject()) {
            es->SetSelectedGameObject(nullptr);
        }
    }
    EvaluateAndTransitionToSelectionState();
}

bool Selectable::IsInteractable() const {
    return m_interactable && CanvasGroup::GroupsAllowInteraction(gameObject());
}

void Selectable::SetColors(const ColorBlock& c) {
    m_colors = c;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::SetSpriteState(const SpriteState& s) {
    m_spriteState = s;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::SetTargetGraphic(Graphic* g) {
    m_targetGraphic = g;
    EvaluateAndTransitionToSelectionState();
}

SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (m_pointerDown && m_pointerInside) {
        return SelectionState::Pressed;
    }
    if (m_hasSelection) {
        return SelectionState::Selected;
    }
    if (m_pointerInside) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    if (es != nullptr && !es->alreadySelecting()) {
        es->SetSelectedGameObject(&gameObject());
    }
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (!isActiveAndEnabled()) {
        return;
    }
    Graphic* target = targetGraphic();
    if (m_transition == Transition::ColorTint && target != nullptr) {
        Color tint = m_colors.normalColor;
        switch (state) {
            case SelectionState::Highlighted:
                tint = m_colors.highlightedColor;
                break;
            case SelectionState::Pressed:
                tint = m_colors.pressedColor;
                break;
            case SelectionState::Selected:
                tint = m_colors.selectedColor;
                break;
            case SelectionState::Disabled:
                tint = m_colors.disabledColor;
                break;
            case SelectionState::Normal:
                break;
        }
        target->CrossFadeColor(tint * m_colors.colorMultiplier, instant ? 0.0f : m_colors.fadeDuration, true,
                               true);
    } else if (m_transition == Transition::SpriteSwap) {
        if (Image* img = image()) {
            SpritePtr sprite;
            switch (state) {
                case SelectionState::Highlighted:
                    sprite = m_spriteState.highlightedSprite;
                    break;
                case SelectionState::Pressed:
                    sprite = m_spriteState.pressedSprite;
                    break;
                case SelectionState::Selected:
                    sprite = m_spriteState.selectedSprite;
                    break;
                case SelectionState::Disabled:
                    sprite = m_spriteState.disabledSprite;
                    break;
                case SelectionState::Normal:
                    break;
            }
            img->SetOverrideSprite(std::move(sprite));
        }
    }
}

void Selectable::EvaluateAndTransitionToSelectionState() {
    if (!IsActive()) {
        return;
    }
    DoStateTransition(currentSelectionState(), false);
}

void Selectable::Awake() {
    if (m_targetGraphic.Get() == nullptr) {
        m_targetGraphic = GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    EventSystem* es = EventSystem::current();
    m_hasSelection = es != nullptr && es->currentSelectedGameObject() == &gameObject();
    DoStateTransition(currentSelectionState(), true);
}

void Selectable::OnDisable() {
    m_pointerDown = false;
    m_pointerInside = false;
    m_hasSelection = false;
    if (Image* img = image(); img != nullptr && m_transition == Transition::SpriteSwap) {
        img->SetOverrideSprite(nullptr);
    }
    if (Graphic* target = targetGraphic(); target != nullptr && m_transition == Transition::ColorTint) {
        target->CrossFadeColor(m_colors.normalColor * m_colors.colorMultiplier, 0.0f, true, true);
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) {
        return;
    }
    if (IsInteractable() && m_navigation.mode != Navigation::Mode::None) {
        Select();
    }
    m_pointerDown = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) {
        return;
    }
    m_pointerDown = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData&) {
    m_hasSelection = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData&) {
    m_hasSelection = false;
    EvaluateAndTransitionToSelectionState();
}

// ---------------------------------------------------------------- button

void Button::Press() {
    if (IsActive() && IsInteractable()) {
        m_onClick.Invoke();
    }
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) {
        Press();
    }
}

void Button::OnSubmit(BaseEventData&) {
    Press();
}

// ---------------------------------------------------------------- toggle

Toggle::~Toggle() {
    if (ToggleGroup* g = m_group.Get()) {
        g->UnregisterToggle(*this);
    }
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_group.Get()) {
        old->UnregisterToggle(*this);
    }
    m_group = group;
    if (group != nullptr && IsActive()) {
        group->RegisterToggle(*this);
        if (m_isOn) {
            group->NotifyToggleOn(*this);
        }
    }
    PlayEffect(true);
}

void Toggle::SetGraphic(Graphic* g) {
    m_graphic = g;
    PlayEffect(true);
}

void Toggle::Set(bool value, bool sendCallback) {
    if (m_isOn == value) {
        return;
    }
    m_isOn = value;
    ToggleGroup* g = m_group.Get();
    if (g != nullptr && g->isActiveAndEnabled() && IsActive()) {
        if (m_isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            m_isOn = true;
            g->NotifyToggleOn(*this, sendCallback);
        }
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    if (sendCallback) {
        m_onValueChanged.Invoke(m_isOn);
    }
}

void Toggle::PlayEffect(bool instant) {
    if (Graphic* g = m_graphic.Get()) {
        g->CrossFadeAlpha(m_isOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
    }
}

void Toggle::InternalToggle() {
    if (IsActive() && IsInteractable()) {
        SetIsOn(!m_isOn);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) {
        InternalToggle();
    }
}

void Toggle::OnSubmit(BaseEventData&) {
    InternalToggle();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = m_group.Get()) {
        g->RegisterToggle(*this);
        if (m_isOn) {
            g->NotifyToggleOn(*this, false);
        }
    }
    PlayEffect(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = m_group.Get()) {
        g->UnregisterToggle(*this);
    }
    Selectable::OnDisable();
}

ToggleGroup::~ToggleGroup() = default;

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    if (std::find(m_toggles.begin(), m_toggles.end(), &toggle) == m_toggles.end()) {
        m_toggles.push_back(&toggle);
    }
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    m_toggles.erase(std::remove(m_toggles.begin(), m_toggles.end(), &toggle), m_toggles.end());
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // A copy: turning a toggle off may make its listener change the group.
    const std::vector<Toggle*> toggles = m_toggles;
    for (Toggle* t : toggles) {
        if (t != &toggle && t->m_isOn) {
            t->m_isOn = false;
            t->PlayEffect(t->toggleTransition == Toggle::ToggleTransition::None);
            if (sendCallback) {
                t->m_onValueChanged.Invoke(false);
            }
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : m_toggles) {
        if (t->isOn()) {
            on.push_back(t);
        }
    }
    return on;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : m_toggles) {
        if (t->isOn()) {
            return t;
        }
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool oldAllow = m_allowSwitchOff;
    m_allowSwitchOff = true;
    const std::vector<Toggle*> toggles = m_toggles;
    for (Toggle* t : toggles) {
        t->Set(false, sendCallback);
    }
    m_allowSwitchOff = oldAllow;
}

void ToggleGroup::EnsureValidState() {
    if (!m_allowSwitchOff && !AnyTogglesOn() && !m_toggles.empty()) {
        m_toggles.front()->SetIsOn(true);
        NotifyToggleOn(*m_toggles.front());
    }
    const std::vector<Toggle*> on = ActiveToggles();
    if (on.size() > 1) {
        NotifyToggleOn(*GetFirstActiveToggle());
    }
}

}  // namespace kestrow::engine::ui
