#pragma once

#include <string_view>

namespace kestrow::framework {

// Error reports of the framework itself (pool misuse, bad format strings, unreadable local
// documents). They go to the engine's log as errors. Any thread.
void LogFrameworkError(std::string_view message);

}  // namespace kestrow::framework
