#pragma once
// The combat packets' desk: registers the operators of the server's confirmed shots (8), weapon
// changes (7), skill packets (124, 53, 86, 100) and buff removals (64) on the battle connection
// for the battle's life.

#include <memory>

#include "app/base/Proxy.h"
#include "scripting/PatchSlot.h"

namespace kestrow::battle {

class ReplayManager;

class CombatSyncProxy : public app::Proxy {
public:
    struct Services {
        // While it plays, the local player's weapon changes go to its replay copy.
        std::weak_ptr<ReplayManager> replay;
    };

    explicit CombatSyncProxy(Services services);

    void OnInit() override;
    KESTROW_BASE_CALL(app::Proxy, OnInit)

private:
    std::shared_ptr<net::IPacketOP> MakeAttackSync();
    std::shared_ptr<net::IPacketOP> MakeChangeWeapon();
    // The skill packets: slot uses, buffs, cancelled objects and continuous ends.
    std::shared_ptr<net::IPacketOP> MakeUseSlot();
    std::shared_ptr<net::IPacketOP> MakeSkillSynchronization();
    std::shared_ptr<net::IPacketOP> MakeCancleUseSkill();
    std::shared_ptr<net::IPacketOP> MakeSkillContinuousEnd();
    std::shared_ptr<net::IPacketOP> MakeBuffRemove();

    Services m_services;
};

}  // namespace kestrow::battle
