/*
 * Finds, downloads, checks, opens and counts asset bundles. InitManifest starts a small state
 * machine that UpdateLoader advances until a manifest from the server or the package is adopted,
 * or built-in mode is chosen. After that, loadResource files a key with the list of files it
 * needs, dependencies first, and UpdateLoader works through those lists one file at a time.
 * FinishUrl gives each waiting key its reference and runs the key's callback after its last file.
 * The asynchronous loads, the synchronous open and the unloading share one table of open bundles
 * and their reference counts.
 */
#include "app/assets/ResourcesController.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/AsciiText.h"
#include "engine/AtomicFile.h"
#include "engine/FileBytes.h"
#include "engine/Log.h"

namespace kestrow::app {

namespace {

constexpr std::string_view kBundleExt = ".bytes";
constexpr std::string_view kTimestampFile = "timestamp_1";
constexpr std::string_view kStreamingManifest = "StreamingFileList";

std::string JoinUrl(std::string_view root, std::string_view name) {
    std::string url(root);
    // One slash is put between the parts: "root" and "a\b" give "root/a/b". An empty name just
    // adds the closing slash, while an empty root adds none.
    if (!url.empty() && url.back() != '/') {
        url += '/';
    }
    url += name;
    std::replace(url.begin(), url.end(), '\\', '/');
    return url;
}

}  // namespace

ResourcesController::ResourcesController(AssetStorageConfig config, engine::WebRequests& web,
                                         const engine::ContentFolder& builtIn)
    : m_config(std::move(config)), m_web(web), m_builtIn(builtIn) {}

ResourcesController::~ResourcesController() = default;

std::filesystem::path ResourcesController::GetPersistPath(std::string_view fileName) const {
    // The manifest's own name skips the bundle name check. Any other name that fails it gives an
    // empty path, which SaveAssetBundle takes as a refusal.
    if (fileName != manifestFileName() && !engine::IsSafeBundleName(fileName)) {
        return {};
    }
    return m_config.persistentFolder / std::filesystem::path(std::string(fileName));
}

std::filesystem::path ResourcesController::downloadedListPath() const {
    return m_config.persistentFolder / (m_config.platformName + ".bytes_downloaded");
}

// --- start-up ---

void ResourcesController::InitManifest(std::function<void()> loadedAction) {
    // Everything from an earlier run is dropped first, so this can be called again. Without a
    // server the whole start-up runs inside this call, including the loaded action; otherwise
    // UpdateLoader carries it on.
    m_manifest.reset();
    m_packagedManifest.reset();
    m_assetBundleManifestNames.clear();
    m_initError.reset();
    m_isInited = false;
    m_loadedAction = std::move(loadedAction);
    m_hasAbServer = !m_config.abServer.empty();
    // Server, platform and version are joined in that order, and the empty last part adds the
    // closing slash.
    m_abServerFullPath =
        JoinUrl(JoinUrl(JoinUrl(m_config.abServer, m_config.platformName), m_config.abVersion), "");
    if (!m_hasAbServer) {
        ContinueInit();
        return;
    }
    m_initRequest =
        m_web.Get(JoinUrl(m_abServerFullPath, kTimestampFile), {.timeoutSeconds = 30.0, .maxBytes = 256});
    m_initStep = InitStep::WaitTimestamp;
}

void ResourcesController::ContinueInit() {
    // The downloaded list: unreadable or absent means nothing counts as downloaded.
    m_downloadedManifest = {};
    const auto listFile = downloadedListPath();
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link counts as present and is
    // handled as unreadable instead of being passed over as absent.
    if (std::filesystem::exists(std::filesystem::symlink_status(listFile, ec))) {
        std::string error;
        if (auto bytes = engine::ReadFileBytes(listFile, &error)) {
            const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
            if (auto list = AssetBundleFileList::FromJson(text, &error)) {
                m_downloadedManifest = std::move(*list);
            } else {
                engine::LogWarning(
                    fmt::format("Bundles: the downloaded list {} is unreadable ({}); starting empty",
                                listFile.string(), error));
            }
        } else {
            engine::LogWarning(
                fmt::format("Bundles: the downloaded list {} is unreadable ({}); starting empty",
                            listFile.string(), error));
            // A folder or a FIFO in its place would refuse every later write of the list.
            if (const auto aside = engine::KeepAside(listFile, &error)) {
                engine::LogWarning(
                    fmt::format("Bundles: {} is kept as {}", listFile.string(), aside->string()));
            } else {
                engine::LogError(fmt::format("Bundles: {}", error));
            }
        }
    }
    m_streamingManifest.reset();
    if (auto text = m_builtIn.ReadText(kStreamingManifest)) {
        std::string error;
        if (auto list = AssetBundleFileList::FromJson(*text, &error)) {
            list->Init();
            m_streamingManifest = std::move(*list);
        } else {
            engine::LogError(fmt::format("Bundles: the packaged list is unreadable: {}", error));
        }
    }
    // Only a strictly newer package switches the server off; with equal times the server stays in
    // use.
    if (m_hasAbServer && m_streamingManifest && m_streamingManifest->buildTime > m_remoteAssetBundleTime) {
        engine::LogInfo("Bundles: the packaged content is newer than the server's; the server is not used");
        m_hasAbServer = false;
    }
    m_downloadedManifest.Init();
    // True when the stored copies belong to a later build than the package: package time 10 and
    // downloaded time 12 give true, 12 and 12 give false. Without a packaged list it is false.
    // LoadLocalManifest then looks for that build's manifest.
    m_isPersistentUpdated =
        m_streamingManifest && m_streamingManifest->buildTime < m_downloadedManifest.buildTime;

    if (m_hasAbServer) {
        m_initRequest = m_web.Get(JoinUrl(m_abServerFullPath, manifestFileName()),
                                  {.timeoutSeconds = m_config.downloadTimeoutSeconds, .maxBytes = 64u << 20});
        m_initStep = InitStep::WaitRemoteManifest;
    } else {
        LoadLocalManifest();
    }
}

void ResourcesController::LoadLocalManifest() {
    const auto file = m_config.readOnlyFolder / manifestFileName();
    std::error_code ec;
    // No manifest file is a normal case: start-up finishes in built-in mode and the loaded action
    // runs.
    if (!std::filesystem::exists(file, ec)) {
        engine::LogInfo("Bundles: no manifest; assets come from the built-in content");
        FinishInit(false);
        return;
    }
    std::string error;
    auto bytes = engine::ReadFileBytes(file, &error);
    if (!bytes || !AcceptManifest(*bytes, file.string(), error)) {
        m_initError = fmt::format("Bundles: manifest {} refused: {}", file.string(), error);
        engine::LogError(*m_initError);
        // Ends without FinishInit: IsInited stays false and the loaded action never runs. The
        // owner learns of it through the stored error.
        m_initStep = InitStep::Done;
        return;
    }
    // Only after the packaged manifest has been accepted, because UseDownloadedBuild compares
    // build times with it.
    if (m_isPersistentUpdated) {
        UseDownloadedBuild();
    }
    FinishInit(true);
}

void ResourcesController::UseDownloadedBuild() {
    // The downloaded list only says the stored copies are current; what they must be comes from
    // a signed manifest of that later build, stored beside them.
    const auto file = GetPersistPath(manifestFileName());
    std::string error;
    std::optional<engine::BundleManifest> stored;
    if (auto bytes = engine::ReadFileBytes(file, &error)) {
        stored = engine::BundleManifest::Read(*bytes, m_config.trustedKey, &error);
    }
    // The stored manifest must be strictly later. With the package at build time 10, a stored 12
    // is taken, while 10 or 9 is turned down and the packaged manifest stays in force.
    if (stored && stored->buildTime() <= m_manifest->buildTime()) {
        error = "not later than the packaged build";
        stored.reset();
    }
    if (!stored) {
        engine::LogError(fmt::format(
            "Bundles: the downloaded build has no signed manifest of its own ({}); stored copies must match "
            "the packaged manifest",
            error));
        return;
    }
    // Moved aside before AdoptManifest overwrites m_manifest. OpenLocal still needs it to check
    // packaged copies, and stored copies that did not change between the builds.
    m_packagedManifest = std::move(m_manifest);
    AdoptManifest(std::move(*stored), file.string());
}

bool ResourcesController::AcceptManifest(std::span<const std::uint8_t> bytes, std::string_view from,
                                         std::string& error) {
    auto manifest = engine::BundleManifest::Read(bytes, m_config.trustedKey, &error);
    // After a refusal the current manifest and name set stay as they were, and error tells why.
    if (!manifest) {
        return false;
    }
    AdoptManifest(std::move(*manifest), from);
    return true;
}

void ResourcesController::AdoptManifest(engine::BundleManifest manifest, std::string_view from) {
    engine::LogInfo(fmt::format("Bundles: manifest signature verified ({}, {} bundles)", from,
                                manifest.entries().size()));
    // A cycle is only reported. The dependency walks skip any name already on their current path,
    // so they still come to an end.
    for (const auto& name : manifest.FindCycles()) {
        engine::LogWarning(
            fmt::format("Bundles: bundle {} depends on itself through its dependencies", name));
    }
    m_manifest = std::move(manifest);
    // The name set mirrors the manifest's entries and must be rebuilt with it, since
    // HasAssetBundle answers from the set.
    m_assetBundleManifestNames.clear();
    for (const auto& entry : m_manifest->entries()) {
        m_assetBundleManifestNames.insert(entry.name);
    }
}

void ResourcesController::FinishInit(bool bundleMode) {
    m_initStep = InitStep::Done;
    m_useStreamAsset = bundleMode;
    m_isInited = true;
    // Runs last, because the action may ask at once for the mode and for bundles. The exchange
    // lets it run only once for each InitManifest.
    if (auto action = std::exchange(m_loadedAction, nullptr)) {
        action();
    }
}

// --- queries ---

bool ResourcesController::HasAssetBundle(std::string_view fileName, bool checkLoaded) const {
    const std::string name(fileName);
    // An entry counts even when its bundle failed to open: failed loads are recorded with a null
    // bundle.
    if (checkLoaded && m_assetBundleDic.contains(name)) {
        return true;
    }
    // The manifest file is known even before any manifest is loaded, so its location can be asked
    // for.
    if (name == manifestFileName()) {
        return true;
    }
    return m_manifest && m_assetBundleManifestNames.contains(name);
}

BundleLocation ResourcesController::getInsideOrOutsidePathForDevices(std::string_view fileName, bool) const {
    if (!HasAssetBundle(fileName, false)) {
        return {};
    }
    const std::string name(fileName);
    const auto persistent = [&] {
        return BundleLocation{BundleSource::Persistent, GetPersistPath(name).string()};
    };
    const auto readOnly = [&] {
        return BundleLocation{BundleSource::ReadOnly, (m_config.readOnlyFolder / name).string()};
    };
    const auto server = [&] {
        return BundleLocation{BundleSource::Server, JoinUrl(m_abServerFullPath, name)};
    };

    Hash128 remote;
    Hash128 local;
    // The one current manifest speaks for the server while a server is used, and for the package
    // otherwise. With a server, the local hash comes from the packaged list alone.
    if (m_manifest && m_hasAbServer) {
        remote = m_manifest->GetAssetBundleHash(name);
    }
    if (m_manifest && !m_hasAbServer) {
        local = m_manifest->GetAssetBundleHash(name);
    }
    if (local.IsZero() && m_streamingManifest) {
        local = m_streamingManifest->GetFileHash(name);
    }
    const Hash128 downloaded = m_downloadedManifest.GetFileHash(name);

    if (m_hasAbServer && !remote.IsZero()) {
        // The server's hash decides, and the nearest copy that has it wins. If the server lists A,
        // a stored A is used; with stored B and packaged A the packaged copy is used; if neither
        // is A, the file is downloaded.
        if (remote == downloaded) {
            return persistent();
        }
        if (remote == local) {
            return readOnly();
        }
        return server();
    }
    if (!local.IsZero()) {
        // Without a server, a later downloaded build sends every file to the stored copy, even
        // when the hashes differ. OpenLocal checks that copy and falls back to the packaged one.
        return local == downloaded || m_isPersistentUpdated ? persistent() : readOnly();
    }
    // Reached when no list gives a hash for the name; only the manifest file still has a place to
    // come from.
    if (name == manifestFileName()) {
        return m_hasAbServer ? server() : readOnly();
    }
    engine::LogError("Don't has AB Server or Streaming Assets");
    return {BundleSource::None, name};
}

std::shared_ptr<engine::AssetBundle> ResourcesController::getAssetBundle(std::string_view fileName) const {
    auto it = m_assetBundleDic.find(std::string(fileName));
    // Null means either an unknown name or a load that failed; RefCount tells them apart, being 0
    // only for an unknown name.
    return it == m_assetBundleDic.end() ? nullptr : it->second.assetBundle;
}

int ResourcesController::RefCount(std::string_view fileName) const {
    auto it = m_assetBundleDic.find(std::string(fileName));
    return it == m_assetBundleDic.end() ? 0 : it->second.refCount;
}

std::optional<std::vector<std::string>> ResourcesController::GetAllUpdateAssetBundles() const {
    if (!m_manifest) {
        return std::nullopt;
    }
    return m_manifest->GetAllAssetBundles();
}

// --- hash records ---

bool ResourcesController::IsInvalid(std::string_view fileName) const {
    return m_manifest && m_downloadedManifest.IsInvalid(fileName, m_manifest->GetAssetBundleHash(fileName));
}

void ResourcesController::UpdateHash(std::string_view fileName) {
    if (m_manifest) {
        // Records the hash from the manifest, not one computed from the stored bytes, so the bytes
        // must have been checked before. UpdateLoader does this with VerifyDownload.
        m_downloadedManifest.AddFileHash(fileName, m_manifest->GetAssetBundleHash(fileName));
    }
}

bool ResourcesController::SaveHashFile() {
    std::string error;
    if (!engine::WriteFileAtomically(downloadedListPath(), m_downloadedManifest.ToJson(), &error)) {
        engine::LogError(fmt::format("Bundles: cannot write the downloaded list: {}", error));
        return false;
    }
    return true;
}

void ResourcesController::SaveBuildTime() {
    if (m_hasAbServer && m_manifest) {
        // Raises the list's build time to the server's, so that a later start can see the stored
        // copies as newer than the package.
        m_downloadedManifest.buildTime = m_remoteAssetBundleTime;
        SaveHashFile();
        // The signed manifest of the downloaded build goes beside its copies: a later run checks
        // them against it, never against the list.
        if (!m_manifestBytes.empty()) {
            // The bytes are present only if the manifest came from the server in this run. The
            // manifest file is stored without an entry in the downloaded list.
            SaveAssetBundle(manifestFileName(), m_manifestBytes, false);
        }
    }
}

std::optional<std::string> ResourcesController::VerifyDownload(std::string_view fileName,
                                                               std::span<const std::uint8_t> bytes) const {
    // Returns the reason for a refusal, or nothing when the bytes are accepted. The manifest is
    // judged by its signature, any other file by its length and hash in the current manifest.
    if (bytes.empty()) {
        return "empty download";
    }
    if (fileName == manifestFileName()) {
        std::string error;
        if (!engine::BundleManifest::Read(bytes, m_config.trustedKey, &error)) {
            return error;
        }
        return std::nullopt;
    }
    return MatchManifest(m_manifest ? &*m_manifest : nullptr, fileName, bytes);
}

std::optional<std::string> ResourcesController::MatchManifest(const engine::BundleManifest* manifest,
                                                              std::string_view fileName,
                                                              std::span<const std::uint8_t> bytes) {
    // A null manifest refuses every file, just like a name that is not listed.
    const auto* entry = manifest ? manifest->Find(fileName) : nullptr;
    if (entry == nullptr) {
        return "not in the manifest";
    }
    // The length is compared first, which spares the hashing: 90 bytes for an entry of 100 are
    // refused here.
    if (bytes.size() != entry->length) {
        return fmt::format("{} bytes where the manifest says {}", bytes.size(), entry->length);
    }
    if (engine::Hash128::Of(bytes) != entry->hash) {
        return "content hash differs from the manifest";
    }
    return std::nullopt;
}

bool ResourcesController::SaveAssetBundle(std::string_view fileName, std::span<const std::uint8_t> bytes,
                                          bool saveHash) {
    const auto file = GetPersistPath(fileName);
    if (file.empty()) {
        engine::LogError(fmt::format("Bundles: refused to store \"{}\": not a safe bundle name", fileName));
        return false;
    }
    std::string error;
    if (!engine::WriteFileAtomically(file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()},
                                     &error)) {
        engine::LogError(fmt::format("Bundles: cannot store {}: {}", fileName, error));
        return false;
    }
    // The hash goes into the list only after the file is written. The other way round, a failed
    // write would leave the list claiming a copy that is not there.
    if (saveHash) {
        UpdateHash(fileName);
        SaveHashFile();
    }
    return true;
}

