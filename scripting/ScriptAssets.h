#pragma once
// Where scripts come from: the asset loader's interface, never a file path a script names.
// Until the bundle loader exists the content folder of the engine serves as the source.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrow::scripting {

// One loaded asset; `text` is set for text assets only.
struct ScriptAsset {
    std::string name;
    std::optional<std::string> text;
};

struct ScriptLoadResult {
    std::optional<ScriptAsset> asset;                   // the asset at the path, when there is one
    std::optional<std::vector<ScriptAsset>> allAssets;  // every asset of a set read from a bundle
    // Set when the path's bundle exists but the loader refused it (its signature or hash check
    // failed, or it could not be opened): nothing of it may run.
    std::optional<std::string> refused;
};

class IScriptAssetSource {
public:
    using Done = std::function<void(const ScriptLoadResult* result)>;
    virtual ~IScriptAssetSource() = default;

    // Loads the asset at a logical path (with `loadAll`, every asset of its set) and calls `done`
    // exactly once on the main thread, possibly later; a null result when the load failed.
    virtual void Load(std::string_view path, bool loadAll, Done done) = 0;
    // Drops what Load kept for the path (its assets, the set and its dependencies).
    virtual void Unload(std::string_view path) = 0;
};

// The content folder (engine::ContentAssets): a path names one text file. Completes at the task
// manager's next step, so a load is never finished inside the call that started it.
class ContentScriptAssetSource final : public IScriptAssetSource {
public:
    void Load(std::string_view path, bool loadAll, Done done) override;
    void Unload(std::string_view) override {}
};

}  // namespace kestrow::scripting
