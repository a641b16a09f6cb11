#pragma once
// Builds the battle's players for the world registry: the player template copied for each player,
// the player entity on it, and the entity's creation run until its model is ready.

#include <memory>

#include "battle/player/PlayerCtrlBase.h"
#include "battle/session/BattleAssets.h"
#include "battle/session/PlayerEntity.h"

namespace kestrow::battle {

class PlayerFactory final : public IPlayerFactory {
public:
    static constexpr const char* kTemplatePath = "Prefabs/Player/Player";

    PlayerFactory(std::shared_ptr<IBattleAssets> assets, std::shared_ptr<const PlayerServices> services)
        : m_assets(std::move(assets)), m_services(std::move(services)) {}

    void LoadTemplate(std::function<void(bool loaded)> loaded) override;
    // The local player's entity is the base entity until its own controller exists; everyone
    // else gets a NetPlayerCtrl.
    void Build(const data::PlayerDataFace& data,
               std::function<void(engine::Handle<PlayerEntity>)> done) override;

private:
    std::shared_ptr<IBattleAssets> m_assets;
    std::shared_ptr<const PlayerServices> m_services;
    engine::Handle<engine::GameObject> m_template;
};

}  // namespace kestrow::battle
