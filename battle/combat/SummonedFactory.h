#pragma once
// Which behaviour a new summoned object gets, by its row's item type (and a turret's work type),
// and the placement flight of the kinds that fly to a chosen spot. Holds no state: the kinds are
// one table (SummonedKinds.cpp), a row per kind.

#include <memory>
#include <span>

#include "battle/combat/ParabolaMove.h"
#include "battle/player/PlayerSummoned.h"
#include "data/battle/SummonedData.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace kestrow::battle {

class SummonedBehaviourBase;

struct SummonedKind {
    // Any work type: the row applies to every work type no other row of the item type names.
    static constexpr int kAnyWork = -1;

    data::battle::ESummoned itemType = data::battle::ESummoned::None;
    int workType = kAnyWork;
    // Adds the kind's component to the model.
    SummonedBehaviourBase& (*make)(engine::GameObject& model) = nullptr;
    // The component keeps the skill id of the use that made it.
    bool storesSkill = false;
    // The object flies from its start to its install pose (a placement parabola).
    bool parabola = false;
    // Every renderer of the model is switched off first: the shield shows itself in the hand.
    bool hidden = false;
};

// The table's component maker for kind T.
template <class T>
SummonedBehaviourBase& AddSummonedKind(engine::GameObject& model) {
    return model.AddComponent<T>();
}

class SummonedFactory {
public:
    // Every kind the client builds; item types without a row get the plain base.
    static std::span<const SummonedKind> Kinds();
    // The row of an item type and work type, or none.
    static const SummonedKind* FindKind(data::battle::ESummoned itemType, int workType);

    // Adds the kind's component to `model`, with the skill id and the placement parabola where
    // the kind takes them.
    static SummonedBehaviourBase* GetSummonedBehaviour(
        const SummonedRow& tableSummoned, data::battle::ESummoned itemType,
        const std::shared_ptr<data::battle::SummonedDataBase>& data, engine::GameObject& model,
        const engine::Quaternion& startRotation, const engine::Vector3& startPosition,
        const engine::Vector3& installPosition, const engine::Quaternion& installRotation, int skillID);
    // Seconds of the placement flight: from the row's shortest to its longest over its target
    // area's length; 0 when the row has no longest.
    static float GetFlyTime(const engine::Vector3& startPosition, const engine::Vector3& installPosition,
                            const SummonedRow& tableSummoned);

private:
    // The placement parabola from the start pose to the install pose over `flyTime` seconds.
    static ParabolaMove MakePlacementFlight(const engine::Vector3& startPosition,
                                            const engine::Quaternion& startRotation,
                                            const engine::Vector3& installPosition,
                                            const engine::Quaternion& installRotation, float flyTime);
};

}  // namespace kestrow::battle
