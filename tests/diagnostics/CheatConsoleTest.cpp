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

}  // namespace
}  // namespace kestrow::app

#endif
