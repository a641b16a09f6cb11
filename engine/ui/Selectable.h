#pragma once
// Selectable controls: interactable, a visual state (normal, highlighted, pressed, disabled,
// selected) shown by a colour tint or a sprite swap on the target graphic, and navigation (off by
// default: pressing a control does not select it unless its navigation is on). Button and the
// toggle build on it.

#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEvent.h"

namespace kestrow::engine::ui {

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3, Selected = 4 };

struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

struct SpriteState {
    SpritePtr highlightedSprite;
    SpritePtr pressedSprite;
    SpritePtr selectedSprite;
    SpritePtr disabledSprite;
};

struct Navigation {
    enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
    Mode mode = Mode::None;
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };

    ~Selectable() override;

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool v);
    // Interactable, and no canvas group above forbids it.
    bool IsInteractable() const;
    Transition transition() const { return m_transition; }
    void SetTransition(Transition t) { m_transition = t; }
    const ColorBlock& colors() const { return m_colors; }
    void SetColors(const ColorBlock& c);
    const SpriteState& spriteState() const { return m_spriteState; }
    void SetSpriteState(const SpriteState& s);
    Graphic* targetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* g);
    // The target graphic when it is an image.
    Image* image() const { return dynamic_cast<Image*>(targetGraphic()); }
    const Navigation& navigation() const { return m_navigation; }
    void SetNavigation(const Navigation& n) { m_navigation = n; }

    SelectionState currentSelectionState() const;
    bool IsPressed() const { return IsActive() && IsInteractable() && m_pointerDown && m_pointerInside; }
    bool IsHighlighted() const { return IsActive() && IsInteractable() && m_pointerInside && !m_pointerDown; }
    // Makes this the event system's selection.
    virtual void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    Selectable() = default;

    // Shows `state`: the tint fades over the fade duration (at once when `instant`) in real time;
    // sprite swap sets the target image's override sprite (none for normal).
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransitionToSelectionState();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_interactable = true;
    Transition m_transition = Transition::ColorTint;
    ColorBlock m_colors;
    SpriteState m_spriteState;
    Handle<Graphic> m_targetGraphic;
    Navigation m_navigation;
    bool m_pointerInside = false;
    bool m_pointerDown = false;
    bool m_hasSelection = false;
};

class Button : public Cloneable<Button, Selectable>, public IPointerClickHandler, public ISubmitHandler {
public:
    UIEvent<>& onClick() { return m_onClick; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

private:
    void Press();
    UIEvent<> m_onClick;
};

class ToggleGroup;

class Toggle : public Cloneable<Toggle, Selectable>, public IPointerClickHandler, public ISubmitHandler {
public:
    enum class ToggleTransition { None = 0, Fade = 1 };

    Toggle() = default;
    ~Toggle() override;

    bool isOn() const { return m_isOn; }
    // In a group that does not allow switching off, the last toggle on stays on (and reports on).
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return m_group.Get(); }
    void SetGroup(ToggleGroup* group);
    // The checkmark: shown (alpha 1) while on, faded out while off.
    Graphic* graphic() const { return m_graphic.Get(); }
    void SetGraphic(Graphic* g);
    ToggleTransition toggleTransition = ToggleTransition::Fade;
    UIEvent<bool>& onValueChanged() { return m_onValueChanged; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool sendCallback);
    void PlayEffect(bool instant);
    void InternalToggle();

    bool m_isOn = false;
    Handle<ToggleGroup> m_group;
    Handle<Graphic> m_graphic;
    UIEvent<bool> m_onValueChanged;
};

class ToggleGroup : public Cloneable<ToggleGroup, UIBehaviour> {
public:
    ToggleGroup() = default;
    ~ToggleGroup() override;

    bool allowSwitchOff() const { return m_allowSwitchOff; }
    void SetAllowSwitchOff(bool v) { m_allowSwitchOff = v; }

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    // The toggles that are on, in registration order.
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // With switching off forbidden, makes sure one toggle is on.
    void EnsureValidState();

protected:
    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }

private:
    bool m_allowSwitchOff = false;
    std::vector<Toggle*> m_toggles;
};

}  // namespace kestrow::engine::ui
