/*
 * Collects raw key, mouse and touch events and turns them into a snapshot that stays steady for a
 * frame. The feeding methods write raw and pending state; BeginFrame copies it into the arrays and
 * touch list that the getters read, then clears what lasts one frame only. Mouse position and
 * acceleration skip this step and are visible as soon as they are set. The static Input functions
 * forward to the InputState of the current engine.
 */
#include "engine/Input.h"

#include <algorithm>

#include "engine/Engine.h"

namespace kestrow::engine {

void InputState::PressKey(KeyCode key) {
    const auto i = Index(key);
    // Slot 0 stands for None and for codes out of range, so it is never set. A press of a key
    // already held is dropped, so repeated presses give one down event.
    if (i == 0 || m_rawHeld[i]) {
        return;
    }
    m_rawHeld[i] = true;
    m_pendingDown[i] = true;
}

void InputState::ReleaseKey(KeyCode key) {
    const auto i = Index(key);
    if (i == 0 || !m_rawHeld[i]) {
        return;
    }
    m_rawHeld[i] = false;
    m_pendingUp[i] = true;
}

void InputState::PressMouseButton(int button) {
    // Buttons outside 0..6 map to None and are ignored; button 1 becomes code 324.
    PressKey(MouseKey(button));
}
void InputState::ReleaseMouseButton(int button) {
    ReleaseKey(MouseKey(button));
}

InputState::RawTouch* InputState::FindRaw(int fingerId) {
    for (auto& t : m_raw) {
        // Finished touches are skipped, so a finger id can start a new touch while the old one
        // still waits to be reported.
        if (t.fingerId == fingerId && !t.ended && !t.canceled) {
            return &t;
        }
    }
    return nullptr;
}

void InputState::TouchDown(int fingerId, Vector2 position) {
    if (FindRaw(fingerId) != nullptr) {
        return;  // already down
    }
    m_raw.push_back({fingerId, position, position, position, true, false, false});
}

void InputState::TouchMove(int fingerId, Vector2 position) {
    if (RawTouch* t = FindRaw(fingerId)) {
        t->position = position;
    }
}

void InputState::TouchUp(int fingerId, Vector2 position) {
    if (RawTouch* t = FindRaw(fingerId)) {
        t->position = position;
        t->ended = true;
    }
}

void InputState::TouchCancel(int fingerId) {
    if (RawTouch* t = FindRaw(fingerId)) {
        t->canceled = true;
    }
}

bool InputState::anyKey() const {
    // Mouse buttons share these arrays, so they count as keys here too.
    return std::any_of(m_held.begin() + 1, m_held.end(), [](bool b) { return b; });
}

bool InputState::anyKeyDown() const {
    return std::any_of(m_down.begin() + 1, m_down.end(), [](bool b) { return b; });
}

void InputState::BeginFrame(float deltaTime) {
    // Down and up are latched apart from held: a key pressed and released between two frames reads
    // down and up in the next one, yet not held.
    m_down = m_pendingDown;
    m_up = m_pendingUp;
    m_pendingDown.fill(false);
    m_pendingUp.fill(false);
    m_held = m_rawHeld;
    // Scroll fed several times between frames adds up: two steps of 1 read as 2 for one frame.
    m_scroll = m_pendingScroll;
    m_pendingScroll = Vector2::zero();

    // Touches that ended or were cancelled were reported last frame; drop them now.
    for (const Touch& t : m_touches) {
        // Decided by what m_touches reported, so this must run before the list is cleared. A touch
        // that has ended but was last shown as Began stays, and reports Ended in this frame.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            std::erase_if(m_raw, [&](const RawTouch& r) {
                return r.fingerId == t.fingerId && (r.ended || r.canceled);
            });
        }
    }
    m_touches.clear();
    for (RawTouch& r : m_raw) {
        Touch t;
        t.fingerId = r.fingerId;
        t.position = r.position;
        t.rawPosition = r.start;
        t.deltaTime = deltaTime;
        if (r.began) {
            // A touch that began and ended between two frames still shows Began first, then Ended.
            t.phase = TouchPhase::Began;
            r.began = false;
        } else if (r.canceled) {
            t.phase = TouchPhase::Canceled;
        } else if (r.ended) {
            t.phase = TouchPhase::Ended;
        } else {
            t.phase = r.position == r.lastFramePosition ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        // A touch put down at (10, 10) and moved to (14, 10) before its first frame shows position
        // (14, 10), rawPosition (10, 10) and no delta; the next delta is measured from (14, 10).
        t.deltaPosition = t.phase == TouchPhase::Began ? Vector2::zero() : r.position - r.lastFramePosition;
        r.lastFramePosition = r.position;
        m_touches.push_back(t);
    }
}

bool Input::GetKey(KeyCode key) {
    return Engine::Current().input().GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return Engine::Current().input().GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return Engine::Current().input().GetKeyUp(key);
}
bool Input::GetMouseButton(int button) {
    return Engine::Current().input().GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return Engine::Current().input().GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return Engine::Current().input().GetMouseButtonUp(button);
}
bool Input::anyKey() {
    return Engine::Current().input().anyKey();
}
bool Input::anyKeyDown() {
    return Engine::Current().input().anyKeyDown();
}
Vector3 Input::acceleration() {
    return Engine::Current().input().acceleration();
}
Vector2 Input::mousePosition() {
    return Engine::Current().input().mousePosition();
}
Vector2 Input::mouseScrollDelta() {
    return Engine::Current().input().mouseScrollDelta();
}
int Input::touchCount() {
    return Engine::Current().input().touchCount();
}
const Touch& Input::GetTouch(int index) {
    // The reference points into the list that BeginFrame rebuilds, so copy the touch to keep it
    // beyond the frame.
    return Engine::Current().input().GetTouch(index);
}
const std::vector<Touch>& Input::touches() {
    return Engine::Current().input().touches();
}

}  // namespace kestrow::engine
