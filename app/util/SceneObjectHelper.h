#pragma once
// Operations on scene objects used throughout the presentation, the battle and the UI: layers and
// tags over a hierarchy, finding and copying nodes, the geometric tests with their exact formulas,
// unit conversions, copies of templates and the filling of item lists from data. Main thread only.

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/base/IListItem.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/Renderer.h"
#include "framework/base/Callback.h"
#include "framework/collections/EnumerableExtend.h"
#include "framework/pool/ListPool.h"
#include "framework/tasks/IRoutine.h"

namespace kestrow::app {

class ResourceManager;

class SceneObjectHelper {
public:
    // The element type of a data collection.
    template <class Range>
    using ElementOf = std::remove_cvref_t<std::ranges::range_reference_t<const Range>>;

    // ---- hierarchies: the object and its descendants; an absent object does nothing ----

    // Sets the layer of every visited object except those whose name starts with `ingoreByName`
    // (ordinal; an empty prefix skips none) and, unless `ignoreByLayer` is -1, those already on
    // that layer. Inactive descendants are visited only with `includeInActive`.
    static void ChangeLayer(engine::GameObject* obj, int layer, std::string_view ingoreByName = {},
                            bool includeInActive = false, int ignoreByLayer = -1);
    // As ChangeLayer, also skipping every object that carries a particle system.
    static void ChangeLayerIgnorePaticles(engine::GameObject* obj, int layer,
                                          std::string_view ingoreByName = {}, bool includeInActive = false,
                                          int ignoreByLayer = -1);
    static void ChangeTag(engine::GameObject* obj, std::string_view tag, bool includeInActive = true);
    static void ChangeSkinnedMeshRendererAttribute(
        engine::GameObject* obj, bool includeInactive,
        const std::function<void(engine::rendering::SkinnedMeshRenderer&)>& action);
    // Replaces the alpha of every active UI graphic's colour, keeping red, green and blue.
    static void SetSceneObjectAlpha(engine::GameObject* obj, float alpha);

    // ---- nodes ----

    // The first node named exactly `nodeName`, the object first, then its descendants
    // depth-first, inactive ones included; nullptr when none.
    static engine::Transform* GetNodeTransform(engine::GameObject* obj, std::string_view nodeName);
    static const char* GetLeftHandIKNodeName(bool isGirl) {
        return isGirl ? "leftHandGrabForGirl" : "leftHandGrab";
    }
    // A copy of the node's object under `newParent`; with `copyNodeLocalMartix` it also takes the
    // node's name and local position, rotation and scale. nullptr for an absent node.
    static engine::Transform* CopyTransform(engine::Transform* node, engine::Transform* newParent,
                                            bool copyNodeLocalMartix = true);
    // Local position zero, rotation identity, scale one.
    static void NormalizedTransform(engine::Transform* transform);
    // World position and rotation, field of view and clip distances.
    static void CopyCameraState(const engine::Camera& source, engine::Camera& target);
    static engine::animation::AnimationEvent CreateAnimationEvent(float triggerTime,
                                                                  std::string functionName) {
        return {triggerTime, std::move(functionName)};
    }

    // ---- conversions ----

    static float MillisecondToSecond(float ms) { return ms * 0.001f; }
    static float SecondToMillsecond(float s) { return s * 1000.0f; }
    // The server counts hit points in thousandths.
    static float ServerHpToClientHP(int hp) { return static_cast<float>(hp) * 0.001f; }

    // ---- geometric tests ----

