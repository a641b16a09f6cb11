#include "ui/Joystick.h"

#include <cmath>

#include "app/ui/UIScreenSpace.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace kestrow::ui {

using engine::Vector2;

Joystick::Joystick(const Joystick& other)
    : Cloneable(other),
      zone(other.zone),
      knob(other.knob),
      touchArea(other.touchArea),
      touchAreaExtend(other.touchAreaExtend),
      zoneRadius(other.zoneRadius),
      knobRadius(other.knobRadius),
      deadZoneStyle(other.deadZoneStyle),
      deadZone(other.deadZone),
      pressFollow(other.pressFollow),
      limitZoneInTouchArea(other.limitZoneInTouchArea),
      limitZoneInScreen(other.limitZoneInScreen),
      limitKnobInZone(other.limitKnobInZone),
      debugGraphic(other.debugGraphic),
      groupName(other.groupName),
      isFrozen(other.isFrozen) {}

void Joystick::Awake() {
    m_screenRect = app::UIScreenSpace::GetVirtualScreenRect();
    m_down = framework::Callback<UUIEventListener&>::Bind<&Joystick::OnDown>(this);
    m_drag = framework::Callback<UUIEventListener&>::Bind<&Joystick::OnDrag>(this);
    m_up = framework::Callback<UUIEventListener&>::Bind<&Joystick::OnUp>(this);
    Bind(touchArea.Get(), true);
    Bind(touchAreaExtend.Get(), true);
}

void Joystick::OnDestroy() {
    Bind(touchArea.Get(), false);
    Bind(touchAreaExtend.Get(), false);
}

void Joystick::Bind(engine::ui::RectTransform* area, bool add) {
    if (area == nullptr) {
        return;
    }
    UUIEventListener& listener = UUIEventListener::Get(area->gameObject());
    for (auto [list, handler] : {std::pair{&listener.onDown, &m_down}, std::pair{&listener.onDrag, &m_drag},
                                 std::pair{&listener.onUp, &m_up}}) {
        if (add) {
            list->Add(*handler);
        } else {
            list->Remove(*handler);
        }
    }
}

void Joystick::Update() {
    // The debug outlines need the debug overlay, which this build does not carry.
}

Vector2 Joystick::PointerLocal(const UUIEventListener& listener) const {
    const engine::ui::PointerEventData* data = listener.pointerEventData();
    const engine::ui::RectTransform* self = engine::ui::RectTransformOf(gameObject());
    if (data == nullptr || self == nullptr) {
        return m_touchPos;
    }
    const auto* canvas = GetComponentInParent<engine::ui::Canvas>();
    const engine::Camera* camera =
        canvas != nullptr ? const_cast<engine::ui::Canvas*>(canvas)->rootCanvas().worldCamera() : nullptr;
    return engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*self, data->position, camera)
        .value_or(m_touchPos);
}

void Joystick::OnDown(UUIEventListener& listener) {
    KESTROW_PATCHABLE(Joystick, OnDown, listener);
    if (Frozen() || m_isDown) {
        return;
    }
    m_pressPos = m_touchPos = PointerLocal(listener);
    m_isDown = true;
    NotifyDown(*this);
    UpdateValue();
}

void Joystick::OnDrag(UUIEventListener& listener) {
    KESTROW_PATCHABLE(Joystick, OnDrag, listener);
    if (Frozen() || !m_isDown) {
        return;
    }
    m_touchPos = PointerLocal(listener);
    UpdateValue();
}

// A release always counts, frozen or not: a dropped release would keep the player walking.
void Joystick::OnUp(UUIEventListener& listener) {
    KESTROW_PATCHABLE(Joystick, OnUp, listener);
    if (m_isDown) {
        Reset();
    }
}

void Joystick::Reset() {
    KESTROW_PATCHABLE(Joystick, Reset);
    m_isDown = false;
    m_outDeadZoneOncePress = false;
    m_touchPos = m_pressPos = Vector2{};
    UpdateValue();
}

