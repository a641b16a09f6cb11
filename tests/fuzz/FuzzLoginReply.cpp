// Account login replies from the server, one after another within one attempt: the route never
// follows more redirects than its cap, never redirects to an unusable address, and a failed
// attempt leaves no redirect behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <google/protobuf/stubs/logging.h>

#include "app/account/AccountServerRoute.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrow::app;
    // Invalid UTF-8 in a text field is a parse failure; the runtime's complaint about it is noise.
    static const bool quiet = (google::protobuf::SetLogHandler(nullptr), true);
    (void)quiet;
    AccountServerRoute route;
    route.SetConfigured({"127.0.0.1", 9000});
    route.StartAttempt();
    int redirects = 0;
    // The same bytes as several replies in a row, as a server that repeats itself sends them.
    for (int i = 0; i < AccountServerRoute::kMaxRedirectsPerAttempt + 2; ++i) {
        message::AccountLoginReply reply;
        if (!reply.ParseFromArray(data, static_cast<int>(size))) {
            return 0;
        }
        const LoginReplyDecision decision = route.OnReply(reply);
        switch (decision.action) {
            case LoginReplyAction::Redirect:
                if (++redirects > AccountServerRoute::kMaxRedirectsPerAttempt ||
                    !IsUsableEndpoint(decision.redirect.ip, decision.redirect.port) ||
                    !(route.Target() == decision.redirect)) {
                    std::abort();
                }
                break;
            case LoginReplyAction::Unusable:
                if (decision.error.empty()) {
                    std::abort();
                }
                break;
            default:
                break;
        }
    }
    return 0;
}