// --- load keys ---

void ResourcesController::loadResource(std::string_view bundlePath, std::string_view fileName,
                                       BundleCallback callback) {
    if (bundlePath.empty()) {
        if (callback) {
            callback(nullptr);
        }
        return;
    }
    // Each call gets its own key, even for the same file, and therefore its own callback and its
    // own reference on each file.
    const int key = ++m_loadingKey;
    m_loadingResourcesDic[key];
    m_loadingCallbackDic[key] = std::move(callback);
    const std::string file(fileName);
    if (m_manifest) {
        std::vector<std::string> path{file};
        std::unordered_set<std::string> listed;
        WalkDependencies(file, key, path, listed);
    }
    // Added after its dependencies, because the worker takes files from the front of the list. If
    // A needs B and C, and B needs C, the list becomes C, B, A.
    AddUrl(key, file);
}

void ResourcesController::WalkDependencies(const std::string& fileName, int key,
                                           std::vector<std::string>& path,
                                           std::unordered_set<std::string>& listed) {
    for (const auto& dep : m_manifest->GetDirectDependencies(fileName)) {
        // Two guards: path holds the names from the requested file down to this one and breaks
        // cycles, while listed skips dependencies that another branch has already added.
        if (std::find(path.begin(), path.end(), dep) != path.end() || listed.contains(dep)) {
            continue;
        }
        path.push_back(dep);
        WalkDependencies(dep, key, path, listed);
        path.pop_back();
        listed.insert(dep);
        AddUrl(key, dep);
    }
}

