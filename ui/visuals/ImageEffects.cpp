/*
 * Runs the per-frame behaviour of small UI components, mostly by reading a fill, a timer or a
 * stick value in Update and writing alpha, colour, position, sprite or fill to an image. Handles
 * are resolved on use and tested for null, so work on an absent target is skipped. The two
 * completion flashes share one crossing test and carry the last fill from frame to frame. Flicker
 * hands its steps to a tween sequence instead, and ImageArrowMove advances an index in Update that
 * ModifyMesh turns into a lit quad at the next mesh rebuild.
 */
#include "ui/visuals/ImageEffects.h"

#include <algorithm>
#include <cmath>

#include "app/ui/UIShowQueue.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Reads the whole colour and writes it back, so red, green and blue keep their values; a null
// graphic is ignored.
void SetGraphicAlpha(engine::ui::Graphic* graphic, float alpha) {
    if (graphic != nullptr) {
        engine::Color c = graphic->color();
        c.a = alpha;
        graphic->SetColor(c);
    }
}

// The completion test both fill flashes share: the bar crossed 0.999 upwards since the last frame.
bool JustCompleted(float fill, float last, float toggle) {
    // Going from 0.95 to 1.0 gives true for that one frame; staying at 1.0 gives false, because
    // `last` is then above the toggle too.
    return fill > toggle && last < toggle;
}

}  // namespace

// --- RectArcFill

void RectArcFill::Update() {
    if (!fillImage) {
        fillImage = GetComponent<Image>();
    }
    // With 0 to 90 degrees, a fillAmount of 0.5 gives 45. The value is not clamped, so amounts
    // outside 0..1 run past the end angles.
    const float angle = angleFrom + (angleTo - angleFrom) * fillAmount;
    const Quaternion r = Quaternion::AngleAxis(angle, Vector3::forward());
    // At angle 0 the cap sits straight below the origin at `radius`; it is then swung around by
    // the same rotation that turns it, with topZRotOffset added to its own turn only.
    if (Image* top = topImage.Get()) {
        top->transform().SetLocalPosition(r * Vector3(0.0f, -radius, 0.0f));
        top->transform().SetLocalRotation(r * Quaternion::AngleAxis(topZRotOffset, Vector3::forward()));
    }
    Image* fill = fillImage.Get();
    // Both sizes are divisors below. The cap has already been placed by now, so it follows the arc
    // even without a fill image.
    if (fill == nullptr || rectSize == 0.0f || radius == 0.0f) {
        return;
    }
    // The sweep is measured from angleFrom, so the same arc length gives the same fill wherever
    // the arc starts.
    const float d = (angle - angleFrom) * Mathf::Deg2Rad;
    // The clamp keeps acos in its domain when rectSize is more than twice the radius; otherwise
    // the fill would become NaN.
    const float b = std::acos(std::clamp(rectSize / 2.0f / radius, -1.0f, 1.0f));
    // The chord of the sweep is projected and divided by rectSize. With rectSize and radius 100
    // and no edge offset, b is 60 degrees: a 30 degree sweep gives a fill of 0.5 and a 60 degree
    // sweep gives 1.0.
    fill->SetFillAmount(
        (imageEdgeOffest + std::sin(d / 2.0f) * 2.0f * radius * std::cos((Mathf::PI - d) / 2.0f - b)) /
        rectSize);
}

// --- KWFilledFlicker

void KWFilledFlicker::SetHighImage(const engine::ui::SpritePtr& sprite) {
    KESTROW_PATCHABLE(KWFilledFlicker, SetHighImage, sprite);
    if (engine::ui::Image* high = highTarget.Get()) {
        // The sprite goes in before the resize, so that the native size is that of the new sprite.
        high->SetOverrideSprite(sprite);
        high->SetNativeSize();
    }
}

// Hides the highlight before the first Update, which would otherwise be the first to set its
// alpha.
void KWFilledFlicker::Awake() {
    SetGraphicAlpha(highTarget.Get(), 0.0f);
}

