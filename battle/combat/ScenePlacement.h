#pragma once
// The previews and the throw line on a battle's world: the local player, the crosshair, the
// map's surface and the templates they read, handed to the local player's machines by the
// battle world.

#include <functional>
#include <memory>
#include <optional>

#include "battle/actions/IGrenadeTrackLine.h"
#include "battle/combat/AssistShadows.h"
#include "battle/combat/GrenadeTrackLine.h"
#include "battle/session/BattleAssets.h"

namespace kestrow::battle {

class BattleSceneProxy;

struct ScenePlacementLinks {
    // The world is read where it is when asked (it is made after the players' factory).
    std::function<BattleSceneProxy*()> world;
    std::shared_ptr<IBattleAssets> assets;
    std::shared_ptr<NavMeshHelper> navigation;
    std::function<std::optional<engine::Ray>()> crosshairRay;
    engine::Color friendRobotColor = engine::Color(0.0f, 0.6f, 1.0f, 1.0f);
};

std::shared_ptr<IAssistShadowMaker> MakeSceneAssistShadows(const ScenePlacementLinks& links);
std::shared_ptr<IGrenadeTrackLineMaker> MakeSceneGrenadeTrackLines(const ScenePlacementLinks& links);

// A new instance of the template at `path`, active, answered once; none when it failed.
void InstantiateBattleTemplate(IBattleAssets& assets, const std::string& path,
                               std::function<void(engine::GameObject*)> done);

}  // namespace kestrow::battle
