/*
 * Serves sprites by name, loading the atlas that contains them on demand and unloading unused
 * atlases when their total size exceeds a budget. The index read after OnInit maps GUIDs to names
 * and names to atlases; until then a lookup finds nothing. GetSprite counts a reference, then
 * answers at once or queues the request on a pending load, which OnAtlasLoaded or the next Update
 * answers. References have two levels: requests count on a sprite, and a sprite in use counts once
 * on its atlas. Atlases without users wait in m_removeAtlasList, from which Update evicts. Loader
 * callbacks check m_alive, so one that fires after OnDestroy does nothing.
 */
#include "app/ui/SpriteProxy.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/text/ISpriteSizes.h"
#include "app/ui/AtlasAsset.h"
#include "app/ui/UIHelperState.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/templates/TemplateAsset.h"
#include "framework/registry/GameFacade.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {
namespace {

// Kept through ClearAll: shown on every screen, so unloading them only reloads them.
constexpr std::string_view kKeptAtlases[] = {"common", "effect"};

std::string AtlasPath(std::string_view atlasName) {
    std::string path(SpriteProxy::kAtlasPrefix);
    path += atlasName;
    return path;
}

// Destroys the whole object the holder sits on, so the pointer must not be used afterwards.
void DestroyHolderObject(SpriteHolder* holder) {
    if (holder != nullptr) {
        engine::Object::DestroyImmediate(&holder->gameObject());
    }
}

// The sizes the text templates read, answered from the proxy's index.
class SpriteProxySizes final : public ISpriteSizes {
public:
    explicit SpriteProxySizes(const SpriteProxy& sprites) : m_sprites(sprites) {}
    bool IsIndexReady() const override { return m_sprites.IsReady(); }
    engine::Vector2 SpriteSize(std::string_view name) const override {
        // A name without a recorded size comes out as (0, 0), the same as before the index is
        // read.
        const auto [width, height] = m_sprites.GetSpriteSize(std::string(name));
        return {static_cast<float>(width), static_cast<float>(height)};
    }

private:
    const SpriteProxy& m_sprites;  // owns this
};

}  // namespace

SpriteProxy::SpriteProxy(ResourceManager& loader) : m_loader(loader) {
    KESTROW_PATCHABLE_CONSTRUCTOR(SpriteProxy, loader);
}

SpriteProxy::~SpriteProxy() = default;

bool SpriteProxy::Etc2Supported() const {
    const UIHelperState* state = context().get<UIHelperState>();
    // With no state registered, ETC2 counts as supported, so such textures are charged a quarter
    // of their area.
    return state == nullptr || state->etc2Supported;
}

bool SpriteProxy::IsReady() const {
    KESTROW_PATCHABLE(SpriteProxy, IsReady);
    return m_isReady;
}

void SpriteProxy::OnInit() {
    KESTROW_PATCHABLE(SpriteProxy, OnInit);
    // Stays false if the index is missing or unreadable; ReadIndex sets it as its last step.
    m_isReady = false;
    m_removeAtlasList.clear();
    m_sizes = std::make_shared<SpriteProxySizes>(*this);
    SetSpriteSizes(context().registryOrNull(), m_sizes);
    m_currentAtlasSize = 0;
    // The callbacks below capture a raw this and may outlive the proxy. OnDestroy resets m_alive,
    // which expires this copy and turns a late call into a no-op.
    std::weak_ptr<int> alive = m_alive;
    m_loader.GetResourceByPathAsync(
        kSpriteIndex,
        [this, alive](const AsyncResourcePtr& res) {
            if (!alive.expired()) {
                ReadIndex(res);
            }
        },
        {}, true);
    // Kept in a member because OnDestroy needs the same handler to unregister it.
    m_preloadHandler = [this, alive](const AsyncResourcePtr& res) {
        if (!alive.expired()) {
            OnResourcePreloaded(res);
        }
    };
    m_loader.RegisterPreloadHandler(m_preloadHandler);
}

