#pragma once
// What the headless stand-ins (animators, renderers, particle systems, audio sources, command
// lists) were asked to do, in order, with the frame and game time of each call, so tests can
// assert what was asked and when. Off by default: a running client keeps no journal. The engine
// owns one; Engine::calls() reaches it.

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrow::engine {

class Object;

struct CallRecord {
    std::int64_t frame = 0;
    double time = 0.0;
    std::string object;  // the scene object's name ("" for calls not made on a component)
    std::string call;    // "Animator.SetTrigger(fire)"

    bool operator==(const CallRecord&) const = default;
};

class CallLog {
public:
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    void Add(CallRecord record) { m_records.push_back(std::move(record)); }
    const std::vector<CallRecord>& records() const { return m_records; }
    // The calls recorded since the last Take, as "object: call" lines.
    std::vector<std::string> TakeLines();
    void Clear() { m_records.clear(); }

private:
    bool m_enabled = false;
    std::vector<CallRecord> m_records;
};

namespace detail {
bool CallLogEnabled();
void AddCall(const Object* on, std::string call);
}  // namespace detail

// Records `on`'s call when the current engine's journal is on; formats nothing otherwise.
template <class... Args>
void RecordCall(const Object* on, fmt::format_string<Args...> format, Args&&... args) {
    if (detail::CallLogEnabled()) {
        detail::AddCall(on, fmt::format(format, std::forward<Args>(args)...));
    }
}

}  // namespace kestrow::engine
