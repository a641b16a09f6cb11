#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Battle.pb.h"
#include "protocol/MessageNamespace.h"
#include "protocol/hall/WinState.h"

namespace kestrow::protocol::hall {

// One line of a performance score breakdown: the text key of its label and its points.
struct PerformanceScoreLine {
    std::string_view key;
    std::int32_t score = 0;

    friend bool operator==(const PerformanceScoreLine&, const PerformanceScoreLine&) = default;
};

// Base, kill and winning-streak lines always (zero points too), then the MVP and dan-extra
// lines of the outcome: five lines for a win, draw or loss, three for any other value.
std::vector<PerformanceScoreLine> PerformanceScoreLines(const message::PerformanceScoreInfo& info,
                                                        EWinState outcome);

}  // namespace kestrow::protocol::hall
