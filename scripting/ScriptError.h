#pragma once

#include <stdexcept>
#include <string>

namespace kestrow::scripting {

// A script failed (syntax, run-time error, budget) or asked for something the bridge refuses.
// The message carries the chunk name the runtime reports.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kestrow::scripting
