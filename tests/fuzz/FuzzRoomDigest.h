#pragma once
// What one input left in a room of the players' fixture, as text: every player's registry record
// (id, camp, life and shield), the world's players and the queue's pending packets, and what the
// client sent on the battle connection (each body too unless `sentBodies` is off: the engine's clock
// runs on from input to input, as a client's does, and bodies that carry the client's time differ).
// Two runs of one input through rooms in the same state leave the same text.

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/detail/World.h"
#include "tests/battle/player/PlayersFixture.h"

namespace kestrow::fuzz {

inline std::string RoomDigest(battle::testing::PlayersFixture& room, bool sentBodies = true) {
    std::string text;
    std::vector<data::PlayerData*> records = room.players.GetAllPlayerData();
    std::sort(records.begin(), records.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
    for (const auto* record : records) {
        text += fmt::format("player {} camp {} life {} shield {}\n", record->id,
                            static_cast<int>(record->camp()), record->hp(), record->currentShield());
    }
    int entities = 0;
    for (const auto& player : room.world->playerSubManager().items()) {
        entities += player ? 1 : 0;
    }
    text += fmt::format("entities {} pending {} objects {}\n", entities, room.session.queue()->TotalPending(),
                        room.client.engine().world().objectCount());
    for (const auto& sent : room.Sent()) {
        text += fmt::format("sent {} {} bytes", sent.msgType, sent.body.size());
        text += sentBodies ? fmt::format(" {}\n", std::hash<std::string>{}(sent.body)) : "\n";
    }
    return text;
}

}  // namespace kestrow::fuzz