void SpriteProxy::ReadIndex(const AsyncResourcePtr& res) {
    if (!res || !res->loadedAsset) {
        engine::LogError(fmt::format("sprite index {} is missing: no sprite will show", kSpriteIndex));
        return;
    }
    engine::Engine* engine = context().engine();
    if (engine == nullptr) {
        return;
    }
    engine::GameObject* object = nullptr;
    try {
        object =
            &engine::templates::ReadTemplateAsset(*res->loadedAsset, kSpriteIndex, engine->templateTypes());
    } catch (const engine::templates::TemplateError& error) {
        engine::LogError(fmt::format("sprite index {} is unreadable: {}", kSpriteIndex, error.what()));
        return;
    }
    if (const auto* paths = object->GetComponent<TexturePathsHolder>()) {
        // The parser logs each record it skips.
        for (const std::string& file : paths->files) {
            const auto record = ParseSpriteIndexRecord(file);
            if (!record) {
                continue;
            }
            // For "g1.icon.common.64.32" this stores g1 to icon, icon to common and icon to (64,
            // 32). When a key repeats, the later record replaces the earlier one. A record without
            // a size still makes its sprite usable, with GetSpriteSize giving (0, 0).
            m_spriteGUIDDict[record->identifier] = record->spriteName;
            m_spriteAtlasDict[record->spriteName] = record->atlasName;
            if (record->size) {
                m_spriteSizeDict[record->spriteName] = *record->size;
            }
        }
    }
    // The maps now hold copies of the texts, so neither the object nor its resource is needed any
    // longer.
    engine::Object::DestroyImmediate(object);
    if (m_loader.controller() != nullptr) {
        m_loader.UnloadResouce(kSpriteIndex, true, true, true);
    }
    m_isReady = true;
}

void SpriteProxy::OnQualityChanged(int uiBudget) {
    KESTROW_PATCHABLE(SpriteProxy, OnQualityChanged, uiBudget);
    // One budget step is 4194304 units, the cost of one 2048 by 2048 32-bit texture. Negative
    // budgets become zero, and the result fits 32 bits for budgets up to 1023.
    m_atlasPoolSize = static_cast<std::uint32_t>(std::max(uiBudget, 0)) << 22;
}

// A found entry does not mean a loaded atlas: it exists from the first request on, and Holder
// stays null until the load succeeds.
SpriteProxy::AtlasRef* SpriteProxy::FindAtlas(const std::string& atlasName) const {
    const auto it = m_atlasRefDict.find(atlasName);
    return it == m_atlasRefDict.end() ? nullptr : it->second.get();
}

// Finds or creates the atlas's entry, and attaches the holder if one is given. A null holder just
// reserves the entry, so references can be counted while the load runs. The call takes over the
// holder: it is either kept in the entry or destroyed as a duplicate, so callers must continue
// with the one in the returned entry.
SpriteProxy::AtlasRef& SpriteProxy::AddAtlas(const std::string& atlasName, SpriteHolder* holder) {
    auto& slot = m_atlasRefDict[atlasName];
    if (!slot) {
        slot = std::make_unique<AtlasRef>(atlasName, engine::Handle<SpriteHolder>(),
                                          [this](AtlasRef& ref) { OnRemoveAtlas(ref); });
    }
    if (holder != nullptr) {
        SpriteHolder* previous = Holder(*slot);
        if (previous != nullptr && previous != holder) {
            // A second copy of a loaded atlas: keep the first, so its size is counted once.
            DestroyHolderObject(holder);
            return *slot;
        }
        slot->value = engine::Handle<SpriteHolder>(holder);
        // Charged once, when the entry goes from empty to loaded; DestroyAtlas subtracts the same
        // amount.
        if (previous == nullptr) {
            m_currentAtlasSize += holder->GetTextureSize(Etc2Supported());
        }
    }
    return *slot;
}

