/*
 * Plays through a teaching battle's prompts by looking at what is on screen each frame. Step picks
 * one prompt by a fixed priority, waits for it to settle, then taps, drags or walks. Taps and
 * drags go through one shared RunPresses component, and Step does nothing while that is pending;
 * walking holds the joystick through a second component, so the view can be steered meanwhile. A
 * prompt that stays up after its answer is answered again after another wait.
 */
#include "shell/run/TeachBattlePlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "battle/actions/Aim.h"
#include "battle/player/InputManager.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/PlayerEntity.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/rendering/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/TutorialMask.h"
#include "shell/run/RunAim.h"

namespace kestrow::app {

namespace {

// The control a mask's hole lets presses through to, or null.
engine::GameObject* OpenControl() {
    // A mask counts only if both it and its target are active in the hierarchy; with several such
    // masks the first one found wins.
    for (hall::TutorialMask* mask : engine::Object::FindObjectsOfType<hall::TutorialMask>()) {
        engine::ui::RectTransform* target = mask->targetForTouch();
        if (mask->gameObject().activeInHierarchy() && target != nullptr &&
            target->gameObject().activeInHierarchy()) {
            return &target->gameObject();
        }
    }
    return nullptr;
}

// An active effect object the pool made from the effect named `name`, or null.
engine::GameObject* ShownEffect(std::string_view name) {
    // Matches by prefix, so an instance with something appended to the effect's name is found too,
    // and so is any other active object whose name begins the same way.
    for (engine::Transform* node : engine::Object::FindObjectsOfType<engine::Transform>()) {
        engine::GameObject& object = node->gameObject();
        if (object.activeInHierarchy() && object.name().starts_with(name)) {
            return &object;
        }
    }
    return nullptr;
}

// Drops the height, so distances and headings are measured on the ground and a slope changes
// neither.
engine::Vector3 Flat(const engine::Vector3& v) {
    return {v.x, 0.0f, v.z};
}

constexpr float kRadToDeg = 57.29578f;

}  // namespace

TeachBattlePlayer::TeachBattlePlayer(engine::GameObject& presser,
                                     std::function<void(std::string_view)> report,
                                     std::function<void(std::string_view)> onSight, framework::Context client)
    : m_presser(&presser),
      m_report(std::move(report)),
      m_onSight(std::move(onSight)),
      m_client(std::move(client)) {}

void TeachBattlePlayer::Report(std::string_view line) const {
    if (m_report) {
        m_report(line);
    }
}

// Makes the component on first use and again if the old one has gone; null means the presser
// itself is gone. The callbacks are handed over only at that moment, so one set later does not
// reach a component already made.
RunPresses* TeachBattlePlayer::Presses() {
    RunPresses* presses = m_presses.Get();
    engine::GameObject* presser = m_presser.Get();
    if (presses == nullptr && presser != nullptr) {
        presses = &presser->AddComponent<RunPresses>();
        presses->SetReport(m_report);
        presses->SetOnRefused(m_onRefused);
        m_presses = engine::Handle<RunPresses>(presses);
    }
    return presses;
}

// Scales the marker's offset into a drag and caps its length while keeping its direction: a move
// twice as long as kLongestDrag has both axes halved.
engine::Vector2 TeachBattlePlayer::DragTowards(engine::Vector2 marker) {
    engine::Vector2 move{marker.x * kDragGain, marker.y * kDragGain};
    const float length = move.magnitude();
    if (length > kLongestDrag) {
        move = {move.x * kLongestDrag / length, move.y * kLongestDrag / length};
    }
    return move;
}

// Headings are measured from +z towards +x, hence atan2(x, z): a view along +z is 0 degrees and a
// goal straight along +x is 90. When the goal is within about a millimetre on the ground, or the
// view points straight up or down, there is no heading to compare and the answer is no turn.
float TeachBattlePlayer::TurnTowards(const engine::Vector3& viewForward, const engine::Vector3& at,
                                     const engine::Vector3& goal) {
    const engine::Vector3 way = Flat(goal - at);
    const engine::Vector3 forward = Flat(viewForward);
    if (way.sqrMagnitude() < 1e-6f || forward.sqrMagnitude() < 1e-6f) {
        return 0.0f;
    }
    return RunTurn(std::atan2(forward.x, forward.z) * kRadToDeg, std::atan2(way.x, way.z) * kRadToDeg);
}

// The finger is lifted before its component is destroyed, so the joystick is not left pressed.
// Clearing the handle lets Walk push again; with no stick held the call changes nothing.
void TeachBattlePlayer::LiftStick() {
    if (RunPresses* stick = m_stick.Get()) {
        stick->Lift();
        stick->SetEnabled(false);
        engine::Object::Destroy(stick);
    }
    m_stick = {};
}

// One frame of steering: picks a goal on the arrow line, turns the view part of the way to it,
// then holds or releases the stick by how far off the view still is.
void TeachBattlePlayer::Walk(engine::GameObject& circle) {
    framework::GameFacade* registry = m_client.registryOrNull();
    auto* world = m_client.proxy<battle::BattleSceneProxy>();
    const battle::PlayerEntity* own = world != nullptr ? world->mainPlayer() : nullptr;
    const battle::Aim* aim = registry != nullptr ? battle::Aim::In(*registry) : nullptr;
    engine::GameObject* presser = m_presser.Get();
    if (own == nullptr || aim == nullptr || presser == nullptr) {
        return;
    }
    const engine::Vector3 at = own->GetPosition();
    // Where the arrow line leads next: its first point a step ahead, else the circle.
    const engine::Vector3 end = circle.transform().position();
    engine::Vector3 goal = end;
    engine::GameObject* arrow = ShownEffect(kMoveArrow);
    const auto* line =
        arrow != nullptr ? arrow->GetComponentInChildren<engine::rendering::LineRenderer>(true) : nullptr;
    // Told once per walk; Step clears the flag when the circle goes.
    if (!m_guideTold) {
        m_guideTold = true;
        Report(
            fmt::format("teach: the move guide leads from ({:.1f}, {:.1f}), {:.1f} m from its circle at "
                        "({:.1f}, {:.1f}), along an arrow line of {} points",
                        at.x, at.z, Flat(end - at).magnitude(), end.x, end.z,
                        line != nullptr ? line->positionCount() : 0));
    }
    if (line != nullptr) {
        // The line is drawn again only now and then: what lies before its point nearest the
        // player is already behind.
        const std::vector<engine::Vector3>& points = line->positions();
        // With no points both loops are skipped and the goal stays the circle.
        std::size_t nearest = 0;
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (Flat(points[i] - at).magnitude() < Flat(points[nearest] - at).magnitude()) {
                nearest = i;
            }
        }
        // Starting at the nearest point keeps the player from turning back. With points 3, 1, 2
        // and 4 m away and a look-ahead of, say, 1.5 m, the third is chosen, not the first, which
        // lies behind. If no point is far enough, the circle itself is the goal for the last
        // stretch.
        for (std::size_t i = nearest; i < points.size(); ++i) {
            if (Flat(points[i] - at).magnitude() > kLookAhead) {
                goal = points[i];
                break;
            }
        }
    }
    // The view turns along the line as a finger on the touch pad turns it, a little down; the
    // stick goes forward once the view faces the way, and is let go while the player turns.
    const engine::Vector3 view = aim->aimScreenPointToRay().direction;
    const float off = TurnTowards(view, at, goal);
    // The clamp keeps a rounding error just beyond 1 from making asin return NaN.
    const float pitch = std::asin(std::clamp(view.y, -1.0f, 1.0f)) * kRadToDeg;
    // Half the remaining error is fed in each frame, up to kWidestTurn, so the turn slows as it
    // closes in: 10 degrees off gives 5, if the cap allows it.
    const engine::Vector2 turn{std::clamp(off * 0.5f, -kWidestTurn, kWidestTurn),
                               std::clamp((kWalkPitch - pitch) * 0.5f, -kWidestTurn, kWidestTurn)};
    if (auto* input = m_client.get<battle::InputManager>();
        input != nullptr && (std::fabs(turn.x) > 0.01f || std::fabs(turn.y) > 0.01f)) {
        input->Push(battle::InputState(battle::EInputType::AimRotate, turn));
    }
    // The turn above has already been pushed, so the view keeps coming round while the stick is
    // up, and a later frame pushes it again.
    if (std::fabs(off) >= kWalkCone) {
        LiftStick();
        return;
    }
    // A stick already held is kept; the view's turn alone corrects the course.
    if (m_stick.Get() != nullptr) {
        return;
    }
    ++m_pushes;
    Report(
        fmt::format("teach: joystick forward ({}) along the arrow line from ({:.1f}, {:.1f}) towards the "
                    "circle at ({:.1f}, {:.1f})",
                    m_pushes, at.x, at.z, circle.transform().position().x, circle.transform().position().z));
    // Kept apart from the component Presses returns, because Step leaves early while that one is
    // pending and the steering would stop with it.
    auto& stick = presser->AddComponent<RunPresses>();
    stick.SetLetGo(true);
    stick.SetReport([](std::string_view) {});
    stick.SetFirstFinger(kStickFinger);
    // The hold has no practical end in time; LiftStick is what ends it.
    stick.SetDrags(
        {TimedDrag{TimedPress{std::string(kJoystick), engine::Time::realtimeSinceStartupAsDouble()},
                   engine::Vector2{0.0f, kStickPixels}, std::numeric_limits<double>::max()}});
    m_stick = engine::Handle<RunPresses>(&stick);
}

