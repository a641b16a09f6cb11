#pragma once

#include <string_view>

namespace kestrow::framework {

// What a pool does when an object that is already idle in it is given back again (which would
// hand one object out twice): checked builds (debug and sanitizer) abort with a message, release
// builds ignore the release and log an error. Tests may switch the policy.
struct PoolDiagnostics {
    static bool AbortOnDoubleRelease();
    static void SetAbortOnDoubleRelease(bool abort);

    // Called by the pools; never returns when the policy is to abort.
    static void ReportDoubleRelease(std::string_view poolKind);
};

}  // namespace kestrow::framework
