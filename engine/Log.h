#pragma once
// The engine's own minimal log sink. It writes to stderr until a higher layer (the framework's
// logger) installs itself with SetLogSink. Besides the sink, every message reaches the listeners of
// the client it is logged for (LogListeners), and the unhandled-exception notification reaches
// that client's exception listeners.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kestrow::engine {

enum class LogSeverity { Error, Warning, Info, Exception };

using LogSink = std::function<void(LogSeverity, std::string_view)>;

// Replaces the sink; an empty function restores the stderr default. Thread-safe.
void SetLogSink(LogSink sink);
void LogMessage(LogSeverity severity, std::string_view message);
inline void LogError(std::string_view message) {
    LogMessage(LogSeverity::Error, message);
}
inline void LogWarning(std::string_view message) {
    LogMessage(LogSeverity::Warning, message);
}
inline void LogInfo(std::string_view message) {
    LogMessage(LogSeverity::Info, message);
}
// The sink alone, no listener: for a logger printing the lines its listeners gave it.
void WriteToSink(LogSeverity severity, std::string_view message);
// An exception logged by the code that caught it, with the stack where it was caught (captured
// here when none is given).
void LogExceptionMessage(std::string_view message, std::string_view stackTrace = {});

// A listener of the log stream: the message, its severity and, for exceptions, the stack. Called
// on the logging thread with no engine lock held; it must not add or remove listeners.
using LogListener = std::function<void(LogSeverity, std::string_view message, std::string_view stackTrace)>;
using ListenerToken = std::uint64_t;  // 0 names no listener

// The unhandled-exception notification: every catch of the frame loop, the tasks, the event
// handlers and the socket threads reports what it caught here. Without a listener the report is
// logged as an error; with one it is logged and heard.
using ExceptionListener = std::function<void(std::string_view message, std::string_view stackTrace)>;

// The listeners of one client's log stream and of its unhandled-exception notification. Each
// engine owns its own (`Engine::logListeners()`), so two clients in one process never hear each
// other. What a thread logs goes to the listeners of the client it works for (`OfThisThread`): on
// an engine's thread, the engine current there; on a thread a client started (its socket threads,
// its table readers), the listeners it was started with (`ThreadScope`); on any other, none.
//
// Thread-safe. Listeners are called outside the lock, so a removal racing with a message on
// another thread may see one last call: a listener holds what it touches by shared pointer.
class LogListeners : public std::enable_shared_from_this<LogListeners> {
public:
    // Owned by a shared pointer (threads hold it).
    LogListeners();
    ~LogListeners();
    LogListeners(const LogListeners&) = delete;
    LogListeners& operator=(const LogListeners&) = delete;

    ListenerToken AddLogListener(LogListener listener);
    void RemoveLogListener(ListenerToken token);
    ListenerToken AddExceptionListener(ExceptionListener listener);
    void RemoveExceptionListener(ListenerToken token);

    void HearLog(LogSeverity severity, std::string_view message, std::string_view stackTrace);
    bool HasExceptionListeners() const;
    void HearException(std::string_view message, std::string_view stackTrace);

    // Where the calling thread's messages go now; null when they reach no listener.
    static std::shared_ptr<LogListeners> OfThisThread();

    // The calling thread logs to `listeners` while the scope lives (null: to none), then as before.
    // Made and ended on the same thread, innermost first.
    class ThreadScope {
    public:
        explicit ThreadScope(std::shared_ptr<LogListeners> listeners) noexcept;
        ~ThreadScope();
        ThreadScope(const ThreadScope&) = delete;
        ThreadScope& operator=(const ThreadScope&) = delete;

    private:
        std::shared_ptr<LogListeners> m_listeners;
        LogListeners* m_previous;
        bool m_previousSet;
    };

private:
    struct Lists;
    std::unique_ptr<Lists> m_lists;
};

// Reports an exception that no caller will handle: logs "<where>: <message>" as an error (just the
// message when `where` is empty) and tells the calling thread's exception listeners the message
// and the stack at this point.
void ReportException(std::string_view message, std::string_view where = {});
// The same for the exception being handled (inside a catch block): its what(), or "unknown
// exception".
void ReportCurrentException(std::string_view where = {});

inline constexpr int kMaxStackFrames = 32;
// The calling thread's stack, one frame a line, at most `maxFrames` (glibc's backtrace, names
// demangled where the binary exports them); `skipFrames` leaves out the innermost ones.
std::string CaptureStackTrace(int skipFrames = 1, int maxFrames = kMaxStackFrames);

}  // namespace kestrow::engine
