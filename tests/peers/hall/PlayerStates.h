#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace kestrow::testing {

// What the server holds for each player apart (a mailbox, an arsenal, a shop), made from the
// served fixture at the player's first request; the handlers of every connection share the
// server's thread, the lock covers the test thread's reads.
template <class State>
class PlayerStates {
public:
    explicit PlayerStates(std::function<std::shared_ptr<State>()> make) : m_make(std::move(make)) {}

    std::shared_ptr<State> Of(std::int64_t player) {
        std::lock_guard guard(m_lock);
        auto& state = m_states[player];
        if (!state) {
            state = m_make();
        }
        return state;
    }

private:
    std::function<std::shared_ptr<State>()> m_make;
    std::mutex m_lock;
    std::map<std::int64_t, std::shared_ptr<State>> m_states;
};

}  // namespace kestrow::testing
