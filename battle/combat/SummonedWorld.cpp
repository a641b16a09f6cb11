#include "battle/combat/SummonedWorld.h"

#include "battle/combat/EnergyShieldBehaviour.h"
#include "battle/combat/HookBehaviour.h"
#include "battle/combat/RiotShieldBehaviour.h"
#include "battle/session/BattleSceneProxy.h"
#include "engine/Object.h"
#include "engine/rendering/Renderer.h"
#include "framework/log/LogComponent.h"

namespace kestrow::battle {

namespace {

using data::battle::ESummoned;

template <class T>
SummonedBehaviourBase& AddKind(engine::GameObject& model) {
    return model.AddComponent<T>();
}

struct SummonedKind {
    ESummoned itemType;
    SummonedBehaviourBase& (*make)(engine::GameObject&);
    // Made unseen: the shield shows itself once it is in its owner's hand.
    bool hidden;
};

// The kinds this client builds a behaviour for.
constexpr SummonedKind kSummonedKinds[] = {
    {ESummoned::RiotShield, &AddKind<RiotShieldBehaviour>, true},
    {ESummoned::EnergyShield, &AddKind<EnergyShieldBehaviour>, false},
    {ESummoned::Hook, &AddKind<HookBehaviour>, false},
};

}  // namespace

SummonedWorld::SummonedWorld(std::function<BattleSceneProxy*()> world, std::shared_ptr<IBattleAssets> assets,
                             std::shared_ptr<const SummonedServices> services)
    : m_world(std::move(world)), m_assets(std::move(assets)), m_services(std::move(services)) {}

void SummonedWorld::RecordCreate(int /*uuID*/, const data::battle::ReplaySummonedItemCreate& /*record*/) {
    // The death replay does not remake summoned objects yet.
}

bool SummonedWorld::AddSummonedData(std::shared_ptr<data::battle::SummonedDataBase> record) {
    BattleSceneProxy* world = m_world ? m_world() : nullptr;
    return world != nullptr && world->AddSummonedData(std::move(record));
}

bool SummonedWorld::HasSummonedData(int uuID) const {
    BattleSceneProxy* world = m_world ? m_world() : nullptr;
    return world != nullptr && world->GetSummonedData(uuID) != nullptr;
}

engine::GameObject* SummonedWorld::GetFreeMotionModel(const std::string& motionPath) {
    BattleSceneProxy* world = m_world ? m_world() : nullptr;
    return world != nullptr ? world->GetFreeMotionModel(motionPath) : nullptr;
}

void SummonedWorld::LoadModel(const std::string& motionPath, std::function<void(engine::GameObject*)> done) {
    if (!m_assets) {
        done(nullptr);
        return;
    }
    m_assets->LoadTemplate(motionPath, [done = std::move(done)](engine::Handle<engine::GameObject> templ) {
        engine::GameObject* original = templ.Get();
        done(original != nullptr ? &engine::Object::Instantiate(*original) : nullptr);
    });
}

ISummonedBehaviour* SummonedWorld::GetSummonedBehaviour(
    const SummonedRow& row, std::shared_ptr<data::battle::SummonedDataBase> /*record*/,
    engine::GameObject& model, const SummonedPlacement& /*placement*/, int skillID) {
    for (const SummonedKind& kind : kSummonedKinds) {
        if (kind.itemType == row.itemType) {
            if (kind.hidden) {
                for (auto* renderer : model.GetComponentsInChildren<engine::rendering::Renderer>(true)) {
                    renderer->SetEnabled(false);
                }
            }
            SummonedBehaviourBase& behaviour = kind.make(model);
            behaviour.SetServices(m_services);
            behaviour.skillID = skillID;
            return &behaviour;
        }
    }
    if (m_unbuiltKinds.insert(static_cast<int>(row.itemType)).second) {
        framework::LogComponent::LogException(nullptr,
                                              "Summoned objects of item type {0} are kept as records only",
                                              static_cast<int>(row.itemType));
    }
    model.SetActive(false);
    return nullptr;
}

// --- the local player's skill states ---

const data::battle::SummonedDataBase* SummonedWorld::GetSummonedData(int uuID) const {
    const BattleSceneProxy* world = m_world ? m_world() : nullptr;
    return world != nullptr ? world->GetSummonedData(uuID) : nullptr;
}

bool SummonedWorld::HasSummonedBehaviour(int uuID) const {
    const BattleSceneProxy* world = m_world ? m_world() : nullptr;
    return world != nullptr && world->GetSummonedController(uuID) != nullptr;
}

void SummonedWorld::RemoveSummonedData(int uuID) {
    if (BattleSceneProxy* world = m_world ? m_world() : nullptr) {
        world->RemoveSummoned(uuID);
    }
}

void SummonedWorld::DropRiotShield(int uuID) {
    BattleSceneProxy* world = m_world ? m_world() : nullptr;
    if (auto* shield =
            world != nullptr ? dynamic_cast<IRiotShield*>(world->GetSummonedController(uuID)) : nullptr) {
        shield->Drop(true);
    }
}

}  // namespace kestrow::battle
