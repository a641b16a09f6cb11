#pragma once
// The skill-lock assist's records of one lock on a player: its target and when it was made; the
// tactical visor's lock also knows how long it lasts and whether its target carries this
// player's spy mark.

#include <cstdint>
#include <memory>

namespace kestrow::battle {

class BattleSceneProxy;
class PlayerEntity;

struct SkillLockTarget {
    SkillLockTarget() = default;
    SkillLockTarget(std::int32_t id, float time) : targetId(id), triggerTime(time) {}
    SkillLockTarget(std::int32_t id, float time, float duration)
        : targetId(id), triggerTime(time), m_triggerDuration(duration) {}
    SkillLockTarget(const SkillLockTarget&) = default;
    SkillLockTarget& operator=(const SkillLockTarget&) = default;
    virtual ~SkillLockTarget() = default;

    // Seconds the lock lasts.
    virtual float triggerDuration() const { return m_triggerDuration; }
    float elapse(float gameTime) const { return gameTime - triggerTime; }
    float triggerCD(float gameTime) const;

    std::int32_t targetId = 0;
    float triggerTime = 0;

private:
    float m_triggerDuration = 0;
};

// A lock of the tactical visor; it lasts the room rule's visor lock time.
struct VisorLockTarget : SkillLockTarget {
    VisorLockTarget() = default;
    VisorLockTarget(std::int32_t id, float time, std::weak_ptr<BattleSceneProxy> world)
        : SkillLockTarget(id, time), m_world(std::move(world)) {}

    // The target's entity; none once it left the battle.
    PlayerEntity* player() const;
    float triggerDuration() const override;
    // The target exists and carries the spy mark of this player.
    bool hasBuf() const;
    bool HasBuff() const { return hasBuf(); }

private:
    std::weak_ptr<BattleSceneProxy> m_world;
};

}  // namespace kestrow::battle
