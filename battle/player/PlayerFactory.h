#pragma once
// Builds the battle's players for the world registry: the player template copied for each player,
// the player entity on it (the local player's controller for the main player, with its physics
// capsule copied from its own template), and the entity's creation run until its model is ready.

#include <memory>
#include <random>

#include "battle/player/LocalPlayerServices.h"
#include "battle/player/PlayerServices.h"
#include "battle/session/BattleAssets.h"
#include "battle/session/PlayerEntity.h"

namespace kestrow::battle {

class PlayerFactory final : public IPlayerFactory {
public:
    static constexpr const char* kTemplatePath = "Prefabs/Player/Player";
    static constexpr const char* kPhysicTemplatePath = "Prefabs/Player/PhysicPlayer";

    // Services without a `randomRange` get one drawing from a generator of this factory.
    PlayerFactory(std::shared_ptr<IBattleAssets> assets, std::shared_ptr<const PlayerServices> services,
                  std::shared_ptr<const LocalPlayerServices> local = nullptr);

    // `loaded` tells whether the player template arrived; the capsule's template is loaded beside it.
    void LoadTemplate(std::function<void(bool loaded)> loaded) override;
    void Build(const data::PlayerDataFace& data,
               std::function<void(engine::Handle<PlayerEntity>)> done) override;

private:
    // The capsule of the local player: its template's copy, or a default capsule without one.
    engine::GameObject& MakePhysicPlayer(int playerID);

    std::shared_ptr<IBattleAssets> m_assets;
    std::shared_ptr<const PlayerServices> m_services;
    std::shared_ptr<const LocalPlayerServices> m_local;
    engine::Handle<engine::GameObject> m_template;
    engine::Handle<engine::GameObject> m_physicTemplate;
};

}  // namespace kestrow::battle
