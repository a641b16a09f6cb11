#pragma once
// The battle HUD's movement and aim buttons. Each only pushes an input record for the local
// player; the base wires the pointer events and calls the button's send hooks.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "battle/player/InputState.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "framework/base/Callback.h"
#include "framework/registry/Context.h"
#include "ui/UIEventListener.h"

namespace kestrow::battle {

class BattleSceneProxy;
class ITouchPad;
class InputManager;
class MainPlayerState;
class PlayerCtrlBase;
class PlayerEntity;

// The local player's state facade in the world; none without a local player (or a world).
const MainPlayerState* FindMainPlayerState(const std::weak_ptr<BattleSceneProxy>& world);

// How a battle button reacts: to clicks, or to its press and release.
enum class ButtonType : std::int32_t { None = 0, Click = 1, DownUp = 10 };

// The base of the battle's press buttons: it turns its listener's down, up, click and drag into at
// most one send-input call per press, refuses input while the player is frozen, limits repeated
// presses, and lets a drag-enabled button turn the view through the battle's touch pad. A button
// that is down always gets exactly one release before its next press, also when it is hidden,
// disabled or reset.
class ButtonBase : public engine::Component {
public:
    // The shortest time between two accepted presses, seconds of real time.
    static constexpr float PRESS_INTERVAL = 0.1f;

    ButtonType type = ButtonType::DownUp;
    // The touch listener that drives the button; none: the one on the button's own object.
    engine::Handle<ui::UUIEventListener> listener;
    // A button that is not usable ignores presses.
    bool usable = true;
    bool useClickInterval = true;
    bool enableDrag = false;
    // Keyboard key codes from the template; nothing reads them.
    int key = 0;
    int cursorLockedKey = 0;

    bool isDown() const { return m_isDown; }
    bool isShow() const { return m_isShow; }
    // The main player is not frozen (and the button is usable).
    bool canUse() const;
    // The parent rectangle's horizontal scale; 1 without one.
    float btnScale() const;

    // A pressed button is released; a drag-enabled one goes back to its anchor; the next press is
    // accepted at once.
    virtual void ResetState();
    void OnDown(ui::UUIEventListener& from);
    void OnUp(ui::UUIEventListener& from);
    void OnClick(ui::UUIEventListener& from);
    void OnDrag(ui::UUIEventListener& from);
    // Accepts a press outside the interval of the last accepted one and starts a new interval.
    bool TagAndCheckInterval();
    void ResetPos();
    // Shown and hidden by scale (the object stays active); a held button is released first.
    void Show();
    void Hide();

protected:
    ButtonBase() = default;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // What a click, a press and a release of this button send; nothing in the base.
    virtual void OnClickSendInput() {}
    virtual void OnDownSendInput() {}
    virtual void OnUpSendInput() {}
    const MainPlayerState* PlayerState() const { return FindMainPlayerState(m_world); }
    // The client's input queue; none without one.
    InputManager* Input() const;
    void PushHudInput(const InputState& input) const;
    // Shows or hides the button only when its state differs.
    void ShowIf(bool shown);
    // Shows or hides an object only when its state differs.
    static void SetShown(const engine::Handle<engine::GameObject>& object, bool shown);
    const framework::Context& client() const { return m_context; }

private:
    ui::UUIEventListener* Listener() const;
    ITouchPad* TouchPad() const;
    void EndDrag();
    void SetScaleShown(bool shown);

    bool m_isDown{false};
    bool m_isShow{true};
    bool m_cached{false};
    float m_waitForNextPressTimestamp{0};
    // The finger whose press began this button's drag.
    std::optional<int> m_dragPointerId;
    engine::Handle<engine::ui::RectTransform> m_rectTransform;
    engine::Handle<engine::ui::RectTransform> m_parentTransform;
    framework::Context m_context;
    std::weak_ptr<BattleSceneProxy> m_world;
    engine::Handle<ui::UUIEventListener> m_bound;
    framework::Callback<ui::UUIEventListener&> m_down, m_up, m_click, m_drag;
};

class JumpButton final : public engine::Cloneable<JumpButton, ButtonBase> {
protected:
    void OnDownSendInput() override;
};

// Crouches when standing still, rolls in the last joystick direction while moving.
class SquatButton final : public engine::Cloneable<SquatButton, ButtonBase> {
public:
    SquatButton() = default;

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

    std::function<bool()> quickAim;

protected:
    void Update() override;
    void OnDownSendInput() override;
};

}  // namespace kestrow::battle
