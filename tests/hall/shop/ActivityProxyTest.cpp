// The event-mode activity's proxy over a scripted gateway: the snapshot's state and tickets, the
// refresh when the current phase's countdown runs out (one request at a time, again after a
// request that ended without its reply), and replies that are dropped.
#include <gtest/gtest.h>

#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "hall/shop/ActivityProxy.h"
#include "tests/hall/shop/ShopRig.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
using State = data::ActivityData::ActivityState;

// The countdowns are in milliseconds. In state 1 the break countdown ends the phase, in state 2
// the end countdown does, so the tests fill in the one that belongs to the state and leave the
// other at 0.
message::GetDeathEliminationWarInfoReply Activity(std::int32_t state, std::int64_t breakMs,
                                                  std::int64_t endMs, std::int32_t used = 0,
                                                  std::int64_t tickets = 0) {
    message::GetDeathEliminationWarInfoReply reply;
    reply.set_activitystate(state);
    reply.set_activityid(2);
    reply.set_challengetimes(used);
    reply.set_activityticketcount(tickets);
    reply.set_activitybreakremaintime(breakMs);
    reply.set_activityendremaintime(endMs);
    return reply;
}

class ActivityProxyTest : public ::testing::Test, protected testing::ShopRig {
protected:
    ActivityProxyTest() {
        // Counts the refresh events, so a test can tell an accepted message from a dropped one.
        bus().Register(app::event::names::ActivityEvent::ACTIVITY_REFRESH,
                       framework::Callback<>([this] { ++refreshed; }));
    }
    ActivityProxy& Proxy() { return *facade->GetProxy<ActivityProxy>(); }
    // Delivers the activity as the only part of a login snapshot, the way it arrives without
    // having been asked for.
    void SnapshotActivity(const message::GetDeathEliminationWarInfoReply& activity) {
        message::SyncInfoReply parts;
        *parts.mutable_deatheliminationwarinfo() = activity;
        Snapshot(parts);
    }
    // Counts the requests sent since the test began, so the expected numbers below add up and do
    // not start again after a reply.
    int Asked() { return Gateway().Count(ids::GetDeathEliminationWarInfoRequest); }

    int refreshed = 0;
};

