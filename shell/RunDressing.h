#pragma once
// What the headless player sees of the map's moving dressing: it notes, once a run each, a
// particle sheet showing its sprite from the atlas service, caustics cycling their images, a
// jittering trail line drawn, a statue turned to stone and back and a gate's fields dissolved out
// and in by their clips, so a run's log shows they ran.
#include <functional>
#include <string_view>

#include "shell/RunScan.h"

namespace kestrow::framework {
class Context;
}

namespace kestrow::presentation {
class Beam;
class Stone;
}  // namespace kestrow::presentation

namespace kestrow::app {

class RunDressing {
public:
    using Report = std::function<void(std::string_view)>;

    // Once a battle frame; `driver` is the driver's object, in the battle's world.
    void Watch(const framework::Context& client, const engine::GameObject& driver, const Report& report);

private:
    bool m_sheet = false;
    bool m_caustics = false;
    bool m_trail = false;
    // Each turn seen, then told once it has come back.
    bool m_stone = false;
    bool m_stoneTold = false;
    bool m_gone = false;
    bool m_goneTold = false;
    // Searched again only when the world's structure changes: the scene's dressing stays put.
    RunScan<presentation::Stone> m_stones;
    RunScan<presentation::Beam> m_beams;
};

}  // namespace kestrow::app
