// The mailbox over a scripted gateway: the lists it applies, its counters with the pushed count,
// the read, collect and delete replies with the badges they leave, and the requests' fields.
#include <gtest/gtest.h>

#include "Mail.pb.h"
#include "Player.pb.h"
#include "Reddot.pb.h"
#include "framework/pool/ListPool.h"
#include "tests/hall/social/SocialRig.h"

namespace kestrow::hall::testing {
namespace {

namespace names = app::event::names;
using message::Const;

// Builds mails, feeds them to the mailbox and compares what comes out. Input goes in directly
// through UpdateData, OnMailReadReply and OnMailDelete, or through the scripted gateway with Push
// for unasked messages and Answer for replies to a request. Output is read from the proxy's
// counters, from trace, which holds the watched event names in order, and from the badge values
// behind DotsOf. Both records grow over a whole test, so a test that checks a later step alone
// clears them first.
message::MailInfo MailOf(std::int64_t id, Const::MailType type, Const::MailStatus status,
                         std::int64_t created = 0, std::int64_t remainMs = 86'400'000) {
    message::MailInfo mail;
    mail.set_mailid(id);
    mail.set_mailtype(type);
    mail.set_status(status);
    mail.set_createtime(created);
    mail.set_remaintime(remainMs);
    return mail;
}

class MailProxyTest : public ::testing::Test, protected SocialRig {
protected:
    MailProxyTest() {
        // Only these three events reach trace. REWARD_RECEIVED is not among them, so the collect
        // test registers its own listener for it.
        Trace({names::MailEvent::INFO_UPDATE, names::MailEvent::MAIL_DELETE, names::MailEvent::MAIL_READ});
    }
    // Calls UpdateData without a request or the gateway. Mails and deleted ids travel in the same
    // reply, so one call can refill, add and remove at once.
    void Apply(std::initializer_list<message::MailInfo> mails,
               std::initializer_list<std::int64_t> deleted = {}) {
        message::MailInfoReply reply;
        for (const auto& mail : mails) {
            *reply.add_mails() = mail;
        }
        for (const auto id : deleted) {
            reply.add_deletedmails(id);
        }
        Mail().UpdateData(reply);
    }
    // The announced count comes in as a gateway push, apart from the mail list. Its type files it
    // under the count that GetReddot reads back for mail.
    void PushMailDots(int count) {
        message::ReddotReply push;
        push.set_type(Const::REDDOT_TYPE_MAIL);
        push.set_count(count);
        Push(ids::ReddotReply, push);
    }
    // The whole history of values sent to the badge, oldest first: {3, 0} means a 3 was sent and
    // then a 0.
    std::vector<int> MailDots() const { return DotsOf(Reddot::Single("Mail", 0).module); }
    std::vector<int> MenuDots() const { return DotsOf(Reddot::Get("Menu", "Mail", 0).module); }
};

TEST_F(MailProxyTest, AnEmptyListStillClearsTheServerCountAndSendsBothBadges) {
    PushMailDots(3);
    // Nothing held, three announced: all count as mails and unread, none as unreceived.
    EXPECT_EQ(Mail().totalMailCount(), 3);
    EXPECT_EQ(Mail().notReadMailCount(), 3);
    EXPECT_EQ(Mail().notReceiveRewardMailCount(), 0);
    EXPECT_EQ(MailDots(), (std::vector<int>{3}));
    EXPECT_EQ(MenuDots(), (std::vector<int>{3}));

    // The reply holds no mails, yet it replaces the pushed 3: the server count drops to 0 and each
    // badge gets a second value.
    Apply({});
    EXPECT_EQ(trace, (std::vector<std::string>{"Event.Mail.InfoUpdate"}));
    EXPECT_EQ(Hub().GetReddot(Const::REDDOT_TYPE_MAIL), 0);
    EXPECT_EQ(Mail().totalMailCount(), 0);
    EXPECT_EQ(MailDots(), (std::vector<int>{3, 0}));
    EXPECT_EQ(MenuDots(), (std::vector<int>{3, 0}));
}

TEST_F(MailProxyTest, AReadReplyTurnsAnUnreadRewardMailIntoAnUnreceivedOne) {
    // An unread reward mail counts twice, once as unread and once as unreceived, so these two
    // mails give 2 unread and 1 unreceived.
    Apply({MailOf(1, Const::NOTICE, Const::NOT_READ), MailOf(2, Const::REWARD, Const::NOT_READ)});
    EXPECT_EQ(Mail().notReadMailCount(), 2);
    EXPECT_EQ(Mail().notReceiveRewardMailCount(), 1);
    EXPECT_TRUE(Mail().existNotReceviedMail());

    // The reply carries just the mail's id, so the new status follows from the type held: reward
    // mail 2 becomes unreceived, notice 1 becomes read. Unread falls from 2 to 0 while unreceived
    // stays at 1.
    for (const std::int64_t id : {2, 1}) {
        Mail().SendMailRead(id);
        message::MailReadReply reply;
        reply.set_mailid(id);
        Answer(ids::MailReadRequest, ids::MailReadReply, reply);
    }
    EXPECT_EQ(Mail().GetMail(2)->status(), data::MailStatus::NOT_RECEIVE_REWARD);
    EXPECT_EQ(Mail().GetMail(1)->status(), data::MailStatus::READ);
    EXPECT_EQ(Mail().notReadMailCount(), 0);
    EXPECT_EQ(Mail().notReceiveRewardMailCount(), 1);

    // A reply for a mail not held: no read event, but both badges again.
    trace.clear();
    // Without this the badge values from the list and the two reads would stand in front of the
    // one checked below.
    dots.clear();
    message::MailReadReply stray;
    stray.set_mailid(99);
    Mail().OnMailReadReply(stray);
    EXPECT_TRUE(trace.empty());
    // The value is 0 although mail 2 still has its reward to collect: the badge matches the unread
    // count here, not the unreceived one.
    EXPECT_EQ(MailDots(), (std::vector<int>{0}));
    EXPECT_EQ(MenuDots(), (std::vector<int>{0}));
}

TEST_F(MailProxyTest, TheAllFormsSendTheirMarkers) {
    // One call with the request id it should send and the two field values expected in the body.
    struct Case {
        const char* name;
        std::function<void()> send;
        int request;
        bool all;
        std::int64_t id;
    };
    // The order matters: delete all has to be the last delete sent, because the byte check after
    // the loop reads the last MailDeleteRequest.
    const Case cases[] = {
        {"receive one", [this] { Mail().SendReceiveReward(5); }, ids::MailRewardReceiveRequest, false, 5},
        {"receive all", [this] { Mail().SendReceiveRewardAll(); }, ids::MailRewardReceiveRequest, true, -1},
        {"delete one", [this] { Mail().SendDelete(5); }, ids::MailDeleteRequest, false, 5},
        {"delete all", [this] { Mail().SendDeleteAll(); }, ids::MailDeleteRequest, true, 0},
    };
    for (const Case& c : cases) {
        c.send();
        // Read right after its own send, since the single and the all form share a request id.
        const auto sent = Gateway().Last(c.request);
        ASSERT_TRUE(sent.has_value()) << c.name;
        // The two messages name their flag differently, allreceive and all, so each body is parsed
        // as its own type.
        if (c.request == ids::MailRewardReceiveRequest) {
            const auto body = BodyOf<message::MailRewardReceiveRequest>(*sent);
            EXPECT_EQ(body.allreceive(), c.all) << c.name;
            EXPECT_EQ(body.mailid(), c.id) << c.name;
        } else {
            const auto body = BodyOf<message::MailDeleteRequest>(*sent);
            EXPECT_EQ(body.all(), c.all) << c.name;
            EXPECT_EQ(body.mailid(), c.id) << c.name;
        }
    }
    // Delete-all's id 0 is the default: not on the wire.
    EXPECT_EQ(Gateway().Last(ids::MailDeleteRequest)->body, std::string("\x08\x01", 2));
}

TEST_F(MailProxyTest, ADeletionRecountsTheBadgesAndAStrayOneSendsNothing) {
    Apply({MailOf(1, Const::NOTICE, Const::NOT_READ), MailOf(2, Const::NOTICE, Const::NOT_READ)});
    trace.clear();
    dots.clear();
    message::MailDeleteReply stray;
    stray.add_deletedmailid(42);
    // Unlike a stray read reply, a deletion that removes nothing does not send the badges again.
    Mail().OnMailDelete(stray);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(dots.empty());

    message::MailDeleteReply reply;
    reply.add_deletedmailid(1);
    // A known and an unknown id in one reply: mail 1 goes, 42 is passed over, and the reply gives
    // a single delete event. One unread mail of two is left, hence the 1 on both badges.
    reply.add_deletedmailid(42);
    Mail().OnMailDelete(reply);
    EXPECT_EQ(trace, (std::vector<std::string>{"Event.Mail.Delete"}));
    EXPECT_EQ(MailDots(), (std::vector<int>{1}));
    EXPECT_EQ(MenuDots(), (std::vector<int>{1}));
    EXPECT_EQ(Mail().totalMailCount(), 1);
}

TEST_F(MailProxyTest, ListsUpdateInPlaceSortNewestFirstAndAMailWithoutLifetimeIsOverdue) {
    Apply({MailOf(1, Const::NOTICE, Const::NOT_READ, 100), MailOf(2, Const::NOTICE, Const::READ, 300)});
    // Kept across the second list, so that the same object can be recognised afterwards.
    const auto held = Mail().GetMail(1);
    EXPECT_FALSE(Mail().existOverdueMail());
    // Mail 1 comes back read, newer and with no time remaining, mail 3 is new and mail 2 is
    // deleted. The deletion is announced before the update, as the trace below shows.
    Apply({MailOf(1, Const::NOTICE, Const::READ, 200, 0), MailOf(3, Const::NOTICE, Const::READ, 50)}, {2});
    EXPECT_EQ(held, Mail().GetMail(1)) << "refilled, not replaced";
    EXPECT_TRUE(held->isRead());
    EXPECT_TRUE(Mail().existOverdueMail());
    EXPECT_EQ(trace, (std::vector<std::string>{"Event.Mail.InfoUpdate", "Event.Mail.Delete",
                                               "Event.Mail.InfoUpdate"}));

    auto sorted = Mail().GetAllSorted();
    ASSERT_EQ(sorted->size(), 2u);
    // Creation times are 200 for mail 1 and 50 for mail 3, so 1 leads.
    EXPECT_EQ((*sorted)[0]->id(), 1);
    EXPECT_EQ((*sorted)[1]->id(), 3);
    // The sorted list comes from a pool and the caller gives it back. It is moved away here, so it
    // must not be read after this line.
    framework::ListPool<std::shared_ptr<const data::MailData>>::Release(std::move(sorted));
}

TEST_F(MailProxyTest, ACollectedRewardReachesTheAccountAndAnnouncesTheReplyLast) {
    Apply({MailOf(2, Const::REWARD, Const::NOT_RECEIVE_REWARD)});
    std::vector<std::string> order;
    // Both listeners write to one vector, which shows their order relative to each other. They are
    // registered after the Apply above, so its own update is not recorded.
    bus().RegisterT<message::MailRewardReceiveReply>(
        names::MailEvent::REWARD_RECEIVED,
        framework::Callback<const message::MailRewardReceiveReply&>(
            [&](const message::MailRewardReceiveReply& r) {
                // Counts the outer gain groups, not the gains inside them: one group with one gain
                // gives "reward 1".
                order.push_back("reward " + std::to_string(r.gains_size()));
            }));
    bus().Register(names::MailEvent::INFO_UPDATE, framework::Callback<>([&] { order.push_back("info"); }));
    message::CheatReply record;  // any gateway message with the account's record fills it
    record.mutable_playerinfo()->set_playeruid(kUid);
    record.mutable_playerinfo()->set_fund(500);
    Push(ids::CheatReply, record);
    ASSERT_EQ(facade->GetProxy<MainPlayerProxy>()->data().fund(), 500);

    // The request goes out before its reply is answered below; the reply carries both the mail's
    // new status and the gains.
    Mail().SendReceiveReward(2);
    message::MailRewardReceiveReply reply;
    *reply.add_mailinfos() = MailOf(2, Const::REWARD, Const::RECEIVE_REWARD);
    auto* gain = reply.add_gains()->add_gains();
    gain->set_gainstype(Const::CURRENCY);
    gain->set_smalltype(1);
    gain->set_amount(100);
    Answer(ids::MailRewardReceiveRequest, ids::MailRewardReceiveReply, reply);

    EXPECT_EQ(order, (std::vector<std::string>{"info", "reward 1"}));
    EXPECT_EQ(Mail().notReceiveRewardMailCount(), 0);
    // The 500 from the pushed record plus the gain of 100.
    EXPECT_EQ(facade->GetProxy<MainPlayerProxy>()->data().fund(), 600);
}

}  // namespace
}  // namespace kestrow::hall::testing