void ResourcesController::AddUrl(int key, const std::string& url) {
    // Two tables are kept in step: the files a key still needs, and the keys waiting for a file.
    // Keys that want the same file share one load, and repeats are dropped in both tables.
    auto& urls = m_loadingResourcesDic[key];
    if (std::find(urls.begin(), urls.end(), url) == urls.end()) {
        urls.push_back(url);
    }
    auto& keys = m_loadingKeyDict[url];
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        keys.push_back(key);
    }
}

// --- the worker ---

void ResourcesController::UpdateLoader() {
    // Every call does up to three things in order: advance start-up, finish the running task if it
    // is ready, then start new files. Loading therefore moves only as often as this is called.
    switch (m_initStep) {
        case InitStep::WaitTimestamp:
            if (m_initRequest->isDone()) {
                auto request = std::exchange(m_initRequest, nullptr);
                const std::string text(request->text());
                // A missing timestamp switches the server off without a message, an unreadable one
                // also logs an error. In both cases start-up goes on with the package.
                if (request->isError() || text.empty()) {
                    m_hasAbServer = false;
                } else if (auto time = ParseTimestamp(text)) {
                    m_remoteAssetBundleTime = FileTimeToDateTime(*time);
                } else {
                    m_hasAbServer = false;
                    engine::LogError(fmt::format("TimeStamp Error: {}", text));
                }
                ContinueInit();
            }
            break;
        case InitStep::WaitRemoteManifest:
            if (m_initRequest->isDone()) {
                auto request = std::exchange(m_initRequest, nullptr);
                std::string error = request->error();
                if (!request->isError() && AcceptManifest(request->bytes(), request->url(), error)) {
                    // The raw bytes are kept because SaveBuildTime later stores the manifest
                    // exactly as it was received.
                    m_manifestBytes.assign(request->bytes().begin(), request->bytes().end());
                    FinishInit(true);
                } else {
                    engine::LogWarning(fmt::format(
                        "Bundles: no usable manifest from the server ({}); using the packaged one", error));
                    m_hasAbServer = false;
                    // The next two calls count this down to 1 and then 0, so the packaged manifest
                    // is loaded in the second one.
                    m_fallbackFrames = 2;
                    m_initStep = InitStep::FallbackWait;
                }
            }
            break;
        case InitStep::FallbackWait:
            if (--m_fallbackFrames <= 0) {
                LoadLocalManifest();
            }
            break;
        default:
            break;
    }

    if (!m_currentTask.empty()) {
        Task& head = m_currentTask.front();
        // A local file is opened on a later call than the one that queued it, so its callback does
        // not come from the call that started it.
        if (head.openDue) {
            auto bundle = OpenLocal(head.url, head.location);
            // The name is copied because head dies with pop_front. The queue and the count are
            // settled before FinishUrl, whose callbacks may ask for more files.
            const std::string url = head.url;
            m_currentTask.pop_front();
            m_isLoading = std::max(0, m_isLoading - 1);
            FinishUrl(url, std::move(bundle));
        } else if (head.request && head.request->isDone()) {
            auto request = std::move(head.request);
            const std::string url = head.url;
            m_currentTask.pop_front();
            m_isLoading = std::max(0, m_isLoading - 1);
            std::shared_ptr<engine::AssetBundle> bundle;
            // Each failure below leaves bundle null but still reaches FinishUrl, so the waiting
            // keys get an answer instead of waiting forever.
            if (request->isError()) {
                engine::LogError(fmt::format("Bundles: download of {} failed: {}", url, request->error()));
            } else if (auto refused = VerifyDownload(url, request->bytes())) {
                engine::LogError(fmt::format("Bundles: download of {} refused: {}", url, *refused));
            } else {
                // A failed write is logged and goes no further: the bundle is opened from the
                // bytes in memory either way.
                SaveAssetBundle(url, request->bytes(), url != manifestFileName());
                std::string error;
                bundle = engine::AssetBundle::LoadFromMemory(request->bytes(), &error);
                if (!bundle) {
                    engine::LogError(fmt::format("Bundles: {} cannot be opened: {}", url, error));
                } else {
                    bundle->SetName(url);
                }
            }
            FinishUrl(url, std::move(bundle));
        }
    }

    // One file loads at a time. Files that finish at once are worked off in this same loop, and
    // the first one that needs a task ends it.
    while (m_isLoading < 1) {
        auto it = std::find_if(m_loadingResourcesDic.begin(), m_loadingResourcesDic.end(),
                               [](const auto& entry) { return !entry.second.empty(); });
        if (it == m_loadingResourcesDic.end()) {
            break;
        }
        // A copy: finishing the url at once may drop the key's list.
        const std::string url = it->second.front();
        if (!StartUrl(url)) {
            break;  // a load is running now
        }
    }
}

