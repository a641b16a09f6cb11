#pragma once
// The hall server's step of a driven run's lockstep (shell/run/RunLockstep.h): it waits until it
// has taken the room ends the battle room told (their results pushed) and has handled every
// message the client sent on each link the step names (their count), runs what is due at the step's time
// (`due`, on the client's clock), and answers how many messages it has sent on each of those
// links. A link it has closed counts as it stood.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "shell/run/LockstepLines.h"
#include "tests/peers/hall/HallTestServer.h"

namespace kestrow::testing {

inline std::string StepHallServer(HallTestServer& hall, std::string_view line,
                                  const std::function<void(double now)>& due = nullptr) {
    const auto failed = [](std::string text) { return app::FormatLockstepFailure(std::move(text)); };
    const auto step = app::ParseLockstepStep(line);
    if (!step) {
        return failed(app::lockstep::Text("the step does not read: ", line));
    }
    const auto deadline = std::chrono::steady_clock::now() + kWaitGuard;
    while (hall.RoomEndsTaken() < step->ends) {
        if (std::chrono::steady_clock::now() > deadline) {
            return failed(std::to_string(step->ends - hall.RoomEndsTaken()) + " room ends never came");
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    for (const auto& [port, count] : step->links) {
        if (!hall.peer().WaitForHandled(port, count)) {
            return failed(app::lockstep::Text("the client's ", std::to_string(count), " messages on link ",
                                              std::to_string(port), " were not handled"));
        }
    }
    if (due) {
        due(step->now);
    }
    std::vector<std::pair<int, std::int64_t>> sent;
    const auto links = hall.peer().Links();
    for (const auto& [port, handled] : step->links) {
        static_cast<void>(handled);
        std::int64_t count = 0;
        for (const auto& link : links) {
            if (link.remotePort == port) {
                count = link.sent;  // the latest link from that port
            }
        }
        sent.emplace_back(port, count);
    }
    return app::FormatLockstepSent(step->ends, std::move(sent));
}

}  // namespace kestrow::testing
