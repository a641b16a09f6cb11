/*
 * Provides the user-facing side of tweening: property rows that read and write a transform as
 * Vector4, the Tween and Sequence handles, and free functions that create or control tweens. A
 * handle holds no animation state; every call looks its record up again in the manager by slot and
 * generation, and does nothing or returns a neutral value when there is none. Factories go to the
 * current engine's manager, whereas a handle stays with the manager it refers to. Timing and
 * structure are meant to be set up first, as several setters ignore a tween that has started or
 * sits in a sequence.
 */
#include "engine/tween/Tween.h"

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"

namespace kestrow::engine::tween {

// ---------------------------------------------------------------- transform rows

namespace properties {
namespace {
// The cast is unchecked, so the rows below may only be used with a target that really is a
// Transform. The transform factories ensure this by taking a Transform&.
Transform& AsTransform(Object& target) {
    return static_cast<Transform&>(target);
}
Vector4 FromQuaternion(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion ToQuaternion(const Vector4& v) {
    // Blending two unit quaternions by component shortens them: the midpoint of (0, 0, 0, 1) and
    // (0, 0, 1, 0) has length 0.707. Normalising gives the transform a unit rotation however the
    // value was blended.
    return Quaternion::Normalize(Quaternion(v.x, v.y, v.z, v.w));
}
}  // namespace

const TweenProperty kPosition{"position", [](Object& t) { return Vector4(AsTransform(t).position()); },
                              [](Object& t, const Vector4& v) { AsTransform(t).SetPosition(Vector3(v)); }};
const TweenProperty kLocalPosition{
    "localPosition", [](Object& t) { return Vector4(AsTransform(t).localPosition()); },
    [](Object& t, const Vector4& v) { AsTransform(t).SetLocalPosition(Vector3(v)); }};
// The trailing true is given only by the two rows whose Vector4 packs a quaternion; the Euler rows
// hold three separate angles and omit it.
const TweenProperty kRotation{
    "rotation", [](Object& t) { return FromQuaternion(AsTransform(t).rotation()); },
    [](Object& t, const Vector4& v) { AsTransform(t).SetRotation(ToQuaternion(v)); }, true};
const TweenProperty kLocalRotation{
    "localRotation", [](Object& t) { return FromQuaternion(AsTransform(t).localRotation()); },
    [](Object& t, const Vector4& v) { AsTransform(t).SetLocalRotation(ToQuaternion(v)); }, true};
const TweenProperty kEulerAngles{
    "eulerAngles", [](Object& t) { return Vector4(AsTransform(t).eulerAngles()); },
    [](Object& t, const Vector4& v) { AsTransform(t).SetEulerAngles(Vector3(v)); }};
const TweenProperty kLocalEulerAngles{
    "localEulerAngles", [](Object& t) { return Vector4(AsTransform(t).localEulerAngles()); },
    [](Object& t, const Vector4& v) { AsTransform(t).SetLocalEulerAngles(Vector3(v)); }};
const TweenProperty kLocalScale{
    "localScale", [](Object& t) { return Vector4(AsTransform(t).localScale()); },
    [](Object& t, const Vector4& v) { AsTransform(t).SetLocalScale(Vector3(v)); }};
}  // namespace properties

// ---------------------------------------------------------------- handle

TweenManager* Tween::Manager() const {
    // The reference is weak, so a handle does not keep its manager reachable. Once lock() fails
    // the result is null and every handle method falls into its no-record path.
    auto manager = m_manager.lock();
    return manager ? *manager : nullptr;
}

// Declares both manager and r in the calling method, so it can appear once per scope. r is null if
// the manager is gone or finds no record, and must be tested before use; a non-null r implies a
// non-null manager.
#define KESTROW_TWEEN_RECORD(r)        \
    TweenManager* manager = Manager(); \
    auto* r = manager != nullptr ? manager->Find(m_slot, m_generation) : nullptr

bool Tween::IsActive() const {
    KESTROW_TWEEN_RECORD(r);
    // hasTarget tells a tween that never had a target from one whose target has gone. Only the
    // latter counts as inactive while its record still exists.
    return r != nullptr && !(r->hasTarget && !r->target);
}
bool Tween::IsPlaying() const {
    KESTROW_TWEEN_RECORD(r);
    return r != nullptr && r->playing;
}
bool Tween::IsComplete() const {
    KESTROW_TWEEN_RECORD(r);
    return r != nullptr && r->complete;
}
float Tween::Elapsed() const {
    KESTROW_TWEEN_RECORD(r);
    return r != nullptr ? r->elapsed : 0.0f;
}
float Tween::Duration(bool includeLoops) const {
    KESTROW_TWEEN_RECORD(r);
    if (r == nullptr) {
        return 0.0f;
    }
    if (!includeLoops) {
        return r->duration;
    }
    // Endless tweens have no total length, so -1 stands for it; 0 is already the answer for a
    // missing record.
    return r->loops < 0 ? -1.0f : manager->FullDuration(*r);
}
int Tween::CompletedLoops() const {
    KESTROW_TWEEN_RECORD(r);
    // Keeps a zero duration out of the division below. Such a tween reports all its loops once
    // complete and none before that.
    if (r == nullptr || r->duration <= 0.0f) {
        return r != nullptr && r->complete ? std::max(r->loops, 1) : 0;
    }
    // Truncation counts finished passes only: with duration 2, elapsed 5 and 3 loops the result is
    // 2. The cap below stops a finite tween from reporting more loops than it was given, while an
    // endless one goes uncapped.
    const int loops = static_cast<int>(r->elapsed / r->duration);
    return r->loops < 0 ? loops : std::min(loops, std::max(r->loops, 1));
}

// Clears both custom forms so that an earlier curve or function does not linger beside the named
// ease. Each overload leaves at most one custom form set.
Tween& Tween::SetEase(Ease ease) {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr) {
        r->ease = ease;
        r->curve.reset();
        r->easeFunction = nullptr;
    }
    return *this;
}
Tween& Tween::SetEase(AnimationCurve curve) {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr) {
        r->curve = std::make_shared<const AnimationCurve>(std::move(curve));
        r->easeFunction = nullptr;
    }
    return *this;
}
// Passing an empty function clears both custom forms and leaves only the named ease stored in the
// record.
Tween& Tween::SetEase(std::function<float(float)> ease) {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr) {
        r->curve.reset();
        r->easeFunction = std::move(ease);
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    KESTROW_TWEEN_RECORD(r);
    // Once the tween runs or belongs to a sequence its delay is fixed; the call is then ignored
    // without notice, yet chaining still works.
    if (r != nullptr && !r->started && !r->inSequence) {
        r->delay = std::max(0.0f, seconds);
    }
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr && !r->started && !r->inSequence) {
        // Normalises the count: -5 becomes -1 for endless, 0 becomes 1, and 3 stays 3. Other
        // methods rely on a negative value meaning endless.
        r->loops = loops < 0 ? -1 : std::max(loops, 1);
        r->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(bool independentUpdate) {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr) {
        r->independent = independentUpdate;
    }
    return *this;
}
Tween& Tween::SetId(std::string id) {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr) {
        r->id = std::move(id);
    }
    return *this;
}
Tween& Tween::SetTarget(const Handle<Object>& target) {
    KESTROW_TWEEN_RECORD(r);
    // A tween driven by a property or text property keeps the target it was created with, since
    // its accessors work on that object. Others, such as getter and setter tweens, can be tied to
    // an object here.
    if (r != nullptr && r->property == nullptr && r->textProperty == nullptr) {
        r->target = target;
        // An empty handle unties the tween, so IsActive no longer depends on a target.
        r->hasTarget = static_cast<bool>(target);
    }
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr) {
        r->autoKill = autoKill;
    }
    return *this;
}
// Each event has a single slot, so a second call replaces the earlier callback instead of adding
// to it. The same holds for OnUpdate and OnComplete.
Tween& Tween::OnStart(std::function<void()> callback) {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr) {
        r->onStart = std::move(callback);
    }
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr) {
        r->onUpdate = std::move(callback);
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr) {
        r->onComplete = std::move(callback);
    }
    return *this;
}

