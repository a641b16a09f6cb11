/*
 * Declares components that keep most settings and target handles in public fields and their
 * running state in private ones. The engine drives them through Awake, OnEnable, Update and
 * OnDisable, while other code changes fields or calls the public setters. Some need a first step
 * before they show anything: UIImageFlashing needs Init to create its tweener, SpriteFrameAnimator
 * needs Init with at least two names, and ImageArrowMove waits for its image to receive a sprite.
 */
#pragma once
// Small components that animate or drive images: a fill cap that runs along a rounded corner,
// flashes when a bar completes, blinking and pulsing, a tint over a sub-tree, a sprite flip-book,
// the joystick's look, a light running along a strip of arrows and a fill that mirrors another
// control.

#include <random>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "ui/Controls.h"
#include "ui/IJoystickState.h"
#include "ui/Tweener.h"
#include "ui/UIImage.h"
#include "ui/visuals/EffectHelper.h"

namespace kestrow::ui {

// Turns one fillAmount into two things in step: the place and turn of topImage on an arc, and the
// fill of a straight image that has to reach the same point.
class RectArcFill : public engine::Cloneable<RectArcFill> {
public:
    RectArcFill() { KESTROW_PATCHABLE_CONSTRUCTOR(RectArcFill); }

    engine::Handle<Image> fillImage;
    float fillAmount = 0.0f;
    float angleFrom = 0.0f;
    float angleTo = 90.0f;
    // Length that a fill of 1 stands for; zero leaves the fill untouched.
    float rectSize = 100.0f;
    float radius = 100.0f;
    float topZRotOffset = 0.0f;
    // Added to the computed length before the division by rectSize, so it is in the same units.
    float imageEdgeOffest = 0.0f;
    engine::Handle<Image> topImage;

protected:
    void Update() override;

private:
    engine::Handle<engine::ui::RectTransform> m_imageRectTrans;
};

// On completion the highlight fades in and out once over flickerTime.
class KWFilledFlicker : public engine::Cloneable<KWFilledFlicker> {
public:
    static constexpr float flickerToggleValue = 0.999f;

    KWFilledFlicker() { KESTROW_PATCHABLE_CONSTRUCTOR(KWFilledFlicker); }

    engine::Handle<engine::ui::Image> fillTarget;
    engine::Handle<engine::ui::Image> highTarget;
    float flickerTime = 0.5f;

    // The highlight shows `sprite` as its override sprite, at native size.
    void SetHighImage(const engine::ui::SpritePtr& sprite);

protected:
    void Awake() override;
    void Update() override;

private:
    // Seconds left of the running flash; 0 means idle.
    float m_flickerCD = 0.0f;
    // Starts at 0, so a bar that is already full at the first Update counts as just completed.
    float m_lastFill = 0.0f;
};

// Unlike KWFilledFlicker, the highlight starts near full alpha and fades out while it grows.
class ImageFilledFade : public engine::Cloneable<ImageFilledFade> {
public:
    static constexpr float flickerToggleValue = 0.999f;
    // Scale reached at the end of the fade, on all three axes.
    static constexpr float fadeToScale = 5.0f;

    ImageFilledFade() { KESTROW_PATCHABLE_CONSTRUCTOR(ImageFilledFade); }

    engine::Handle<engine::ui::Image> fillTarget;
    engine::Handle<engine::ui::Image> highTarget;
    float flickerTime = 0.5f;

protected:
    void Update() override;

private:
    float m_flickerCD = 0.0f;
    float m_lastFill = 0.0f;
};

// On every enable: alpha 0, a random wait, then `flickerTimes` steps alternating low and high
// alpha, then alpha 1.
class Flicker : public engine::Cloneable<Flicker> {
public:
    Flicker() { KESTROW_PATCHABLE_CONSTRUCTOR(Flicker); }

    float lowAlpha = 0.0f;
    float highAlpha = 0.8f;
    // Seconds each step is held; five steps of 0.05 take 0.25 s after the delay.
    float interval = 0.05f;
    float delayMinTime = 0.0f;
    float delayMaxTime = 0.6f;
    int flickerTimes = 5;

    // Null until the first enable, which finds or adds the group.
    engine::ui::CanvasGroup* canvasGroup() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetAlpha(float alpha);

    engine::Handle<engine::ui::CanvasGroup> m_canvasGroup;
    // Kept so that disabling or enabling again can kill the running steps.
    engine::tween::Sequence m_sequence;
    // Seeded per instance, so several flickers enabled together draw their own delays.
    std::minstd_rand m_random = std::minstd_rand{std::random_device{}()};
};

// Pulses an image between alpha 1 and a target alpha. Call Init first, then StartFlashing;
// StopFlashing leaves the alpha it is given.
class UIImageFlashing : public engine::Cloneable<UIImageFlashing> {
public:
    static constexpr float defaultInterval = 2.0f;

