#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>

#include "framework/base/Callback.h"
#include "framework/events/EventKinds.h"
#include "framework/events/HandlerList.h"

namespace kestrow::framework {

// The typed handlers of one key. Its body type is fixed when it is made.
class ISignal {
public:
    virtual ~ISignal() = default;
    virtual std::type_index BodyType() const noexcept = 0;
    // body points at a value of BodyType(); the caller has checked the type. How many handlers it called.
    virtual std::size_t SendErased(const void* body) const = 0;
};

template <typename T>
class Signal final : public ISignal {
public:
    void Register(const Callback<const T&>& handler) { m_action.MoveToEnd(handler); }
    void UnRegister(const Callback<const T&>& handler) { m_action.Remove(handler); }
    std::size_t Send(const T& msg) const { return m_action.Invoke(msg); }
    bool Empty() const { return m_action.Empty(); }

    std::type_index BodyType() const noexcept override { return typeid(T); }
    std::size_t SendErased(const void* body) const override { return Send(*static_cast<const T*>(body)); }

private:
    HandlerList<const T&> m_action;
};

// A typed handler whose body type is known only at run time, so that registrations of
// any body type go through one virtual operation and can be recorded in one list.
class ErasedHandler {
public:
    virtual ~ErasedHandler() = default;
    virtual std::type_index BodyType() const noexcept = 0;
    virtual EventForm Form() const noexcept = 0;
    virtual std::unique_ptr<ISignal> MakeSignal() const = 0;
    // The signal's type has been checked against BodyType().
    virtual void RegisterIn(ISignal& signal) const = 0;
    virtual void UnRegisterIn(ISignal& signal) const = 0;
    virtual std::unique_ptr<ErasedHandler> Clone() const = 0;
};

template <typename T>
class TypedHandler final : public ErasedHandler {
public:
    explicit TypedHandler(Callback<const T&> action) : m_action(std::move(action)) {}

    std::type_index BodyType() const noexcept override { return typeid(T); }
    EventForm Form() const noexcept override { return HandlerForm<T>(); }
    std::unique_ptr<ISignal> MakeSignal() const override { return std::make_unique<Signal<T>>(); }
    void RegisterIn(ISignal& signal) const override { static_cast<Signal<T>&>(signal).Register(m_action); }
    void UnRegisterIn(ISignal& signal) const override {
        static_cast<Signal<T>&>(signal).UnRegister(m_action);
    }
    std::unique_ptr<ErasedHandler> Clone() const override { return std::make_unique<TypedHandler>(m_action); }

private:
    Callback<const T&> m_action;
};

}  // namespace kestrow::framework
