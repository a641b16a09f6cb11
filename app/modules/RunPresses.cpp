/*
 * Drives the UI by timetable: it presses, drags and types into scene objects found by their path.
 * The parse functions turn text into timed actions, and the check functions find the target and
 * say why a touch would miss it. On each Update the driver notes whether battle or home has begun,
 * moves and starts drags, releases the last press, types, and starts at most one new press. A
 * press or drag whose target is refused ends the run and quits the application, unless the driver
 * was told to let go, in which case that action is reported and dropped.
 */
#include "app/modules/RunPresses.h"

#include "engine/ui/Graphic.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "app/modules/UnattendedBoxes.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace kestrow::app {
namespace {

// A press path: the names, and which of the active objects they name counts ("List/Row#3" for a
// list's third row; the first without one).
struct PressPath {
    std::vector<std::string_view> names;
    int nth = 1;
};

PressPath SplitPressPath(std::string_view path) {
    PressPath split;
    // Only a whole number from 1 up counts as an index: "List/Row#3" gives the names List and Row
    // with nth 3, while "Row#0", "Row#3a" and "Row#" stay names as they are. The last # is the one
    // looked at, so a name may hold earlier ones.
    if (const auto hash = path.rfind('#'); hash != std::string_view::npos && hash + 1 < path.size()) {
        int nth = 0;
        const std::string_view digits = path.substr(hash + 1);
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), nth);
        if (result.ec == std::errc() && result.ptr == digits.data() + digits.size() && nth >= 1) {
            split.nth = nth;
            path = path.substr(0, hash);
        }
    }
    // Empty parts are kept: "A//B" gives three names, the middle one empty, and an empty path
    // gives one empty name. So there is always at least one name, which the uses of back() and
    // size() - 1 rely on, and ValidPressPath can refuse the empty ones.
    while (true) {
        const auto slash = path.find('/');
        split.names.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) {
            return split;
        }
        path.remove_prefix(slash + 1);
    }
}

// The ancestors of `object` hold `names` in order, nearest last.
bool AncestorsHold(const engine::GameObject& object, const std::vector<std::string_view>& names) {
    std::size_t left = names.size() - 1;  // the last name is the object's own
    for (const engine::Transform* t = object.transform().parent(); t != nullptr && left > 0;
         t = t->parent()) {
        // Ancestors that match no name are passed over, so "List/Row" also finds a Row under
        // List/Content. Taking the nearest match for each name is enough, since it leaves the most
        // ancestors for the names before it.
        if (t->gameObject().name() == names[left - 1]) {
            --left;
        }
    }
    return left == 0;
}

bool IsSelfOrBelow(const engine::GameObject& object, const engine::GameObject& top) {
    for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (&t->gameObject() == &top) {
            return true;
        }
    }
    return false;
}

}  // namespace

