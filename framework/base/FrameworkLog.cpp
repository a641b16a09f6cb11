/*
 * Forwards the framework's error text unchanged to the engine's error log.
 */
#include "framework/base/FrameworkLog.h"

#include "engine/Log.h"

namespace kestrow::framework {

void LogFrameworkError(std::string_view message) {
    engine::LogError(message);
}

}  // namespace kestrow::framework
