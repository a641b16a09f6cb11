#pragma once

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
        SendTyped(key, typeid(T), &body);
    }

    virtual void SendTyped(DispatchableKeyView key, std::type_index bodyType, const void* body) = 0;
};

}  // namespace kestrow::framework
