/*
 * Runs show and hide transitions as tweens of a single property, and lets a group start many of
 * them and call back once. FadeIn and FadeOut record the direction, activate the object,
 * optionally snap to the starting value and then let the subclass hand a tween to Play. Play marks
 * the fade as pending until the tween completes, LateUpdate finds it dead, or an immediate call
 * settles it. The finish handlers raise the events that FadeGroup counts. In each subclass "from"
 * is the hidden value and "to" the shown one.
 */
#include "ui/Fade.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

namespace tween = engine::tween;

// --- Fade

bool Fade::isIn() const {
    KESTROW_PATCHABLE(Fade, isIn);
    return m_isIn;
}

// Stays true through the start delay as well. After a tween is killed from outside, it remains
// true until LateUpdate settles the fade.
bool Fade::isFading() const {
    KESTROW_PATCHABLE(Fade, isFading);
    return m_pending != Pending::None;
}

engine::ui::RectTransform& Fade::rectTransform() {
    KESTROW_PATCHABLE(Fade, rectTransform);
    if (engine::ui::RectTransform* cached = m_rectTransform.Get()) {
        return *cached;
    }
    // Reached on first use or when the cached component is gone. A missing component is added,
    // which is why the method can return a reference, and why merely asking can change the object.
    auto* rect = GetComponent<engine::ui::RectTransform>();
    if (rect == nullptr) {
        rect = &gameObject().AddComponent<engine::ui::RectTransform>();
    }
    m_rectTransform = engine::Handle<engine::ui::RectTransform>(rect);
    return *rect;
}

void Fade::FadeIn() {
    KESTROW_PATCHABLE(Fade, FadeIn);
    // A disabled direction leaves the state alone and raises no event. FadeGroup leaves such
    // members out of its expected count for that reason.
    if (!enableFadeIn) {
        return;
    }
    m_isIn = true;
    if (!gameObject().activeSelf()) {
        gameObject().SetActive(true);
    }
    // Without the reset the tween starts from the current value: an alpha caught at 0.4 during a
    // fade-out rises from 0.4, still over the full fadeInDuration.
    if (fadeInReset) {
        DoFadeInReset();
    }
    DoFadeIn();
}

void Fade::FadeOut() {
    KESTROW_PATCHABLE(Fade, FadeOut);
    if (!enableFadeOut) {
        return;
    }
    m_isIn = false;
    if (!gameObject().activeSelf()) {
        gameObject().SetActive(true);
    }
    if (fadeOutReset) {
        DoFadeOutReset();
    }
    DoFadeOut();
}

void Fade::FadeInImmediately() {
    KESTROW_PATCHABLE(Fade, FadeInImmediately);
    if (!enableFadeIn) {
        return;
    }
    m_isIn = true;
    StopOwnTween();
    // The names cross over here: the fade-out's starting value is the fade-in's end value, so this
    // jumps to "to".
    DoFadeOutReset();
    OnFadeInFinished();
}

void Fade::FadeOutImmediately() {
    KESTROW_PATCHABLE(Fade, FadeOutImmediately);
    if (!enableFadeOut) {
        return;
    }
    m_isIn = false;
    StopOwnTween();
    if (outSetInactive && gameObject().activeSelf()) {
        gameObject().SetActive(false);
    }
    // Jumps to "from", the end value of a fade-out.
    DoFadeInReset();
    OnFadeOutFinished();
}

void Fade::OnEnable() {
    if (enableFadeIn && onEnableFadeIn) {
        FadeIn();
    }
}

void Fade::OnFadeInFinished() {
    // Must be cleared before FadeOut below, whose Play sets it again; clearing it afterwards would
    // wipe out the new fade's state. When autoFadeOut starts a fade-out, listeners of
    // onFadeInComplete already see isIn() as false.
    m_pending = Pending::None;
    if (autoFadeOut && m_isIn && gameObject().activeInHierarchy()) {
        FadeOut();
    }
    onFadeInComplete.Invoke();
}

void Fade::OnFadeOutFinished() {
    m_pending = Pending::None;
    // The object is deactivated before the event, so a listener may activate it again without
    // having that undone.
    if (outSetInactive && gameObject().activeSelf()) {
        gameObject().SetActive(false);
    }
    onFadeOutComplete.Invoke();
}

void Fade::StopTweensOn(const engine::Object& target) {
    tween::Kill(target, false);
}

