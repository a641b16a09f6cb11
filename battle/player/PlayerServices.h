#pragma once
// What every player entity of a battle is handed by the factory that makes it: the battle's clock,
// the players' data, the resource loader, the tables, the display maker and the world around it.
// The shell fills them in from its client; a test hands fakes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/IPlayerTables.h"
#include "battle/player/PlayerAsset.h"
#include "battle/player/PlayerBuffs.h"
#include "battle/player/PlayerFaces.h"
#include "battle/player/PlayerSummoned.h"
#include "battle/session/BattleContext.h"
#include "data/battle/PlayerDataFace.h"
#include "engine/Math.h"

namespace kestrow::battle {

class IBattlePlayer;

// Loads a group of paths; answers once, on the main thread, maybe in a later frame.
class IPlayerResourceLoader {
public:
    virtual ~IPlayerResourceLoader() = default;
    virtual void LoadGroup(std::vector<std::string> paths, std::function<void(PlayerResources)> done) = 0;
};

// The local player's count of players that show an outline (its outline renderer is on while
// the count is not 0).
struct OutlineCount {
    int highlightNum = 0;
};

// What every player entity of a battle is handed by the factory that makes it.
struct PlayerServices {
    // The battle's clock, its delays, its end and the replay's state.
    BattleContextHandle battle;
    // Every player's data; the entity holds its own player's while it lives.
    std::weak_ptr<data::IPlayerDataRegistry> playerData;
    std::shared_ptr<IPlayerResourceLoader> resources;
    std::shared_ptr<const IPlayerTables> tables;
    // The display object of a player whose resources arrived.
    std::function<std::unique_ptr<IPlayerDisplayObject>(IBattlePlayer&, const PlayerResources&)> makeDisplay;
    // A uniform draw from [min, max]; the player factory fills one in when none is given.
    std::function<float(float min, float max)> randomRange;
    // The other players, the local player's place and the shooters' queued fire; none alone.
    std::shared_ptr<const IPlayerWorld> world;
    // The main camera the player is seen through; none in a world without one.
    std::shared_ptr<const IPlayerCamera> camera;
    // Pooled effects, bullet trails and the sniper warning line; none: nothing shows.
    std::shared_ptr<const IPlayerEffects> effects;
    // How long a dead body stays in a running teaching battle, whole seconds.
    int tutorialBodyVanishTime = 0;
    bool enableShield = true;
    // How far along the hit normal a body hit's effect is placed off the body, metres.
    float hurtEffectOffset = 0;
    // The summoned objects' records, models and behaviours; none in a world without them.
    std::shared_ptr<ISummonedWorld> summoned;
    engine::Color highlightFriendColor;
    engine::Color highlightEnemyColor;
    std::shared_ptr<OutlineCount> outlineCount = std::make_shared<OutlineCount>();
    // The buff engine of each player; without one buffs are recorded and change nothing.
    PlayerBuffMaker makeBuffs;
};

}  // namespace kestrow::battle
