#pragma once
// How the battle world loads its assets: the game's asset loader stands behind it (made by the
// battle loading state); tests give a double. Every answer comes once, on the main thread, and
// may come in a later frame.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace kestrow::battle {

class IBattleAssets {
public:
    using Templates = std::unordered_map<std::string, engine::Handle<engine::GameObject>>;

    virtual ~IBattleAssets() = default;
    // A text asset's text; nothing when it is missing.
    virtual void LoadText(std::string_view path,
                          std::function<void(std::optional<std::string_view>)> done) = 0;
    // Unloads the asset with its dependencies.
    virtual void Unload(std::string_view path) = 0;
    // An object template; an empty handle when it is missing. The loader keeps the template.
    virtual void LoadTemplate(std::string_view path,
                              std::function<void(engine::Handle<engine::GameObject>)> done) = 0;
    // Several at once: the paths that arrived, with their templates.
    virtual void LoadTemplates(const std::vector<std::string>& paths,
                               std::function<void(const Templates&)> done) = 0;
};

}  // namespace kestrow::battle
