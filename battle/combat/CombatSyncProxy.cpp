#include "battle/combat/CombatSyncProxy.h"

#include "MsgTypeEnumProto.pb.h"
#include "battle/combat/SC_AttackSync.h"
#include "battle/combat/SC_BuffRemove.h"
#include "battle/combat/SC_CancleUseSkill.h"
#include "battle/combat/SC_ChangeWeapon.h"
#include "battle/combat/SC_SkillContinuousEnd.h"
#include "battle/combat/SC_SkillSynchronization.h"
#include "battle/combat/SC_UseSlot.h"
#include "battle/session/HandlerTable.h"

namespace kestrow::battle {

CombatSyncProxy::CombatSyncProxy(Services services) : m_services(std::move(services)) {
    KESTROW_PATCHABLE_CONSTRUCTOR(CombatSyncProxy, services);
}

void CombatSyncProxy::OnInit() {
    KESTROW_PATCHABLE(CombatSyncProxy, OnInit);
    Proxy::OnInit();
    using Row = HandlerRow<CombatSyncProxy>;
    static const Row kHandlers[] = {
        {protocol::ids::SCP_FireSync, &CombatSyncProxy::MakeAttackSync},
        {protocol::ids::SCP_ChangeWeapon, &CombatSyncProxy::MakeChangeWeapon},
        {protocol::ids::SCP_UseSlot, &CombatSyncProxy::MakeUseSlot},
        {protocol::ids::SCP_SkillSynchronization, &CombatSyncProxy::MakeSkillSynchronization},
        {protocol::ids::SCP_CancelSkill, &CombatSyncProxy::MakeCancleUseSkill},
        {protocol::ids::SCP_SkillContinuousEnd, &CombatSyncProxy::MakeSkillContinuousEnd},
        {protocol::ids::SCP_BuffRemove, &CombatSyncProxy::MakeBuffRemove},
    };
    RegisterHandlers(*this, kHandlers);
}

std::shared_ptr<net::IPacketOP> CombatSyncProxy::MakeAttackSync() {
    return std::make_shared<SC_AttackSync>(context());
}

std::shared_ptr<net::IPacketOP> CombatSyncProxy::MakeBuffRemove() {
    return std::make_shared<SC_BuffRemove>(context());
}

std::shared_ptr<net::IPacketOP> CombatSyncProxy::MakeChangeWeapon() {
    return std::make_shared<SC_ChangeWeapon>(context(), m_services.replay);
}

std::shared_ptr<net::IPacketOP> CombatSyncProxy::MakeUseSlot() {
    return std::make_shared<SC_UseSlot>(context(), m_services.replay);
}

std::shared_ptr<net::IPacketOP> CombatSyncProxy::MakeSkillSynchronization() {
    return std::make_shared<SC_SkillSynchronization>(context(), m_services.replay);
}

std::shared_ptr<net::IPacketOP> CombatSyncProxy::MakeCancleUseSkill() {
    return std::make_shared<SC_CancleUseSkill>(context(), m_services.replay);
}

std::shared_ptr<net::IPacketOP> CombatSyncProxy::MakeSkillContinuousEnd() {
    return std::make_shared<SC_SkillContinuousEnd>(context(), m_services.replay);
}

}  // namespace kestrow::battle
