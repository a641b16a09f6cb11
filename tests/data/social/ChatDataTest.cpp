// Chat messages, the world channel and the private conversations with their history files.
#include <gtest/gtest.h>

#include "Chat.pb.h"
#include "app/ui/UITables.h"
#include "data/social/ChatData.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/AccountFakes.h"
#include "tests/data/DataFixture.h"
#include "tests/data/LocalDataFolder.h"

namespace kestrow::data {
namespace {

using testing::DataFixture;

// Fills the sender and time fields from one number, so expected values can be worked out by hand:
// sender 12345 becomes the name "n12345" and the send time 1000 + 12345 = 13345. Avatar 3 has a
// row in the private chat fixture, while an id such as 404 has none.
message::ChatMessageInfo Said(std::int64_t sender, std::string text, std::int32_t avatar = 3) {
    message::ChatMessageInfo msg;
    msg.mutable_sender()->set_senderuid(sender);
    msg.mutable_sender()->set_sendername("n" + std::to_string(sender));
    msg.mutable_sender()->set_avatarid(avatar);
    msg.mutable_sender()->set_gsaddress("gs");
    msg.set_sendtime(1000 + sender);
    msg.set_content(std::move(text));
    return msg;
}

class PrivateChatDataTest : public ::testing::Test {
protected:
    // Account 7 has to be set before a conversation is opened, because the own uid is part of the
    // history's file name and decides which messages count as one's own.
    PrivateChatDataTest() {
        DataFixture::Load<app::TableAvatar>(testing::columns::kTableAvatar, R"([3, "head_3", 0, 0])");
        m_fakes.account->Set(7, 1, 0);
    }

    DataFixture m_data;
    testing::AccountFakes m_fakes;
    // Declared after m_data because its initializer reads the persistent folder from that
    // fixture's engine; members are built in declaration order.
    testing::LocalDataFolder m_files{m_data.engine().persistentDir()};
};

TEST_F(PrivateChatDataTest, TheHistoryFileHoldsItsMembersInOrderAndReadsBackEqual) {
    PrivateChatData chat;
    chat.SetData(12345);
    EXPECT_EQ(chat.recordFileName(), "Chat/player_7_12345.json");
    chat.AddData(Said(12345, "hi \"you\"\n"));
    // With no avatar row for 404 the message is still kept: its id is written as it came and the
    // icon as null.
    chat.AddData(Said(12345, "x", 404));
    // Comparing the whole text pins the member order, the escaping and the lack of whitespace.
    // Both messages come from the partner, so the unread count is 2.
    EXPECT_EQ(
        m_files.ReadFile("Chat/player_7_12345.json"),
        R"({"messages":[{"senderUID":12345,"senderName":"n12345","senderLegionName":"",)"
        R"("senderGameServerAddress":"gs","sendTime":13345,"content":"hi \"you\"\n","isRead":false,)"
        R"("avatarID":3,"avatarIcon":"head_3"},{"senderUID":12345,"senderName":"n12345",)"
        R"("senderLegionName":"","senderGameServerAddress":"gs","sendTime":13345,"content":"x",)"
        R"("isRead":false,"avatarID":404,"avatarIcon":null}],"targetUID":12345,"notReadMessageCount":2})");

    // A second object sees the messages without a save call in between, so AddData itself must
    // have written the file.
    PrivateChatData again;
    again.SetData(12345);
    ASSERT_EQ(again.messages.size(), 2u);
    EXPECT_EQ(again.messages[0].content, "hi \"you\"\n");
    EXPECT_EQ(again.messages[1].avatarID, 404);
    EXPECT_EQ(again.notReadMessageCount(), 2);
}

TEST_F(PrivateChatDataTest, TheUnreadCountIsRecountedAndOwnMessagesAreRead) {
    // The stored count of 9 contradicts the messages on purpose. One of the three has isRead
    // false, so loading must yield 1. The unknown member "extra" is skipped without a report.
    m_files.WriteFile(
        "Chat/player_7_5.json",
        R"({"messages":[{"isRead":true,"content":"a","extra":[1,2]},{"isRead":false},{"isRead":true}],
                  "targetUID":5,"notReadMessageCount":9})");
    PrivateChatData chat;
    chat.SetData(5);
    ASSERT_EQ(chat.messages.size(), 3u);
    EXPECT_EQ(chat.notReadMessageCount(), 1);
    EXPECT_EQ(chat.messages[1].content, "");  // absent members keep their initial values
    EXPECT_EQ(m_data.log().CountContaining("Chat/"), 0u);

    // Sender 7 is the own account, so the message is stored as read and the count stays at 1.
    chat.AddData(Said(7, "mine"));
    EXPECT_EQ(chat.notReadMessageCount(), 1);
    // The list form follows the same rule as the single form.
    const message::ChatMessageInfo own = Said(7, "again");
    const message::ChatMessageInfo theirs = Said(5, "yours");
    // The file gave indexes 0 to 2 and "mine" took 3, so this batch lands at 4 and 5. Only the
    // partner's message raises the count, from 1 to 2.
    const message::ChatMessageInfo* batch[] = {&own, &theirs};
    chat.AddData(batch);
    EXPECT_TRUE(chat.messages[4].isRead);
    EXPECT_FALSE(chat.messages[5].isRead);
    EXPECT_EQ(chat.notReadMessageCount(), 2);

