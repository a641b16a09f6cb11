#pragma once
// Show-and-hide animations of a UI object: each fade moves one property of its own object between
// an out value (`from`) and an in value (`to`), animated or at once, and a group drives every fade
// under its object together and calls back once all of them have finished.

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "framework/events/HandlerList.h"

namespace kestrow::engine {
class Object;
namespace ui {
class CanvasGroup;
class Graphic;
class RectTransform;
}  // namespace ui
}  // namespace kestrow::engine

namespace kestrow::ui {

class IFade {
public:
    virtual ~IFade() = default;
    virtual void FadeIn() = 0;
    virtual void FadeOut() = 0;
    virtual void FadeInImmediately() = 0;
    virtual void FadeOutImmediately() = 0;
};

class Fade : public engine::Component, public IFade {
public:
    bool enableFadeIn = true;
    bool onEnableFadeIn = false;
    bool fadeInReset = true;
    float fadeInDelay = 0.0f;
    float fadeInDuration = 0.15f;
    engine::tween::Ease fadeInMethod = engine::tween::Ease::InSine;
    framework::HandlerList<> onFadeInComplete;

    bool enableFadeOut = true;
    bool outSetInactive = true;
    bool fadeOutReset = false;
    float fadeOutDelay = 0.0f;
    float fadeOutDuration = 0.15f;
    engine::tween::Ease fadeOutMethod = engine::tween::Ease::OutSine;
    framework::HandlerList<> onFadeOutComplete;

    bool autoFadeOut = false;

    void FadeIn() final;
    void FadeOut() final;
    void FadeInImmediately() final;
    void FadeOutImmediately() final;
    bool isIn() const;
    // A fade in or out is under way (its delay included).
    bool isFading() const;
    engine::ui::RectTransform& rectTransform();

protected:
    Fade() = default;

    void OnEnable() override;
    void LateUpdate() override;

    // Members set their property to `from` (in-reset) or `to` (out-reset) at once.
    virtual void DoFadeInReset() {}
    virtual void DoFadeOutReset() {}
    // Members start the tween of their property and hand it to Play.
    virtual void DoFadeIn() {}
    virtual void DoFadeOut() {}
    virtual void OnFadeInFinished();
    virtual void OnFadeOutFinished();

    // Stops every tween on `target` (none of them completes), then runs `tween` as this fade's.
    void Play(engine::tween::Tween tween, bool in);
    static void StopTweensOn(const engine::Object& target);
    // The position, scale and size members share their object's rect transform.
    void StopRectTweens();
    void StopOwnTween();

private:
    enum class Pending { None, In, Out };

    bool m_isIn{false};
    engine::Handle<engine::ui::RectTransform> m_rectTransform;
    engine::tween::Tween m_tween;
    Pending m_pending{Pending::None};
};

class FadeAlpha : public engine::Cloneable<FadeAlpha, Fade> {
public:
    FadeAlpha();
    float from = 0.0f;
    float to = 1.0f;

protected:
    void DoFadeInReset() override;
    void DoFadeOutReset() override;
    void DoFadeIn() override;
    void DoFadeOut() override;

private:
    engine::ui::CanvasGroup& canvasGroup();
    engine::Handle<engine::ui::CanvasGroup> m_canvasGroup;
};

class FadeColor : public engine::Cloneable<FadeColor, Fade> {
public:
    FadeColor();
    engine::Color from = engine::Color::white();
    engine::Color to = engine::Color::white();

protected:
    void DoFadeInReset() override;
    void DoFadeOutReset() override;
    void DoFadeIn() override;
    void DoFadeOut() override;

private:
    engine::ui::Graphic* graphic();
    void FadeTo(const engine::Color& end, bool in);
    engine::Handle<engine::ui::Graphic> m_graphic;
};

// The three members on the rect transform: its anchored position, local scale (z = 0) and size.
class FadePosition : public engine::Cloneable<FadePosition, Fade> {
public:
    FadePosition();
    engine::Vector2 from;
    engine::Vector2 to;

protected:
    void DoFadeInReset() override;
    void DoFadeOutReset() override;
    void DoFadeIn() override;
    void DoFadeOut() override;
};

class FadeScale : public engine::Cloneable<FadeScale, Fade> {
public:
    FadeScale();
    engine::Vector2 from;
    engine::Vector2 to;

protected:
    void DoFadeInReset() override;
    void DoFadeOutReset() override;
    void DoFadeIn() override;
    void DoFadeOut() override;
};

class FadeSize : public engine::Cloneable<FadeSize, Fade> {
public:
    FadeSize();
    engine::Vector2 from;
    engine::Vector2 to;

protected:
    void DoFadeInReset() override;
    void DoFadeOutReset() override;
    void DoFadeIn() override;
    void DoFadeOut() override;
};

class FadeGroup : public engine::Cloneable<FadeGroup> {
public:
    FadeGroup();

    bool alwaysFindFades = true;
    bool onStartFindFades = true;

    // `onComplete` (may be empty) runs once, when every member allowed to fade in has finished.
    void FadeIn(std::function<void()> onComplete);
    void FadeOut(std::function<void()> onComplete);
    // Every member's end state at once; a pending callback of that direction is dropped.
    void FadeInImmediately();
    void FadeOutImmediately();
    // Deactivates the group's object, touching no member.
    void HideImmidiately();
    bool hasIn() const;
    bool hasOut() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool NeedsCollect() const;
    void Collect();
    void Subscribe(bool add);
    void OnMemberFadeInComplete();
    void OnMemberFadeOutComplete();
    void Activate();

    std::vector<engine::Handle<Fade>> m_fades;
    bool m_isStartFadesCollected{false};
    int m_fadeInCompleteCount{0};
    std::function<void()> m_fadeInCompleteCallback;
    int m_fadeOutCompleteCount{0};
    std::function<void()> m_fadeOutCompleteCallback;
};

}  // namespace kestrow::ui
