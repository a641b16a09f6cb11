#include "engine/Log.h"

#include <cstdio>
#include <mutex>

#include "engine/EnumText.h"

namespace kestrow::engine {

namespace {
std::mutex s_sinkMutex;
LogSink s_sink;

constexpr EnumText<LogSeverity> kLabels[] = {
    {LogSeverity::Error, "error"},
    {LogSeverity::Warning, "warning"},
    {LogSeverity::Info, "info"},
};
}  // namespace

void SetLogSink(LogSink sink) {
    std::lock_guard lock(s_sinkMutex);
    s_sink = std::move(sink);
}

void LogMessage(LogSeverity severity, std::string_view message) {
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

}  // namespace kestrow::engine
