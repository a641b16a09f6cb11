/*
 * Holds a skill cancel until its server time, then ends the object that the skill summoned. The
 * object's data record is looked up before its controller, because the owner test needs the record
 * even for an object that has no controller.
 */
#include "battle/combat/SC_CancleUseSkill.h"

#include "battle/combat/RiotShieldBehaviour.h"
#include "battle/session/BattleSceneProxy.h"
#include "framework/log/LogComponent.h"

namespace kestrow::battle {

SC_CancleUseSkill::SC_CancleUseSkill(framework::Context client, std::weak_ptr<ReplayManager> replay)
    : m_world(std::move(client), std::move(replay)) {}

void SC_CancleUseSkill::ProcessMsg() {
    if (!msg) {
        return;
    }
    AddPendingFrame(msg->servertime(), -1, false);
}

void SC_CancleUseSkill::DoExecute(const std::shared_ptr<const message::SCP_CancelSkill>& obj) {
    BattleSceneProxy* world = m_world.world();
    if (!obj || world == nullptr) {
        return;
    }
    const message::SCP_CancelSkill& m = *obj;
    const data::battle::SummonedDataBase* record = world->GetSummonedData(m.motionuid());
    if (record == nullptr) {
        framework::LogComponent::LogException(nullptr, "SCP_CancelSkill: no object {0}; dropped",
                                              m.motionuid());
        return;
    }
    // A result other than sucess leaves the object as it is, with no log line.
    if (m.result() != message::CustomEnum::sucess || m_world.IsMainPlayer(record->ownerPlayerID)) {
        return;
    }
    if (SummonedEntity* controller = world->GetSummonedController(m.motionuid())) {
        // Only a shield goes on a cancel; any other object waits for its own end.
        if (auto* shield = dynamic_cast<RiotShieldBehaviour*>(controller)) {
            shield->HandleDelete();
        }
        return;
    }
    // Reached only with a record and no controller, so there is no behaviour to run its own
    // deletion and the data is removed directly.
    world->RemoveSummoned(m.motionuid());
}

}  // namespace kestrow::battle
