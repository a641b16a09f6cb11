#pragma once
// The battle HUD's movement joystick (module "Joystick"): the view sends each change of the
// stick's value into the input queue, turns an upward push past a threshold into rush presses and
// releases, and the module resets the stick on death, revival, resume and tutorial locks.

#include <memory>
#include <optional>
#include <string>

#include "app/modules/View.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "framework/base/Body.h"
#include "framework/registry/UIMediator.h"
#include "scripting/PatchSlot.h"
#include "ui/Joystick.h"
#include "ui/UIImage.h"

namespace kestrow::battle {

class BattleSceneProxy;
class InputManager;
class MainPlayerState;

class JoystickView final : public engine::Cloneable<JoystickView, app::View> {
public:
    JoystickView() { KESTROW_PATCHABLE_CONSTRUCTOR(JoystickView); }

    engine::Handle<ui::Joystick> joystick;
    engine::Handle<ui::Image> buffAdd;
    engine::Handle<engine::GameObject> tutorialEffect;

    // The last value sent to `input` (shared by every joystick view, kept across battles); zero
    // without an input queue.
    static engine::Vector2 m_lastMoveValue(const InputManager* input);

    // Where the main player is found; the module sets it.
    void SetWorld(std::weak_ptr<BattleSceneProxy> world);

    void Reset();
    void ShowJoystickEffect();
    void OnJoystickDrag();
    // Pushes the stick's value when it changed since the last send (zero while rushing).
    void CheckSend();
    // Rush presses while pushed up past the threshold, releases once the push leaves it.
    void UpdateRushFill();
    // The movement buff's icon, as the battle state names it.
    void UpdateSkillHUDItem();

protected:
    void OnUpdate() override;

private:
    const MainPlayerState* PlayerState() const;

    std::weak_ptr<BattleSceneProxy> m_world;
    // The icon last set, so an unchanged name is not set again every frame.
    std::optional<std::string> m_buffSprite;
};

class JoystickModule final : public framework::UIMediator<JoystickView> {
public:
    explicit JoystickModule(JoystickView* view) : UIMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(JoystickModule, view);
    }

    void OnInit() override;
    void OnDestroy() override;
    KESTROW_BASE_CALL(framework::UIMediator<JoystickView>, OnInit)
    KESTROW_BASE_CALL(framework::UIMediator<JoystickView>, OnDestroy)

    void OnReset(const framework::Body& payload);
    void OnResume();
    void OnShowJoystickEffect();
    void OnForbidOperation(const bool& forbid);
    // A drag on the stick hides the tutorial's hint.
    void OnJoystickDragged(ui::UUIEventListener& listener);

private:
    ui::UUIEventListener* DragListener() const;

    framework::Callback<ui::UUIEventListener&> m_drag;
};

}  // namespace kestrow::battle
