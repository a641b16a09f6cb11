#pragma once
// The battle world as the battle loading state makes it: the world registry handed the landed
// player factory over the asset loader, and the battle's asset face over the same loader.

#include <memory>

namespace kestrow::battle {
class BattleSceneProxy;
class IBattleAssets;
}  // namespace kestrow::battle

namespace kestrow::app {

class ResourceManager;

std::shared_ptr<battle::IBattleAssets> MakeBattleAssets(std::weak_ptr<ResourceManager> loader);
// The local player is built as the factory's base entity until the local controller joins it.
std::shared_ptr<battle::BattleSceneProxy> MakeBattleWorld(std::weak_ptr<ResourceManager> loader);

}  // namespace kestrow::app
