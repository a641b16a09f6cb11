#pragma once
// What the headless player sees of a held item's placement preview beyond its ghost: the mine's
// throw arc, the seeker mine's route over the map and the drone's line to its area marker, each
// told once a run when first drawn.
#include <functional>
#include <string_view>

namespace kestrow::battle {
class BattleSceneProxy;
}

namespace kestrow::app {

class RunGuides {
public:
    using Report = std::function<void(std::string_view)>;

    // Once a battle frame.
    void Watch(battle::BattleSceneProxy& world, const Report& report);

private:
    bool m_arc = false;
    bool m_route = false;
    bool m_air = false;
};

}  // namespace kestrow::app
