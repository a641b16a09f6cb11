#pragma once
// The floating on-screen joystick: touches on its touch area move a base circle and a knob and
// give a value inside the unit circle, (0, 0) while not pressed. Joysticks of one non-empty group
// exclude each other. The kit's joystick look reads it through its stick face.

#include <functional>
#include <string>

#include "app/ui/Shapes.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "framework/base/Callback.h"
#include "scripting/PatchSlot.h"
#include "ui/IJoystickState.h"
#include "ui/UIEventListener.h"

namespace kestrow::ui {

enum class DeadZoneStyle : int { Normal = 0, CenterRect = 1, NormalOnce = 2, CenterRectOnce = 3 };

class Joystick : public engine::Cloneable<Joystick>, public IJoystickState {
public:
    Joystick() { KESTROW_PATCHABLE_CONSTRUCTOR(Joystick); }

    engine::Handle<engine::ui::RectTransform> zone;
    engine::Handle<engine::ui::RectTransform> knob;
    engine::Handle<engine::ui::RectTransform> touchArea;
    engine::Handle<engine::ui::RectTransform> touchAreaExtend;
    float zoneRadius = 100.0f;
    float knobRadius = 25.0f;
    DeadZoneStyle deadZoneStyle = DeadZoneStyle::Normal;
    // Full width and height of the dead zone; half of each is the dead band.
    engine::Vector2 deadZone;
    bool pressFollow = true;
    bool limitZoneInTouchArea = false;
    bool limitZoneInScreen = true;
    bool limitKnobInZone = true;
    bool debugGraphic = false;
    std::string groupName;
    // While it answers true (aim assist frozen) presses and drags are ignored; a release is not.
    std::function<bool()> isFrozen;

    bool isDown() const override {
        KESTROW_PATCHABLE(Joystick, isDown);
        return m_isDown;
    }
    engine::Vector2 value() const override {
        KESTROW_PATCHABLE(Joystick, value);
        return m_value;
    }
    engine::Vector2 pressPos() const {
        KESTROW_PATCHABLE(Joystick, pressPos);
        return m_pressPos;
    }
    engine::Vector2 touchPos() const {
        KESTROW_PATCHABLE(Joystick, touchPos);
        return m_touchPos;
    }
    engine::Vector2 dragDelta() const {
        KESTROW_PATCHABLE(Joystick, dragDelta);
        return m_touchPos - m_pressPos;
    }
    const app::TRect& screenRect() const {
        KESTROW_PATCHABLE(Joystick, screenRect);
        return m_screenRect;
    }

    void OnDown(UUIEventListener& listener);
    void OnDrag(UUIEventListener& listener);
    void OnUp(UUIEventListener& listener);
    void Reset();
    void UpdateValue();
    // The dead zone's filter of an offset from the base centre; `inDeadZone` tells whether it
    // applied.
    engine::Vector2 ApplyDeadZone(engine::Vector2 offset, bool& inDeadZone) const;
    // Resets every other pressed, active and enabled joystick of this one's non-empty group.
    static void NotifyDown(Joystick& joystick);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Bind(engine::ui::RectTransform* area, bool add);
    bool Frozen() const { return isFrozen && isFrozen(); }
    // The pointer of the listener's last event in this joystick's local UI units.
    engine::Vector2 PointerLocal(const UUIEventListener& listener) const;
    void UpdateUIPos();
    void UpdateJoystickValue();
    void DrawDebug() const;

    bool m_isDown{false};
    engine::Vector2 m_pressPos;
    engine::Vector2 m_touchPos;
    engine::Vector2 m_value;
    // Where the last layout put the base circle and the knob, local units (the zone and knob
    // objects may be absent).
    engine::Vector2 m_zoneCenter;
    engine::Vector2 m_knobCenter;
    bool m_outDeadZoneOncePress{false};
    app::TRect m_screenRect;
    framework::Callback<UUIEventListener&> m_down, m_drag, m_up;
};

}  // namespace kestrow::ui
