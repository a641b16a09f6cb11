/*
 * Logs the message boxes of an unattended run and closes them by simulated touches, or quits when
 * one of them ends the run. Update drives it all: it lifts last frame's touch, refreshes the list
 * of showing boxes, looks through them for one that ends the run, and only then presses at most
 * one. What has been logged, counted and pressed is remembered per box in m_seen, apart from the
 * list of showing boxes, so a new scan does not log or press a box again.
 */
#include "app/modules/UnattendedBoxes.h"

#include <fmt/format.h>

#include "app/modules/MessageBoxModule.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace kestrow::app {
namespace {

const engine::GameObject* ShownButton(const engine::Handle<engine::GameObject>& button) {
    const engine::GameObject* object = button.Get();
    return object != nullptr && object->activeInHierarchy() &&
                   object->GetComponent<engine::ui::RectTransform>() != nullptr
               ? object
               : nullptr;
}

}  // namespace

engine::Vector2 PressPoint(const engine::GameObject& target) {
    // Half the sum of two opposite corners is the centre: (100, 40) and (300, 80) give (200, 60).
    // The target must have a RectTransform; ShownButton checks that for the buttons here.
    const auto corners = target.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    return engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
}

std::string UnattendedBoxes::Describe(const MessageBox& box) {
    const std::string title = box.title ? box.title->text() : std::string();
    const std::string text = box.message ? box.message->text() : box.strMessage();
    return title.empty() ? text : fmt::format("{}: {}", title, text);
}

UnattendedBoxes::Showing& UnattendedBoxes::Track(const MessageBox& box) {
    for (Showing& showing : m_seen) {
        if (showing.id == box.id && showing.generation == box.generation) {
            return showing;
        }
    }
    const std::string line = fmt::format("message box {}", Describe(box));
    if (m_report) {
        m_report(line);
    } else {
        engine::LogInfo(line);
    }
    // The reference points into the vector, so it holds only until another new box is added. A
    // known id with a new generation gets its own entry and is logged afresh.
    return m_seen.emplace_back(Showing{box.id, box.generation});
}

void UnattendedBoxes::Press(const MessageBox& box) {
    const engine::GameObject* button = ShownButton(box.btnClose);
    if (button == nullptr) {
        button = ShownButton(box.btnOK);
    }
    if (button == nullptr) {
        return;  // nothing to press: the box stays until its owner hides it
    }
    // The point is kept because the release comes a frame later, when the button may have moved or
    // gone.
    m_at = PressPoint(*button);
    gameObject().engine().input().TouchDown(0, m_at);
    m_touching = true;
}

void UnattendedBoxes::FindShowing() {
    if (m_watch.Look(*this)) {
        m_showing.clear();
        for (MessageBox* box : engine::Object::FindObjectsOfType<MessageBox>()) {
            if (box->isShowing()) {
                m_showing.emplace_back(box);
            }
        }
        return;
    }
    // Update dereferences these handles unchecked, so destroyed boxes must be dropped here.
    std::erase_if(m_showing, [](const engine::Handle<MessageBox>& box) {
        return box.Get() == nullptr || !box.Get()->isShowing();
    });
}

void UnattendedBoxes::Update() {
    // This comes before the early returns below, so a touch once begun is lifted even if a press
    // becomes pending meanwhile.
    if (m_touching) {
        gameObject().engine().input().TouchUp(0, m_at);
        m_touching = false;
        return;
    }
    if (m_ended || (m_pressPending && m_pressPending())) {
        return;
    }
    FindShowing();
    for (const auto& handle : m_showing) {
        MessageBox* box = handle.Get();
        Track(*box);
        if (box->endsRun()) {
            m_ended = true;
            if (m_onEnd) {
                m_onEnd(Describe(*box));
            }
            engine::Application::Quit();
            return;
        }
    }
    // One press per frame: a touch reaches whatever lies on top at its point.
    for (const auto& handle : m_showing) {
        MessageBox* box = handle.Get();
        Showing& showing = Track(*box);
        // The count rises only while the box shows whole: with kSettleFrames at 10, nine such
        // frames pass and the tenth presses.
        if (showing.pressed || !box->isShownWhole() || ++showing.frames < kSettleFrames) {
            continue;
        }
        showing.pressed = true;
        Press(*box);
        return;
    }
}

}  // namespace kestrow::app