void Tween::Kill(bool complete) {
    KESTROW_TWEEN_RECORD(r);
    // A nested tween is controlled through its sequence, so killing it alone is refused.
    if (r == nullptr || r->inSequence) {
        return;
    }
    // Completion has to come first because it works on the record that KillRecord then disposes
    // of. This path passes true, so callbacks are requested.
    if (complete) {
        manager->CompleteRecord(m_slot, true);
    }
    manager->KillRecord(m_slot);
}
void Tween::Complete(bool withCallbacks) {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr && !r->inSequence) {
        manager->CompleteRecord(m_slot, withCallbacks);
    }
}
void Tween::Pause() {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr) {
        r->playing = false;
    }
}
void Tween::Play() {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr && !r->inSequence) {
        // A completed tween stays stopped, as Play does not rewind; use Restart to run it again.
        r->playing = !r->complete;
    }
}
void Tween::Rewind() {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr && !r->inSequence) {
        manager->RewindRecord(*r);
    }
}
void Tween::Restart() {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr && !r->inSequence) {
        manager->RewindRecord(*r);
        // Set after the rewind, so the tween plays whatever state the rewind left, and without the
        // completion test made in Play.
        r->playing = true;
    }
}
void Tween::Goto(float elapsed, bool andPlay) {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr && !r->inSequence) {
        manager->GotoRecord(*r, elapsed, andPlay);
    }
}

