/*
 * Keeps each tween as a record in a numbered slot and moves the playing ones forward on every
 * Update. A factory fills a record and returns a handle of slot and generation; the first step
 * reads the start value, and each step turns elapsed time into a loop, a progress and an eased
 * value written through a property or setter. A sequence is itself a record and drives its
 * children by position. Callbacks may kill or add tweens in the middle of a walk, so dead records
 * stay put while m_updating is above zero and FreeDead recycles them afterwards.
 */
#include "engine/tween/TweenManager.h"

#include <utf8.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Transform.h"

namespace kestrow::engine::tween {

namespace {

using detail::Kind;
using detail::TweenRecord;

constexpr float kInfinite = std::numeric_limits<float>::infinity();
constexpr char kScrambleLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A well-mixed number for (seed, a, b): the random swings of a shake are a pure function of the
// tween's seed and the swing's index, so any moment of a shake can be computed on its own.
std::uint32_t Mix(std::uint32_t seed, std::uint32_t a, std::uint32_t b) {
    // Swing and axis enter in different ways, so (1, 2) and (2, 1) do not start from the same
    // value. The two rounds below then spread a change of one input bit over the whole result.
    std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32) ^
                      (static_cast<std::uint64_t>(a) * 0x9e3779b97f4a7c15ull) ^
                      (static_cast<std::uint64_t>(b) << 17);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}
float Unit(std::uint32_t bits) {
    // Keeps the top 24 bits, as many as a float holds exactly, so the result stays below 1: the
    // largest is 16777215 / 16777216.
    return static_cast<float>(bits >> 8) / static_cast<float>(1u << 24);
}

// Takes the change rather than the end value, and t is not clamped: eases may overshoot, and
// incremental loops pass t above 1. Start 2, change 3 and t 2.5 give 9.5.
Vector4 Lerp4(const Vector4& a, const Vector4& change, float t) {
    return {a.x + change.x * t, a.y + change.y * t, a.z + change.z * t, a.w + change.w * t};
}
Vector4 Add(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
Vector4 Sub(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
Vector4 Round(const Vector4& v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z), std::round(v.w)};
}

// Shake: points 1..n-1 swing each axis about the start by cos(pi k + spread), so with no
// randomness the swings alternate exactly; points 0 and n are the start itself.
Vector4 ShakePoint(const TweenRecord& r, int k, int n) {
    if (k <= 0 || k >= n) {
        return {};
    }
    // With n = 10 the fading swings shrink from 0.9 of the strength at k = 1 to 0.1 at k = 9, then
    // reach the start at k = 10.
    const float amplitude = r.fadeOut ? static_cast<float>(n - k) / static_cast<float>(n) : 1.0f;
    const float spread = std::clamp(r.randomness, 0.0f, 180.0f) * Mathf::Deg2Rad;
    Vector4 out;
    for (int axis = 0; axis < 3; ++axis) {
        // Unit gives 0..1, stretched here to -1..1 times the spread. Up to 90 degrees the jitter
        // only shortens a swing; beyond that the cosine can change sign and the swing may go to
        // the other side.
        const float jitter =
            spread *
            (2.0f * Unit(Mix(r.seed, static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(axis))) -
             1.0f);
        out[axis] = r.strength[axis] * amplitude * std::cos(Mathf::PI * static_cast<float>(k) + jitter);
    }
    return out;
}
// Punch: points 1..vibrato go out (odd) and back past the start by `elasticity` (even), each
// smaller than the last; points 0 and vibrato + 1 are the start.
Vector4 PunchPoint(const TweenRecord& r, int k, int n) {
    if (k <= 0 || k >= n) {
        return {};
    }
    const int swings = n - 1;
    // With 10 swings the first has the full size, the second 0.9 and the last 0.1. Callers pass n
    // of at least 2, so swings is not zero here.
    const float amplitude = 1.0f - static_cast<float>(k - 1) / static_cast<float>(swings);
    const float side = (k % 2 == 1) ? 1.0f : -std::clamp(r.elasticity, 0.0f, 1.0f);
    return {r.strength.x * amplitude * side, r.strength.y * amplitude * side, r.strength.z * amplitude * side,
            0.0f};
}

void ParseCharacters(const std::string& text, std::vector<std::uint32_t>& offsets) {
    // Stores the byte where each character begins, then the text's size as a closing entry, so the
    // character count is the number of entries minus one. A one-byte character followed by a
    // two-byte one gives 0, 1, 3.
    offsets.clear();
    auto it = text.begin();
    while (it != text.end()) {
        offsets.push_back(static_cast<std::uint32_t>(it - text.begin()));
        try {
            utf8::next(it, text.end());
        } catch (const utf8::exception&) {
            ++it;  // a broken byte counts as one character rather than stopping the tween
        }
    }
    offsets.push_back(static_cast<std::uint32_t>(text.size()));
}

// revealEnds[k]: the bytes of `text` that show its first k characters, with the tags that follow
// them when rich text is on, so a closing tag appears together with the last character before it.
void ParseReveal(const std::string& text, bool richText, std::vector<std::uint32_t>& revealEnds) {
    revealEnds.clear();
    std::size_t i = 0;
    auto skipTags = [&] {
        while (richText && i < text.size() && text[i] == '<') {
            const std::size_t close = text.find('>', i);
            // A '<' that is not closed is no tag: it is left to be counted as an ordinary
            // character.
            if (close == std::string::npos) {
                return;
            }
            i = close + 1;
        }
    };
    // Tags at the very start belong to entry 0, so they are present before any character shows.
    // "<b>Hi</b>" gives 3, 4, 9: the opening tag alone, then "H", then "i" together with the
    // closing tag.
    skipTags();
    revealEnds.push_back(static_cast<std::uint32_t>(i));
    while (i < text.size()) {
        auto it = text.begin() + static_cast<std::ptrdiff_t>(i);
        try {
            utf8::next(it, text.end());
            i = static_cast<std::size_t>(it - text.begin());
        } catch (const utf8::exception&) {
            ++i;
        }
        skipTags();
        revealEnds.push_back(static_cast<std::uint32_t>(i));
    }
}

}  // namespace

