/*
 * Turns bus events, enabling, direct Trigger calls and a repeating interval into DoTrigger, which
 * the subclasses override to play particles, restart tweens or drive an animator. An event fills
 * m_argument, and Fire then checks the entity and triggers at once or leaves a flag for the next
 * OnEnable. OnEnable and Trigger go through StartDeferred, which can wait some frames and then
 * some seconds; Update advances those waits and the interval. StopRoutines raises m_generation,
 * which tells a loop further up the call stack that its state was cleared. AvatarFireEffect plays
 * a pooled fire effect at a child node.
 */
#include "presentation/effects/EffectTrigger.h"

#include "framework/registry/GameFacade.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/events/EventManager.h"
#include "presentation/BattleFacts.h"
#include "presentation/effects/ParticleComponent.h"
#include "presentation/effects/ParticlesManager.h"
#include "presentation/quality/QualityManager.h"

namespace kestrow::presentation {

namespace {
constexpr float kSyncLateHalf = 0.5f;
}  // namespace

// Both handlers capture this, so they serve this object only. The same two members are used to
// register and to unregister.
void EffectTrigger::BindHandlers() {
    m_onTrigger = [this] { OnTrigger(); };
    m_onTriggerObj = [this](const framework::Body& body) { OnTriggerObj(body); };
}

// Seconds until the next whole second of `elapsed`: 3.25 gives 0.75 and -0.3 gives 0.3. A positive
// whole number such as 3.0 gives a full 1.0, while 0 gives 0.
float EffectTrigger::SyncDelay(float elapsed) {
    return elapsed > 0.0f ? 1.0f - std::fmod(elapsed, 1.0f) : std::fmod(-elapsed, 1.0f);
}

void EffectTrigger::Awake() {
    // Registration lasts from Awake to OnDestroy, not just while enabled, so Fire can note an
    // event that arrives while the component is disabled.
    RegisterEvent();
    if (!getCompsAlways) {
        GetComps();
    }
}

void EffectTrigger::RegisterEvent() {
    if (eventName.empty()) {
        return;
    }
    // Drops the earlier registration first, so a repeated call does not make one event trigger
    // twice.
    UnRegisterEvent();
    if (framework::EventManager* events = framework::ContextOf(*this).events()) {
        // Only the handlers the event's row lets hear it: a plain event is heard without a body, an
        // object's with one. A name the table does not admit either way is left to the bus to name.
        const framework::EventTable* table = events->table();
        const framework::EventKindRow* row = table != nullptr ? table->Find(eventName) : nullptr;
        const auto admits = [&](const framework::EventForm& form) {
            return table == nullptr || framework::CheckEventForm(eventName, row, form).empty();
        };
        m_registeredPlain = admits(framework::HandlerForm<framework::NoBody>());
        m_registeredBody = admits(framework::HandlerForm<framework::Body>());
        if (!m_registeredPlain && !m_registeredBody) {
            m_registeredPlain = true;
        }
        if (m_registeredPlain) {
            events->Register(framework::DispatchableKey(eventName), m_onTrigger);
        }
        if (m_registeredBody) {
            events->Register(framework::DispatchableKey(eventName), m_onTriggerObj);
        }
        // Remembers the name in use, because eventName can change before the handlers are removed.
        m_lastRegiserEventName = eventName;
    }
}

void EffectTrigger::UnRegisterEvent() {
    if (m_lastRegiserEventName.empty()) {
        return;
    }
    if (framework::EventManager* events = framework::ContextOf(*this).events()) {
        if (m_registeredPlain) {
            events->UnRegister(framework::DispatchableKeyView(m_lastRegiserEventName), m_onTrigger);
        }
        if (m_registeredBody) {
            events->UnRegister(framework::DispatchableKeyView(m_lastRegiserEventName), m_onTriggerObj);
        }
    }
    m_registeredPlain = false;
    m_registeredBody = false;
    m_lastRegiserEventName.clear();
}

void EffectTrigger::OnDestroy() {
    UnRegisterEvent();
}

void EffectTrigger::DoTrigger() {
    if (getCompsAlways) {
        GetComps();
    }
}

// Clears the argument so that no entity id is left over from an earlier event. A trigger with an
// entityID set therefore ignores events without a body.
void EffectTrigger::OnTrigger() {
    m_argument.entityID.clear();
    m_argument.content.reset();
    Fire();
}

// A string body is taken as the entity id and an EffectTriggerArgument supplies both parts. Any
// other body becomes the content with an empty id, so it passes Fire only when entityID is empty.
void EffectTrigger::OnTriggerObj(const framework::Body& body) {
    if (const auto* text = std::any_cast<std::string>(&body)) {
        m_argument.entityID = *text;
        m_argument.content.reset();
    } else if (const auto* argument = std::any_cast<EffectTriggerArgument>(&body)) {
        m_argument.entityID = argument->entityID;
        m_argument.content = argument->content;
    } else {
        m_argument.entityID.clear();
        m_argument.content = body;
    }
    Fire();
}

void EffectTrigger::Fire() {
    if (!entityID.empty() && entityID != m_argument.entityID) {
        return;
    }
    // An event that triggers here skips waitForFrames and waitForSeconds. With eventDelayTrigger
    // off, it triggers even while the component is disabled.
    if (isActiveAndEnabled() || !eventDelayTrigger) {
        DoTrigger();
        return;
    }
    // A flag, not a count: several events during one disabled spell give a single trigger at the
    // next OnEnable, which does apply the waits.
    m_isEventDelayTrigger = true;
}

void EffectTrigger::Trigger() {
    StartDeferred();
}

void EffectTrigger::StartDeferred() {
    Deferred routine;
    routine.framesLeft = std::max(0, waitForFrames);
    const unsigned generation = m_generation;
    // The first step runs at once, so with both waits at 0 the trigger happens inside this call
    // and nothing is queued.
    if (Advance(routine) || generation != m_generation) {
        return;
    }
    m_deferred.push_back(routine);
}

// Returns true once the trigger has run. With waitForFrames 2 and no seconds, the call from
// StartDeferred and the first Update use up the two frames, and the second Update triggers.
bool EffectTrigger::Advance(Deferred& routine) {
    if (routine.framesLeft > 0) {
        --routine.framesLeft;
        return false;
    }
    // waitForSeconds is read only when the frames are used up, so a change made during them still
    // counts.
    if (!routine.secondsArmed) {
        routine.secondsArmed = true;
        routine.remaining = waitForSeconds;
    }
    if (routine.remaining > 0.0f) {
        routine.remaining -= engine::Time::deltaTime();
        return false;
    }
    DoTrigger();
    return true;
}

void EffectTrigger::ArmInterval() {
    m_interval.armed = true;
    m_interval.oneFrame = false;
    const IBattleFacts* battle =
        isIntervalSync ? BattleFactsOf(framework::ContextOf(*this).registryOrNull()) : nullptr;
    const auto elapsed = battle != nullptr ? battle->BattleElapsedTime() : std::nullopt;
    if (!elapsed) {
        // Without a battle clock the interval runs unsynchronised.
        m_interval.remaining = intervalTrigger;
        m_interval.first = false;
        return;
    }
    // The offset shifts the beat: firings aim at moments when elapsed time plus intervalSyncOffset
    // is a whole number.
    const float d = SyncDelay(*elapsed + intervalSyncOffset);
    if (m_interval.first) {
        m_interval.first = false;
        m_interval.remaining = d;
        return;
    }
    // Corrects drift to the nearest whole second. With an interval of 2, a firing at 10.02 has d =
    // 0.98 and waits 1.98, while one at 9.9 has d = 0.1 and waits 2.1; both lead to 12.0.
    const float w = intervalTrigger + d - (d > kSyncLateHalf ? 1.0f : 0.0f);
    // A short interval can give a wait at or below zero: at least one frame passes between
    // firings all the same.
    if (w <= 0.0f || engine::Mathf::Approximately(w, 0.0f)) {
        m_interval.oneFrame = true;
        m_interval.remaining = 0.0f;
    } else {
        m_interval.remaining = w;
    }
}

void EffectTrigger::AdvanceInterval() {
    const unsigned generation = m_generation;
    // After a firing the loop goes round once more to arm the next wait and count this frame's
    // time towards it.
    for (;;) {
        if (!m_interval.armed) {
            ArmInterval();
        }
        if (m_interval.oneFrame) {
            m_interval.oneFrame = false;
            return;
        }
        if (m_interval.remaining > 0.0f) {
            m_interval.remaining -= engine::Time::deltaTime();
            return;
        }
        m_interval.armed = false;
        DoTrigger();
        // The trigger may have disabled the component; going on would arm an interval that
        // StopRoutines has just reset.
        if (generation != m_generation) {
            return;
        }
    }
}

void EffectTrigger::OnEnable() {
    if (onEnableTrigger || m_isEventDelayTrigger) {
        m_isEventDelayTrigger = false;
        StartDeferred();
    }
    // StartDeferred may have triggered at once and disabled this component, so the state is
    // checked again before the interval starts.
    if (intervalTrigger > 0.0f && isActiveAndEnabled()) {
        m_interval = Interval{};
        m_interval.running = true;
        AdvanceInterval();
    }
}

void EffectTrigger::StopRoutines() {
    ++m_generation;
    m_deferred.clear();
    m_interval = Interval{};
}

void EffectTrigger::OnDisable() {
    StopRoutines();
}

void EffectTrigger::Update() {
    const unsigned generation = m_generation;
    for (std::size_t i = 0; i < m_deferred.size();) {
        // Works on a copy because DoTrigger can call Trigger, and the push_back may move the
        // vector's storage. Such additions go to the end, so index i still names this entry.
        Deferred routine = m_deferred[i];
        const bool done = Advance(routine);
        if (generation != m_generation) {
            return;
        }
        if (done) {
            m_deferred.erase(m_deferred.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            m_deferred[i] = routine;
            ++i;
        }
    }
    if (m_interval.running) {
        AdvanceInterval();
    }
}

ParticleComponent* ParticleTrigger::particle() const {
    return m_particle.Get();
}

// With getCompsAlways set, Awake skips this and the base DoTrigger calls it before each trigger;
// the overrides therefore call the base first and use their handles afterwards.
void ParticleTrigger::GetComps() {
    EffectTrigger::GetComps();
    m_particle = ParticleComponent::Get(gameObject());
}

void ParticleTrigger::OnEnable() {
    EffectTrigger::OnEnable();
    if (onEnableStopParticle) {
        if (ParticleComponent* component = m_particle.Get()) {
            component->StopAll();
        }
    }
}

void ParticleTrigger::DoTrigger() {
    EffectTrigger::DoTrigger();
    if (ParticleComponent* component = m_particle.Get()) {
        component->PlayAll();
    }
}

void ParticleTrigger::RemapReferences(const engine::InstantiateMap& map) {
    m_particle = map.Remap(m_particle);
}

void TweenTrigger::GetComps() {
    EffectTrigger::GetComps();
    // Emptied first, so repeated lookups do not list a tween twice and restart it twice.
    animations.clear();
    for (engine::tween::TweenAnimation* animation :
         gameObject().GetComponentsInChildren<engine::tween::TweenAnimation>(true)) {
        animations.emplace_back(animation);
    }
}

void TweenTrigger::DoTrigger() {
    EffectTrigger::DoTrigger();
    PlayAll();
}

void TweenTrigger::PlayAll() {
    for (const auto& handle : animations) {
        if (engine::tween::TweenAnimation* animation = handle.Get()) {
            animation->DORestart();
        }
    }
}

void TweenTrigger::RemapReferences(const engine::InstantiateMap& map) {
    for (auto& animation : animations) {
        animation = map.Remap(animation);
    }
}

void AnimatorTrigger::GetComps() {
    EffectTrigger::GetComps();
    m_animator = gameObject().GetComponentInChildren<engine::animation::Animator>(true);
    if (!m_animator) {
        // With getCompsAlways set, a missing animator is reported at each trigger.
        engine::LogError(fmt::format("Animator of {0} is Null!", gameObject().name()));
    }
}

void AnimatorTrigger::DoTrigger() {
    EffectTrigger::DoTrigger();
    if (noneTriggerName) {
        ResetAnimator();
    } else {
        SetTrigger(animatorTriggerName);
    }
}

// Restarts whatever layer 0 is playing by handing its clip's name to Play, so it relies on that
// name being one the animator can play. Without layers or a current clip it does nothing.
void AnimatorTrigger::ResetAnimator() {
    engine::animation::Animator* animator = m_animator.Get();
    if (animator == nullptr || animator->layerCount() == 0) {
        return;
    }
    if (const auto clip = animator->GetCurrentClip(0)) {
        animator->Play(clip->name, -1, 0.0f);
    }
}

void AnimatorTrigger::SetTrigger(const std::string& name) {
    if (engine::animation::Animator* animator = m_animator.Get()) {
        animator->SetTrigger(name);
    }
}

void AnimatorTrigger::RemapReferences(const engine::InstantiateMap& map) {
    m_animator = map.Remap(m_animator);
}

void AvatarFireEffect::PlayFire() {
    const framework::Context context = framework::ContextOf(*this);
    const QualityManager* quality = context.get<QualityManager>();
    ParticlesManager* particles = context.get<ParticlesManager>();
    // A missing quality manager does not block the effect; only a Low setting or a missing
    // particle manager does.
    if ((quality != nullptr && quality->CurrentSetting() == Quality::Low) || particles == nullptr) {
        return;
    }
    // The node is searched for once and kept; the search runs again if the handle is empty, so a
    // model without the node is searched on each call.
    if (!m_firePos) {
        for (engine::Transform* node : gameObject().GetComponentsInChildren<engine::Transform>(true)) {
            if (node->gameObject().name() == kFirePoint) {
                m_firePos = node;
                break;
            }
        }
    }
    if (engine::Transform* fire = m_firePos.Get()) {
        particles->PlayParticlesInPool(kFireEffect, *fire, -fire->up());
    }
}

}  // namespace kestrow::presentation
