/*
 * Keeps the counts behind notification badges and brings them to the screen over the event bus.
 * Senders and badges post set, add and remove events; ReddotModule stores a count per key and
 * answers with count events for that key and for the totals above it. Every ReddotComponent hears
 * all count events and acts on those matching its own key. A badge subscribes first and then
 * announces itself, which makes the module send a current count. What it shows is either its own
 * object or a copy leased from ReddotPool.
 */
#include "hall/shell/Reddot.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "app/events/EventNames.h"
#include "engine/GameObject.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/StringTools.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;

// The standard promises equal results only within one run of the program, so this value must not
// be saved or sent elsewhere.
std::uint32_t StringHash(const std::string& text) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
}

}  // namespace

// Different keys can share a hash: ids are cut to 32 bits, swapping name and module changes
// nothing, and an equal name and module cancel out. Equality has to compare all the parts.
std::int32_t Reddot::Key::GetHashCode() const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(id) ^ StringHash(name) ^ StringHash(module));
}

std::string Reddot::Key::ToString() const {
    return fmt::format("{}:{},{}", id, module, name);
}

Reddot Reddot::Event(std::string_view module, std::string_view name, std::int64_t id, std::int32_t count) {
    return Reddot{count, Key(module, name, id), false};
}

// The key is the bare module, which the module would otherwise drop; the flag is what lets it be
// stored.
Reddot Reddot::Single(std::string_view module, std::int32_t count) {
    Reddot payload = Event(module, "", -1, count);
    payload.singleLevel = true;
    return payload;
}

// An id of -1 stands for no id, so this addresses a name within the module; the overload below
// addresses an id without a name.
Reddot Reddot::Get(std::string_view module, std::string_view name, std::int32_t count) {
    return Event(module, name, -1, count);
}

Reddot Reddot::Get(std::string_view module, std::int64_t id, std::int32_t count) {
    return Event(module, "", id, count);
}

// The body carries the address of the caller's object. A receiver that needs the data after its
// handler returns has to copy it.
void SendReddotEvent(framework::IEventSender& bus, framework::EventId<framework::Body> name,
                     const Reddot& dot) {
    bus.Send(name, framework::Body(&dot));
}

// Adapts a typed handler to the bus. A body that holds no Reddot is dropped without a call.
framework::Callback<const framework::Body&> ReddotHandler(framework::Callback<const Reddot&> handler) {
    return framework::Callback<const framework::Body&>(
        [handler = std::move(handler)](const framework::Body& body) {
            if (const Reddot* dot = framework::BodyOf<Reddot>(body)) {
                handler(*dot);
            }
        });
}

void ReddotModule::OnInit() {
    KESTROW_PATCHABLE(ReddotModule, OnInit);
    LogicController::OnInit();
    using Handler = framework::Callback<const Reddot&>;
    // In the payload, the field called module holds the whole key: module, name and id.
    eventObserver()->Register(
        names::Reddot::SET,
        ReddotHandler(Handler([this](const Reddot& r) { SetReddot(r.singleLevel, r.module, r.count); })));
    eventObserver()->Register(
        names::Reddot::ADD,
        ReddotHandler(Handler([this](const Reddot& r) { AddReddot(r.singleLevel, r.module, r.count); })));
    eventObserver()->Register(
        names::Reddot::REMOVE,
        ReddotHandler(Handler([this](const Reddot& r) { RemoveReddot(r.singleLevel, r.module, r.count); })));
    // Only the key matters when a badge registers; its count and level flag are not read.
    eventObserver()->Register(
        names::Reddot::_REGISTER,
        ReddotHandler(Handler([this](const Reddot& r) { RegisterComponent(r.module); })));
}

// A bare module key belongs to the total computed from its entries, so an ordinary event may not
// store a count under it.
bool ReddotModule::Ignored(bool singleLevel, const Reddot::Key& key) {
    return !singleLevel && key.name.empty() && key.id < 0;
}

