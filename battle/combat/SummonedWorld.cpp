/*
 * Gives the creation of summoned objects and the local player's skill states their access to the
 * battle scene, the replay, the model assets and the factory. Methods that need the scene ask
 * m_world for it on every call and keep no pointer, so a scene that is gone shows as null. Lookups
 * then answer null or false, and changes do nothing.
 */
#include "battle/combat/SummonedWorld.h"

#include "battle/combat/RiotShieldBehaviour.h"
#include "battle/combat/SummonedFactory.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/ReplayManager.h"
#include "engine/Object.h"

namespace kestrow::battle {

SummonedWorld::SummonedWorld(std::function<BattleSceneProxy*()> world, std::shared_ptr<IBattleAssets> assets,
                             std::shared_ptr<const SummonedServices> services,
                             std::function<ReplayManager*()> replay)
    : m_world(std::move(world)),
      m_assets(std::move(assets)),
      m_services(std::move(services)),
      m_replay(std::move(replay)) {}

void SummonedWorld::RecordCreate(int uuID, const data::battle::ReplaySummonedItemCreate& record) {
    // Calling an empty std::function throws, so the function is tested before it is called; the
    // methods below treat m_world the same way.
    if (ReplayManager* replay = m_replay ? m_replay() : nullptr) {
        replay->AddMotionExplodeData(uuID, record);
    }
}

// True only when the scene reports `added`; any other outcome counts as false, just like a missing
// scene. The caller's record is moved on into the scene.
bool SummonedWorld::AddSummonedData(std::shared_ptr<data::battle::SummonedDataBase> record) {
    BattleSceneProxy* world = m_world ? m_world() : nullptr;
    return world != nullptr &&
           world->AddSummonedData(std::move(record)) == BattleSceneProxy::SummonedAdd::added;
}

bool SummonedWorld::HasSummonedData(int uuID) const {
    BattleSceneProxy* world = m_world ? m_world() : nullptr;
    return world != nullptr && world->GetSummonedData(uuID) != nullptr;
}

engine::GameObject* SummonedWorld::GetFreeMotionModel(const std::string& motionPath) {
    BattleSceneProxy* world = m_world ? m_world() : nullptr;
    return world != nullptr ? world->GetFreeMotionModel(motionPath) : nullptr;
}

// `done` must not be empty, as it is called untested. Without assets it runs with null before this
// method returns, so the caller must be ready for the answer by then.
void SummonedWorld::LoadModel(const std::string& motionPath, std::function<void(engine::GameObject*)> done) {
    if (!m_assets) {
        done(nullptr);
        return;
    }
    // The callback holds only `done`, not this object, so it does not depend on this object still
    // existing when the load ends. The caller receives a new instance, never the loaded template,
    // and null when the template did not load.
    m_assets->LoadTemplate(motionPath, [done = std::move(done)](engine::Handle<engine::GameObject> templ) {
        engine::GameObject* original = templ.Get();
        done(original != nullptr ? &engine::Object::Instantiate(*original) : nullptr);
    });
}

ISummonedBehaviour* SummonedWorld::GetSummonedBehaviour(
    const SummonedRow& row, std::shared_ptr<data::battle::SummonedDataBase> record, engine::GameObject& model,
    const SummonedPlacement& placement, int skillID) {
    SummonedBehaviourBase* behaviour = SummonedFactory::GetSummonedBehaviour(
        row, row.itemType, record, model, placement.startRotation, placement.startPosition,
        placement.installPosition, placement.installRotation, skillID);
    if (behaviour != nullptr) {
        // The services arrive only after the component has been added, so a kind cannot use them
        // while it is being constructed.
        behaviour->SetServices(m_services);
    }
    return behaviour;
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

// The cast goes from the scene's object to the shield interface, so a uid that is unknown or
// belongs to another kind gives null and nothing is dropped.
void SummonedWorld::DropRiotShield(int uuID) {
    BattleSceneProxy* world = m_world ? m_world() : nullptr;
    if (auto* shield =
            world != nullptr ? dynamic_cast<IRiotShield*>(world->GetSummonedController(uuID)) : nullptr) {
        shield->Drop(true);
    }
}

}  // namespace kestrow::battle
