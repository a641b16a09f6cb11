#pragma once
// Tweens: a value of a target moved from where it is to an end value over a duration along an
// ease, stepped once per frame by the engine's TweenManager on the engine's clock (see the frame
// order in engine/detail/World.cpp). A Tween is a handle: it reads as inactive once the tween is
// killed or completed (auto-kill), once its target is destroyed, or once the engine is gone, and
// every call on an inactive handle does nothing.
//
//   tween::Scale(transform, Vector3::one(), 0.5f).SetEase(Ease::OutSine).OnComplete([] { ... });
//
// The factories below use the current engine's manager.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/AnimationCurve.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenProperty.h"

namespace kestrow::engine {
class Transform;
}

namespace kestrow::engine::tween {

class TweenManager;

// Restart: every loop runs start to end. Yoyo: every second loop runs back. Incremental: every
// loop continues from where the previous one ended.
enum class LoopType { Restart, Yoyo, Incremental };
// Fast: Euler angles turn the short way round on each axis. FastBeyond360: the given angles are
// reached literally (a turn of 720 degrees spins twice).
enum class RotateMode { Fast, FastBeyond360 };
// Scramble: places not yet revealed show random letters and digits.
enum class ScrambleMode { None, All };

class Tween {
public:
    Tween() = default;

    // Alive: not killed, not auto-killed after completion, target not destroyed.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played, delay excluded, loops included.
    float Elapsed() const;
    // One loop's duration, or every loop's (-1 for infinite loops).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    Tween& SetEase(Ease ease);
    // The curve maps the progress 0..1 to the eased fraction.
    Tween& SetEase(AnimationCurve curve);
    Tween& SetEase(std::function<float(float)> ease);
    Tween& SetDelay(float seconds);
    // loops -1: for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // True: runs on unscaled time, so it moves while the game's time scale is 0.
    Tween& SetUpdate(bool independentUpdate);
    Tween& SetId(std::string id);
    // The object that kills by target find it by; a tween made for a target has it already. A tween
    // with a target ends quietly (no callbacks) once the target is destroyed.
    Tween& SetTarget(const Handle<Object>& target);
    // False keeps a completed tween alive for Rewind/Restart until killed.
    Tween& SetAutoKill(bool autoKill);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    // With complete, goes to the end first and calls OnComplete.
    void Kill(bool complete = false);
    // Goes to the end value; tweens that loop for ever are left alone.
    void Complete(bool withCallbacks = true);
    void Pause();
    void Play();
    // Back to the start value, paused; delays run again when played.
    void Rewind();
    void Restart();
    void Goto(float elapsed, bool andPlay = false);

    bool operator==(const Tween& other) const {
        return m_slot == other.m_slot && m_generation == other.m_generation;
    }

protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(std::weak_ptr<TweenManager* const> manager, std::uint32_t slot, std::uint32_t generation)
        : m_manager(std::move(manager)), m_slot(slot), m_generation(generation) {}
    TweenManager* Manager() const;

    std::weak_ptr<TweenManager* const> m_manager;
    std::uint32_t m_slot = 0;
    std::uint32_t m_generation = 0;
};

// A timeline of tweens, intervals and callbacks played as one tween. Tweens are placed before the
// sequence starts playing; a tween placed in a sequence is driven by it and no longer on its own.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start of the last placed tween.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atPosition, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything placed so far later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);

private:
    friend class TweenManager;
    using Tween::Tween;
};

// ---- factories on the current engine's manager ----

Tween To(const TweenProperty& property, Object& target, const Vector4& endValue, float duration);
Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
         float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
         float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);

Tween Move(Transform& transform, const Vector3& endValue, float duration);
Tween LocalMove(Transform& transform, const Vector3& endValue, float duration);
Tween Rotate(Transform& transform, const Vector3& endEuler, float duration,
             RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& transform, const Vector3& endEuler, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween Rotate(Transform& transform, const Quaternion& endValue, float duration);
Tween LocalRotate(Transform& transform, const Quaternion& endValue, float duration);
Tween Scale(Transform& transform, const Vector3& endValue, float duration);
Tween Scale(Transform& transform, float endValue, float duration);

// Shakes around the start value and comes back to it: `vibrato` swings per second, each up to
// `strength` on its axis; `randomness` (0..180 degrees) varies direction and size of the swings;
// `fadeOut` makes them shrink towards the end; `snapping` rounds to whole numbers.
struct ShakeOptions {
    int vibrato = 10;
    float randomness = 90.0f;
    bool snapping = false;
    bool fadeOut = true;
};
Tween Shake(const TweenProperty& property, Object& target, float duration, const Vector3& strength,
            const ShakeOptions& options = {});
Tween ShakePosition(Transform& transform, float duration, const Vector3& strength,
                    const ShakeOptions& options = {});
Tween ShakeRotation(Transform& transform, float duration, const Vector3& strength,
                    const ShakeOptions& options = {});
Tween ShakeScale(Transform& transform, float duration, const Vector3& strength,
                 const ShakeOptions& options = {});

// Swings out by `punch` and back `vibrato` times, each swing smaller; `elasticity` (0..1) is how
// far a swing goes past the start value on the way back.
struct PunchOptions {
    int vibrato = 10;
    float elasticity = 1.0f;
    bool snapping = false;
};
Tween Punch(const TweenProperty& property, Object& target, const Vector3& punch, float duration,
            const PunchOptions& options = {});
Tween PunchPosition(Transform& transform, const Vector3& punch, float duration,
                    const PunchOptions& options = {});
Tween PunchRotation(Transform& transform, const Vector3& punch, float duration,
                    const PunchOptions& options = {});
Tween PunchScale(Transform& transform, const Vector3& punch, float duration,
                 const PunchOptions& options = {});

// Reveals `endValue` character by character over the start text. With richText, markup tags
// ("<b>", "</color>") are copied whole as they are reached and count as no characters.
Tween Text(const TextProperty& property, Object& target, std::string endValue, float duration,
           bool richText = true, ScrambleMode scramble = ScrambleMode::None);
Tween Text(std::function<std::string()> getter, std::function<void(std::string_view)> setter,
           std::string endValue, float duration, bool richText = true,
           ScrambleMode scramble = ScrambleMode::None);

Sequence NewSequence();

// By target (the object a tween was made for, or the one given to SetTarget) or by id. Each
// answers how many tweens it touched.
int Kill(const Object& target, bool complete = false);
int KillById(std::string_view id, bool complete = false);
int Complete(const Object& target, bool withCallbacks = true);
int CompleteById(std::string_view id, bool withCallbacks = true);
int Rewind(const Object& target);
int Restart(const Object& target);
int Pause(const Object& target);
int Play(const Object& target);
bool IsTweening(const Object& target);
int KillAll(bool complete = false);
// Makes `more` idle tween records up front: a holder that knows how many tweens it runs at once
// (rows of hints, each with its fades and its move) starts them later without allocating.
void Reserve(std::size_t more);

}  // namespace kestrow::engine::tween