void SpriteProxy::GetSprite(const void* obj, const std::string& name, SpriteHandler getSpriteHandler,
                            int index) {
    KESTROW_PATCHABLE(SpriteProxy, GetSprite, obj, name, getSpriteHandler, index);
    if (obj == nullptr || name.empty()) {
        return;
    }
    const auto atlasIt = m_spriteAtlasDict.find(name);
    if (atlasIt == m_spriteAtlasDict.end()) {
        engine::LogWarning(fmt::format("sprite {} is not in the sprite index", name));
        // Answered with null and without counting a reference, so the caller must not release this
        // request.
        if (getSpriteHandler) {
            getSpriteHandler(nullptr);
        }
        return;
    }
    const std::string& atlasName = atlasIt->second;
    AtlasRef* atlasRef = FindAtlas(atlasName);
    if (atlasRef == nullptr) {
        atlasRef = &AddAtlas(atlasName, nullptr);
    }
    auto& spriteSlot = m_spriteRefDict[name];
    if (!spriteSlot) {
        spriteSlot =
            std::make_unique<SpriteRef>(name, nullptr, [this](SpriteRef& ref) { OnRemoveSprite(ref); });
    }
    SpriteRef& spriteRef = *spriteSlot;
    // Just the first user of a sprite adds to the atlas count. Two images showing A and one
    // showing B give sprite counts of 2 and 1 and an atlas count of 2.
    if (spriteRef.ReferenceCount() == 0) {
        atlasRef->Increase();
    }
    spriteRef.Increase();
    // The atlas is in use again, and EnforceBudget evicts from that list without looking at
    // reference counts.
    RemoveFromRemovalList(atlasName);

    // The request keeps a raw pointer to the entry. That stays valid when the map grows, because
    // the map stores unique_ptrs and the entry itself does not move.
    GetSpriteItem request{obj, &spriteRef, std::move(getSpriteHandler), index};
    // A sprite delivered before is answered here, so the handler runs inside this call.
    if (spriteRef.value) {
        if (request.getSpriteHandler) {
            request.getSpriteHandler(spriteRef.value);
        }
        return;
    }
    if (SpriteHolder* holder = Holder(*atlasRef)) {
        Deliver(request, *holder);
        return;
    }
    // The request joins after the load has begun. Should the loader answer within StartLoad,
    // Update still finds the request on the list and answers it.
    StartLoad(atlasName).m_spriteList.push_back(std::move(request));
}

void SpriteProxy::GetSpriteByGUID(const void* obj, const std::string& guid, SpriteHandler getSpriteHandler,
                                  int index) {
    KESTROW_PATCHABLE(SpriteProxy, GetSpriteByGUID, obj, guid, getSpriteHandler, index);
    // An unknown GUID becomes an empty name, for which GetSprite returns without calling the
    // handler.
    GetSprite(obj, GetSpriteName(guid), std::move(getSpriteHandler), index);
}

void SpriteProxy::Deliver(GetSpriteItem& request, SpriteHolder& holder) {
    const auto it = holder.allSpriteDict.find(request.spriteRef->name());
    engine::ui::SpritePtr sprite;
    if (it != holder.allSpriteDict.end()) {
        sprite = it->second;
        // Remembered in the shared entry, so later requests for this name skip the atlas lookup. A
        // missing sprite is not remembered; its handler receives null and the next request looks
        // again.
        request.spriteRef->value = sprite;
    } else {
        engine::LogWarning(
            fmt::format("sprite {} is not in its atlas {}", request.spriteRef->name(), holder.atlasName));
    }
    if (request.getSpriteHandler) {
        request.getSpriteHandler(sprite);
    }
}

AtlasTextureReader SpriteProxy::TextureReader() {
    return [this](std::string_view path) { return m_loader.GetResourceByPath(path); };
}

