#pragma once

#include <atomic>
#include <cstdint>

namespace kestrow::net {

// The sender role id the codecs write into every outgoing envelope while it is above 0: the
// player's uid from a successful player login, -1 before. One per network service (its
// connection manager's factory hands it to every codec it makes); read on any thread, lock-free.
class SenderRoleId {
public:
    static constexpr std::int64_t kNone = -1;

    std::int64_t roleid() const { return m_roleid.load(std::memory_order_relaxed); }
    void SetRoleId(std::int64_t uid) { m_roleid.store(uid, std::memory_order_relaxed); }
    // Forgets the player: the login flow calls it on logout and on every return to the login
    // screen, so the next account's envelopes never carry the previous player's uid.
    void ClearRoleId() { SetRoleId(kNone); }

private:
    std::atomic<std::int64_t> m_roleid{kNone};
};

}  // namespace kestrow::net
