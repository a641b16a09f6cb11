#pragma once
// The player and summoned-object entities as the world registry knows them, and the factory
// that builds the players: the player and summoned-object areas derive from these.

#include <functional>

#include "battle/session/BattleEntity.h"
#include "data/battle/PlayerDataFace.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace kestrow::battle {

class PlayerEntity : public BattleEntity {
public:
    virtual engine::Vector3 GetPosition() const { return transform().position(); }
    // Refreshes the entity from its battle data (a player already in the world joins again).
    virtual void InitData() {}
    virtual void FreezeMotion(bool /*isFreezed*/) {}
    // The reset of the half second after the battle's end: stopped, at its place, values 0.
    virtual void ResetForBattleEnd() {}
    // A remote player's interpolated move, once per rendered frame.
    virtual void UpdateNetMove(float /*deltaTime*/) {}
    // A remote player dead in the replayed seconds is shown alive again when the replay starts.
    virtual void ShowAliveForReplay() {}

    data::PlayerDataFace* playerData() const { return dynamic_cast<data::PlayerDataFace*>(data.get()); }
};

class SummonedEntity : public BattleEntity {};

// Builds the player entities. Both steps answer once, on the main thread; an answer may come in
// a later frame.
class IPlayerFactory {
public:
    virtual ~IPlayerFactory() = default;
    // Loads the player template; `loaded` gets whether it arrived.
    virtual void LoadTemplate(std::function<void(bool loaded)> loaded) = 0;
    // Builds the player of `data` (the local player when its data says so) and hands it over
    // when its model is ready.
    virtual void Build(const data::PlayerDataFace& data,
                       std::function<void(engine::Handle<PlayerEntity>)> done) = 0;
};

}  // namespace kestrow::battle
