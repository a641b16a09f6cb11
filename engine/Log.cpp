/*
 * Carries each message from the code that logs it to one process-wide sink and then to the
 * listeners of the client the calling thread works for. The sink is shared by all threads under a
 * mutex, while the choice of listeners sits in thread-local pointers that a ThreadScope overrides
 * and later restores. Sink and listeners are taken out as shared pointers and called with the
 * locks released, so a callback that logs does not deadlock on them. ReportException logs first
 * and captures a stack only when an exception listener is there to hear it.
 */
#include "engine/Log.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/EnumText.h"
#include "engine/detail/ThreadLog.h"

namespace kestrow::engine {

// Named, not anonymous: a member of LogListeners holds it.
namespace detail {
// One list of listeners, copied out under its lock and called after it.
template <class Fn>
class LogListenerList {
public:
    ListenerToken Add(Fn fn) {
        std::lock_guard lock(m_mutex);
        // Incremented before use, so the first token is 1 and 0 stays free; a removed token is not
        // handed out again.
        const ListenerToken token = ++m_next;
        m_entries.emplace_back(token, std::make_shared<Fn>(std::move(fn)));
        // Stored while the lock is held, so the count follows the list; the release pairs with the
        // acquire in empty().
        m_count.store(m_entries.size(), std::memory_order_release);
        return token;
    }
    void Remove(ListenerToken token) {
        std::lock_guard lock(m_mutex);
        // An unknown or already removed token matches no entry and leaves the list as it was.
        std::erase_if(m_entries, [token](const auto& entry) { return entry.first == token; });
        m_count.store(m_entries.size(), std::memory_order_release);
    }
    // Reads the count without the lock, so a message with no listeners costs one atomic load.
    bool empty() const { return m_count.load(std::memory_order_acquire) == 0; }
    template <class... A>
    void Call(const A&... args) {
        if (empty()) {
            return;
        }
        // Each copied reference keeps its listener alive until the calls are done, even if Remove
        // drops the entry meanwhile.
        std::vector<std::shared_ptr<Fn>> copy;
        {
            std::lock_guard lock(m_mutex);
            copy.reserve(m_entries.size());
            for (const auto& entry : m_entries) {
                copy.push_back(entry.second);
            }
        }
        // Listeners run in the order they were added; one that throws ends the loop, and the
        // exception reaches the code that logged.
        for (const auto& fn : copy) {
            (*fn)(args...);
        }
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<ListenerToken, std::shared_ptr<Fn>>> m_entries;
    ListenerToken m_next = 0;
    std::atomic<std::size_t> m_count{0};
};
}  // namespace detail

namespace {
// Guards the pointer, not the call: two threads may be inside the same sink at once.
std::mutex s_sinkMutex;
// Shared, so a message takes its own reference to the sink without copying the sink's callable
// (whose captures would go to the heap at every line).
std::shared_ptr<const LogSink> s_sink;

constexpr EnumText<LogSeverity> kLabels[] = {
    {LogSeverity::Error, "error"},
    {LogSeverity::Warning, "warning"},
    {LogSeverity::Info, "info"},
    {LogSeverity::Exception, "exception"},
};

// What this thread logs to: the innermost thread scope's listeners once one is set, else those of
// the engine current on this thread (only an engine's own thread ever sets them). Plain pointers,
// whose owners (the scope, the engine) keep them alive: an engine freed by the exit handlers
// still stops being current after the thread's own objects are gone.
thread_local LogListeners* t_scoped = nullptr;
// Tells a scope set to null (heard by nobody) from no scope at all (heard by the engine's
// listeners).
thread_local bool t_scopeSet = false;
thread_local LogListeners* t_engine = nullptr;

LogListeners* ThisThreadListeners() {
    return t_scopeSet ? t_scoped : t_engine;
}

void ToSink(LogSeverity severity, std::string_view message) {
    std::shared_ptr<const LogSink> sink;
    {
        std::lock_guard lock(s_sinkMutex);
        sink = s_sink;
    }
    if (sink) {
        (*sink)(severity, message);
        return;
    }
    // The precision argument bounds the read, because a string_view need not end in a null
    // character.
    std::fprintf(stderr, "[engine %s] %.*s\n", TextOf(kLabels, severity, "info"),
                 static_cast<int>(message.size()), message.data());
}

// "module(mangled+0x12) [0xaddr]" with the name demangled when there is one.
std::string FrameLine(const char* symbol) {
    std::string line(symbol);
    const auto open = line.find('(');
    const auto plus = line.find('+', open == std::string::npos ? 0 : open);
    // Frames without a name, such as "module(+0x12)", have the plus right after the parenthesis
    // and are returned unchanged.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) {
        return line;
    }
    const std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    // Names that are not mangled C++, such as those of C functions, fail here and stay as they
    // are. On success "app(_Z3foov+0x12)" becomes "app(foo()+0x12)".
    if (status == 0 && demangled != nullptr) {
        line.replace(open + 1, mangled.size(), demangled);
    }
    std::free(demangled);
    return line;
}
}  // namespace

void SetLogSink(LogSink sink) {
    // An empty function becomes a null pointer, which ToSink takes as the sign to write to stderr.
    // The allocation happens before the lock is taken.
    std::shared_ptr<const LogSink> shared = sink ? std::make_shared<const LogSink>(std::move(sink)) : nullptr;
    std::lock_guard lock(s_sinkMutex);
    s_sink = std::move(shared);
}

void WriteToSink(LogSeverity severity, std::string_view message) {
    ToSink(severity, message);
}

struct LogListeners::Lists {
    detail::LogListenerList<LogListener> log;
    detail::LogListenerList<ExceptionListener> exceptions;
};

LogListeners::LogListeners() : m_lists(std::make_unique<Lists>()) {}
// Defaulted here, where Lists is complete, because the unique_ptr needs its full type to delete
// it.
LogListeners::~LogListeners() = default;

ListenerToken LogListeners::AddLogListener(LogListener listener) {
    return m_lists->log.Add(std::move(listener));
}
void LogListeners::RemoveLogListener(ListenerToken token) {
    m_lists->log.Remove(token);
}
ListenerToken LogListeners::AddExceptionListener(ExceptionListener listener) {
    return m_lists->exceptions.Add(std::move(listener));
}
void LogListeners::RemoveExceptionListener(ListenerToken token) {
    m_lists->exceptions.Remove(token);
}
void LogListeners::HearLog(LogSeverity severity, std::string_view message, std::string_view stackTrace) {
    m_lists->log.Call(severity, message, stackTrace);
}
bool LogListeners::HasExceptionListeners() const {
    return !m_lists->exceptions.empty();
}
void LogListeners::HearException(std::string_view message, std::string_view stackTrace) {
    m_lists->exceptions.Call(message, stackTrace);
}

std::shared_ptr<LogListeners> LogListeners::OfThisThread() {
    LogListeners* listeners = ThisThreadListeners();
    // Turns the plain thread-local pointer into an owning one, so the result can be given to a
    // ThreadScope on another thread.
    return listeners != nullptr ? listeners->shared_from_this() : nullptr;
}

LogListeners::ThreadScope::ThreadScope(std::shared_ptr<LogListeners> listeners) noexcept
    : m_listeners(std::move(listeners)), m_previous(t_scoped), m_previousSet(t_scopeSet) {
    // The former pointer and flag were saved by the initialisers above, so scopes nest.
    t_scoped = m_listeners.get();
    t_scopeSet = true;
}

LogListeners::ThreadScope::~ThreadScope() {
    // Runs before m_listeners is released, so the thread stops pointing at the listeners before
    // this scope lets go of them.
    t_scoped = m_previous;
    t_scopeSet = m_previousSet;
}

namespace detail {
void SetEngineLogListeners(LogListeners* listeners) {
    t_engine = listeners;
}
}  // namespace detail

void LogMessage(LogSeverity severity, std::string_view message) {
    ToSink(severity, message);
    if (LogListeners* listeners = ThisThreadListeners()) {
        listeners->HearLog(severity, message, std::string_view());
    }
}

void LogExceptionMessage(std::string_view message, std::string_view stackTrace) {
    std::string captured;
    if (stackTrace.empty()) {
        // Skipping 2 frames leaves out CaptureStackTrace and this function. The string is declared
        // outside the block because stackTrace then views it.
        captured = CaptureStackTrace(2);
        stackTrace = captured;
    }
    ToSink(LogSeverity::Exception, message);
    if (LogListeners* listeners = ThisThreadListeners()) {
        listeners->HearLog(LogSeverity::Exception, message, stackTrace);
    }
}

void ReportException(std::string_view message, std::string_view where) {
    if (where.empty()) {
        LogMessage(LogSeverity::Error, message);
    } else {
        std::string line(where);
        line.append(": ").append(message);
        LogMessage(LogSeverity::Error, line);
    }
    LogListeners* listeners = ThisThreadListeners();
    // Checked first because walking and demangling the stack is costly. If the last listener
    // leaves in between, HearException just finds an empty list.
    if (listeners != nullptr && listeners->HasExceptionListeners()) {
        const std::string stack = CaptureStackTrace(2);
        listeners->HearException(message, std::string_view(stack));
    }
}

void ReportCurrentException(std::string_view where) {
    try {
        // Rethrows the exception in flight to learn its type; with none in flight, the language
        // calls std::terminate.
        throw;
    } catch (const std::exception& e) {
        ReportException(e.what(), where);
    } catch (...) {
        ReportException("unknown exception", where);
    }
}

std::string CaptureStackTrace(int skipFrames, int maxFrames) {
    maxFrames = std::clamp(maxFrames, 0, kMaxStackFrames);
    void* frames[kMaxStackFrames + 8];
    // Asks for the skipped frames on top of the wanted ones: 32 wanted and 2 skipped make 34,
    // within the 40 slots of the buffer.
    const int total = backtrace(frames, std::min(maxFrames + skipFrames, kMaxStackFrames + 8));
    std::string out;
    if (total <= skipFrames) {
        return out;
    }
    // One malloc block holds the array and its strings, so a single free releases both. It is null
    // when that allocation fails, and each frame then prints as "?".
    char** symbols = backtrace_symbols(frames + skipFrames, total - skipFrames);
    for (int i = 0; i < total - skipFrames; ++i) {
        out.append("  at ").append(symbols != nullptr ? FrameLine(symbols[i]) : "?").append("\n");
    }
    std::free(symbols);
    return out;
}

}  // namespace kestrow::engine
