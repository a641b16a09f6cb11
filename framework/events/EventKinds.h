#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "framework/base/Body.h"

namespace kestrow::framework {

// The body form of an event sent and heard without a body.
struct NoBody {};

// The row form of an event sent both with a body of T and without one (the navigation stack's pop:
// with the screen to pop, or without to pop the top).
template <class T>
struct OrNoBody {};

// A body type's identity that needs no complete type, so the event table can name body types of
// the layers above it. One address per type in the whole process.
using BodyTag = const void*;
namespace detail {
template <class T>
inline constexpr char kBodyTag = 0;
}  // namespace detail
template <class T>
constexpr BodyTag BodyTagOf() noexcept {
    return &detail::kBodyTag<T>;
}

// What travels with an event: nothing, an untyped body, or a typed body of one type.
enum class EventBodyKind : std::uint8_t { None, Object, Typed };

template <class T>
constexpr EventBodyKind BodyKindOf() noexcept {
    if constexpr (std::is_same_v<T, NoBody>) {
        return EventBodyKind::None;
    } else if constexpr (std::is_same_v<T, Body>) {
        return EventBodyKind::Object;
    } else {
        return EventBodyKind::Typed;
    }
}

template <class T>
struct EventKey;

// An event name that knows its body form: NoBody, Body (an untyped body) or the typed body's type.
// The bus's forms that take it do not compile for a handler or a send of another form.
template <class T>
struct EventId {
    using BodyType = T;
    std::string_view name;

    constexpr operator std::string_view() const noexcept { return name; }
    constexpr const char* data() const noexcept { return name.data(); }
    constexpr std::size_t size() const noexcept { return name.size(); }
    friend constexpr bool operator==(EventId a, std::string_view b) noexcept { return a.name == b; }
    template <class U>
    friend constexpr bool operator==(EventId a, EventId<U> b) noexcept {
        return a.name == b.name;
    }
    // The same event narrowed to one object.
    constexpr EventKey<T> At(std::int32_t key, std::int32_t subKey) const noexcept {
        return {*this, key, subKey};
    }
};

template <class T>
struct EventKey {
    using BodyType = T;
    EventId<T> id;
    std::int32_t key;
    std::int32_t subKey;
};

template <class T>
inline constexpr bool kIsEventId = false;
template <class T>
inline constexpr bool kIsEventId<EventId<T>> = true;
template <class T>
inline constexpr bool kIsEventId<EventKey<T>> = true;

// One row of the event table: a name and the one body form every sender and handler uses.
struct EventKindRow {
    std::string_view name;
    EventBodyKind kind;
    BodyTag body;               // BodyTagOf<T>() of the typed body; Body's for an object; NoBody's for none
    std::string_view bodyName;  // the body type as the table writes it
    bool sendable = true;       // false for a family name that names no event of its own
    bool alsoNone = false;      // sent without a body as well
};

template <class T>
struct RowForm {
    using Body = T;
    static constexpr bool alsoNone = false;
};
template <class T>
struct RowForm<OrNoBody<T>> {
    using Body = T;
    static constexpr bool alsoNone = true;
};

template <class T>
constexpr EventKindRow KindRow(std::string_view name, std::string_view bodyName,
                               bool sendable = true) noexcept {
    using B = typename RowForm<T>::Body;
    return {name, BodyKindOf<B>(), BodyTagOf<B>(), bodyName, sendable, RowForm<T>::alsoNone};
}

// The event table the bus checks registrations and sends against: rows found by name.
class EventTable {
public:
    explicit EventTable(std::span<const EventKindRow> rows);

    const EventKindRow* Find(std::string_view name) const noexcept;
    std::size_t IndexOf(const EventKindRow& row) const noexcept {
        return static_cast<std::size_t>(&row - m_rows.data());
    }
    std::span<const EventKindRow> rows() const noexcept { return m_rows; }

private:
    std::span<const EventKindRow> m_rows;
    std::unordered_map<std::string_view, std::size_t> m_byName;
};

// How a caller registers or sends, as the check compares it with the row.
struct EventForm {
    bool send;  // a send, else a registration
    EventBodyKind kind;
    BodyTag body;
    const std::type_info* type;  // for the line only
};

template <class T>
EventForm SendForm() noexcept {
    return {true, BodyKindOf<T>(), BodyTagOf<T>(), &typeid(T)};
}
template <class T>
EventForm HandlerForm() noexcept {
    return {false, BodyKindOf<T>(), BodyTagOf<T>(), &typeid(T)};
}

// The refusal line of a form the row does not admit (empty when it does): names the event, the
// row's form and the caller's.
std::string CheckEventForm(std::string_view name, const EventKindRow* row, const EventForm& form);

// What a run did with each row: sends, sends that some handler heard, registrations, handler calls.
struct EventTally {
    std::uint32_t sent = 0;
    std::uint32_t heard = 0;
    std::uint32_t registered = 0;
    std::uint32_t reached = 0;
};

}  // namespace kestrow::framework
