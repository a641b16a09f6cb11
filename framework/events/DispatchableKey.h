#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "framework/events/EventKinds.h"

namespace kestrow::framework {

class DispatchableKey;

// A non-owning key, used for lookups and sends so that a send never copies the name.
struct DispatchableKeyView {
    static constexpr std::int32_t defaultKey = std::numeric_limits<std::int32_t>::min();

    std::int32_t key = defaultKey;
    std::int32_t subKey = defaultKey;
    std::string_view eventName;
    bool hasName = false;

    constexpr DispatchableKeyView() = default;
    // A null name is an absent name (a string_view of nullptr would be undefined).
    constexpr DispatchableKeyView(const char* name)
        : eventName(name != nullptr ? std::string_view(name) : std::string_view()),
          hasName(name != nullptr) {}
    constexpr DispatchableKeyView(std::string_view name) : eventName(name), hasName(true) {}
    DispatchableKeyView(const std::string& name) : eventName(name), hasName(true) {}
    constexpr DispatchableKeyView(std::int32_t k, std::int32_t sub, std::string_view name)
        : key(k), subKey(sub), eventName(name), hasName(true) {}
    DispatchableKeyView(const DispatchableKey& owned) noexcept;
    template <class T>
    constexpr DispatchableKeyView(EventId<T> id) : eventName(id.name), hasName(true) {}
    // A typed name narrowed to one object is `name.At(key, subKey)`, which keeps its form.
    template <class T>
    DispatchableKeyView(std::int32_t, std::int32_t, EventId<T>) = delete;
    template <class T>
    constexpr DispatchableKeyView(EventKey<T> k)
        : key(k.key), subKey(k.subKey), eventName(k.id.name), hasName(true) {}

    bool IsKeyed() const noexcept { return key != defaultKey || subKey != defaultKey; }
    DispatchableKeyView NameOnly() const noexcept {
        DispatchableKeyView v = *this;
        v.key = defaultKey;
        v.subKey = defaultKey;
        return v;
    }
    std::int32_t GetHashCode() const noexcept;
};

// An event address: a name and two numbers narrowing it to one object. Both numbers are
// defaultKey for an event addressed by name alone.
class DispatchableKey {
public:
    static constexpr std::int32_t defaultKey = DispatchableKeyView::defaultKey;

    // A key with an absent name.
    DispatchableKey() = default;
    DispatchableKey(std::int32_t key, std::int32_t subKey) : m_key(key), m_subKey(subKey) {}
    DispatchableKey(std::int32_t key, std::int32_t subKey, std::string_view eventName)
        : m_key(key), m_subKey(subKey), m_eventName(eventName), m_hasName(true) {}
    DispatchableKey(const char* eventName)
        : m_eventName(eventName ? eventName : ""), m_hasName(eventName != nullptr) {}
    DispatchableKey(std::string_view eventName) : m_eventName(eventName), m_hasName(true) {}
    DispatchableKey(const std::string& eventName) : m_eventName(eventName), m_hasName(true) {}
    template <class T>
    DispatchableKey(EventId<T> id) : m_eventName(id.name), m_hasName(true) {}
    template <class T>
    DispatchableKey(std::int32_t, std::int32_t, EventId<T>) = delete;
    template <class T>
    DispatchableKey(EventKey<T> k)
        : m_key(k.key), m_subKey(k.subKey), m_eventName(k.id.name), m_hasName(true) {}
    explicit DispatchableKey(DispatchableKeyView view)
        : m_key(view.key), m_subKey(view.subKey), m_eventName(view.eventName), m_hasName(view.hasName) {}

    std::int32_t Key() const noexcept { return m_key; }
    std::int32_t SubKey() const noexcept { return m_subKey; }
    const std::string& EventName() const noexcept { return m_eventName; }
    bool HasName() const noexcept { return m_hasName; }
    bool IsKeyed() const noexcept { return m_key != defaultKey || m_subKey != defaultKey; }
    DispatchableKeyView View() const noexcept { return DispatchableKeyView(*this); }
    std::int32_t GetHashCode() const noexcept { return View().GetHashCode(); }

    friend bool operator!=(DispatchableKeyView a, DispatchableKeyView b) noexcept;

private:
    std::int32_t m_key = defaultKey;
    std::int32_t m_subKey = defaultKey;
    std::string m_eventName;
    bool m_hasName = false;
};

inline DispatchableKeyView::DispatchableKeyView(const DispatchableKey& owned) noexcept
    : key(owned.Key()), subKey(owned.SubKey()), eventName(owned.EventName()), hasName(owned.HasName()) {}

// Ordinal names; an absent name equals only another absent name.
bool operator!=(DispatchableKeyView a, DispatchableKeyView b) noexcept;

// The equality and hash of the bus's tables; transparent, so views look keys up.
struct DispatchableKeyComparer {
    using is_transparent = void;

    static bool Equals(DispatchableKeyView x, DispatchableKeyView y) noexcept { return !(x != y); }
    static std::int32_t GetHashCode(DispatchableKeyView k) noexcept { return k.GetHashCode(); }

    bool operator()(DispatchableKeyView x, DispatchableKeyView y) const noexcept { return Equals(x, y); }
    std::size_t operator()(DispatchableKeyView k) const noexcept {
        return static_cast<std::uint32_t>(k.GetHashCode());
    }
};

}  // namespace kestrow::framework
