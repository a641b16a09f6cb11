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

namespace kestrow::engine {

namespace {
std::mutex s_sinkMutex;
LogSink s_sink;

constexpr EnumText<LogSeverity> kLabels[] = {
    {LogSeverity::Error, "error"},
    {LogSeverity::Warning, "warning"},
    {LogSeverity::Info, "info"},
    {LogSeverity::Exception, "exception"},
};

// One list of listeners, copied out under its lock and called after it.
template <class Fn>
class ListenerList {
public:
    ListenerToken Add(Fn fn) {
        std::lock_guard lock(m_mutex);
        const ListenerToken token = ++m_next;
        m_entries.emplace_back(token, std::make_shared<Fn>(std::move(fn)));
        m_count.store(m_entries.size(), std::memory_order_release);
        return token;
    }
    void Remove(ListenerToken token) {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_entries, [token](const auto& entry) { return entry.first == token; });
        m_count.store(m_entries.size(), std::memory_order_release);
    }
    bool empty() const { return m_count.load(std::memory_order_acquire) == 0; }
    template <class... A>
    void Call(const A&... args) {
        if (empty()) {
            return;
        }
        std::vector<std::shared_ptr<Fn>> copy;
        {
            std::lock_guard lock(m_mutex);
            copy.reserve(m_entries.size());
            for (const auto& entry : m_entries) {
                copy.push_back(entry.second);
            }
        }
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

ListenerList<LogListener>& LogListeners() {
    static auto* list = new ListenerList<LogListener>();  // never destroyed: threads may log at exit
    return *list;
}
ListenerList<ExceptionListener>& ExceptionListeners() {
    static auto* list = new ListenerList<ExceptionListener>();
    return *list;
}

void ToSink(LogSeverity severity, std::string_view message) {
    LogSink sink;
    {
        std::lock_guard lock(s_sinkMutex);
        sink = s_sink;
    }
    if (sink) {
        sink(severity, message);
        return;
    }
    std::fprintf(stderr, "[engine %s] %.*s\n", TextOf(kLabels, severity, "info"),
                 static_cast<int>(message.size()), message.data());
}

// "module(mangled+0x12) [0xaddr]" with the name demangled when there is one.
std::string FrameLine(const char* symbol) {
    std::string line(symbol);
    const auto open = line.find('(');
    const auto plus = line.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) {
        return line;
    }
    const std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    if (status == 0 && demangled != nullptr) {
        line.replace(open + 1, mangled.size(), demangled);
    }
    std::free(demangled);
    return line;
}
}  // namespace

void SetLogSink(LogSink sink) {
    std::lock_guard lock(s_sinkMutex);
    s_sink = std::move(sink);
}

void WriteToSink(LogSeverity severity, std::string_view message) {
    ToSink(severity, message);
}

void LogMessage(LogSeverity severity, std::string_view message) {
    ToSink(severity, message);
    LogListeners().Call(severity, message, std::string_view());
}

void LogExceptionMessage(std::string_view message, std::string_view stackTrace) {
    std::string captured;
    if (stackTrace.empty()) {
        captured = CaptureStackTrace(2);
        stackTrace = captured;
    }
    ToSink(LogSeverity::Exception, message);
    LogListeners().Call(LogSeverity::Exception, message, stackTrace);
}

ListenerToken AddLogListener(LogListener listener) {
    return LogListeners().Add(std::move(listener));
}
void RemoveLogListener(ListenerToken token) {
    LogListeners().Remove(token);
}
ListenerToken AddExceptionListener(ExceptionListener listener) {
    return ExceptionListeners().Add(std::move(listener));
}
void RemoveExceptionListener(ListenerToken token) {
    ExceptionListeners().Remove(token);
}

void ReportException(std::string_view message, std::string_view where) {
    if (where.empty()) {
        LogMessage(LogSeverity::Error, message);
    } else {
        std::string line(where);
        line.append(": ").append(message);
        LogMessage(LogSeverity::Error, line);
    }
    if (!ExceptionListeners().empty()) {
        const std::string stack = CaptureStackTrace(2);
        ExceptionListeners().Call(message, std::string_view(stack));
    }
}

void ReportCurrentException(std::string_view where) {
    try {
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
    const int total = backtrace(frames, std::min(maxFrames + skipFrames, kMaxStackFrames + 8));
    std::string out;
    if (total <= skipFrames) {
        return out;
    }
    char** symbols = backtrace_symbols(frames + skipFrames, total - skipFrames);
    for (int i = 0; i < total - skipFrames; ++i) {
        out.append("  at ").append(symbols != nullptr ? FrameLine(symbols[i]) : "?").append("\n");
    }
    std::free(symbols);
    return out;
}

}  // namespace kestrow::engine
