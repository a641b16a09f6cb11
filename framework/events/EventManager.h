#pragma once

#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/base/Manager.h"
#include "framework/events/EventKinds.h"
#include "framework/events/HandlerList.h"
#include "framework/events/IEventObserver.h"
#include "framework/events/IEventSender.h"

namespace kestrow::framework {

// The synchronous event bus. Delivery happens inside the send, on the sender's thread.
// A keyed send reaches the key's handlers, then those of its name alone; the observers
// of sent events are told at each level.
class EventManager : public Manager<EventManager>, public IEventObserver, public IEventSender {
public:
    using SentObserver = Callback<const DispatchableKeyView&>;

    void OnInit() override { ClearAll(); }
    void OnDestroy() override { ClearAll(); }

    using IEventObserver::Register;
    void Register(const DispatchableKey& key, const Callback<>& handler) override;
    void RegisterTyped(const DispatchableKey& key, const ErasedHandler& handler) override;
    void ClearAll() override;

    using IEventSender::Send;
    void Send(DispatchableKeyView key) override;
    void SendTyped(DispatchableKeyView key, const EventForm& form, const void* body) override;

    void UnRegister(DispatchableKeyView key, const Callback<>& handler);
    void UnRegister(DispatchableKeyView key, const Callback<const Body&>& handler) {
        UnRegisterT<Body>(key, handler);
    }
    template <typename T>
    void UnRegisterT(DispatchableKeyView key, const Callback<const T&>& handler) {
        UnRegisterTyped(key, TypedHandler<T>(handler));
    }
    void UnRegisterTyped(DispatchableKeyView key, const ErasedHandler& handler);

    void AddSentObserver(const SentObserver& observer) { m_onEventSent.Add(observer); }
    void RemoveSentObserver(const SentObserver& observer) { m_onEventSent.Remove(observer); }
    // Told once per send, with the key as sent, after every level was delivered (the observers
    // above are told at each level, so twice for a keyed send).
    void AddSendHook(const SentObserver& hook) { m_onSend.Add(hook); }
    void RemoveSendHook(const SentObserver& hook) { m_onSend.Remove(hook); }

    // The event table: from now on a registration or a send whose form differs from its name's row,
    // or of a name without a row, is refused with an error line and counted. Without a table every
    // name and form is admitted.
    void UseTable(std::shared_ptr<const EventTable> table);
    const EventTable* table() const noexcept { return m_table.get(); }
    // What this bus did with each row of its table, in the table's order.
    std::span<const EventTally> tallies() const noexcept { return m_tallies; }
    // Refusals so far, and the oldest line not yet taken (empty when none is waiting).
    std::size_t refusals() const noexcept { return m_refusals; }
    std::string TakeRefusal();

    // For tests and diagnostics.
    bool HasHandlers(DispatchableKeyView key) const { return m_handlers.find(key) != m_handlers.end(); }
    bool HasSignal(DispatchableKeyView key) const {
        return m_paramHandlers.find(key) != m_paramHandlers.end();
    }

private:
    // The row's tally when the form is admitted; null when refused. `admitted` tells which.
    EventTally* Admit(std::string_view name, bool hasName, const EventForm& form, bool& admitted);
    std::size_t SendLevel(DispatchableKeyView key);
    std::size_t SendTypedLevel(DispatchableKeyView key, std::type_index bodyType, const void* body);

    std::unordered_map<DispatchableKey, HandlerList<>, DispatchableKeyComparer, DispatchableKeyComparer>
        m_handlers;
    std::unordered_map<DispatchableKey, std::unique_ptr<ISignal>, DispatchableKeyComparer,
                       DispatchableKeyComparer>
        m_paramHandlers;
    HandlerList<const DispatchableKeyView&> m_onEventSent;
    HandlerList<const DispatchableKeyView&> m_onSend;
    std::shared_ptr<const EventTable> m_table;
    std::vector<EventTally> m_tallies;
    std::size_t m_refusals = 0;
    std::vector<std::string> m_waitingRefusals;
};

}  // namespace kestrow::framework