// Returns the pending load of the atlas, starting one if there is none. At most one entry per
// atlas is on the list, which RemoveSprite relies on when it stops at the first match.
SpriteProxy::GetAtlasAsyncItem& SpriteProxy::StartLoad(const std::string& atlasName) {
    for (const PendingPtr& item : m_getAtlasAsyncList) {
        if (item->m_atlasName == atlasName) {
            return *item;
        }
    }
    auto item = std::make_shared<GetAtlasAsyncItem>();
    item->m_atlasName = atlasName;
    // Listed before the load starts, because the list is what keeps the item alive for the weak
    // pointer below. Inserting into a std::list also leaves Update's iterator valid when a handler
    // requests another atlas.
    m_getAtlasAsyncList.push_front(item);
    std::weak_ptr<int> alive = m_alive;
    std::weak_ptr<GetAtlasAsyncItem> weakItem = item;
    m_loader.GetResourceByPathAsync(AtlasPath(atlasName),
                                    [this, alive, weakItem](const AsyncResourcePtr& res) {
                                        if (alive.expired()) {
                                            return;
                                        }
                                        // Fails once ClearAll has dropped the item, so an atlas
                                        // arriving late is ignored.
                                        if (PendingPtr live = weakItem.lock()) {
                                            OnAtlasLoaded(live, res);
                                        }
                                    });
    return *item;
}

void SpriteProxy::OnAtlasLoaded(const PendingPtr& item, const AsyncResourcePtr& res) {
    // Set before the checks, so Update takes the item off the list even when the load has failed.
    item->m_isResourceCompleted = true;
    if (!res || !res->loadedAsset) {
        engine::LogWarning(fmt::format("atlas {} did not load", item->m_atlasName));
        return;
    }
    engine::GameObject* object = ReadAtlasAsset(*res->loadedAsset, item->m_atlasName, TextureReader());
    auto* holder = object != nullptr ? object->GetComponent<SpriteHolder>() : nullptr;
    if (holder == nullptr) {
        // Waiting images stay hidden; nothing counted stays loaded.
        for (GetSpriteItem& request : item->m_spriteList) {
            if (request.getSpriteHandler) {
                request.getSpriteHandler(nullptr);
            }
        }
        item->m_spriteList.clear();
        return;
    }
    // Deliver looks sprites up in the name map, so it has to be built before the waiting requests
    // are answered.
    holder->Init();
    AtlasRef& ref = AddAtlas(item->m_atlasName, holder);
    // Read back from the entry, because AddAtlas may have destroyed the new holder in favour of
    // one already loaded.
    if (SpriteHolder* kept = Holder(ref)) {
        Answer(*item, *kept);
    }
}

void SpriteProxy::Answer(GetAtlasAsyncItem& item, SpriteHolder& holder) {
    // A callback may request or release: take the list first.
    std::list<GetSpriteItem> waiting;
    waiting.swap(item.m_spriteList);
    for (GetSpriteItem& request : waiting) {
        Deliver(request, holder);
    }
}

// Undoes one GetSprite with the same object, name and index. A request still waiting is taken off
// the pending load so its handler no longer runs, and the sprite's count drops in either case. The
// load itself goes on.
void SpriteProxy::RemoveSprite(const void* obj, const std::string& name, int index) {
    KESTROW_PATCHABLE(SpriteProxy, RemoveSprite, obj, name, index);
    if (obj == nullptr || name.empty()) {
        return;
    }
    const auto atlasIt = m_spriteAtlasDict.find(name);
    if (atlasIt != m_spriteAtlasDict.end() && FindAtlas(atlasIt->second) != nullptr) {
        for (const PendingPtr& item : m_getAtlasAsyncList) {
            if (item->m_atlasName != atlasIt->second) {
                continue;
            }
            auto& list = item->m_spriteList;
            const auto it = std::find_if(list.begin(), list.end(), [&](const GetSpriteItem& request) {
                // The name is compared too, as one object may wait for several sprites of this
                // atlas under the same index.
                return request.obj == obj && request.index == index && request.spriteRef->name() == name;
            });
            if (it != list.end()) {
                list.erase(it);
            }
            break;
        }
    }
    const auto spriteIt = m_spriteRefDict.find(name);
    if (spriteIt != m_spriteRefDict.end()) {
        spriteIt->second->Decrease();
    }
}

