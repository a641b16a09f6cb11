#pragma once

#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "framework/base/Body.h"
#include "framework/events/DispatchableKey.h"

namespace kestrow::framework {

class IEventSender {
public:
    virtual ~IEventSender() = default;

    virtual void Send(DispatchableKeyView key) = 0;
    void Send(DispatchableKeyView key, const Body& body) { SendT<Body>(key, body); }

    // Reaches only handlers registered for exactly T.
    template <typename T>
    void SendT(DispatchableKeyView key, const T& body) {
        SendTyped(key, SendForm<T>(), &body);
    }

    // The table's typed names: a send of another form than the name's row does not compile.
    void Send(EventId<NoBody> id) { Send(DispatchableKeyView(id)); }
    void Send(EventKey<NoBody> key) { Send(DispatchableKeyView(key)); }
    template <class E>
    void Send(EventId<E>) = delete;  // the event carries a body
    template <class E>
    void Send(EventKey<E>) = delete;  // the event carries a body
    void Send(EventId<Body> id, const Body& body) { SendT<Body>(DispatchableKeyView(id), body); }
    void Send(EventKey<Body> key, const Body& body) { SendT<Body>(DispatchableKeyView(key), body); }
    template <class E>
    void Send(EventId<E>, const Body&) = delete;  // the event has no body, or a typed one
    template <class E>
    void Send(EventKey<E>, const Body&) = delete;  // the event has no body, or a typed one
    template <typename T, class E>
    void SendT(EventId<E> id, const T& body) {
        static_assert(std::is_same_v<T, E>, "the event's row carries another body type");
        SendTyped(DispatchableKeyView(id), SendForm<T>(), &body);
    }
    template <typename T, class E>
    void SendT(EventKey<E> key, const T& body) {
        static_assert(std::is_same_v<T, E>, "the event's row carries another body type");
        SendTyped(DispatchableKeyView(key), SendForm<T>(), &body);
    }

    // `form` names the body's type; body points at a value of it.
    virtual void SendTyped(DispatchableKeyView key, const EventForm& form, const void* body) = 0;
};

}  // namespace kestrow::framework
