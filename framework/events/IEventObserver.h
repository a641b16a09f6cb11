#pragma once

#include "framework/core/Callback.h"
#include "framework/core/Object.h"
#include "framework/events/DispatchableKey.h"
#include "framework/events/Signal.h"

namespace kestrow::framework {

class IEventObserver {
public:
    virtual ~IEventObserver() = default;

    virtual void Register(const DispatchableKey& key, const Callback<>& handler) = 0;
    void Register(const DispatchableKey& key, const Callback<const Object&>& handler) {
        RegisterT<Object>(key, handler);
    }
    template <typename T>
    void RegisterT(const DispatchableKey& key, const Callback<const T&>& handler) {
        RegisterTyped(key, TypedHandler<T>(handler));
    }
    virtual void ClearAll() = 0;

    virtual void RegisterTyped(const DispatchableKey& key, const ErasedHandler& handler) = 0;
};

}  // namespace kestrow::framework
