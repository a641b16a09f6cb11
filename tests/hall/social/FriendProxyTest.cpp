// The friends service over a scripted gateway: the limit checks of an add, the agree-all list
// rules, pushes that refill in place, the order of the sorted list, and operations on a uid the
// list does not hold.
#include <gtest/gtest.h>

#include "Friend.pb.h"
#include "tests/hall/social/SocialRig.h"

namespace kestrow::hall::testing {
namespace {

namespace names = app::event::names;

// The server address is made from the uid, so a request that carries "gs-2" shows which list entry
// it was filled from.
message::FriendInfo Info(std::int64_t uid, bool online = false, std::int64_t offlineMs = 0) {
    message::FriendInfo info;
    info.set_playeruid(uid);
    info.set_name("P" + std::to_string(uid));
    info.set_isonline(online);
    info.set_offlinetime(offlineMs);
    info.set_gameserveraddr("gs-" + std::to_string(uid));
    return info;
}

class FriendProxyTest : public ::testing::Test, protected SocialRig {
protected:
    // Sets all three lists and the friend limit with one reply, which follows its request as
    // Answer expects.
    void Lists(std::initializer_list<message::FriendInfo> friends,
               std::initializer_list<message::FriendInfo> requests,
               std::initializer_list<message::FriendInfo> blocked, int max) {
        message::FriendInfoReply reply;
        for (const auto& f : friends) {
            *reply.add_friends() = f;
        }
        for (const auto& r : requests) {
            *reply.add_addrequestlist() = r;
        }
        for (const auto& b : blocked) {
            *reply.add_blacklist() = b;
        }
        reply.set_maxfriendcount(max);
        Friends().FriendSystemRequest();
        Answer(ids::FriendInfoRequest, ids::FriendInfoReply, reply);
    }
    // The counts reported for the friends badge so far, oldest first.
    std::vector<int> FriendDots() const { return DotsOf(Reddot::Single("Friends", 0).module); }
};

TEST_F(FriendProxyTest, AnAddIsCheckedAgainstTheListAndTheServersLimit) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::int64_t uid;
        const char* toast;  // null: sent
    };
    // A case with one friend and a limit of 2 is sent although one request is pending and one
    // player is blocked: only friends count towards the limit.
    const Case cases[] = {
        {"before any list the limit is 0", [] {}, 5, "FRIEND_ENOUGH"},
        {"a limit of 0 refuses", [this] { Lists({}, {}, {}, 0); }, 5, "FRIEND_ENOUGH"},
        {"at the limit",
         [this] {
             Lists({Info(1), Info(2)}, {}, {}, 2);
         },
         5, "FRIEND_ENOUGH"},
        {"one below", [this] { Lists({Info(1)}, {Info(7)}, {Info(8)}, 2); }, 5, nullptr},
        {"already a friend, also when full",
         [this] {
             // Uid 1 is a friend and the list is full at 2 of 2. The toast names the friendship,
             // so that check comes before the limit.
             Lists({Info(1), Info(2)}, {}, {}, 2);
         },
         1, "TOAST_FRIEND_ALREADY_FRIENDED_CANT_ADD"},
    };
    // The cases share one proxy and run in order. The first has to stay first, as it needs a proxy
    // that has received no list yet.
    for (const Case& c : cases) {
        c.setUp();
        toasts.clear();
        const int before = Gateway().Count(ids::AddFriendRequest);
        Friends().AddFriend(c.uid, "gs");
        EXPECT_EQ(Gateway().Count(ids::AddFriendRequest) - before, c.toast ? 0 : 1) << c.name;
        EXPECT_EQ(toasts, c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{}) << c.name;
    }
}

TEST_F(FriendProxyTest, AgreeAllKeepsOnlyNamedPendingRequestsOnce) {
    // Uid 3 is both pending and blocked, which is what the toast for blocked players needs.
    Lists({}, {Info(1), Info(2), Info(3)}, {Info(3)}, 10);
    EXPECT_EQ(FriendDots(), (std::vector<int>{3}));
    // Holds the entry from before the reply, to compare it by identity afterwards.
    const auto kept = Friends().addRequestList().at(3);

    message::AgreeAllFriendAddReply reply;
    *reply.add_newfriend() = Info(1);
    // Uid 1 is accepted and 3 is named as not added. Uid 2 is named nowhere, so it has to leave
    // the pending list as well.
    for (const std::int64_t uid : {3, 3, 99}) {  // a duplicate and a uid never pending
        reply.add_notaddfriends(uid);
    }
    Friends().AgreeAllFriendAdd();
    Answer(ids::AgreeAllFriendAddRequest, ids::AgreeAllFriendAddReply, reply);

    ASSERT_EQ(Friends().addRequestList().size(), 1u);
    EXPECT_EQ(Friends().addRequestList().at(3), kept) << "the same object stays";
    EXPECT_TRUE(Friends().IsFriend(1));
    // The toast appears once although the reply names 3 twice.
    EXPECT_EQ(toasts, std::vector<std::string>{"TOAST_AGREE_ALL_PLAYER_IN_BLACKLIST"});
    // The badge counts pending requests: 3 before the reply and 1 after it.
    EXPECT_EQ(FriendDots(), (std::vector<int>{3, 1}));
}

