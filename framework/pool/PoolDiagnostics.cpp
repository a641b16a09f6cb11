/*
 * Sets the default response to an object given back twice and carries it out: either print and
 * abort, or log the error and return to the pool.
 */
#include "framework/pool/PoolDiagnostics.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/base/FrameworkLog.h"

namespace kestrow::framework {

bool PoolDiagnostics::AbortsOnDoubleReleaseByDefault() {
#if defined(KESTROW_CHECKED)
    return true;
#else
    return false;
#endif
}

void PoolDiagnostics::ReportDoubleRelease(std::string_view poolKind, bool abort) {
    std::string message = "object released twice to ";
    message.append(poolKind);
    message.append(": the release was ignored");
    if (abort) {
        std::fprintf(stderr, "fatal: %s\n", message.c_str());
        // Flushed explicitly because std::abort need not flush open streams.
        std::fflush(stderr);
        std::abort();
    }
    LogFrameworkError(message);
}

}  // namespace kestrow::framework
