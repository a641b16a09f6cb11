#pragma once
// The summoned objects as the players of one battle make them: records kept by the world
// registry, creations kept by the death replay, models from its pools or loaded, and the
// behaviour the factory picks for each kind put on the model.

#include <functional>
#include <memory>
#include <string>

#include "battle/combat/MotionItemBehaviour.h"
#include "battle/player/PlayerSummoned.h"
#include "battle/session/BattleAssets.h"

namespace kestrow::battle {

class BattleSceneProxy;
class ReplayManager;

class SummonedWorld final : public ISummonedWorld {
public:
    // The world is read where it is when asked (it is made after the players' factory).
    SummonedWorld(std::function<BattleSceneProxy*()> world, std::shared_ptr<IBattleAssets> assets,
                  std::shared_ptr<const SummonedServices> services,
                  std::function<ReplayManager*()> replay = nullptr);

    void RecordCreate(int uuID, const data::battle::ReplaySummonedItemCreate& record) override;
    bool AddSummonedData(std::shared_ptr<data::battle::SummonedDataBase> record) override;
    bool HasSummonedData(int uuID) const override;
    engine::GameObject* GetFreeMotionModel(const std::string& motionPath) override;
    void LoadModel(const std::string& motionPath, std::function<void(engine::GameObject*)> done) override;
    ISummonedBehaviour* GetSummonedBehaviour(const SummonedRow& row,
                                             std::shared_ptr<data::battle::SummonedDataBase> record,
                                             engine::GameObject& model, const SummonedPlacement& placement,
                                             int skillID) override;

    // --- the local player's skill states ---
    const data::battle::SummonedDataBase* GetSummonedData(int uuID) const override;
    bool HasSummonedBehaviour(int uuID) const override;
    void RemoveSummonedData(int uuID) override;
    void DropRiotShield(int uuID) override;

private:
    std::function<BattleSceneProxy*()> m_world;
    std::shared_ptr<IBattleAssets> m_assets;
    std::shared_ptr<const SummonedServices> m_services;
    std::function<ReplayManager*()> m_replay;
};

}  // namespace kestrow::battle
