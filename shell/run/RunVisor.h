#pragma once
// What the headless player sees of its tactical visor, which its skill buttons switch on as any
// skill: the enemies the visor locked when it came on (each with its name, the lock's time left
// and whether it carries this player's spy mark) and the battle camera's visor look coming on,
// its grain settling, and going off, so a run's log shows each of them.
#include <functional>
#include <string_view>

namespace kestrow::framework {
class Context;
}

namespace kestrow::app {

class RunVisor {
public:
    using Report = std::function<void(std::string_view)>;

    // Once a battle frame, alive or dead.
    void Watch(const framework::Context& client, const Report& report);

private:
    bool m_on = false;
    // Frames left before the locks made at the switch-on are told: the locks are made in the
    // battle frame, which may come after this one.
    int m_tellIn = -1;
    bool m_look = false;
    bool m_settledTold = false;
    float m_strongest = 0;
};

}  // namespace kestrow::app
