#pragma once
// Per-frame input. Tests (and later a platform layer) feed raw events at any time; the engine
// latches them at the start of each frame, so "pressed this frame" and "released this frame" hold
// for exactly one frame.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace kestrow::engine {

enum class KeyCode : std::uint16_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,  // the device's back key
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightShift = 303,
    LeftShift,
    RightControl,
    LeftControl,
    RightAlt,
    LeftAlt,
    Mouse0 = 323,
    Mouse1,
    Mouse2,
    Mouse3,
    Mouse4,
    Mouse5,
    Mouse6,
    Menu = 319,
};
inline constexpr std::size_t kKeyCodeCount = 512;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;    // where the touch began
    Vector2 deltaPosition;  // since the previous frame
    float deltaTime = 0.0f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    // ---- feeding (any time between frames) ----
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    // Buttons 0 (left), 1 (right), 2 (middle); also reported as KeyCode::Mouse0 + button.
    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);
    void SetMousePosition(Vector2 position) { m_mousePosition = position; }
    void SetMouseScrollDelta(Vector2 delta) { m_pendingScroll += delta; }
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position);
    void TouchCancel(int fingerId);
    // The device's accelerometer reading in g (a phone lying flat reads (0, 0, -1)); it holds until
    // set again.
    void SetAcceleration(Vector3 acceleration) { m_acceleration = acceleration; }

    // ---- reading (during a frame) ----
    bool GetKey(KeyCode key) const { return m_held[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return m_down[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return m_up[Index(key)]; }
    bool GetMouseButton(int button) const { return GetKey(MouseKey(button)); }
    bool GetMouseButtonDown(int button) const { return GetKeyDown(MouseKey(button)); }
    bool GetMouseButtonUp(int button) const { return GetKeyUp(MouseKey(button)); }
    bool anyKey() const;
    bool anyKeyDown() const;
    Vector2 mousePosition() const { return m_mousePosition; }
    Vector2 mouseScrollDelta() const { return m_scroll; }
    int touchCount() const { return static_cast<int>(m_touches.size()); }
    // Throws std::out_of_range for a bad index.
    const Touch& GetTouch(int index) const { return m_touches.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return m_touches; }
    Vector3 acceleration() const { return m_acceleration; }

    // Driver side: takes the events fed since the last frame into effect.
    void BeginFrame(float deltaTime);

private:
    struct RawTouch {
        int fingerId;
        Vector2 position;
        Vector2 start;
        Vector2 lastFramePosition;
        bool began;
        bool ended;
        bool canceled;
    };
    static std::size_t Index(KeyCode key) {
        const auto i = static_cast<std::size_t>(key);
        return i < kKeyCodeCount ? i : 0;
    }
    static KeyCode MouseKey(int button) {
        return button >= 0 && button <= 6 ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button)
                                          : KeyCode::None;
    }
    RawTouch* FindRaw(int fingerId);

    std::array<bool, kKeyCodeCount> m_held{};
    std::array<bool, kKeyCodeCount> m_down{};
    std::array<bool, kKeyCodeCount> m_up{};
    std::array<bool, kKeyCodeCount> m_rawHeld{};
    std::array<bool, kKeyCodeCount> m_pendingDown{};
    std::array<bool, kKeyCodeCount> m_pendingUp{};
    Vector2 m_mousePosition;
    Vector2 m_pendingScroll;
    Vector2 m_scroll;
    std::vector<RawTouch> m_raw;
    std::vector<Touch> m_touches;
    Vector3 m_acceleration;
};

// Facade over the current engine's input.
struct Input {
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool anyKey();
    static bool anyKeyDown();
    static Vector2 mousePosition();
    static Vector2 mouseScrollDelta();
    static int touchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();
    static Vector3 acceleration();
};

}  // namespace kestrow::engine
