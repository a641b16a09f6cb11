#pragma once
// The engine's side of the log routing (engine/Log.h): an engine that becomes current on its thread
// makes its listeners that thread's, and the one before them again when it stops being current.

namespace kestrow::engine {
class LogListeners;
}

namespace kestrow::engine::detail {

// The engine keeps them alive while they are its thread's.
void SetEngineLogListeners(LogListeners* listeners);

}  // namespace kestrow::engine::detail
