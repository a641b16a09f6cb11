// Refused requests: the status message of any connection shown once, as a toast or a box, and
// the row's event; the default battle server by zone and language.
#include <gtest/gtest.h>

#include "app/login/LoginProxy.h"
#include "tests/app/login/LoginRig.h"
#include "tests/support/LogCapture.h"

namespace kestrow::app {
namespace {

using event::EMessageBoxResult;
using event::EMessageBoxStyle;
using event::MessageBoxResult;
using net::EConnection;

class RefusedRequestTest : public ::testing::Test, protected testing::LoginRig {
protected:
    RefusedRequestTest() {
        LoadStatusRows(R"([22, "ITEM_NOT_ENOUGH", "TITLE_ITEMS", 1, "Event.Shop.Refreshed"],
                          [23, "LEVEL_LIMIT", "TITLE_LEVEL", 2, "Event.Gun.Refresh"],
                          [24, "NO_EVENT", "TITLE_NONE", 0, ""])");
        for (auto name : {"Event.Shop.Refreshed", "Event.Gun.Refresh"}) {
            bus().Register(name, framework::Callback<>([this, name] {
                               trace.push_back(std::string(name) + "@" + std::to_string(boxes.size()));
                           }));
        }
    }

    // A status message for request 5 on `kind`, with or without its envelope.
    void Status(EConnection kind, int code, bool withEnvelope = true) {
        net::NetworkMessage msg;
        msg.msgType = 0;
        msg.requestId = 5;
        if (withEnvelope) {
            msg.msgHead.emplace(5, 0, code);
        }
        network->HandleMsg(kind, msg);
    }
};

TEST_F(RefusedRequestTest, EachKindShowsTheRowOnceAsToastOrBox) {
    struct Case {
        EConnection kind;
        int code;
        std::size_t boxes;
        std::vector<std::string> trace;  // event@boxes-shown-when-sent
    };
    const Case cases[] = {
        {EConnection::Gateway, 0, 0, {}},                           // success shows nothing
        {EConnection::Gateway, 3, 0, {}},                           // no row: nothing, not even a log
        {EConnection::Account, 22, 0, {"Event.Shop.Refreshed@0"}},  // toast: its event at once
        {EConnection::Gameplay, 22, 0, {"Event.Shop.Refreshed@0"}},
        {EConnection::IAP, 23, 1, {}},      // box: the event waits for OK
        {EConnection::Gateway, 24, 1, {}},  // display type 0 is a box too
    };
    for (const Case& c : cases) {
        boxes.clear();
        trace.clear();
        testing::LogCapture log;
        Status(c.kind, c.code);
        EXPECT_EQ(boxes.size(), c.boxes) << c.code;
        EXPECT_EQ(trace, c.trace) << c.code;
        if (c.code == 22) {
            EXPECT_TRUE(log.Contains("ITEM_NOT_ENOUGH"))
                << "the toast's text is logged until the toast exists";
        }
    }
}

TEST_F(RefusedRequestTest, TheBoxCarriesTheRowAndSendsItsEventOnlyAfterOk) {
    Status(EConnection::Gateway, 23);
    ASSERT_EQ(boxes.size(), 1u);
    const testing::ShownBox box = boxes[0];
    EXPECT_EQ(box.title, "TITLE_LEVEL");
    EXPECT_EQ(box.message, "LEVEL_LIMIT");
    EXPECT_EQ(box.style, EMessageBoxStyle::OK);
    EXPECT_EQ(box.type, event::EMessageBoxType::Image);
    EXPECT_TRUE(box.isSystem);

    box.callback(MessageBoxResult(1, EMessageBoxResult::Close));
    EXPECT_TRUE(trace.empty());
    box.callback(MessageBoxResult(1, EMessageBoxResult::OK));
    EXPECT_EQ(trace, (std::vector<std::string>{"Event.Gun.Refresh@1"}));

    // An empty trigger event is sent to nobody, without harm.
    Status(EConnection::Gateway, 24);
    boxes.back().callback(MessageBoxResult(2, EMessageBoxResult::OK));
}

TEST_F(RefusedRequestTest, HttpMessagesWithoutEnvelopeShowNothing) {
    Status(EConnection::HTTP, 23, false);
    EXPECT_TRUE(boxes.empty());
    Status(EConnection::HTTP, 23);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(RefusedRequestTest, TheBoxBuilderWithATitleShowsTheRowTextOrTheDigits) {
    auto& withRow = event::MessageBox::Get(23, "GIVEN");
    EXPECT_EQ(withRow.title, "GIVEN");
    EXPECT_EQ(withRow.message, "LEVEL_LIMIT");
    auto& without = event::MessageBox::Get(40417, "GIVEN");
    EXPECT_EQ(without.message, "40417");
    auto& untitled = event::MessageBox::Get(23);
    EXPECT_EQ(untitled.title, "TITLE_LEVEL");
    EXPECT_EQ(untitled.textAlignment, engine::ui::TextAnchor::MiddleCenter);
}

message::BattleServer Named(const std::string& name) {
    message::BattleServer server;
    server.set_name(name);
    return server;
}

TEST(DefaultBattleServerTest, TheZoneAndTheLanguageChooseTheServerWhateverTheOrder) {
    const std::vector<message::BattleServer> servers = {Named("EN"), Named("XX"), Named("US"), Named("CN")};
    struct Case {
        int hours;
        std::string language;
        int expected;
    };
    const Case cases[] = {
        {-7, "English", 2}, {8, "English", 3},   {1, "English", 0},   {5, "English", 0},  // +5:30 gives 5
        {-3, "English", 0}, {-10, "English", 2}, {-11, "English", 0}, {9, "English", 0},
        {-7, "Chinese", 2},  // the first match of the list wins
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultBattleServerIndex(servers, c.hours, c.language, 1), c.expected)
            << c.hours << c.language;
    }
    const std::vector<message::BattleServer> chinaFirst = {Named("CN"), Named("EN")};
    for (const char* language : {"Chinese", "ChineseSimplified", "ChineseTraditional"}) {
        EXPECT_EQ(DefaultBattleServerIndex(chinaFirst, 1, language, 1), 0) << language;
    }
    EXPECT_EQ(DefaultBattleServerIndex(chinaFirst, 1, "English", 0), 1);
    EXPECT_EQ(DefaultBattleServerIndex({Named("XX"), Named("en")}, 1, "English", 7), 7)
        << "no match keeps the index";
}

TEST_F(RefusedRequestTest, TheLoginReplyChoosesTheServerOfTheDevicesZone) {
    struct Case {
        int minutes;
        int expected;
    };
    for (const Case c : {Case{-7 * 60, 1}, Case{8 * 60, 2}, Case{60, 0}, Case{5 * 60 + 30, 0}}) {
        clock->SetZoneOffset(std::chrono::minutes(c.minutes));
        message::PlayerLoginReply reply;
        *reply.add_battleserverlist() = Named("EN");
        *reply.add_battleserverlist() = Named("US");
        *reply.add_battleserverlist() = Named("CN");
        Login().OnPlayerLoginReply(reply);
        EXPECT_EQ(Login().currentBattleServerIndex(), c.expected) << c.minutes;
        EXPECT_EQ(Login().battleServerList().size(), 3u);
    }
}

}  // namespace
}  // namespace kestrow::app
