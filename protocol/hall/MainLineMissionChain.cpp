/*
 * Holds the main-line missions as a plain list: a full reply builds it, later pushes change
 * statuses in place, and the finished test reads the last entry, which may be the one added here
 * rather than received.
 */
#include "protocol/hall/MainLineMissionChain.h"

#include <limits>

namespace kestrow::protocol::hall {

std::vector<MainLineChainEntry> BuildMainLineChain(
    const google::protobuf::RepeatedPtrField<message::MainLineMissionInfo>& records,
    const std::function<bool(std::int32_t missionId)>& isManual) {
    std::vector<MainLineChainEntry> chain;
    chain.reserve(static_cast<std::size_t>(records.size()) + 1);
    for (const auto& record : records) {
        chain.push_back({record.id(), record.status()});
    }
    // The empty test guards back(). Records 5 and 6, with 6 not manual, give 5, 6 and 7, the last
    // in MissionNone.
    if (!chain.empty() && !isManual(chain.back().id)) {
        // Ids are table row ids; the row after the largest one cannot be a mission.
        if (chain.back().id < std::numeric_limits<std::int32_t>::max()) {
            chain.push_back({chain.back().id + 1, message::Const::MissionNone});
        }
    }
    return chain;
}

void ApplyMainLineStates(std::vector<MainLineChainEntry>& chain,
                         const google::protobuf::RepeatedPtrField<message::MainLineMissionInfo>& changed) {
    for (const auto& record : changed) {
        // No early exit: entries sharing an id all change, and a later record for that id wins.
        for (auto& entry : chain) {
            if (entry.id == record.id()) {
                entry.status = record.status();
            }
        }
    }
}

bool IsMainLineChainRewarded(const std::vector<MainLineChainEntry>& chain) {
    return !chain.empty() && chain.back().status == message::Const::MissionRewarded;
}

}  // namespace kestrow::protocol::hall
