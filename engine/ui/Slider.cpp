/*
 * Turns values into anchors, and pointer positions back into values, for two controls. In both,
 * value changes go through Set, which stores the number, moves the rects through UpdateVisuals and
 * then may raise the event. Dragging runs the other way: the pointer is taken into the track's
 * local space, made a 0 to 1 position, flipped for reversed directions and handed to a notifying
 * setter. Slider stores a value that is already clamped, while Scrollbar stores the raw one and
 * snaps it on each read.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace kestrow::engine::ui {

namespace {
Camera* EventCameraOf(const Component& c) {
    Canvas* canvas = Canvas::GetNearest(c.gameObject());
    return canvas != nullptr ? canvas->eventCamera() : nullptr;
}

// Fills the parent's rect from `from` to `to` along `axis` (0 to 1), keeping the other axis.
void AnchorAlong(RectTransform& rt, int axis, float from, float to) {
    // Both anchors are read first, so the other axis is written back unchanged.
    Vector2 min = rt.anchorMin();
    Vector2 max = rt.anchorMax();
    min[axis] = from;
    max[axis] = to;
    rt.SetAnchorMin(min);
    rt.SetAnchorMax(max);
}

// The 0..1 position of the pointer along `axis` of `track`, or nothing off its plane.
std::optional<float> PointerAlong(const RectTransform& track, const PointerEventData& e, const Camera* camera,
                                  int axis, Vector2 offset = Vector2::zero()) {
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(track, e.position, camera);
    if (!local) {
        return std::nullopt;
    }
    const Rect r = track.rect();
    const float length = r.size()[axis];
    // A collapsed track has no positions, and the division below needs a positive length.
    if (length <= 0.0f) {
        return std::nullopt;
    }
    // Not clamped: a pointer past either end gives a result below 0 or above 1. With the rect's
    // minimum at -50 and a length of 200, a local position of 0 gives 50 / 200 = 0.25.
    return ((*local - offset)[axis] - r.min()[axis]) / length;
}
}  // namespace

// ---------------------------------------------------------------- slider

void Slider::SetDirection(Direction d) {
    m_direction = d;
    UpdateVisuals();
}
void Slider::SetMinValue(float v) {
    m_minValue = v;
    // The bound must be stored first, because Set clamps against it. The event fires only if the
    // value had to move, but the visuals are refreshed either way: 5 in 0..10 sits at 0.5, and
    // with a minimum of 4 the same 5 sits at 1/6.
    Set(m_value, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    m_maxValue = v;
    Set(m_value, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
    m_wholeNumbers = v;
    Set(m_value, true);
    UpdateVisuals();
}
void Slider::SetFillRect(RectTransform* r) {
    m_fillRect = r;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
    m_handleRect = r;
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // Ordering the bounds here lets the minimum be larger than the maximum, which gives a slider
    // that runs downwards.
    float clamped = Mathf::Clamp(v, std::min(m_minValue, m_maxValue), std::max(m_minValue, m_maxValue));
    if (m_wholeNumbers) {
        clamped = Mathf::Round(clamped);
    }
    return clamped;
}

float Slider::value() const {
    return m_wholeNumbers ? Mathf::Round(m_value) : m_value;
}

float Slider::normalizedValue() const {
    // Equal bounds leave no range to divide by, so the position is then 0.
    return Mathf::Approximately(m_minValue, m_maxValue) ? 0.0f
                                                        : Mathf::InverseLerp(m_minValue, m_maxValue, value());
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Mathf::Lerp(m_minValue, m_maxValue, v));
}

void Slider::Set(float v, bool sendCallback) {
    const float clamped = ClampValue(v);
    if (m_value == clamped) {
        return;
    }
    // Stored before the callback, so a listener that reads the value sees the new one, and one
    // that sets the same value again returns at the test above.
    m_value = clamped;
    UpdateVisuals();
    if (sendCallback) {
        m_onValueChanged.Invoke(clamped);
    }
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = m_fillRect.Get()) {
        // A reversed fill grows from the far end: at 0.3 it spans 0.7 to 1 instead of 0 to 0.3.
        reverse() ? AnchorAlong(*fill, a, 1.0f - n, 1.0f) : AnchorAlong(*fill, a, 0.0f, n);
    }
    if (RectTransform* handle = m_handleRect.Get()) {
        const float at = reverse() ? 1.0f - n : n;
        // Equal anchors make the handle a point on this axis, so its length there comes from its
        // own size and not from the track.
        AnchorAlong(*handle, a, at, at);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // A stored value outside the range is pulled in without an event. Set returns early when
    // nothing changes, hence the separate refresh.
    Set(m_value, false);
    UpdateVisuals();
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    const RectTransform* handle = m_handleRect.Get();
    const RectTransform* fill = m_fillRect.Get();
    // The track is the rect the anchors refer to: the handle's parent, else the fill's parent,
    // else the slider's own rect.
    const RectTransform* track = handle != nullptr && handle->parentRect() != nullptr ? handle->parentRect()
                                 : fill != nullptr && fill->parentRect() != nullptr
                                     ? fill->parentRect()
                                     : RectTransformOf(gameObject());
    if (track == nullptr) {
        return;
    }
    if (auto at = PointerAlong(*track, eventData, EventCameraOf(*this), axis())) {
        const float n = Mathf::Clamp01(*at);
        SetNormalizedValue(reverse() ? 1.0f - n : n);
    }
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    // A press moves the value at once, before any drag begins.
    if (eventData.button == PointerEventData::InputButton::Left && IsActive() && IsInteractable()) {
        UpdateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left && IsActive() && IsInteractable()) {
        UpdateDrag(eventData);
    }
}

// ---------------------------------------------------------------- scrollbar

void Scrollbar::SetDirection(Direction d) {
    m_direction = d;
    UpdateVisuals();
}
void Scrollbar::SetSize(float v) {
    m_size = Mathf::Clamp01(v);
    UpdateVisuals();
}
void Scrollbar::SetNumberOfSteps(int n) {
    m_numberOfSteps = std::clamp(n, 0, 11);
    // Steps change what value() returns for the same raw number, so the handle is placed again.
    Set(m_value, true);
    UpdateVisuals();
}
void Scrollbar::SetHandleRect(RectTransform* r) {
    m_handleRect = r;
    UpdateVisuals();
}

float Scrollbar::value() const {
    if (m_numberOfSteps > 1) {
        // Five steps make four intervals: a raw 0.6 becomes 2.4, rounds to 2 and reads as 0.5.
        // With 0 or 1 steps the raw value is returned.
        const float steps = static_cast<float>(m_numberOfSteps - 1);
        return Mathf::Round(m_value * steps) / steps;
    }
    return m_value;
}

void Scrollbar::Set(float v, bool sendCallback) {
    // Changes are judged on the snapped value. With five steps, going from 0.5 to 0.55 stores the
    // new raw number but still reads 0.5, so no event is sent.
    const float old = value();
    m_value = Mathf::Clamp01(v);
    if (old == value()) {
        UpdateVisuals();
        return;
    }
    UpdateVisuals();
    if (sendCallback) {
        m_onValueChanged.Invoke(value());
    }
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = m_handleRect.Get();
    if (handle == nullptr) {
        return;
    }
    // Only the part of the track the handle leaves free is travelled: size 0.2 at value 0.5 starts
    // at 0.4 and ends at 0.6.
    const float start = value() * (1.0f - m_size);
    reverse() ? AnchorAlong(*handle, axis(), 1.0f - start - m_size, 1.0f - start)
              : AnchorAlong(*handle, axis(), start, start + m_size);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    // Cleared on each drag; a zero offset centres the handle on the pointer.
    m_offset = Vector2::zero();
    const RectTransform* handle = m_handleRect.Get();
    if (handle == nullptr || handle->parentRect() == nullptr) {
        return;
    }
    // Hold the handle where it was taken, so it does not jump to centre on the pointer.
    if (RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.position,
                                                           EventCameraOf(*this))) {
        // Measured from the press position, so movement between the press and the start of the
        // drag still counts.
        if (auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(
                *handle, eventData.pressPosition, EventCameraOf(*this))) {
            m_offset = *local - handle->rect().center();
        }
    }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    const RectTransform* handle = m_handleRect.Get();
    if (eventData.button != PointerEventData::InputButton::Left || !IsActive() || !IsInteractable() ||
        handle == nullptr || handle->parentRect() == nullptr) {
        return;
    }
    const RectTransform& track = *handle->parentRect();
    const int a = axis();
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(track, eventData.position,
                                                                                EventCameraOf(*this));
    if (!local) {
        return;
    }
    const Rect r = track.rect();
    const float free = r.size()[a] * (1.0f - m_size);
    // A handle as long as the track cannot move, and the division below needs a free length.
    if (free <= 0.0f) {
        return;
    }
    // Where the handle's lower edge goes, as a part of the free length.
    const float handleLength = r.size()[a] * m_size;
    // Half the handle is taken off because the offset is measured from its centre. On a track of
    // 200 with size 0.2, a pointer 120 from the minimum gives a corner of 120 - 20 = 100, and 100
    // / 160 = 0.625, or 0.375 when reversed.
    const float corner = (*local - m_offset)[a] - r.min()[a] - handleLength * 0.5f;
    const float at = Mathf::Clamp01(corner / free);
    SetValue(reverse() ? 1.0f - at : at);
}

}  // namespace kestrow::engine::ui