// True when the url finished at once (the loop may go on).
bool ResourcesController::StartUrl(const std::string& url) {
    ++m_isLoading;
    const BundleLocation location = getInsideOrOutsidePathForDevices(url, false);
    // A file that is already open, or that has no location, needs no task. FinishUrl then adds
    // references to the open entry and ignores the null, or records a null bundle for the file
    // without a location.
    if (location.source != BundleSource::None && !m_assetBundleDic.contains(url)) {
        Task task{url, location, nullptr, false};
        if (location.source == BundleSource::Server) {
            const auto* entry = m_manifest ? m_manifest->Find(url) : nullptr;
            task.request =
                m_web.Get(location.path, {.timeoutSeconds = m_config.downloadTimeoutSeconds,
                                          .maxBytes = entry ? entry->length : m_config.maxBundleBytes});
        } else {
            task.openDue = true;
        }
        m_currentTask.push_back(std::move(task));
        return false;
    }
    m_isLoading = std::max(0, m_isLoading - 1);
    FinishUrl(url, nullptr);
    return true;
}

std::shared_ptr<engine::AssetBundle> ResourcesController::OpenLocal(const std::string& url,
                                                                    const BundleLocation& location) {
    std::string error;
    auto bytes = engine::ReadFileBytes(location.path, &error);
    // The package has a manifest of its own only after a later downloaded build was adopted;
    // otherwise the current manifest covers both.
    const engine::BundleManifest* packagedManifest = m_packagedManifest ? &*m_packagedManifest : manifest();
    if (location.source == BundleSource::Persistent) {
        // A stored copy is used only as a signed manifest lists it (the downloaded build's, or the
        // packaged one's); whatever stands in the data folder beside it decides nothing.
        std::optional<std::string> refused = bytes ? MatchManifest(manifest(), url, *bytes) : error;
        // The downloaded build's manifest may list another version of the file. A stored copy that
        // matches the packaged manifest is accepted as well.
        if (refused && bytes && m_packagedManifest && !MatchManifest(&*m_packagedManifest, url, *bytes)) {
            refused.reset();
        }
        if (refused) {
            engine::LogError(
                fmt::format("Bundles: the stored copy {} is refused ({}); the packaged copy is used",
                            location.path, *refused));
            const auto packaged = (m_config.readOnlyFolder / url).string();
            // Goes at most one level deep, since the read-only case never calls OpenLocal again.
            return OpenLocal(url, {BundleSource::ReadOnly, packaged});
        }
    } else if (!bytes) {
        engine::LogError(fmt::format("Bundles: cannot read {} ({})", url, error));
        return nullptr;
    } else if (const auto* entry = packagedManifest ? packagedManifest->Find(url) : nullptr;
               location.source == BundleSource::ReadOnly && entry != nullptr) {
        // The packaged copy must be what the signed manifest lists, like any download.
        if (auto mismatch = MatchManifest(packagedManifest, url, *bytes)) {
            engine::LogError(fmt::format("Bundles: the packaged copy of {} does not match the manifest: {}",
                                         url, *mismatch));
            return nullptr;
        }
    }
    auto bundle = engine::AssetBundle::LoadFromMemory(std::move(*bytes), &error);
    if (!bundle) {
        engine::LogError(fmt::format("Bundles: {} cannot be opened: {}", url, error));
        return nullptr;
    }
    bundle->SetName(url);
    return bundle;
}

