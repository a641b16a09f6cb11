#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <google/protobuf/repeated_ptr_field.h>

#include "GameServerInfos.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::protocol::hall {

struct MainLineChainEntry {
    std::int32_t id = 0;
    message::Const_MissionStatus status = message::Const::MissionNone;

    bool operator==(const MainLineChainEntry&) const = default;
};

// The main-line chain as the receiver holds it, read from a chain reply (the info
// reply, its copy in the hall snapshot, the reward reply): one entry per record in
// the order received. When the last record's mission is not one the player takes by
// hand, the server has not listed the next mission yet, so `id + 1` follows in state
// None. `isManual` answers from the mission table; a mission without a row is not
// Manual. An empty list gives an empty chain.
std::vector<MainLineChainEntry> BuildMainLineChain(
    const google::protobuf::RepeatedPtrField<message::MainLineMissionInfo>& records,
    const std::function<bool(std::int32_t missionId)>& isManual);

// A state push: each record's status becomes the state of the held entry with its id;
// records of missions the chain does not hold, and every count, are ignored.
void ApplyMainLineStates(std::vector<MainLineChainEntry>& chain,
                         const google::protobuf::RepeatedPtrField<message::MainLineMissionInfo>& changed);

// The last entry is the reward the player takes by hand; once it is rewarded the
// receiver announces the chain as done.
bool IsMainLineChainRewarded(const std::vector<MainLineChainEntry>& chain);

}  // namespace kestrow::protocol::hall
