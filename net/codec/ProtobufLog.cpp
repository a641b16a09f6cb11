/*
 * Installs a process-wide protobuf log handler that passes each line to the engine's log with a
 * matching severity and a "protobuf: " prefix.
 */
#include "net/codec/ProtobufLog.h"

#include <google/protobuf/stubs/logging.h>

#include <string>

#include "engine/Log.h"

namespace kestrow::net {
namespace {

void ToEngineLog(google::protobuf::LogLevel level, const char* /*file*/, int /*line*/,
                 const std::string& message) {
    // Whatever is neither info nor warning counts as an error, so protobuf's fatal level is logged
    // as Error too.
    const engine::LogSeverity severity = level == google::protobuf::LOGLEVEL_INFO ? engine::LogSeverity::Info
                                         : level == google::protobuf::LOGLEVEL_WARNING
                                             ? engine::LogSeverity::Warning
                                             : engine::LogSeverity::Error;
    engine::LogMessage(severity, "protobuf: " + message);
}

}  // namespace

void RouteProtobufLog() {
    google::protobuf::SetLogHandler(&ToEngineLog);
}

}  // namespace kestrow::net
