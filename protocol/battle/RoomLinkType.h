#pragma once

#include "CustomEnum.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::protocol::battle {

// The room conversation's state that decides the link type of a join request and a load end.
struct RoomLinkState {
    // Re-entering from the hall a battle that still runs (until the room snapshot arrives).
    bool reenteringFromHall = false;
    // A rebuild of the battle connection is under way (until its first request is sent).
    bool rebuilding = false;
    // The load end was sent since the last join request.
    bool loadEndSent = false;
};

// Join request: reconnect (1) while re-entering from the hall; during a rebuild,
// join_room_reconnect (2) before the load end was sent and load_end_reconnect (3) after it;
// normal (0) otherwise.
message::CustomEnum::ClientLinkType JoinRoomLinkType(const RoomLinkState& state);

// Load end: as a join request, except that a rebuild always gives load_end_reconnect (3); it
// is never join_room_reconnect.
message::CustomEnum::ClientLinkType LoadEndLinkType(const RoomLinkState& state);

}  // namespace kestrow::protocol::battle
