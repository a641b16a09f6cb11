#pragma once
// What the headless player sees of the map's moving dressing: it notes, once a run each, a
// particle sheet showing its sprite from the atlas service, caustics cycling their images, a
// jittering trail line drawn, a statue turned to stone and back and a gate's fields dissolved out
// and in by their clips, so a run's log shows they ran; and, once each, what the effect components
// on the battle's templates do: a quality level's renderers kept, a tween and an animator restarted
// by their triggers, a mark kept at its size on screen, textures scrolled and fitted to their sprite,
// and a material given its nodes' directions.
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "shell/run/RunScan.h"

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
    void WatchEffects(const Report& report);

    bool m_sheet = false;
    int m_effectFrames = 0;
    bool m_qualityTold = false;
    bool m_tweenTold = false;
    bool m_tweenIntervalTold = false;
    bool m_animatorTold = false;
    bool m_animatorNamedTold = false;
    bool m_keepTold = false;
    bool m_scrollTold = false;
    bool m_fitTold = false;
    bool m_matTold = false;
    // Per animator driven by a trigger: its state's time last look, and when it was restarted.
    std::map<const void*, float> m_animatorTimes;
    std::map<const void*, std::vector<float>> m_animatorRestarts;
    std::map<const void*, bool> m_animatorInNamed;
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
