#pragma once
// What the headless player sees of the map's moving dressing: it notes, once a run each, a
// particle sheet showing its sprite from the atlas service, caustics cycling their images, a
// jittering trail line drawn, a statue turned to stone and back and a gate's fields dissolved out
// and in by their clips, so a run's log shows they ran.
#include <functional>
#include <string_view>

namespace kestrow::framework {
class Context;
}

namespace kestrow::app {

class RunDressing {
public:
    using Report = std::function<void(std::string_view)>;

    // Once a battle frame.
    void Watch(const framework::Context& client, const Report& report);

private:
    bool m_sheet = false;
    bool m_caustics = false;
    bool m_trail = false;
    // Each turn seen, then told once it has come back.
    bool m_stone = false;
    bool m_stoneTold = false;
    bool m_gone = false;
    bool m_goneTold = false;
};

}  // namespace kestrow::app
