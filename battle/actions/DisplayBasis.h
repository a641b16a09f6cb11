#pragma once
// What every part of one player's display object shares: the services it was made with, the
// player's root, its entity and the model's view. The display object owns it and hands it to each
// part when it is made; the parts outlive none of it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/actions/PlayerViewBase.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/PlayerDataLink.h"
#include "battle/player/PlayerSummoned.h"
#include "battle/session/AttachInfo.h"
#include "battle/session/BattleAssets.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/rendering/Material.h"
#include "framework/base/LifetimeToken.h"
#include "framework/registry/Context.h"

namespace kestrow::battle {

class IBattlePlayer;

// What every display object of one battle shares: the root the blob shadows hang under and the two
// look materials, loaded once. Owned by the maker of the battle's display objects.
struct PlayerDisplayShared {
    engine::Handle<engine::GameObject> shadowParent;
    std::shared_ptr<engine::rendering::Material> rebelMaterial;
    std::shared_ptr<engine::rendering::Material> invisibleMaterial;
    bool rebelRequested = false;
    bool invisibleRequested = false;
    // Waiters for a material still loading.
    std::vector<std::function<void()>> onMaterials;
};

// What a display object is handed when it is made.
struct PlayerDisplayServices {
    // The player's client: effects, quality, sounds, aim and the battle world are read through it.
    framework::Context client;
    // Loads the shadow, muzzle light, camera rig and the look materials' templates.
    std::shared_ptr<IBattleAssets> assets;
    std::shared_ptr<PlayerDisplayShared> shared;
    PlayerViewServices view;
    // The attach table's entry of an attach name (the battle world's table).
    std::function<std::optional<AttachInfo::Item>(const std::string& name)> attachPoint;
    // Whether the engine draws real-time shadows (else every player gets a blob shadow).
    std::function<bool()> realtimeShadows;
    // The local player's camera, for the aim direction, skinning distance and anchors.
    std::function<engine::Transform*()> mainCamera;
};

// Hit-box nodes go by their name: the entity's stand-ins, and the nodes an effect leaves on its layer.
bool IsBoxNode(const engine::GameObject& object);

struct DisplayBasis {
    DisplayBasis(PlayerDisplayServices services, engine::Transform& root, IBattlePlayer& entity);

    PlayerData* playerData() const;
    bool IsMain() const;
    int PlayerID() const;
    bool IsAlive() const;
    bool ReviveProtect() const;
    // The root's world position; zero once the root is gone.
    engine::Vector3 Position() const;
    float FrameTime() const;
    // The summoned object a skill makes, when it makes one.
    std::optional<SummonedRow> SkillSummoned(int skillID) const;

    PlayerDisplayServices services;
    engine::Handle<engine::Transform> player;
    IBattlePlayer* playerCtrl;
    // Empty while the hero model could not be had: every part then does nothing visible.
    std::unique_ptr<PlayerViewBase> view;
    PlayerViewType viewType = PlayerViewType::PVT_3P;
    // Expired when the display is destroyed: loads and effects answered later are dropped.
    framework::LifetimeToken lifetime;
};

}  // namespace kestrow::battle
