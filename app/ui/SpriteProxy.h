#pragma once
// Every UI sprite by name or identifier. The sprite index ("Atlas/SpritePath") is read once; an
// atlas ("Atlas/<name>") loads on first use, its sprites are handed to requesters through
// callbacks, and references are counted per sprite (outstanding requests) and per atlas
// (sprites with a count). An atlas nobody holds stays loaded in the removal list until the
// summed texture size of loaded atlases exceeds the budget the graphics quality gives; then the
// longest released go first.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "app/assets/ResourceManager.h"
#include "app/base/Proxy.h"
#include "app/base/Reference.h"
#include "app/ui/AtlasAsset.h"
#include "app/ui/SpriteHolder.h"
#include "engine/Handle.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

namespace detail {

// One waiting request: the requester, its slot and the callback.
struct GetSpriteItem {
    const void* obj;
    Reference<engine::ui::SpritePtr>* spriteRef;
    std::function<void(const engine::ui::SpritePtr&)> getSpriteHandler;
    int index;
};
// One pending load of one atlas and the requests waiting for it.
struct GetAtlasAsyncItem {
    std::string m_atlasName;
    bool m_isResourceCompleted = false;
    std::list<GetSpriteItem> m_spriteList;
};

}  // namespace detail

class ISpriteSizes;

class SpriteProxy : public Proxy {
public:
    using SpriteHandler = std::function<void(const engine::ui::SpritePtr&)>;
    using SpriteRef = Reference<engine::ui::SpritePtr>;
    using AtlasRef = Reference<engine::Handle<SpriteHolder>>;

    static constexpr std::string_view kAtlasPrefix = "Atlas/";
    static constexpr std::string_view kSpriteIndex = "Atlas/SpritePath";
    static constexpr std::uint32_t kBudgetUnit = 4194304;  // one UIBudget step, 2048 × 2048 texels

    explicit SpriteProxy(ResourceManager& loader);
    ~SpriteProxy() override;

    bool IsReady() const;
    // Counts a reference of (obj, index) and delivers the sprite now or once its atlas loaded;
    // an unlisted name is answered at once with nothing. No requester or no name: nothing.
    void GetSprite(const void* obj, const std::string& name, SpriteHandler getSpriteHandler, int index);
    void GetSpriteByGUID(const void* obj, const std::string& guid, SpriteHandler getSpriteHandler, int index);
    // Releases one reference of (obj, index), cancelling its wait when the atlas still loads.
    void RemoveSprite(const void* obj, const std::string& name, int index);
    void RemoveSpriteByGUID(const void* obj, const std::string& guid, int index);
    bool HasSprite(const std::string& name) const;
    // Empty for an empty or unlisted identifier.
    std::string GetSpriteName(const std::string& guid) const;
    // The index size, (0, 0) when unlisted.
    std::pair<int, int> GetSpriteSize(const std::string& name) const;
    // Loads an atlas ahead of use without holding it.
    void AddAtlasAsync(const std::string& atlasName);
    // Unloads every atlas but "common" and "effect" and forgets every reference.
    void ClearAll();
    // The budget from the quality's UI memory level (pushed by the quality manager).
    void OnQualityChanged(int uiBudget);

    void Update() override;
    KESTROW_BASE_CALL(Proxy, Update)
    void OnInit() override;
    KESTROW_BASE_CALL(Proxy, OnInit)
    void OnDestroy() override;
    KESTROW_BASE_CALL(Proxy, OnDestroy)

    // State, for diagnostics and tests.
    std::uint32_t atlasPoolSize() const;
    std::uint32_t currentAtlasSize() const;
    // The reference count of an atlas, or -1 without a reference.
    int AtlasReferenceCount(const std::string& atlasName) const;
    int SpriteReferenceCount(const std::string& spriteName) const;
    bool IsAtlasLoaded(const std::string& atlasName) const;
    // Names in the removal list, front first.
    std::vector<std::string> RemovalList() const;
    std::size_t PendingLoadCount() const;

private:
    // Whether the device reads ETC2 atlases without unpacking them (the quality manager says).
    bool Etc2Supported() const;
    std::shared_ptr<const ISpriteSizes> m_sizes;  // set in the registry while registered
    using GetSpriteItem = detail::GetSpriteItem;
    using GetAtlasAsyncItem = detail::GetAtlasAsyncItem;
    using PendingPtr = std::shared_ptr<GetAtlasAsyncItem>;

    void ReadIndex(const AsyncResourcePtr& res);
    void OnResourcePreloaded(const AsyncResourcePtr& res);
    void OnAtlasLoaded(const PendingPtr& item, const AsyncResourcePtr& res);
    AtlasRef& AddAtlas(const std::string& atlasName, SpriteHolder* holder);
    AtlasRef* FindAtlas(const std::string& atlasName) const;
    static SpriteHolder* Holder(const AtlasRef& ref) { return ref.value.Get(); }
    GetAtlasAsyncItem& StartLoad(const std::string& atlasName);
    AtlasTextureReader TextureReader();
    void Answer(GetAtlasAsyncItem& item, SpriteHolder& holder);
    void Deliver(GetSpriteItem& request, SpriteHolder& holder);
    void OnRemoveSprite(SpriteRef& spriteRef);
    void OnRemoveAtlas(AtlasRef& atlasRef);
    void DestroyAtlas(const std::string& atlasName, bool unloadAssetBundle);
    void EnforceBudget();
    void RemoveFromRemovalList(const std::string& atlasName);

    ResourceManager& m_loader;
    std::unordered_map<std::string, std::string> m_spriteGUIDDict;
    std::unordered_map<std::string, std::string> m_spriteAtlasDict;
    std::unordered_map<std::string, std::pair<int, int>> m_spriteSizeDict;
    std::unordered_map<std::string, std::unique_ptr<SpriteRef>> m_spriteRefDict;
    std::unordered_map<std::string, std::unique_ptr<AtlasRef>> m_atlasRefDict;
    std::list<PendingPtr> m_getAtlasAsyncList;
    std::list<std::string> m_removeAtlasList;
    std::uint32_t m_atlasPoolSize = kBudgetUnit;
    std::uint32_t m_currentAtlasSize = 0;
    bool m_isReady = false;
    ResourceCallback m_preloadHandler;
    // Loader callbacks that outlive the proxy see this expired.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace kestrow::app
