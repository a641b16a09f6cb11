/*
 * Moves, scales and fades interface elements as they appear or leave. Apart from UIFade, which
 * steps its alpha in Update, the components hand their motion to the engine's tweens and don't
 * track its progress. The movers read their resting position once in Awake and later return to it,
 * so the element must be at rest by then. TweenEffectAdaptar plays a list of TweenEffectItems,
 * which hide themselves in Awake until their turn comes. Component handles are checked before use,
 * and a missing component mostly means that nothing happens.
 */
#include "ui/effects/EntranceEffects.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UiTweens.h"

namespace kestrow::ui {

using engine::Vector2;
using engine::Vector3;
namespace tween = engine::tween;

// --- TweenInOut

void TweenInOut::Awake() {
    rectTransform = GetComponent<engine::ui::RectTransform>();
    if (engine::ui::RectTransform* rect = rectTransform.Get()) {
        m_originPos = rect->anchoredPosition3D();
    }
    // Gives the out position a value at once, so SetFlyingIn has a starting point even if
    // SetFlyingOut was never called.
    DirectionTarget(m_outPos);
}

// The ratios are used as coordinates: Left with a ratio of 800 gives (-800, 0, 0) wherever the
// element rests. The result goes to a parameter and not a return value, so an unlisted direction
// can keep what was there.
void TweenInOut::DirectionTarget(Vector3& out) const {
    switch (easeOut) {
        case EaseOutDirection::None:
            out = Vector3::zero();
            break;
        case EaseOutDirection::Left:
            out = {-flyingOutLeftRatio, 0.0f, 0.0f};
            break;
        case EaseOutDirection::Right:
            out = {flyingOutRightRatio, 0.0f, 0.0f};
            break;
        case EaseOutDirection::Up:
            out = {0.0f, flyingOutUpRatio, 0.0f};
            break;
        case EaseOutDirection::Down:
            out = {0.0f, -flyingOutDownRatio, 0.0f};
            break;
        case EaseOutDirection::Other:
            out = {flyingOutOtherRatio, flyingOutOtherRatio, 0.0f};
            break;
        default:
            break;  // any other value leaves it unchanged
    }
}

Vector3 TweenInOut::originPos() const {
    KESTROW_PATCHABLE(TweenInOut, originPos);
    return m_originPos;
}

Vector3 TweenInOut::outPos() const {
    KESTROW_PATCHABLE(TweenInOut, outPos);
    return m_outPos;
}

void TweenInOut::MoveTo(const Vector3& target) {
    if (engine::ui::RectTransform* rect = rectTransform.Get()) {
        tween::LocalMove(rect->transform(), target, flyOutDuration).SetEase(ease);
    }
}

void TweenInOut::SetFlyingOut() {
    KESTROW_PATCHABLE(TweenInOut, SetFlyingOut);
    switch (easeOut) {
        // Nothing moves, but the out position becomes the resting one, so a later SetFlyingIn
        // starts and ends in the same place.
        case EaseOutDirection::None:
            m_outPos = m_originPos;
            return;
        // Here the ratio scales the resting position, unlike in DirectionTarget: from (100, 50)
        // with a ratio of 2 the element flies to (200, 100, 0).
        case EaseOutDirection::Other:
            m_outPos = {m_originPos.x * flyingOutOtherRatio, m_originPos.y * flyingOutOtherRatio, 0.0f};
            break;
        default:
            DirectionTarget(m_outPos);
            break;
    }
    MoveTo(m_outPos);
}

void TweenInOut::SetFlyingIn() {
    KESTROW_PATCHABLE(TweenInOut, SetFlyingIn);
    engine::ui::RectTransform* rect = rectTransform.Get();
    if (rect == nullptr) {
        return;
    }
    // The move without duration puts the element at the out position; the second then waits
    // flyingInDelay and brings it back. flyOutDuration times both directions.
    tween::LocalMove(rect->transform(), m_outPos, 0.0f);
    tween::LocalMove(rect->transform(), m_originPos, flyOutDuration).SetEase(ease).SetDelay(flyingInDelay);
}

// --- TweenEffectItem

void TweenEffectItem::Awake() {
    m_rect = GetComponent<engine::ui::RectTransform>();
    m_canvasGroup = GetComponent<engine::ui::CanvasGroup>();
    // Must come after the handles are fetched, because SetAlpha works through the canvas group and
    // would otherwise change nothing.
    ResetTween();
}

engine::ui::RectTransform* TweenEffectItem::rect() const {
    KESTROW_PATCHABLE(TweenEffectItem, rect);
    return m_rect.Get();
}

engine::ui::CanvasGroup* TweenEffectItem::canvasGroup() const {
    KESTROW_PATCHABLE(TweenEffectItem, canvasGroup);
    return m_canvasGroup.Get();
}

// The hidden state from which PlayAll's tweens rise to 1. Without a canvas group the zero scale
// alone hides the item.
void TweenEffectItem::ResetTween() {
    KESTROW_PATCHABLE(TweenEffectItem, ResetTween);
    SetAlpha(0.0f);
    SetScale(Vector3::zero());
}

void TweenEffectItem::SetAlpha(float value) {
    KESTROW_PATCHABLE(TweenEffectItem, SetAlpha, value);
    // An item without a canvas group keeps its alpha rather than failing.
    if (engine::ui::CanvasGroup* group = m_canvasGroup.Get()) {
        group->SetAlpha(value);
    }
}

void TweenEffectItem::SetScale(const Vector3& size) {
    KESTROW_PATCHABLE(TweenEffectItem, SetScale, size);
    transform().SetLocalScale(size);
}

void TweenEffectItem::SetPos(const Vector3& pos) {
    KESTROW_PATCHABLE(TweenEffectItem, SetPos, pos);
    if (engine::ui::RectTransform* r = m_rect.Get()) {
        r->SetAnchoredPosition3D(pos);
    }
}

// --- TweenEffectAdaptar

void TweenEffectAdaptar::OnEnable() {
    // PlayAll appends to this sequence, so the component has to be enabled before it is called.
    sequence = tween::NewSequence();
}

void TweenEffectAdaptar::PlayAll() {
    KESTROW_PATCHABLE(TweenEffectAdaptar, PlayAll);
    for (std::size_t i = 0; i < items.size(); ++i) {
        TweenEffectItem* item = items[i].Get();
        if (item == nullptr) {
            continue;
        }
        tween::Tween scale = tween::Scale(item->transform(), 1.0f, duration);
        tween::Tween fade;
        if (engine::ui::CanvasGroup* group = item->canvasGroup()) {
            fade = tween::Fade(*group, 1.0f, duration);
        }
        if (openScale && openFade) {
            sequence.Append(scale).Join(fade);
        } else if (openScale) {
            // A tween left out of the sequence would run by itself, so the unused one is killed.
            // The alpha is then set to full directly, because the item was hidden with alpha 0.
            // The branch below does the same with the scale.
            fade.Kill();
            item->SetAlpha(1.0f);
            sequence.Append(scale);
        } else if (openFade) {
            scale.Kill();
            item->SetScale(Vector3::one());
            sequence.Append(fade);
        } else {
            continue;  // both tweens run on their own, so such items all appear together
        }
        // The pause follows the item and grows with its index. With duration 0.5, delay 0.1 and
        // interval 0.2, the first three items start at 0, 0.6 and 1.4 seconds. Empty entries are
        // skipped but still count in the index.
        sequence.AppendInterval(delay + interval * static_cast<float>(i));
    }
}

// --- UISlideIn

void UISlideIn::Awake() {
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) {
        m_rawPos = rect->anchoredPosition();
    }
}