// A running fade would later overwrite the state an immediate operation set.
void Fade::StopOwnTween() {
    // With nothing pending, LateUpdate does not report the tween killed here as a finished fade.
    m_pending = Pending::None;
    std::exchange(m_tween, {}).Kill();
}

// Scale tweens run on the transform, position and size tweens on the rect transform, so both are
// stopped. A position, scale or size fade thus displaces another of these on the same object.
void Fade::StopRectTweens() {
    StopTweensOn(rectTransform());
    StopTweensOn(transform());
}

void Fade::Play(tween::Tween running, bool in) {
    // The tween may outlive the fade, so the callback holds a handle and does nothing once the
    // fade is gone.
    const engine::Handle<Fade> self(this);
    running.SetDelay(in ? fadeInDelay : fadeOutDelay)
        .SetEase(in ? fadeInMethod : fadeOutMethod)
        .OnComplete([self, in] {
            if (Fade* live = self.Get()) {
                // Emptied before the finish handler, which may start a fade-out and store its
                // tween here.
                live->m_tween = {};
                in ? live->OnFadeInFinished() : live->OnFadeOutFinished();
            }
        });
    m_tween = running;
    m_pending = in ? Pending::In : Pending::Out;
}

// A tween killed from outside (another fade or tween on the same target) never completes: it
// counts as finished here (on the fade's next late update while its object is active), so a group
// waiting for it still calls back.
void Fade::LateUpdate() {
    // A normal completion has already reset m_pending, so a pending fade without an active tween
    // was cut short.
    if (m_pending == Pending::None || m_tween.IsActive()) {
        return;
    }
    const bool in = m_pending == Pending::In;
    m_tween = {};
    in ? OnFadeInFinished() : OnFadeOutFinished();
}

// --- FadeAlpha

FadeAlpha::FadeAlpha() {
    KESTROW_PATCHABLE_CONSTRUCTOR(FadeAlpha);
}

engine::ui::CanvasGroup& FadeAlpha::canvasGroup() {
    if (engine::ui::CanvasGroup* cached = m_canvasGroup.Get()) {
        return *cached;
    }
    auto* group = GetComponent<engine::ui::CanvasGroup>();
    if (group == nullptr) {
        group = &gameObject().AddComponent<engine::ui::CanvasGroup>();
    }
    m_canvasGroup = engine::Handle<engine::ui::CanvasGroup>(group);
    return *group;
}

void FadeAlpha::DoFadeInReset() {
    canvasGroup().SetAlpha(from);
}

void FadeAlpha::DoFadeOutReset() {
    canvasGroup().SetAlpha(to);
}

void FadeAlpha::DoFadeIn() {
    StopTweensOn(canvasGroup());
    Play(tween::Fade(canvasGroup(), to, fadeInDuration), true);
}

void FadeAlpha::DoFadeOut() {
    StopTweensOn(canvasGroup());
    Play(tween::Fade(canvasGroup(), from, fadeOutDuration), false);
}

// --- FadeColor

FadeColor::FadeColor() {
    KESTROW_PATCHABLE_CONSTRUCTOR(FadeColor);
}

// Returns null when the object has no graphic, as none is added. A null result is looked up again
// on the next call, so a graphic added later is found.
engine::ui::Graphic* FadeColor::graphic() {
    if (!m_graphic.Get()) {
        m_graphic = engine::Handle<engine::ui::Graphic>(GetComponent<engine::ui::Graphic>());
    }
    return m_graphic.Get();
}

void FadeColor::DoFadeInReset() {
    if (engine::ui::Graphic* target = graphic()) {
        target->SetColor(from);
    }
}

void FadeColor::DoFadeOutReset() {
    if (engine::ui::Graphic* target = graphic()) {
        target->SetColor(to);
    }
}

// With no graphic, the finish runs inside the FadeIn or FadeOut call itself, before the caller
// gets control back.
void FadeColor::FadeTo(const engine::Color& end, bool in) {
    engine::ui::Graphic* target = graphic();
    if (target == nullptr) {
        // Nothing to colour: the fade ends at once rather than leaving its group waiting.
        in ? OnFadeInFinished() : OnFadeOutFinished();
        return;
    }
    StopTweensOn(*target);
    Play(tween::ColorTo(*target, end, in ? fadeInDuration : fadeOutDuration), in);
}

void FadeColor::DoFadeIn() {
    FadeTo(to, true);
}