void KWFilledFlicker::Update() {
    engine::ui::Image* target = fillTarget.Get();
    if (target == nullptr) {
        return;
    }
    const float fill = target->fillAmount();
    // A second crossing during a flash starts the countdown again from the full time.
    if (JustCompleted(fill, m_lastFill, flickerToggleValue)) {
        m_flickerCD = flickerTime;
    }
    float alpha = 0.0f;
    // flickerTime is a divisor below, so zero or less turns the flash off and clears the
    // countdown.
    if (m_flickerCD > 0.0f && flickerTime > 0.0f) {
        m_flickerCD = std::max(0.0f, m_flickerCD - engine::Time::deltaTime());
        // Triangle wave over the countdown: with flickerTime 0.5, alpha is 0.5 at 0.375 s left, 1
        // at 0.25 s left and 0 at the end.
        alpha = m_flickerCD > 0.0f ? 1.0f - std::abs(m_flickerCD / flickerTime * 2.0f - 1.0f) : 0.0f;
    } else {
        m_flickerCD = 0.0f;
    }
    // Alpha is written on each frame with a fill target, also when idle, so a value set elsewhere
    // does not last.
    SetGraphicAlpha(highTarget.Get(), alpha);
    m_lastFill = fill;
}

// --- ImageFilledFade

void ImageFilledFade::Update() {
    engine::ui::Image* target = fillTarget.Get();
    if (target == nullptr) {
        return;
    }
    const float fill = target->fillAmount();
    if (JustCompleted(fill, m_lastFill, flickerToggleValue)) {
        m_flickerCD = flickerTime;
    }
    engine::ui::Image* high = highTarget.Get();
    if (m_flickerCD > 0.0f) {
        m_flickerCD = std::max(0.0f, m_flickerCD - engine::Time::deltaTime());
        // The countdown still runs down if flickerTime is set to zero during a flash; only the
        // division is skipped.
        if (flickerTime > 0.0f) {
            const float left = m_flickerCD / flickerTime;
            SetGraphicAlpha(high, left);
            if (high != nullptr) {
                // Halfway through, `left` is 0.5: alpha is 0.5 and the scale is 1 + 4 * 0.5 = 3.
                // The largest scale is reached as alpha gets to 0.
                const float scale = 1.0f + (fadeToScale - 1.0f) * (1.0f - left);
                high->transform().SetLocalScale({scale, scale, scale});
            }
        }
    } else {
        // The frame after the flash restores the scale while the image is already transparent, so
        // the jump back from the large size is not seen.
        SetGraphicAlpha(high, 0.0f);
        if (high != nullptr) {
            high->transform().SetLocalScale(Vector3::one());
        }
    }
    m_lastFill = fill;
}

// --- Flicker

engine::ui::CanvasGroup* Flicker::canvasGroup() const {
    KESTROW_PATCHABLE(Flicker, canvasGroup);
    return m_canvasGroup.Get();
}

void Flicker::SetAlpha(float alpha) {
    if (engine::ui::CanvasGroup* group = m_canvasGroup.Get()) {
        group->SetAlpha(alpha);
    }
}

void Flicker::OnEnable() {
    // The group is looked up once and added when the object has none, so SetAlpha has a target
    // from here on.
    if (!m_canvasGroup) {
        auto* group = GetComponent<engine::ui::CanvasGroup>();
        m_canvasGroup = group != nullptr ? group : &gameObject().AddComponent<engine::ui::CanvasGroup>();
    }
    // A sequence left from an earlier enable would write alpha alongside the new one.
    m_sequence.Kill();
    SetAlpha(0.0f);
    // Sorting the two limits lets them be given in either order; equal limits skip the draw and
    // use that value as the delay.
    const float low = std::min(delayMinTime, delayMaxTime);
    const float high = std::max(delayMinTime, delayMaxTime);
    const float delay = low < high ? std::uniform_real_distribution<float>(low, high)(m_random) : low;
    m_sequence = engine::tween::NewSequence();
    // The callbacks hold a raw `this`, so the sequence is tied to this component's handle and also
    // killed in OnDisable.
    m_sequence.SetTarget(GetHandle());
    m_sequence.AppendInterval(delay);
    for (int i = 0; i < flickerTimes; ++i) {
        // Even steps are low and odd ones high, so five steps run low, high, low, high, low. The
        // value is captured now; changing the fields later takes effect at the next enable.
        const float alpha = i % 2 == 1 ? highAlpha : lowAlpha;
        m_sequence.AppendCallback([this, alpha] { SetAlpha(alpha); });
        m_sequence.AppendInterval(interval);
    }
    m_sequence.AppendCallback([this] { SetAlpha(1.0f); });
}

