// The developer command: checked before it goes out, its reply applied in order or shown as an
// error box. Only developer builds have it.
#include <gtest/gtest.h>

#if KESTROW_DEVELOPER_TOOLS

#include "diagnostics/CheatProxy.h"
#include "tests/app/login/LoginRig.h"

namespace kestrow::app {
namespace {

namespace ids = protocol::ids;

// Drives CheatProxy over the rig's scripted gateway and checks what reaches the wire, the owners
// and the message box. The constructor registers the proxy before anything else, because Cheat()
// dereferences what the facade returns, then gives it two keywords and three owners that write
// into the rig's trace. One test sends codes out, the other hands replies straight in.
class CheatCommandTest : public ::testing::Test, protected testing::LoginRig {
protected:
    CheatCommandTest() {
        facade->RegisterProxy<CheatProxy>(std::make_shared<CheatProxy>());
        Cheat().SetKeywords({"addfund", "setlevel"});
        Cheat().SetOwners({[this](const message::CheatReply&) { trace.push_back("professions"); },
                           [this](const message::CheatReply&) { trace.push_back("guns"); },
                           [this](const message::CheatReply&) { trace.push_back("items"); }});
        network->Connect(net::EConnection::Gateway, "10.0.0.1", 7001);
    }
    CheatProxy& Cheat() { return *facade->GetProxy<CheatProxy>(); }
};

TEST_F(CheatCommandTest, OnlySlashOrKeywordCommandsGoOut) {
    struct Case {
        const char* code;
        bool sent;
    };
    // Keywords match whatever their case, as "AddFund" passes against "addfund". A slash counts
    // only as the very first character, so " /lead" stays back.
    for (const Case c :
         {Case{"/anything at all", true}, Case{"AddFund 2 1 500", true}, Case{"setlevel 30", true},
          Case{"give me gold", false}, Case{"", false}, Case{" /lead", false}}) {
        // The gateway's log is never emptied between cases, so each one is judged by the
        // difference.
        const int before = Gateway().Count(ids::CheatRequest);
        EXPECT_EQ(Cheat().SendCheatCode(c.code), c.sent) << c.code;
        EXPECT_EQ(Gateway().Count(ids::CheatRequest) - before, c.sent ? 1 : 0) << c.code;
    }
}

TEST_F(CheatCommandTest, ASuccessfulReplyCallsEveryOwnerInOrderAFailureOnlyShowsItsCode) {
    message::CheatReply reply;
    Cheat().OnCheatReply(reply);
    EXPECT_EQ(trace, (std::vector<std::string>{"professions", "guns", "items"})) << "even with empty lists";
    trace.clear();
    reply.set_result(14);
    Cheat().OnCheatReply(reply);
    EXPECT_TRUE(trace.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "14");
    EXPECT_EQ(boxes[0].type, event::EMessageBoxType::Image);
}

}  // namespace
}  // namespace kestrow::app

#endif
