// The fight map as the loopback room reads it: the map's templates instantiated in an engine of the
// room's own, the walkable surface built over their colliders with the client's settings, the
// boxes that stand above the floor kept as cover and the spawn markers as each team's spawns.
#include <optional>
#include <string>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/templates/TemplateAsset.h"
#include "tests/peers/battle/BattleScript.h"

namespace kestrow::testing {

namespace {

// The map's templates, its id in TableMap, and what counts as cover: a box rising this far above
// the floor.
// The vault marks and the dressing are the client's alone: no collider of theirs stands in a way.
constexpr const char* kRoomMapTemplates[] = {"Scenes/Map_Yard/Ground", "Scenes/Map_Yard/Cover",
                                             "Scenes/Map_Yard/Spawns", "Scenes/Map_Yard/Ledges"};
constexpr std::int32_t kRoomMapId = 3;
constexpr float kCoverRise = 0.5f;

engine::GameObject* InstantiateRoomTemplate(engine::Engine& engine, const std::string& path) {
    const auto bytes = engine::ContentAssets::ReadBytes(path);
    if (!bytes) {
        return nullptr;
    }
    engine::GameObject& templ = engine::templates::ReadTemplateAsset(
        engine::Asset(path, engine::AssetKind::Template, *bytes), path, engine.templateTypes());
    engine::GameObject& made = engine::Object::Instantiate(templ);
    made.SetActive(true);
    return &made;
}

}  // namespace

std::optional<RoomMap> LoadRoomMap(const std::filesystem::path& content) {
    // The engine before this one is current again afterwards.
    std::optional<engine::Engine::CurrentScope> keep;
    if (engine::Engine* before = engine::Engine::TryCurrent()) {
        keep.emplace(*before);
    }
    RoomMap map;
    map.mapId = kRoomMapId;
    try {
        engine::EngineConfig config;
        config.contentFolder = content;
        config.createMainCamera = false;
        engine::Engine engine(config);
        for (const char* path : kRoomMapTemplates) {
            engine::GameObject* made = InstantiateRoomTemplate(engine, path);
            if (made == nullptr) {
                return std::nullopt;
            }
            for (const auto* box : made->GetComponentsInChildren<engine::physics::BoxCollider>()) {
                const engine::Vector3 centre = box->transform().position() + box->center;
                const engine::Vector3 half = box->size * 0.5f;
                if (centre.y + half.y < kCoverRise) {
                    continue;
                }
                map.cover.push_back({{centre.x - half.x, centre.y - half.y, centre.z - half.z},
                                     {centre.x + half.x, centre.y + half.y, centre.z + half.z}});
            }
            for (const auto* spot : made->GetComponentsInChildren<engine::Transform>()) {
                const std::string& name = spot->gameObject().name();
                const engine::Vector3 at = spot->position();
                if (name == "SpawnA") {
                    map.spawnsA.push_back({at.x, at.y, at.z});
                } else if (name == "SpawnB") {
                    map.spawnsB.push_back({at.x, at.y, at.z});
                }
            }
        }
        // The client's battle navigation settings (shell/BattleWorld.cpp).
        engine::navigation::NavMeshBuildSettings settings;
        settings.cellSize = 0.5f;
        settings.agentRadius = 0.3f;
        settings.agentHeight = 1.8f;
        settings.stepHeight = 0.4f;
        settings.maxSlope = 45.0f;
        settings.layerMask = 273;
        map.navigation = engine::navigation::NavMesh::Build(engine.physics(), settings);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (map.spawnsA.empty() || map.spawnsB.empty() || !map.navigation ||
        map.navigation->walkableCells() == 0) {
        return std::nullopt;
    }
    return map;
}

}  // namespace kestrow::testing
