#pragma once
// What the headless player sees of the battle's presentation: it notes, once a run each, the
// sniper's warning line on a shot that passed it and the battle camera's post-processing,
// anti-aliasing and underwater effect, so a run's log shows they were drawn.
#include <functional>
#include <string_view>

namespace kestrow::framework {
class Context;
}

namespace kestrow::app {

class RunPresent {
public:
    using Report = std::function<void(std::string_view)>;

    // Once a battle frame.
    void Watch(const framework::Context& client, const Report& report);

private:
    bool m_sniperLine = false;
    bool m_postProcess = false;
    bool m_cameraEffects = false;
};

}  // namespace kestrow::app