    // A vertical cylinder around the object against a sector of a vertical cylinder around
    // `sectorCenter`. The angle test takes the horizontal offset unnormalised; the distance test
    // is strict; touching vertical spans overlap. On success `hitPosOnXZPlane` is the point of
    // the object's cylinder facing the sector's center, else the zero vector.
    static bool PointInSector(const engine::Vector3& objectCenter, float objectBottomOffset,
                              float objectTopOffset, float objectRadius, const engine::Vector3& sectorCenter,
                              const engine::Vector3& sectorForward, float halfAngleCosin, float sectorRadius,
                              float sectorHeightBottom, float sectorHeightTop,
                              engine::Vector3& hitPosOnXZPlane);
    // Both points strictly on the same side of the line and in one plane with it.
    static bool SameSideAndSamePlane(const engine::Vector3& p1, const engine::Vector3& p2,
                                     const engine::Vector3& lineStart, const engine::Vector3& lineEnd);
    // Points on an edge are outside.
    static bool PointInTriangle(const engine::Vector3& p, const engine::Vector3& a, const engine::Vector3& b,
                                const engine::Vector3& c);
    // The normal of the surface met on the last 0.05 of the way to `position` along
    // `fireDirection`, or the zero vector.
    static engine::Vector3 GetNormalByPos(const engine::Vector3& position,
                                          const engine::Vector3& fireDirection, int layerMask = -1);
    // 0 when the sphere is outside a plane (normals point inwards); else its radius on the
    // camera's screen in pixels. The first form uses the main camera and gives 0 without one.
    static float CheckSphereInFrustum(std::span<const engine::Plane> planes, const engine::Vector3& center,
                                      float radius);
    static float CheckSphereInFrustum(std::span<const engine::Plane> planes, const engine::Vector3& center,
                                      float radius, const engine::Camera& camera);

    // ---- timing ----

    // A routine for the task runner: waits `delay` seconds, then calls the handler; without a
    // handler it ends at its first step. It cannot be rewound.
    static framework::TaskPtr DelayDoSomething(float delay, framework::Callback<> handler);

    // ---- copies of templates ----

    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T& Instantiate(const T& templ) { return engine::Object::Instantiate(templ); }

    // A copy named as the template (no suffix) under `parent`, keeping its local placement.
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T& AddChild(engine::Transform* parent, const T& templ) {
        T& copy = engine::Object::Instantiate(templ, parent, false);
        copy.gameObject().SetName(templ.gameObject().name());
        return copy;
    }

    // Asynchronous copy of the template at `path` (through the asset loader), placed under
    // `parent` with a reset local placement, named as the asset and active as `active` says;
    // the callback gets its component T, and the template path is unloaded (assets kept,
    // dependencies unloaded). Without an asset, a readable template, a component T on the copy,
    // or with a parent destroyed meanwhile, the callback gets nullptr and nothing is unloaded
    // (a copy without T is destroyed again).
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static void AddChildAsync(ResourceManager& loader, engine::Handle<engine::Transform> parent,
                              std::string_view path, framework::Callback<T*> callback = {},
                              bool active = false) {
        AddChildAsync(
            loader, std::move(parent), path,
            [](engine::GameObject& copy) -> engine::Component* { return copy.GetComponent<T>(); },
            [callback = std::move(callback)](engine::Component* component) {
                if (callback) {
                    callback(static_cast<T*>(component));
                }
            },
            active);
    }

    // ---- list filling ----
    // The item list belongs to the caller and is kept between calls: items are appended (copies
    // of the template under the parent), never removed or destroyed here. An item whose object
    // was destroyed elsewhere is skipped.

    template <class TItem>
    using ItemList = std::vector<engine::Handle<TItem>>;
    template <class TData>
    using IsItemEnabledFunc = std::function<bool(int dataIndex, const TData& data)>;
    template <class TItem>
    using SetItemContentFunc = std::function<void(int itemIndex, TItem& item)>;
    template <class TItem, class TData>
    using GetExistDataFunc = std::function<int(TItem& item, const std::vector<TData>& data)>;
    template <class TItem, class TData>
    using SetContentFunc = std::function<void(int dataIndex, TItem& item, const TData& data)>;
    template <class TItem>
    using ShowFunc = std::function<void(TItem& item, bool shown)>;

