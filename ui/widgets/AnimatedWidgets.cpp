/*
 * Drives four independent widgets from frame updates or tween callbacks. The progress bar and the
 * display object advance their own state by the frame's delta time, the gliding item counts a
 * timer down to zero, and the rolling number chains tweens through a queue. Settings are mostly
 * captured when an animation is prepared: the bar computes its rate in ResetProgress, and the
 * display object loads its tweeners in Start. Callbacks that may outlive their widget capture a
 * handle and check it before use.
 */
#include "ui/widgets/AnimatedWidgets.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "framework/text/Format.h"
#include "presentation/scene/ShaderTool.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

// --- AnimateProgressBar

AnimateProgressBar::AnimateProgressBar() {
    KESTROW_PATCHABLE_CONSTRUCTOR(AnimateProgressBar);
}

int AnimateProgressBar::startValue() const {
    KESTROW_PATCHABLE(AnimateProgressBar, startValue);
    return m_startValue;
}

// Setting either end restarts the fill from the start value, so start and target can be set in any
// order with the same result.
void AnimateProgressBar::SetStartValue(int value) {
    KESTROW_PATCHABLE(AnimateProgressBar, SetStartValue, value);
    m_startValue = value;
    ResetProgress();
}

int AnimateProgressBar::targetValue() const {
    KESTROW_PATCHABLE(AnimateProgressBar, targetValue);
    return m_targetValue;
}

void AnimateProgressBar::SetTargetValue(int value) {
    KESTROW_PATCHABLE(AnimateProgressBar, SetTargetValue, value);
    m_targetValue = value;
    ResetProgress();
}

float AnimateProgressBar::currentValue() const {
    KESTROW_PATCHABLE(AnimateProgressBar, currentValue);
    return m_currentValue;
}

int AnimateProgressBar::currentIndex() const {
    KESTROW_PATCHABLE(AnimateProgressBar, currentIndex);
    return m_currentIndex;
}

void AnimateProgressBar::ResetProgress() {
    KESTROW_PATCHABLE(AnimateProgressBar, ResetProgress);
    m_currentValue = static_cast<float>(m_startValue);
    m_currentIndex = 0;
    // The rate is in value units per second: 0 to 100 over 2 seconds gives 50. A length of zero or
    // less skips the division and uses the whole distance as the rate. A later change to
    // animLength takes effect at the next reset.
    animInterval = animLength > 0.0f ? static_cast<float>(m_targetValue - m_startValue) / animLength
                                     : static_cast<float>(m_targetValue - m_startValue);
    SetValue(0.0f);
}

void AnimateProgressBar::Update() {
    Slider::Update();
    const int segments = static_cast<int>(valueStep.size());
    // Also covers an empty valueStep, which shows a full bar at once and never calls onUpdate.
    if (m_currentIndex >= segments) {
        SetValue(1.0f);
        return;
    }
    // Compares the truncated value, so 99.9 still counts as 99 and keeps moving toward 100. A
    // start at or above the target does not move at all.
    if (static_cast<int>(m_currentValue) >= m_targetValue) {
        return;
    }
    m_currentValue += animInterval * engine::Time::deltaTime();
    // Cuts off the overshoot so the last report is the exact target: 99.5 plus 50 * 0.02 would be
    // 100.5 and becomes 100.
    if (static_cast<int>(m_currentValue) >= m_targetValue) {
        m_currentValue = static_cast<float>(m_targetValue);
    }
    // A loop, because one long frame can cross several thresholds. It also steps past repeated
    // thresholds, so from the second segment on the divisor below stays above zero.
    while (m_currentIndex < segments &&
           m_currentValue >= static_cast<float>(valueStep[static_cast<std::size_t>(m_currentIndex)])) {
        ++m_currentIndex;
    }
    if (m_currentIndex >= segments) {
        SetValue(1.0f);
    } else {
        const float high = static_cast<float>(valueStep[static_cast<std::size_t>(m_currentIndex)]);
        const float low = m_currentIndex == 0
                              ? 0.0f
                              : static_cast<float>(valueStep[static_cast<std::size_t>(m_currentIndex - 1)]);
        // The bar shows progress within the current segment, not overall. With steps 10, 30 and
        // 60, a value of 35 lies in the third segment and fills (35 - 30) / (60 - 30), about 0.17.
        SetValue((m_currentValue - low) / (high - low));
    }
    if (onUpdate) {
        onUpdate(static_cast<int>(m_currentValue));
    }
}

// --- JumpingText

JumpingText::JumpingText() {
    KESTROW_PATCHABLE_CONSTRUCTOR(JumpingText);
}

void JumpingText::Awake() {
    text = GetComponent<app::GameText>();
}