// Meant to be called every frame. While a press is pending nothing is looked at, so a change of
// prompt is noticed only once that press is done.
void TeachBattlePlayer::Step() {
    RunPresses* presses = Presses();
    if (presses == nullptr || presses->pending()) {
        return;
    }
    // What shows now, the tip first: it lies over everything else.
    engine::GameObject* marker = nullptr;
    engine::GameObject* control = nullptr;
    engine::GameObject* circle = nullptr;
    // The order of the tests is the priority, and the pointer belonging to the chosen sight is set
    // by its own test, so the code below can use it without checking again.
    Sight sight = Sight::None;
    if (FindPressTarget(kFullScreenTip) != nullptr) {
        sight = Sight::Tip;
    } else if ((marker = FindPressTarget(kDragMarker)) != nullptr && FindPressTarget(kTouchPad) != nullptr) {
        sight = Sight::Guide;
    } else if ((control = OpenControl()) != nullptr) {
        sight = Sight::Hole;
    } else if ((circle = ShownEffect(kMoveCircle)) != nullptr && FindPressTarget(kJoystick) != nullptr) {
        sight = Sight::Walk;
    }
    // A new sight restarts the settling count, and leaving a walk must release the stick here,
    // since Walk will not run again to do it.
    if (sight != m_seen) {
        if (m_seen == Sight::Walk) {
            LiftStick();
            m_guideTold = false;
            Report("teach: the move guide's circle is gone; the joystick let go");
        }
        m_seen = sight;
        m_frames = 0;
        // Indexed by Sight, so the entries must stay in the enum's order; the empty first one
        // stands for None and is never sent.
        static constexpr std::string_view kPictures[] = {
            {}, kTipPicture, kGuidePicture, kMaskPicture, kWalkPicture};
        if (m_onSight && sight != Sight::None) {
            m_onSight(kPictures[static_cast<int>(sight)]);
        }
    }
    // The frame a sight appears counts as the first, so with a settle of 3 the answer comes on the
    // third frame.
    if (sight == Sight::None || ++m_frames < kSettleFrames) {
        return;
    }
    // Returns before the count is reset, so once settled the walk runs on each frame rather than
    // once per settling period.
    if (sight == Sight::Walk) {
        // Steered every frame; the stick stays held between.
        Walk(*circle);
        return;
    }
    // Starts the wait anew, which spaces out repeated answers to a prompt that has not gone away.
    m_frames = 0;
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    switch (sight) {
        case Sight::Tip:
            Report(fmt::format("teach: {} the full-screen tip", m_tipTapped ? "tapping again" : "tapping"));
            m_tipTapped = true;
            presses->SetPresses({TimedPress{std::string(kFullScreenTip), now}});
            break;
        case Sight::Guide: {
            // Without a rect the marker is taken to be at the origin, which makes the drag zero.
            const auto* rect = marker->GetComponent<engine::ui::RectTransform>();
            const engine::Vector2 at = rect != nullptr ? rect->anchoredPosition() : engine::Vector2{};
            const engine::Vector2 move = DragTowards(at);
            ++m_drags;
            Report(
                fmt::format("teach: drag {} on the touch pad by ({:.0f}, {:.0f}) towards the marker at "
                            "({:.0f}, {:.0f})",
                            m_drags, move.x, move.y, at.x, at.y));
            presses->SetDrags({TimedDrag{TimedPress{std::string(kTouchPad), now}, move, kDragHold}});
            break;
        }
        case Sight::Hole:
            Report(fmt::format("teach: pressing {} through the mask", control->name()));
            // Pressed by object name, not by pointer, so the press finds its target through that
            // name.
            presses->SetPresses({TimedPress{control->name(), now}});
            break;
        // Both have returned above; they are listed to cover the enum.
        case Sight::Walk:
        case Sight::None:
            break;
    }
}

}  // namespace kestrow::app