TweenManager::TweenManager(std::uint32_t seed)
    : m_self(std::make_shared<TweenManager* const>(this)), m_random(seed) {}

TweenManager::~TweenManager() = default;

// ---------------------------------------------------------------- slots

TweenManager::Record* TweenManager::Find(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= m_records.size()) {
        return nullptr;
    }
    Record& r = *m_records[slot];
    // A killed record keeps its generation until FreeDead, so alive must be tested as well; the
    // generation catches handles to an earlier tween of a reused slot.
    return r.alive && r.generation == generation ? &r : nullptr;
}
const TweenManager::Record* TweenManager::Find(std::uint32_t slot, std::uint32_t generation) const {
    return const_cast<TweenManager*>(this)->Find(slot, generation);
}

void TweenManager::Reserve(std::size_t more) {
    const std::size_t total = m_records.size() + more;
    m_records.reserve(total);
    m_free.reserve(total);
    m_dead.reserve(total);
    m_roots.reserve(total);
    while (m_records.size() < total) {
        // The number is taken before the record is added, so it equals the index the new record
        // gets.
        m_free.push_back(static_cast<std::uint32_t>(m_records.size()));
        m_records.push_back(std::make_unique<Record>());
    }
}

std::uint32_t TweenManager::Allocate(Kind kind) {
    std::uint32_t slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m_records.size());
        m_records.push_back(std::make_unique<Record>());
        // The slot lists hold every record at most: they grow here, with the records, and never
        // when a tween ends or its slot is freed.
        const std::size_t room = std::max(m_records.capacity(), m_records.size());
        m_free.reserve(room);
        m_dead.reserve(room);
        m_roots.reserve(room);
    }
    Record& r = At(slot);
    r.alive = true;
    r.kind = kind;
    // Drawn once per tween, so a shake gives the same swings whenever the same moment is applied
    // again.
    r.seed = static_cast<std::uint32_t>(m_random());
    m_roots.push_back(slot);
    return slot;
}

Tween TweenManager::MakeHandle(std::uint32_t slot) {
    return Tween(m_self, slot, At(slot).generation);
}

void TweenManager::FreeDead() {
    for (std::uint32_t slot : m_dead) {
        Record& r = At(slot);
        // The raised generation is what makes old handles and sequence items stop matching this
        // slot. It is carried over by hand because the reset below would put it back to its
        // default.
        const std::uint32_t next = r.generation + 1;
        // Keep the buffers' capacity for the next tween in this slot.
        std::string textStart = std::move(r.textStart);
        std::string textEnd = std::move(r.textEnd);
        std::string textBuffer = std::move(r.textBuffer);
        std::string id = std::move(r.id);
        std::vector<std::uint32_t> startOffsets = std::move(r.startOffsets);
        std::vector<std::uint32_t> revealEnds = std::move(r.revealEnds);
        std::vector<detail::SequenceItem> items = std::move(r.items);
        r = Record{};
        r.generation = next;
        textStart.clear();
        textEnd.clear();
        textBuffer.clear();
        id.clear();
        startOffsets.clear();
        revealEnds.clear();
        items.clear();
        r.textStart = std::move(textStart);
        r.textEnd = std::move(textEnd);
        r.textBuffer = std::move(textBuffer);
        r.id = std::move(id);
        r.startOffsets = std::move(startOffsets);
        r.revealEnds = std::move(revealEnds);
        r.items = std::move(items);
        m_free.push_back(slot);
    }
    m_dead.clear();
    // Children of sequences leave the root list here too, since their sequence steps them. Walks
    // go through m_roots by index, so this may run only when none is under way.
    std::erase_if(m_roots, [&](std::uint32_t slot) {
        const Record& r = At(slot);
        return !r.alive || r.inSequence;
    });
}

