#pragma once
// The other side of the hall in a run of the server program: what another player, the season or
// the server does on its own, named by the snapshot it goes with ("friend-visitor", "season-news",
// "team-visitor", "match-held", "link-drop", "kicked", "rejoin-refused"), and the "actions" snapshot, whose
// account has what the hall's own actions need. Each step waits for a moment the own player meets: the
// previous step, or a request of its own (by id) made after it, then a while more; then it acts once and the
// program tells it ("loopback hall server: <told>"), so a run shows where it stands.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SyncInfo.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::testing {

class HallTestServer;

class HallScript {
public:
    struct Step {
        std::string told;
        // The own player's request (message id) the step waits for, made after the previous step;
        // 0 waits for nothing.
        int afterRequest = 0;
        std::chrono::milliseconds after{0};
        std::function<void(HallTestServer&, std::int64_t player)> act;
    };

    // The sample players of the scripts: the friend who comes online (the fixture's 2002), the
    // player who asks to be a friend, the one the search finds (who agrees to the player's request),
    // and the team's other members.
    static constexpr std::int64_t kFriendOnline = 2002;
    static constexpr std::int64_t kRequester = 2302;
    static constexpr std::int64_t kSearched = 2301;
    static constexpr std::int64_t kInviter = 2002;
    static constexpr std::int64_t kThird = 2003;
    // The fixture's time mission, a minute from its end in "actions".
    static constexpr std::int32_t kTimeMission = 101;

    // The snapshot a scripted name serves; none for another name.
    static std::optional<message::SyncInfoReply> Snapshot(std::string_view name);
    // The script of a snapshot name (no steps for one without), its steps `beat` apart (a test's
    // may be 0: each step as soon as its moment is seen), and what it sets up on the server
    // before any client connects.
    static constexpr std::chrono::milliseconds kBeat{2000};
    static HallScript ForSnapshot(std::string_view name, std::chrono::milliseconds beat = kBeat);
    void SetUp(HallTestServer& server) const;

    // Runs the step that is due, if any, and returns its line to tell; nothing before the first
    // snapshot went out.
    std::optional<std::string> Tick(HallTestServer& server);
    bool Done() const { return m_next >= m_steps.size(); }

private:
    std::vector<Step> m_steps;
    std::function<void(HallTestServer&)> m_setUp;
    std::size_t m_next = 0;
    // When the next step began to wait, the count of its request then, and when that came.
    std::optional<std::chrono::steady_clock::time_point> m_armedAt;
    int m_requestsAtArming = 0;
    std::optional<std::chrono::steady_clock::time_point> m_requestAt;
};

}  // namespace kestrow::testing
