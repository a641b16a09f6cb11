#pragma once
// The game's on/off controls: the engine toggle with a sound that follows its state, an optional
// motion of its target graphic and a named UI event on every change; the engine's toggle group
// under the game's name; and a switch whose look is a fade group.

#include <functional>
#include <string>
#include <vector>

#include "app/base/UISound.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Selectable.h"
#include "ui/Fade.h"
#include "ui/Radio.h"
#include "ui/UIEventListener.h"

namespace kestrow::ui {

class Toggle : public engine::Cloneable<Toggle, engine::ui::Toggle> {
public:
    Toggle();

    engine::Vector3 offPosition;
    engine::Vector3 onPosition;
    float duration = 0.1f;

    bool positionTransision() const;
    void SetPositionTransision(bool value);
    app::UISoundType soundType() const;
    void SetSoundType(app::UISoundType type);
    const std::string& Event() const;
    void SetEvent(std::string name);
    // Sets the state even in a group that forbids switching every toggle off.
    void ForceSetIsOn(bool isOn);
    void PlaySound();
    void OnEvent(bool isOn);
    void Init();
    void UpdateState(bool force);

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void SetSoundType();
    void TransitionPosition();

    bool m_positionTransision = false;
    std::string _event;
    std::string _finalEvent;
    bool m_lastIsOn{false};
    app::IUISound* m_sound{nullptr};  // a component of this object or a child, found when enabled
    std::string m_Event;
    int m_listenToken{0};
};

class ToggleGroup : public engine::Cloneable<ToggleGroup, engine::ui::ToggleGroup> {
public:
    ToggleGroup();
};

class ToggleSlider : public engine::Cloneable<ToggleSlider> {
public:
    ToggleSlider();

    engine::Handle<UUIEventListener> listener;
    engine::Handle<UUIEventListener> onListener;
    engine::Handle<UUIEventListener> offListener;
    std::string eventData;
    engine::Handle<FadeGroup> fade;
    std::function<void(bool)> onValueChanged;

    bool isOn() const;
    // The look at once; no callback, no event.
    void SetIsOn(bool value);
    // The look animated; no callback, no event.
    void FadeOn(bool value);
    // A request for a state: nothing when it is the current one.
    void OnClick(bool value);
    void OnClickOn();
    void OnClickOff();

protected:
    void Awake() override;

private:
    bool m_isOn{false};
};

class ToggleAGroup;

// A light toggle flipped by its pointer listener's click; radio displays show its state.
class ToggleA final : public engine::Cloneable<ToggleA> {
public:
    ToggleA();

    engine::Handle<ToggleAGroup> group;
    engine::Handle<UUIEventListener> listener;
    std::string eventData;
    bool findGroupInParent = false;
    bool isOn = false;
    engine::Handle<RadioBase> raido;
    std::vector<engine::Handle<RadioBase>> raidoExtend;

    void OnClick(UUIEventListener& source);
    void UpdateState();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    framework::Callback<UUIEventListener&> m_click;
};

// Makes the active ToggleA under it exclusive and reports the chosen position.
class ToggleAGroup final : public engine::Cloneable<ToggleAGroup> {
public:
    ToggleAGroup();

    std::function<void(int)> onSelect;

    int index() const;
    void NotifyToggle(ToggleA& toggle);
    void Toggle(int index);

private:
    int m_index = 0;
};

}  // namespace kestrow::ui
