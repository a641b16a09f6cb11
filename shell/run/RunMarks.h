#pragma once
// The battle HUD's markers as the headless player meets them: the lock panel over the enemy the
// aim assist locked and the hurt marker pointing at an attacker, each pictured the first time it
// shows and told once in the run's log; the first of the own player's sounds; each death's
// replay once the camera looks at the replay copy; and each kill the HUD's feed shows.

#include <cstdint>
#include <functional>
#include <string_view>

namespace kestrow::battle {
class BattleSceneProxy;
}

namespace kestrow::framework {
class GameFacade;
}

namespace kestrow::app {

class RunMarks {
public:
    // Once a battle frame; `report` takes a log line, `picture` a picture's name.
    void Frame(const std::function<void(std::string_view)>& report,
               const std::function<void(std::string_view)>& picture);

    // The own player's sounds, `played` so far: told once, when the first one plays.
    void Sounds(int played, const std::function<void(std::string_view)>& report);

    // While the own player is dead: told once per death, when the replay copy stands in the world
    // and the battle camera looks at its head.
    void DeathReplay(const battle::BattleSceneProxy& world,
                     const std::function<void(std::string_view)>& report);
    // The kills the HUD's feed took since the last call, each told as `battle: kill A -> B`.
    void KillNotices(framework::GameFacade& registry, const std::function<void(std::string_view)>& report);
    // This death's replay has shown, and has come to the death again.
    bool replaySeen() const { return m_replaySeen; }
    bool replayDeathSeen() const { return m_replayDeathSeen; }

private:
    bool m_replaySeen = false;
    bool m_replayDeathSeen = false;
    bool m_soundHeard = false;
    bool m_lockSeen = false;
    bool m_hurtSeen = false;
    std::int64_t m_killsSeen = 0;
};

}  // namespace kestrow::app