void ResourcesController::FinishUrl(const std::string& url, std::shared_ptr<engine::AssetBundle> bundle) {
    auto waiting = m_loadingKeyDict.find(url);
    if (waiting == m_loadingKeyDict.end()) {
        return;
    }
    // The waiting list is taken out before any callback runs, so a callback that asks for this
    // file again starts a fresh list instead of changing the one being walked.
    const std::vector<int> keys = std::move(waiting->second);
    m_loadingKeyDict.erase(waiting);
    for (int key : keys) {
        // Looked up anew for each key, because a callback may have closed the entry. Three keys
        // waiting for a new file leave a count of 3. A null bundle is recorded too, and later
        // loads get that null until the entry is closed.
        auto entry = m_assetBundleDic.find(url);
        if (entry != m_assetBundleDic.end()) {
            ++entry->second.refCount;
        } else {
            m_assetBundleDic.emplace(url, AssetBundleRes{1, bundle});
        }
        auto urls = m_loadingResourcesDic.find(key);
        if (urls == m_loadingResourcesDic.end()) {
            continue;
        }
        // The key still waits for other files, so only this one is struck off and its callback has
        // to wait.
        if (urls->second.size() > 1) {
            urls->second.erase(std::remove(urls->second.begin(), urls->second.end(), url),
                               urls->second.end());
            continue;
        }
        // The key's records are removed before the callback runs, since the callback may start new
        // loads that change these tables.
        auto callback = std::move(m_loadingCallbackDic[key]);
        m_loadingCallbackDic.erase(key);
        m_loadingResourcesDic.erase(urls);
        if (callback) {
            callback(getAssetBundle(url));
        }
    }
}

