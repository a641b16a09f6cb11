#pragma once

#include <string_view>

namespace kestrow::framework {

// What a pool does when an object that is already idle in it is given back again (which would
// hand one object out twice): checked builds (debug and sanitizer) abort with a message, release
// builds ignore the release and log an error. Each pool starts with the build's policy and keeps
// its own (tests may switch one pool's).
struct PoolDiagnostics {
    static bool AbortsOnDoubleReleaseByDefault();

    // Called by the pools with their policy; never returns when `abort` is set.
    static void ReportDoubleRelease(std::string_view poolKind, bool abort);
};

}  // namespace kestrow::framework
