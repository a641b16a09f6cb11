#pragma once
// The skill target locks of the local player: the precise strike keeps a list of the enemies on
// screen up to date every half second and reports who was locked and released; the tactical
// visor locks every enemy on screen once, when it is switched on. The HUD shows a mark on each
// precise-strike lock through "showLocationLockEffect" / "hideLocationLockEffect" and reads both
// lists. One per battle, a service of the battle's registry beside the aim, so its lists and the
// visor's last state start empty in every battle.

#include <cstdint>
#include <vector>

#include "app/ui/Shapes.h"
#include "battle/session/LockTargets.h"
#include "framework/events/EventKinds.h"
#include "framework/registry/Context.h"

namespace kestrow::framework {
class GameFacade;
class RegistryBase;
}  // namespace kestrow::framework

namespace kestrow::battle {

class SkillLockAssist {
public:
    static constexpr float preciseStrikeCheckInterval = 0.5f;
    // How long a precise-strike lock lasts, seconds.
    static constexpr float kPreciseLockDuration = 2;

    // `registry`'s locks, or nullptr.
    static SkillLockAssist* In(const framework::RegistryBase& registry);
    // New locks for `registry`'s battle (replacing any left over); RemoveFrom ends them.
    static SkillLockAssist& MakeIn(framework::GameFacade& registry);
    static void RemoveFrom(framework::RegistryBase& registry);

    // `client`: the battle's registry (its aim, world, player data, gameplay proxy and bus).
    // The whole screen is taken as the lock area now.
    explicit SkillLockAssist(framework::Context client);
    SkillLockAssist(const SkillLockAssist&) = delete;
    SkillLockAssist& operator=(const SkillLockAssist&) = delete;

    // Once per battle frame, after the assist and before the aim: the precise strike, then the
    // visor.
    void Update();

    bool isUsePreciseStrike() const;
    bool isUseVisor() const;
    const std::vector<SkillLockTarget>& preciseStrikeLockedPlayers() const { return m_preciseLockedPlayers; }
    const std::vector<VisorLockTarget>& visorLockedPlayers() const { return m_visorLockedPlayers; }
    const app::TEllipse& lockArea() const { return checkEllipse; }

private:
    void CheckPreciseStrike();
    void CheckVisor();
    // The living enemies on screen not hidden from the camera, into m_visible, in the aim's
    // order.
    void CollectVisibleEnemies();
    bool IsVisible(std::int32_t id) const;
    void SendEvent(framework::EventId<framework::Body> name, std::int32_t targetID) const;

    framework::Context m_client;
    app::TEllipse checkEllipse;
    std::vector<SkillLockTarget> m_preciseLockedPlayers;
    float m_preciseStrikeCheckCD = preciseStrikeCheckInterval;
    bool m_isLastUseVisor = false;
    std::vector<VisorLockTarget> m_visorLockedPlayers;
    // Reused by every check.
    std::vector<std::int32_t> m_visible;
    std::vector<SkillLockTarget> m_newLocks;
    std::vector<SkillLockTarget> m_released;
};

}  // namespace kestrow::battle
