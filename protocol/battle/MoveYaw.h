#pragma once

#include <cmath>

#include "SCP_MoveSync.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::protocol::battle {

// The yaw (degrees) of a received move sample. A NaN or infinite yaw from the server reads
// as 0, so a bad sample can never poison a remote player's interpolated rotation.
inline float ReceivedMoveYaw(const message::MoveInfo& sample) {
    const float yaw = sample.rotation();
    return std::isfinite(yaw) ? yaw : 0.0f;
}

}  // namespace kestrow::protocol::battle