void FadeColor::DoFadeOut() {
    FadeTo(from, false);
}

// --- FadePosition

FadePosition::FadePosition() {
    KESTROW_PATCHABLE_CONSTRUCTOR(FadePosition);
}

void FadePosition::DoFadeInReset() {
    rectTransform().SetAnchoredPosition(from);
}

void FadePosition::DoFadeOutReset() {
    rectTransform().SetAnchoredPosition(to);
}

void FadePosition::DoFadeIn() {
    StopRectTweens();
    Play(tween::AnchorPos(rectTransform(), to, fadeInDuration), true);
}

void FadePosition::DoFadeOut() {
    StopRectTweens();
    Play(tween::AnchorPos(rectTransform(), from, fadeOutDuration), false);
}

// --- FadeScale

namespace {

// A scale of (1.5, 1) becomes (1.5, 1, 0): z is 0 at both ends of the fade.
engine::Vector3 FlatScale(engine::Vector2 scale) {
    return {scale.x, scale.y, 0.0f};
}

}  // namespace

FadeScale::FadeScale() {
    KESTROW_PATCHABLE_CONSTRUCTOR(FadeScale);
}

void FadeScale::DoFadeInReset() {
    transform().SetLocalScale(FlatScale(from));
}

void FadeScale::DoFadeOutReset() {
    transform().SetLocalScale(FlatScale(to));
}

void FadeScale::DoFadeIn() {
    StopRectTweens();
    Play(tween::Scale(transform(), FlatScale(to), fadeInDuration), true);
}

void FadeScale::DoFadeOut() {
    StopRectTweens();
    Play(tween::Scale(transform(), FlatScale(from), fadeOutDuration), false);
}

// --- FadeSize

FadeSize::FadeSize() {
    KESTROW_PATCHABLE_CONSTRUCTOR(FadeSize);
}

void FadeSize::DoFadeInReset() {
    rectTransform().SetSizeDelta(from);
}

void FadeSize::DoFadeOutReset() {
    rectTransform().SetSizeDelta(to);
}

void FadeSize::DoFadeIn() {
    StopRectTweens();
    Play(tween::SizeDelta(rectTransform(), to, fadeInDuration), true);
}

void FadeSize::DoFadeOut() {
    StopRectTweens();
    Play(tween::SizeDelta(rectTransform(), from, fadeOutDuration), false);
}

// --- FadeGroup

FadeGroup::FadeGroup() {
    KESTROW_PATCHABLE_CONSTRUCTOR(FadeGroup);
}

// Covers members already in the list; Collect handles its own subscriptions.
void FadeGroup::Awake() {
    Subscribe(true);
}

void FadeGroup::Start() {
    if (!alwaysFindFades && onStartFindFades && !m_isStartFadesCollected) {
        Collect();
    }
}

void FadeGroup::OnDestroy() {
    Subscribe(false);
}

bool FadeGroup::NeedsCollect() const {
    return alwaysFindFades || (onStartFindFades && !m_isStartFadesCollected);
}

void FadeGroup::Collect() {
    m_isStartFadesCollected = true;
    // Dropped fades would otherwise keep reporting to this group, and fades found again would be
    // subscribed twice and count as two completions.
    Subscribe(false);
    m_fades.clear();
    for (Fade* fade : gameObject().GetComponentsInChildren<Fade>(true)) {
        m_fades.emplace_back(fade);
    }
    Subscribe(true);
}

// Removal works by binding the same method and object again, so it depends on equal bindings
// comparing equal.
void FadeGroup::Subscribe(bool add) {
    const auto in = framework::Callback<>::Bind<&FadeGroup::OnMemberFadeInComplete>(this);
    const auto out = framework::Callback<>::Bind<&FadeGroup::OnMemberFadeOutComplete>(this);
    for (const auto& handle : m_fades) {
        if (Fade* fade = handle.Get()) {
            if (add) {
                fade->onFadeInComplete.Add(in);
                fade->onFadeOutComplete.Add(out);
            } else {
                fade->onFadeInComplete.Remove(in);
                fade->onFadeOutComplete.Remove(out);
            }
        }
    }
}

void FadeGroup::Activate() {
    if (!gameObject().activeSelf()) {
        gameObject().SetActive(true);
    }
}

