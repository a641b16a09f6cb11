#pragma once

// A battle move packet as one frame of a ten-player battle carries it: one entry per player
// (ids 1 to 10), each with a position, a yaw, its client frame id and time. Filled through the
// move entry's accessors, so the battle's SCP_MoveSync and the test schemas' stand-in both
// serve; tests and benchmarks of the move traffic share it.

namespace kestrow::testing {

template <class Packet>
Packet TenPlayerMovePacket() {
    Packet packet;
    for (int i = 1; i <= 10; ++i) {
        auto* entry = packet.add_moveinfolist();
        entry->set_playerid(i);
        entry->set_actmark(0x1234);
        entry->mutable_position()->set_x(10.5f + static_cast<float>(i));
        entry->mutable_position()->set_y(1.25f);
        entry->mutable_position()->set_z(-3.75f);
        entry->set_rotation(181.5f);
        entry->set_clientframeid(1000u + static_cast<unsigned>(i));
        entry->set_clientservertime(321.125f);
        entry->set_aimdirectionforanimation(2);
    }
    return packet;
}

}  // namespace kestrow::testing
