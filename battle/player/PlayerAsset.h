#pragma once
// One loaded asset of a player's resource group: a template object or an animation clip. A path
// that failed to load maps to an empty asset; a path that was not asked for is absent.

#include <map>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/animation/Animator.h"

namespace kestrow::battle {

struct PlayerAsset {
    engine::Handle<engine::GameObject> prefab;
    std::shared_ptr<const engine::animation::AnimationClip> clip;
    bool empty() const { return !prefab && !clip; }
};
using PlayerResources = std::map<std::string, PlayerAsset>;

}  // namespace kestrow::battle
