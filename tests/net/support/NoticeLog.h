#pragma once
// Connection notices as text ("connected 1", "start 2", "lost 1 ReceiveFailed", "closed 1"), in
// the order they came; written on socket threads and read by the test on the main thread.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "net/connection/ConnectionBase.h"

namespace kestrow::testing {

class NoticeLog {
public:
    // Handlers that note every status change; the starts of connects only when asked for.
    net::ConnectionHandlers Handlers(bool noteStarts) {
        net::ConnectionHandlers h;
        h.onConnected = [this](std::uint32_t k) { Note("connected " + std::to_string(k)); };
        if (noteStarts) {
            h.onStartConnect = [this](std::uint32_t k) { Note("start " + std::to_string(k)); };
        }
        h.onConnectionLost = [this](std::uint32_t k, net::EConnectionError e) {
            Note("lost " + std::to_string(k) + " " + ToString(e));
        };
        h.onConnectionClosed = [this](std::uint32_t k) { Note("closed " + std::to_string(k)); };
        return h;
    }
    void Note(const std::string& notice) {
        std::lock_guard lock(m_noticeLock);
        m_notices.push_back(notice);
    }
    void Clear() {
        std::lock_guard lock(m_noticeLock);
        m_notices.clear();
    }
    std::vector<std::string> Notices() const {
        std::lock_guard lock(m_noticeLock);
        return m_notices;
    }
    // Notices that begin with `prefix`.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& notice : Notices()) {
            n += notice.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

private:
    mutable std::mutex m_noticeLock;
    std::vector<std::string> m_notices;
};

}  // namespace kestrow::testing
