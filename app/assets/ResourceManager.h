#pragma once
// The one place where the game asks for content (templates, texts, atlases, fonts, scripts,
// configuration tables). A caller names an asset by its logical path ("Preload/QualityConfig")
// and gets an AsyncResource back through a callback, always from `Update` (once per frame, main
// thread), never inside the request.
//
// Two back ends, chosen per request: a bundle of the asset storage (bundle mode, when the
// storage knows a bundle for the path) or the built-in content folder by the same logical path.
//
// Start-up: `Init` decides the mode and reads the preload rules (and, in bundle mode, the folder
// map) from "Preload/Preload". A missing or broken manifest or preload bundle never leaves
// start-up waiting: `initFailure` then says why and `IsInited` stays false.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/assets/AssetBundleRecords.h"
#include "app/assets/ResourcesController.h"
#include "engine/AssetBundle.h"
#include "engine/Assets.h"
#include "engine/Clock.h"
#include "framework/base/Callback.h"

namespace kestrow::app {

class AsyncResource {
public:
    bool isAssetBundleDone = true;
    float startTime = 0.0f;
    float endTime = 0.0f;
    std::string path;  // the bundle path the request resolved to
    bool isLoadAssetBundle = false;
    std::any param;
    engine::AssetPtr loadedAsset;
    std::optional<std::vector<engine::AssetPtr>> allLoadedAssets;
    std::shared_ptr<engine::AssetBundle> ab;

    // The built-in load of a request; at most one.
    struct BuiltInLoad {
        std::string path;
    };
    const std::optional<BuiltInLoad>& AsyncOp() const { return m_asyncOp; }
    // Throws std::logic_error("asyncOp Already Has A Value") when one is already set.
    void SetAsyncOp(BuiltInLoad op);

    // The asset's text (a UTF-8 byte-order mark dropped), or nothing without an asset.
    std::optional<std::string_view> text() const;

private:
    std::optional<BuiltInLoad> m_asyncOp;
    std::string m_assetName;
    bool m_loadAll = false;
    friend class ResourceManager;
};

using AsyncResourcePtr = std::shared_ptr<AsyncResource>;
using ResourceCallback = framework::Callback<const AsyncResourcePtr&>;
using GroupResourceMap = std::unordered_map<std::string, AsyncResourcePtr>;
using GroupCallback = framework::Callback<const GroupResourceMap&>;

class ResourceManager {
public:
    static constexpr std::string_view PRELOAD_PATH = "Preload";
    static constexpr std::string_view PRELOAD_BUNDLE_FILE = "Preload/Preload";
    static constexpr std::string_view PRELOAD_RULE_FILE = "PreloadRules";
    static constexpr std::string_view ASSET_BUNDLE_FOLDER_INFO_FILE = "AssetBundleFolderInfo";

    // `controller` null: built-in mode only (no storage).
    ResourceManager(std::shared_ptr<ResourcesController> controller, const engine::ContentFolder& builtIn,
                    std::shared_ptr<engine::IClock> clock);

    const std::shared_ptr<ResourcesController>& controller() const { return m_controller; }
    bool useStreamAsset() const { return m_controller && m_controller->useStreamAsset(); }

    void Init();
    bool IsInited() const;
    // Why start-up cannot go on, or nothing (also nothing while it is still under way).
    std::optional<std::string> initFailure() const;

    void GetResourceByPathAsync(std::string_view path, ResourceCallback callBack, std::any param = {},
                                bool loadAll = false);
    void GetResourceByPathAsync(const std::vector<std::string>& paths, GroupCallback callBack,
                                std::any param = {});
    void Update();
    bool IsLoading() const;

    float preloadProgress() const;
    void PreloadResources(EAssetBundlePreloadRule type);
    // Files and bytes of the running preload, for the progress line of the loading screen.
    int preloadCount() const { return m_preloadCount; }
    int curPreloaded() const { return m_curPreloaded; }
    std::uint64_t preloadedBytes() const { return m_preloadedBytes; }
    void RegisterPreloadHandler(const ResourceCallback& handler);
    void UnRegisterPreloadHandler(const ResourceCallback& handler);

    std::optional<std::vector<std::string>> GetUpdateResources() const;
    void UnloadResouce(std::string_view url, bool unloadAsset, bool forceUnloadAll, bool unloadDependenceAB);
    void UnloadAllResource(bool unload);
    void ReleaseMemory(bool unloadAllResources);

    // Synchronous loads (neither applies the folder map nor lower-cases the path).
    engine::AssetPtr GetResourceByPath(std::string_view path);

    std::vector<engine::AssetPtr> preventUnloadAssets;
    const AssetBundlePreloadFileList* preloadFileList() const {
        return m_preloadFileList ? &*m_preloadFileList : nullptr;
    }
    const AssetBundleFolderInfo* folderInfo() const { return m_folderInfo ? &*m_folderInfo : nullptr; }

private:
    struct SingleAsyncRes {
        ResourceCallback m_callBack;
        AsyncResourcePtr m_res;
    };
    struct GroupAsyncRes {
        GroupCallback m_callBack;
        GroupResourceMap m_res;
    };

    AsyncResourcePtr MakeRequest(std::string_view path, std::any param, bool loadAll);
    void StartBundleLoad(const AsyncResourcePtr& res);
    void CompleteBuiltIn(AsyncResource& res);
    bool IsUnfinished(const AsyncResource& res) const;
    void OnPreloadBundle(const AsyncResourcePtr& res);
    void OnPreloadedResource(const AsyncResourcePtr& res);
    float Now() const { return static_cast<float>(m_clock->Now()); }

    std::shared_ptr<ResourcesController> m_controller;
    const engine::ContentFolder& m_builtIn;
    std::shared_ptr<engine::IClock> m_clock;
    std::vector<GroupAsyncRes> m_asyncGroupLoadingRes;
    std::vector<SingleAsyncRes> m_asyncSingleLoadingRes;
    std::optional<AssetBundlePreloadFileList> m_preloadFileList;
    std::optional<AssetBundleFolderInfo> m_folderInfo;
    std::optional<std::string> m_preloadFailure;
    int m_preloadCount = 0;
    int m_curPreloaded = 0;
    std::uint64_t m_preloadedBytes = 0;
    std::vector<ResourceCallback> m_onResourcePreloaded;
    // Callbacks of a storage that outlive this loader see the token expired.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace kestrow::app