// --- unloading ---

void ResourcesController::Close(const std::string& fileName, bool unloadAsset) {
    // Drops the entry whatever its count; the callers decide whether the count allows it. A failed
    // load has an entry but no bundle to unload.
    auto it = m_assetBundleDic.find(fileName);
    if (it == m_assetBundleDic.end()) {
        return;
    }
    if (it->second.assetBundle) {
        it->second.assetBundle->Unload(unloadAsset);
    }
    m_assetBundleDic.erase(it);
}

void ResourcesController::ReleaseDependencies(const std::string& fileName, bool unloadAsset,
                                              std::vector<std::string>& path) {
    for (const auto& dep : m_manifest->GetDirectDependencies(fileName)) {
        // Names on the current path are skipped, so a cycle among dependencies ends here too.
        if (std::find(path.begin(), path.end(), dep) != path.end()) {
            continue;
        }
        path.push_back(dep);
        // The deeper levels are released first and always with false: the caller's unloadAsset
        // applies only to the direct dependencies.
        ReleaseDependencies(dep, false, path);
        path.pop_back();
        auto it = m_assetBundleDic.find(dep);
        if (it == m_assetBundleDic.end()) {
            continue;
        }
        // Other holders remain, so only the count drops: 3 becomes 2. At 1 the bundle is closed.
        if (it->second.refCount > 1) {
            --it->second.refCount;
        } else {
            Close(dep, unloadAsset);
        }
    }
}