void JumpingText::OnDestroy() {
    // Emptied before the kill, so a completion that still arrives finds no further roll to start.
    sequence.clear();
    m_roll.Kill();
}

float JumpingText::delta() const {
    KESTROW_PATCHABLE(JumpingText, delta);
    return m_delta;
}

void JumpingText::SetDelta(float value) {
    KESTROW_PATCHABLE(JumpingText, SetDelta, value);
    m_delta = value;
}

void JumpingText::SetText(float oldScore, float newScore) {
    KESTROW_PATCHABLE(JumpingText, SetText, oldScore, newScore);
    m_oldScore = oldScore;
    m_newScore = newScore;
    m_delta = newScore - oldScore;
    sequence.push_back(newScore);
    // A running roll is left alone; its completion calls StartNextRoll, which takes the queued
    // target.
    if (!m_roll.IsActive()) {
        StartNextRoll();
    }
}

void JumpingText::StartNextRoll() {
    if (sequence.empty()) {
        return;
    }
    const float target = sequence.front();
    sequence.pop_front();
    // The tween's callbacks hold a handle instead of a bare this, so they do nothing once the text
    // has been destroyed.
    const engine::Handle<JumpingText> self(this);
    // The start value is read as the roll begins: the old score stored last.
    m_roll = engine::tween::To([self] { return self ? static_cast<float>(self->m_oldScore) : 0.0f; },
                               [self](float value) {
                                   if (JumpingText* live = self.Get()) {
                                       live->SetValue(value);
                                   }
                               },
                               target, duration)
                 .SetTarget(engine::Handle<engine::Object>(this))
                 .OnComplete([self] {
                     if (JumpingText* live = self.Get()) {
                         live->StartNextRoll();
                     }
                 });
}

void JumpingText::SetValue(float value) {
    KESTROW_PATCHABLE(JumpingText, SetValue, value);
    if (app::GameText* shown = text.Get()) {
        // Floor rounds toward minus infinity, unlike a cast: 12.9 shows 12, and -0.5 shows -1.
        shown->SetText(framework::Format("{0}", std::floor(value)));
    }
}

// --- KWItemMove

KWItemMove::KWItemMove() {
    KESTROW_PATCHABLE_CONSTRUCTOR(KWItemMove);
}

engine::Vector2 KWItemMove::targetPos() const {
    KESTROW_PATCHABLE(KWItemMove, targetPos);
    return m_targetPos;
}

engine::Vector2 KWItemMove::LocalPosition() const {
    const engine::Transform* moved = cachedTransform.Get();
    if (moved == nullptr) {
        return {};
    }
    const engine::Vector3 local = moved->localPosition();
    return {local.x, local.y};
}

void KWItemMove::Awake() {
    // Fills in the item's own transform only when none was assigned, so another element can be
    // moved instead.
    if (!cachedTransform) {
        cachedTransform = &transform();
    }
}

// Takes the current place as the target, which gives the first Move a real position to add to.
// Moves belong after this call, since it overwrites both ends of the glide.
void KWItemMove::Start() {
    m_targetPos = LocalPosition();
    m_lastPos = m_targetPos;
}

void KWItemMove::Move(engine::Vector2 offset) {
    KESTROW_PATCHABLE(KWItemMove, Move, offset);
    // The new glide starts from wherever the element is now, so interrupting one causes no jump.
    // Two moves of 10 from 0, the second made at 4, glide from 4 to 20.
    m_lastPos = LocalPosition();
    m_targetPos = m_targetPos + offset;
    m_moveUpDuration = moveUpDuration;
}

void KWItemMove::MoveTo(engine::Vector2 pos) {
    KESTROW_PATCHABLE(KWItemMove, MoveTo, pos);
    m_lastPos = LocalPosition();
    m_targetPos = pos;
    m_moveUpDuration = moveUpDuration;
}

void KWItemMove::Update() {
    if (m_moveUpDuration > 0.0f) {
        Glide();
    }
}

void KWItemMove::Glide() {
    engine::Transform* moved = cachedTransform.Get();
    if (moved == nullptr) {
        return;
    }
    // Counts the remaining time down and stops at exactly zero, which also ends the calls from
    // Update.
    m_moveUpDuration = std::max(m_moveUpDuration - engine::Time::deltaTime(), 0.0f);
    // The ease-in curve is read backwards, from full duration to zero, so the element leaves fast
    // and settles slowly. k is the share of the distance still to go.
    const float k = Tweener::GetCurrentValue(app::TweenerMethod::ExpoEaseIn, m_moveUpDuration, 0.0f, 1.0f,
                                             moveUpDuration);
    // With the target at 20, the last position at 4 and k at 0.25, this gives 20 + (4 - 20) * 0.25
    // = 16. Depth is kept from the current position below.
    const engine::Vector2 at = m_targetPos + (m_lastPos - m_targetPos) * k;
    const engine::Vector3 local = moved->localPosition();
    moved->SetLocalPosition({at.x, at.y, local.z});
}