void SpriteProxy::RemoveSpriteByGUID(const void* obj, const std::string& guid, int index) {
    KESTROW_PATCHABLE(SpriteProxy, RemoveSpriteByGUID, obj, guid, index);
    RemoveSprite(obj, GetSpriteName(guid), index);
}

// Gives back the single atlas reference that GetSprite took when this sprite's count left zero.
void SpriteProxy::OnRemoveSprite(SpriteRef& spriteRef) {
    const auto atlasIt = m_spriteAtlasDict.find(spriteRef.name());
    if (atlasIt == m_spriteAtlasDict.end()) {
        return;
    }
    if (AtlasRef* atlasRef = FindAtlas(atlasIt->second)) {
        atlasRef->Decrease();
    }
}

void SpriteProxy::OnRemoveAtlas(AtlasRef& atlasRef) {
    if (std::find(m_removeAtlasList.begin(), m_removeAtlasList.end(), atlasRef.name()) ==
        m_removeAtlasList.end()) {
        // Newest at the front: EnforceBudget works from the back, so the atlas released longest
        // ago goes first. The check above keeps a name from being listed twice.
        m_removeAtlasList.push_front(atlasRef.name());
    }
}

void SpriteProxy::RemoveFromRemovalList(const std::string& atlasName) {
    const auto it = std::find(m_removeAtlasList.begin(), m_removeAtlasList.end(), atlasName);
    if (it != m_removeAtlasList.end()) {
        m_removeAtlasList.erase(it);
    }
}

bool SpriteProxy::HasSprite(const std::string& name) const {
    KESTROW_PATCHABLE(SpriteProxy, HasSprite, name);
    return m_spriteAtlasDict.contains(name);
}

std::string SpriteProxy::GetSpriteName(const std::string& guid) const {
    KESTROW_PATCHABLE(SpriteProxy, GetSpriteName, guid);
    if (guid.empty()) {
        return {};
    }
    const auto it = m_spriteGUIDDict.find(guid);
    return it == m_spriteGUIDDict.end() ? std::string() : it->second;
}

std::pair<int, int> SpriteProxy::GetSpriteSize(const std::string& name) const {
    KESTROW_PATCHABLE(SpriteProxy, GetSpriteSize, name);
    const auto it = m_spriteSizeDict.find(name);
    return it == m_spriteSizeDict.end() ? std::pair<int, int>{0, 0} : it->second;
}

// Loads an atlas ahead of use without taking a reference. A later GetSprite takes it off the
// removal list and counts it.
void SpriteProxy::AddAtlasAsync(const std::string& atlasName) {
    KESTROW_PATCHABLE(SpriteProxy, AddAtlasAsync, atlasName);
    if (atlasName.empty()) {
        return;
    }
    AtlasRef& ref = AddAtlas(atlasName, nullptr);
    if (Holder(ref) == nullptr) {
        StartLoad(atlasName);
    }
    if (ref.ReferenceCount() < 1 &&
        std::find(m_removeAtlasList.begin(), m_removeAtlasList.end(), atlasName) == m_removeAtlasList.end()) {
        // Goes to the back, which makes an atlas nobody has asked for yet the first candidate for
        // eviction. While it is still loading, EnforceBudget passes over it.
        m_removeAtlasList.push_back(atlasName);
    }
}

