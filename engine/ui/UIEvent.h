#pragma once
// A control's notification list (on click, on value changed). AddListener returns a token that
// removes exactly that listener; listeners added or removed while the list is invoked take effect
// from the next invocation, and an exception from one listener is logged and the others still run.

#include <cstddef>
#include <exception>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace kestrow::engine::ui {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        const int token = ++m_lastToken;
        // While invoking, the running listener must not move: new ones wait in the side list.
        (m_invoking > 0 ? m_added : m_listeners).push_back({token, std::move(listener)});
        return token;
    }
    void RemoveListener(int token) {
        for (auto* list : {&m_listeners, &m_added}) {
            for (auto& entry : *list) {
                if (entry.token == token) {
                    entry.token = 0;
                    m_dirty = true;
                }
            }
        }
        Compact();
    }
    void RemoveAllListeners() {
        for (auto* list : {&m_listeners, &m_added}) {
            for (auto& entry : *list) {
                entry.token = 0;
            }
        }
        m_dirty = true;
        Compact();
    }
    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (const auto* list : {&m_listeners, &m_added}) {
            for (const auto& entry : *list) {
                n += entry.token != 0 ? 1 : 0;
            }
        }
        return n;
    }

    void Invoke(Args... args) {
        ++m_invoking;
        const std::size_t count = m_listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (m_listeners[i].token == 0) {
                continue;
            }
            try {
                m_listeners[i].listener(args...);
            } catch (const std::exception& e) {
                LogError(std::string("UI event listener: ") + e.what());
            }
        }
        --m_invoking;
        Compact();
    }

private:
    struct Entry {
        int token;
        Listener listener;
    };
    void Compact() {
        if (m_invoking > 0) {
            return;
        }
        for (auto& entry : m_added) {
            m_listeners.push_back(std::move(entry));
        }
        m_added.clear();
        if (m_dirty) {
            std::erase_if(m_listeners, [](const Entry& e) { return e.token == 0; });
            m_dirty = false;
        }
    }

    std::vector<Entry> m_listeners;
    std::vector<Entry> m_added;
    int m_lastToken = 0;
    int m_invoking = 0;
    bool m_dirty = false;
};

}  // namespace kestrow::engine::ui