void KWItemMove::RemapReferences(const engine::InstantiateMap& map) {
    // Awake keeps a handle that is already set, so without this step a copy could go on moving the
    // transform it was copied from.
    cachedTransform = map.Remap(cachedTransform);
}

// --- ItemDisplayAniamtion

ItemDisplayAniamtion::ItemDisplayAniamtion() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ItemDisplayAniamtion);
}

void ItemDisplayAniamtion::Start() {
    m_rendererCache = GetComponent<engine::rendering::Renderer>();
    // Rebuilt here because the member's default tweener knows nothing of the configured curve,
    // range and duration.
    m_coordinateYTweener = Tweener(positionTweenerMethod, Tweener::Style::Once);
    m_coordinateYTweener.Begin(startCoordinateY, endCoordinateY, positionAnimationDuration);
    const engine::Handle<ItemDisplayAniamtion> self(this);
    m_coordinateYTweener.onFinished.push_back([self] {
        if (self) {
            self->OnCoordinateYFinished();
        }
    });
    m_coordinateYStartIn = positionAnimationDelay;
    m_alphaTweener = Tweener(alphaTweenerMethod, Tweener::Style::Once);
    m_alphaTweener.Begin(startAlpha, endAlpha, alphaAnimationDuration);
    m_alphaTweener.onFinished.push_back([self] {
        if (self) {
            self->OnAlphaFinished();
        }
    });
    m_alphaStartIn = alphaAnimationDelay;
}

void ItemDisplayAniamtion::BeginCoordinateYTweening() {
    KESTROW_PATCHABLE(ItemDisplayAniamtion, BeginCoordinateYTweening);
    m_beginCoordinateYTweening = true;
}

void ItemDisplayAniamtion::BeginAlphaTweening() {
    KESTROW_PATCHABLE(ItemDisplayAniamtion, BeginAlphaTweening);
    // Only a renderer shows the fade.
    m_beginAlphaTweening = m_rendererCache.Get() != nullptr;
}

void ItemDisplayAniamtion::OnCoordinateYFinished() {
    KESTROW_PATCHABLE(ItemDisplayAniamtion, OnCoordinateYFinished);
    // Only stops the stepping; the height stays where the last update put it.
    m_beginCoordinateYTweening = false;
}

void ItemDisplayAniamtion::OnAlphaFinished() {
    KESTROW_PATCHABLE(ItemDisplayAniamtion, OnAlphaFinished);
    m_beginAlphaTweening = false;
}

void ItemDisplayAniamtion::Update() {
    const float dt = engine::Time::deltaTime();
    // The delayed starts come due before this frame's steps, as invoked methods do.
    auto due = [dt](float& startIn) {
        // Negative means nothing is waiting, so a negative configured delay never starts by
        // itself. A delay of zero comes due in the first update.
        if (startIn < 0.0f) {
            return false;
        }
        startIn -= dt;
        if (startIn > 0.0f) {
            return false;
        }
        // Marks the start as spent so it fires once. With a delay of 0.05 and frames of 0.02, the
        // third frame brings it to -0.01 and fires.
        startIn = -1.0f;
        return true;
    };
    if (due(m_coordinateYStartIn)) {
        BeginCoordinateYTweening();
    }
    if (due(m_alphaStartIn)) {
        BeginAlphaTweening();
    }
    if (m_beginAlphaTweening) {
        // If the finish callback clears the flag during this call, the rest of the block still
        // writes the final alpha. The height step below works the same way.
        m_alphaTweener.ActiveUpdate(dt);
        if (engine::rendering::Renderer* renderer = m_rendererCache.Get()) {
            presentation::ShaderTool::GetPropertyBlock(*renderer).SetFloat(kAlphaProperty,
                                                                           m_alphaTweener.GetCurrentValue());
            presentation::ShaderTool::SetPropertyBlock(*renderer);
        }
    }
    if (m_beginCoordinateYTweening) {
        m_coordinateYTweener.ActiveUpdate(dt);
        // Read afresh each frame so that only the height is driven and sideways movement by other
        // code survives. The tweened value is an absolute local height, not an offset.
        const engine::Vector3 local = transform().localPosition();
        transform().SetLocalPosition({local.x, m_coordinateYTweener.GetCurrentValue(), local.z});
    }
}

}  // namespace kestrow::ui
