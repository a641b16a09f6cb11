/*
 * Drives the animator found on the same object. UIAnimator passes named triggers on and remembers
 * the last one. UIAnimatorTrigger fires on enabling or on a countdown, and its unnamed Trigger
 * checks the condition objects before it restarts the current clip or sends "Play". UIAnimatorTest
 * turns a ticked flag into one trigger.
 */
#include "ui/UIAnimator.h"

#include "engine/Time.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

using engine::animation::Animator;

namespace {

engine::Handle<Animator> FindAnimator(const engine::Component& owner) {
    return engine::Handle<Animator>(owner.GetComponent<Animator>());
}

}  // namespace

// --- UIAnimator

UIAnimator::UIAnimator() {
    KESTROW_PATCHABLE_CONSTRUCTOR(UIAnimator);
}

void UIAnimator::Awake() {
    m_animator = FindAnimator(*this);
}

void UIAnimator::OnDisable() {
    m_lastTrigger.clear();
}

void UIAnimator::Trigger(std::string_view triggerName) {
    KESTROW_PATCHABLE(UIAnimator, Trigger, triggerName);
    // The name is remembered only when an animator has received it, so lastTrigger() never reports
    // a trigger that went nowhere.
    if (Animator* animator = m_animator.Get()) {
        animator->SetTrigger(triggerName);
        m_lastTrigger.assign(triggerName);
    }
}

void UIAnimator::Play() {
    KESTROW_PATCHABLE(UIAnimator, Play);
    Trigger("Play");
}

void UIAnimator::Stop() {
    KESTROW_PATCHABLE(UIAnimator, Stop);
    Trigger("Stop");
}

void UIAnimator::StopAllLayers() {
    KESTROW_PATCHABLE(UIAnimator, StopAllLayers);
}

const std::string& UIAnimator::lastTrigger() const {
    KESTROW_PATCHABLE(UIAnimator, lastTrigger);
    return m_lastTrigger;
}

// --- UIAnimatorTrigger

using TriggerGated = void (UIAnimatorTrigger::*)();
using TriggerNamed = void (UIAnimatorTrigger::*)(std::string_view);

UIAnimatorTrigger::UIAnimatorTrigger() {
    KESTROW_PATCHABLE_CONSTRUCTOR(UIAnimatorTrigger);
}

void UIAnimatorTrigger::Awake() {
    m_animator = FindAnimator(*this);
}

void UIAnimatorTrigger::Start() {
    // Without this the countdown would start from 0 when onEnableTrigger is off, and with
    // useInterval the first Update would fire at once.
    m_interval = triggerInterval;
}

void UIAnimatorTrigger::OnEnable() {
    // Looks again if Awake found no animator, for one added since.
    if (!m_animator) {
        m_animator = FindAnimator(*this);
    }
    if (onEnableTrigger) {
        m_interval = triggerInterval;
        Trigger();
    } else {
        // Without a trigger on enabling, the object rests in the end pose of its clip.
        ResetAnimatorEnd();
    }
}

void UIAnimatorTrigger::Update() {
    // Counts down even while useInterval is off, so switching it on after the time has run out
    // fires at the next Update.
    m_interval -= engine::Time::deltaTime();
    if (m_interval <= 0.0f && useInterval) {
        // Restarts from the full interval before the conditions are checked: a refused trigger
        // waits a whole interval for its next chance, and any overshoot is dropped.
        m_interval = triggerInterval;
        Trigger();
    }
}

void UIAnimatorTrigger::Trigger() {
    KESTROW_PATCHABLE_OVERLOAD(UIAnimatorTrigger, static_cast<TriggerGated>(&UIAnimatorTrigger::Trigger),
                               "Trigger");
    // An empty list lets the trigger through. Only this overload is gated; Play, Stop and the
    // named Trigger reach the animator whatever the conditions are.
    for (const auto& condition : conditionObjs) {
        const engine::GameObject* go = condition.Get();
        if (go == nullptr || !go->activeSelf()) {
            return;
        }
    }
    if (useReset) {
        ResetAnimator();
    } else {
        Play();
    }
}

void UIAnimatorTrigger::Trigger(std::string_view triggerName) {
    KESTROW_PATCHABLE_OVERLOAD(UIAnimatorTrigger, static_cast<TriggerNamed>(&UIAnimatorTrigger::Trigger),
                               "TriggerNamed", triggerName);
    if (Animator* animator = m_animator.Get()) {
        animator->SetTrigger(triggerName);
    }
}

void UIAnimatorTrigger::Play() {
    KESTROW_PATCHABLE(UIAnimatorTrigger, Play);
    Trigger("Play");
}

void UIAnimatorTrigger::Stop() {
    KESTROW_PATCHABLE(UIAnimatorTrigger, Stop);
    Trigger("Stop");
}

void UIAnimatorTrigger::ResetAnimator() {
    KESTROW_PATCHABLE(UIAnimatorTrigger, ResetAnimator);
    PlayCurrentClipAt(0.0f);
}

void UIAnimatorTrigger::ResetAnimatorEnd() {
    KESTROW_PATCHABLE(UIAnimatorTrigger, ResetAnimatorEnd);
    PlayCurrentClipAt(1.0f);
}

void UIAnimatorTrigger::PlayCurrentClipAt(float normalizedTime) {
    Animator* animator = m_animator.Get();
    // Layer 0 is asked for its clip below, so an animator without layers is turned away first.
    // With no current clip nothing is played.
    if (animator == nullptr || animator->layerCount() == 0) {
        return;
    }
    // The state named after the clip, on whichever layer has it.
    if (const auto clip = animator->GetCurrentClip(0)) {
        animator->Play(clip->name, -1, normalizedTime);
    }
}

// --- UIAnimatorTest

UIAnimatorTest::UIAnimatorTest() {
    KESTROW_PATCHABLE_CONSTRUCTOR(UIAnimatorTest);
}

void UIAnimatorTest::Awake() {
    m_animator = FindAnimator(*this);
}

void UIAnimatorTest::Update() {
    if (activeTrigger) {
        // Cleared before firing, so one tick gives one trigger.
        activeTrigger = false;
        Trigger();
    }
}

void UIAnimatorTest::Trigger() {
    KESTROW_PATCHABLE(UIAnimatorTest, Trigger);
    if (Animator* animator = m_animator.Get()) {
        animator->SetTrigger(triggerName);
    }
}

}  // namespace kestrow::ui
