#pragma once
// The battle room's step of a driven run's lockstep (shell/run/RunLockstep.h), for a room stepped
// by its caller (BattleTestServer::Stepping::ByCaller) on `clock`: the clock goes to the step's
// time, the room takes in the client's messages up to the last one the step names, steps once,
// and answers how many messages it has sent on the KCP port and how many room ends it has told.

#include <string>
#include <string_view>

#include "engine/Clock.h"
#include "shell/run/LockstepLines.h"
#include "tests/peers/battle/BattleTestServer.h"

namespace kestrow::testing {

inline std::string StepBattleRoom(BattleTestServer& room, engine::ManualClock& clock, std::string_view line) {
    const auto step = app::ParseLockstepStep(line);
    if (!step) {
        return app::FormatLockstepFailure(app::lockstep::Text("the step does not read: ", line));
    }
    clock.Set(step->now);
    for (const auto& [port, last] : step->links) {
        if (last > 0 && !room.AwaitKcpRequest(static_cast<int>(last))) {
            return app::FormatLockstepFailure(
                app::lockstep::Text("the client's message ", std::to_string(last), " never came"));
        }
    }
    room.Step();
    return app::FormatLockstepSent(room.RoomEndsTold(), {{0, room.KcpSent()}});
}

}  // namespace kestrow::testing
