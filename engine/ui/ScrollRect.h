#pragma once
// A scroll view: the content rect moves inside the viewport by dragging and the wheel.
//   - Movement: unrestricted; elastic (dragging past an edge gives way less and less, and the
//     content springs back in about `elasticity` seconds); clamped (never past an edge).
//   - Inertia: after a drag the content keeps its velocity, multiplied by `decelerationRate` every
//     second, and stops below 1 unit per second. Motion runs in LateUpdate on real time.
//   - Normalized position, per axis 0..1: horizontal 0 shows the content's left edge and 1 its
//     right edge; vertical 0 shows the bottom and 1 the top, so (0, 1) is the start of a list that
//     reads from the upper left. Content no larger than the view reads 0 (1 when it has been
//     pushed past the start edge).
// Positions and bounds are in the viewport's space; content is expected to be a child of the
// viewport.

#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIEvent.h"

namespace kestrow::engine::ui {

class ScrollRect : public Cloneable<ScrollRect, UIBehaviour>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    ScrollRect() = default;
    // Takes its listeners off scrollbars that outlive it.
    ~ScrollRect() override;

    RectTransform* content() const { return m_content.Get(); }
    void SetContent(RectTransform* c) { m_content = c; }
    // The viewport, else the scroll view's own rect.
    RectTransform& viewRect() const;
    RectTransform* viewport() const { return m_viewport.Get(); }
    void SetViewport(RectTransform* v) { m_viewport = v; }
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    Scrollbar* horizontalScrollbar() const { return m_horizontalScrollbar.Get(); }
    void SetHorizontalScrollbar(Scrollbar* s);
    Scrollbar* verticalScrollbar() const { return m_verticalScrollbar.Get(); }
    void SetVerticalScrollbar(Scrollbar* s);

    Vector2 velocity() const { return m_velocity; }
    void SetVelocity(Vector2 v) { m_velocity = v; }
    void StopMovement() { m_velocity = Vector2::zero(); }
    bool dragging() const { return m_dragging; }

    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    // Raised with the normalized position whenever the content or the view moved or resized.
    UIEvent<Vector2>& onValueChanged() { return m_onValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    virtual void SetContentAnchoredPosition(Vector2 position);

private:
    struct Bounds {
        Vector2 min;
        Vector2 max;
        Vector2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    void UpdateBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetNormalizedPosition(float value, int axis);
    float NormalizedOn(int axis) const;
    void UpdateScrollbars();
    Camera* eventCamera() const;
    static float RubberDelta(float overStretching, float viewSize);

    Handle<RectTransform> m_content;
    Handle<RectTransform> m_viewport;
    Handle<Scrollbar> m_horizontalScrollbar;
    Handle<Scrollbar> m_verticalScrollbar;
    int m_horizontalToken = 0;
    int m_verticalToken = 0;
    UIEvent<Vector2> m_onValueChanged;
    Vector2 m_velocity;
    bool m_dragging = false;
    Vector2 m_pointerStartLocal;
    Vector2 m_contentStartPosition;
    mutable Bounds m_viewBounds;
    mutable Bounds m_contentBounds;
    Bounds m_prevViewBounds;
    Bounds m_prevContentBounds;
    Vector2 m_prevPosition;
    bool m_hasPrev = false;
};

}  // namespace kestrow::engine::ui