TEST_F(FriendProxyTest, PushesRefillInPlaceAndAStateForAStrangerAddsNothing) {
    Lists({Info(1)}, {Info(2)}, {}, 10);
    // Both entries are held across the pushes. A screen that keeps such a pointer sees new values
    // only if the proxy refills the object instead of replacing it.
    const auto friendOne = Friends().GetFriend(1);
    const auto pending = Friends().addRequestList().at(2);
    std::vector<std::int64_t> states;
    bus().RegisterT<message::FriendInfo>(
        names::FriendEvent::FRIEND_STATE_UPDATE,
        framework::Callback<const message::FriendInfo&>(
            [&](const message::FriendInfo& i) { states.push_back(i.playeruid()); }));

    message::FriendStateUpdate state;
    *state.mutable_friend_() = Info(1, true);
    Push(ids::FriendStateUpdate, state);
    *state.mutable_friend_() = Info(50, true);
    Push(ids::FriendStateUpdate, state);
    EXPECT_TRUE(friendOne->isOnline());
    EXPECT_EQ(Friends().GetFriend(50), nullptr);
    // The event goes out for the stranger too, so a listener can receive a uid that GetFriend does
    // not know.
    EXPECT_EQ(states, (std::vector<std::int64_t>{1, 50}));

    message::OtherRequestAddFriend again;
    *again.mutable_friend_() = Info(2, true);
    Push(ids::OtherRequestAddFriend, again);
    EXPECT_EQ(Friends().addRequestList().at(2), pending);
    EXPECT_TRUE(pending->isOnline());
    // A repeated request from 2 refreshes the pending entry and leaves the badge at 1.
    EXPECT_EQ(FriendDots().back(), 1);
}

TEST_F(FriendProxyTest, SortedFriendsPutOnlineFirstThenTheMostRecentlyOffline) {
    // The smaller offline value sorts first: 3 with 1'000 comes before 1 with 9'000.
    Lists({Info(1, false, 9'000), Info(2, true), Info(3, false, 1'000), Info(4, true)}, {}, {}, 10);
    const auto sorted = Friends().sortedFriends();
    ASSERT_EQ(sorted.size(), 4u);
    // Only the online state is checked for the first two, so the order between 2 and 4 is left
    // open.
    EXPECT_TRUE(sorted[0]->isOnline());
    EXPECT_TRUE(sorted[1]->isOnline());
    EXPECT_EQ(sorted[2]->playerUID(), 3);
    EXPECT_EQ(sorted[3]->playerUID(), 1);
    EXPECT_EQ(Friends().onlineFriendCount(), 2);
}

TEST_F(FriendProxyTest, OperationsOnAUidNotInItsListSendNothingAndInsertNothing) {
    Lists({Info(1)}, {Info(2)}, {Info(3)}, 10);
    // One operation for the pending list twice, the friends and the blocked players. Uid 9 is in
    // none of them.
    const std::function<void()> operations[] = {
        [this] { Friends().AgreeFriendAdd(9); },
        [this] { Friends().RefuseFriendAdd(9); },
        [this] { Friends().DeleteFriend(9); },
        [this] { Friends().DeleteBlackListedPlayer(9); },
    };
    // Taken after the lists were loaded, so the request that loaded them is already counted.
    const std::size_t before = Gateway().SentMessages().size();
    for (const auto& operation : operations) {
        operation();
    }
    EXPECT_EQ(Gateway().SentMessages().size(), before);
    // Unchanged sizes show that looking up an unknown uid does not create an empty entry for it.
    EXPECT_EQ(Friends().friends().size(), 1u);
    EXPECT_EQ(Friends().addRequestList().size(), 1u);
    EXPECT_EQ(Friends().blackList().size(), 1u);

    // A listed uid sends its list entry's server address.
    Friends().AgreeFriendAdd(2);
    EXPECT_EQ(
        BodyOf<message::AgreeFriendAddRequest>(*Gateway().Last(ids::AgreeFriendAddRequest)).gameserveraddr(),
        "gs-2");
}

TEST_F(FriendProxyTest, AFullTargetLeavesTheRequestPending) {
    Lists({}, {Info(2)}, {}, 10);
    // The reply carries the new friend even though the target's list is full, so the flag alone
    // decides whether 2 becomes a friend.
    message::AgreeFriendAddReply reply;
    *reply.mutable_newfriend() = Info(2);
    reply.set_istargetfriendlistfull(true);
    Friends().AgreeFriendAdd(2);
    Answer(ids::AgreeFriendAddRequest, ids::AgreeFriendAddReply, reply);
    EXPECT_EQ(toasts, std::vector<std::string>{"FRIEND_ID_FRIENDS_ENOUGH 2"});
    EXPECT_EQ(Friends().addRequestList().size(), 1u);
    EXPECT_FALSE(Friends().IsFriend(2));

    // The request was left pending, so it can be agreed to again. The same reply with the flag
    // cleared now moves 2 from the requests to the friends.
    reply.set_istargetfriendlistfull(false);
    Friends().AgreeFriendAdd(2);
    Answer(ids::AgreeFriendAddRequest, ids::AgreeFriendAddReply, reply);
    EXPECT_TRUE(Friends().IsFriend(2));
    EXPECT_TRUE(Friends().addRequestList().empty());
    EXPECT_EQ(FriendDots().back(), 0);
}

}  // namespace
}  // namespace kestrow::hall::testing
