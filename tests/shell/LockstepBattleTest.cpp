// `--play battle` in the whole client against the loopback battle room stepped in lockstep with the
// client's frames (LockstepRoom.h), over real KCP: two runs of one seed are one fight, state for
// state, choice for choice and kill for kill, and another seed is another fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/run/PlayBattle.h"
#include "tests/peers/battle/BattleTestServer.h"
#include "tests/peers/hall/BattleLink.h"
#include "tests/support/LockstepRoom.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::app {
namespace {

using ::kestrow::testing::BattleTestServer;
using ::kestrow::testing::LockstepRoom;
using ::kestrow::testing::LoopbackHallClient;

// What a person watching the run reads: the client's states and the driver's lines, but for the
// run's own figures (its real seconds and memory), until its end or its time-out after that many
// battle frames.
std::vector<std::string> PlayedBattle(std::uint64_t seed,
                                      int battleFrames = PlayBattleSettings::kDefaultBattleFrames) {
    std::vector<std::string> lines;
    bool over = false;
    BattleTestServer room(BattleTestServer::Stepping::ByCaller);
    LoopbackHallClient loopback;
    room.UseClock(loopback.clock());
    EXPECT_TRUE(room.SetScript(BattleTestServer::Script::Battle));
    kestrow::testing::LinkBattleServer(room, loopback.server());
    LockstepRoom lockstep(room, loopback);
    Client& client = loopback.Start({.boot = LoopbackHallClient::Boot::WholeClient,
                                     .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                                     .report =
                                         [&](std::string_view line) {
                                             if (line.starts_with("state ")) {
                                                 lines.emplace_back(line);
                                             }
                                         },
                                     .beforeFrame = [&] { lockstep.BeforeFrame(); }});
    auto& player = client.entry().gameObject().AddComponent<PlayBattle>();
    PlayBattleSettings play;
    play.seed = seed;
    play.frames = battleFrames;
    play.report = [&](std::string_view line) {
        if (line.starts_with("run: cpu ")) {
            over = true;
        } else {
            lines.emplace_back(line);
        }
    };
    play.fail = [&](std::string line) {
        lines.push_back("failed: " + line);
        over = true;
    };
    play.context = loopback.registry().context();
    player.SetSettings(std::move(play));
    EXPECT_TRUE(loopback.Within(PlayBattleSettings::kDefaultBattleFrames / 30.0, [&] { return over; }));
    room.SetRoomEndSink(nullptr);
    return lines;
}

// The fight as a person follows it: the client's states, the driver's choices, the kills, deaths
// and scores. (What the driver notices first of the HUD, a marker's first showing, may come a few
// frames apart between two runs of one fight: the client's order, which the room does not steer.)
std::vector<std::string> Fight(const std::vector<std::string>& lines) {
    std::vector<std::string> fight;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(fight), [](const std::string& l) {
        for (std::string_view kind :
             {"state ", "play: ", "battle: kill ", "battle: death", "battle: score ", "failed: "}) {
            if (l.starts_with(kind)) {
                return true;
            }
        }
        return false;
    });
    return fight;
}

// The first line where two runs part, for the failure's message.
std::string Parting(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return "line " + std::to_string(ia - a.begin()) + ": '" + (ia == a.end() ? "(end)" : *ia) + "' / '" +
           (ib == b.end() ? "(end)" : *ib) + "'";
}

TEST(LockstepBattleTest, OneSeedIsOneFightAndAnotherSeedAnother) {
    const auto first = Fight(PlayedBattle(1));
    const auto kills = std::count_if(first.begin(), first.end(),
                                     [](const std::string& l) { return l.starts_with("battle: kill "); });
    EXPECT_GT(kills, 0) << "the fight was fought";
    EXPECT_TRUE(std::none_of(first.begin(), first.end(),
                             [](const std::string& l) { return l.starts_with("failed: "); }));

    const auto again = Fight(PlayedBattle(1));
    EXPECT_EQ(again, first) << Parting(first, again);

    // Another seed parts from the first fight within its first quarter of a minute.
    auto other = Fight(PlayedBattle(2, 450));
    ASSERT_FALSE(other.empty());
    EXPECT_TRUE(other.back().starts_with("failed: ")) << "it was cut short: " << other.back();
    other.pop_back();
    ASSERT_LE(other.size(), first.size());
    EXPECT_FALSE(std::equal(other.begin(), other.end(), first.begin())) << "the seed steers the fight";
}

}  // namespace
}  // namespace kestrow::app
