// The cheat console's local check: a slash or a command word of the constants table at the start,
// both sides lowered; anything else, empty, huge or with control bytes, is refused unsent.
#include <gtest/gtest.h>

#if KESTROW_DEVELOPER_TOOLS

#include "diagnostics/CheatProxy.h"
#include "tests/app/login/LoginRig.h"

namespace kestrow::app {
namespace {

namespace ids = protocol::ids;

class CheatConsoleTest : public ::testing::Test, protected testing::LoginRig {
protected:
    CheatConsoleTest() {
        facade->RegisterProxy<CheatProxy>(
            std::make_shared<CheatProxy>(facade->GetProxyHandle<hall::MainPlayerProxy>()));
        network->Connect(net::EConnection::Gateway, "10.0.0.1", 7001);
    }
    CheatProxy& Cheat() { return *facade->GetProxy<CheatProxy>(); }
};

TEST_F(CheatConsoleTest, TheCheckLowersBothSidesAndRefusesBadInput) {
    Cheat().SetKeywords({"addFund", "heroLvTo"});
    struct Case {
        std::string code;
        bool sent;
    };
    const Case cases[] = {
        {"/x", true},
        {"ADDFUND 1", true},
        {"herolvto 30", true},  // the table's word is written in mixed case
        {"x addfund", false},   // a word further in does not count
        {"", false},
        {"/ok\n/second", false},
        {std::string(1, '\x7f') + "addfund", false},
        {"/" + std::string(CheatProxy::kMaxCommandBytes, 'a'), false},
    };
    for (const Case& c : cases) {
        const int before = Gateway().Count(ids::CheatRequest);
        EXPECT_EQ(Cheat().SendCheatCode(c.code), c.sent) << c.code;
        EXPECT_EQ(Gateway().Count(ids::CheatRequest) - before, c.sent ? 1 : 0) << c.code;
    }
}

// Without tables a press grants the six currencies: one command at once, then one every 0.1 s,
// and a hall snapshot request once the queue is empty. A second press queues its own only.
TEST_F(CheatConsoleTest, EachGrantAllPressQueuesItsOwnCommandsSentApart) {
    Cheat().OnClickHappy();
    EXPECT_EQ(Cheat().queuedCommands(), 6u);
    Cheat().OnClickHappy();
    EXPECT_EQ(Cheat().queuedCommands(), 12u) << "not the first press's again";
    const int snapshots = Gateway().Count(ids::SyncInfoRequest);
    Step(0.1);
    EXPECT_EQ(Gateway().Count(ids::CheatRequest), 1);
    Step(0.5);
    EXPECT_EQ(Gateway().Count(ids::CheatRequest), 6);
    Step(1.0);
    EXPECT_EQ(Gateway().Count(ids::CheatRequest), 12);
    EXPECT_EQ(Cheat().queuedCommands(), 0u);
    EXPECT_EQ(Gateway().Count(ids::SyncInfoRequest), snapshots + 1);
    message::CheatRequest last;
    last.ParseFromString(Gateway().Last(ids::CheatRequest)->body);
    EXPECT_EQ(last.cheatcode(), "addfund 2 9 10000") << "the mission stars, the last currency";
}

}  // namespace
}  // namespace kestrow::app

#endif