void UISlideIn::OnEnable() {
    FadeIn();
}

void UISlideIn::FadeIn() {
    KESTROW_PATCHABLE(UISlideIn, FadeIn);
    auto* rect = GetComponent<engine::ui::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    // Jumps to the start position before the tween, so each enabling replays the whole slide.
    rect->SetAnchoredPosition(fromPosition);
    tween::AnchorPos(*rect, m_rawPos, duration).SetEase(method);
}

void UISlideIn::FadeOut() {
    KESTROW_PATCHABLE(UISlideIn, FadeOut);
}

// --- UITweenSlideIn

void UITweenSlideIn::Awake() {
    rectTransform = GetComponent<engine::ui::RectTransform>();
    if (engine::ui::RectTransform* rect = rectTransform.Get()) {
        m_raw = rect->anchoredPosition();
    }
}

Vector2 UITweenSlideIn::m_rawPosition() const {
    KESTROW_PATCHABLE(UITweenSlideIn, m_rawPosition);
    return m_raw;
}

void UITweenSlideIn::OnEnable() {
    FadeIn();
}

// Unlike UISlideIn, this one first travels from where it is to fromPosition and flies back only
// when that tween completes. Both speeds are passed as durations, so a larger value is slower.
void UITweenSlideIn::FadeIn() {
    KESTROW_PATCHABLE(UITweenSlideIn, FadeIn);
    engine::ui::RectTransform* rect = rectTransform.Get();
    if (rect == nullptr) {
        return;
    }
    // The callback holds a handle and not this, because the component may be destroyed before the
    // tween ends; the handle is then empty and FlyIn is skipped.
    engine::Handle<UITweenSlideIn> self(this);
    tween::AnchorPos(*rect, fromPosition, slideOutSpeed).SetEase(tween::Ease::OutQuad).OnComplete([self] {
        if (UITweenSlideIn* me = self.Get()) {
            me->FlyIn();
        }
    });
}