void SpriteProxy::OnResourcePreloaded(const AsyncResourcePtr& res) {
    if (!res || !res->loadedAsset || res->loadedAsset->kind() != engine::AssetKind::Atlas) {
        return;
    }
    const std::string& assetName = res->loadedAsset->name();
    const std::size_t slash = assetName.find_last_of('/');
    // The part after the last slash names the atlas: "a/b/common" gives "common", and a name
    // without a slash is taken whole.
    const std::string atlasName = slash == std::string::npos ? assetName : assetName.substr(slash + 1);
    engine::GameObject* object = ReadAtlasAsset(*res->loadedAsset, atlasName, TextureReader());
    if (object == nullptr) {
        return;
    }
    auto* holder = object->GetComponent<SpriteHolder>();
    holder->Init();
    // Filed under the name stored in the holder, not the one cut from the asset path.
    AddAtlas(holder->atlasName, holder).neverRemove = true;
}

// Answers requests whose atlas became available by another route, such as a preload, and drops
// finished loads. An item stays listed just while its atlas has an entry, no holder and no
// completed load. The budget is checked last, after those answers.
void SpriteProxy::Update() {
    KESTROW_PATCHABLE(SpriteProxy, Update);
    for (auto it = m_getAtlasAsyncList.begin(); it != m_getAtlasAsyncList.end();) {
        GetAtlasAsyncItem& item = **it;
        bool finished = true;
        if (AtlasRef* ref = FindAtlas(item.m_atlasName)) {
            if (SpriteHolder* holder = Holder(*ref)) {
                Answer(item, *holder);
            } else {
                finished = item.m_isResourceCompleted;
            }
        }
        it = finished ? m_getAtlasAsyncList.erase(it) : std::next(it);
    }
    EnforceBudget();
}

void SpriteProxy::EnforceBudget() {
    if (m_currentAtlasSize <= m_atlasPoolSize) {
        return;
    }
    // Walks from the back and stops as soon as the total fits. With sizes 6, 3 and 4 from front to
    // back and a pool of 8, the 4 goes first, leaving 9, then the 3, leaving 6.
    for (auto it = m_removeAtlasList.end();
         it != m_removeAtlasList.begin() && m_currentAtlasSize > m_atlasPoolSize;) {
        --it;
        AtlasRef* ref = FindAtlas(*it);
        // Still loading: there is no memory to win, and the name stays listed for a later pass.
        if (ref == nullptr || Holder(*ref) == nullptr) {
            continue;
        }
        // Copied because erasing the list node destroys the string it refers to.
        const std::string name = *it;
        // erase returns the following element, so the decrement at the top of the loop lands on
        // the one before the erased name.
        it = m_removeAtlasList.erase(it);
        DestroyAtlas(name, true);
    }
    if (m_currentAtlasSize > m_atlasPoolSize && m_removeAtlasList.empty()) {
        // What remains has users and cannot be evicted, so the pool grows to the present size. It
        // stays that large until OnQualityChanged sets it again.
        m_atlasPoolSize = m_currentAtlasSize;
    }
}

void SpriteProxy::DestroyAtlas(const std::string& atlasName, bool unloadAssetBundle) {
    const auto refIt = m_atlasRefDict.find(atlasName);
    if (refIt == m_atlasRefDict.end()) {
        return;
    }
    SpriteHolder* holder = Holder(*refIt->second);
    // An atlas that is not loaded is left alone, entry and counts included, so a load under way
    // can still complete into it.
    if (holder == nullptr) {
        return;
    }
    for (const auto& sprite : holder->allSprites) {
        if (!sprite) {
            continue;
        }
        const auto mapped = m_spriteAtlasDict.find(sprite->name);
        // A sprite name the index assigns to another atlas keeps its entry, since its references
        // belong there.
        if (mapped != m_spriteAtlasDict.end() && mapped->second == atlasName) {
            m_spriteRefDict.erase(sprite->name);
        }
    }
    // Read while the holder still exists. The subtraction is floored at zero, because the unsigned
    // total would otherwise wrap to a huge value and trigger evictions.
    const std::uint32_t size = holder->GetTextureSize(Etc2Supported());
    m_currentAtlasSize = m_currentAtlasSize < size ? 0 : m_currentAtlasSize - size;
    m_atlasRefDict.erase(refIt);
    m_loader.UnloadResouce(AtlasPath(atlasName), unloadAssetBundle, unloadAssetBundle, true);
    DestroyHolderObject(holder);
}

