/*
 * Prints framework errors to stderr; the explicit precision copes with views lacking a terminator.
 */
#include "framework/log/FrameworkLog.h"

#include <cstdio>
#include <string>

namespace kestrow::framework {

void LogFrameworkError(std::string_view message) {
    std::fprintf(stderr, "[Error] %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace kestrow::framework
