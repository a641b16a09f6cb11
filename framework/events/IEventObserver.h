/*
 * Registers event handlers under a key, with or without a body. Handlers that take a body are
 * wrapped in a TypedHandler and reach the virtual RegisterTyped as an ErasedHandler, since a
 * template cannot be virtual; bodiless ones go to their own virtual Register. The overloads taking
 * an event id check the handler's form at compile time, then follow the same two routes.
 */
#pragma once

#include <type_traits>

#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "framework/events/DispatchableKey.h"
#include "framework/events/Signal.h"

namespace kestrow::framework {

class IEventObserver {
public:
    virtual ~IEventObserver() = default;

    virtual void Register(const DispatchableKey& key, const Callback<>& handler) = 0;
    void Register(const DispatchableKey& key, const Callback<const Body&>& handler) {
        RegisterT<Body>(key, handler);
    }
    template <typename T>
    void RegisterT(const DispatchableKey& key, const Callback<const T&>& handler) {
        // The wrapper is a temporary that ends with this call, so an implementation that keeps the
        // handler must Clone it rather than store its address.
        RegisterTyped(key, TypedHandler<T>(handler));
    }

    // The table's typed names: a handler of another form than the name's row does not compile.
    template <class Id>
    requires kIsEventId<Id>
    void Register(Id id, const Callback<>& handler) {
        static_assert(std::is_same_v<typename Id::BodyType, NoBody>,
                      "the event's row carries a body: register a handler of it");
        Register(DispatchableKey(id), handler);
    }
    template <class Id>
    requires kIsEventId<Id>
    void Register(Id id, const Callback<const Body&>& handler) {
        static_assert(std::is_same_v<typename Id::BodyType, Body>,
                      "the event's row carries no body or a typed one");
        RegisterT<Body>(DispatchableKey(id), handler);
    }
    template <typename T, class Id>
    requires kIsEventId<Id>
    void RegisterT(Id id, const Callback<const T&>& handler) {
        static_assert(std::is_same_v<typename Id::BodyType, T>, "the event's row carries another body type");
        RegisterTyped(DispatchableKey(id), TypedHandler<T>(handler));
    }

    virtual void ClearAll() = 0;

    virtual void RegisterTyped(const DispatchableKey& key, const ErasedHandler& handler) = 0;
};

}  // namespace kestrow::framework
