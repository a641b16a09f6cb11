#pragma once
// The local player's real machines as the battle world hands them to its local player: the
// action machine with its states, the sight machine with the battle camera, the guns' handling
// model, and the fire, fire-release and weapon-switch input handlers that drive them.

#include <functional>
#include <memory>

#include "battle/actions/PlayerActionMachine.h"
#include "battle/player/LocalPlayerServices.h"
#include "battle/session/BattleContext.h"
#include "framework/registry/Context.h"

namespace kestrow::battle {

class BattlePlayerProxy;

class LocalPlayerMachines final : public ILocalPlayerMachines {
public:
    struct Services {
        // The battle's registry: its event bus, world, proxies, aim and input queue.
        framework::Context client;
        std::weak_ptr<BattlePlayerProxy> senders;
        std::function<bool()> serverSync;
        // The battle's clock and end.
        BattleContextHandle battle;
        // The guns' horizontal kick, uniform in [min, max].
        std::function<float(float min, float max)> randomRange;
        // The handlers of the layers above (the skill buttons'), added after the weapon ones.
        std::function<void(MainPlayerInputHandlerController&)> addInputHandlers;
        // Who makes the placement guides of held skills.
        std::shared_ptr<IAssistShadowMaker> assistShadows;
    };

    explicit LocalPlayerMachines(Services services);

    std::unique_ptr<PlayerActionBehaviour> MakeActionBehaviour(engine::Transform& root) override;
    std::unique_ptr<PlayerSightBehaviour> MakeSightBehaviour(engine::Transform& root) override;
    std::unique_ptr<LocalWeapon> MakeWeapon() override;
    void AddInputHandlers(MainPlayerInputHandlerController& controller) override;

private:
    Services m_services;
};

}  // namespace kestrow::battle