void ResourcesController::unloadResource(std::string_view url, bool unloadAsset, bool forceUnloadAll,
                                         bool unloadDependenceAB) {
    std::string fileName(url);
    // A logical path is lower-cased and extended, so "UI/Hall" becomes "ui/hall.bytes". A name
    // that already has the extension is used as it stands, case included.
    if (!fileName.ends_with(kBundleExt)) {
        fileName = engine::ToLowerAscii(fileName) + std::string(kBundleExt);
    }
    // Dependencies give back a reference even when the file itself only loses one and stays open.
    if (m_manifest && unloadDependenceAB) {
        std::vector<std::string> path{fileName};
        ReleaseDependencies(fileName, unloadAsset, path);
    }
    auto it = m_assetBundleDic.find(fileName);
    if (it == m_assetBundleDic.end()) {
        return;
    }
    // The last reference or a forced unload closes the bundle; otherwise a count of 2 becomes 1.
    if (it->second.refCount < 2 || forceUnloadAll) {
        Close(fileName, unloadAsset);
    } else {
        --it->second.refCount;
    }
}

void ResourcesController::unloadAll(const std::unordered_set<std::string>* ignoreFiles, bool unload) {
    // The names are collected first, because Close erases from the table and would break a walk
    // over it.
    std::vector<std::string> names;
    for (const auto& [name, res] : m_assetBundleDic) {
        names.push_back(name);
    }
    for (const auto& name : names) {
        // Names are compared with the table's keys, which are full file names with their
        // extension. Reference counts play no part here.
        if (ignoreFiles == nullptr || !ignoreFiles->contains(name)) {
            Close(name, unload);
        }
    }
}