void FadeGroup::FadeIn(std::function<void()> onComplete) {
    KESTROW_PATCHABLE(FadeGroup, FadeIn, onComplete);
    // Count and callback are set before any member starts, because a member can finish inside the
    // loop below.
    m_fadeInCompleteCount = 0;
    m_fadeInCompleteCallback = std::move(onComplete);
    Activate();
    if (NeedsCollect()) {
        Collect();
    }
    // Goes by index because a callback run inside the loop may collect again and replace the list,
    // which would invalidate iterators.
    for (std::size_t i = 0; i < m_fades.size(); ++i) {
        if (Fade* fade = m_fades[i].Get()) {
            fade->FadeIn();
        }
    }
}

void FadeGroup::FadeOut(std::function<void()> onComplete) {
    KESTROW_PATCHABLE(FadeGroup, FadeOut, onComplete);
    m_fadeOutCompleteCount = 0;
    m_fadeOutCompleteCallback = std::move(onComplete);
    Activate();
    if (NeedsCollect()) {
        Collect();
    }
    for (std::size_t i = 0; i < m_fades.size(); ++i) {
        if (Fade* fade = m_fades[i].Get()) {
            fade->FadeOut();
        }
    }
}

void FadeGroup::FadeInImmediately() {
    KESTROW_PATCHABLE(FadeGroup, FadeInImmediately);
    // Members still raise their completion events on an immediate fade; dropping the callback
    // first keeps one left from an earlier FadeIn from running.
    m_fadeInCompleteCallback = nullptr;
    Activate();
    if (NeedsCollect()) {
        Collect();
    }
    for (std::size_t i = 0; i < m_fades.size(); ++i) {
        if (Fade* fade = m_fades[i].Get()) {
            fade->FadeInImmediately();
        }
    }
}

void FadeGroup::FadeOutImmediately() {
    KESTROW_PATCHABLE(FadeGroup, FadeOutImmediately);
    m_fadeOutCompleteCallback = nullptr;
    Activate();
    if (NeedsCollect()) {
        Collect();
    }
    for (std::size_t i = 0; i < m_fades.size(); ++i) {
        if (Fade* fade = m_fades[i].Get()) {
            fade->FadeOutImmediately();
        }
    }
}

void FadeGroup::HideImmidiately() {
    KESTROW_PATCHABLE(FadeGroup, HideImmidiately);
    gameObject().SetActive(false);
}

// Looks at the direction last taken, not at completion. A mixed group has both hasIn and hasOut
// true; an empty one has both false.
bool FadeGroup::hasIn() const {
    KESTROW_PATCHABLE(FadeGroup, hasIn);
    for (const auto& handle : m_fades) {
        if (const Fade* fade = handle.Get(); fade != nullptr && fade->isIn()) {
            return true;
        }
    }
    return false;
}

bool FadeGroup::hasOut() const {
    KESTROW_PATCHABLE(FadeGroup, hasOut);
    for (const auto& handle : m_fades) {
        if (const Fade* fade = handle.Get(); fade != nullptr && !fade->isIn()) {
            return true;
        }
    }
    return false;
}

void FadeGroup::OnMemberFadeInComplete() {
    ++m_fadeInCompleteCount;
    if (!m_fadeInCompleteCallback) {
        return;
    }
    // Recounted on each completion: with three live members, one of them with enableFadeIn off,
    // the callback runs at the second completion. Destroyed members are not expected.
    int allowed = 0;
    for (const auto& handle : m_fades) {
        const Fade* fade = handle.Get();
        allowed += fade != nullptr && fade->enableFadeIn ? 1 : 0;
    }
    if (m_fadeInCompleteCount >= allowed) {
        // Cleared after the call: a callback that starts another fade-in loses its own.
        m_fadeInCompleteCallback();
        m_fadeInCompleteCallback = nullptr;
    }
}

// Mirrors the fade-in side with its own count and callback, so the two directions do not disturb
// each other's totals.
void FadeGroup::OnMemberFadeOutComplete() {
    ++m_fadeOutCompleteCount;
    if (!m_fadeOutCompleteCallback) {
        return;
    }
    int allowed = 0;
    for (const auto& handle : m_fades) {
        const Fade* fade = handle.Get();
        allowed += fade != nullptr && fade->enableFadeOut ? 1 : 0;
    }
    if (m_fadeOutCompleteCount >= allowed) {
        m_fadeOutCompleteCallback();
        m_fadeOutCompleteCallback = nullptr;
    }
}

}  // namespace kestrow::ui
