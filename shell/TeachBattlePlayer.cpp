/*
 * Plays through the teaching battle by reacting to what is on screen. Each Step picks one sight,
 * waits for it to stay the same for a number of calls, then hands a press or drag to a RunPresses
 * component on the presser object. Nothing new is chosen while that component still has input
 * pending. Progress goes out through two optional callbacks, one for text lines and one for the
 * picture name of a newly seen sight.
 */
#include "shell/TeachBattlePlayer.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "hall/shell/TutorialMask.h"

namespace kestrow::app {

namespace {

// The control a mask's hole lets presses through to, or null.
engine::GameObject* OpenControl() {
    for (hall::TutorialMask* mask : engine::Object::FindObjectsOfType<hall::TutorialMask>()) {
        engine::ui::RectTransform* target = mask->targetForTouch();
        // Both the mask and its target must be active in the hierarchy; a mask failing either test
        // is skipped and the search goes on to the next.
        if (mask->gameObject().activeInHierarchy() && target != nullptr &&
            target->gameObject().activeInHierarchy()) {
            return &target->gameObject();
        }
    }
    return nullptr;
}

}  // namespace

TeachBattlePlayer::TeachBattlePlayer(engine::GameObject& presser,
                                     std::function<void(std::string_view)> report,
                                     std::function<void(std::string_view)> onSight)
    : m_presser(&presser), m_report(std::move(report)), m_onSight(std::move(onSight)) {}

void TeachBattlePlayer::Report(std::string_view line) const {
    if (m_report) {
        m_report(line);
    }
}

RunPresses* TeachBattlePlayer::Presses() {
    RunPresses* presses = m_presses.Get();
    engine::GameObject* presser = m_presser.Get();
    // The component is added on first need and again if the handle yields null; with no presser
    // left the result is null and Step does nothing.
    if (presses == nullptr && presser != nullptr) {
        presses = &presser->AddComponent<RunPresses>();
        presses->SetReport(m_report);
        m_presses = engine::Handle<RunPresses>(presses);
    }
    return presses;
}

engine::Vector2 TeachBattlePlayer::DragTowards(engine::Vector2 marker) {
    engine::Vector2 move{marker.x * kDragGain, marker.y * kDragGain};
    const float length = move.magnitude();
    // Scaling both axes by the same factor keeps the direction: with a limit of 50, a move of (60,
    // 80) has length 100 and becomes (30, 40).
    if (length > kLongestDrag) {
        move = {move.x * kLongestDrag / length, move.y * kLongestDrag / length};
    }
    return move;
}

void TeachBattlePlayer::Step() {
    RunPresses* presses = Presses();
    if (presses == nullptr || presses->pending()) {
        return;
    }
    // What shows now, the tip first: it lies over everything else.
    engine::GameObject* marker = nullptr;
    engine::GameObject* control = nullptr;
    Sight sight = Sight::None;
    // The order sets the priority, and marker and control are filled only in their own branches,
    // so the switch below may dereference them only under the matching sight.
    if (FindPressTarget(kFullScreenTip) != nullptr) {
        sight = Sight::Tip;
    } else if ((marker = FindPressTarget(kDragMarker)) != nullptr && FindPressTarget(kTouchPad) != nullptr) {
        sight = Sight::Guide;
    } else if ((control = OpenControl()) != nullptr) {
        sight = Sight::Hole;
    }
    if (sight != m_seen) {
        m_seen = sight;
        m_frames = 0;
        // Indexed by the value of Sight, so the entries must stay in the order of its enumerators,
        // with None first.
        static constexpr std::string_view kPictures[] = {{}, kTipPicture, kGuidePicture, kMaskPicture};
        if (m_onSight && sight != Sight::None) {
            m_onSight(kPictures[static_cast<int>(sight)]);
        }
    }
    // The count restarts on a change of sight and after an action, so a sight that stays is acted
    // on again after another full wait.
    if (sight == Sight::None || ++m_frames < kSettleFrames) {
        return;
    }
    m_frames = 0;
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    switch (sight) {
        case Sight::Tip:
            Report(fmt::format("teach: {} the full-screen tip", m_tipTapped ? "tapping again" : "tapping"));
            m_tipTapped = true;
            presses->SetPresses({TimedPress{std::string(kFullScreenTip), now}});
            break;
        case Sight::Guide: {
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
            presses->SetPresses({TimedPress{control->name(), now}});
            break;
        case Sight::None:
            break;
    }
}

}  // namespace kestrow::app
