#pragma once
// Template components that start a presentation when a named event is sent (optionally only for
// one entity), when their object is activated, at an interval (optionally on whole seconds of
// the battle clock) or when Trigger() is called. Their waits are step-wise routines advanced once
// per frame (the first step inside the call that starts them) and stopped on deactivation.

#include <any>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "framework/base/Body.h"
#include "framework/base/Callback.h"

namespace kestrow::engine::animation {
class Animator;
}
namespace kestrow::engine::tween {
class TweenAnimation;
}

namespace kestrow::presentation {

class ParticleComponent;

struct EffectTriggerArgument {
    std::string entityID;
    std::any content;
};

class EffectTrigger : public engine::Component {
public:
    std::string eventName;
    std::string entityID;
    bool onEnableTrigger = false;
    bool eventDelayTrigger = false;
    bool getCompsAlways = false;
    int waitForFrames = 1;
    float waitForSeconds = 0.0f;
    float intervalTrigger = 0.0f;
    bool isIntervalSync = false;
    float intervalSyncOffset = 0.0f;

    void RegisterEvent();
    void UnRegisterEvent();
    // Starts the deferred firing (the frame and second waits, then the firing).
    void Trigger();

    const EffectTriggerArgument& argument() const { return m_argument; }
    bool isEventDelayTrigger() const { return m_isEventDelayTrigger; }
    // The delay to the next whole second of a clock at `elapsed` seconds.
    static float SyncDelay(float elapsed);

protected:
    EffectTrigger() { BindHandlers(); }

    virtual void GetComps() {}
    virtual void DoTrigger();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct Deferred {
        int framesLeft = 0;
        bool secondsArmed = false;
        float remaining = 0.0f;
    };
    struct Interval {
        bool running = false;
        bool armed = false;
        bool first = true;
        bool oneFrame = false;
        float remaining = 0.0f;
    };

    void BindHandlers();
    void OnTrigger();
    void OnTriggerObj(const framework::Body& body);
    void Fire();
    void StartDeferred();
    // Each returns true once the routine is over (or the trigger was stopped meanwhile).
    bool Advance(Deferred& routine);
    void AdvanceInterval();
    void ArmInterval();
    void StopRoutines();

    EffectTriggerArgument m_argument;
    std::string m_lastRegiserEventName;
    // The handlers registered under that name: the forms its row admits.
    bool m_registeredPlain = false;
    bool m_registeredBody = false;
    bool m_isEventDelayTrigger = false;
    std::vector<Deferred> m_deferred;
    Interval m_interval;
    unsigned m_generation = 0;  // moves on each time the routines stop
    framework::Callback<> m_onTrigger;
    framework::Callback<const framework::Body&> m_onTriggerObj;
};

// Plays the particle systems of its own object.
class ParticleTrigger final : public engine::Cloneable<ParticleTrigger, EffectTrigger> {
public:
    bool onEnableStopParticle = true;
    ParticleComponent* particle() const;

protected:
    void GetComps() override;
    void DoTrigger() override;
    void OnEnable() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    engine::Handle<ParticleComponent> m_particle;
};

// Restarts the tween animations of its object and its descendants.
class TweenTrigger final : public engine::Cloneable<TweenTrigger, EffectTrigger> {
public:
    std::vector<engine::Handle<engine::tween::TweenAnimation>> animations;

    void PlayAll();

protected:
    void GetComps() override;
    void DoTrigger() override;
    void RemapReferences(const engine::InstantiateMap& map) override;
};

// Replays or triggers the animation-state controller of its object.
class AnimatorTrigger final : public engine::Cloneable<AnimatorTrigger, EffectTrigger> {
public:
    bool noneTriggerName = true;
    std::string animatorTriggerName = "Play";

    void ResetAnimator();
    void SetTrigger(const std::string& name);

protected:
    void GetComps() override;
    void DoTrigger() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    engine::Handle<engine::animation::Animator> m_animator;
};

// The constants of the aiming and sniper warning effects.
struct EffectConfig {
    static constexpr engine::Color warnSphereTweenFrom{1.0f, 1.0f, 1.0f, 0.2f};
    static constexpr engine::Color warnSphereTweenTo{1.0f, 1.0f, 1.0f, 0.1f};
    static constexpr float warnSphereTweenDuration = 0.5f;
    static constexpr float warnLineStartWidth = 0.1f;
    static constexpr float warnLineEndWidth = 0.1f;
    static constexpr float warnLineSegmentLengthFactor = 1.5f;
    static constexpr engine::Vector3 firePositionOffset{0.0f, -0.15f, 0.0f};
    static constexpr engine::Color friendStartColor{1.0f, 1.0f, 1.0f, 0.6f};
    static constexpr engine::Color friendEndColor{1.0f, 1.0f, 1.0f, 0.6f};
    static constexpr engine::Color enemyStartColor{1.0f, 1.0f, 1.0f, 0.6f};
    static constexpr engine::Color enemyEndColor{1.0f, 1.0f, 1.0f, 0.6f};
    static constexpr float friendDuration = 1.0f;
    static constexpr float enemyDuration = 1.0f;
};

// One buff effect shown on a player.
struct EffectBuff {
    engine::Handle<engine::GameObject> particles;
    std::string attachPoint;
    engine::Vector3 offset;
    std::string forward;
    float playTime = 5.0f;  // -1 once stopped
    bool enable = false;
    int effID = 0;
};

// The muzzle flash of a displayed avatar's gun, from its fire animation's event.
class AvatarFireEffect final : public engine::Cloneable<AvatarFireEffect> {
public:
    static constexpr std::string_view kFirePoint = "Gunfire_fx_point";
    static constexpr int kFireEffect = 102;
    void PlayFire();

private:
    engine::Handle<engine::Transform> m_firePos;
};

}  // namespace kestrow::presentation