// ---------------------------------------------------------------- sequence

Sequence& Sequence::Append(const Tween& tween) {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr) {
        // The current duration is the end of the sequence, so the tween starts after everything
        // placed so far, including intervals added by AppendInterval.
        manager->Place(*r, r->duration, tween, true);
    }
    return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr) {
        // lastPlaced is a one-based index, with 0 meaning that nothing has been placed. If it is 2
        // and items[1] starts at 2.0, the joined tween starts at 2.0 too. Callbacks do not change
        // it, so a Join after AppendCallback still lines up with a tween.
        const float at = r->lastPlaced > 0 ? r->items[r->lastPlaced - 1].start : 0.0f;
        manager->Place(*r, at, tween, false);
    }
    return *this;
}
Sequence& Sequence::Insert(float atPosition, const Tween& tween) {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr) {
        manager->Place(*r, std::max(0.0f, atPosition), tween, true);
    }
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr && !r->started) {
        // A gap needs no item: raising the duration from 2 to 2.5 makes the next Append start at
        // 2.5. Without a later Append it remains as a pause at the end.
        r->duration += std::max(0.0f, seconds);
    }
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr && !r->started && seconds > 0.0f) {
        // Shifts tweens and callbacks alike, and the duration by the same amount, so their spacing
        // is kept. Items stay at their indices, which keeps lastPlaced valid.
        for (auto& item : r->items) {
            item.start += seconds;
        }
        r->duration += seconds;
    }
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr && !r->started) {
        detail::SequenceItem item;
        // The callback sits at the current end and takes no time, so a tween appended next starts
        // at the same moment.
        item.start = r->duration;
        item.callback = std::move(callback);
        r->items.push_back(std::move(item));
    }
    return *this;
}
Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
    KESTROW_TWEEN_RECORD(r);
    if (r != nullptr && !r->started) {
        detail::SequenceItem item;
        item.start = std::max(0.0f, atPosition);
        item.callback = std::move(callback);
        r->items.push_back(std::move(item));
        // Extends the sequence when the callback lies past its end: at 3 in a sequence of 2 the
        // duration becomes 3. An earlier position leaves the length alone.
        r->duration = std::max(r->duration, item.start);
    }
    return *this;
}

#undef KESTROW_TWEEN_RECORD

// ---------------------------------------------------------------- factories

namespace {
// Looked up on every call, so a factory uses whichever engine is current at that moment and needs
// one to exist.
TweenManager& Current() {
    return Engine::Current().tweens();
}
}  // namespace

Tween To(const TweenProperty& property, Object& target, const Vector4& endValue, float duration) {
    return Current().To(property, target, endValue, duration);
}
// Wraps the scalar as the x component; the rest are 0 at both ends and so add no change. The
// callables move into the closures, but anything they refer to must live as long as the tween can
// call them. Neither may be empty, because calling an empty std::function throws
// std::bad_function_call.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    return Current().To([g = std::move(getter)] { return Vector4(g(), 0.0f, 0.0f, 0.0f); },
                        [s = std::move(setter)](const Vector4& v) { s(v.x); },
                        Vector4(endValue, 0.0f, 0.0f, 0.0f), duration);
}
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
         float duration) {
    return Current().To(
        [g = std::move(getter)] {
            const Vector2 v = g();
            return Vector4(v.x, v.y, 0.0f, 0.0f);
        },
        [s = std::move(setter)](const Vector4& v) { s(Vector2(v.x, v.y)); },
        Vector4(endValue.x, endValue.y, 0.0f, 0.0f), duration);
}
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
         float duration) {
    return Current().To([g = std::move(getter)] { return Vector4(g()); },
                        [s = std::move(setter)](const Vector4& v) { s(Vector3(v)); }, Vector4(endValue),
                        duration);
}
// Maps r, g, b, a to x, y, z, w and back in the same order, so alpha is eased together with the
// colour channels.
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
    return Current().To(
        [g = std::move(getter)] {
            const Color c = g();
            return Vector4(c.r, c.g, c.b, c.a);
        },
        [s = std::move(setter)](const Vector4& v) { s(Color(v.x, v.y, v.z, v.w)); },
        Vector4(endValue.r, endValue.g, endValue.b, endValue.a), duration);
}

Tween Move(Transform& transform, const Vector3& endValue, float duration) {
    return Current().To(properties::kPosition, transform, Vector4(endValue), duration);
}
Tween LocalMove(Transform& transform, const Vector3& endValue, float duration) {
    return Current().To(properties::kLocalPosition, transform, Vector4(endValue), duration);
}

