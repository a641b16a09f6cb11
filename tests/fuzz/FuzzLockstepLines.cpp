// The lockstep side channel's lines over arbitrary text: a line that reads formats back to a line
// that reads the same, and the peers' list of a driven run reads or is refused without a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/run/LockstepLines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrow::app;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto step = ParseLockstepStep(text)) {
        const auto again = ParseLockstepStep(FormatLockstepStep(*step));
        if (!again || again->ends != step->ends || again->links != step->links ||
            (again->now != step->now && step->now == step->now)) {
            std::abort();
        }
    }
    if (const auto reply = ParseLockstepReply(text)) {
        const auto again = ParseLockstepReply(FormatLockstepReply(*reply));
        if (!again || again->ends != reply->ends || again->sent != reply->sent ||
            again->failure.empty() != reply->failure.empty()) {
            std::abort();
        }
    }
    return 0;
}