// ---------------------------------------------------------------- evaluation

float TweenManager::Eased(const Record& r, float progress) const {
    // A curve goes before a function, and a function before a named ease; the manager's default
    // serves only when the named ease is unset.
    if (r.curve) {
        return r.curve->Evaluate(progress);
    }
    if (r.easeFunction) {
        return r.easeFunction(progress);
    }
    return Evaluate(r.ease == Ease::Unset ? m_defaultEase : r.ease, progress);
}

float TweenManager::FullDuration(const Record& r) const {
    // Endless loops have no end to reach, so elapsed stays below this and the tween does not
    // complete on its own. Otherwise 3 loops of 2 seconds give 6, and a loop count of 0 plays as
    // 1.
    if (r.loops < 0) {
        return kInfinite;
    }
    return r.duration * static_cast<float>(std::max(r.loops, 1));
}

bool TweenManager::TargetGone(const Record& r) const {
    // hasTarget tells a tween whose target was destroyed from one that had none; the latter keeps
    // running.
    return r.hasTarget && !r.target;
}

bool TweenManager::Begin(Record& r) {
    if (TargetGone(r)) {
        return false;
    }
    switch (r.kind) {
        case Kind::Value:
        case Kind::Shake:
        case Kind::Punch:
            // The start is read when the tween first runs, not when it is made, so a tween that
            // waits for a delay or its turn in a sequence begins from the value it finds then.
            r.start = r.property != nullptr ? r.property->get(*r.target.Get()) : r.getter();
            if (r.kind == Kind::Value) {
                if (r.shortestEuler) {
                    for (int axis = 0; axis < 3; ++axis) {
                        // Moves the end to the nearest equivalent angle: from 350 to 10 the
                        // difference is 20, so the end becomes 370 and the axis turns 20 degrees
                        // forward instead of 340 back.
                        r.end[axis] = r.start[axis] + Mathf::DeltaAngle(r.start[axis], r.end[axis]);
                    }
                }
                r.change = Sub(r.end, r.start);
            }
            break;
        case Kind::Text:
            r.textStart = r.textProperty != nullptr ? r.textProperty->get(*r.target.Get()) : r.textGetter();
            ParseCharacters(r.textStart, r.startOffsets);
            ParseReveal(r.textEnd, r.richText, r.revealEnds);
            break;
        case Kind::Sequence:
            // Items are visited in time order; the stable sort keeps those with the same start in
            // the order they were placed.
            std::stable_sort(r.items.begin(), r.items.end(),
                             [](const detail::SequenceItem& a, const detail::SequenceItem& b) {
                                 return a.start < b.start;
                             });
            // Lies before the timeline, so that a callback placed at 0 counts as passed by the
            // first forward move.
            r.lastPosition = -1.0f;
            r.lastLoop = 0;
            break;
    }
    r.started = true;
    return true;
}

void TweenManager::ApplyAt(Record& r, float elapsed) {
    if (TargetGone(r)) {
        return;
    }
    int loopIndex = 0;
    float local = 0.0f;
    if (r.duration <= 0.0f) {
        // Without a duration there is nothing to divide by, so the last loop is chosen and
        // progress is taken as 1 below. With Yoyo and 2 loops that is loop index 1, which runs
        // back, and the value rests at the start.
        loopIndex = r.loops < 0 ? 0 : std::max(r.loops, 1) - 1;
        local = 0.0f;
    } else if (elapsed >= FullDuration(r)) {
        loopIndex = std::max(r.loops, 1) - 1;
        local = r.duration;
    } else {
        loopIndex = static_cast<int>(std::floor(elapsed / r.duration));
        // With a duration of 2, an elapsed time of 5 is loop index 2 with 1 second played. At
        // exactly 4 the division gives index 2 and 0 seconds, which the next test turns into index
        // 1 with the full 2 seconds.
        local = elapsed - static_cast<float>(loopIndex) * r.duration;
        if (local <= 0.0f && loopIndex > 0) {
            // Exactly on a loop's end: show that loop ended, the next one begins with the next step.
            --loopIndex;
            local = r.duration;
        }
    }
    const bool backwards = r.loopType == LoopType::Yoyo && loopIndex % 2 == 1;
    const float progress = r.duration <= 0.0f ? 1.0f : local / r.duration;

    if (r.kind == Kind::Sequence) {
        if (loopIndex != r.lastLoop) {
            // Finish the loop that ended in its own direction, then set up the next one.
            const bool wasBackwards = r.loopType == LoopType::Yoyo && r.lastLoop % 2 == 1;
            // Without this a step across the loop's end would skip the callbacks and final child
            // values between the last position and that end.
            GotoSequence(r, wasBackwards ? 0.0f : r.duration);
            if (r.loopType != LoopType::Yoyo) {
                ResetChildren(r);
            }
            r.lastLoop = loopIndex;
        }
        GotoSequence(r, backwards ? r.duration - local : local);
        return;
    }
    // A loop that runs back mirrors the progress before easing, so it retraces the same curve in
    // reverse.
    const float position = backwards ? 1.0f - progress : progress;
    if (r.kind == Kind::Text) {
        ApplyText(r, Eased(r, position));
        return;
    }
    ApplyValue(r, position, r.loopType == LoopType::Incremental ? loopIndex : 0);
}