void Joystick::UpdateValue() {
    KESTROW_PATCHABLE(Joystick, UpdateValue);
    UpdateUIPos();
    UpdateJoystickValue();
}

Vector2 Joystick::ApplyDeadZone(Vector2 offset, bool& inDeadZone) const {
    KESTROW_PATCHABLE(Joystick, ApplyDeadZone, offset, inDeadZone);
    inDeadZone = false;
    const bool once =
        deadZoneStyle == DeadZoneStyle::NormalOnce || deadZoneStyle == DeadZoneStyle::CenterRectOnce;
    if (once && m_outDeadZoneOncePress) {
        return offset;
    }
    const float bx = deadZone.x / 2;
    const float by = deadZone.y / 2;
    const bool rect =
        deadZoneStyle == DeadZoneStyle::CenterRect || deadZoneStyle == DeadZoneStyle::CenterRectOnce;
    if (rect) {
        if (std::abs(offset.x) <= bx && std::abs(offset.y) <= by) {
            inDeadZone = true;
            return Vector2{};
        }
        return offset;
    }
    if (std::abs(offset.x) <= bx) {
        offset.x = 0;
        inDeadZone = true;
    }
    if (std::abs(offset.y) <= by) {
        offset.y = 0;
        inDeadZone = true;
    }
    return offset;
}

void Joystick::UpdateUIPos() {
    app::TCircle base(Vector2{}, zoneRadius);
    if (m_isDown && pressFollow) {
        base.SetCenter(m_pressPos);
    }
    if (m_isDown && limitZoneInTouchArea && touchArea) {
        // The area's drawn size: a stretched touch area has no size delta of its own.
        const app::TRect area(Vector2{}, touchArea->rect().size());
        base = area.LimitInside2(base);
    }
    if (m_isDown && limitZoneInScreen) {
        const float scale = app::UIScreenSpace::GetUIScale(transform());
        const Vector2 origin = app::UIScreenSpace::GetUIPosition(transform());
        app::TCircle onScreen(base.center() * scale + origin, base.radius * scale);
        onScreen = m_screenRect.LimitInside2(onScreen);
        if (scale != 0) {
            base = app::TCircle((onScreen.center() - origin) / scale, base.radius);
        }
    }
    if (zone) {
        zone->transform().SetLocalPosition({base.x, base.y, 0});
    }
    bool inDeadZone = false;
    const Vector2 offset = ApplyDeadZone(m_touchPos - base.center(), inDeadZone);
    if (m_isDown && !inDeadZone) {
        m_outDeadZoneOncePress = true;
    }
    Vector2 knobCenter = base.center() + offset;
    if (limitKnobInZone) {
        const float reach = zoneRadius - knobRadius;
        const Vector2 fromBase = knobCenter - base.center();
        if (fromBase.magnitude() > reach) {
            knobCenter = base.center() + fromBase.normalized() * reach;
        }
    }
    if (knob) {
        knob->transform().SetLocalPosition({knobCenter.x, knobCenter.y, 0});
    }
    m_knobCenter = knobCenter;
    m_zoneCenter = base.center();
}

void Joystick::UpdateJoystickValue() {
    const float travel = zoneRadius - knobRadius;
    m_value = m_isDown && travel > 0 ? (m_knobCenter - m_zoneCenter) / travel : Vector2{};
}

void Joystick::NotifyDown(Joystick& joystick) {
    KESTROW_PATCHABLE_STATIC(Joystick, NotifyDown, joystick);
    if (joystick.groupName.empty()) {
        return;
    }
    for (Joystick* other : engine::Object::FindObjectsOfType<Joystick>()) {
        if (other != &joystick && other->isActiveAndEnabled() && other->m_isDown &&
            other->groupName == joystick.groupName) {
            other->Reset();
        }
    }
}

}  // namespace kestrow::ui