namespace {

// "S", "battle+S" or "home+S" with S a number of 0 or more.
bool ParsePressTime(std::string_view time, TimedPress& press) {
    // "battle+2.5" gives Battle and 2.5, and a plain "2.5" gives Start and 2.5. An unknown prefix
    // is left in the text and then fails as a number.
    constexpr std::pair<std::string_view, TimedPress::From> kAnchors[] = {
        {"battle+", TimedPress::From::Battle},
        {"home+", TimedPress::From::Home},
    };
    press.from = TimedPress::From::Start;
    for (const auto& [prefix, from] : kAnchors) {
        if (time.starts_with(prefix)) {
            press.from = from;
            time.remove_prefix(prefix.size());
            break;
        }
    }
    double seconds = 0.0;
    const auto result = std::from_chars(time.data(), time.data() + time.size(), seconds);
    // The number has to use up the whole text, so "5s" is refused. The comparison is negated
    // rather than written as less than zero so that NaN is refused too.
    if (time.empty() || result.ec != std::errc() || result.ptr != time.data() + time.size() ||
        !(seconds >= 0.0)) {
        return false;
    }
    press.seconds = seconds;
    return true;
}

// Negative values pass, since a drag may go either way along an axis. from_chars also reads "inf"
// and "nan", which is why the value is tested for being finite.
std::optional<float> ParsePixels(std::string_view text) {
    float value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool ValidPressPath(std::string_view path) {
    for (std::string_view name : SplitPressPath(path).names) {
        if (name.empty()) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<TimedPress> ParseTimedPress(std::string_view text) {
    // The last @ separates path and time, and one at position 0 would leave no path.
    // "List/Row#3@battle+2" gives the path List/Row#3, due 2 seconds after the battle was first
    // seen.
    const auto at = text.rfind('@');
    if (at == std::string_view::npos || at == 0) {
        return std::nullopt;
    }
    TimedPress press;
    const std::string_view path = text.substr(0, at);
    if (!ParsePressTime(text.substr(at + 1), press) || !ValidPressPath(path)) {
        return std::nullopt;
    }
    press.path = std::string(path);
    return press;
}

std::optional<TimedDrag> ParseTimedDrag(std::string_view text) {
    const auto at = text.rfind('@');
    if (at == std::string_view::npos || at == 0) {
        return std::nullopt;
    }
    // What follows the @ is the time, a colon, the move, and optionally another colon and the
    // hold. "Map@5:100,-40:2" is due at 5 seconds, moves by 100 and -40, and lifts the finger 2
    // seconds after it went down.
    std::string_view rest = text.substr(at + 1);
    const auto timeEnd = rest.find(':');
    if (timeEnd == std::string_view::npos) {
        return std::nullopt;
    }
    TimedDrag drag;
    const std::string_view path = text.substr(0, at);
    if (!ParsePressTime(rest.substr(0, timeEnd), drag.press) || !ValidPressPath(path)) {
        return std::nullopt;
    }
    rest.remove_prefix(timeEnd + 1);
    const auto holdAt = rest.find(':');
    const std::string_view move = rest.substr(0, holdAt);
    const auto comma = move.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    const auto dx = ParsePixels(move.substr(0, comma));
    const auto dy = ParsePixels(move.substr(comma + 1));
    if (!dx || !dy) {
        return std::nullopt;
    }
    drag.move = {*dx, *dy};
    // Without this part the hold keeps the value a TimedDrag starts with. A hold is a length of
    // time and not a moment, so "battle+2" is refused here, and so is 0.
    if (holdAt != std::string_view::npos) {
        TimedPress hold;
        if (!ParsePressTime(rest.substr(holdAt + 1), hold) || hold.from != TimedPress::From::Start ||
            !(hold.seconds > 0.0)) {
            return std::nullopt;
        }
        drag.hold = hold.seconds;
    }
    drag.press.path = std::string(path);
    return drag;
}

std::optional<TimedPress> ParseTimedTyping(std::string_view text) {
    // The path holds no "@": the first one ends it, the first "=" after it ends the time.
    const auto at = text.find('@');
    // A missing @ is passed on as npos, so the test below catches either mark missing.
    // "Name@3=a@b=c" types a@b=c, as later marks belong to the text. Empty text is refused; in
    // Update an empty typed string means a plain press.
    const auto equals = at == std::string_view::npos ? at : text.find('=', at);
    if (equals == std::string_view::npos || equals + 1 == text.size()) {
        return std::nullopt;
    }
    auto press = ParseTimedPress(text.substr(0, equals));
    if (press) {
        press->typed = std::string(text.substr(equals + 1));
    }
    return press;
}

namespace {

// The objects with a rect transform named `name`, in the order FindObjectsOfType gives their rect
// transforms (roots in turn, each depth first), found by name before any type test: the driver
// looks for its press targets every frame, and a cast per component of the scene cost most of it.
std::vector<engine::GameObject*> RectObjectsNamed(std::string_view name, bool includeInactive) {
    std::vector<engine::GameObject*> found;
    std::vector<const engine::Transform*> stack;
    for (engine::GameObject* root : engine::detail::AllRootObjects()) {
        if (!includeInactive && !root->activeInHierarchy()) {
            continue;
        }
        stack.assign(1, &root->transform());
        while (!stack.empty()) {
            const engine::Transform* t = stack.back();
            stack.pop_back();
            engine::GameObject& object = t->gameObject();
            // Nothing below an inactive object is active in the hierarchy, so its whole subtree
            // can be left out.
            if (!includeInactive && !object.activeInHierarchy()) {
                continue;
            }
            if (object.name() == name && engine::ui::RectTransformOf(object) != nullptr) {
                found.push_back(&object);
            }
            // Pushed last child first, so that the first child is popped next. The index in a path
            // counts in this order, so changing it would make "Row#2" mean another object.
            const auto& children = t->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                stack.push_back(*it);
            }
        }
    }
    return found;
}

}  // namespace

engine::GameObject* FindPressTarget(std::string_view path) {
    const PressPath split = SplitPressPath(path);
    // Counts down on matches only: for "List/Row#3" the first two matches bring it to 1 and the
    // third to 0, which is the one returned. With fewer matches the result is null.
    int left = split.nth;
    for (engine::GameObject* object : RectObjectsNamed(split.names.back(), false)) {
        if (object->activeInHierarchy() && AncestorsHold(*object, split.names) && --left == 0) {
            return object;
        }
    }
    return nullptr;
}

namespace {

// One enabled component that lets the point through is enough; disabled ones do not count. A null
// hit passes nothing on, which ends the skipping in CoverAt.
bool PassesPressOn(const engine::GameObject* hit, engine::Vector2 at) {
    if (hit == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < hit->componentCount(); ++i) {
        engine::Component& c = hit->GetComponentAt(i);
        const auto* passing = dynamic_cast<const engine::ui::IPointerPassThrough*>(&c);
        if (passing != nullptr && c.isActiveAndEnabled() && passing->PassesPressAt(at)) {
            return true;
        }
    }
    return false;
}

}  // namespace

namespace {

// The range is half open: on a screen 1920 pixels wide, x = 1919.5 is on it and x = 1920 is not.
bool OnScreen(engine::Vector2 at) {
    return at.x >= 0.0f && at.y >= 0.0f && at.x < static_cast<float>(engine::Screen::width()) &&
           at.y < static_cast<float>(engine::Screen::height());
}

// The raycast target a touch at `at` meets first when it is neither `object` nor below it; null
// when the touch reaches the object (or nothing is there to raycast against).
const engine::GameObject* CoverAt(const engine::GameObject& object, engine::Vector2 at) {
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    if (events == nullptr) {
        return nullptr;
    }
    engine::ui::PointerEventData pointer(events);
    pointer.position = at;
    std::vector<engine::ui::RaycastResult> hits;
    events->RaycastAll(pointer, hits);
    // A target in front that passes the press on (a mask's hole) does not cover.
    auto it = hits.begin();
    while (it != hits.end() && PassesPressOn(it->gameObject.Get(), at)) {
        ++it;
    }
    const engine::GameObject* front = it == hits.end() ? nullptr : it->gameObject.Get();
    // A hit on a child, such as the label of a button, counts as reaching the object.
    return front != nullptr && !IsSelfOrBelow(*front, object) ? front : nullptr;
}

// Points tried across an object's rect for a drag whose centre is covered, per side.
constexpr int kDragGridSteps = 24;

// The point of the object's rect on the screen nearest its centre that a touch reaches; none when
// every point tried is covered or off the screen.
std::optional<engine::Vector2> FreePointOf(const engine::GameObject& object, engine::Vector2 centre) {
    // The rect transform is used without a null test because CheckTarget passes only objects from
    // RectObjectsNamed, which have one. Corners 0 and 2 lie diagonally opposite, so they span the
    // rect on the screen.
    const auto corners = object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    const engine::Vector2 low = engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, corners[0]);
    const engine::Vector2 high = engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, corners[2]);
    std::optional<engine::Vector2> best;
    float bestDistance = 0.0f;
    // The loops include both ends, which makes 25 points a side. The fractions run from 0.5 / 25 =
    // 0.02 to 24.5 / 25 = 0.98, and index 12 gives 12.5 / 25 = 0.5, the middle.
    for (int iy = 0; iy <= kDragGridSteps; ++iy) {
        for (int ix = 0; ix <= kDragGridSteps; ++ix) {
            // Half a step in from the edges, where the rect still holds the point.
            const float fx = (static_cast<float>(ix) + 0.5f) / static_cast<float>(kDragGridSteps + 1);
            const float fy = (static_cast<float>(iy) + 0.5f) / static_cast<float>(kDragGridSteps + 1);
            const engine::Vector2 at{low.x + (high.x - low.x) * fx, low.y + (high.y - low.y) * fy};
            const float distance = (at - centre).sqrMagnitude();
            // Ordered by cost: the raycast runs only for a point that is on the screen and nearer
            // than the best so far. Between equally near points the first one found stays.
            if ((best && distance >= bestDistance) || !OnScreen(at) || CoverAt(object, at) != nullptr) {
                continue;
            }
            best = at;
            bestDistance = distance;
        }
    }
    return best;
}

// The checks of a press or a drag at `path`; a drag may start off the centre when that is covered.
PressCheck CheckTarget(std::string_view path, bool anyFreePoint) {
    const PressPath split = SplitPressPath(path);
    bool named = false;
    int left = split.nth;
    // Inactive objects are searched as well, so that the refusal can tell an object that exists
    // but is inactive from one that is not there.
    for (engine::GameObject* found : RectObjectsNamed(split.names.back(), true)) {
        engine::GameObject& object = *found;
        if (!AncestorsHold(object, split.names)) {
            continue;
        }
        named = true;
        // The short circuit keeps inactive objects out of the count, so "Row#2" means the second
        // active match, as it does in FindPressTarget.
        if (!object.activeInHierarchy() || --left > 0) {
            continue;
        }
        const engine::Vector2 at = PressPoint(object);
        if (!OnScreen(at)) {
            return {&object, "outside the canvas", at};
        }
        if (const engine::GameObject* front = CoverAt(object, at)) {
            // Only a drag may move to another point of the rect; a press is refused when its own
            // point is covered.
            if (anyFreePoint) {
                if (const auto free = FreePointOf(object, at)) {
                    return {&object, {}, *free};
                }
            }
            return {&object, "covered by " + front->name(), at};
        }
        return {&object, {}, at};
    }
    return {nullptr, named ? "inactive" : "not found", {}};
}

}  // namespace

PressCheck CheckPressTarget(std::string_view path) {
    return CheckTarget(path, false);
}

PressCheck CheckDragTarget(std::string_view path) {
    return CheckTarget(path, true);
}

void RunPresses::SetPresses(std::vector<TimedPress> presses) {
    // Sorted by the number of seconds alone, whatever the anchor. The order matters only between
    // presses due in the same frame, and the stable sort lets equal times keep the order given.
    std::stable_sort(presses.begin(), presses.end(),
                     [](const TimedPress& a, const TimedPress& b) { return a.seconds < b.seconds; });
    m_presses = std::move(presses);
    m_pressed.assign(m_presses.size(), false);
}

void RunPresses::SetDrags(std::vector<TimedDrag> drags) {
    // Left in the order given, because the index of a drag selects both its finger and its flag in
    // m_dragStarted.
    m_drags = std::move(drags);
    m_dragStarted.assign(m_drags.size(), false);
    m_active.clear();
}

bool RunPresses::pending() const {
    if (m_refused) {
        return false;
    }
    const auto left = [](const std::vector<bool>& done) {
        return std::find(done.begin(), done.end(), false) != done.end();
    };
    // An action still waiting for its anchor has its flag unset and so counts as pending, as does
    // a press that has not been released yet.
    return m_touching || m_typing.has_value() || !m_active.empty() || left(m_pressed) || left(m_dragStarted);
}

void RunPresses::Report(const std::string& line) const {
    if (m_report) {
        m_report(line);
    } else {
        engine::LogInfo(line);
    }
}

void RunAnchors::Step(double now) {
    // The first time the function answers true is kept for good, so a second battle does not shift
    // the times. While the function is empty the anchor stays unset.
    if (!m_battleStart && m_inBattle && m_inBattle()) {
        m_battleStart = now;
    }
    if (!m_homeStart && m_atHome && m_atHome()) {
        m_homeStart = now;
    }
}

std::optional<double> RunAnchors::DueAt(TimedPress::From from, double seconds) const {
    // Start is 0 because Update passes the time since startup as now. With the battle first seen
    // at 41.5 seconds, a press at battle+3 is due at 44.5. An anchor not reached yet gives no
    // time, and Update passes over the action for that frame.
    const std::optional<double> start = from == TimedPress::From::Start    ? std::optional<double>(0.0)
                                        : from == TimedPress::From::Battle ? m_battleStart
                                                                           : m_homeStart;
    if (!start) {
        return std::nullopt;
    }
    return *start + seconds;
}

std::optional<double> RunPresses::DueAt(const TimedPress& press) const {
    return m_anchors.DueAt(press.from, press.seconds);
}

std::optional<PressCheck> RunPresses::Target(const TimedPress& press, const PressCheck& check, double now) {
    if (check.refusal.empty()) {
        return check;
    }
    // Letting go drops this one action and the run carries on. Otherwise m_refused stops later
    // steps and makes pending() false.
    if (m_letGo) {
        Report(fmt::format("run: let go of {}: {} at {:.1f} s", press.path, check.refusal, now));
        return std::nullopt;
    }
    std::string line = fmt::format("cannot press {}: {}", press.path, check.refusal);
    Report(fmt::format("run: {} at {:.1f} s", line, now));
    m_refused = true;
    if (m_onRefused) {
        m_onRefused(std::move(line));
    }
    engine::Application::Quit();
    return std::nullopt;
}

void RunPresses::StepDrags(double now) {
    auto& input = gameObject().engine().input();
    for (auto it = m_active.begin(); it != m_active.end();) {
        const TimedDrag& drag = m_drags[it->index];
        // Each drag has a finger of its own beside the presses' finger 0.
        const int finger = static_cast<int>(it->index) + m_firstFinger;
        const double elapsed = now - it->start;
        // The finger covers the move at an even pace in kDragMoveSeconds: halfway through, a move
        // of (100, -40) has brought it (50, -20) from its start. After that the share stays at 1
        // and the finger rests until the hold is over.
        const float share = static_cast<float>(std::min(1.0, elapsed / kDragMoveSeconds));
        it->at = it->from + drag.move * share;
        if (elapsed < drag.hold) {
            input.TouchMove(finger, it->at);
            ++it;
            continue;
        }
        input.TouchUp(finger, it->at);
        Report(fmt::format("run: dragged {} by ({}, {}) at {:.1f} s", drag.press.path, drag.move.x,
                           drag.move.y, it->start));
        // Comes after the report, which still reads the start time through the iterator; erase
        // then gives the next drag to step.
        it = m_active.erase(it);
    }
}

void RunPresses::Lift() {
    auto& input = gameObject().engine().input();
    for (const ActiveDrag& active : m_active) {
        input.TouchUp(static_cast<int>(active.index) + m_firstFinger, active.at);
    }
    m_active.clear();
    // Drags not yet due are marked too, so that Update starts none of them later and pending() no
    // longer waits for them. Presses are left as they are.
    m_dragStarted.assign(m_drags.size(), true);
}

// True lets Update go on to the presses. False holds them back, either because the field has no
// focus yet or because typing was refused.
bool RunPresses::StepTyping(double now) {
    if (!m_typing) {
        return true;
    }
    // Looked up again each frame, since the pressed object may be destroyed while focus is
    // awaited; it then counts as having no text field.
    engine::GameObject* object = m_typing->field.Get();
    auto* field = object != nullptr ? object->GetComponentInChildren<engine::ui::InputField>() : nullptr;
    // The count goes up before the comparison: with a limit of 3, two checks would wait and the
    // third would refuse.
    if (field != nullptr && !field->isFocused() && ++m_typing->frames < kFocusFrames) {
        return false;
    }
    if (field == nullptr || !field->isFocused()) {
        std::string line = fmt::format("cannot type into {}: {}", m_typing->path,
                                       field == nullptr ? "no text field" : "the field took no keyboard");
        Report(fmt::format("run: {} at {:.1f} s", line, now));
        m_typing.reset();
        m_refused = true;
        if (m_onRefused) {
            m_onRefused(std::move(line));
        }
        engine::Application::Quit();
        return false;
    }
    // The text is added to what the field already holds, so the report shows the whole content and
    // not just the part typed.
    field->Append(m_typing->text);
    Report(fmt::format("run: typed \"{}\" into {} at {:.1f} s", field->text(), m_typing->path, now));
    m_typing.reset();
    return true;
}

void RunPresses::Update() {
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    // Runs before any due time is asked for, so an action at "battle+0" can start in the same
    // frame in which the battle is first seen.
    m_anchors.Step(now);
    if (m_refused) {
        return;
    }
    // Drags already under way are moved before new ones start, so a finger that goes down in this
    // frame makes its first move in the next.
    StepDrags(now);
    for (std::size_t i = 0; i < m_drags.size() && !m_refused; ++i) {
        const auto due = DueAt(m_drags[i].press);
        if (m_dragStarted[i] || !due || now < *due) {
            continue;
        }
        // Set before the target is checked, so a drag that is let go of is not tried again every
        // frame.
        m_dragStarted[i] = true;
        if (const auto check = Target(m_drags[i].press, CheckDragTarget(m_drags[i].press.path), now)) {
            gameObject().engine().input().TouchDown(static_cast<int>(i) + m_firstFinger, check->at);
            m_active.push_back(ActiveDrag{i, now, check->at, check->at});
        }
    }
    auto& input = gameObject().engine().input();
    // The release ends the frame for typing and presses: with the finger down in frame 1 and up in
    // frame 2, the typing or the next press comes in frame 3 at the earliest.
    if (m_touching) {
        input.TouchUp(0, m_at);
        m_touching = false;
        return;
    }
    if (!StepTyping(now)) {
        return;
    }
    for (std::size_t i = 0; i < m_presses.size() && !m_refused; ++i) {
        const auto due = DueAt(m_presses[i]);
        if (m_pressed[i] || !due || now < *due) {
            continue;
        }
        m_pressed[i] = true;
        const auto check = Target(m_presses[i], CheckPressTarget(m_presses[i].path), now);
        if (!check) {
            // A press that was let go of does not use up the frame, so the next due one is tried
            // straight away.
            if (m_refused) {
                return;
            }
            continue;
        }
        engine::GameObject* target = check->target;
        m_at = check->at;
        input.TouchDown(0, m_at);
        m_touching = true;
        Report(fmt::format("run: pressed {} at {:.1f} s", m_presses[i].path, now));
        // Only noted here, as the field can take focus only after the press has run its course.
        // StepTyping picks it up after the release, and no other press starts until it is done.
        if (!m_presses[i].typed.empty()) {
            m_typing = PendingTyping{m_presses[i].path, m_presses[i].typed,
                                     engine::Handle<engine::GameObject>(target), 0};
        }
        // One press a frame: its release comes with the next.
        return;
    }
}

RunPresses& ReplaceDriverPress(engine::GameObject& driver, engine::Handle<RunPresses>& held) {
    if (RunPresses* last = held.Get()) {
        // Disabled before it is destroyed, so that the old component takes no further step however
        // late its destruction takes effect.
        last->SetEnabled(false);
        engine::Object::Destroy(last);
    }
    auto& press = driver.AddComponent<RunPresses>();
    // A target that cannot be pressed is then reported and skipped instead of quitting the
    // application.
    press.SetLetGo(true);
    held = engine::Handle<RunPresses>(&press);
    return press;
}

}  // namespace kestrow::app
