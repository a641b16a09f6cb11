/*
 * Chooses the component for a new summoned object from the kinds table and readies the model for
 * it. GetSummonedBehaviour finds the kind first, since its flags decide whether the model is
 * hidden and whether the new component takes the skill id and a placement flight. Nothing is kept
 * between calls.
 */
#include "battle/combat/SummonedFactory.h"

#include "battle/combat/SummonedBehaviourBase.h"
#include "engine/rendering/Renderer.h"

namespace kestrow::battle {

// A row that names the work type returns at once, wherever it stands, while the any-work row is
// only remembered. With the shown table, a BatteryRobot of work type 2 gets its own row and one of
// work type 7 ends at the any-work row.
const SummonedKind* SummonedFactory::FindKind(data::battle::ESummoned itemType, int workType) {
    const SummonedKind* any = nullptr;
    for (const SummonedKind& kind : Kinds()) {
        if (kind.itemType != itemType) {
            continue;
        }
        if (kind.workType == workType) {
            return &kind;
        }
        if (kind.workType == SummonedKind::kAnyWork && any == nullptr) {
            any = &kind;
        }
    }
    return any;
}

SummonedBehaviourBase* SummonedFactory::GetSummonedBehaviour(
    const SummonedRow& tableSummoned, data::battle::ESummoned itemType,
    const std::shared_ptr<data::battle::SummonedDataBase>& /*data*/, engine::GameObject& model,
    const engine::Quaternion& startRotation, const engine::Vector3& startPosition,
    const engine::Vector3& installPosition, const engine::Quaternion& installRotation, int skillID) {
    const SummonedKind* kind = FindKind(itemType, tableSummoned.summonedTable().workType);
    if (kind == nullptr) {
        // Oil and whatever the table holds beyond the known kinds: the plain object.
        return &model.AddComponent<SummonedBehaviourBase>();
    }
    // Runs before the component is added, so it reaches only the renderers the model already has.
    if (kind->hidden) {
        for (auto* renderer : model.GetComponentsInChildren<engine::rendering::Renderer>(true)) {
            renderer->SetEnabled(false);
        }
    }
    SummonedBehaviourBase& behaviour = kind->make(model);
    if (kind->storesSkill) {
        behaviour.skillID = skillID;
    }
    if (kind->parabola) {
        behaviour.parabolMove =
            MakePlacementFlight(startPosition, startRotation, installPosition, installRotation,
                                GetFlyTime(startPosition, installPosition, tableSummoned));
    }
    return &behaviour;
}

ParabolaMove SummonedFactory::MakePlacementFlight(const engine::Vector3& startPosition,
                                                  const engine::Quaternion& startRotation,
                                                  const engine::Vector3& installPosition,
                                                  const engine::Quaternion& installRotation, float flyTime) {
    // ParabolaMove takes both positions before both rotations, while this method's parameters go
    // pose by pose; keep the swap when editing.
    return ParabolaMove(startPosition, installPosition, startRotation, installRotation, flyTime);
}

float SummonedFactory::GetFlyTime(const engine::Vector3& startPosition,
                                  const engine::Vector3& installPosition, const SummonedRow& tableSummoned) {
    return PlayerSummoned::GetFlyTime(startPosition, installPosition, tableSummoned);
}

}  // namespace kestrow::battle
