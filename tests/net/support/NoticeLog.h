#pragma once
// Connection notices, written on socket threads and read by the test on the main thread.

#include <mutex>
#include <string>
#include <vector>

namespace kestrow::testing {

class NoticeLog {
public:
    void Note(const std::string& notice) {
        std::lock_guard lock(m_noticeLock);
        m_notices.push_back(notice);
    }
    std::vector<std::string> Notices() const {
        std::lock_guard lock(m_noticeLock);
        return m_notices;
    }
    void ClearNotices() {
        std::lock_guard lock(m_noticeLock);
        m_notices.clear();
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
