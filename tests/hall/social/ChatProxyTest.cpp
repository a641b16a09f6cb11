// The chat service over a scripted gateway: what it refuses to send, the lines it stores and
// where (history files of the own account and the partner), the badges per partner, friendship
// changes, the offline lines, the chat language and the capped world channel.
#include <gtest/gtest.h>

#include <filesystem>

#include "Chat.pb.h"
#include "Friend.pb.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/DataFixture.h"
#include "tests/hall/social/SocialRig.h"

namespace kestrow::hall::testing {
namespace {

namespace names = app::event::names;
using message::Const;

message::ChatMessageInfo Line(std::int64_t sender, const std::string& text) {
    message::ChatMessageInfo line;
    line.mutable_sender()->set_senderuid(sender);
    line.mutable_sender()->set_sendername("Sam");
    line.set_content(text);
    return line;
}

// A partner's line has the own uid as receiver, while the echo of an own line has the own uid as
// sender and the partner as receiver. The defaults suit world lines, where the tests need no
// receiver.
message::ChatReply Reply(Const::ChatChannel channel, std::int64_t sender, std::int64_t receiver = 0,
                         const std::string& text = "hi") {
    message::ChatReply reply;
    *reply.mutable_chatinfo() = Line(sender, text);
    reply.set_channel(channel);
    reply.set_receiver(receiver);
    return reply;
}

class ChatProxyTest : public ::testing::Test, protected SocialRig {
protected:
    ChatProxyTest() {
        // Sets the length limit to 5 so that the texts on either side of it stay short.
        data::testing::DataFixture::Load<config::TableConst>(data::testing::columns::kTableConst,
                                                             R"([84, "chatMaxChars", "int", "5"])");
        // Both events write to the same trace under different prefixes, so a test sees which event
        // fired and in what order.
        bus().RegisterT<data::ChatMessageData>(
            names::Chat::NEW_PRIVATE_MESSAGE,
            framework::Callback<const data::ChatMessageData&>(
                [this](const data::ChatMessageData& m) { trace.push_back("private " + m.content); }));
        bus().RegisterT<data::ChatMessageData>(
            names::Chat::NEW_WORLD_MESSAGE,
            framework::Callback<const data::ChatMessageData&>(
                [this](const data::ChatMessageData& m) { trace.push_back("world " + m.content); }));
    }
    std::vector<int> BadgeOf(std::int64_t uid) const { return DotsOf(Reddot::Get("Chat", uid, 0).module); }
    bool HistoryExists(std::int64_t partner) const {
        return std::filesystem::exists(folder.path() / "LocalData" /
                                       data::PrivateChatData::RecordFileName(kUid, partner));
    }
    // Fills the friend list through a full request and reply. Answer names the request it replies
    // to, so the request has to go out first.
    void FriendsAre(std::initializer_list<std::int64_t> uids) {
        message::FriendInfoReply reply;
        for (const auto uid : uids) {
            reply.add_friends()->set_playeruid(uid);
        }
        reply.set_maxfriendcount(10);
        Friends().FriendSystemRequest();
        Answer(ids::FriendInfoRequest, ids::FriendInfoReply, reply);
    }
};

TEST_F(ChatProxyTest, TheLengthLimitCountsUtf16UnitsAndEmptyOrLongerTextsAreRefused) {
    struct Case {
        const char* text;
        bool sent;
        const char* toast;
    };
    // The limit is 5 units; an emoji beyond the basic plane is 2, an accented letter 1.
    const Case cases[] = {
        {"", false, "TOAST_CHAT_SEND_MESSAGE_EMPTY"},
        {"abcde", true, nullptr},
        {"abcdef", false, "TOAST_CHAT_SEND_MESSAGE_TOO_LONG"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", true, nullptr},  // 10 bytes, 5 units
        {"abc\xF0\x9F\x98\x80", true, nullptr},                       // 5 units
        {"abcd\xF0\x9F\x98\x80", false, "TOAST_CHAT_SEND_MESSAGE_TOO_LONG"},
    };
    // The accented text would fail a limit counted in bytes, and "abcd" with the emoji would pass
    // one counted in characters: it has 5 characters but 4 + 2 = 6 units.
    for (const Case& c : cases) {
        toasts.clear();
        // The gateway's count grows over all cases, so each case compares against the count just
        // before its own send.
        const int before = Gateway().Count(ids::ChatRequest);
        Chat().SendWorldMessage(c.text);
        EXPECT_EQ(Gateway().Count(ids::ChatRequest) - before, c.sent ? 1 : 0) << c.text;
        EXPECT_EQ(toasts, c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{}) << c.text;
    }
    Chat().SendPrivateMessage(42, "yo");
    const auto body = BodyOf<message::ChatRequest>(*Gateway().Last(ids::ChatRequest));
    EXPECT_EQ(body.channel(), Const::P2PChat);
    EXPECT_EQ(body.receiver(), 42);
    EXPECT_EQ(body.senderuid(), kUid);
    EXPECT_EQ(body.content(), "yo");
}

TEST_F(ChatProxyTest, AForbidTimeToastsWholeSecondsAndStoresNothing) {
    // The remaining milliseconds are cut to whole seconds, not rounded: 1500 gives 1 and 999 gives
    // 0. The toast appears even when it says 0.
    for (const auto& [ms, toast] : std::vector<std::pair<std::int64_t, std::string>>{
             {1500, "TOAST_CHAT_SEND_MESSAGE_TOO_FREQUENTLY_WAIT_FOR_SECONDS 1"},
             {999, "TOAST_CHAT_SEND_MESSAGE_TOO_FREQUENTLY_WAIT_FOR_SECONDS 0"}}) {
        toasts.clear();
        auto reply = Reply(Const::WorldChat, 5);
        reply.set_chatforbidremaintime(ms);
        Push(ids::ChatReply, reply);
        EXPECT_EQ(toasts, std::vector<std::string>{toast});
    }
    EXPECT_TRUE(Chat().worldChatData().messages().empty());
    // No forbid time: stored.
    Push(ids::ChatReply, Reply(Const::WorldChat, 5));
    EXPECT_EQ(Chat().worldChatData().messages().size(), 1u);
    EXPECT_EQ(trace, std::vector<std::string>{"world hi"});
}

TEST_F(ChatProxyTest, PrivateLinesGoToThePartnerWithTheirBadgeAndOwnEchoesAreRead) {
    // The partner is whichever side is not the own account, so the first two lines end up in the
    // same record under 42.
    Push(ids::ChatReply, Reply(Const::P2PChat, 42, kUid, "from 42"));
    Push(ids::ChatReply, Reply(Const::P2PChat, kUid, 42, "mine"));  // the echo of our own line
    Push(ids::ChatReply, Reply(Const::RoomTeamChat, 42));           // another channel: nothing
    const auto& record = Chat().GetPrivateChat(42);
    ASSERT_EQ(record.messages.size(), 2u);
    EXPECT_FALSE(record.messages[0].isRead);
    EXPECT_TRUE(record.messages[1].isRead);
    EXPECT_EQ(record.notReadMessageCount(), 1);
    // The partner's line raises the badge to 1. The own echo reports it again, still at 1, because
    // that line is stored as read.
    EXPECT_EQ(BadgeOf(42), (std::vector<int>{1, 1}));
    // The own echo raises the event too, so a listener hears of both directions.
    EXPECT_EQ(trace, (std::vector<std::string>{"private from 42", "private mine"}));
    EXPECT_TRUE(HistoryExists(42)) << "keyed by the own uid and the partner";
    EXPECT_EQ(Chat().notReadPrivateMsgCount(), 1);

    Chat().SetRead(42);
    EXPECT_EQ(BadgeOf(42).back(), 0);
    EXPECT_EQ(Chat().notReadPrivateMsgCount(), 0);
}

TEST_F(ChatProxyTest, ABegunFriendshipKeepsTheConversationAndAnEndedOneWipesIt) {
    Push(ids::ChatReply, Reply(Const::P2PChat, 42));
    Push(ids::ChatReply, Reply(Const::P2PChat, 43));
    message::OtherAgreeAddFriend agreed;
    agreed.mutable_newfriend()->set_playeruid(42);
    Push(ids::OtherAgreeAddFriend, agreed);
    // The conversation from before the friendship is still there, with its line unread.
    EXPECT_EQ(Chat().GetPrivateChat(42).messages.size(), 1u);
    EXPECT_TRUE(HistoryExists(42));
    // The first 1 comes from the line itself and the second from the friendship, which reports the
    // badge again with the same count.
    EXPECT_EQ(BadgeOf(42), (std::vector<int>{1, 1}));

    message::DeleteFriendReply deleted;
    deleted.set_playeruid(43);
    Push(ids::DeleteFriendReply, deleted);
    EXPECT_TRUE(Chat().GetPrivateChat(43).messages.empty());
    EXPECT_FALSE(HistoryExists(43));
    // Wiping the conversation also reports a badge of 0, so no unread mark is left for 43.
    EXPECT_EQ(BadgeOf(43), (std::vector<int>{1, 0}));
}

TEST_F(ChatProxyTest, OfflineLinesAreStoredWithoutEventsAndOnlyFriendsBadgesAreRefreshed) {
    FriendsAre({42});
    // A live line from someone outside the friend list, so that 50 has an unread line when the
    // offline lines arrive.
    Push(ids::ChatReply, Reply(Const::P2PChat, 50, kUid, "stranger"));
    // Drops what the setup and the live line caused, so that everything seen below comes from the
    // offline reply.
    dots.clear();
    trace.clear();
    Chat().SendOfflineMessageRequest();
    message::OfflineChatMessageReply offline;
    for (const char* text : {"a", "b", "c"}) {
        *offline.add_infos() = Line(42, text);
    }
    Answer(ids::OfflineChatMessageRequest, ids::OfflineChatMessageReply, offline);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(Chat().GetPrivateChat(42).notReadMessageCount(), 3);
    // Three lines give a single report of 3, not 1, 2, 3: the badge is refreshed once for the
    // whole batch.
    EXPECT_EQ(BadgeOf(42), (std::vector<int>{3}));
    EXPECT_TRUE(BadgeOf(50).empty()) << "a stranger's badge comes only from a live line";
}

TEST_F(ChatProxyTest, TheLanguageIsTheConfirmedOneAndTheOptionsScreenReachesTheService) {
    EXPECT_EQ(Chat().language(), Const::ChatLanguage_unknown);
    // An assertion that stops the test, because the next line calls through this pointer.
    ASSERT_EQ(data::ChatService(), static_cast<data::IChatService*>(&Chat()));
    data::ChatService()->SendChooseLanguage();
    // No language row: English.
    const auto request = BodyOf<message::ChooseChatLangReq>(*Gateway().Last(ids::ChooseChatLangReq));
    EXPECT_EQ(request.language(), Const::English);
    message::ChooseChatLangRep reply;
    // The server confirms another language than the one asked for, which shows that the proxy
    // takes its language from the reply and not from its own request.
    reply.set_language(Const::Russian);
    Answer(ids::ChooseChatLangReq, ids::ChooseChatLangRep, reply);
    EXPECT_EQ(Chat().language(), Const::Russian);
}

TEST_F(ChatProxyTest, TheWorldChannelKeepsItsNewestLines) {
    const std::size_t cap = data::WorldChatData::kMaxMessages;
    // Sends the numbers 0 to cap + 2. That is three more than fit, so 0, 1 and 2 drop out and "3"
    // becomes the oldest line kept.
    for (std::size_t i = 0; i < cap + 3; ++i) {
        // Calls the handler directly instead of pushing each line through the gateway.
        Chat().OnChatReply(Reply(Const::WorldChat, 5, 0, std::to_string(i)));
    }
    const auto& lines = Chat().worldChatData().messages();
    ASSERT_EQ(lines.size(), cap);
    EXPECT_EQ(lines.front().content, "3");
    EXPECT_EQ(lines.back().content, std::to_string(cap + 2));
}

}  // namespace
}  // namespace kestrow::hall::testing
