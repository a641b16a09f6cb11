#pragma once
// Components that bring an element onto the screen or take it off: a fly-out and fly-in in a
// configured direction, a row of items popped in one after another, slide-ins from an offset on
// every enable, and a linear alpha fade of one graphic or canvas group stepped frame by frame.

#include <vector>

#include "app/ui/UIFaces.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

enum class EaseOutDirection { None = 0, Left = 1, Right = 2, Up = 3, Down = 4, Other = 5 };

class TweenInOut : public engine::Cloneable<TweenInOut> {
public:
    TweenInOut() { KESTROW_PATCHABLE_CONSTRUCTOR(TweenInOut); }

    EaseOutDirection easeOut = EaseOutDirection::None;
    engine::tween::Ease ease = engine::tween::Ease::OutQuad;
    float flyOutDuration = 0.5f;
    float flyingInDelay = 0.5f;
    float flyingOutLeftRatio = 1000.0f;
    float flyingOutRightRatio = 1000.0f;
    float flyingOutUpRatio = 500.0f;
    float flyingOutDownRatio = 500.0f;
    float flyingOutOtherRatio = 500.0f;

    void SetFlyingOut();
    void SetFlyingIn();
    engine::Vector3 originPos() const;
    engine::Vector3 outPos() const;

protected:
    void Awake() override;

private:
    void MoveTo(const engine::Vector3& target);
    // The fly-out target of the direction (absolute, not an offset from the origin).
    void DirectionTarget(engine::Vector3& out) const;

    engine::Handle<engine::ui::RectTransform> rectTransform;
    engine::Vector3 m_originPos;
    engine::Vector3 m_outPos;
};

// A marker with no data and no behaviour.
struct TweenEffectAttribute {};

class TweenEffectItem : public engine::Cloneable<TweenEffectItem> {
public:
    TweenEffectItem() { KESTROW_PATCHABLE_CONSTRUCTOR(TweenEffectItem); }

    engine::ui::RectTransform* rect() const;
    engine::ui::CanvasGroup* canvasGroup() const;
    // Alpha 0 and scale (0, 0, 0): hidden until popped in.
    void ResetTween();
    void SetAlpha(float value);
    void SetScale(const engine::Vector3& size);
    void SetPos(const engine::Vector3& pos);

protected:
    void Awake() override;

private:
    engine::Handle<engine::ui::RectTransform> m_rect;
    engine::Handle<engine::ui::CanvasGroup> m_canvasGroup;
};

class TweenEffectAdaptar : public engine::Cloneable<TweenEffectAdaptar> {
public:
    TweenEffectAdaptar() { KESTROW_PATCHABLE_CONSTRUCTOR(TweenEffectAdaptar); }

    std::vector<engine::Handle<TweenEffectItem>> items;
    float delay = 0.1f;
    float interval = 0.1f;
    float duration = 0.1f;
    // Kept for templates; the item tweens run with the library's default ease.
    engine::tween::Ease ease = engine::tween::Ease::OutQuad;
    bool openScale = true;
    bool openFade = true;

    // Pops the items in, item k starting k x (duration + delay) + interval x k x (k - 1) / 2
    // seconds after the sequence starts.
    void PlayAll();

protected:
    void OnEnable() override;

private:
    engine::tween::Sequence sequence;
};

class UISlideIn : public engine::Cloneable<UISlideIn> {
public:
    UISlideIn() { KESTROW_PATCHABLE_CONSTRUCTOR(UISlideIn); }

    float duration = 0.5f;
    engine::Vector2 fromPosition;
    engine::tween::Ease method = engine::tween::Ease::OutQuad;

    void FadeIn();
    void FadeOut();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Vector2 m_rawPos;
};

class UITweenSlideIn : public engine::Cloneable<UITweenSlideIn> {
public:
    UITweenSlideIn() { KESTROW_PATCHABLE_CONSTRUCTOR(UITweenSlideIn); }

    engine::Vector2 fromPosition;
    float slideInSpeed = 0.5f;     // seconds
    float slideOutSpeed = 0.001f;  // seconds

    engine::Vector2 m_rawPosition() const;
    void FadeIn();
    void FlyIn();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Handle<engine::ui::RectTransform> rectTransform;
    engine::Vector2 m_raw;
};

// One linear fade at a time; a new BeginFade replaces the one in progress. The graphic wins over
// the canvas group when the object has both.
class UIFade : public engine::Cloneable<UIFade>, public app::IAlphaFade {
public:
    UIFade() { KESTROW_PATCHABLE_CONSTRUCTOR(UIFade); }

    // A time of zero (or less) jumps to `toAlpha` at once.
    void BeginFade(float time, float fromAlpha, float toAlpha) override;
    bool isRunning() const;
    float alpha() const;

protected:
    void Update() override;

private:
    void Apply();

    float m_time = 0.0f;
    bool m_run = false;
    float m_speed = 0.0f;
    float m_fromAlpha = 0.0f;
    float m_toAlpha = 0.0f;
    engine::Color m_color;
    engine::Handle<engine::ui::Graphic> m_graphic;
    engine::Handle<engine::ui::CanvasGroup> m_canvasGroup;
    float m_alpha = 0.0f;
};

}  // namespace kestrow::ui