// A null name adds up the whole module. With counts of 2 and 3 under name "a" and 1 under "b", the
// module gives 6 and "a" gives 5. Adding in 64 bits and capping afterwards keeps large counts from
// wrapping to negative.
std::int32_t ReddotModule::Sum(std::string_view module, const std::string* name) const {
    std::int64_t sum = 0;
    for (const auto& [key, count] : m_reddotComponents) {
        if (key.module == module && (name == nullptr || key.name == *name)) {
            sum += count;
        }
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

void ReddotModule::SetReddot(bool singleLevel, const Reddot::Key& key, std::int32_t count) {
    KESTROW_PATCHABLE(ReddotModule, SetReddot, singleLevel, key, count);
    if (Ignored(singleLevel, key)) {
        return;
    }
    // Stored before the totals go out, because both sums below read this map. A count of 0 stays
    // as an entry.
    m_reddotComponents.insert_or_assign(key, count);
    SendCount(key, count);
    if (singleLevel) {
        return;
    }
    SendCount(Reddot::Key(key.module), Sum(key.module, nullptr));
    // The total for a name goes out only when the key has an id below that name; without an id the
    // key's own count has already been sent.
    if (!key.name.empty() && key.id >= 0) {
        SendCount(Reddot::Key(key.module, key.name), Sum(key.module, &key.name));
    }
}

void ReddotModule::AddReddot(bool singleLevel, const Reddot::Key& key, std::int32_t count) {
    KESTROW_PATCHABLE(ReddotModule, AddReddot, singleLevel, key, count);
    if (Ignored(singleLevel, key)) {
        return;
    }
    // An unknown key starts from 0. The sum is taken in 64 bits and held between 0 and the largest
    // 32-bit value, so a stored 2 with -5 added gives 0.
    const std::int64_t stored = StoredCount(key).value_or(0);
    const std::int64_t sum = std::min<std::int64_t>(stored + count, std::numeric_limits<std::int32_t>::max());
    SetReddot(singleLevel, key, static_cast<std::int32_t>(std::max<std::int64_t>(sum, 0)));
}

void ReddotModule::RemoveReddot(bool singleLevel, const Reddot::Key& key, std::int32_t count) {
    KESTROW_PATCHABLE(ReddotModule, RemoveReddot, singleLevel, key, count);
    if (Ignored(singleLevel, key)) {
        return;
    }
    const std::int64_t stored = StoredCount(key).value_or(0);
    // Removing more than is stored stops at 0: 3 less 5 gives 0. That 0 is stored and announced,
    // which tells the badges to hide.
    const std::int64_t left =
        std::clamp<std::int64_t>(stored - count, 0, std::numeric_limits<std::int32_t>::max());
    SetReddot(singleLevel, key, static_cast<std::int32_t>(left));
}

void ReddotModule::RegisterComponent(const Reddot::Key& key) {
    KESTROW_PATCHABLE(ReddotModule, RegisterComponent, key);
    // A stored 0 counts as found and is sent as it is. Only a key without an entry leads to the
    // module's total, addressed to the bare module key.
    if (const auto stored = StoredCount(key)) {
        SendCount(key, *stored);
        return;
    }
    SendCount(Reddot::Key(key.module), Sum(key.module, nullptr));
}

void ReddotModule::SendCount(const Reddot::Key& key, std::int32_t count) {
    KESTROW_PATCHABLE(ReddotModule, SendCount, key, count);
    if (framework::EventManager* bus = context().events()) {
        SendReddotEvent(*bus, names::Reddot::_SET_COUNT, Reddot::Event(key.module, key.name, key.id, count));
    }
}

std::optional<std::int32_t> ReddotModule::StoredCount(const Reddot::Key& key) const {
    KESTROW_PATCHABLE(ReddotModule, StoredCount, key);
    const auto it = m_reddotComponents.find(key);
    return it != m_reddotComponents.end() ? std::optional<std::int32_t>(it->second) : std::nullopt;
}

void ReddotPool::Awake() {
    framework::SingletonBehaviour<ReddotPool>::Awake();
    // Copies live under the pool's own object; badges are few, so the pool stays small.
    m_pool = std::make_unique<app::SceneObjectPool>(engine::Handle<engine::Transform>(&transform()),
                                                    reddotTemplate, 3, 20, false);
}

// Before Awake has built the pool, the caller gets an empty lease and must test it before use.
app::SceneObjectPool::Lease ReddotPool::Get() {
    return m_pool ? m_pool->Get() : app::SceneObjectPool::Lease();
}

void ReddotPool::Release(const app::SceneObjectPool::Lease& lease) {
    if (m_pool) {
        m_pool->Release(lease);
        m_updated = true;
    }
}

ReddotComponent& ReddotComponent::Add(engine::GameObject& object,
                                      engine::Handle<engine::ui::RectTransform> root, bool usePublicResources,
                                      bool singleLevel, std::string_view module, std::string_view subname,
                                      std::int64_t id) {
    auto* badge = object.GetComponent<ReddotComponent>();
    if (badge == nullptr) {
        badge = &object.AddComponent<ReddotComponent>();
    }
    // The old subscription has to go before the key changes, or Init below would subscribe a
    // reused badge twice. On a new badge this does nothing.
    badge->Unregister();
    badge->root = std::move(root);
    badge->module = std::string(module);
    badge->subname = std::string(subname);
    badge->id = id;
    badge->singleLevel = singleLevel;
    badge->useReddotPool = usePublicResources;
    // Needed even if Awake has already run on a new component: its module was still empty then,
    // and Init returns early without one.
    badge->Init();
    return *badge;
}

// Badges sit on the templates of many screens: they talk to the bus of the client showing them.
framework::EventManager* ReddotComponent::Bus() const {
    return framework::ContextOf(*this).events();
}

ReddotPool* ReddotComponent::Pool() const {
    return framework::ContextOf(*this).get<ReddotPool>();
}

Reddot ReddotComponent::Payload(int count) const {
    return singleLevel ? Reddot::Single(module, count) : Reddot::Event(module, subname, id, count);
}

void ReddotComponent::Add(int count) {
    if (framework::EventManager* bus = Bus()) {
        SendReddotEvent(*bus, names::Reddot::ADD, Payload(count));
    }
}

void ReddotComponent::Set(int count) {
    if (framework::EventManager* bus = Bus()) {
        SendReddotEvent(*bus, names::Reddot::SET, Payload(count));
    }
}

void ReddotComponent::Remove(int count) {
    if (framework::EventManager* bus = Bus()) {
        SendReddotEvent(*bus, names::Reddot::REMOVE, Payload(count));
    }
}

void ReddotComponent::OnSetCountEvent(const framework::Body& body) {
    if (const Reddot* dot = framework::BodyOf<Reddot>(body)) {
        SetReddotCount(*dot);
    }
}

void ReddotComponent::Awake() {
    Init();
}

void ReddotComponent::Init() {
    framework::EventManager* bus = Bus();
    if (module.empty() || bus == nullptr) {
        return;
    }
    // This handle lets Unregister find out later whether the bus still exists, without looking up
    // the context again.
    m_bus = framework::ContextOf(*this).managerHandle<framework::EventManager>();
    m_onSetCount = framework::Callback<const framework::Body&>::Bind<&ReddotComponent::OnSetCountEvent>(this);
    // Subscribing must come before the registration event below, because the answer arrives as a
    // count event and would be missed otherwise.
    bus->Register(names::Reddot::_SET_COUNT, m_onSetCount);
    m_registered = true;
    // The full key, also for single-level badges: the badge gets its current count at once.
    SendReddotEvent(*bus, names::Reddot::_REGISTER, Reddot::Event(module, subname, id, 1));
}

// May be called repeatedly: the flag lets only the first call after a registration through. If the
// bus is already gone, there is nothing left to unsubscribe from.
void ReddotComponent::Unregister() {
    if (!m_registered) {
        return;
    }
    m_registered = false;
    if (auto bus = m_bus.lock()) {
        bus->UnRegister(names::Reddot::_SET_COUNT, m_onSetCount);
    }
}

void ReddotComponent::SetReddotCount(const Reddot& evt) {
    if (evt.module != Reddot::Key(module, subname, id)) {
        return;
    }
    const int previous = m_count;
    m_count = evt.count;
    // Totals are sent again after each change in the module, so a repeated count must not trigger
    // the callbacks or redraw the badge.
    if (m_count == previous) {
        return;
    }
    if (m_count < 1) {
        OnRemoveReddot();
    } else {
        OnAddReddot();
    }
}

// Runs for every new positive count, not just the first, and again on enabling, so onAdd can be
// called several times without an onRemove between.
void ReddotComponent::OnAddReddot() {
    if (onAdd) {
        onAdd(m_count);
    }
    if (!useReddotPool) {
        if (engine::GameObject* badge = reddotObject.Get()) {
            badge->SetActive(true);
        }
        return;
    }
    ReddotPool* pool = Pool();
    // A badge already held is kept: going from 3 to 5 takes no second copy and only rewrites the
    // number below.
    if (!m_poolObject && pool != nullptr) {
        m_poolObject = pool->Get();
        if (engine::GameObject* badge = m_poolObject.Get()) {
            m_poolItem = badge->GetComponent<ReddotItem>();
            if (auto* rect = badge->GetComponent<engine::ui::RectTransform>()) {
                // The parent is set first because anchors and anchored position are relative to
                // it. Scale is reset afterwards, and the badge is switched on last, once it is in
                // place.
                badge->transform().SetParent(root ? &root->transform() : nullptr, false);
                rect->SetAnchorMax(anchorMax);
                rect->SetAnchorMin(anchorMin);
                rect->SetAnchoredPosition3D(position);
                badge->transform().SetLocalScale(engine::Vector3::one());
            }
            badge->SetActive(true);
        }
    }
    if (ReddotItem* item = m_poolItem.Get(); item != nullptr && m_poolObject) {
        if (engine::ui::Text* number = item->number.Get()) {
            number->SetText(framework::StringTools::IntToString(m_count));
        }
    }
}

// Also runs on disabling, so onRemove may receive a count above 0. The count itself is left alone
// here.
void ReddotComponent::OnRemoveReddot() {
    if (onRemove) {
        onRemove(m_count);
    }
    if (engine::GameObject* badge = reddotObject.Get()) {
        badge->SetActive(false);
    }
    if (engine::GameObject* badge = m_poolObject.Get()) {
        badge->SetActive(false);
        if (ReddotPool* pool = Pool()) {
            pool->Release(m_poolObject);
        }
    }
    // Cleared even when no pool was found, so the next positive count asks for a new copy.
    m_poolObject = {};
    m_poolItem = nullptr;
}

// The subscription lasts until OnDestroy, so m_count also follows changes while the component is
// disabled, and the badge can be restored here without asking the module.
void ReddotComponent::OnEnable() {
    if (m_count > 0) {
        OnAddReddot();
    }
}

void ReddotComponent::OnDisable() {
    OnRemoveReddot();
}

void ReddotComponent::OnDestroy() {
    Unregister();
}

}  // namespace kestrow::hall
