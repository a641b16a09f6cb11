#pragma once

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
        RegisterTyped(key, TypedHandler<T>(handler));
    }
    virtual void ClearAll() = 0;

    virtual void RegisterTyped(const DispatchableKey& key, const ErasedHandler& handler) = 0;
};

}  // namespace kestrow::framework
