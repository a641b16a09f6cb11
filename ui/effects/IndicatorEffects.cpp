/*
 * Runs attention effects from per-frame updates: three work through tweens, and one places a
 * marker by hand. The floating text starts a run when its condition object is active and ends it
 * by switching that object off, which keeps the next frame from starting another. The fill marker
 * compares the fill with that of the previous frame and runs a show countdown, then a hide
 * countdown. The shake and the breathing group restart on interval timers that are loaded in
 * Start.
 */
#include "ui/effects/IndicatorEffects.h"

#include <algorithm>
#include <cmath>

#include "app/ui/UIColors.h"
#include "app/ui/UIShowQueue.h"
#include "engine/Time.h"
#include "engine/ui/UiTweens.h"

namespace kestrow::ui {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
namespace tween = engine::tween;

// --- UITweenFloatOut

void UITweenFloatOut::Awake() {
    text = GetComponent<engine::ui::Text>();
    rectTransform = GetComponent<engine::ui::RectTransform>();
    if (engine::ui::RectTransform* rect = rectTransform.Get()) {
        const Vector2 p = rect->anchoredPosition();
        // Taken once, so a finished run returns the text to where it stood on Awake, with z at 0.
        originPos = {p.x, p.y, 0.0f};
    }
    if (engine::ui::Text* t = text.Get()) {
        const Color c = t->color();
        // Both ends of the fade keep the text's own red, green and blue and differ only in alpha.
        alpha1Color = {c.r, c.g, c.b, 1.0f};
        alpha2Color = {c.r, c.g, c.b, 0.0f};
    }
}

void UITweenFloatOut::Update() {
    if (engine::GameObject* condition = conditionObj.Get(); condition != nullptr && condition->activeSelf()) {
        ShowTextFloatOut();
    }
}

// Queues one run: rise with fade in, pause, rise with fade out, pause, then OnCompleteTween. With
// the default distances and a start height of 100, the text fades in at 100 and climbs to 120 as
// it fades out; with isDefaultTimes set it climbs to 110. Update calls this on every frame the
// condition is active, so a call during a run must do nothing.
void UITweenFloatOut::ShowTextFloatOut() {
    KESTROW_PATCHABLE(UITweenFloatOut, ShowTextFloatOut);
    engine::ui::Text* t = text.Get();
    if (isLoop || t == nullptr) {
        return;
    }
    isLoop = true;
    t->gameObject().SetActive(true);
    // Must be read before the next line makes the text transparent, since OnCompleteTween restores
    // this colour.
    originColor = t->color();
    t->SetColor(alpha2Color);
    sequence.Kill();
    sequence = tween::NewSequence();
    if (isDefaultTimes) {
        firstFloating = 0.0f;
        secondFloating = 10.0f;
    }
    engine::Handle<engine::Transform> moved(&t->transform());
    // Both rises aim at heights counted from this one reading, not from wherever the first rise
    // ended.
    const float y0 = t->transform().position().y;
    // The tween works through a handle, so a step after the transform is gone reads 0 and writes
    // nothing.
    auto riseTo = [moved](float y, float seconds) {
        return tween::To([moved] { return moved ? moved->position().y : 0.0f; },
                         [moved](float value) {
                             if (engine::Transform* tr = moved.Get()) {
                                 Vector3 p = tr->position();
                                 p.y = value;
                                 tr->SetPosition(p);
                             }
                         },
                         y, seconds);
    };
    sequence.Append(riseTo(y0 + firstFloating, duration)).Join(tween::ColorTo(*t, alpha1Color, 1.0f));
    sequence.AppendInterval(delay);
    sequence.Append(riseTo(y0 + firstFloating + secondFloating, duration))
        .Join(tween::ColorTo(*t, alpha2Color, 1.0f));
    sequence.AppendInterval(delay);
    engine::Handle<UITweenFloatOut> self(this);
    sequence.AppendCallback([self] {
        if (UITweenFloatOut* me = self.Get()) {
            me->OnCompleteTween();
        }
    });
}

// Puts the position and colour back, then allows another run. Clearing isLoop goes together with
// switching the condition off: were the condition still active, the next Update would start over.
void UITweenFloatOut::OnCompleteTween() {
    KESTROW_PATCHABLE(UITweenFloatOut, OnCompleteTween);
    if (engine::ui::RectTransform* rect = rectTransform.Get()) {
        rect->SetAnchoredPosition3D(originPos);
    }
    engine::ui::Text* t = text.Get();
    if (t != nullptr) {
        t->SetColor(originColor);
    }
    isLoop = false;
    if (engine::GameObject* condition = conditionObj.Get()) {
        condition->SetActive(false);
    }
    if (t != nullptr) {
        t->gameObject().SetActive(isShowTextWhenCompelete);
    }
}

// --- UITopFillEffect

bool UITopFillEffect::Usable() const {
    return (fillSlider || fillImage) && (topIcon || topTranform);
}

// The slider wins over the image when both are set. Update uses the result as a fraction of the
// bar's length, so the placement assumes a slider that runs from 0 to 1.
float UITopFillEffect::Fill() const {
    if (const SimpleSlider* slider = fillSlider.Get()) {
        return slider->value();
    }
    if (const Image* image = fillImage.Get()) {
        return image->fillAmount();
    }
    return 0.0f;
}

Vector2 UITopFillEffect::Size() const {
    if (const SimpleSlider* slider = fillSlider.Get()) {
        if (const auto* rect = slider->GetComponent<engine::ui::RectTransform>()) {
            return rect->sizeDelta();
        }
    }
    if (const Image* image = fillImage.Get()) {
        return image->rectTransform().sizeDelta();
    }
    return {};
}

// A scale of zero is the mark of a hidden marker. Zero hides and any other value shows; testing
// the current scale first limits the show and hide calls to the frames where visibility changes.
void UITopFillEffect::SetLerp(float lerp) {
    Image* icon = topIcon.Get();
    engine::ui::RectTransform* marker = topTranform.Get();
    if (lerp != 0.0f) {
        if (icon != nullptr && icon->transform().localScale() == Vector3::zero()) {
            app::UIShowQueue::ShowTransform(icon->transform());
            app::UIColors::SetAlpha(*icon, lerp);
        }
        if (marker != nullptr && marker->transform().localScale() == Vector3::zero()) {
            app::UIShowQueue::ShowTransform(marker->transform());
        }
        return;
    }
    if (icon != nullptr && icon->transform().localScale() != Vector3::zero()) {
        app::UIShowQueue::HideTransform(icon->transform());
    }
    if (marker != nullptr && marker->transform().localScale() != Vector3::zero()) {
        app::UIShowQueue::HideTransform(marker->transform());
    }
}

void UITopFillEffect::OnEnable() {
    if (!Usable()) {
        return;
    }
    SetLerp(0.0f);
    // Starting from the present fill keeps a change made while disabled from counting as a rise.
    m_lastFill = Fill();
    m_showTopCd = 0.0f;
    m_hideCd = 0.0f;
}

void UITopFillEffect::Update() {
    if (!Usable()) {
        return;
    }
    if (keepShow) {
        // Refilled before the countdown below, so the marker stays up while keepShow is set and,
        // with a still fill, lingers for up to a second after it is cleared.
        m_showTopCd = 1.0f;
    }
    float fill = Fill();
    // The step is measured per frame: with showStep at 0.01, a jump from 0.50 to 0.52 shows the
    // marker, while a crawl of 0.005 a frame does not.
    const bool rose = fill - m_lastFill > showStep;
    const bool fell = subTriggerEffect && m_lastFill - fill > showStep;
    if (rose || fell) {
        m_showTopCd = showTopDuration;
        // Loaded now, but it runs down only once the show time is used up.
        m_hideCd = hideDuration;
    }
    const float dt = engine::Time::deltaTime();
    m_showTopCd = std::max(0.0f, m_showTopCd - dt);
    if (m_showTopCd > 0.0f) {
        SetLerp(1.0f);
        float f = fill;
        if (const SimpleSlider* slider = fillSlider.Get()) {
            f = std::max(f, slider->minValue);
        }
        const Vector2 size = Size();
        Vector2 at;
        if (fillMethod == FillMethod::Horizontal) {
            // Counted from the bar's middle: a width of 200 and a fill of 0.75 give 50, and an
            // edgeOffset of 8 adds 6 more.
            at.x = (f - 0.5f) * size.x + (useEdgeOffset ? f * edgeOffset : 0.0f);
        } else if (fillMethod == FillMethod::Vertical) {
            at.y = (f - 0.5f) * size.y + (useEdgeOffset ? f * edgeOffset : 0.0f);
        }
        at = at + posOffset;
        if (setPos) {
            if (Image* icon = topIcon.Get()) {
                icon->rectTransform().SetAnchoredPosition(at);
            }
            if (engine::ui::RectTransform* marker = topTranform.Get()) {
                marker->SetAnchoredPosition(at);
            }
        }
    } else if (m_hideCd > 0.0f) {
        m_hideCd = std::max(0.0f, m_hideCd - dt);
        // The test covers a hideDuration set to zero while a countdown is still running, which
        // would otherwise divide by zero.
        SetLerp(hideDuration > 0.0f ? m_hideCd / hideDuration : 0.0f);
    } else {
        SetLerp(0.0f);
    }
    m_lastFill = fill;
}

// --- UITweenShake

void UITweenShake::Awake() {
    rectTransform = GetComponent<engine::ui::RectTransform>();
}

void UITweenShake::Start() {
    m_interval = triggerInterval;
}

void UITweenShake::Update() {
    // Keeps counting below zero while useInterval is off, so once the time has run out, switching
    // it on triggers at the next Update.
    m_interval -= engine::Time::deltaTime();
    if (m_interval > 0.0f || !useInterval) {
        return;
    }
    m_interval = triggerInterval;
    // The old shake goes first, or a looping one would run on beside the new one. If a condition
    // then refuses, the element rests until the next interval.
    StopTrigger();
    PlayTrigger();
}

// Starts a shake only if each condition object exists and is active; an empty list lets it
// through. The strength is shakeRotation times shakeRatio, so the defaults give (0, -30, 0).
void UITweenShake::PlayTrigger() {
    KESTROW_PATCHABLE(UITweenShake, PlayTrigger);
    engine::ui::RectTransform* rect = rectTransform.Get();
    if (rect == nullptr) {
        return;
    }
    for (const auto& condition : conditionObjs) {
        if (!condition || !condition->activeSelf()) {
            return;
        }
    }
    tween::ShakeOptions options;
    options.vibrato = 10;
    options.randomness = 90.0f;
    options.fadeOut = true;
    tween::Tween shake =
        tween::ShakeRotation(rect->transform(), duration, shakeRotation * shakeRatio, options);
    if (!onEnableTrigger) {
        // Repeats until StopTrigger ends it, which Update also calls at each interval.
        shake.SetLoops(-1, tween::LoopType::Incremental);
    }
}

void UITweenShake::StopTrigger() {
    KESTROW_PATCHABLE(UITweenShake, StopTrigger);
    if (engine::ui::RectTransform* rect = rectTransform.Get()) {
        // Back to where the shake began, without completing.
        tween::Rewind(rect->transform());
        tween::Kill(rect->transform());
    }
}

// --- TweenBreath

void TweenBreath::Awake() {
    canvasGroup = GetComponent<engine::ui::CanvasGroup>();
}

void TweenBreath::Start() {
    m_interval = breathInterval;
}

void TweenBreath::BreathIn() {
    KESTROW_PATCHABLE(TweenBreath, BreathIn);
    engine::ui::CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) {
        return;
    }
    m_tween.Kill();
    engine::Handle<TweenBreath> self(this);
    // BreathIn and BreathOut start each other on completion, so the alternation has no end of its
    // own. The handle breaks the chain if the component is gone by then.
    m_tween = tween::Fade(*group, max, duration).OnComplete([self] {
        if (TweenBreath* me = self.Get()) {
            me->BreathOut();
        }
    });
}

void TweenBreath::BreathOut() {
    KESTROW_PATCHABLE(TweenBreath, BreathOut);
    engine::ui::CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) {
        return;
    }
    m_tween.Kill();
    engine::Handle<TweenBreath> self(this);
    m_tween = tween::Fade(*group, min, duration).OnComplete([self] {
        if (TweenBreath* me = self.Get()) {
            me->BreathIn();
        }
    });
}

const tween::Tween& TweenBreath::tween() const {
    KESTROW_PATCHABLE(TweenBreath, tween);
    return m_tween;
}

// Each interval cuts the chain and starts a new fade down. With the defaults, the fade down takes
// 1 second and the rise gets 0.5 seconds before the 1.5 second interval replaces it.
void TweenBreath::Update() {
    m_interval -= engine::Time::deltaTime();
    if (m_interval > 0.0f) {
        return;
    }
    m_interval = breathInterval;
    BreathOut();
}

}  // namespace kestrow::ui