    // Grows the list to `count` items; items below `count` are active (and filled by `function`),
    // the others inactive.
    template <class TItem>
    static void CreateListItems(const TItem& templ, engine::Transform* parent, ItemList<TItem>* itemList,
                                int count,
                                const std::type_identity_t<SetItemContentFunc<TItem>>& function = {}) {
        if (itemList == nullptr) {
            return;
        }
        Append(templ, parent, *itemList, count);
        for (int i = 0; i < static_cast<int>(itemList->size()); ++i) {
            TItem* item = (*itemList)[static_cast<std::size_t>(i)].Get();
            if (item == nullptr) {
                continue;
            }
            item->gameObject().SetActive(i < count);
            if (i < count && function) {
                function(i, *item);
            }
        }
    }

    // Short form: the ranged form without the enabled test and the show callback.
    template <class TItem, class Range>
    static void SetListContent(
        const TItem& templ, engine::Transform* parent, ItemList<TItem>* itemList, const Range* data,
        const std::type_identity_t<SetContentFunc<TItem, ElementOf<Range>>>& setContent, int start = 0,
        int count = 0) {
        SetListContent(templ, parent, itemList, data, IsItemEnabledFunc<ElementOf<Range>>(), setContent,
                       start, count, ShowFunc<TItem>());
    }

    // Ranged form: items show the data from index `start` on (`count` of them when that many
    // exist, else the rest). An item refused by `isEnabled` is hidden and uses its element up.
    // Without `setContent` an item that is an IListItem fills itself.
    template <class TItem, class Range>
    static void SetListContent(
        const TItem& templ, engine::Transform* parent, ItemList<TItem>* itemList, const Range* data,
        const std::type_identity_t<IsItemEnabledFunc<ElementOf<Range>>>& isEnabled,
        const std::type_identity_t<SetContentFunc<TItem, ElementOf<Range>>>& setContent, int start = 0,
        int count = 0, const std::type_identity_t<ShowFunc<TItem>>& show = {}) {
        if (itemList == nullptr) {
            return;
        }
        if (data == nullptr) {
            HideAll(*itemList, show);
            return;
        }
        const int size = static_cast<int>(std::ranges::distance(*data));
        Append(templ, parent, *itemList, TargetCount(size, start, count));
        auto element = std::ranges::begin(*data);
        const auto end = std::ranges::end(*data);
        for (int skipped = 0; skipped < start && element != end; ++skipped) {
            ++element;
        }
        for (int i = 0; i < static_cast<int>(itemList->size()); ++i) {
            TItem* item = (*itemList)[static_cast<std::size_t>(i)].Get();
            if (element == end) {
                if (item != nullptr) {
                    SetActive(*item, false, show);
                }
                continue;
            }
            const auto& value = *element;
            ++element;
            if (item == nullptr) {
                continue;
            }
            const int dataIndex = start + i;
            if (isEnabled && !isEnabled(dataIndex, value)) {
                SetActive(*item, false, show);
                continue;
            }
            SetActive(*item, true, show);
            if (setContent) {
                setContent(dataIndex, *item, value);
            } else if (auto* listItem = dynamic_cast<IListItem*>(item)) {
                listItem->SetContent(dataIndex, framework::Body(&value));
            }
        }
    }