void UITweenSlideIn::FlyIn() {
    KESTROW_PATCHABLE(UITweenSlideIn, FlyIn);
    if (engine::ui::RectTransform* rect = rectTransform.Get()) {
        tween::AnchorPos(*rect, m_raw, slideInSpeed).SetEase(tween::Ease::OutQuad);
    }
}

// --- UIFade

void UIFade::BeginFade(float time, float fromAlpha, float toAlpha) {
    KESTROW_PATCHABLE(UIFade, BeginFade, time, fromAlpha, toAlpha);
    m_time = time;
    m_fromAlpha = fromAlpha;
    m_toAlpha = toAlpha;
    m_graphic = GetComponent<engine::ui::Graphic>();
    m_canvasGroup = GetComponent<engine::ui::CanvasGroup>();
    const bool found = m_graphic || m_canvasGroup;
    // Keeps the current red, green and blue, since Apply writes the whole colour back with only
    // the alpha changed.
    if (m_graphic) {
        m_color = m_graphic->color();
    }
    if (time <= 0.0f) {
        // No time to fade over: the end state at once rather than a division by zero.
        m_speed = 0.0f;
        m_alpha = toAlpha;
        m_run = false;
        Apply();
        return;
    }
    // Alpha per second, negative when fading out: from 1 to 0 in half a second gives -2.
    m_speed = (toAlpha - fromAlpha) / time;
    m_alpha = fromAlpha;
    Apply();
    // Equal start and end give a speed of zero; the alpha has already been applied, so there is
    // nothing to run.
    m_run = found && m_speed != 0.0f;
}

bool UIFade::isRunning() const {
    KESTROW_PATCHABLE(UIFade, isRunning);
    return m_run;
}

float UIFade::alpha() const {
    KESTROW_PATCHABLE(UIFade, alpha);
    return m_alpha;
}

// A graphic takes precedence; the canvas group is used only when there is none.
void UIFade::Apply() {
    if (engine::ui::Graphic* g = m_graphic.Get()) {
        m_color.a = m_alpha;
        g->SetColor(m_color);
    } else if (engine::ui::CanvasGroup* group = m_canvasGroup.Get()) {
        group->SetAlpha(m_alpha);
    }
}

void UIFade::Update() {
    if (!m_run) {
        return;
    }
    const float next = m_alpha + m_speed * engine::Time::deltaTime();
    // The clamp follows the direction of the fade and lands exactly on the target, which makes the
    // equality test below reliable. At 0.05 with speed -2 and a frame of 0.03 seconds, -0.01
    // becomes 0.
    m_alpha = m_speed > 0.0f ? std::min(next, m_toAlpha) : std::max(next, m_toAlpha);
    Apply();
    if (m_alpha == m_toAlpha) {
        m_run = false;
    }
}

}  // namespace kestrow::ui
