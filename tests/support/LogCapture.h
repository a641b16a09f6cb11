#pragma once

// Collects what the code under test logs through the engine's log sink (from any thread).

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace kestrow::testing {

class LogCapture {
public:
    LogCapture() {
        engine::SetLogSink([this](engine::LogSeverity, std::string_view message) {
            std::lock_guard guard(m_lock);
            lines.emplace_back(message);
        });
    }
    ~LogCapture() { engine::SetLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::size_t CountContaining(std::string_view text) const {
        std::lock_guard guard(m_lock);
        std::size_t n = 0;
        for (const std::string& line : lines) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    bool Contains(std::string_view text) const { return CountContaining(text) > 0; }
    void Clear() {
        std::lock_guard guard(m_lock);
        lines.clear();
    }

    // Read directly only while nothing else logs.
    std::vector<std::string> lines;

private:
    mutable std::mutex m_lock;
};

}  // namespace kestrow::testing