    // Keeping form: first the data the items already show (in the items' order, as
    // `getExistData` tells), then the other elements in data order, so a refreshed list changes
    // as little as possible.
    template <class TItem, class Range>
    static void SetListContent(
        const TItem& templ, engine::Transform* parent, ItemList<TItem>* itemList, const Range* data,
        const std::type_identity_t<IsItemEnabledFunc<ElementOf<Range>>>& isEnabled,
        const std::type_identity_t<SetContentFunc<TItem, ElementOf<Range>>>& setContent,
        const std::type_identity_t<GetExistDataFunc<TItem, ElementOf<Range>>>& getExistData, int count = 0,
        const std::type_identity_t<ShowFunc<TItem>>& show = {}) {
        if (itemList == nullptr) {
            return;
        }
        if (data == nullptr || !getExistData) {
            HideAll(*itemList, show);
            return;
        }
        auto list = framework::EnumerableExtend::ToListFromPool(*data);
        const int size = static_cast<int>(list->size());
        Append(templ, parent, *itemList, TargetCount(size, 0, count));
        auto order = framework::ListPool<int>::Get();
        for (const auto& handle : *itemList) {
            if (TItem* item = handle.Get()) {
                const int k = getExistData(*item, *list);
                if (k >= 0 && std::find(order->begin(), order->end(), k) == order->end()) {
                    order->push_back(k);
                }
            }
        }
        for (int d = 0; d < size; ++d) {
            if (std::find(order->begin(), order->end(), d) == order->end()) {
                order->push_back(d);
            }
        }
        for (int i = 0; i < static_cast<int>(itemList->size()); ++i) {
            TItem* item = (*itemList)[static_cast<std::size_t>(i)].Get();
            if (item == nullptr) {
                continue;
            }
            if (i < static_cast<int>(order->size()) && (*order)[static_cast<std::size_t>(i)] < size) {
                const int d = (*order)[static_cast<std::size_t>(i)];
                const auto& value = (*list)[static_cast<std::size_t>(d)];
                if (!isEnabled || isEnabled(d, value)) {
                    SetActive(*item, true, show);
                    if (setContent) {
                        setContent(d, *item, value);
                    }
                } else {
                    SetActive(*item, false, show);
                }
            } else {
                SetActive(*item, false, show);
            }
        }
        framework::ListPool<int>::Release(std::move(order));
        framework::EnumerableExtend::ReleaseToPool(std::move(list));
    }

private:
    static void AddChildAsync(ResourceManager& loader, engine::Handle<engine::Transform> parent,
                              std::string_view path,
                              std::function<engine::Component*(engine::GameObject&)> find,
                              std::function<void(engine::Component*)> done, bool active);

    static int TargetCount(int size, int start, int count) {
        return count != 0 && start + count <= size ? count : size - start;
    }

    template <class TItem>
    static void Append(const TItem& templ, engine::Transform* parent, ItemList<TItem>& itemList, int target) {
        while (static_cast<int>(itemList.size()) < target) {
            itemList.emplace_back(&AddChild(parent, templ));
        }
    }

    // Without a show callback the object is (de)activated; with one, a shown item is activated
    // first when inactive and hiding is left to the callback.
    template <class TItem>
    static void SetActive(TItem& item, bool shown, const std::type_identity_t<ShowFunc<TItem>>& show) {
        if (!show) {
            item.gameObject().SetActive(shown);
            return;
        }
        if (shown && !item.gameObject().activeSelf()) {
            item.gameObject().SetActive(true);
        }
        show(item, shown);
    }

    template <class TItem>
    static void HideAll(ItemList<TItem>& itemList, const std::type_identity_t<ShowFunc<TItem>>& show) {
        for (const auto& handle : itemList) {
            if (TItem* item = handle.Get()) {
                SetActive(*item, false, show);
            }
        }
    }
};

// Named forwards to the engine's destruction of objects.
class ObjectUtility {
public:
    // Destroys the scene object at the end of the frame (the name is kept as the game spells it).
    static void Destory(engine::GameObject* obj) { engine::Object::Destroy(obj); }
    static void Destroy(engine::Object* obj) { engine::Object::Destroy(obj); }
    static void Destroy(engine::Object* obj, float delay) { engine::Object::Destroy(obj, delay); }
    static void DestroyImmediate(engine::Object* obj) { engine::Object::DestroyImmediate(obj); }
    // Templates are the engine's assets: they go only when `allowDestroyingAssets` is set.
    static void DestroyImmediate(engine::GameObject* obj, bool allowDestroyingAssets);
};

}  // namespace kestrow::app
