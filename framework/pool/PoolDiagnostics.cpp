#include "framework/pool/PoolDiagnostics.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/base/FrameworkLog.h"

namespace kestrow::framework {

namespace {
#if defined(KESTROW_CHECKED)
std::atomic<bool> s_abortOnDoubleRelease{true};
#else
std::atomic<bool> s_abortOnDoubleRelease{false};
#endif
}  // namespace

bool PoolDiagnostics::AbortOnDoubleRelease() {
    return s_abortOnDoubleRelease.load();
}

void PoolDiagnostics::SetAbortOnDoubleRelease(bool abort) {
    s_abortOnDoubleRelease.store(abort);
}

void PoolDiagnostics::ReportDoubleRelease(std::string_view poolKind) {
    std::string message = "object released twice to ";
    message.append(poolKind);
    message.append(": the release was ignored");
    if (AbortOnDoubleRelease()) {
        std::fprintf(stderr, "fatal: %s\n", message.c_str());
        std::fflush(stderr);
        std::abort();
    }
    LogFrameworkError(message);
}

}  // namespace kestrow::framework
