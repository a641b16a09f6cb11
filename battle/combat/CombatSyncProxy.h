#pragma once
// The combat packets' desk: registers the operators of the server's confirmed shots (8) and
// weapon changes (7) and buff removals (64) on the battle connection for the battle's life.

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
    std::shared_ptr<net::IPacketOP> MakeBuffRemove();

    Services m_services;
};

}  // namespace kestrow::battle
