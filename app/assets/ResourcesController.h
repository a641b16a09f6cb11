#pragma once
// The asset storage: decides per bundle which copy to use (packaged in the read-only folder,
// downloaded into the persistent folder, or on the asset server) from content hashes; opens
// bundles one at a time with their dependencies and counts references to them; downloads
// changed bundles and records what has been downloaded.
//
// Trust: the packaged copies are trusted as installed. The manifest is used only when its
// Ed25519 signature checks against the key the client is built with; every download is checked
// against the manifest (length and BLAKE2b-128 hash) before it is used or stored, and a stored
// copy is checked against a signed manifest again when it is opened (the downloaded list, plain
// JSON in the data folder, only says which copy is current); one that does not match is refused
// and the packaged copy used. Bundle names are relative names of a fixed character
// set (engine::IsSafeBundleName): nothing is ever written outside the persistent bundle folder.
//
// Main thread only. `UpdateLoader` is the per-frame worker (the loader component calls it).

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/assets/AssetBundleRecords.h"
#include "engine/AssetBundle.h"
#include "engine/Assets.h"
#include "engine/BundleManifest.h"
#include "engine/Component.h"
#include "engine/WebRequest.h"
#include "framework/util/DateTime.h"

namespace kestrow::app {

struct AssetStorageConfig {
    std::filesystem::path readOnlyFolder;    // the read-only bundle folder
    std::filesystem::path persistentFolder;  // the persistent bundle folder
    std::string platformName;                // names the manifest file and the remote root
    std::string abServer;                    // the server root; empty: no server
    std::string abVersion;
    engine::SigningPublicKey trustedKey{};
    std::uint64_t maxBundleBytes = 512ull << 20;
    double downloadTimeoutSeconds = 120.0;
};

enum class BundleSource { None, Persistent, ReadOnly, Server };

struct BundleLocation {
    BundleSource source = BundleSource::None;
    std::string path;  // a file path, or a URL for the server copy
};

// One opened (or failed) bundle of the registry.
struct AssetBundleRes {
    std::int32_t refCount = 1;
    std::shared_ptr<engine::AssetBundle> assetBundle;  // none when it failed to open or download
};

class ResourcesController {
public:
    using BundleCallback = std::function<void(const std::shared_ptr<engine::AssetBundle>&)>;

    ResourcesController(AssetStorageConfig config, engine::WebRequests& web,
                        const engine::ContentFolder& builtIn);
    ~ResourcesController();
    ResourcesController(const ResourcesController&) = delete;
    ResourcesController& operator=(const ResourcesController&) = delete;

    const AssetStorageConfig& config() const { return m_config; }
    engine::WebRequests& web() { return m_web; }

    // Decides the mode; `loadedAction` runs once a usable manifest is loaded (bundle mode) or none
    // exists (built-in mode). A manifest that is there but broken is an init error instead.
    void InitManifest(std::function<void()> loadedAction);
    bool IsInited() const { return m_isInited; }
    bool useStreamAsset() const { return m_useStreamAsset; }
    // Why start-up cannot go on (a broken manifest), or nothing.
    const std::optional<std::string>& initError() const { return m_initError; }

    bool HasAssetBundle(std::string_view fileName, bool checkLoaded) const;
    BundleLocation getInsideOrOutsidePathForDevices(std::string_view fileName, bool forDownload) const;
    // Opens a load key for the file and its dependencies; `callback` gets the file's bundle (or
    // none) once every file of the key is finished. An empty bundle path calls back at once.
    void loadResource(std::string_view bundlePath, std::string_view fileName, BundleCallback callback);
    std::shared_ptr<engine::AssetBundle> getAssetBundle(std::string_view fileName) const;
    // Synchronous open of a local copy with its dependencies (counted like a load request).
    std::shared_ptr<engine::AssetBundle> loadResouceSync(std::string_view url);

    bool IsInvalid(std::string_view fileName) const;
    void UpdateHash(std::string_view fileName);
    bool SaveHashFile();
    void SaveBuildTime();
    std::optional<std::vector<std::string>> GetAllUpdateAssetBundles() const;

    void unloadResource(std::string_view url, bool unloadAsset, bool forceUnloadAll, bool unloadDependenceAB);
    void unloadAll(const std::unordered_set<std::string>* ignoreFiles, bool unload);

    // Why the downloaded bytes cannot be used as the bundle, or nothing when they match the
    // manifest (for the manifest file: when its signature verifies).
    std::optional<std::string> VerifyDownload(std::string_view fileName,
                                              std::span<const std::uint8_t> bytes) const;
    // Stores verified bytes atomically in the persistent folder (refused names and failed writes
    // are reported and change nothing); `saveHash` records the manifest's hash and writes the list.
    bool SaveAssetBundle(std::string_view fileName, std::span<const std::uint8_t> bytes, bool saveHash);