void TweenManager::ApplyValue(Record& r, float position, int increments) {
    const float eased = Eased(r, position);
    Vector4 value;
    switch (r.kind) {
        case Kind::Value:
            if (r.isRotation) {
                const Quaternion a(r.start.x, r.start.y, r.start.z, r.start.w);
                const Quaternion b(r.end.x, r.end.y, r.end.z, r.end.w);
                const Quaternion q = Quaternion::SlerpUnclamped(a, b, eased);
                value = {q.x, q.y, q.z, q.w};
            } else {
                // Each finished loop adds one whole change: from 0 to 10, halfway through the
                // third loop with a linear ease, gives 2.5 changes, or 25.
                value = Lerp4(r.start, r.change, static_cast<float>(increments) + eased);
            }
            break;
        case Kind::Shake:
        case Kind::Punch: {
            // n is the number of stretches between points. A shake takes it from swings per
            // second, so 10 over half a second gives 5, with at least 2 so that one point lies off
            // the start; a punch has one more stretch than swings.
            const int n =
                r.kind == Kind::Shake
                    ? std::max(2, static_cast<int>(std::lround(static_cast<float>(r.vibrato) * r.duration)))
                    : std::max(1, r.vibrato) + 1;
            // With n = 5 and eased 0.5, along is 2.5, so the value lies midway between points 2
            // and 3. The clamp keeps an overshooting ease within the points.
            const float along = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(n);
            // At the very end along equals n; holding k at n - 1 makes f equal 1, which lands on
            // point n and so exactly on the start value.
            const int k = std::min(static_cast<int>(along), n - 1);
            const float f = along - static_cast<float>(k);
            auto point = r.kind == Kind::Shake ? ShakePoint : PunchPoint;
            const Vector4 a = point(r, k, n);
            const Vector4 b = point(r, k + 1, n);
            value = Add(r.start, Lerp4(a, Sub(b, a), f));
            break;
        }
        default:
            return;
    }
    if (r.snapping) {
        value = Round(value);
    }
    if (r.property != nullptr) {
        r.property->set(*r.target.Get(), value);
    } else {
        r.setter(value);
    }
}

void TweenManager::ApplyText(Record& r, float eased) {
    // revealEnds has an entry for zero characters as well, hence the minus one. With 10 characters
    // and eased 0.35, 3 are shown.
    const std::size_t total = r.revealEnds.size() - 1;
    const std::size_t shown = std::min(
        total,
        static_cast<std::size_t>(std::floor(std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(total))));
    r.textBuffer.assign(r.textEnd, 0, r.revealEnds[shown]);
    if (shown == total) {
        // The end value alone: what is left of the start text goes once every character is shown.
    } else if (r.scramble) {
        // One letter stands in for each character still hidden. They are drawn anew at every call,
        // so the hidden part flickers; the minus one keeps the array's closing zero out of the
        // choice.
        for (std::size_t i = shown; i < total; ++i) {
            const std::uint32_t bits = static_cast<std::uint32_t>(m_random());
            r.textBuffer.push_back(kScrambleLetters[bits % (sizeof(kScrambleLetters) - 1)]);
        }
    } else {
        const std::size_t startCount = r.startOffsets.size() - 1;
        if (shown < startCount) {
            // The start text loses as many characters as the end text has shown: after 3 revealed
            // characters, it continues from its fourth. Start text that is already used up adds
            // nothing.
            r.textBuffer.append(r.textStart, r.startOffsets[shown], std::string::npos);
        }
    }
    if (r.textProperty != nullptr) {
        r.textProperty->set(*r.target.Get(), r.textBuffer);
    } else {
        r.textSetter(r.textBuffer);
    }
}

