#pragma once
// An entrance played by a group's children each time the group is enabled: every child fades,
// scales or slides in after a delay taken from its position, so the children appear as a wave.

#include <cstdint>

#include "app/ui/TweenerMethod.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace kestrow::ui {

enum class FlappyType : std::int32_t { None = 0, Fade = 1, Scale = 2, PositionX = 3, PositionY = 4 };

class FlappyItem : public engine::Cloneable<FlappyItem> {
public:
    FlappyItem();

    bool delayInactive() const;
    void SetDelayInactive(bool value);
    bool reactive() const;
    void SetReactive(bool value);

    // The motion begins after `delay` seconds (at once when negative) and takes `duration`.
    void SetData(FlappyType flappyType, float duration, float delay, float posFrom, float posTo,
                 engine::tween::Ease ease);
    void DelayShow(bool isShow);
    void ReActive();

private:
    void OnMotionBegins();

    engine::Handle<engine::ui::CanvasGroup> m_canvasGroup;
    engine::Handle<engine::ui::RectTransform> m_rectTransform;
    bool m_delayInactive{false};
    bool m_reactive{false};
};

class FlappyGroup : public engine::Cloneable<FlappyGroup> {
public:
    FlappyGroup();

    float factorX = 0.1f;
    bool factorXReverse = false;
    float factorY = 0.1f;
    // Higher rows start earlier.
    bool factorYReverse = true;
    float duration = 0.1f;
    FlappyType flappyType = FlappyType::Fade;
    app::TweenerMethod flappyEase = app::TweenerMethod::Linear;
    engine::tween::Ease itemEase = engine::tween::Ease::OutQuad;
    engine::Vector2 offset;
    float positionFrom = 0.0f;
    float positionTo = 0.0f;
    float pixelPerUnit = 500.0f;
    bool includeInacitve = false;
    int waitForFrames = 2;
    float delay = 0.0f;
    bool delayHideAll = false;
    bool itemDelayHide = false;
    bool itemReactive = false;

    void HideAll();
    void ShowAll();
    void DelayShowAll(bool isShow);
    // The delay of a child at `anchoredPosition` (before the curve).
    float RawDelay(engine::Vector2 anchoredPosition) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    enum class Phase { Idle, Delay, Frame, FrameEnds };
    void StartChildren();

    engine::Handle<engine::ui::CanvasGroup> m_canvasGroup;
    engine::Handle<engine::ui::RectTransform> m_rectTransform;
    Phase m_phase{Phase::Idle};
    float m_waitSeconds{0.0f};
    int m_waitFrameEnds{0};
};

}  // namespace kestrow::ui
