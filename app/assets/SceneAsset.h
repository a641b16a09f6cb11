#pragma once
// Scenes as content: a scene asset lists the root templates of one scene, by logical path. The
// loader reads it and its templates through the asset loader, makes the engine scene of that name
// from copies of them and loads it beside the scenes already open.
//
//   {"scene": 1, "roots": ["Scenes/Hall/HallBackground", ...]}

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/tasks/Routine.h"

namespace kestrow::engine::templates {
class TemplateTypes;
}

namespace kestrow::app {

class ResourceManager;

struct SceneAsset {
    // Roots in sibling order.
    std::vector<std::string> roots;
};

using SceneAssetReport = std::function<void(const std::string& problem)>;

// The scene a text describes; nothing, with one report, when it is not a scene asset. A scene has
// at most kMaxSceneRoots roots, each a non-empty path.
inline constexpr std::size_t kMaxSceneRoots = 256;
std::optional<SceneAsset> ReadSceneAsset(std::string_view text, const SceneAssetReport& report);

// The logical path of a scene's asset: "Scenes/<name>".
std::string SceneAssetPath(std::string_view name);

// Loads the scene `name` from its asset and ends once the engine has loaded it; a scene already
// loaded is left as it is. A missing or bad asset, or a root that cannot be read, is logged once
// and leaves that part out: the routine still ends.
framework::Routine LoadSceneAsset(std::weak_ptr<ResourceManager> loader, std::string name,
                                  const engine::templates::TemplateTypes& types);

}  // namespace kestrow::app
