// `--play quick` nobody attends, in the whole client against the loopback hall server, where the
// road breaks: every wait has an end, and a box that says something failed ends the run (exit 1,
// the box's text) within its window on the client's clock. The hall lost while the match waits for
// its battle start; a match request nobody answers (and its battle start coming late); a battle
// start that offers only KCP to a room that never answers the join (silent, answering garbage,
// flooding); a home template the hall cannot make; a home without its quick-battle button.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "app/login/LoginProxy.h"
#include "battle/session/GamePlayLoginProxy.h"
#include "battle/session/MatchProxy.h"
#include "shell/BattleStates.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "shell/run/PlayQuick.h"
#include "tests/net/support/UdpEchoPeer.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"
#include "tests/support/TempFolder.h"

namespace kestrow::app {
namespace {

namespace ids = ::kestrow::protocol::ids;
using ::kestrow::testing::HallTestServer;
using ::kestrow::testing::LoopbackHallClient;

class UnattendedRoadTest : public ::testing::Test {
protected:
    void Start(std::function<void(HallTestServer&)> serve,
               std::filesystem::path content = KESTROW_SAMPLE_CONTENT_DIR) {
        loopback.Start({.boot = LoopbackHallClient::Boot::WholeClient,
                        .serve = std::move(serve),
                        .contentFolder = std::move(content),
                        .report =
                            [this](std::string_view line) {
                                if (line.starts_with("state ")) {
                                    states.emplace_back(line);
                                }
                            },
                        .unattended = true,
                        .playQuick = PlayQuick::kDefaultBattleFrames});
    }
    template <class S>
    bool In() {
        return dynamic_cast<S*>(loopback.client().entry().currentGameState()) != nullptr;
    }
    const std::optional<std::string>& Failure() { return loopback.client().startup().failure; }
    bool Entered(std::string_view state) const {
        for (const std::string& line : states) {
            if (line.find(std::string(" -> ") + std::string(state)) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // Frames until the run's failure, returning the client's seconds it took from now.
    std::optional<double> SecondsToFailure(const std::function<void()>& eachFrame = nullptr) {
        const double from = loopback.clock()->Now();
        const bool failed = loopback.Until([&] {
            if (eachFrame) {
                eachFrame();
            }
            return Failure().has_value();
        });
        return failed ? std::optional<double>(loopback.clock()->Now() - from) : std::nullopt;
    }
    // A copy of the sample content with the home template replaced by `damage` of its text.
    std::filesystem::path ContentWithHome(const std::function<void(const std::filesystem::path&)>& damage) {
        const auto content = folder.path() / "content";
        std::filesystem::copy(KESTROW_SAMPLE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
        damage(content / "UI" / "Prefabs" / "Hall" / "HomeView.json");
        return content;
    }

    std::vector<std::string> states;  // before the client: its tear-down may still report
    ::kestrow::testing::TempFolder folder{"kestrow-unattended-road"};
    LoopbackHallClient loopback;
};

TEST_F(UnattendedRoadTest, TheHallLostWhileTheMatchWaitsEndsTheRunWithinTheReconnectWindow) {
    // The match is taken (its start push comes) but the battle start never does; then the server
    // drops the player and never answers the session's resumption.
    Start([](HallTestServer& server) {
        server.HoldMatches(true);
        server.Handle(ids::CSP_ReconnectGateWay,
                      [](const HallTestServer::Received&) { return std::vector<HallTestServer::Answer>{}; });
    });
    ASSERT_TRUE(loopback.Until([&] {
        const auto* match = loopback.registry().GetProxy<battle::MatchProxy>();
        return In<GameplayLoadingState>() && match != nullptr && match->isMatching();
    }));
    const auto joins = loopback.Requests(ids::PlayerJoinBattle);
    ASSERT_EQ(joins.size(), 1u);
    ASSERT_TRUE(loopback.server().Drop(loopback.server().PlayerOf(joins[0])));
    auto* login = loopback.registry().GetProxy<LoginProxy>();
    ASSERT_TRUE(loopback.Until([&] { return login->reconnectWindowOpen(); }));

    const auto seconds = SecondsToFailure();
    ASSERT_TRUE(seconds.has_value()) << "the match loading waited for ever";
    EXPECT_LE(*seconds, LoginProxy::hallReconnectTimeout + 1.0);
    EXPECT_EQ(*Failure(), "Connection lost: The connection to the server was lost.");
    EXPECT_FALSE(Entered("GameplayState"));
}

TEST_F(UnattendedRoadTest, AMatchRequestNobodyAnswersIsAFailureAndItsLateBattleStartIsNotFollowed) {
    Start([](HallTestServer& server) {
        server.Handle(ids::PlayerJoinBattle,
                      [](const HallTestServer::Received&) { return std::vector<HallTestServer::Answer>{}; });
    });
    ASSERT_TRUE(loopback.Until([&] { return !loopback.Requests(ids::PlayerJoinBattle).empty(); }));
    ASSERT_TRUE(SecondsToFailure().has_value());
    EXPECT_EQ(*Failure(), "Operation failed: The server does not answer.");
    // The player was told the match failed: a battle start the hall still sends leads nowhere.
    const std::size_t before = states.size();
    loopback.server().PushBattleStart();
    loopback.Frames(90);
    for (std::size_t i = before; i < states.size(); ++i) {
        EXPECT_EQ(states[i].find("-> GameplayLoadingState"), std::string::npos) << states[i];
    }
    EXPECT_FALSE(Entered("GameplayState"));
}

// How the room's UDP port meets the client's datagrams.
enum class Room { Silent, Garbage, Flood };

class KcpOnlyRoomTest : public UnattendedRoadTest, public ::testing::WithParamInterface<Room> {};

TEST_P(KcpOnlyRoomTest, ARoomThatNeverAnswersTheJoinEndsTheRunWithinTheWindow) {
    ::kestrow::testing::UdpEchoPeer room;
    room.SetAutoEcho(false);
    Start([&room](HallTestServer& server) {
        HallTestServer::BattleRoom offer;
        offer.kcpPort = room.Port();  // no TCP port, no reliable-UDP port
        server.SetBattleRoom(offer);
    });
    ASSERT_TRUE(loopback.Until([&] {
        const auto* session = loopback.registry().GetProxy<battle::GamePlayLoginProxy>();
        return In<GameplayLoadingState>() && session != nullptr && session->joinTime() >= 0;
    }));

    const std::vector<std::uint8_t> garbage = {0xde, 0xad, 0xbe, 0xef, 0x00, 0x01, 0x02, 0x03};
    std::size_t answered = 0;
    const auto seconds = SecondsToFailure([&] {
        if (GetParam() == Room::Garbage) {
            for (const std::size_t got = room.Datagrams().size(); answered < got; ++answered) {
                room.Reply(garbage);
            }
        } else if (GetParam() == Room::Flood) {
            for (int i = 0; i < 20; ++i) {
                room.Reply(garbage);
            }
        }
    });
    ASSERT_TRUE(seconds.has_value()) << "the battle loading waited for ever";
    EXPECT_LE(*seconds, battle::GamePlayLoginProxy::kReconnectWindow + 1.0);
    EXPECT_EQ(*Failure(), "Cannot connect: Reconnection failed");
    EXPECT_FALSE(room.Datagrams().empty()) << "the join went to the offered port";
    EXPECT_FALSE(Entered("GameplayState"));
}

INSTANTIATE_TEST_SUITE_P(Rooms, KcpOnlyRoomTest, ::testing::Values(Room::Silent, Room::Garbage, Room::Flood));

// A home template the hall cannot make fails the hall's start-up step; the hall is never entered.
struct DamagedHome {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
};

void Rewrite(const std::filesystem::path& file, const std::function<std::string(std::string)>& change) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::ofstream(file, std::ios::trunc) << change(std::move(text));
}

std::string ReplaceFirst(std::string text, std::string_view what, std::string_view with) {
    const auto at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

const DamagedHome kDamagedHomes[] = {
    {"NotJson",
     [](const std::filesystem::path& file) {
         Rewrite(file, [](std::string text) { return text.substr(0, text.size() / 2); });
     }},
    {"FieldOfTheWrongType",
     [](const std::filesystem::path& file) {
         Rewrite(file, [](std::string text) {
             return ReplaceFirst(std::move(text), R"("invalidateOnOpenMode": 1)",
                                 R"("invalidateOnOpenMode": "once")");
         });
     }},
    {"ADirectory",
     [](const std::filesystem::path& file) {
         std::filesystem::remove(file);
         std::filesystem::create_directory(file);
     }},
};

class DamagedHomeTest : public UnattendedRoadTest, public ::testing::WithParamInterface<DamagedHome> {};

TEST_P(DamagedHomeTest, FailsTheHallsStartUpStep) {
    Start(nullptr, ContentWithHome(GetParam().damage));
    ASSERT_TRUE(SecondsToFailure().has_value());
    EXPECT_EQ(*Failure(), "start-up step 'home screen' failed: the module Home could not be registered");
    EXPECT_TRUE(Entered("MainUILoadingState"));
    EXPECT_FALSE(Entered("MainUIState"));
}

INSTANTIATE_TEST_SUITE_P(Templates, DamagedHomeTest, ::testing::ValuesIn(kDamagedHomes),
                         [](const ::testing::TestParamInfo<DamagedHome>& info) { return info.param.name; });

TEST_F(UnattendedRoadTest, AHomeWithoutItsBattleButtonEndsTheDriversRun) {
    Start(nullptr, ContentWithHome([](const std::filesystem::path& file) {
              Rewrite(file, [](std::string text) {
                  return ReplaceFirst(std::move(text), R"({"name": "BtnBattle", "id": 301)",
                                      R"({"name": "BtnFight", "id": 301)");
              });
          }));
    ASSERT_TRUE(loopback.Until([&] { return In<MainUIState>(); }));
    const auto seconds = SecondsToFailure();
    ASSERT_TRUE(seconds.has_value()) << "the driver waited for ever";
    EXPECT_GE(*seconds, PlayQuick::kButtonWaitSeconds - 1.0);
    EXPECT_LE(*seconds, PlayQuick::kButtonWaitSeconds + 1.0);
    EXPECT_EQ(*Failure(), "cannot press HomeView/BtnBattle: not found");
}

}  // namespace
}  // namespace kestrow::app
