#pragma once
// Count badges: the payload and key data proxies address a badge with, the module that stores
// every count and publishes per-module and per-name totals, and the badge component with its
// shared pool of numbered badges.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/util/SceneObjectPool.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/base/Callback.h"
#include "framework/registry/LogicController.h"
#include "framework/util/SingletonBehaviour.h"
#include "scripting/PatchSlot.h"

namespace kestrow::hall {

// The payload of the red-dot events. Factories return a fresh value; a receiver copies what it
// keeps past its handler.
struct Reddot {
    struct Key {
        std::string module;
        std::string name;
        std::int64_t id = -1;

        Key() = default;
        Key(std::string_view m, std::string_view n, std::int64_t i) : module(m), name(n), id(i) {}
        Key(std::string_view m, std::string_view n) : Key(m, n, -1) {}
        // The id is stored negated, keeping such keys apart from the positive ids.
        Key(std::string_view m, int i) : Key(m, "", -static_cast<std::int64_t>(i)) {}
        // The module-only key.
        Key(std::string_view m) : Key(m, "", -1) {}       // NOLINT: keys convert from module names
        Key(const char* m) : Key(std::string_view(m)) {}  // NOLINT

        bool operator==(const Key&) const = default;
        std::int32_t GetHashCode() const;
        // "{id}:{module},{name}".
        std::string ToString() const;
    };
    struct DispatchableKeyComparer {
        std::size_t operator()(const Key& key) const { return static_cast<std::uint32_t>(key.GetHashCode()); }
        bool operator()(const Key& a, const Key& b) const { return a == b; }
    };

    std::int32_t count = 0;
    Key module;
    bool singleLevel = false;

    static Reddot Event(std::string_view module, std::string_view name, std::int64_t id, std::int32_t count);
    static Reddot Single(std::string_view module, std::int32_t count);
    static Reddot Get(std::string_view module, std::string_view name, std::int32_t count);
    static Reddot Get(std::string_view module, std::int64_t id, std::int32_t count);
};

// The badge events carry their dot as an object body: these send one and hear one.
void SendReddotEvent(framework::IEventSender& bus, framework::EventId<framework::Body> name,
                     const Reddot& dot);
framework::Callback<const framework::Body&> ReddotHandler(framework::Callback<const Reddot&> handler);

// Menu names of badges placed on templates.
struct MenuReddot {
    static constexpr std::string_view MENU = "Menu";
    static constexpr std::string_view MENU_MAIL = "Mail";
    static constexpr std::string_view MENU_ANNOUNCE = "Announce";
    static constexpr std::string_view MENU_OPTION = "Option";
    static constexpr std::string_view MENU_PERSONAL_INFO = "PersonalInfo";
};

// Stores the count of every key ever set (a cleared key keeps 0) and answers the badges through
// "Event.Reddot.SetCount". Totals are recomputed on every change.
class ReddotModule : public framework::LogicController {
public:
    ReddotModule() { KESTROW_PATCHABLE_CONSTRUCTOR(ReddotModule); }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::LogicController, OnInit)

    void SetReddot(bool singleLevel, const Reddot::Key& key, std::int32_t count);
    void AddReddot(bool singleLevel, const Reddot::Key& key, std::int32_t count);
    void RemoveReddot(bool singleLevel, const Reddot::Key& key, std::int32_t count);
    void RegisterComponent(const Reddot::Key& key);
    void SendCount(const Reddot::Key& key, std::int32_t count);
    // The stored count of a key; none when it was never set.
    std::optional<std::int32_t> StoredCount(const Reddot::Key& key) const;

private:
    // Module-only keys change only through single-level events.
    static bool Ignored(bool singleLevel, const Reddot::Key& key);
    std::int32_t Sum(std::string_view module, const std::string* name) const;

    std::unordered_map<Reddot::Key, std::int32_t, Reddot::DispatchableKeyComparer,
                       Reddot::DispatchableKeyComparer>
        m_reddotComponents;
};

// The number of a pooled badge.
class ReddotItem final : public engine::Cloneable<ReddotItem> {
public:
    engine::Handle<engine::ui::Text> number;
};

// The scene's shared pool of numbered badges, made from `reddotTemplate` when the pool awakes.
class ReddotPool final : public engine::Cloneable<ReddotPool, framework::SingletonBehaviour<ReddotPool>> {
public:
    ReddotPool() = default;

    engine::Handle<engine::GameObject> reddotTemplate;

    app::SceneObjectPool::Lease Get();
    void Release(const app::SceneObjectPool::Lease& lease);
    bool updated() const { return m_updated; }
    // Idle and used badges, for tests and diagnostics.
    int GetCurrentCount() const { return m_pool ? m_pool->GetCurrentCount() : 0; }

protected:
    void Awake() override;

private:
    std::unique_ptr<app::SceneObjectPool> m_pool;
    bool m_updated{false};
};

// A badge showing the count of one key: its own object, or a numbered badge from the pool.
class ReddotComponent : public engine::Cloneable<ReddotComponent> {
public:
    ReddotComponent() = default;

    std::string module;
    std::string subname;
    std::int64_t id = -1;
    engine::Handle<engine::GameObject> reddotObject;
    bool singleLevel = false;
    bool useReddotPool = false;
    engine::Handle<engine::ui::RectTransform> root;
    engine::Vector3 position{};
    engine::Vector2 anchorMin{0.0f, 1.0f};
    engine::Vector2 anchorMax{0.0f, 1.0f};
    std::function<void(int)> onAdd;
    std::function<void(int)> onRemove;

    int Count() const { return m_count; }
    void SetCount(int count) { m_count = count; }
    bool HoldsPooledBadge() const { return static_cast<bool>(m_poolObject); }
    ReddotItem* poolItem() const { return m_poolItem.Get(); }

    // The object's badge (added when missing), keyed and registered afresh.
    static ReddotComponent& Add(engine::GameObject& object, engine::Handle<engine::ui::RectTransform> root,
                                bool usePublicResources, bool singleLevel, std::string_view module,
                                std::string_view subname, std::int64_t id);

    void Add(int count);
    void Set(int count);
    void Remove(int count);

    void Init();
    void SetReddotCount(const Reddot& evt);
    void OnSetCountEvent(const framework::Body& body);

protected:
    virtual void OnAddReddot();
    virtual void OnRemoveReddot();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Reddot Payload(int count) const;
    void Unregister();
    framework::EventManager* Bus() const;
    ReddotPool* Pool() const;

    // Kept by handle: the registry may go before the badge does.
    std::weak_ptr<framework::EventManager> m_bus;
    framework::Callback<const framework::Body&> m_onSetCount;
    bool m_registered{false};
    app::SceneObjectPool::Lease m_poolObject;
    engine::Handle<ReddotItem> m_poolItem;
    int m_count{0};
};

}  // namespace kestrow::hall
