#pragma once
// The two loopback servers linked in one process, as the programs link them over the battle
// server's control port (RoomLink.h): the hall's battle starts name the room the battle server plays
// and go to its ports, and at the room's real end the hall pushes each waiting match's result with
// the room's account changes. For tests that run both servers in-process (link both libraries).

#include "tests/peers/battle/BattleTestServer.h"
#include "tests/peers/hall/HallTestServer.h"

namespace kestrow::testing {

// Call after the battle server's script is set and before a match starts; `room` is the hall's
// room otherwise (its ports are replaced by the battle server's).
inline void LinkBattleServer(BattleTestServer& battle, HallTestServer& hall,
                             HallTestServer::BattleRoom room = {}, int drops = 2) {
    room.tcpPort = battle.Port(BattleTestServer::Transport::Tcp);
    room.kcpPort = battle.Port(BattleTestServer::Transport::Kcp);
    room.announced = battle.Room();
    hall.SetBattleRoom(room);
    hall.PushBattleResults(drops);
    battle.SetRoomEndSink([&hall](const RoomEnd& end) { hall.BattleEnded(end); });
}

}  // namespace kestrow::testing