TEST_F(ActivityProxyTest, TheSnapshotFillsTheStateAndSetsTheTickets) {
    SnapshotActivity(Activity(1, 60'000, 0, 1, 5));
    EXPECT_EQ(Proxy().data().state(), State::On);
    EXPECT_TRUE(Proxy().hasActivity());
    EXPECT_EQ(Account().data().eventTicket(), 5);
    EXPECT_EQ(refreshed, 1);
    // A snapshot without the activity leaves it as it was; zero tickets are set, not ignored.
    Snapshot(message::SyncInfoReply());
    EXPECT_EQ(Proxy().data().state(), State::On);
    SnapshotActivity(Activity(1, 60'000, 0, 1, 0));
    EXPECT_EQ(Account().data().eventTicket(), 0);
}

// The phase lasts 2 s and runs out in the second step, at 1.0 + 1.5 s, which sends the first
// request. The reply's phase of 3 s is over after 2.0 + 1.5 s, but only 5.5 s have then passed
// since that request. The last step brings it to 2.0 + 2.0 + 1.5 + 4.5 = 10 s and the second
// request goes out.
TEST_F(ActivityProxyTest, AnExpiredPhaseAsksOnceAndAgainOnlyAfterItsReply) {
    Step(1.0);
    EXPECT_EQ(Asked(), 0) << "nothing before the first snapshot";
    SnapshotActivity(Activity(1, 2'000, 0));
    Step(1.0);
    EXPECT_EQ(Asked(), 0);
    Step(1.5);
    EXPECT_EQ(Asked(), 1);
    Step(2.0);
    EXPECT_EQ(Asked(), 1) << "one request at a time";
    Answer(ids::GetDeathEliminationWarInfoRequest, ids::GetDeathEliminationWarInfoReply,
           Activity(2, 0, 3'000));
    EXPECT_FALSE(Proxy().waitForReply());
    EXPECT_EQ(Proxy().data().state(), State::Off);
    Step(2.0);
    EXPECT_EQ(Asked(), 1);
    Step(1.5);
    EXPECT_EQ(Asked(), 1) << "the closed phase's countdown ran out, inside the interval";
    Step(4.5);
    EXPECT_EQ(Asked(), 2) << "ten seconds after the first";
}

// As back in the hall after a battle: the snapshot asked for again hands over a phase that has run
// out, 4.8 s after the last refresh.
TEST_F(ActivityProxyTest, ASnapshotSoonAfterARefreshWaitsForTheInterval) {
    SnapshotActivity(Activity(1, 0, 0));
    Step(0.2);
    ASSERT_EQ(Asked(), 1);
    Answer(ids::GetDeathEliminationWarInfoRequest, ids::GetDeathEliminationWarInfoReply,
           Activity(1, 60'000, 0));
    Step(4.5);
    // A countdown of 0 is due at once and no reply is awaited, so the interval alone holds the
    // request back.
    SnapshotActivity(Activity(1, 0, 0));
    Step(0.3);
    EXPECT_EQ(Asked(), 1) << "one refresh per " << ActivityProxy::kRefreshInterval << " s";
    Step(5.0);
    EXPECT_EQ(Asked(), 2);
}

// State 0 also carries countdowns of 0, which in another state would ask at once. Shop 4 belongs
// to the activity: it is left out while there is none and returns to its place ahead of shop 1
// when one begins.
TEST_F(ActivityProxyTest, NoActivityNeverAsksAndHidesTheActivityShop) {
    SnapshotShops(testing::Shops(ShopProxy::kAllShops, {testing::Shop(4), testing::Shop(1)}));
    SnapshotActivity(Activity(0, 0, 0));
    Step(3.0);
    EXPECT_EQ(Asked(), 0);
    EXPECT_EQ(testing::IdsOf(ShopsProxy().GetDisplayShops(data::ShopGroupType::Common)),
              std::vector<std::int32_t>({1}));
    SnapshotActivity(Activity(1, 60'000, 0));
    EXPECT_EQ(testing::IdsOf(ShopsProxy().GetDisplayShops(data::ShopGroupType::Common)),
              std::vector<std::int32_t>({4, 1}));
}

// A wait can end without a reply in two ways, by time-out and by refusal. Both must clear
// waitForReply, or the rule of one request at a time would stop the refreshes for good.
TEST_F(ActivityProxyTest, ARequestWithoutItsReplyEndsTheWaitAndTheRefreshesGoOn) {
    SnapshotActivity(Activity(1, 0, 0));
    Step(0.2);
    ASSERT_EQ(Asked(), 1);
    Step(10.5);  // the time-out
    EXPECT_FALSE(Proxy().waitForReply());
    // The phase is still the expired one from the snapshot, as no reply has replaced it, so it is
    // due again as soon as the pause allows.
    Step(10.0);
    EXPECT_EQ(Asked(), 2) << "asked again after a pause";
    RefuseLast(ids::GetDeathEliminationWarInfoRequest, 23);
    EXPECT_FALSE(Proxy().waitForReply());
    Step(10.5);
    EXPECT_EQ(Asked(), 3);
}

// The message is dropped as a whole: its state and its 9 tickets are valid in themselves, yet
// neither is taken over, no refresh event is sent and a warning is left.
TEST_F(ActivityProxyTest, AReplyWithANegativeCountdownIsDropped) {
    SnapshotActivity(Activity(1, 60'000, 0, 0, 4));
    const int before = refreshed;
    SnapshotActivity(Activity(2, -5, 1'000, 0, 9));
    EXPECT_EQ(Proxy().data().state(), State::On);
    EXPECT_EQ(Account().data().eventTicket(), 4);
    EXPECT_EQ(refreshed, before);
    EXPECT_FALSE(warnings.empty());
}

}  // namespace
}  // namespace kestrow::hall