// Alpha stays where the sequence left it until OnEnable sets it to 0 again.
void Flicker::OnDisable() {
    m_sequence.Kill();
}

// --- UIImageFlashing

void UIImageFlashing::Init() {
    KESTROW_PATCHABLE(UIImageFlashing, Init);
    m_tweener = std::make_unique<Tweener>(Tweener::Method::QuadEaseInOut, Tweener::Style::PingPong);
    m_tweener->Begin(0.0f, 1.0f, 1.0f);
    // Set after Begin so that this duration is the one in force; SetFlashingInterval replaces it
    // later.
    m_tweener->duration = defaultInterval;
}

void UIImageFlashing::SetAlpha(float alpha) {
    SetGraphicAlpha(flashingImage.Get(), alpha);
}

void UIImageFlashing::StartFlashing() {
    KESTROW_PATCHABLE(UIImageFlashing, StartFlashing);
    // Starting again while flashing must not reset the tweener, or the pulse would jump.
    if (m_isFlashing) {
        return;
    }
    m_isFlashing = true;
    SetAlpha(0.0f);
    // Before Init there is no tweener: the flag is still raised, but Update does nothing until one
    // exists.
    if (m_tweener) {
        m_tweener->Reset();
    }
}

// The alpha is applied even if no flashing was running, so this also serves to set a resting
// alpha.
void UIImageFlashing::StopFlashing(float alpha) {
    KESTROW_PATCHABLE(UIImageFlashing, StopFlashing, alpha);
    m_isFlashing = false;
    SetAlpha(alpha);
}

void UIImageFlashing::SetTargetAlpha(float alpha) {
    KESTROW_PATCHABLE(UIImageFlashing, SetTargetAlpha, alpha);
    m_targetAlpha = alpha;
}

void UIImageFlashing::SetFlashingInterval(float interval) {
    KESTROW_PATCHABLE(UIImageFlashing, SetFlashingInterval, interval);
    // An interval given before Init is dropped, and Init then sets its own default.
    if (m_tweener) {
        m_tweener->duration = interval;
    }
}

bool UIImageFlashing::isFlashing() const {
    KESTROW_PATCHABLE(UIImageFlashing, isFlashing);
    return m_isFlashing;
}

void UIImageFlashing::Update() {
    if (!m_isFlashing || !m_tweener) {
        return;
    }
    m_tweener->ActiveUpdate(engine::Time::deltaTime());
    // Tween value 0 gives alpha 1 and value 1 gives the target alpha; with a target of 0.2, a
    // value of 0.5 gives 0.6.
    SetAlpha(1.0f + (m_targetAlpha - 1.0f) * m_tweener->GetCurrentValue());
}

// --- ChangeColor

const engine::Color& ChangeColor::color() const {
    KESTROW_PATCHABLE(ChangeColor, color);
    return m_Color;
}

void ChangeColor::SetColor(const engine::Color& value) {
    KESTROW_PATCHABLE(ChangeColor, SetColor, value);
    if (value == m_Color) {
        return;
    }
    m_Color = value;
    Apply();
}

// Collects the graphics and their own colours on the first enable only. Collecting again would
// record already tinted colours as the originals, and graphics added to the sub-tree later stay
// untinted.
void ChangeColor::OnEnable() {
    if (!m_collected) {
        m_collected = true;
        for (engine::ui::Graphic* g : GetComponentsInChildren<engine::ui::Graphic>(true)) {
            graphics.emplace_back(g);
            graphicColors.push_back(g->color());
        }
    }
    Apply();
}

void ChangeColor::Apply() {
    for (std::size_t i = 0; i < graphics.size(); ++i) {
        if (engine::ui::Graphic* g = graphics[i].Get()) {
            // The tint multiplies the recorded colour, not the current one, so repeated calls do
            // not darken further: 0.5 tinted by 0.5 stays 0.25.
            g->SetColor(m_Color * graphicColors[i]);
        }
    }
}

// --- SpriteFrameAnimator

void SpriteFrameAnimator::Init(std::vector<std::string> spriteNames) {
    KESTROW_PATCHABLE(SpriteFrameAnimator, Init, spriteNames);
    m_spriteNames = std::move(spriteNames);
}

void SpriteFrameAnimator::OnEnable() {
    m_currentTime = 0.0f;
    for (Image* image : {img1.Get(), img2.Get()}) {
        if (image != nullptr) {
            image->SetAlpha(1.0f);
        }
    }
}

