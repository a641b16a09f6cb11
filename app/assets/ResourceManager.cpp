/*
 * Turns logical paths into loaded assets, either through bundles of the storage or by reading the
 * built-in content folder. Requests wait in two lists, one for groups and one for single paths,
 * and Update takes them out once finished and runs their callbacks. A bundle request is finished
 * by the storage's callback, while a built-in one is read inside Update itself. Init must come
 * first, because it loads the folder map that decides which bundle and asset name a path stands
 * for. Preloading is built on the same single requests and only adds counters and handlers.
 */
#include "app/assets/ResourceManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "app/base/ActionLog.h"
#include "engine/AsciiText.h"
#include "engine/Log.h"

namespace kestrow::app {

namespace {

std::string_view AfterLastSlash(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view TextOf(const engine::Asset& asset) {
    std::string_view text = asset.text();
    // Without this the three mark bytes would reach the JSON readers as the first characters of
    // the text.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    return text;
}

}  // namespace

void AsyncResource::SetAsyncOp(BuiltInLoad op) {
    if (m_asyncOp) {
        throw std::logic_error("asyncOp Already Has A Value");
    }
    m_asyncOp = std::move(op);
}

std::optional<std::string_view> AsyncResource::text() const {
    if (!loadedAsset) {
        return std::nullopt;
    }
    return TextOf(*loadedAsset);
}

ResourceManager::ResourceManager(std::shared_ptr<ResourcesController> controller,
                                 const engine::ContentFolder& builtIn, std::shared_ptr<engine::IClock> clock)
    : m_controller(std::move(controller)), m_builtIn(builtIn), m_clock(std::move(clock)) {
    // Now reads the clock without a null check, so a null argument is replaced by a steady clock
    // here.
    if (!m_clock) {
        m_clock = std::make_shared<engine::SteadyClock>();
    }
}

// --- start-up ---

void ResourceManager::Init() {
    // The storage may run this callback after the manager is gone, hence the token. The inner
    // callback may hold a bare this, because it waits in the manager's own list and is destroyed
    // with it.
    std::weak_ptr<int> alive = m_alive;
    auto decided = [this, alive] {
        if (alive.expired()) {
            return;
        }
        const std::string path = useStreamAsset() ? std::string(PRELOAD_BUNDLE_FILE)
                                                  : fmt::format("{0}/{1}", PRELOAD_PATH, PRELOAD_RULE_FILE);
        GetResourceByPathAsync(path, [this](const AsyncResourcePtr& res) { OnPreloadBundle(res); });
    };
    if (m_controller) {
        m_controller->InitManifest(std::move(decided));
    } else {
        decided();
    }
}

void ResourceManager::OnPreloadBundle(const AsyncResourcePtr& res) {
    if (!useStreamAsset()) {
        if (!res->loadedAsset) {
            m_preloadFailure = fmt::format("Assets: no preload rules in the built-in content ({}/{})",
                                           PRELOAD_PATH, PRELOAD_RULE_FILE);
            engine::LogError(*m_preloadFailure);
            return;
        }
        std::string error;
        m_preloadFileList = AssetBundlePreloadFileList::FromJson(*res->text(), &error);
        if (!m_preloadFileList) {
            m_preloadFailure = fmt::format("Assets: the built-in preload rules are unreadable: {}", error);
            engine::LogError(*m_preloadFailure);
        }
        return;
    }
    // Also the case when the storage knows no preload bundle: the request then went to the
    // built-in content and ab stayed empty.
    if (!res->ab) {
        m_preloadFailure = fmt::format("Assets: the preload bundle {} cannot be loaded", PRELOAD_BUNDLE_FILE);
        engine::LogError(*m_preloadFailure);
        return;
    }
    engine::LogInfo(
        fmt::format("Assets: preload bundle {} opened ({} assets)", res->ab->name(), res->ab->assetCount()));
    const auto folderAsset = res->ab->LoadAsset(ASSET_BUNDLE_FOLDER_INFO_FILE);
    const auto rulesAsset = res->ab->LoadAsset(PRELOAD_RULE_FILE);
    std::string error;
    std::optional<AssetBundleFolderInfo> folders;
    std::optional<AssetBundlePreloadFileList> rules;
    if (folderAsset) {
        folders = AssetBundleFolderInfo::FromJson(TextOf(*folderAsset), &error);
    }
    // The rules are parsed only after the folder map succeeded, so error keeps the first parse
    // failure. A missing asset leaves it empty, and the message then ends without a reason.
    if (folders && rulesAsset) {
        rules = AssetBundlePreloadFileList::FromJson(TextOf(*rulesAsset), &error);
    }
    if (!folders || !rules) {
        m_preloadFailure =
            fmt::format("Assets: the preload bundle lacks a readable {} and {}{}{}",
                        ASSET_BUNDLE_FOLDER_INFO_FILE, PRELOAD_RULE_FILE, error.empty() ? "" : ": ", error);
        engine::LogError(*m_preloadFailure);
    } else {
        // Both records are stored together or not at all. IsInited looks only at the rules, so a
        // map without rules would never count as started.
        folders->Init();
        rules->Init();
        m_folderInfo = std::move(folders);
        m_preloadFileList = std::move(rules);
    }
    // Comes last, after both records have been parsed out of the bundle's assets. The bundle is
    // closed whatever its reference count.
    UnloadResouce(PRELOAD_BUNDLE_FILE, true, true, true);
}

bool ResourceManager::IsInited() const {
    return m_preloadFileList.has_value() && (!m_controller || m_controller->IsInited());
}

std::optional<std::string> ResourceManager::initFailure() const {
    // The storage's error goes first: when it refuses its manifest it never runs the callback from
    // Init, so no preload failure gets recorded.
    if (m_controller && m_controller->initError()) {
        return m_controller->initError();
    }
    return m_preloadFailure;
}

// --- requests ---

AsyncResourcePtr ResourceManager::MakeRequest(std::string_view path, std::any param, bool loadAll) {
    const std::string lower = engine::ToLowerAscii(path);
    auto res = std::make_shared<AsyncResource>();
    res->param = std::move(param);
    res->startTime = Now();
    res->m_loadAll = loadAll;
    res->path = lower;
    // With a map entry the bundle and the asset inside it come from the map. Without one,
    // "UI/Hall/Main" means asset "main" in bundle "ui/hall/main". Before the map is loaded the
    // asset name stays empty, so the bundle is opened and no asset is taken from it, which is what
    // the preload bundle needs.
    if (m_folderInfo) {
        if (const auto* item = m_folderInfo->GetItem(lower)) {
            res->path = item->assetBundlePath;
            res->m_assetName = item->relativePath;
        } else {
            res->m_assetName = std::string(AfterLastSlash(lower));
        }
    }
    const std::string fileName = res->path + ".bytes";
    // The true flag also accepts a bundle that is already open, even if the manifest does not list
    // it. An empty path that the storage does not know gets neither kind of load, and Update
    // finishes it without an asset.
    if (useStreamAsset() && m_controller->HasAssetBundle(fileName, true)) {
        StartBundleLoad(res);
    } else if (!path.empty()) {
        // The content folder is looked up by the caller's text: its file names keep their case.
        res->SetAsyncOp({std::string(path)});
    }
    return res;
}

void ResourceManager::StartBundleLoad(const AsyncResourcePtr& res) {
    // The flags are set before loadResource, which calls back at once for an empty bundle path.
    // Set afterwards, they would wipe out the done mark and the request would wait forever.
    res->isAssetBundleDone = false;
    res->isLoadAssetBundle = true;
    const std::string fileName = res->path + ".bytes";
    // The storage keeps this callback, so a strong pointer to the storage would let it own itself.
    // The request is held weakly too: once its queue is gone, nobody needs the result.
    std::weak_ptr<AsyncResource> weak = res;
    std::weak_ptr<ResourcesController> controller = m_controller;
    m_controller->loadResource(res->path, fileName, [weak, controller, fileName](const auto&) {
        auto res = weak.lock();
        auto storage = controller.lock();
        if (!res || !storage) {
            return;
        }
        auto bundle = storage->getAssetBundle(fileName);
        if (bundle && !bundle->isStreamedSceneAssetBundle()) {
            res->ab = bundle;
            if (res->m_loadAll) {
                auto all = bundle->LoadAllAssets();
                if (!all.empty()) {
                    res->loadedAsset = all.front();
                    res->allLoadedAssets = std::move(all);
                }
            } else if (!res->m_assetName.empty()) {
                res->loadedAsset = bundle->LoadAsset(res->m_assetName);
            }
        }
        // Set after a failed open as well, since Update waits for this flag alone. The failure
        // shows as an empty ab and loadedAsset.
        res->isAssetBundleDone = true;
    });
}

void ResourceManager::GetResourceByPathAsync(std::string_view path, ResourceCallback callBack, std::any param,
                                             bool loadAll) {
    auto res = MakeRequest(path, std::move(param), loadAll);
    m_asyncSingleLoadingRes.push_back({std::move(callBack), std::move(res)});
}

void ResourceManager::GetResourceByPathAsync(const std::vector<std::string>& paths, GroupCallback callBack,
                                             std::any param) {
    // Nothing to load: the callback runs here, before the call returns, with a map whose single
    // entry "param" carries the parameter.
    if (paths.empty() || (paths.size() == 1 && paths.front() == "param")) {
        if (callBack) {
            auto res = std::make_shared<AsyncResource>();
            res->param = std::move(param);
            callBack(GroupResourceMap{{"param", std::move(res)}});
        }
        return;
    }
    GroupAsyncRes group{std::move(callBack), {}};
    for (const auto& path : paths) {
        // A path listed twice is requested once, under the caller's own spelling. Paths that
        // differ only in case remain separate entries.
        if (!group.m_res.contains(path)) {
            group.m_res.emplace(path, MakeRequest(path, {}, false));
        }
    }
    m_asyncGroupLoadingRes.push_back(std::move(group));
}

bool ResourceManager::IsUnfinished(const AsyncResource& res) const {
    // A built-in request is never unfinished: it is read at the moment Update reaches it.
    return res.isLoadAssetBundle && !res.isAssetBundleDone;
}

// Does nothing for a bundle request or one without a built-in load. A file that cannot be read
// leaves loadedAsset empty, and the callback still runs.
void ResourceManager::CompleteBuiltIn(AsyncResource& res) {
    if (res.isLoadAssetBundle || !res.m_asyncOp) {
        return;
    }
    const std::string& path = res.m_asyncOp->path;
    if (auto bytes = m_builtIn.ReadBytes(path)) {
        res.loadedAsset = std::make_shared<const engine::Asset>(std::string(AfterLastSlash(path)),
                                                                engine::AssetKind::Bytes, std::move(*bytes));
    }
}

namespace {

// Every finished request once, to the action log when one is registered.
void ReportLoad(const AsyncResource& res) {
    if (IActionLog* log = ActionLog()) {
        log->ActionTagResource(res.path, res.startTime, res.endTime);
    }
}

}  // namespace

void ResourceManager::Update() {
    for (std::size_t i = 0; i < m_asyncGroupLoadingRes.size();) {
        auto& group = m_asyncGroupLoadingRes[i];
        const bool finished = std::none_of(group.m_res.begin(), group.m_res.end(),
                                           [this](const auto& entry) { return IsUnfinished(*entry.second); });
        if (!finished) {
            ++i;
            continue;
        }
        // The group leaves the list before its callback runs, because a callback may add requests
        // and move the list's storage. The index stays put, as the next group slides into this
        // place. A built-in request added by the callback is served in this same pass.
        GroupAsyncRes done = std::move(group);
        m_asyncGroupLoadingRes.erase(m_asyncGroupLoadingRes.begin() + static_cast<std::ptrdiff_t>(i));
        for (auto& [path, res] : done.m_res) {
            if (!res->isLoadAssetBundle) {
                CompleteBuiltIn(*res);
                res->endTime = Now();
                ReportLoad(*res);
            }
        }
        if (done.m_callBack) {
            done.m_callBack(done.m_res);
        }
    }
    for (std::size_t i = 0; i < m_asyncSingleLoadingRes.size();) {
        if (IsUnfinished(*m_asyncSingleLoadingRes[i].m_res)) {
            ++i;
            continue;
        }
        // Same order as for groups: out of the list first, callback last. A group requested from
        // here waits for the next Update, since the group loop has already run.
        SingleAsyncRes done = std::move(m_asyncSingleLoadingRes[i]);
        m_asyncSingleLoadingRes.erase(m_asyncSingleLoadingRes.begin() + static_cast<std::ptrdiff_t>(i));
        CompleteBuiltIn(*done.m_res);
        done.m_res->endTime = Now();
        ReportLoad(*done.m_res);
        if (done.m_callBack) {
            done.m_callBack(done.m_res);
        }
    }
}

bool ResourceManager::IsLoading() const {
    // In bundle mode the storage's own count decides; the two lists here are consulted only for
    // built-in content.
    if (useStreamAsset()) {
        return m_controller->isLoadingCount() > 0;
    }
    return !m_asyncSingleLoadingRes.empty() || !m_asyncGroupLoadingRes.empty();
}

// --- preload ---

float ResourceManager::preloadProgress() const {
    // Gives 1.01, above any running value, when all files are done or there were none, which also
    // avoids dividing by zero. Three of four files give 0.75.
    if (m_preloadCount == 0 || m_curPreloaded >= m_preloadCount) {
        return 1.01f;
    }
    return static_cast<float>(m_curPreloaded) / static_cast<float>(m_preloadCount);
}

void ResourceManager::PreloadResources(EAssetBundlePreloadRule type) {
    const auto* names = m_preloadFileList ? m_preloadFileList->Get(type) : nullptr;
    m_preloadedBytes = 0;
    if (names == nullptr) {
        m_preloadCount = 0;
        m_curPreloaded = 0;
        return;
    }
    // The total is fixed before the first request, and these callbacks come only from Update, so
    // each of them sees the full count.
    m_preloadCount = static_cast<int>(names->size());
    m_curPreloaded = 0;
    for (const auto& path : *names) {
        GetResourceByPathAsync(path, [this](const AsyncResourcePtr& res) { OnPreloadedResource(res); });
    }
}

void ResourceManager::OnPreloadedResource(const AsyncResourcePtr& res) {
    // A file that failed counts too; otherwise the progress would never reach its end. Handlers
    // are called only for files that have an asset.
    ++m_curPreloaded;
    if (res->loadedAsset) {
        m_preloadedBytes += res->loadedAsset->bytes().size();
    }
    engine::LogInfo(fmt::format("Assets: preload {}/{} files, {} bytes", m_curPreloaded, m_preloadCount,
                                m_preloadedBytes));
    if (!res->loadedAsset || m_onResourcePreloaded.empty()) {
        return;
    }
    // A copy, because a handler may register or unregister handlers while the list is walked.
    const auto handlers = m_onResourcePreloaded;
    for (const auto& handler : handlers) {
        handler(res);
    }
}

void ResourceManager::RegisterPreloadHandler(const ResourceCallback& handler) {
    if (handler) {
        m_onResourcePreloaded.push_back(handler);
    }
}

void ResourceManager::UnRegisterPreloadHandler(const ResourceCallback& handler) {
    // Removes only the first match: a handler registered twice must be unregistered twice.
    auto it = std::find_if(m_onResourcePreloaded.begin(), m_onResourcePreloaded.end(),
                           [&](const ResourceCallback& h) { return h.SameAs(handler); });
    if (it != m_onResourcePreloaded.end()) {
        m_onResourcePreloaded.erase(it);
    }
}

// --- storage pass-throughs ---

std::optional<std::vector<std::string>> ResourceManager::GetUpdateResources() const {
    return m_controller ? m_controller->GetAllUpdateAssetBundles() : std::nullopt;
}

void ResourceManager::UnloadResouce(std::string_view url, bool unloadAsset, bool forceUnloadAll,
                                    bool unloadDependenceAB) {
    if (!useStreamAsset()) {
        return;
    }
    // The path is lower-cased and mapped as in MakeRequest, so the name that loaded an asset also
    // finds its bundle here.
    std::string path = engine::ToLowerAscii(url);
    if (m_folderInfo) {
        if (const auto* item = m_folderInfo->GetItem(path)) {
            path = item->assetBundlePath;
        }
    }
    m_controller->unloadResource(path, unloadAsset, forceUnloadAll, unloadDependenceAB);
}

void ResourceManager::UnloadAllResource(bool unload) {
    if (useStreamAsset()) {
        // Bundles named in the preload rules' manual list stay open; without rules every bundle is
        // closed.
        m_controller->unloadAll(m_preloadFileList ? &m_preloadFileList->unloadManuallyFiles : nullptr,
                                unload);
    }
}

void ResourceManager::ReleaseMemory(bool unloadAllResources) {
    if (unloadAllResources) {
        UnloadAllResource(true);
    }
    // Assets are shared handles: whatever nobody holds any more is already freed.
}

engine::AssetPtr ResourceManager::GetResourceByPath(std::string_view path) {
    if (useStreamAsset()) {
        // Each call adds a reference to the bundle, which stays until an unload takes it back.
        // Only the first asset of the bundle is returned.
        auto bundle = m_controller->loadResouceSync(path);
        if (!bundle) {
            return nullptr;
        }
        auto all = bundle->LoadAllAssets();
        return all.empty() ? nullptr : all.front();
    }
    auto bytes = m_builtIn.ReadBytes(path);
    if (!bytes) {
        return nullptr;
    }
    return std::make_shared<const engine::Asset>(std::string(AfterLastSlash(path)), engine::AssetKind::Bytes,
                                                 std::move(*bytes));
}

}  // namespace kestrow::app