void TweenManager::GotoSequence(Record& seq, float position) {
    // An equal position counts as forward. Direction matters because item callbacks, and the
    // start, update and complete callbacks of children, fire only when moving forward.
    const bool forward = position >= seq.lastPosition;
    auto visit = [&](detail::SequenceItem& item) {
        if (!item.isTween) {
            // The range leaves out the old position and includes the new one, so a callback at 1.0
            // fires on the step from 0.9 to 1.0 but not again on the step from 1.0 to 1.1.
            if (forward && item.callback && seq.lastPosition < item.start && item.start <= position &&
                !m_suppressCallbacks) {
                const auto callback = item.callback;  // the callback may kill the sequence
                callback();
            }
            return;
        }
        Record& child = At(item.slot);
        // The child may have been killed through its own handle, and its slot may hold another
        // tween by now.
        if (!child.alive || child.generation != item.generation) {
            return;
        }
        const float local = position - item.start;
        if (forward) {
            if (local < 0.0f) {
                return;  // not reached yet
            }
            if (!child.started) {
                if (!Begin(child)) {
                    return;
                }
                if (child.onStart && !m_suppressCallbacks) {
                    child.onStart();
                }
            }
            // The child's own delay counts from its place on the timeline: placed at 1 with a
            // delay of 0.5, it is 0.5 seconds in at position 2. Time past its end is held at its
            // full duration.
            const float inside = std::min(local - child.delay, FullDuration(child));
            if (inside < 0.0f) {
                return;
            }
            child.elapsed = inside;
            ApplyAt(child, inside);
            if (child.onUpdate && !m_suppressCallbacks) {
                child.onUpdate();
            }
            if (inside >= FullDuration(child) && !child.complete) {
                child.complete = true;
                if (child.onComplete && !m_suppressCallbacks) {
                    child.onComplete();
                }
            }
        } else if (child.started) {
            // Going back, a child whose place lies ahead of the position is held at 0, which puts
            // its start value back. Children that have not started have no start value and are
            // left out.
            const float inside = std::clamp(local - child.delay, 0.0f, FullDuration(child));
            child.elapsed = inside;
            child.complete = inside >= FullDuration(child);
            ApplyAt(child, inside);
        }
    };
    // Items may not be added once the sequence runs, so indexes stay valid across callbacks.
    if (forward) {
        for (std::size_t i = 0; i < seq.items.size() && seq.alive; ++i) {
            visit(seq.items[i]);
        }
    } else {
        // Reverse order lets earlier items write last. With A at 0..1 and B at 1..2 on the same
        // value, going back to 0.5 first puts B at its start, then A at its middle, which is the
        // value that should stay.
        for (std::size_t i = seq.items.size(); i-- > 0 && seq.alive;) {
            visit(seq.items[i]);
        }
    }
    seq.lastPosition = position;
}

void TweenManager::ResetChildren(Record& seq) {
    // Brings the children back to their start values while their start data is still in place.
    GotoSequence(seq, 0.0f);
    for (auto& item : seq.items) {
        if (item.isTween && At(item.slot).generation == item.generation) {
            Record& child = At(item.slot);
            // started is left set, so the next loop keeps the start values already read and does
            // not call onStart again, while a cleared complete lets onComplete fire once more.
            child.complete = false;
            child.elapsed = 0.0f;
            if (child.kind == Kind::Sequence) {
                child.lastLoop = 0;
                child.lastPosition = -1.0f;
            }
        }
    }
    // Puts the position before the timeline again, so callbacks placed at 0 fire in the next loop
    // as well.
    seq.lastPosition = -1.0f;
}

// ---------------------------------------------------------------- the step

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    ++m_updating;
    // Fixed before the walk: tweens made by a callback are added behind this count and take their
    // first step in the next Update.
    const std::size_t count = m_roots.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = m_roots[i];
        // Each record has its own allocation, so this pointer holds even when a callback adds
        // tweens and m_records grows.
        Record* r = &At(slot);
        if (!r->alive || r->inSequence || !r->playing) {
            continue;
        }
        const std::uint32_t generation = r->generation;
        if (TargetGone(*r)) {
            KillRecord(slot);
            continue;
        }
        float dt = r->independent ? unscaledDeltaTime : deltaTime;
        if (r->delayElapsed < r->delay) {
            r->delayElapsed += dt;
            if (r->delayElapsed < r->delay) {
                continue;
            }
            // Time left over from the delay goes to the tween: with a delay of 0.5 and two steps
            // of 0.3, the second step plays 0.1 seconds.
            dt = r->delayElapsed - r->delay;
            r->delayElapsed = r->delay;
        }
        if (!r->started) {
            if (!Begin(*r)) {
                KillRecord(slot);
                continue;
            }
            Fire(r->onStart);
            // onStart may have killed or paused this very tween, in which case no value is written
            // in this step.
            if (Find(slot, generation) == nullptr || !r->playing) {
                continue;
            }
        }
        const float full = FullDuration(*r);
        // Limited to the full duration, so a long last step lands on the end value and not past
        // it.
        r->elapsed = std::min(r->elapsed + dt, full);
        const bool done = r->elapsed >= full;
        ApplyAt(*r, r->elapsed);
        if (Find(slot, generation) == nullptr) {
            continue;
        }
        Fire(r->onUpdate);
        if (done && Find(slot, generation) != nullptr && !r->complete) {
            r->complete = true;
            r->playing = false;
            Fire(r->onComplete);
            // onComplete may rewind or restart the tween, which clears complete; it is then kept
            // alive rather than killed.
            if (Find(slot, generation) != nullptr && r->autoKill && r->complete) {
                KillRecord(slot);
            }
        }
    }
    if (--m_updating == 0) {
        FreeDead();
    }
}

