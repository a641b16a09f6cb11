#pragma once
// Small animated widgets: a segmented progress bar filled toward a target value, a number rolled
// from an old to a new value, an element gliding to a new local position, and a 3D display
// object raised and faded in through its material.

#include <deque>
#include <functional>
#include <vector>

#include "app/text/GameText.h"
#include "app/ui/TweenerMethod.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/rendering/Renderer.h"
#include "engine/tween/Tween.h"
#include "ui/Controls.h"
#include "ui/Tweener.h"

namespace kestrow::ui {

class AnimateProgressBar : public engine::Cloneable<AnimateProgressBar, Slider> {
public:
    AnimateProgressBar();

    float animLength = 2.0f;
    // Ascending thresholds closing the bar's segments.
    std::vector<int> valueStep;
    std::function<void(int)> onUpdate;

    int startValue() const;
    void SetStartValue(int value);
    int targetValue() const;
    void SetTargetValue(int value);
    float currentValue() const;
    int currentIndex() const;
    void ResetProgress();

protected:
    void Update() override;

private:
    int m_startValue = 0;
    float m_currentValue{0.0f};
    int m_targetValue = 100;
    float animInterval{0.1f};
    int m_currentIndex{0};
};

class JumpingText : public engine::Cloneable<JumpingText> {
public:
    JumpingText();

    float duration = 2.0f;

    // Rolls from `oldScore` to `newScore`; a roll asked for while one runs waits behind it.
    void SetText(float oldScore, float newScore);
    float delta() const;
    void SetDelta(float value);
    // Shows the value rounded down to a whole number.
    void SetValue(float value);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartNextRoll();

    // The targets of the rolls waiting behind the running one.
    std::deque<float> sequence;
    engine::tween::Tween m_roll;
    float m_oldScore{0.0f};
    float m_newScore{0.0f};
    float m_delta{0.0f};
    engine::Handle<app::GameText> text;
};

class KWItemMove : public engine::Cloneable<KWItemMove> {
public:
    static constexpr float moveUpDuration = 1.0f;

    KWItemMove();

    engine::Handle<engine::Transform> cachedTransform;

    // Repeated moves add up from the previous target.
    void Move(engine::Vector2 offset);
    void MoveTo(engine::Vector2 pos);
    engine::Vector2 targetPos() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    engine::Vector2 LocalPosition() const;
    void Glide();

    engine::Vector2 m_targetPos;
    engine::Vector2 m_lastPos;
    float m_moveUpDuration{0.0f};
};

class ItemDisplayAniamtion : public engine::Cloneable<ItemDisplayAniamtion> {
public:
    static constexpr std::string_view kAlphaProperty = "_Alpha";

    ItemDisplayAniamtion();

    float positionAnimationDelay = 0.0f;
    float positionAnimationDuration = 1.0f;
    float startCoordinateY = 0.0f;
    float endCoordinateY = 0.0f;
    app::TweenerMethod positionTweenerMethod = app::TweenerMethod::Linear;
    float alphaAnimationDelay = 0.0f;
    float alphaAnimationDuration = 1.0f;
    float startAlpha = 0.0f;
    float endAlpha = 1.0f;
    app::TweenerMethod alphaTweenerMethod = app::TweenerMethod::Linear;

    void BeginCoordinateYTweening();
    void BeginAlphaTweening();
    void OnCoordinateYFinished();
    void OnAlphaFinished();

protected:
    void Start() override;
    void Update() override;

private:
    Tweener m_coordinateYTweener{app::TweenerMethod::Linear, Tweener::Style::Once};
    Tweener m_alphaTweener{app::TweenerMethod::Linear, Tweener::Style::Once};
    bool m_beginAlphaTweening{false};
    bool m_beginCoordinateYTweening{false};
    engine::Handle<engine::rendering::Renderer> m_rendererCache;
    // Seconds until each delayed start; negative once started or when none is due.
    float m_coordinateYStartIn{-1.0f};
    float m_alphaStartIn{-1.0f};
};

}  // namespace kestrow::ui
