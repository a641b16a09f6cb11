// The state tags of the whole client on the sample content, as the loopback hall server counts
// them: each game state the client enters on its way to the hall, once its state log is up,
// reaches the server as one client-state tag of category "camestate" naming it. The server's tally keys such
// a tag "client_state:camestate:<stage>" and prints "tags <key>x<count> ..." in its closing lines.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::app {
namespace {

constexpr std::string_view kGameStateTagKey = "client_state:camestate:";

// How often the client entered each state once its state log was up (the splash and prepare
// states come before: the prepare state's start-up makes the log), as its state-change lines
// name them.
std::map<std::string, int> EnteredSinceTheStateLog(const std::vector<std::string>& reports) {
    static const std::regex kChange(R"(state \S+ -> (\S+) at frame)");
    std::map<std::string, int> entered;
    bool logging = false;
    for (const std::string& line : reports) {
        std::smatch match;
        if (line.starts_with("start-up step 'state log module' done")) {
            logging = true;
        } else if (logging && std::regex_search(line, match, kChange)) {
            ++entered[match[1].str()];
        }
    }
    return entered;
}

// The state tags the server counted, by the state they name.
std::map<std::string, int> CountedStateTags(const std::map<std::string, int>& tags) {
    std::map<std::string, int> states;
    for (const auto& [key, count] : tags) {
        if (key.starts_with(kGameStateTagKey)) {
            states[key.substr(kGameStateTagKey.size())] += count;
        }
    }
    return states;
}

TEST(GameStateTagsLoopbackTest, EachStateEnteredOnTheWayToTheHallReachesTheServer) {
    ::kestrow::testing::LoopbackHallClient loopback;
    loopback.Start({.boot = ::kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                    .contentFolder = KESTROW_SAMPLE_CONTENT_DIR});
    ASSERT_TRUE(loopback.EnterHall());
    const std::map<std::string, int> entered = EnteredSinceTheStateLog(loopback.reports());
    ASSERT_TRUE(entered.contains("LoginState") && entered.contains("MainUIState"));
    // The hall's tag is the last one queued: the batches run every two seconds of the client.
    const std::string hall = std::string(kGameStateTagKey) + "MainUIState";
    ASSERT_TRUE(loopback.Within(6.0, [&] { return loopback.server().TagCounts().contains(hall); }))
        << loopback.server().TagTally();
    EXPECT_EQ(CountedStateTags(loopback.server().TagCounts()), entered) << loopback.server().TagTally();
    EXPECT_NE(loopback.server().TagTally().find(" " + hall + "x1"), std::string::npos)
        << loopback.server().TagTally();
}

}  // namespace
}  // namespace kestrow::app