// Works on Euler angles, so the mode can decide how the end angles are read. The quaternion
// overload below takes no mode and goes through the ordinary To with a quaternion row.
Tween Rotate(Transform& transform, const Vector3& endEuler, float duration, RotateMode mode) {
    return Current().Rotate(properties::kEulerAngles, transform, endEuler, duration, mode);
}
Tween LocalRotate(Transform& transform, const Vector3& endEuler, float duration, RotateMode mode) {
    return Current().Rotate(properties::kLocalEulerAngles, transform, endEuler, duration, mode);
}
Tween Rotate(Transform& transform, const Quaternion& endValue, float duration) {
    return Current().To(properties::kRotation, transform,
                        Vector4(endValue.x, endValue.y, endValue.z, endValue.w), duration);
}
Tween LocalRotate(Transform& transform, const Quaternion& endValue, float duration) {
    return Current().To(properties::kLocalRotation, transform,
                        Vector4(endValue.x, endValue.y, endValue.z, endValue.w), duration);
}
Tween Scale(Transform& transform, const Vector3& endValue, float duration) {
    return Current().To(properties::kLocalScale, transform, Vector4(endValue), duration);
}
Tween Scale(Transform& transform, float endValue, float duration) {
    // Gives all three axes the same end value, so a transform with uneven scale finishes uniform.
    return Scale(transform, Vector3(endValue, endValue, endValue), duration);
}

Tween Shake(const TweenProperty& property, Object& target, float duration, const Vector3& strength,
            const ShakeOptions& options) {
    return Current().Shake(property, target, duration, strength, options);
}
// Uses the local row, as do the other transform shakes and punches, so the effect is relative to
// the parent and goes along with the parent's own movement.
Tween ShakePosition(Transform& transform, float duration, const Vector3& strength,
                    const ShakeOptions& options) {
    return Shake(properties::kLocalPosition, transform, duration, strength, options);
}
Tween ShakeRotation(Transform& transform, float duration, const Vector3& strength,
                    const ShakeOptions& options) {
    return Shake(properties::kLocalEulerAngles, transform, duration, strength, options);
}
Tween ShakeScale(Transform& transform, float duration, const Vector3& strength, const ShakeOptions& options) {
    return Shake(properties::kLocalScale, transform, duration, strength, options);
}

Tween Punch(const TweenProperty& property, Object& target, const Vector3& punch, float duration,
            const PunchOptions& options) {
    return Current().Punch(property, target, punch, duration, options);
}
Tween PunchPosition(Transform& transform, const Vector3& punch, float duration, const PunchOptions& options) {
    return Punch(properties::kLocalPosition, transform, punch, duration, options);
}
Tween PunchRotation(Transform& transform, const Vector3& punch, float duration, const PunchOptions& options) {
    return Punch(properties::kLocalEulerAngles, transform, punch, duration, options);
}
Tween PunchScale(Transform& transform, const Vector3& punch, float duration, const PunchOptions& options) {
    return Punch(properties::kLocalScale, transform, punch, duration, options);
}

// Exactly one access route is supplied: here property and target with null callables, in the
// overload below the callables with null pointers.
Tween Text(const TextProperty& property, Object& target, std::string endValue, float duration, bool richText,
           ScrambleMode scramble) {
    return Current().Text(&property, &target, nullptr, nullptr, std::move(endValue), duration, richText,
                          scramble);
}
Tween Text(std::function<std::string()> getter, std::function<void(std::string_view)> setter,
           std::string endValue, float duration, bool richText, ScrambleMode scramble) {
    return Current().Text(nullptr, nullptr, std::move(getter), std::move(setter), std::move(endValue),
                          duration, richText, scramble);
}

Sequence NewSequence() {
    return Current().NewSequence();
}

// Acts on tweens through their target, so no handle needs to be kept. The functions from here on
// forward to the current manager and return its result unchanged; only Kill and Complete also have
// a variant by id.
int Kill(const Object& target, bool complete) {
    return Current().Kill(target, complete);
}
int KillById(std::string_view id, bool complete) {
    return Current().KillById(id, complete);
}
int Complete(const Object& target, bool withCallbacks) {
    return Current().Complete(target, withCallbacks);
}
int CompleteById(std::string_view id, bool withCallbacks) {
    return Current().CompleteById(id, withCallbacks);
}
int Rewind(const Object& target) {
    return Current().Rewind(target);
}
int Restart(const Object& target) {
    return Current().Restart(target);
}
int Pause(const Object& target) {
    return Current().Pause(target);
}
int Play(const Object& target) {
    return Current().Play(target);
}
bool IsTweening(const Object& target) {
    return Current().IsTweening(target);
}
void Reserve(std::size_t more) {
    Current().Reserve(more);
}
int KillAll(bool complete) {
    return Current().KillAll(complete);
}

}  // namespace kestrow::engine::tween