void SpriteFrameAnimator::Update() {
    Image* first = img1.Get();
    // The blend needs two names, and animatorSpeed divides the clock below.
    if (m_spriteNames.size() < 2 || first == nullptr || animatorSpeed == 0.0f) {
        return;
    }
    const int n = static_cast<int>(m_spriteNames.size());
    // At 0.5 s per frame, four names and a clock of 1.2 s, the index is 2. The modulo covers a
    // clock exactly at the end of the cycle, which the reset below lets through.
    const int i = static_cast<int>(m_currentTime / animatorSpeed) % n;
    const float w = std::fmod(m_currentTime, animatorSpeed);
    first->SetSprite(m_spriteNames[static_cast<std::size_t>(i)], true);
    if (Image* second = img2.Get()) {
        first->SetAlpha(1.0f - w);
        // The last frame blends into the first, which closes the loop.
        second->SetSprite(m_spriteNames[static_cast<std::size_t>((i + 1) % n)], true);
        second->SetAlpha(w);
    }
    m_currentTime += engine::Time::deltaTime();
    if (m_currentTime > animatorSpeed * static_cast<float>(n)) {
        m_currentTime = 0.0f;
    }
}

// --- JoystickEffect

void JoystickEffect::Awake() {
    // Takes the first component on this object that implements the interface and keeps a handle to
    // it as a Component; joystick() casts back on each use and yields null once it is gone.
    for (engine::Component* c : GetComponents<engine::Component>()) {
        if (dynamic_cast<IJoystickState*>(c) != nullptr) {
            m_joystick = c->GetHandle();
            break;
        }
    }
}

IJoystickState* JoystickEffect::joystick() {
    return dynamic_cast<IJoystickState*>(m_joystick.Get());
}

void JoystickEffect::Update() {
    IJoystickState* stick = joystick();
    if (stick == nullptr) {
        return;
    }
    const bool pressed = stick->isDown();
    const auto state = pressed ? MultiStateImage::State::Pressed : MultiStateImage::State::Normal;
    for (MultiStateImage* image : {zone.Get(), knob.Get()}) {
        if (image != nullptr) {
            image->SetState(state);
        }
    }
    // Comparing with activeSelf limits SetActive to real changes of state.
    if (engine::GameObject* shown = pressedObj.Get(); shown != nullptr && shown->activeSelf() != pressed) {
        shown->SetActive(pressed);
    }
    engine::ui::RectTransform* arrow = arrowTrans.Get();
    if (arrow == nullptr) {
        return;
    }
    const Vector2 v = stick->value();
    // Below the threshold the direction is not shown at all; above it only the direction counts,
    // as the arrow sits at a fixed radius.
    if (v.magnitude() < arrowPowerPercent) {
        app::UIShowQueue::HideTransform(arrow->transform());
        return;
    }
    app::UIShowQueue::ShowTransform(arrow->transform());
    const Vector2 dir = v.normalized();
    arrow->SetAnchoredPosition(dir * arrowRadius);
    // The arrow's downward axis points along the value.
    const float degrees = std::atan2(dir.x, -dir.y) * Mathf::Rad2Deg;
    // A value straight down, (0, -1), gives atan2(0, 1) = 0 and no turn; (1, 0) gives 90 degrees.
    arrow->transform().SetLocalRotation(Quaternion::AngleAxis(degrees, Vector3::forward()));
}

// --- ImageArrowMove

int ImageArrowMove::curSegmentIndex() const {
    KESTROW_PATCHABLE(ImageArrowMove, curSegmentIndex);
    return m_curSegmentIndex;
}

void ImageArrowMove::Awake() {
    cacheImage = GetComponent<Image>();
    cacheImageRect = GetComponent<engine::ui::RectTransform>();
    if (Image* image = cacheImage.Get()) {
        // The image may call the handler after this component is gone, so the lambda holds a
        // handle and not `this`.
        engine::Handle<ImageArrowMove> self(this);
        image->OnSetSpriteHandler = [self] {
            if (ImageArrowMove* me = self.Get()) {
                me->Initialise();
            }
        };
    }
}

// Index of the last, possibly cut, arrow: a width of 350 with arrows of 100 gives 3, the fourth
// one.
int ImageArrowMove::SegmentsIn(float width) const {
    return cacheSegLength > 0.0f ? static_cast<int>(std::floor(width / cacheSegLength)) : 0;
}