void TweenManager::Fire(const std::function<void()>& callback) {
    if (!callback || m_suppressCallbacks) {
        return;
    }
    // A callback may kill its own tween; the record's functions are only cleared once the step is
    // over, so calling through this reference stays valid.
    callback();
}

// ---------------------------------------------------------------- control

void TweenManager::KillRecord(std::uint32_t slot) {
    Record& r = At(slot);
    if (!r.alive) {
        return;
    }
    // Clearing alive first makes a second kill return above, so a slot enters m_dead once. Entered
    // twice, it would be freed twice and handed to two tweens.
    r.alive = false;
    r.playing = false;
    m_dead.push_back(slot);
    if (r.kind == Kind::Sequence) {
        for (auto& item : r.items) {
            if (item.isTween && At(item.slot).generation == item.generation) {
                KillRecord(item.slot);
            }
        }
    }
    if (m_updating == 0) {
        FreeDead();
    }
}

bool TweenManager::CompleteRecord(std::uint32_t slot, bool withCallbacks) {
    Record& r = At(slot);
    // Endless loops have no end value to go to, so the record is left untouched.
    if (!r.alive || r.loops < 0) {
        return false;
    }
    const std::uint32_t generation = r.generation;
    ++m_updating;  // keep the record while callbacks run
    const bool suppressed = m_suppressCallbacks;
    // Combined with the old value, so a completion inside a silent one stays silent. The flag also
    // covers the callbacks of sequence items and children.
    m_suppressCallbacks = suppressed || !withCallbacks;
    bool ok = true;
    if (!r.started) {
        ok = Begin(r);
        if (ok) {
            Fire(r.onStart);
        }
    }
    // A tween that was already complete is not applied again and does not call onComplete twice.
    // Otherwise the delay is marked as spent and the value jumps to the end of the last loop.
    if (ok && Find(slot, generation) != nullptr && !r.complete) {
        r.delayElapsed = r.delay;
        r.elapsed = FullDuration(r);
        ApplyAt(r, r.elapsed);
        r.complete = true;
        r.playing = false;
        Fire(r.onComplete);
    }
    m_suppressCallbacks = suppressed;
    // A tween that could not begin because its target is gone is killed even when auto-kill is
    // off.
    if (Find(slot, generation) != nullptr && (!ok || r.autoKill)) {
        KillRecord(slot);
    }
    if (--m_updating == 0) {
        FreeDead();
    }
    return ok;
}

void TweenManager::RewindRecord(Record& r) {
    // Before the first step no start value has been read and nothing was written, so only the
    // counters need clearing.
    if (r.started) {
        if (r.kind == Kind::Sequence) {
            ResetChildren(r);
            r.lastLoop = 0;
        } else {
            ApplyAt(r, 0.0f);
        }
    }
    r.elapsed = 0.0f;
    r.delayElapsed = 0.0f;
    r.complete = false;
    r.playing = false;
}

void TweenManager::GotoRecord(Record& r, float elapsed, bool andPlay) {
    // An unstarted tween must read its start value before any moment of it can be computed; with
    // its target gone, nothing changes.
    if (!r.started && !Begin(r)) {
        return;
    }
    const float full = FullDuration(r);
    // The position excludes the delay, so the delay counts as over and playing on continues
    // directly from here.
    r.delayElapsed = r.delay;
    r.elapsed = std::clamp(elapsed, 0.0f, full);
    ApplyAt(r, r.elapsed);
    // Reaching the end this way marks the tween complete and stopped without calling its
    // onComplete or killing it.
    r.complete = r.elapsed >= full;
    r.playing = andPlay && !r.complete;
}

template <class Match, class Action>
int TweenManager::ForEachRoot(Match&& match, Action&& action) {
    // Holds back FreeDead during the walk, so that indexes into m_roots stay valid and a slot
    // killed by the action cannot be reused before the walk is over.
    ++m_updating;
    int touched = 0;
    const std::size_t count = m_roots.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = m_roots[i];
        Record& r = At(slot);
        if (r.alive && !r.inSequence && match(r)) {
            action(slot, r);
            ++touched;
        }
    }
    if (--m_updating == 0) {
        FreeDead();
    }
    return touched;
}

