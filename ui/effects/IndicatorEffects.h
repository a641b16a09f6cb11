/*
 * Declares four separate effects that share no state and reach their targets through handles
 * tested before use. Three of them collect their own element's components on Awake, while
 * condition objects, fill sources and markers come in through public fields. From then on Update
 * drives each effect, and the public methods let other code start one directly.
 */
#pragma once
// Components that draw the eye: a text that floats up and fades in and out while a condition
// object is active, a marker at the moving edge of a fill bar, a periodic rotation shake and a
// breathing canvas group.

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"
#include "ui/Controls.h"
#include "ui/UIImage.h"

namespace kestrow::ui {

class UITweenFloatOut : public engine::Cloneable<UITweenFloatOut> {
public:
    UITweenFloatOut() { KESTROW_PATCHABLE_CONSTRUCTOR(UITweenFloatOut); }

    // Height gained during the fade in; secondFloating is added on top of it for the fade out.
    float firstFloating = 0.0f;
    float secondFloating = 20.0f;
    float duration = 0.5f;
    float delay = 0.5f;
    bool isShowTextWhenCompelete = true;
    // When set, each run overwrites the two distances with 0 and 10.
    bool isDefaultTimes = false;
    // True from the start of a run until OnCompleteTween; it guards against overlap and does not
    // ask for repeats.
    bool isLoop{false};
    // Being active starts a run, and the end of the run switches it off. With none set, only
    // direct calls to ShowTextFloatOut start one.
    engine::Handle<engine::GameObject> conditionObj;

    void ShowTextFloatOut();
    void OnCompleteTween();

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Handle<engine::ui::RectTransform> rectTransform;
    engine::Handle<engine::ui::Text> text;
    engine::Color originColor;
    engine::Vector3 originPos;
    engine::tween::Sequence sequence;
    engine::Color alpha1Color;
    engine::Color alpha2Color;
};

// Shows topIcon, topTranform or both at the bar's edge after a noticeable change of fill, then
// hides them when the fill rests. It needs a fill source and a marker, and does nothing without
// both.
class UITopFillEffect : public engine::Cloneable<UITopFillEffect> {
public:
    enum class FillMethod { Horizontal = 0, Vertical = 1 };

    UITopFillEffect() { KESTROW_PATCHABLE_CONSTRUCTOR(UITopFillEffect); }

    engine::Handle<Image> fillImage;
    engine::Handle<SimpleSlider> fillSlider;
    engine::Handle<Image> topIcon;
    engine::Handle<engine::ui::RectTransform> topTranform;
    float showTopDuration = 0.5f;
    float hideDuration = 0.1f;
    engine::Vector2 posOffset;
    float showStep = 0.01f;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool setPos = true;
    // Lets a falling fill show the marker too; otherwise only a rise does.
    bool subTriggerEffect = false;
    bool keepShow = false;
    bool useEdgeOffset = false;
    // Multiplied by the fill, so it adds nothing at 0 and its full amount at 1.
    float edgeOffset = 0.0f;

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool Usable() const;
    float Fill() const;
    engine::Vector2 Size() const;
    void SetLerp(float lerp);

    float m_lastFill = 0.0f;
    float m_showTopCd = 0.0f;
    float m_hideCd = 0.0f;
};

// With useInterval on, restarts a rotation shake every triggerInterval seconds; with it off,
// shakes come only from calls to PlayTrigger.
class UITweenShake : public engine::Cloneable<UITweenShake> {
public:
    UITweenShake() { KESTROW_PATCHABLE_CONSTRUCTOR(UITweenShake); }

    bool useInterval = true;
    bool onEnableTrigger = true;
    std::vector<engine::Handle<engine::GameObject>> conditionObjs;
    float duration = 0.5f;
    engine::Vector3 shakeRotation{0.0f, -1.0f, 0.0f};
    float shakeRatio = 30.0f;
    float triggerInterval = 1.0f;

    void PlayTrigger();
    void StopTrigger();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Handle<engine::ui::RectTransform> rectTransform;
    float m_interval = 0.0f;
};

class TweenBreath : public engine::Cloneable<TweenBreath> {
public:
    TweenBreath() { KESTROW_PATCHABLE_CONSTRUCTOR(TweenBreath); }

    float max = 1.0f;
    float min = 0.0f;
    float duration = 1.0f;
    // Time from one forced fade down to the next, counted apart from duration. A value below twice
    // the duration cuts the rise short.
    float breathInterval = 1.5f;

    // Each starts the alternating fade (up, or down) and stops the chain started before it.
    void BreathIn();
    void BreathOut();
    const engine::tween::Tween& tween() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Handle<engine::ui::CanvasGroup> canvasGroup;
    float m_interval{0.0f};
    engine::tween::Tween m_tween;
};

}  // namespace kestrow::ui
