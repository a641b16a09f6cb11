#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/base/Callback.h"
#include "framework/base/Manager.h"
#include "framework/pool/ObjectPool.h"

// The framework's skeleton of a manager-based asset loader. It carries no loading logic and
// nothing registers it: the game's own loader does the loading. Its namespace keeps its records
// apart from the game's records of the same names.
namespace kestrow::framework::Resource {

// The base of a loader back end.
class AssetLoader {
public:
    virtual ~AssetLoader() = default;
};

// A pending single-asset request (self-pooling record).
class AsyncResource : public CommonPoolItem<AsyncResource> {
public:
    float startTime = 0.0f;
    float endTime = 0.0f;
    std::string assetName;
    std::string path;
    std::vector<std::int64_t> groupKeys;  // the groups waiting for this asset
    Callback<AsyncResource*> callBack;

protected:
    void OnRelease() override;
};

// A pending group request (self-pooling record).
class GroupAsyncResource : public CommonPoolItem<GroupAsyncResource> {
public:
    Callback<const std::unordered_map<std::string, AsyncResource*>&> callback;
    std::unordered_map<std::string, AsyncResource*> res;  // not owned: records of m_loadingAssets
    std::unordered_set<std::string> loadingAssets;

protected:
    void OnRelease() override;
};

class ResourceManager : public Manager<ResourceManager> {
public:
    void OnInit() override { m_loadingKey = 1; }
    void OnDestroy() override {}

    std::int64_t loadingKey() const { return m_loadingKey; }

private:
    std::vector<std::unique_ptr<AssetLoader>> m_loaders;
    std::unordered_map<std::string, PooledPtr<AsyncResource>> m_loadingAssets;
    std::unordered_map<std::int64_t, PooledPtr<GroupAsyncResource>> m_loadingGroup;
    std::int64_t m_loadingKey = 1;
};

}  // namespace kestrow::framework::Resource