    chat.SetRead();
    EXPECT_EQ(chat.notReadMessageCount(), 0);
    // Loading into a new object shows that SetRead changed the file too, and not just the flags in
    // memory.
    PrivateChatData reread;
    reread.SetData(5);
    EXPECT_EQ(reread.notReadMessageCount(), 0);
}

TEST_F(PrivateChatDataTest, TwoAccountsOnOneDeviceKeepTwoHistoriesWithOnePartner) {
    PrivateChatData mine;
    mine.SetData(5);
    mine.AddData(Said(5, "to seven"));
    // The switch comes before the second SetData, which then opens player_8_5.json and finds no
    // history, although the partner is again 5.
    m_fakes.account->Set(8, 1, 0);
    PrivateChatData theirs;
    theirs.SetData(5);
    EXPECT_TRUE(theirs.messages.empty());
    theirs.AddData(Said(5, "to eight"));
    EXPECT_TRUE(m_files.Exists("Chat/player_7_5.json"));
    EXPECT_TRUE(m_files.Exists("Chat/player_8_5.json"));
    m_fakes.account->Set(7, 1, 0);
    PrivateChatData back;
    back.SetData(5);
    ASSERT_EQ(back.messages.size(), 1u);
    EXPECT_EQ(back.messages[0].content, "to seven");
}

TEST_F(PrivateChatDataTest, ResetDeletesTheFileAndTheNextMessageStartsItAgain) {
    PrivateChatData chat;
    chat.SetData(5);
    // Marking an empty conversation as read still writes a file, with an empty list and a zero
    // count.
    chat.SetRead();
    EXPECT_EQ(m_files.ReadFile("Chat/player_7_5.json"),
              R"({"messages":[],"targetUID":5,"notReadMessageCount":0})");
    chat.AddData(Said(5, "old"));
    chat.Reset();
    EXPECT_FALSE(m_files.Exists("Chat/player_7_5.json"));
    EXPECT_EQ(chat.notReadMessageCount(), 0);
    // No SetData is needed after Reset: the object still knows its partner and writes to the same
    // path. The reread finds one message, so "old" did not come back from memory.
    chat.AddData(Said(5, "new"));
    PrivateChatData reread;
    reread.SetData(5);
    ASSERT_EQ(reread.messages.size(), 1u);
    EXPECT_EQ(reread.messages[0].content, "new");
}

TEST_F(PrivateChatDataTest, ABadFileReadsAsItsDefaultsWithOneReportAndIsReplacedByTheNextWrite) {
    struct Case {
        const char* text;
        std::size_t messages;  // what survives
    };
    // The first four texts lose the whole list. In the fifth, the element 7 is dropped, and the
    // first element keeps its content while its text senderUID falls back to 0. In the sixth,
    // 1e300 exceeds 64 bits and 4294967296 is 2^32, too large for 32 bits, so both members read as
    // 0 and the message stays.
    for (const Case& c : {Case{"{not json", 0}, Case{R"({"messages":{}})", 0}, Case{"[1,2]", 0},
                          Case{"{\"messages\":[{\"content\":\"\xff\xfe\"}]}", 0},  // invalid UTF-8
                          Case{R"({"messages":[{"senderUID":"x","content":"kept"},7]})", 1},
                          Case{R"({"messages":[{"sendTime":1e300,"avatarID":4294967296}]})", 1}}) {
        // The log is shared by the cases, so it is emptied to let the count below cover one load.
        // The fifth text has two faults and must still give a single line.
        m_data.log().lines.clear();
        m_files.WriteFile("Chat/player_7_5.json", c.text);
        PrivateChatData chat;
        chat.SetData(5);
        EXPECT_EQ(chat.messages.size(), c.messages) << c.text;
        for (const ChatMessageData& message : chat.messages) {
            EXPECT_EQ(message.senderUID, 0) << c.text;
            EXPECT_EQ(message.sendTime, 0) << c.text;
            EXPECT_EQ(message.avatarID, 0) << c.text;
        }
        EXPECT_EQ(m_data.log().lines.size(), 1u) << c.text;
        chat.AddData(Said(5, "fresh"));
        // The new message joins whatever survived: the fifth case kept one, so the rewritten file
        // must parse to two.
        const auto written = PrivateChatData::ParseFile(m_files.ReadFile("Chat/player_7_5.json"));
        ASSERT_TRUE(written) << c.text;
        EXPECT_EQ(written->size(), c.messages + 1) << c.text;
    }
}

TEST(WorldChatDataTest, MessagesArriveUnreadUntilTheChannelIsRead) {
    DataFixture data;
    WorldChatData world;
    world.AddData(Said(1, "a"));
    // AddData returns a reference to the stored message, so the checks below look at the channel's
    // own entry and not at a copy.
    ChatMessageData& second = world.AddData(Said(2, "<color=red>b</color>"));
    EXPECT_FALSE(second.isRead);
    EXPECT_EQ(second.content, "<color=red>b</color>");  // stored as received
    EXPECT_EQ(second.senderName, "n2");
    world.SetRead();
    for (const ChatMessageData& message : world.messages()) {
        EXPECT_TRUE(message.isRead);
    }
}

}  // namespace
}  // namespace kestrow::data
