/*
 * Admits, delivers and counts events. A registration or send first passes Admit, which checks its
 * form against the table, if one is set, and yields the row's tally; a refused call ends there and
 * touches no handler. Handlers without a body and typed signals live in separate maps, and a send
 * looks only in the map of its own kind. A keyed send goes from the full key to the name alone,
 * and the calls made at both levels add up in one tally entry. Unregistering skips the table
 * check.
 */
#include "framework/events/EventManager.h"

#include <string>

#include "framework/base/Errors.h"
#include "framework/base/FrameworkLog.h"

namespace kestrow::framework {

namespace {

[[noreturn]] void ThrowBodyMismatch(DispatchableKeyView key, std::type_index expected,
                                    std::type_index actual) {
    throw InvalidCastError("Event '" + std::string(key.eventName) + "' carries bodies of type " +
                           expected.name() + ", not " + actual.name());
}

}  // namespace

void EventManager::UseTable(std::shared_ptr<const EventTable> table) {
    m_table = std::move(table);
    // Tallies run parallel to the table's rows, so IndexOf of a row also finds its tally. A new
    // table starts the counts at zero and a null one leaves no tallies; the refusal count and the
    // waiting lines carry over.
    m_tallies.assign(m_table ? m_table->rows().size() : 0, EventTally{});
}

std::string EventManager::TakeRefusal() {
    if (m_waitingRefusals.empty()) {
        return {};
    }
    std::string line = std::move(m_waitingRefusals.front());
    m_waitingRefusals.erase(m_waitingRefusals.begin());
    return line;
}

EventTally* EventManager::Admit(std::string_view name, bool hasName, const EventForm& form, bool& admitted) {
    admitted = true;
    // Without a table the result is null although the form is admitted, so callers test the flag
    // first and the pointer after it.
    if (!m_table) {
        return nullptr;
    }
    // A key without a name gets no row, so it is refused whenever a table is set.
    const EventKindRow* row = hasName ? m_table->Find(name) : nullptr;
    std::string refusal = CheckEventForm(hasName ? name : std::string_view("(no name)"), row, form);
    if (refusal.empty()) {
        return &m_tallies[m_table->IndexOf(*row)];
    }
    admitted = false;
    // Counts on even when 16 lines already wait and the new one is only logged.
    ++m_refusals;
    LogFrameworkError(refusal);
    // A few are enough to name the fault; a flood of them must not grow without end.
    if (m_waitingRefusals.size() < 16) {
        m_waitingRefusals.push_back(std::move(refusal));
    }
    return nullptr;
}

void EventManager::Register(const DispatchableKey& key, const Callback<>& handler) {
    bool admitted = false;
    EventTally* tally = Admit(key.EventName(), key.HasName(), HandlerForm<NoBody>(), admitted);
    if (!admitted) {
        return;
    }
    if (tally != nullptr) {
        ++tally->registered;
    }
    auto it = m_handlers.find(key.View());
    if (it == m_handlers.end()) {
        // Built in place, because a HandlerList can be neither copied nor moved.
        it = m_handlers.try_emplace(key).first;
    }
    it->second.MoveToEnd(handler);
}

void EventManager::RegisterTyped(const DispatchableKey& key, const ErasedHandler& handler) {
    bool admitted = false;
    EventTally* tally = Admit(key.EventName(), key.HasName(), handler.Form(), admitted);
    if (!admitted) {
        return;
    }
    if (tally != nullptr) {
        ++tally->registered;
    }
    auto it = m_paramHandlers.find(key.View());
    if (it == m_paramHandlers.end()) {
        // The first typed handler of a key brings the signal, and later ones must have the same
        // body type.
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
    // An emptied entry is dropped, so HasHandlers turns false with the last handler.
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

// The table, its tallies and the refusals stay as they are.
void EventManager::ClearAll() {
    m_handlers.clear();
    m_paramHandlers.clear();
    m_onEventSent.Clear();
    m_onSend.Clear();
}

void EventManager::Send(DispatchableKeyView key) {
    bool admitted = false;
    EventTally* tally = Admit(key.eventName, key.hasName, SendForm<NoBody>(), admitted);
    if (!admitted) {
        return;
    }
    // Delivery comes first, so a handler that throws keeps this send out of the tally and away
    // from the send hooks. With 2 handlers on the key and 3 on its name, reached is 5, while sent
    // and heard grow by 1 each.
    const std::size_t reached = SendLevel(key);
    if (tally != nullptr) {
        ++tally->sent;
        tally->heard += reached > 0 ? 1 : 0;
        tally->reached += static_cast<std::uint32_t>(reached);
    }
    m_onSend.Invoke(key);
}

std::size_t EventManager::SendLevel(DispatchableKeyView key) {
    std::size_t reached = 0;
    if (auto it = m_handlers.find(key); it != m_handlers.end()) {
        // A snapshot: handlers may change the table, even erase this entry.
        const auto snapshot = it->second.Snapshot();
        if (snapshot) {
            for (const auto& handler : *snapshot) {
                (*handler)();
                ++reached;
            }
        }
    }
    // NameOnly resets both numbers, so the recursion goes one level deep at most: a send to key 7,
    // sub-key 2 goes on to the name alone and stops there.
    if (key.IsKeyed()) {
        reached += SendLevel(key.NameOnly());
    }
    m_onEventSent.Invoke(key.NameOnly());
    return reached;
}

void EventManager::SendTyped(DispatchableKeyView key, const EventForm& form, const void* body) {
    bool admitted = false;
    EventTally* tally = Admit(key.eventName, key.hasName, form, admitted);
    if (!admitted) {
        return;
    }
    // The form's type is dereferenced here, so it must not be null.
    const std::size_t reached = SendTypedLevel(key, std::type_index(*form.type), body);
    if (tally != nullptr) {
        ++tally->sent;
        tally->heard += reached > 0 ? 1 : 0;
        tally->reached += static_cast<std::uint32_t>(reached);
    }
    m_onSend.Invoke(key);
}

std::size_t EventManager::SendTypedLevel(DispatchableKeyView key, std::type_index bodyType,
                                         const void* body) {
    std::size_t reached = 0;
    if (auto it = m_paramHandlers.find(key); it != m_paramHandlers.end()) {
        // Checked at each level: a keyed send may reach the handlers of its key and still throw at
        // the name, if the signal there has another body type.
        if (it->second->BodyType() != bodyType) {
            ThrowBodyMismatch(key, it->second->BodyType(), bodyType);
        }
        reached += it->second->SendErased(body);
    }
    if (key.IsKeyed()) {
        reached += SendTypedLevel(key.NameOnly(), bodyType, body);
    }
    m_onEventSent.Invoke(key);
    return reached;
}

}  // namespace kestrow::framework
