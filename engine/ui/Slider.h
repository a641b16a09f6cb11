#pragma once
// Slider and scrollbar: a value shown by anchoring a fill rect and a handle rect inside their
// parents' rects along the direction, and set by pressing or dragging on the control.

#include "engine/ui/Selectable.h"

namespace kestrow::engine::ui {

class Slider : public Cloneable<Slider, Selectable>,
               public IDragHandler,
               public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Slider() = default;

    Direction direction() const { return m_direction; }
    void SetDirection(Direction d);
    float minValue() const { return m_minValue; }
    void SetMinValue(float v);
    float maxValue() const { return m_maxValue; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool v);
    // Clamped to min..max (rounded with whole numbers); a change is reported.
    float value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    RectTransform* fillRect() const { return m_fillRect.Get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const { return m_handleRect.Get(); }
    void SetHandleRect(RectTransform* r);
    UIEvent<float>& onValueChanged() { return m_onValueChanged; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override {
        eventData.useDragThreshold = false;
    }

protected:
    void OnEnable() override;
    void OnRectTransformDimensionsChange() override { UpdateVisuals(); }

private:
    void Set(float v, bool sendCallback);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int axis() const {
        return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1;
    }
    bool reverse() const {
        return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
    }

    Direction m_direction = Direction::LeftToRight;
    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
    Handle<RectTransform> m_fillRect;
    Handle<RectTransform> m_handleRect;
    UIEvent<float> m_onValueChanged;
};

// A handle of `size` (a fraction of the track) at `value` (0 at the start of the direction, 1 at
// its end); with steps, the value snaps to numberOfSteps - 1 intervals.
class Scrollbar : public Cloneable<Scrollbar, Selectable>,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Scrollbar() = default;

    Direction direction() const { return m_direction; }
    void SetDirection(Direction d);
    float value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return m_size; }
    void SetSize(float v);
    int numberOfSteps() const { return m_numberOfSteps; }
    void SetNumberOfSteps(int n);
    RectTransform* handleRect() const { return m_handleRect.Get(); }
    void SetHandleRect(RectTransform* r);
    UIEvent<float>& onValueChanged() { return m_onValueChanged; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override {
        eventData.useDragThreshold = false;
    }

protected:
    void OnEnable() override;
    void OnRectTransformDimensionsChange() override { UpdateVisuals(); }

private:
    void Set(float v, bool sendCallback);
    void UpdateVisuals();
    int axis() const {
        return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1;
    }
    bool reverse() const {
        return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
    }

    Direction m_direction = Direction::LeftToRight;
    float m_value = 0.0f;
    float m_size = 0.2f;
    int m_numberOfSteps = 0;
    Handle<RectTransform> m_handleRect;
    // Where in the handle the drag took hold, in the track's space.
    Vector2 m_offset;
    UIEvent<float> m_onValueChanged;
};

}  // namespace kestrow::engine::ui
