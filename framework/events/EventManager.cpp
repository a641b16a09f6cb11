#include "framework/events/EventManager.h"

#include <string>

#include "framework/base/Errors.h"

namespace kestrow::framework {

namespace {

[[noreturn]] void ThrowBodyMismatch(DispatchableKeyView key, std::type_index expected,
                                    std::type_index actual) {
    throw InvalidCastError("Event '" + std::string(key.eventName) + "' carries bodies of type " +
                           expected.name() + ", not " + actual.name());
}

}  // namespace

void EventManager::Register(const DispatchableKey& key, const Callback<>& handler) {
    auto it = m_handlers.find(key.View());
    if (it == m_handlers.end()) {
        it = m_handlers.try_emplace(key).first;
    }
    it->second.MoveToEnd(handler);
}

void EventManager::RegisterTyped(const DispatchableKey& key, const ErasedHandler& handler) {
    auto it = m_paramHandlers.find(key.View());
    if (it == m_paramHandlers.end()) {
        it = m_paramHandlers.emplace(key, handler.MakeSignal()).first;
    } else if (it->second->BodyType() != handler.BodyType()) {
        ThrowBodyMismatch(key, it->second->BodyType(), handler.BodyType());
    }
    handler.RegisterIn(*it->second);
}

void EventManager::UnRegister(DispatchableKeyView key, const Callback<>& handler) {
    auto it = m_handlers.find(key);
    if (it == m_handlers.end()) {
        return;
    }
    it->second.Remove(handler);
    if (it->second.Empty()) {
        m_handlers.erase(it);
    }
}

void EventManager::UnRegisterTyped(DispatchableKeyView key, const ErasedHandler& handler) {
    auto it = m_paramHandlers.find(key);
    if (it == m_paramHandlers.end()) {
        return;
    }
    if (it->second->BodyType() != handler.BodyType()) {
        ThrowBodyMismatch(key, it->second->BodyType(), handler.BodyType());
    }
    // The signal stays, keeping its body type until ClearAll.
    handler.UnRegisterIn(*it->second);
}

void EventManager::ClearAll() {
    m_handlers.clear();
    m_paramHandlers.clear();
    m_onEventSent.Clear();
    m_onSend.Clear();
}

void EventManager::Send(DispatchableKeyView key) {
    SendLevel(key);
    m_onSend.Invoke(key);
}

void EventManager::SendLevel(DispatchableKeyView key) {
    if (auto it = m_handlers.find(key); it != m_handlers.end()) {
        // A snapshot: handlers may change the table, even erase this entry.
        const auto snapshot = it->second.Snapshot();
        if (snapshot) {
            for (const auto& handler : *snapshot) {
                handler();
            }
        }
    }
    if (key.IsKeyed()) {
        SendLevel(key.NameOnly());
    }
    m_onEventSent.Invoke(key.NameOnly());
}

void EventManager::SendTyped(DispatchableKeyView key, std::type_index bodyType, const void* body) {
    SendTypedLevel(key, bodyType, body);
    m_onSend.Invoke(key);
}

void EventManager::SendTypedLevel(DispatchableKeyView key, std::type_index bodyType, const void* body) {
    if (auto it = m_paramHandlers.find(key); it != m_paramHandlers.end()) {
        if (it->second->BodyType() != bodyType) {
            ThrowBodyMismatch(key, it->second->BodyType(), bodyType);
        }
        it->second->SendErased(body);
    }
    if (key.IsKeyed()) {
        SendTypedLevel(key.NameOnly(), bodyType, body);
    }
    m_onEventSent.Invoke(key);
}

}  // namespace kestrow::framework
