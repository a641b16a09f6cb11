#pragma once
// The engine's own minimal log sink. It writes to stderr until a higher layer (the framework's
// logger) installs itself with SetLogSink.

#include <functional>
#include <string_view>

namespace kestrow::engine {

enum class LogSeverity { Error, Warning, Info };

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

}  // namespace kestrow::engine
