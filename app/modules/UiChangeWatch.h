#pragma once
// When the unattended-run helpers look at the screen: a box asked for, hidden or a module's view
// opened or closed on their client's bus starts a few frames of looking; in between they do
// nothing, so an idle frame does not pay for a scan of every object.

#include <memory>

#include "framework/base/Callback.h"
#include "framework/events/DispatchableKey.h"

namespace kestrow::engine {
class Component;
}

namespace kestrow::framework {
class EventManager;
}

namespace kestrow::app {

class UiChangeWatch {
public:
    // Frames of looking after a change: a box or screen asked for this frame may take a few to show.
    static constexpr int kLookFrames = 10;

    UiChangeWatch() = default;
    ~UiChangeWatch();
    UiChangeWatch(const UiChangeWatch&) = delete;
    UiChangeWatch& operator=(const UiChangeWatch&) = delete;

    // Whether to look this frame: at first, and within kLookFrames frames of the last change.
    // `owner`'s client's bus is watched from the first call on.
    bool Look(const engine::Component& owner);
    // Looks in the next frame too: what was found is not ready yet.
    void LookAgain() { m_framesLeft = m_framesLeft > 0 ? m_framesLeft : 1; }

private:
    void OnSent(const framework::DispatchableKeyView& key);

    std::weak_ptr<framework::EventManager> m_bus;
    framework::Callback<const framework::DispatchableKeyView&> m_observer;
    int m_framesLeft = kLookFrames;
};

}  // namespace kestrow::app
