/*
 * Turns touch events on two optional areas into a base circle, a knob and a direction value. Awake
 * hooks one stored set of press, drag and release callbacks to both areas, and OnDestroy unhooks
 * that same set. The handlers record the pressed flag and the touch points, then call UpdateValue,
 * which first lays out the base and knob and then derives the value from the distance between
 * them. Nothing is recomputed per frame: Update only draws the debug outlines.
 */
#include "ui/Joystick.h"

#include <cmath>

#include "app/ui/UIScreenSpace.h"
#include "engine/Object.h"
#include "engine/rendering/DebugDraw.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace kestrow::ui {

using engine::Vector2;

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

// Hooks or unhooks all three handlers together; a missing area is skipped, so either area may be
// left unset. The callbacks are members, so that removal passes the same ones that were added.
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
    if (debugGraphic) {
        DrawDebug();
    }
}

// The outlines in screen pixels: local units through the joystick's UI position and scale into
// the virtual screen, then to the real one.
void Joystick::DrawDebug() const {
    auto& draw = engine::rendering::DebugDraw::Of(gameObject().engine());
    const float scale = app::UIScreenSpace::GetUIScale(transform());
    const Vector2 origin = app::UIScreenSpace::GetUIPosition(transform());
    const auto toScreen = [&](Vector2 local) {
        return app::UIScreenSpace::FormatToReal(origin + local * scale);
    };
    // The 24 segments turn 15° each. The walk starts at angle 0 and its last step is the full
    // turn, so the ring closes on its first point.
    const auto circle = [&](Vector2 centre, float radius, const engine::Color& color) {
        constexpr int kSegments = 24;
        Vector2 previous = toScreen(centre + Vector2(radius, 0));
        for (int i = 1; i <= kSegments; ++i) {
            const float angle = 2 * engine::Mathf::PI * static_cast<float>(i) / kSegments;
            const Vector2 next = toScreen(centre + Vector2(std::cos(angle), std::sin(angle)) * radius);
            draw.DrawLine(previous, next, color);
            previous = next;
        }
    };
    const auto rect = [&](Vector2 centre, Vector2 size, const engine::Color& color) {
        const Vector2 low = toScreen(centre - size / 2);
        const Vector2 high = toScreen(centre + size / 2);
        draw.DrawRect(engine::Rect(low, high - low), color);
    };
    circle(m_zoneCenter, zoneRadius, engine::Color::yellow());
    circle(m_knobCenter, knobRadius, engine::Color::red());
    const Vector2 area = touchArea ? touchArea->rect().size() : Vector2{};
    rect(Vector2{}, area, engine::Color::green());
    const bool once =
        deadZoneStyle == DeadZoneStyle::NormalOnce || deadZoneStyle == DeadZoneStyle::CenterRectOnce;
    const engine::Color deadColor =
        once && m_outDeadZoneOncePress ? engine::Color::grey() : engine::Color::blue();
    // The shapes mirror ApplyDeadZone: one box where both axes must be inside together, otherwise
    // two crossing bands, since each axis is then tested alone.
    if (deadZoneStyle == DeadZoneStyle::CenterRect || deadZoneStyle == DeadZoneStyle::CenterRectOnce) {
        rect(m_zoneCenter, deadZone, deadColor);
    } else {
        rect(m_zoneCenter, Vector2(area.x, deadZone.y), deadColor);
        rect(m_zoneCenter, Vector2(deadZone.x, area.y), deadColor);
    }
}

// Falls back to the last touch point when there is no event data, no rect transform or no hit on
// the rectangle's plane, so a drag that can't be converted leaves the knob where it was.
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
    // A second press while one is held is ignored. A press made while frozen is lost for good:
    // OnDrag needs the pressed flag, so that finger must lift and press again after the freeze.
    if (Frozen() || m_isDown) {
        return;
    }
    m_pressPos = m_touchPos = PointerLocal(listener);
    // Must be set before UpdateValue, since both the layout and the value treat an unpressed
    // joystick as centred.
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

// With the flag and both points cleared, the layout puts base and knob back at the local origin
// and the value becomes (0, 0).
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

// With a dead zone of (40, 20) the half sizes are 20 and 10. An offset of (15, 50) becomes (0, 50)
// in the band styles and counts as in the dead zone, while the box styles return it unchanged
// because y is outside. An offset beyond the band is returned whole, not reduced by the band's
// width.
Vector2 Joystick::ApplyDeadZone(Vector2 offset, bool& inDeadZone) const {
    KESTROW_PATCHABLE(Joystick, ApplyDeadZone, offset, inDeadZone);
    inDeadZone = false;
    const bool once =
        deadZoneStyle == DeadZoneStyle::NormalOnce || deadZoneStyle == DeadZoneStyle::CenterRectOnce;
    // Once the touch has left the dead zone, the two Once styles stop filtering until Reset clears
    // the flag, so the finger can come back close to the centre and still steer finely.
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
    // Runs after the touch area limit, so the screen has the last word. The circle goes to virtual
    // screen units and back: at scale 2 and origin (300, 200), a centre of (10, 0) is tested at
    // (320, 200) with twice the radius. Only the centre is taken back, and a zero scale skips the
    // step because it can't be divided out.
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
    // Measured from the base after the limits, not from the press point. A base pushed 30 units
    // right of the press gives an offset of (-30, 0) before any drag.
    const Vector2 offset = ApplyDeadZone(m_touchPos - base.center(), inDeadZone);
    // In NormalOnce one axis inside its band is enough to keep the flag unset; both must be
    // outside in the same layout.
    if (m_isDown && !inDeadZone) {
        m_outDeadZoneOncePress = true;
    }
    Vector2 knobCenter = base.center() + offset;
    // Keeps the knob's whole disc inside the base. With radii 100 and 25 the reach is 75, so an
    // offset of (120, 50), length 130, is pulled in to about (69.2, 28.8). This also holds the
    // value's length to 1.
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

// Reads the centres UpdateUIPos has just stored, so it must run second. With a travel of 75, a
// knob 30 units right of the base gives (0.4, 0). A knob as large as the zone has no travel and
// gives zero instead of a division by zero.
void Joystick::UpdateJoystickValue() {
    const float travel = zoneRadius - knobRadius;
    m_value = m_isDown && travel > 0 ? (m_knobCenter - m_zoneCenter) / travel : Vector2{};
}

// The reset joysticks lose their pressed flag, so fingers still on them have no effect until they
// press again. An empty group name excludes nobody.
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
