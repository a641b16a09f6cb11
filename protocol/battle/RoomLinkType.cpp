/*
 * Picks a link type by testing the room state's flags in a fixed order, without changing them.
 */
#include "protocol/battle/RoomLinkType.h"

namespace kestrow::protocol::battle {

using Link = message::CustomEnum;

message::CustomEnum::ClientLinkType JoinRoomLinkType(const RoomLinkState& state) {
    // Tested before rebuilding, so reconnect wins when both flags are set.
    if (state.reenteringFromHall) {
        return Link::reconnect;
    }
    if (state.rebuilding) {
        return state.loadEndSent ? Link::load_end_reconnect : Link::join_room_reconnect;
    }
    return Link::normal;
}

message::CustomEnum::ClientLinkType LoadEndLinkType(const RoomLinkState& state) {
    if (state.reenteringFromHall) {
        return Link::reconnect;
    }
    return state.rebuilding ? Link::load_end_reconnect : Link::normal;
}

}  // namespace kestrow::protocol::battle