    UIImageFlashing() { KESTROW_PATCHABLE_CONSTRUCTOR(UIImageFlashing); }

    engine::Handle<engine::ui::Image> flashingImage;

    void Init();
    void StartFlashing();
    void StopFlashing(float alpha);
    void SetTargetAlpha(float alpha);
    void SetFlashingInterval(float interval);
    bool isFlashing() const;

protected:
    void Update() override;

private:
    void SetAlpha(float alpha);

    bool m_isFlashing{false};
    std::unique_ptr<Tweener> m_tweener;
    // The end of the pulse opposite to alpha 1; it can change while flashing and is read on the
    // next Update.
    float m_targetAlpha = 0.0f;
};

// Multiplies one tint into all graphics collected below this object. A colour set before the first
// enable is stored and applied then.
class ChangeColor : public engine::Cloneable<ChangeColor> {
public:
    ChangeColor() { KESTROW_PATCHABLE_CONSTRUCTOR(ChangeColor); }

    const engine::Color& color() const;
    void SetColor(const engine::Color& value);

protected:
    void OnEnable() override;

private:
    void Apply();

    engine::Color m_Color = engine::Color::white();
    // Parallel to graphicColors: the same index means the same graphic. Entries stay in place when
    // a graphic is destroyed, which keeps the two aligned.
    std::vector<engine::Handle<engine::ui::Graphic>> graphics;
    std::vector<engine::Color> graphicColors;
    bool m_collected{false};
};

// With img2 set, the current frame fades out on img1 as the next fades in on img2; with img1 alone
// the frames switch hard.
class SpriteFrameAnimator : public engine::Cloneable<SpriteFrameAnimator> {
public:
    SpriteFrameAnimator() { KESTROW_PATCHABLE_CONSTRUCTOR(SpriteFrameAnimator); }

    engine::Handle<Image> img1;
    engine::Handle<Image> img2;
    float animatorSpeed = 0.5f;  // seconds per frame

    void Init(std::vector<std::string> spriteNames);

protected:
    void OnEnable() override;
    void Update() override;

private:
    std::vector<std::string> m_spriteNames;
    // Wraps to 0 after a full cycle and restarts on enable, but Init leaves it running.
    float m_currentTime = 0.0f;
};

// Reads an IJoystickState on the same object each frame and mirrors it in images, a pressed object
// and an arrow.
class JoystickEffect : public engine::Cloneable<JoystickEffect> {
public:
    JoystickEffect() { KESTROW_PATCHABLE_CONSTRUCTOR(JoystickEffect); }

    engine::Handle<MultiStateImage> zone;
    engine::Handle<MultiStateImage> knob;
    engine::Handle<engine::ui::RectTransform> arrowTrans;
    engine::Handle<engine::GameObject> pressedObj;
    float arrowRadius = 100.0f;
    // Smallest magnitude of the stick value at which the arrow shows.
    float arrowPowerPercent = 0.5f;

protected:
    void Awake() override;
    void Update() override;

private:
    IJoystickState* joystick();

    // Held as a component handle, as the interface itself is reached by a cast.
    engine::Handle<engine::Component> m_joystick;
};

// A mesh effect on a strip of repeated arrows that lights one arrow at a time, from the last to
// the first.
class ImageArrowMove : public engine::Cloneable<ImageArrowMove, engine::ui::BaseMeshEffect> {
public:
    ImageArrowMove() { KESTROW_PATCHABLE_CONSTRUCTOR(ImageArrowMove); }

    // Seconds for the light to cross the whole strip, not one arrow.
    float duration = 0.3f;
    engine::Color moveColor = engine::Color::white();

    int curSegmentIndex() const;
    void ModifyMesh(engine::ui::VertexHelper& vh) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Initialise();
    int SegmentsIn(float width) const;

    float _curTime{0.0f};
    engine::Handle<engine::ui::RectTransform> cacheImageRect;
    engine::Handle<Image> cacheImage;
    // Width of one arrow, taken from the sprite's rect; above 0 once isInit is set.
    float cacheSegLength{0.0f};
    int m_curSegmentIndex{0};
    float segDur{0.0f};
    // Width that segDur was worked out for; ModifyMesh compares against it to notice a resize.
    float lastRectWidth{0.0f};
    bool isInit{false};
};

// Copies a slider's value or another image's fill to this object's image each frame, remapped to
// the range set by the two offsets.
class ImageFillBind : public engine::Cloneable<ImageFillBind> {
public:
    ImageFillBind() { KESTROW_PATCHABLE_CONSTRUCTOR(ImageFillBind); }

    engine::Handle<engine::ui::Image> bind;
    engine::Handle<SimpleSlider> bindSlider;
    float offsetMin = 0.0f;
    float offsetMax = 0.0f;  // measured from 1

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Handle<engine::ui::Image> m_target;
};

}  // namespace kestrow::ui
