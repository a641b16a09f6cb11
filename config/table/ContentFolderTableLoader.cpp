#include "config/table/ITableAssetLoader.h"

#include "engine/Assets.h"

namespace kestrow::config {

void ContentFolderTableLoader::LoadText(const std::string& path,
                                        std::function<void(std::optional<std::string>)> onLoaded) {
    onLoaded(LoadTextSync(path));
}

void ContentFolderTableLoader::LoadGroup(const std::vector<std::string>& paths,
                                         std::function<void(std::vector<TableAsset>&)> onLoaded) {
    std::vector<TableAsset> assets;
    assets.reserve(paths.size());
    for (const std::string& path : paths) {
        assets.push_back({path, LoadBytesSync(path)});
    }
    onLoaded(assets);
}

std::optional<std::string> ContentFolderTableLoader::LoadTextSync(const std::string& path) {
    return engine::ContentAssets::ReadText(path);
}

std::optional<std::vector<std::uint8_t>> ContentFolderTableLoader::LoadBytesSync(const std::string& path) {
    return engine::ContentAssets::ReadBytes(path);
}

}  // namespace kestrow::config
