// `--play battle` in the whole client against both loopback servers in lockstep with the client's
// frames, over the side channels a run's servers offer (RunLockstep.h, LockstepPort.h, the rooms'
// step functions) and real KCP and TCP links: two runs of one seed are one run, state for state
// with its frame, choice for choice and kill for kill, and another seed is another fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "presentation/audio/AudioManager.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/run/PlayBattle.h"
#include "shell/run/RunLockstep.h"
#include "tests/peers/LockstepPort.h"
#include "tests/peers/battle/BattleLockstep.h"
#include "tests/peers/battle/BattleTestServer.h"
#include "tests/peers/hall/BattleLink.h"
#include "tests/peers/hall/HallLockstep.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::app {
namespace {

using ::kestrow::testing::BattleTestServer;
using ::kestrow::testing::LockstepPort;
using ::kestrow::testing::LoopbackHallClient;

// What a person watching the run reads: the client's states and the driver's lines, but for the
// run's own figures (its real seconds and memory), until its end or its time-out after that many
// battle frames; a run that reached its end adds its tally of sounds played.
std::vector<std::string> PlayedBattle(std::uint64_t seed,
                                      int battleFrames = PlayBattleSettings::kDefaultBattleFrames) {
    std::vector<std::string> lines;
    bool over = false;
    bool cut = false;  // cut short by a failure
    BattleTestServer room(BattleTestServer::Stepping::ByCaller);
    LoopbackHallClient loopback;
    const auto clock = loopback.clock();
    room.UseClock(clock);
    EXPECT_TRUE(room.SetScript(BattleTestServer::Script::Battle));
    kestrow::testing::LinkBattleServer(room, loopback.server());
    // The ports go before the servers they step.
    LockstepPort battlePort(
        [&](std::string_view line) { return kestrow::testing::StepBattleRoom(room, *clock, line); });
    LockstepPort hallPort(
        [&](std::string_view line) { return kestrow::testing::StepHallServer(loopback.server(), line); });
    std::unique_ptr<RunLockstep> lockstep;
    const auto fail = [&](const std::string& line) {
        lines.push_back("failed: " + line);
        over = true;
        cut = true;
    };
    Client& client = loopback.Start(
        {.boot = LoopbackHallClient::Boot::WholeClient,
         .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
         .report =
             [&](std::string_view line) {
                 if (line.starts_with("state ")) {
                     lines.emplace_back(line);
                 }
             },
         .beforeClock =
             [&] {
                 if (lockstep && !over) {
                     if (const auto failure = lockstep->BeforeClock()) {
                         fail("lockstep: " + *failure);
                     }
                 }
             },
         .beforeFrame =
             [&] {
                 if (over) {
                     return;
                 }
                 if (!lockstep) {
                     lockstep = std::make_unique<RunLockstep>(loopback.client().network(),
                                                              loopback.client().engine().webRequests());
                     lockstep->WatchEchoes(PingEchoesAwaited(loopback.registry()));
                     const RunLockstep::Peers peers{"127.0.0.1:" + std::to_string(battlePort.Port()),
                                                    "127.0.0.1:" + std::to_string(hallPort.Port())};
                     if (const auto failure = lockstep->Connect(peers)) {
                         fail("lockstep: " + *failure);
                         return;
                     }
                 }
                 if (const auto failure = lockstep->BeforeFrame(clock->Now())) {
                     fail("lockstep: " + *failure);
                 }
             }});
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
    play.fail = fail;
    play.context = loopback.registry().context();
    player.SetSettings(std::move(play));
    EXPECT_TRUE(loopback.Within(PlayBattleSettings::kDefaultBattleFrames / 30.0, [&] { return over; }));
    room.SetRoomEndSink(nullptr);
    // What a whole run played, sound by sound: the footsteps of every model to the end screens' last.
    if (const auto* audio = loopback.registry().context().get<presentation::AudioManager>(); !cut && audio) {
        std::string sounds = "sounds";
        for (const auto& [id, count] : audio->playedById()) {
            sounds += " " + std::to_string(id) + "x" + std::to_string(count);
        }
        lines.push_back(std::move(sounds));
    }
    return lines;
}

bool Failed(const std::string& line) {
    return line.starts_with("failed: ");
}

// The first line where two runs part, for the failure's message.
std::string Parting(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return "line " + std::to_string(ia - a.begin()) + ": '" + (ia == a.end() ? "(end)" : *ia) + "' / '" +
           (ib == b.end() ? "(end)" : *ib) + "'";
}

TEST(LockstepBattleTest, OneSeedIsOneRunAndAnotherSeedAnotherFight) {
    const auto first = PlayedBattle(1);
    const auto kills = std::count_if(first.begin(), first.end(),
                                     [](const std::string& l) { return l.starts_with("battle: kill "); });
    EXPECT_GT(kills, 0) << "the fight was fought";
    EXPECT_TRUE(std::none_of(first.begin(), first.end(), Failed))
        << *std::find_if(first.begin(), first.end(), Failed);

    const auto again = PlayedBattle(1);
    EXPECT_EQ(again, first) << Parting(first, again);

    // Another seed parts from the first fight within its first quarter of a minute.
    auto other = PlayedBattle(2, 450);
    ASSERT_FALSE(other.empty());
    EXPECT_TRUE(other.back().starts_with("failed: ")) << "it was cut short: " << other.back();
    other.pop_back();
    ASSERT_LE(other.size(), first.size());
    EXPECT_FALSE(std::equal(other.begin(), other.end(), first.begin())) << "the seed steers the fight";
}

// A server that cannot keep step ends the run with what went wrong, never a frame on a guess: its
// own failure, an answer that does not read, or messages it names that never come (a guard that
// runs out, short here: nothing can arrive).
TEST(LockstepBattleTest, AServerThatCannotKeepStepFailsTheStep) {
    LoopbackHallClient loopback;
    loopback.Start({});
    ASSERT_TRUE(loopback.EnterHall());
    struct Case {
        const char* what;
        bool battle;  // the battle server answers so, else the hall
        std::function<std::string(const LockstepStep&)> answer;
        std::string failure;
    };
    const Case cases[] = {
        {"the room's own failure", true,
         [](const LockstepStep&) { return std::string("fail the room stopped"); },
         "the battle server: the room stopped"},
        {"an answer that does not read", true, [](const LockstepStep&) { return std::string("ok sent"); },
         "the battle server's answer does not read: ok sent"},
        {"hall messages that never come", false,
         [](const LockstepStep& step) {
             LockstepReply reply;
             for (const auto& [port, last] : step.links) {
                 reply.sent.emplace_back(port, 1000000);
             }
             return FormatLockstepReply(reply);
         },
         "messages on link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LockstepStep> hallSteps;
        const auto fake = [&](bool battle) {
            return [&, battle](std::string_view line) {
                const auto step = ParseLockstepStep(line);
                EXPECT_TRUE(step) << line;
                if (!battle && step) {
                    hallSteps.push_back(*step);
                }
                if (!step || battle != c.battle) {
                    return FormatLockstepSent(0, {{0, 0}});
                }
                return c.answer(*step);
            };
        };
        LockstepPort battlePort(fake(true));
        LockstepPort hallPort(fake(false));
        RunLockstep lockstep(loopback.client().network(), loopback.client().engine().webRequests(),
                             std::chrono::milliseconds(200));
        ASSERT_FALSE(lockstep.Connect({"127.0.0.1:" + std::to_string(battlePort.Port()),
                                       "127.0.0.1:" + std::to_string(hallPort.Port())}));
        const auto failure = lockstep.BeforeFrame(loopback.clock()->Now());
        ASSERT_TRUE(failure);
        EXPECT_NE(failure->find(c.failure), std::string::npos) << *failure;
        if (!c.battle) {
            // The hall was told the gateway link the client holds, by its port.
            ASSERT_EQ(hallSteps.size(), 1u);
            ASSERT_EQ(hallSteps[0].links.size(), 1u);
            EXPECT_GT(hallSteps[0].links[0].first, 0);
            EXPECT_GT(hallSteps[0].links[0].second, 0);
        }
    }
}

}  // namespace
}  // namespace kestrow::app