namespace {
auto ByTarget(const Object& target) {
    // The constness is dropped only to form a handle for comparing; the target is not changed.
    const Handle<Object> handle(const_cast<Object*>(&target));
    return [handle](const TweenRecord& r) { return r.hasTarget && r.target == handle; };
}
auto ById(std::string_view id) {
    // An empty id matches nothing, so tweens that were given no id cannot be picked out together
    // through it. The view must stay valid until the walk is done.
    return [id](const TweenRecord& r) { return !r.id.empty() && r.id == id; };
}
}  // namespace

int TweenManager::Kill(const Object& target, bool complete) {
    return ForEachRoot(ByTarget(target), [&](std::uint32_t slot, Record&) {
        if (complete) {
            CompleteRecord(slot, true);
        }
        // Completing may already have killed the record by auto-kill. The walk keeps its slot from
        // being reused, so this second kill finds it dead and returns; it is needed for tweens
        // that loop for ever or have auto-kill off.
        KillRecord(slot);
    });
}
int TweenManager::KillById(std::string_view id, bool complete) {
    return ForEachRoot(ById(id), [&](std::uint32_t slot, Record&) {
        if (complete) {
            CompleteRecord(slot, true);
        }
        KillRecord(slot);
    });
}
int TweenManager::Complete(const Object& target, bool withCallbacks) {
    return ForEachRoot(ByTarget(target),
                       [&](std::uint32_t slot, Record&) { CompleteRecord(slot, withCallbacks); });
}
int TweenManager::CompleteById(std::string_view id, bool withCallbacks) {
    return ForEachRoot(ById(id), [&](std::uint32_t slot, Record&) { CompleteRecord(slot, withCallbacks); });
}
int TweenManager::Rewind(const Object& target) {
    return ForEachRoot(ByTarget(target), [&](std::uint32_t, Record& r) { RewindRecord(r); });
}
int TweenManager::Restart(const Object& target) {
    return ForEachRoot(ByTarget(target), [&](std::uint32_t, Record& r) {
        RewindRecord(r);
        // Rewinding leaves the tween paused with its delay unspent, so playing it from here waits
        // out the delay again.
        r.playing = true;
    });
}
int TweenManager::Pause(const Object& target) {
    return ForEachRoot(ByTarget(target), [&](std::uint32_t, Record& r) { r.playing = false; });
}
int TweenManager::Play(const Object& target) {
    // A completed tween that was kept alive stays stopped; it has to be rewound before it can
    // play.
    return ForEachRoot(ByTarget(target), [&](std::uint32_t, Record& r) { r.playing = !r.complete; });
}
bool TweenManager::IsTweening(const Object& target) const {
    const auto match = ByTarget(target);
    for (std::uint32_t slot : m_roots) {
        const Record& r = *m_records[slot];
        // A tween waiting out its delay counts as playing, a paused one does not. Children are
        // skipped, so a tween inside a sequence is not reported for its own target.
        if (r.alive && !r.inSequence && r.playing && match(r)) {
            return true;
        }
    }
    return false;
}
int TweenManager::KillAll(bool complete) {
    return ForEachRoot([](const Record&) { return true; },
                       [&](std::uint32_t slot, Record&) {
                           if (complete) {
                               CompleteRecord(slot, true);
                           }
                           KillRecord(slot);
                       });
}

int TweenManager::activeCount() const {
    int n = 0;
    for (std::uint32_t slot : m_roots) {
        const Record& r = *m_records[slot];
        // Paused tweens and completed ones kept alive count as well; a sequence counts as one,
        // whatever it holds.
        n += r.alive && !r.inSequence ? 1 : 0;
    }
    return n;
}

// ---------------------------------------------------------------- making

Tween TweenManager::To(const TweenProperty& property, Object& target, const Vector4& endValue,
                       float duration) {
    const std::uint32_t slot = Allocate(Kind::Value);
    Record& r = At(slot);
    // Only the address is kept, so the property must outlive the tween.
    r.property = &property;
    r.target = Handle<Object>(&target);
    r.hasTarget = true;
    r.isRotation = property.isRotation;
    r.end = endValue;
    r.duration = duration;
    return MakeHandle(slot);
}

Tween TweenManager::To(std::function<Vector4()> getter, std::function<void(const Vector4&)> setter,
                       const Vector4& endValue, float duration) {
    const std::uint32_t slot = Allocate(Kind::Value);
    Record& r = At(slot);
    // With no target set here, nothing ends this tween when the objects its functions reach are
    // destroyed; SetTarget can tie it to one.
    r.getter = std::move(getter);
    r.setter = std::move(setter);
    r.end = endValue;
    r.duration = duration;
    return MakeHandle(slot);
}

