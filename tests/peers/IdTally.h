#pragma once
// What a loopback server counted per message id, printed at its end so that a run's report can
// tell the ids the client never received or never sent.

#include <map>
#include <string>

namespace kestrow::testing {

struct IdTally {
    std::map<int, int> in;   // from the client
    std::map<int, int> out;  // to the client

    // "ids in 5x120 39x4; out 10x120", ids ascending; "-" for a side with none.
    std::string Format() const {
        const auto side = [](const std::map<int, int>& counts) {
            std::string text;
            for (const auto& [id, count] : counts) {
                if (!text.empty()) {
                    text += ' ';
                }
                text += std::to_string(id);
                text += 'x';
                text += std::to_string(count);
            }
            return text.empty() ? std::string("-") : text;
        };
        return "ids in " + side(in) + "; out " + side(out);
    }
};

}  // namespace kestrow::testing