// --- synchronous open ---

std::shared_ptr<engine::AssetBundle> ResourcesController::loadResouceSync(std::string_view url) {
    // The path starts empty and serves OpenSync as its guard against cycles.
    std::vector<std::string> path;
    return OpenSync(engine::ToLowerAscii(url) + std::string(kBundleExt), path);
}

std::shared_ptr<engine::AssetBundle> ResourcesController::OpenSync(const std::string& fileName,
                                                                   std::vector<std::string>& path) {
    // An open file only gains a reference; its dependencies are not visited again. The result is
    // null if the earlier load failed.
    if (auto it = m_assetBundleDic.find(fileName); it != m_assetBundleDic.end()) {
        ++it->second.refCount;
        return it->second.assetBundle;
    }
    path.push_back(fileName);
    if (m_manifest) {
        for (const auto& dep : m_manifest->GetDirectDependencies(fileName)) {
            // A file enters the table only after its dependencies, so the table cannot stop a
            // cycle. Without this check, two bundles that need each other would recurse without
            // end.
            if (std::find(path.begin(), path.end(), dep) == path.end()) {
                OpenSync(dep, path);
            }
        }
    }
    path.pop_back();
    const BundleLocation location = getInsideOrOutsidePathForDevices(fileName, false);
    // Only local copies open synchronously; a server copy needs the asynchronous download.
    std::shared_ptr<engine::AssetBundle> bundle;
    if (location.source == BundleSource::Persistent || location.source == BundleSource::ReadOnly) {
        bundle = OpenLocal(fileName, location);
    }
    // Recorded even when null, so the next call returns that null and adds a reference instead of
    // trying to open the file again.
    m_assetBundleDic.emplace(fileName, AssetBundleRes{1, bundle});
    return bundle;
}

}  // namespace kestrow::app