Tween TweenManager::Rotate(const TweenProperty& property, Object& target, const Vector3& endEuler,
                           float duration, RotateMode mode) {
    Tween tween = To(property, target, Vector4(endEuler), duration);
    // Only noted here: the short way round depends on the start angles, which Begin reads later.
    At(tween.m_slot).shortestEuler = mode == RotateMode::Fast;
    return tween;
}

Tween TweenManager::Shake(const TweenProperty& property, Object& target, float duration,
                          const Vector3& strength, const ShakeOptions& options) {
    const std::uint32_t slot = Allocate(Kind::Shake);
    Record& r = At(slot);
    r.property = &property;
    r.target = Handle<Object>(&target);
    r.hasTarget = true;
    r.duration = duration;
    r.strength = Vector4(strength);
    r.vibrato = options.vibrato;
    r.randomness = options.randomness;
    r.snapping = options.snapping;
    r.fadeOut = options.fadeOut;
    // Linear instead of the manager's default, so the swings are evenly spaced in time unless the
    // caller chooses another ease.
    r.ease = Ease::Linear;
    return MakeHandle(slot);
}

Tween TweenManager::Punch(const TweenProperty& property, Object& target, const Vector3& punch, float duration,
                          const PunchOptions& options) {
    const std::uint32_t slot = Allocate(Kind::Punch);
    Record& r = At(slot);
    r.property = &property;
    r.target = Handle<Object>(&target);
    r.hasTarget = true;
    r.duration = duration;
    r.strength = Vector4(punch);
    r.vibrato = options.vibrato;
    r.elasticity = options.elasticity;
    r.snapping = options.snapping;
    r.ease = Ease::Linear;
    return MakeHandle(slot);
}

Tween TweenManager::Text(const TextProperty* property, Object* target, std::function<std::string()> getter,
                         std::function<void(std::string_view)> setter, std::string endValue, float duration,
                         bool richText, ScrambleMode scramble) {
    const std::uint32_t slot = Allocate(Kind::Text);
    Record& r = At(slot);
    r.textProperty = property;
    // A text property needs a target to read from and write to, while the getter and setter form
    // works without one.
    if (target != nullptr) {
        r.target = Handle<Object>(target);
        r.hasTarget = true;
    }
    r.textGetter = std::move(getter);
    r.textSetter = std::move(setter);
    r.textEnd = std::move(endValue);
    r.duration = duration;
    r.richText = richText;
    r.scramble = scramble == ScrambleMode::All;
    r.ease = Ease::Linear;
    return MakeHandle(slot);
}

Sequence TweenManager::NewSequence() {
    const std::uint32_t slot = Allocate(Kind::Sequence);
    Record& r = At(slot);
    r.ease = Ease::Linear;
    return Sequence(m_self, slot, r.generation);
}

void TweenManager::Place(Record& seq, float at, const Tween& tween, bool asLast) {
    if (seq.started) {
        LogError("Sequence: tweens cannot be placed once the sequence has started");
        return;
    }
    // Slot numbers mean something only within one manager, so a handle from another must not be
    // looked up here.
    Record* child = tween.Manager() == this ? Find(tween.m_slot, tween.m_generation) : nullptr;
    if (child == nullptr || child == &seq) {
        LogError("Sequence: the tween to place is not active");
        return;
    }
    // A running tween already has its own start value and time, and an endless one would give the
    // timeline no end, so both are refused and go on as they were.
    if (child->inSequence || child->started || child->loops < 0) {
        LogError(child->loops < 0 ? "Sequence: a tween that loops for ever cannot be placed"
                                  : "Sequence: the tween is already placed or running");
        return;
    }
    child->inSequence = true;
    detail::SequenceItem item;
    item.start = at;
    // Taken once, at placement: a delay of 0.5 and 2 loops of 2 seconds give 4.5. Placed at 1, the
    // item makes the sequence at least 5.5 seconds long.
    item.length = child->delay + FullDuration(*child);
    item.slot = tween.m_slot;
    item.generation = tween.m_generation;
    item.isTween = true;
    seq.items.push_back(std::move(item));
    if (asLast) {
        // Stored after the push, so it is the item's index plus one.
        seq.lastPlaced = static_cast<std::uint32_t>(seq.items.size());
    }
    seq.duration = std::max(seq.duration, at + seq.items.back().length);
    // Takes the child off the root list at once. During a walk this waits for the walk's end, and
    // until then inSequence keeps the child from being stepped on its own.
    if (m_updating == 0) {
        FreeDead();
    }
}

}  // namespace kestrow::engine::tween
