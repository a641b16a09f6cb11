#pragma once
// Owns and steps every tween of one engine. The engine steps it once per frame after Update and
// before LateUpdate (engine/detail/World.cpp). Records live in slots that are reused, so a steady
// set of running tweens steps without touching the heap; a handle names a slot and its generation,
// and a reused slot has a new generation, so old handles read as inactive.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Handle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenProperty.h"

namespace kestrow::engine::tween {

namespace detail {

enum class Kind { Value, Shake, Punch, Text, Sequence };

struct SequenceItem {
    float start = 0.0f;
    float length = 0.0f;
    std::uint32_t slot = 0;  // the placed tween; unused for callbacks and intervals
    std::uint32_t generation = 0;
    std::function<void()> callback;
    bool isTween = false;
};

struct TweenRecord {
    std::uint32_t generation = 1;
    bool alive = false;
    Kind kind = Kind::Value;

    // state
    bool playing = true;
    bool started = false;
    bool complete = false;
    bool inSequence = false;
    bool autoKill = true;
    bool independent = false;
    float delay = 0.0f;
    float delayElapsed = 0.0f;
    float duration = 0.0f;
    float elapsed = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;

    // ease
    Ease ease = Ease::Unset;
    std::shared_ptr<const AnimationCurve> curve;
    std::function<float(float)> easeFunction;

    // target and values
    Handle<Object> target;
    bool hasTarget = false;
    const TweenProperty* property = nullptr;
    std::function<Vector4()> getter;
    std::function<void(const Vector4&)> setter;
    bool isRotation = false;     // quaternion values, slerped
    bool shortestEuler = false;  // Euler angles turned the short way
    Vector4 start;
    Vector4 end;
    Vector4 change;

    // shake and punch
    Vector4 strength;
    int vibrato = 10;
    float randomness = 90.0f;
    float elasticity = 1.0f;
    bool snapping = false;
    bool fadeOut = true;
    std::uint32_t seed = 0;

    // text
    const TextProperty* textProperty = nullptr;
    std::function<std::string()> textGetter;
    std::function<void(std::string_view)> textSetter;
    std::string textStart;
    std::string textEnd;
    std::vector<std::uint32_t> startOffsets;  // byte offset of each character of textStart, then its size
    std::vector<std::uint32_t> revealEnds;    // bytes of textEnd to show for 0, 1, ... characters
    bool richText = true;
    bool scramble = false;
    std::string textBuffer;

    // callbacks
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::string id;

    // sequence
    std::vector<SequenceItem> items;
    float lastPosition = -1.0f;
    int lastLoop = 0;
    std::uint32_t lastPlaced = 0;  // index + 1 of the last placed tween item, 0 for none
};

}  // namespace detail

class TweenManager {
public:
    explicit TweenManager(std::uint32_t seed = 0x6b657374u);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Steps every playing tween by the frame's scaled (or, for independent tweens, unscaled) time.
    // Tweens made during the step take their first step in the next frame.
    void Update(float deltaTime, float unscaledDeltaTime);

    // The ease of tweens that set none.
    Ease defaultEase() const { return m_defaultEase; }
    void SetDefaultEase(Ease ease) { m_defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease; }
    // Reseeds the random source of shakes and scrambled text, for repeatable runs.
    void SetSeed(std::uint32_t seed) { m_random.seed(seed); }

    // ---- making tweens ----
    Tween To(const TweenProperty& property, Object& target, const Vector4& endValue, float duration);
    Tween To(std::function<Vector4()> getter, std::function<void(const Vector4&)> setter,
             const Vector4& endValue, float duration);
    // Euler angles; RotateMode::Fast turns each axis the short way.
    Tween Rotate(const TweenProperty& property, Object& target, const Vector3& endEuler, float duration,
                 RotateMode mode);
    Tween Shake(const TweenProperty& property, Object& target, float duration, const Vector3& strength,
                const ShakeOptions& options);
    Tween Punch(const TweenProperty& property, Object& target, const Vector3& punch, float duration,
                const PunchOptions& options);
    Tween Text(const TextProperty* property, Object* target, std::function<std::string()> getter,
               std::function<void(std::string_view)> setter, std::string endValue, float duration,
               bool richText, ScrambleMode scramble);
    Sequence NewSequence();

    // ---- by target or id ----
    int Kill(const Object& target, bool complete);
    int KillById(std::string_view id, bool complete);
    int Complete(const Object& target, bool withCallbacks);
    int CompleteById(std::string_view id, bool withCallbacks);
    int Rewind(const Object& target);
    int Restart(const Object& target);
    int Pause(const Object& target);
    int Play(const Object& target);
    bool IsTweening(const Object& target) const;
    int KillAll(bool complete);

    // Tweens alive on their own (not placed in a sequence).
    int activeCount() const;
    // Makes `more` idle records beside those made (tween::Reserve).
    void Reserve(std::size_t more);
    std::size_t slotCount() const { return m_records.size(); }

private:
    friend class Tween;
    friend class Sequence;
    using Record = detail::TweenRecord;

    Record* Find(std::uint32_t slot, std::uint32_t generation);
    const Record* Find(std::uint32_t slot, std::uint32_t generation) const;
    std::uint32_t Allocate(detail::Kind kind);
    Tween MakeHandle(std::uint32_t slot);
    Record& At(std::uint32_t slot) { return *m_records[slot]; }

    float Eased(const Record& r, float progress) const;
    float FullDuration(const Record& r) const;
    bool TargetGone(const Record& r) const;
    bool Begin(Record& r);
    void ApplyAt(Record& r, float elapsed);
    void ApplyValue(Record& r, float progress, int loopIndex);
    void ApplyText(Record& r, float progress);
    void GotoSequence(Record& seq, float position);
    void ResetChildren(Record& seq);
    void Fire(const std::function<void()>& callback);

    void KillRecord(std::uint32_t slot);
    bool CompleteRecord(std::uint32_t slot, bool withCallbacks);
    void RewindRecord(Record& r);
    void GotoRecord(Record& r, float elapsed, bool andPlay);
    template <class Match, class Action>
    int ForEachRoot(Match&& match, Action&& action);
    void FreeDead();

    void Place(Record& seq, float at, const Tween& tween, bool asLast);

    std::shared_ptr<TweenManager* const> m_self;
    std::vector<std::unique_ptr<Record>> m_records;
    std::vector<std::uint32_t> m_free;
    std::vector<std::uint32_t> m_roots;  // slots stepped by Update, in creation order
    std::vector<std::uint32_t> m_dead;   // killed, freed once no step is running
    std::minstd_rand m_random;
    Ease m_defaultEase = Ease::OutQuad;
    bool m_suppressCallbacks = false;
    int m_updating = 0;
};

}  // namespace kestrow::engine::tween
