#pragma once

// Collects what the code under test logs: through the engine's log sink (from any thread), or
// through one engine's listeners.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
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

// The same through an engine's log listeners, beside whatever sink the code under test installs (a
// whole client's logger replaces the sink): what that engine's client logs, from any thread that
// works for it.
class LogListenerCapture {
public:
    // Hears nothing until `Listen`: for a fixture whose client is made later.
    LogListenerCapture() = default;
    explicit LogListenerCapture(engine::Engine& engine) { Listen(engine); }
    ~LogListenerCapture() { Stop(); }
    LogListenerCapture(const LogListenerCapture&) = delete;
    LogListenerCapture& operator=(const LogListenerCapture&) = delete;

    // The listeners of `engine` from now on, in place of any before.
    void Listen(engine::Engine& engine) {
        Stop();
        m_listeners = engine.logListeners();
        m_token = m_listeners->AddLogListener([lines = m_lines](engine::LogSeverity, std::string_view message,
                                                                std::string_view) { lines->Add(message); });
    }

    std::size_t CountContaining(std::string_view text) const { return m_lines->CountContaining(text); }
    // A copy of the lines so far, in order.
    std::vector<std::string> AllLines() const {
        std::lock_guard guard(m_lines->lock);
        return m_lines->lines;
    }

private:
    void Stop() {
        if (m_listeners) {
            m_listeners->RemoveLogListener(m_token);
            m_listeners.reset();
        }
    }

    struct Lines {
        void Add(std::string_view line) {
            std::lock_guard guard(lock);
            lines.emplace_back(line);
        }
        std::size_t CountContaining(std::string_view text) const {
            std::lock_guard guard(lock);
            std::size_t n = 0;
            for (const std::string& line : lines) {
                n += line.find(text) != std::string::npos ? 1 : 0;
            }
            return n;
        }
        mutable std::mutex lock;
        std::vector<std::string> lines;
    };
    std::shared_ptr<Lines> m_lines = std::make_shared<Lines>();
    std::shared_ptr<engine::LogListeners> m_listeners;
    engine::ListenerToken m_token = 0;
};

}  // namespace kestrow::testing
