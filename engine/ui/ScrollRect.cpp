/*
 * Scrolls a content rect inside a view rect by drag, wheel, scrollbar or code. Most paths refresh
 * the two cached bounds with UpdateBounds, ask CalculateOffset how far the content overshoots,
 * then move it through SetContentAnchoredPosition. LateUpdate runs the motion that goes on between
 * inputs, inertia and the elastic return, and is where scrollbars and listeners learn that
 * something moved. The bounds are shared state in the view's space, so they must be refreshed
 * after the content moves and before they are read.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace kestrow::engine::ui {

ScrollRect::~ScrollRect() {
    // The listeners capture this, so they must leave scrollbars that outlive the scroll rect.
    // Passing null also skips the bounds update.
    SetHorizontalScrollbar(nullptr);
    SetVerticalScrollbar(nullptr);
}

RectTransform& ScrollRect::viewRect() const {
    if (RectTransform* v = m_viewport.Get()) {
        return *v;
    }
    RectTransform* own = RectTransformOf(gameObject());
    return own != nullptr ? *own : gameObject().AddComponent<RectTransform>();
}

Camera* ScrollRect::eventCamera() const {
    Canvas* canvas = Canvas::GetNearest(gameObject());
    // A null result makes the point conversions treat the screen as an overlay.
    return canvas != nullptr ? canvas->eventCamera() : nullptr;
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
    // The old listener has to go before its token is overwritten, or the old bar would keep
    // driving this content.
    if (Scrollbar* old = m_horizontalScrollbar.Get()) {
        old->onValueChanged().RemoveListener(m_horizontalToken);
    }
    m_horizontalScrollbar = s;
    m_horizontalToken =
        s != nullptr ? s->onValueChanged().AddListener([this](float v) { SetNormalizedPosition(v, 0); }) : 0;
    if (s != nullptr && m_content.Get() != nullptr) {
        UpdateBounds();
        UpdateScrollbars();
    }
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
    if (Scrollbar* old = m_verticalScrollbar.Get()) {
        old->onValueChanged().RemoveListener(m_verticalToken);
    }
    // Mirrors the horizontal setter with its own token and axis 1.
    m_verticalScrollbar = s;
    m_verticalToken =
        s != nullptr ? s->onValueChanged().AddListener([this](float v) { SetNormalizedPosition(v, 1); }) : 0;
    if (s != nullptr && m_content.Get() != nullptr) {
        UpdateBounds();
        UpdateScrollbars();
    }
}

// The content's rect corners in the view's space; content smaller than the view is widened about
// its pivot to the view's size, so it counts as filling it.
void ScrollRect::UpdateBounds() const {
    const RectTransform& view = viewRect();
    const Rect vr = view.rect();
    m_viewBounds = {vr.min(), vr.max()};
    const RectTransform* content = m_content.Get();
    if (content == nullptr) {
        m_contentBounds = {};
        return;
    }
    const auto corners = content->GetWorldCorners();
    Vector2 min(Mathf::Infinity, Mathf::Infinity);
    Vector2 max(Mathf::NegativeInfinity, Mathf::NegativeInfinity);
    for (const Vector3& c : corners) {
        const Vector3 p = view.transform().InverseTransformPoint(c);
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    const Vector2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // With a view 300 high, content 100 high and pivot y 1, the excess of 200 all goes below
        // the content, so content pivoted at its top counts as resting at the top of the view.
        const float excess = m_viewBounds.size()[axis] - (max[axis] - min[axis]);
        if (excess > 0.0f) {
            min[axis] -= excess * pivot[axis];
            max[axis] += excess * (1.0f - pivot[axis]);
        }
    }
    m_contentBounds = {min, max};
}

// How far the content must move back so that, moved by `delta`, it leaves no gap at an edge.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) {
        return offset;
    }
    // UpdateBounds makes the content at least as large as the view, so a gap can open on one side
    // at a time. For a view of 0..300 and content of 0..500, a delta of 40 leaves a gap of 40 at
    // the low edge and gives offset -40.
    const Vector2 min = m_contentBounds.min + delta;
    const Vector2 max = m_contentBounds.max + delta;
    if (horizontal) {
        if (min.x > m_viewBounds.min.x) {
            offset.x = m_viewBounds.min.x - min.x;
        } else if (max.x < m_viewBounds.max.x) {
            offset.x = m_viewBounds.max.x - max.x;
        }
    }
    if (vertical) {
        if (max.y < m_viewBounds.max.y) {
            offset.y = m_viewBounds.max.y - max.y;
        } else if (min.y > m_viewBounds.min.y) {
            offset.y = m_viewBounds.min.y - min.y;
        }
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    // Resistance grows with the stretch, and the result stays below the view size: in a 300 view,
    // a stretch of 100 yields about 46. The sign follows the stretch.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

float ScrollRect::NormalizedOn(int axis) const {
    UpdateBounds();
    const float contentSize = m_contentBounds.size()[axis];
    const float viewSize = m_viewBounds.size()[axis];
    // Content that fits has nothing to scroll, and dividing by the difference would blow up; the
    // answer is then one end or the other.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize)) {
        return m_viewBounds.min[axis] > m_contentBounds.min[axis] ? 1.0f : 0.0f;
    }
    // 0 means the left or bottom edges meet, 1 the right or top ones. With content 500, view 300
    // and the content's low edge 50 below the view's, this is 50 / 200 = 0.25. Overshoot gives
    // values outside 0..1.
    return (m_viewBounds.min[axis] - m_contentBounds.min[axis]) / (contentSize - viewSize);
}

float ScrollRect::horizontalNormalizedPosition() const {
    return NormalizedOn(0);
}
float ScrollRect::verticalNormalizedPosition() const {
    return NormalizedOn(1);
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = m_content.Get();
    if (content == nullptr) {
        return;
    }
    UpdateBounds();
    const float hidden = m_contentBounds.size()[axis] - m_viewBounds.size()[axis];
    // The inverse of NormalizedOn: 0.25 with 200 hidden wants the content's low edge 50 below the
    // view's.
    const float wantedMin = m_viewBounds.min[axis] - value * hidden;
    Vector3 local = content->transform().localPosition();
    const float moved = local[axis] + wantedMin - m_contentBounds.min[axis];
    // Tiny differences are ignored, so rounding neither nudges the content nor kills its velocity.
    // A real move stops the glide on this axis, which would otherwise carry the content away from
    // the requested place.
    if (std::fabs(local[axis] - moved) > 0.01f) {
        local[axis] = moved;
        content->transform().SetLocalPosition(local);
        m_velocity[axis] = 0.0f;
        UpdateBounds();
    }
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = m_content.Get();
    if (content == nullptr) {
        return;
    }
    const Vector2 current = content->anchoredPosition();
    // A locked axis keeps its current value, so callers can compute both axes freely.
    if (!horizontal) {
        position.x = current.x;
    }
    if (!vertical) {
        position.y = current.y;
    }
    if (position != current) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) {
        // Pressing catches content that is still gliding.
        m_velocity = Vector2::zero();
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* content = m_content.Get();
    if (eventData.button != PointerEventData::InputButton::Left || !IsActive() || content == nullptr) {
        return;
    }
    UpdateBounds();
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(
        viewRect(), eventData.position, eventCamera());
    // The pointer and content positions are stored as a pair; OnDrag measures from both.
    m_pointerStartLocal = local.value_or(Vector2::zero());
    m_contentStartPosition = content->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* content = m_content.Get();
    if (!m_dragging || eventData.button != PointerEventData::InputButton::Left || !IsActive() ||
        content == nullptr) {
        return;
    }
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(
        viewRect(), eventData.position, eventCamera());
    if (!local) {
        return;
    }
    UpdateBounds();
    // Measured from the drag's start instead of the last event, so rounding and clamping do not
    // pile up and the content meets the pointer again when it returns.
    Vector2 position = m_contentStartPosition + (*local - m_pointerStartLocal);
    // The bounds describe where the content is now, so the delta is the target minus the current
    // position.
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.0f) {
                // The offset has just put the content on the edge; subtracting the damped offset
                // lets part of the stretch back. In a 300 view, dragging 40 too far gives offset
                // -40 and leaves the content about 20.5 past the edge.
                position[axis] -= RubberDelta(offset[axis], m_viewBounds.size()[axis]);
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) {
        // The velocity is kept, so LateUpdate can carry on the throw.
        m_dragging = false;
    }
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    RectTransform* content = m_content.Get();
    if (!IsActive() || content == nullptr) {
        return;
    }
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    // Wheel up moves the content down, so the view goes towards the top.
    delta.y *= -1.0f;
    if (vertical && !horizontal) {
        // A one-axis scroller takes the stronger wheel axis: with vertical only, a raw delta of
        // (3, 1) becomes (0, 3).
        if (std::fabs(delta.x) > std::fabs(delta.y)) {
            delta.y = delta.x;
        }
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) {
            delta.x = delta.y;
        }
        delta.y = 0.0f;
    }
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Only clamped content is stopped here; elastic content may overshoot and is pulled back by
    // LateUpdate.
    if (movementType == MovementType::Clamped) {
        position += CalculateOffset(position - content->anchoredPosition());
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEnable() {
    // Makes the next LateUpdate record a fresh baseline without calling listeners.
    m_hasPrev = false;
}

void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = Vector2::zero();
}

void ScrollRect::LateUpdate() {
    RectTransform* content = m_content.Get();
    if (content == nullptr) {
        return;
    }
    UpdateBounds();
    // Unscaled time keeps scrolling alive while the game's time scale is zero.
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2::zero());
    // While dragging, OnDrag alone decides the position.
    if (!m_dragging && dt > 0.0f && (offset != Vector2::zero() || m_velocity != Vector2::zero())) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // The spring takes precedence over inertia on an overshot axis; SmoothDamp carries its
            // speed from frame to frame through m_velocity.
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = m_velocity[axis];
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                                   elasticity, Mathf::Infinity, dt);
                if (std::fabs(speed) < 1.0f) {
                    speed = 0.0f;
                }
                m_velocity[axis] = speed;
            } else if (inertia) {
                // The rate is the fraction of velocity left after one second, and the power makes
                // that hold at any frame rate: at rate 0.25, half a second halves 1000 to 500.
                // Speeds below 1 are cut to zero, since decay alone would not get there.
                m_velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(m_velocity[axis]) < 1.0f) {
                    m_velocity[axis] = 0.0f;
                }
                position[axis] += m_velocity[axis] * dt;
            } else {
                m_velocity[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Trims a glide that would run past an edge.
            position += CalculateOffset(position - content->anchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && inertia && dt > 0.0f) {
        // Uses the position recorded by the previous LateUpdate, so this must come before
        // m_prevPosition is refreshed below. The blend smooths jitter: a 0.02 s frame takes one
        // fifth of the new speed.
        const Vector2 now = (content->anchoredPosition() - m_prevPosition) / dt;
        m_velocity = Vector2::Lerp(m_velocity, now, dt * 10.0f);
    }
    const Vector2 position = content->anchoredPosition();
    if (!m_hasPrev || !(m_viewBounds == m_prevViewBounds) || !(m_contentBounds == m_prevContentBounds) ||
        position != m_prevPosition) {
        // Read before m_hasPrev is set, so the first pass after enabling stays silent. Listeners
        // are called last, when the record and the scrollbars are already up to date.
        const bool report = m_hasPrev;
        m_prevViewBounds = m_viewBounds;
        m_prevContentBounds = m_contentBounds;
        m_prevPosition = position;
        m_hasPrev = true;
        UpdateScrollbars();
        if (report) {
            m_onValueChanged.Invoke(normalizedPosition());
        }
    }
}

void ScrollRect::UpdateScrollbars() {
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = axis == 0 ? m_horizontalScrollbar.Get() : m_verticalScrollbar.Get();
        if (bar == nullptr) {
            continue;
        }
        const float contentSize = m_contentBounds.size()[axis];
        // The handle shows the visible share, 0.6 for a 300 view over 500 of content; empty
        // content fills the bar.
        bar->SetSize(contentSize > 0.0f ? Mathf::Clamp01(m_viewBounds.size()[axis] / contentSize) : 1.0f);
        // Notifying would call back into SetNormalizedPosition, which could move the content and
        // clear its velocity.
        bar->SetValueWithoutNotify(NormalizedOn(axis));
    }
}

}  // namespace kestrow::engine::ui