void SpriteProxy::ClearAll() {
    KESTROW_PATCHABLE(SpriteProxy, ClearAll);
    m_removeAtlasList.clear();
    // Names are gathered first, because DestroyAtlas erases from the map this loop walks.
    for (const auto& [name, ref] : m_atlasRefDict) {
        if (std::find(std::begin(kKeptAtlases), std::end(kKeptAtlases), name) == std::end(kKeptAtlases)) {
            m_removeAtlasList.push_back(name);
        }
    }
    for (const std::string& name : m_removeAtlasList) {
        DestroyAtlas(name, true);
    }
    m_removeAtlasList.clear();
    // Loads under way belong to the screens being left; an atlas arriving after this would be
    // held by nobody and never unloaded.
    m_getAtlasAsyncList.clear();
    // Cleared after the pending loads, whose requests hold raw pointers to these entries.
    m_spriteRefDict.clear();
    m_currentAtlasSize = 0;
    m_atlasRefDict.clear();
}

void SpriteProxy::OnDestroy() {
    KESTROW_PATCHABLE(SpriteProxy, OnDestroy);
    // Withdrawn only if the registered sizes are this proxy's own; another provider that has
    // replaced them stays registered.
    if (m_sizes != nullptr && SpriteSizes(context().registryOrNull()) == m_sizes.get()) {
        SetSpriteSizes(context().registryOrNull(), {});
    }
    m_sizes.reset();
    // Has to precede clearing the sprite map, which DestroyAtlas consults to find the sprites of
    // an atlas.
    ClearAll();
    m_spriteAtlasDict.clear();
    if (m_preloadHandler) {
        m_loader.UnRegisterPreloadHandler(m_preloadHandler);
        m_preloadHandler = nullptr;
    }
    m_alive.reset();
    Proxy::OnDestroy();
}

std::uint32_t SpriteProxy::atlasPoolSize() const {
    KESTROW_PATCHABLE(SpriteProxy, atlasPoolSize);
    return m_atlasPoolSize;
}

std::uint32_t SpriteProxy::currentAtlasSize() const {
    KESTROW_PATCHABLE(SpriteProxy, currentAtlasSize);
    return m_currentAtlasSize;
}

int SpriteProxy::AtlasReferenceCount(const std::string& atlasName) const {
    KESTROW_PATCHABLE(SpriteProxy, AtlasReferenceCount, atlasName);
    const AtlasRef* ref = FindAtlas(atlasName);
    // -1 means there is no entry, while 0 means an entry without users.
    return ref == nullptr ? -1 : ref->ReferenceCount();
}

int SpriteProxy::SpriteReferenceCount(const std::string& spriteName) const {
    KESTROW_PATCHABLE(SpriteProxy, SpriteReferenceCount, spriteName);
    const auto it = m_spriteRefDict.find(spriteName);
    return it == m_spriteRefDict.end() ? -1 : it->second->ReferenceCount();
}

bool SpriteProxy::IsAtlasLoaded(const std::string& atlasName) const {
    KESTROW_PATCHABLE(SpriteProxy, IsAtlasLoaded, atlasName);
    const AtlasRef* ref = FindAtlas(atlasName);
    return ref != nullptr && Holder(*ref) != nullptr;
}

std::vector<std::string> SpriteProxy::RemovalList() const {
    KESTROW_PATCHABLE(SpriteProxy, RemovalList);
    // A snapshot in list order; eviction starts from its last element.
    return {m_removeAtlasList.begin(), m_removeAtlasList.end()};
}

std::size_t SpriteProxy::PendingLoadCount() const {
    KESTROW_PATCHABLE(SpriteProxy, PendingLoadCount);
    // Loads that have completed still count until the next Update removes them.
    return m_getAtlasAsyncList.size();
}

}  // namespace kestrow::app
