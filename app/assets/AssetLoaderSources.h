#pragma once
// The asset loader seen through the interfaces of its older clients: the configuration tables
// (config::ITableAssetLoader) and the scripts (IScriptAssetSource). Both hold the loader weakly:
// once it is gone, loads complete as failed.

#include <memory>

#include "app/assets/ResourceManager.h"
#include "config/table/ITableAssetLoader.h"
#include "scripting/ScriptAssets.h"

namespace kestrow::app {

class LoaderTableSource final : public config::ITableAssetLoader {
public:
    explicit LoaderTableSource(std::weak_ptr<ResourceManager> loader) : m_loader(std::move(loader)) {}

    void LoadText(const std::string& path, std::function<void(std::optional<std::string>)> onLoaded) override;
    void LoadGroup(const std::vector<std::string>& paths,
                   std::function<void(std::vector<config::TableAsset>&)> onLoaded) override;
    std::optional<std::string> LoadTextSync(const std::string& path) override;
    std::optional<std::vector<std::uint8_t>> LoadBytesSync(const std::string& path) override;
    void Release(const std::string& path) override;

private:
    std::weak_ptr<ResourceManager> m_loader;
};

class LoaderScriptSource final : public scripting::IScriptAssetSource {
public:
    explicit LoaderScriptSource(std::weak_ptr<ResourceManager> loader) : m_loader(std::move(loader)) {}

    void Load(std::string_view path, bool loadAll, Done done) override;
    void Unload(std::string_view path) override;

private:
    std::weak_ptr<ResourceManager> m_loader;
};

}  // namespace kestrow::app