void ImageArrowMove::Initialise() {
    Image* image = cacheImage.Get();
    engine::ui::RectTransform* rect = cacheImageRect.Get();
    // isInit latches the first sprite; later sprites are ignored until OnDisable clears the flag.
    if (isInit || image == nullptr || rect == nullptr || !image->overrideSprite()) {
        return;
    }
    cacheSegLength = image->overrideSprite()->rect.width;
    if (cacheSegLength <= 0.0f) {
        return;
    }
    lastRectWidth = rect->rect().width;
    m_curSegmentIndex = SegmentsIn(lastRectWidth);
    // `duration` covers the whole strip: 0.3 s over a width of 300 with arrows of 100 gives 0.1 s
    // per arrow.
    segDur = lastRectWidth > 0.0f ? duration / (lastRectWidth / cacheSegLength) : duration;
    isInit = true;
}

void ImageArrowMove::ModifyMesh(engine::ui::VertexHelper& vh) {
    KESTROW_PATCHABLE(ImageArrowMove, ModifyMesh, vh);
    engine::ui::RectTransform* rect = cacheImageRect.Get();
    if (!isInit || rect == nullptr) {
        return;
    }
    const float width = rect->rect().width;
    if (width != lastRectWidth) {
        lastRectWidth = width;
        segDur = width > 0.0f ? duration / (width / cacheSegLength) : duration;
        // A narrower strip may have lost the lit arrow, so the index is capped to the new width.
        m_curSegmentIndex = std::min<int>(m_curSegmentIndex, SegmentsIn(width));
    }
    if (m_curSegmentIndex < 0) {
        return;
    }
    ScopedVertexList stream(vh.currentIndexCount());
    vh.GetUIVertexStream(*stream);
    // Each arrow is one quad of six stream vertices, so arrow 2 is vertices 12 to 17. An index
    // past the end makes the range empty and lights nothing.
    const std::size_t from = static_cast<std::size_t>(m_curSegmentIndex) * 6;
    const std::size_t to = std::min(from + 6, stream->size());
    const engine::Color32 lit(moveColor);
    for (std::size_t i = from; i < to; ++i) {
        (*stream)[i].color = lit;
    }
    vh.Clear();
    vh.AddUIVertexTriangleStream(*stream);
}

void ImageArrowMove::Update() {
    engine::ui::RectTransform* rect = cacheImageRect.Get();
    if (!isInit || rect == nullptr) {
        return;
    }
    _curTime += engine::Time::deltaTime();
    if (_curTime < segDur) {
        return;
    }
    // Dropping the excess time means at most one step per frame, even after a long frame.
    _curTime = 0.0f;
    if (--m_curSegmentIndex < 0) {
        m_curSegmentIndex = SegmentsIn(rect->rect().width);
    }
    // The index only shows once the mesh is rebuilt, so the graphic is marked dirty after each
    // step.
    if (auto* g = graphic()) {
        g->SetVerticesDirty();
    }
}

void ImageArrowMove::OnDisable() {
    BaseMeshEffect::OnDisable();
    isInit = false;
}

// --- ImageFillBind

void ImageFillBind::Awake() {
    auto* own = GetComponent<Image>();
    // Prefers this namespace's Image and falls back to the engine's own type.
    m_target = own != nullptr ? static_cast<engine::ui::Image*>(own) : GetComponent<engine::ui::Image>();
}

void ImageFillBind::Update() {
    engine::ui::Image* target = m_target.Get();
    if (target == nullptr) {
        return;
    }
    float source = 0.0f;
    // A slider takes precedence over a bound image; with neither, the target keeps its fill.
    if (SimpleSlider* slider = bindSlider.Get()) {
        source = slider->value();
    } else if (engine::ui::Image* followed = bind.Get()) {
        source = followed->fillAmount();
    } else {
        return;
    }
    // Maps 0..1 onto offsetMin..1 + offsetMax: with 0.1 and -0.1, a source of 0.25 gives 0.1 + 0.8
    // * 0.25 = 0.3.
    target->SetFillAmount(offsetMin + ((1.0f + offsetMax) - offsetMin) * std::clamp(source, 0.0f, 1.0f));
}

}  // namespace kestrow::ui
