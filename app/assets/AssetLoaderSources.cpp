/*
 * Forwards table and script requests to the resource manager and reshapes its results for the
 * clients. Each request locks the weak loader pointer first; with the loader gone, a load reports
 * failure at once and an unload does nothing. The pending callbacks hold copies of what they need
 * and no pointer to the source, so the source may be destroyed while a load is under way.
 */
#include "app/assets/AssetLoaderSources.h"

namespace kestrow::app {

namespace {

std::optional<std::string> Text(const AsyncResourcePtr& res) {
    if (auto text = res->text()) {
        return std::string(*text);
    }
    return std::nullopt;
}

}  // namespace

void LoaderTableSource::LoadText(const std::string& path,
                                 std::function<void(std::optional<std::string>)> onLoaded) {
    auto loader = m_loader.lock();
    if (!loader) {
        onLoaded(std::nullopt);
        return;
    }
    loader->GetResourceByPathAsync(
        path, [onLoaded = std::move(onLoaded)](const AsyncResourcePtr& res) { onLoaded(Text(res)); });
}

void LoaderTableSource::LoadGroup(const std::vector<std::string>& paths,
                                  std::function<void(std::vector<config::TableAsset>&)> onLoaded) {
    auto loader = m_loader.lock();
    if (!loader || paths.empty()) {
        std::vector<config::TableAsset> none;
        // Even a failed group answers with one entry per path, so the receiver can match results
        // to requests.
        for (const auto& path : paths) {
            none.push_back({path, std::nullopt});
        }
        onLoaded(none);
        return;
    }
    // `paths` is copied into the callback because the caller's vector may be gone when the load
    // ends. Results follow the order of `paths`, not of the map, and a file that failed keeps its
    // entry without bytes.
    loader->GetResourceByPathAsync(paths,
                                   [paths, onLoaded = std::move(onLoaded)](const GroupResourceMap& group) {
                                       std::vector<config::TableAsset> assets;
                                       assets.reserve(paths.size());
                                       for (const auto& path : paths) {
                                           auto it = group.find(path);
                                           config::TableAsset asset{path, std::nullopt};
                                           if (it != group.end() && it->second->loadedAsset) {
                                               asset.bytes = it->second->loadedAsset->bytes();
                                           }
                                           assets.push_back(std::move(asset));
                                       }
                                       // The receiver gets a local vector by reference: it may
                                       // move the contents out but must not keep the reference.
                                       onLoaded(assets);
                                   });
}

std::optional<std::string> LoaderTableSource::LoadTextSync(const std::string& path) {
    auto loader = m_loader.lock();
    auto asset = loader ? loader->GetResourceByPath(path) : nullptr;
    if (!asset) {
        return std::nullopt;
    }
    std::string_view text = asset->text();
    // A leading UTF-8 byte order mark is cut off so that it does not count as text; LoadBytesSync
    // leaves it in.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    return std::string(text);
}

std::optional<std::vector<std::uint8_t>> LoaderTableSource::LoadBytesSync(const std::string& path) {
    auto loader = m_loader.lock();
    auto asset = loader ? loader->GetResourceByPath(path) : nullptr;
    if (!asset) {
        return std::nullopt;
    }
    return asset->bytes();
}

void LoaderTableSource::Release(const std::string& path) {
    if (auto loader = m_loader.lock()) {
        loader->UnloadResouce(path, true, false, true);
    }
}

void LoaderScriptSource::Load(std::string_view path, bool loadAll, Done done) {
    auto loader = m_loader.lock();
    if (!loader) {
        done(nullptr);
        return;
    }
    loader->GetResourceByPathAsync(
        path,
        [done = std::move(done), path = std::string(path)](const AsyncResourcePtr& res) {
            // Tested before the asset, so that a bundle that was turned away is reported with a
            // reason and not as a missing asset, which is the null result below.
            if (res->isLoadAssetBundle && !res->ab) {
                scripting::ScriptLoadResult refused;
                refused.refused = "the bundle of " + path + " did not pass the asset loader's checks";
                // The result lives on this stack frame, so `done` must copy what it keeps.
                done(&refused);
                return;
            }
            if (!res->loadedAsset) {
                done(nullptr);
                return;
            }
            scripting::ScriptLoadResult result;
            result.asset = scripting::ScriptAsset{res->loadedAsset->name(), Text(res)};
            if (res->allLoadedAssets) {
                result.allAssets.emplace();
                for (const auto& asset : *res->allLoadedAssets) {
                    std::optional<std::string> text;
                    // Assets of other kinds are listed by name without text, so the list stays
                    // complete.
                    if (asset->isText() || asset->kind() == engine::AssetKind::Bytes) {
                        text = std::string(asset->text());
                    }
                    result.allAssets->push_back({asset->name(), std::move(text)});
                }
            }
            done(&result);
        },
        {}, loadAll);
}

void LoaderScriptSource::Unload(std::string_view path) {
    if (auto loader = m_loader.lock()) {
        loader->UnloadResouce(path, true, false, true);
    }
}

}  // namespace kestrow::app
