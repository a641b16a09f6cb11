// The developer command: checked before it goes out through the own account, its reply applied in
// order or shown as an error box. Only developer builds have it.
#include <gtest/gtest.h>

#if KESTROW_DEVELOPER_TOOLS

#include "diagnostics/CheatProxy.h"
#include "tests/app/login/LoginRig.h"

namespace kestrow::app {
namespace {

namespace ids = protocol::ids;

// Commands travel from the cheat proxy through the account proxy to the rig's gateway, and replies
// come back to the receivers set on the account proxy, which note their names in trace.
class CheatCommandTest : public ::testing::Test, protected testing::LoginRig {
protected:
    CheatCommandTest() {
        // The handle to the account proxy is what lets commands out; a cheat proxy built without
        // it sends nothing.
        facade->RegisterProxy<CheatProxy>(
            std::make_shared<CheatProxy>(facade->GetProxyHandle<hall::MainPlayerProxy>()));
        Cheat().SetKeywords({"addfund", "setlevel"});
        using Owner = hall::MainPlayerProxy::CheatOwner;
        // Set out of order: the reply still reaches them in the owners' order.
        Account().SetCheatReceiver(Owner::Items,
                                   [this](const message::CheatReply&) { trace.push_back("items"); });
        Account().SetCheatReceiver(Owner::Professions,
                                   [this](const message::CheatReply&) { trace.push_back("professions"); });
        Account().SetCheatReceiver(Owner::Guns,
                                   [this](const message::CheatReply&) { trace.push_back("guns"); });
        network->Connect(net::EConnection::Gateway, "10.0.0.1", 7001);
    }
    CheatProxy& Cheat() { return *facade->GetProxy<CheatProxy>(); }
    hall::MainPlayerProxy& Account() { return *facade->GetProxy<hall::MainPlayerProxy>(); }
};

TEST_F(CheatCommandTest, OnlySlashOrKeywordCommandsGoOut) {
    struct Case {
        const char* code;
        bool sent;
    };
    // A leading slash passes without a known keyword. "AddFund" matches "addfund", so case is
    // ignored. " /lead" fails because the leading space is not trimmed and the slash is no longer
    // the first character.
    for (const Case c :
         {Case{"/anything at all", true}, Case{"AddFund 2 1 500", true}, Case{"setlevel 30", true},
          Case{"give me gold", false}, Case{"", false}, Case{" /lead", false}}) {
        // The gateway's count grows over the cases, so the difference is what belongs to this
        // command.
        const int before = Gateway().Count(ids::CheatRequest);
        EXPECT_EQ(Cheat().SendCheatCode(c.code), c.sent) << c.code;
        EXPECT_EQ(Gateway().Count(ids::CheatRequest) - before, c.sent ? 1 : 0) << c.code;
    }
}

TEST_F(CheatCommandTest, WithoutAnAccountNothingGoesOut) {
    // Takes the place of the fixture's proxy, so the keywords have to be set again. "/anything"
    // would pass the text check, which leaves the missing account as the reason for the refusal.
    facade->RegisterProxy<CheatProxy>(std::make_shared<CheatProxy>());
    Cheat().SetKeywords({"addfund"});
    EXPECT_FALSE(Cheat().SendCheatCode("/anything"));
    EXPECT_EQ(Gateway().Count(ids::CheatRequest), 0);
}

TEST_F(CheatCommandTest, ASuccessfulReplyCallsEveryOwnerInOrderAFailureOnlyShowsItsCode) {
    Cheat().SendCheatCode("/additem 1001 5");
    const auto sent = Gateway().Last(ids::CheatRequest);
    ASSERT_TRUE(sent.has_value());
    message::CheatRequest request;
    request.ParseFromString(sent->body);
    EXPECT_EQ(request.cheatcode(), "/additem 1001 5");
    message::CheatReply reply;
    // The reply is matched to the command by its request id. Its result is left at the default 0,
    // which counts as success, and the step delivers it.
    Gateway().Send(ids::CheatReply, sent->requestId, reply);
    Step(0.1);
    // The receivers were set as items, professions, guns, so this order can only come from the
    // owners' own order.
    EXPECT_EQ(trace, (std::vector<std::string>{"professions", "guns", "items"})) << "even with empty lists";
    trace.clear();
    // A result other than 0 must reach no receiver, since there is nothing to apply; its number
    // becomes the text of the box.
    reply.set_result(14);
    Account().OnCheatReply(reply);
    EXPECT_TRUE(trace.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "14");
    EXPECT_EQ(boxes[0].type, event::EMessageBoxType::Image);
}

}  // namespace
}  // namespace kestrow::app

#endif
