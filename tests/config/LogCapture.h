#pragma once

// Collects what the code under test logs through the engine's log sink.

#include <string>
#include <vector>

#include "engine/Log.h"

namespace kestrow::config::testing {

class LogCapture {
public:
    LogCapture() {
        engine::SetLogSink(
            [this](engine::LogSeverity, std::string_view message) { lines.emplace_back(message); });
    }
    ~LogCapture() { engine::SetLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::size_t CountContaining(std::string_view text) const {
        std::size_t n = 0;
        for (const std::string& line : lines) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> lines;
};

}  // namespace kestrow::config::testing