    // The per-frame worker: init requests, then at most one bundle open or download at a time.
    void UpdateLoader();

    std::size_t isLoadingCount() const { return m_loadingResourcesDic.size(); }
    int RefCount(std::string_view fileName) const;
    bool InRegistry(std::string_view fileName) const {
        return m_assetBundleDic.contains(std::string(fileName));
    }
    const engine::BundleManifest* manifest() const { return m_manifest ? &*m_manifest : nullptr; }
    const AssetBundleFileList& downloadedManifest() const { return m_downloadedManifest; }
    const std::optional<AssetBundleFileList>& streamingManifest() const { return m_streamingManifest; }
    bool hasAbServer() const { return m_hasAbServer; }
    const std::string& abServerFullPath() const { return m_abServerFullPath; }
    framework::DateTime remoteAssetBundleTime() const { return m_remoteAssetBundleTime; }
    bool isPersistentUpdated() const { return m_isPersistentUpdated; }
    std::string manifestFileName() const { return m_config.platformName + ".bytes"; }
    std::filesystem::path downloadedListPath() const;
    // Joins a name to the persistent folder; empty for a name that is not a safe relative name.
    std::filesystem::path GetPersistPath(std::string_view fileName) const;

private:
    enum class InitStep { Idle, WaitTimestamp, WaitRemoteManifest, FallbackWait, Done };
    struct Task {
        std::string url;
        BundleLocation location;
        engine::WebRequestPtr request;
        bool openDue = false;  // a local open, done at the next step
    };

    void ContinueInit();
    void LoadLocalManifest();
    bool AcceptManifest(std::span<const std::uint8_t> bytes, std::string_view from, std::string& error);
    void AdoptManifest(engine::BundleManifest manifest, std::string_view from);
    void UseDownloadedBuild();
    // Why the bytes are not the bundle the manifest lists, or nothing when they are.
    static std::optional<std::string> MatchManifest(const engine::BundleManifest* manifest,
                                                    std::string_view fileName,
                                                    std::span<const std::uint8_t> bytes);
    void FinishInit(bool bundleMode);
    void AddUrl(int key, const std::string& url);
    void WalkDependencies(const std::string& fileName, int key, std::vector<std::string>& path,
                          std::unordered_set<std::string>& listed);
    bool StartUrl(const std::string& url);
    void FinishUrl(const std::string& url, std::shared_ptr<engine::AssetBundle> bundle);
    std::shared_ptr<engine::AssetBundle> OpenLocal(const std::string& url, const BundleLocation& location);
    void ReleaseDependencies(const std::string& fileName, bool unloadAsset, std::vector<std::string>& path);
    void Close(const std::string& fileName, bool unloadAsset);
    std::shared_ptr<engine::AssetBundle> OpenSync(const std::string& fileName,
                                                  std::vector<std::string>& path);

    AssetStorageConfig m_config;
    engine::WebRequests& m_web;
    const engine::ContentFolder& m_builtIn;

    std::optional<engine::BundleManifest> m_manifest;
    // The packaged manifest while a downloaded build's signed manifest is in force.
    std::optional<engine::BundleManifest> m_packagedManifest;
    std::vector<std::uint8_t> m_manifestBytes;  // the server's signed manifest, kept to store
    std::optional<AssetBundleFileList> m_streamingManifest;
    std::unordered_set<std::string> m_assetBundleManifestNames;
    AssetBundleFileList m_downloadedManifest;
    std::map<int, std::vector<std::string>> m_loadingResourcesDic;
    std::map<int, BundleCallback> m_loadingCallbackDic;
    std::unordered_map<std::string, AssetBundleRes> m_assetBundleDic;
    std::unordered_map<std::string, std::vector<int>> m_loadingKeyDict;
    int m_loadingKey = 0;
    bool m_hasAbServer = false;
    std::string m_abServerFullPath;
    framework::DateTime m_remoteAssetBundleTime;
    bool m_isPersistentUpdated = false;
    bool m_useStreamAsset = false;
    bool m_isInited = false;
    std::optional<std::string> m_initError;

    InitStep m_initStep = InitStep::Idle;
    int m_fallbackFrames = 0;
    engine::WebRequestPtr m_initRequest;
    std::function<void()> m_loadedAction;

    int m_isLoading = 0;
    std::deque<Task> m_currentTask;
};

// The loader component: runs the storage's worker once per frame on the entry object. It holds the
// storage weakly and does nothing once the storage is gone.
class LoadAssetBundle final : public engine::Component {
public:
    void SetController(std::weak_ptr<ResourcesController> controller) {
        m_controller = std::move(controller);
    }

protected:
    void Update() override {
        if (auto controller = m_controller.lock()) {
            controller->UpdateLoader();
        }
    }

private:
    std::weak_ptr<ResourcesController> m_controller;
};

}  // namespace kestrow::app
