#pragma once
// The buff engine a player entity carries, as the entity and the packets see it: the entity makes
// it through the maker its factory is handed, steps it before its own frame, and ends buffs through
// it on death, revival and clearing; the buff removal packet reaches it through the entity.

#include <functional>
#include <memory>

#include "battle/session/BattleEntity.h"

namespace kestrow::battle {

class IBattlePlayer;

class IPlayerBuffBehaviour : public IEntityComponent {
public:
    // One instance of the buff by that caster goes, and the values it touched are recomputed.
    virtual void RemoveBuff(int skillID, int buffID, int castPlayerID) = 0;
    // Every instance of the skill, each as by RemoveBuff.
    virtual void RemoveSkill(int skillID) = 0;
    // Every instance that is not permanent.
    virtual void Clear() = 0;
    // Every instance whose row does not survive near-death.
    virtual void ClearNearDeathBuff() = 0;
    // Every instance, permanent ones too.
    virtual void ClearAll() = 0;
};

// Makes the buff engine of a player entity and binds it to the entity. Called once per entity, when
// its data is bound.
using PlayerBuffMaker = std::function<std::shared_ptr<IPlayerBuffBehaviour>(IBattlePlayer& player)>;

}  // namespace kestrow::battle
