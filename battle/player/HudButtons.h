#pragma once
// The battle HUD's movement, aim and weapon buttons. Each only pushes an input record for the local
// player; the base wires the pointer events and calls the button's press hook once per press,
// outside a short click interval.

#include <functional>
#include <memory>

#include "battle/player/InputState.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "framework/base/Callback.h"
#include "framework/registry/Context.h"
#include "ui/UIEventListener.h"

namespace kestrow::battle {

class BattleSceneProxy;
class InputManager;
class MainPlayerState;
class PlayerCtrlBase;
class PlayerEntity;

// The local player's state facade in the world; none without a local player (or a world).
const MainPlayerState* FindMainPlayerState(const std::weak_ptr<BattleSceneProxy>& world);

class ButtonBase : public engine::Component {
public:
    // A button that is not usable ignores presses.
    bool usable = true;
    bool useClickInterval = true;
    // Seconds between two presses that count.
    float clickInterval = 0.1f;

    bool isDown() const { return m_isDown; }
    // Shows or hides the button; a held button is released first.
    void Show();
    void Hide();

protected:
    ButtonBase() = default;
    ButtonBase(const ButtonBase& other)
        : engine::Component(other),
          usable(other.usable),
          useClickInterval(other.useClickInterval),
          clickInterval(other.clickInterval) {}

    void Awake() override;
    void OnDestroy() override;
    // The press of this button, and its release after a press that counted.
    virtual void OnDownSendInput() = 0;
    virtual void OnUpSendInput() {}
    const MainPlayerState* PlayerState() const { return FindMainPlayerState(m_world); }
    // The client's input queue; none without one.
    InputManager* Input() const;
    void PushHudInput(const InputState& input) const;
    // Shows or hides an object only when its state differs.
    static void SetShown(const engine::Handle<engine::GameObject>& object, bool shown);

private:
    void OnPointerDown(ui::UUIEventListener& listener);
    void OnPointerUp(ui::UUIEventListener& listener);

    bool m_isDown = false;
    float m_lastDownTime = -1e9f;
    framework::Context m_context;
    std::weak_ptr<BattleSceneProxy> m_world;
    framework::Callback<ui::UUIEventListener&> m_down, m_up;
};

class JumpButton final : public engine::Cloneable<JumpButton, ButtonBase> {
protected:
    void OnDownSendInput() override;
};

// Crouches when standing still, rolls in the last joystick direction while moving.
class SquatButton final : public engine::Cloneable<SquatButton, ButtonBase> {
public:
    SquatButton() = default;
    SquatButton(const SquatButton& other)
        : Cloneable(other), squatObj(other.squatObj), standupObj(other.standupObj), rollObj(other.rollObj) {}

    engine::Handle<engine::GameObject> squatObj;
    engine::Handle<engine::GameObject> standupObj;
    engine::Handle<engine::GameObject> rollObj;

    // The last joystick value sent is not zero, or the player rushes.
    bool IsMoving() const;

protected:
    void Update() override;
    void OnDownSendInput() override;
};

// Shown while the player can aim down the sight, quick aim is off and the sight is not up.
class AimButton final : public engine::Cloneable<AimButton, ButtonBase> {
public:
    AimButton() = default;
    AimButton(const AimButton& other) : Cloneable(other), quickAim(other.quickAim) {}

    // The player's quick-aim option; off without one.
    std::function<bool()> quickAim;

protected:
    void Update() override;
    void OnDownSendInput() override;
};

// Shown while the player can aim down the sight, quick aim is off and the sight is up.
class AimCancelButton final : public engine::Cloneable<AimCancelButton, ButtonBase> {
public:
    AimCancelButton() = default;
    AimCancelButton(const AimCancelButton& other) : Cloneable(other), quickAim(other.quickAim) {}

    std::function<bool()> quickAim;

protected:
    void Update() override;
    void OnDownSendInput() override;
};

// Holds the trigger from its press to its release.
class FireButton final : public engine::Cloneable<FireButton, ButtonBase> {
protected:
    void OnDownSendInput() override;
    void OnUpSendInput() override;
};

class ReloadButton final : public engine::Cloneable<ReloadButton, ButtonBase> {
protected:
    void OnDownSendInput() override;
};

// Switches to the next carried gun after the one in hand.
class SwitchWeaponButton final : public engine::Cloneable<SwitchWeaponButton, ButtonBase> {
protected:
    void OnDownSendInput() override;
};

}  // namespace kestrow::battle
