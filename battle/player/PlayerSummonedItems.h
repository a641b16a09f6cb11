#pragma once
// A player's creation of its summoned objects: the record, its registration, the replay's copy,
// a pooled or loaded model, the behaviour and its throw. A part of the player's entity, which
// owns it; the entity's riot-shield and placement-preview hooks run as the objects are made.

#include <memory>
#include <string>

#include "battle/player/BattlePlayerParts.h"
#include "battle/player/PlayerSummoned.h"
#include "data/battle/SummonedData.h"
#include "engine/Math.h"

namespace kestrow::engine {
class GameObject;
}  // namespace kestrow::engine

namespace kestrow::battle {

class PlayerCtrlBase;

class PlayerSummonedItems final : public IPlayerSummoning {
public:
    explicit PlayerSummonedItems(PlayerCtrlBase& owner);
    ~PlayerSummonedItems() override;
    PlayerSummonedItems(const PlayerSummonedItems&) = delete;
    PlayerSummonedItems& operator=(const PlayerSummonedItems&) = delete;

    // Creates one summoned object of the player; `lifeTime` in milliseconds, `slotID` -1 for none.
    void InstantiateSummonedItem(float createdTime, int lifeTime, bool isLifeTimeCosting, int summonedID,
                                 int uuID, float currentHp, const SummonedPlacement& placement, int skillID,
                                 int slotID, data::battle::ESummonedState state, bool isReconnected) override;
    // The rocket of a rocket launcher.
    void InstantiateRpgShell(float createdTime, int gunID, int uuID, const engine::Quaternion& rotation,
                             const engine::Vector3& firePos, const engine::Vector3& velocity,
                             data::battle::EMotionType motionType) override;

private:
    void InitSummonItem(const std::string& motionPath, const SummonedRow& row,
                        const std::shared_ptr<data::battle::SummonedDataBase>& record,
                        engine::GameObject& model, const SummonedPlacement& placement, int skillID,
                        int slotID, bool isReconnected);

    PlayerCtrlBase& m_owner;
    // Ends with the part: a model that loads later does nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace kestrow::battle
